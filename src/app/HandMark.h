#pragma once
// Drawn over the picture area: a ring around each cell of the asked hand,
// scaled with the picture, and the answer beside it in a small box, where
// the player is looking. It lets every mouse event through to the picture.

#include <QRect>
#include <QRectF>
#include <QStringList>
#include <QWidget>

#include <vector>

class TChartImage;

class THandMark : public QWidget {
    Q_OBJECT
public:
    explicit THandMark(TChartImage& image);

    // cells: in the picture's pixels (none: the answer alone, centred).
    void setMark(const std::vector<QRect>& cells, const QStringList& answer);
    void clearMark();
    bool isMarked() const { return !answer_.isEmpty(); }

    const QStringList& answer() const { return answer_; }
    // Where the rings and the answer box are drawn now, in the area's pixels.
    std::vector<QRectF> ringRects() const;
    QRect answerRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double ringWidth() const;
    QSize answerSize() const;

    TChartImage& image_;
    std::vector<QRect> cells_;
    QStringList answer_;
};
