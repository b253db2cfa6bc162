#include "app/AnchoredArea.h"

#include <utility>

namespace {

// One dimension of a control: its start and length after the area grew by
// delta, by whether it is anchored to the near and the far edge.
std::pair<int, int> anchoredSpan(int start, int length, int delta, bool nearEdge, bool farEdge) {
    if (nearEdge && farEdge)
        return {start, length + delta};
    if (farEdge)
        return {start + delta, length};
    if (!nearEdge)
        return {start + delta / 2, length}; // anchored to neither: keeps its relative place
    return {start, length};
}

} // namespace

TAnchoredArea::TAnchoredArea(QSize designSize, QWidget* parent)
    : QWidget(parent), designSize_(designSize) {
    setMinimumSize(designSize);
    resize(designSize);
}

void TAnchoredArea::place(QWidget* control, QRect designRect, Anchors anchors) {
    placements_.push_back({control, designRect, anchors});
    control->setGeometry(placeAt(designRect, anchors, size()));
}

QRect TAnchoredArea::placeAt(QRect designRect, Anchors anchors, QSize areaSize) const {
    const auto [left, width] =
        anchoredSpan(designRect.left(), designRect.width(), areaSize.width() - designSize_.width(),
                     anchors.testFlag(Anchor::Left), anchors.testFlag(Anchor::Right));
    const auto [top, height] = anchoredSpan(
        designRect.top(), designRect.height(), areaSize.height() - designSize_.height(),
        anchors.testFlag(Anchor::Top), anchors.testFlag(Anchor::Bottom));
    return QRect(left, top, width, height);
}

void TAnchoredArea::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    for (const Placement& placement : placements_) {
        if (placement.control)
            placement.control->setGeometry(
                placeAt(placement.designRect, placement.anchors, size()));
    }
}
