#pragma once
// Which spot the picture shows, where the player sees it at a glance: in
// words at the right end of the menu bar ("3 Bet › BU › BU 3bet vs CO",
// "Push/Fold › Heads-up › 7.5 bb › Push"), however the chart was chosen
// (the tree, a shortcut or its key, Push or Call, the exact mode, the list
// of a hand in every situation); and the shortcut button that leads to the
// situation on screen is shown pressed. The line keeps its words while a
// node without a chart leaves the picture as it was.

#include <QLabel>
#include <QObject>

class TChartWindow;
class TExactPushFoldMode;
struct TExactChartShown;

class TSpotLine : public QLabel {
    Q_OBJECT
public:
    explicit TSpotLine(QWidget* parent = nullptr);
    // The whole words; the label shortens them where the menu bar is narrow.
    void setWords(const QString& words);
    // The bar lays its corner out once: the line asks for the room of the
    // longest words it may be given, so that none is cut where there is room.
    void reserveRoomFor(const QStringList& words);
    const QString& words() const { return words_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitWords();
    QString words_;
    int room_ = 0;
};

class TSpotOnScreen : public QObject {
    Q_OBJECT
public:
    TSpotOnScreen(TChartWindow& window, const TExactPushFoldMode& exactPushFold);

    TSpotLine* line() const { return line_; }
    // The words for what the picture shows now; empty before any chart.
    QString words() const;
    // The node of the tree whose chart is on screen, or -1 (a chart of Push
    // or Call, an exact chart, nothing yet).
    int shownNodeId() const;

private:
    void refresh();
    void showPressedShortcut();
    QString exactWords(const TExactChartShown& chart) const;

    TChartWindow& window_;
    const TExactPushFoldMode& exactPushFold_;
    TSpotLine* line_;
};
