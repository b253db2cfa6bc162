#pragma once
// The 13 x 13 hand grid an editor paints on: a click or a drag with the left
// button paints the cells it crosses, the arrow keys move a cursor and Space
// paints the cell under it. The grid holds no range: the editor draws each
// cell (cellPainter) from its own, and tells the grid to repaint when the
// range changes. Each stroke (a press to its release, or one Space) is told
// as strokeStarted, the painted cells, strokeEnded, so that an editor can
// make it one step of its history.

#include <QWidget>

#include <functional>

class THandGridEdit : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMargin = 2;
    // Draws one hand's cell inside the rectangle given; the painter is
    // antialiased and the background already white.
    using CellPainter = std::function<void(QPainter& painter, int hand, const QRect& cell)>;

    explicit THandGridEdit(CellPainter cellPainter, QWidget* parent = nullptr);

    int cursorHand() const { return cursor_; }
    // The hand under a point of the widget; -1 between or outside the cells.
    int handAt(QPoint point) const;
    QRect cellRect(int hand) const;

    QSize sizeHint() const override;

signals:
    void strokeStarted();
    void handPainted(int hand);
    void strokeEnded();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    CellPainter cellPainter_;
    int cursor_ = 0;
    bool stroke_ = false;
};
