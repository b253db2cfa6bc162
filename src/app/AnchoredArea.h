#pragma once
// The window's client area: every control sits at its design place, and when
// the area is resized each one keeps its distance to the edges it is
// anchored to. A control anchored to both opposite edges grows with the
// area; one anchored to the far edge only moves with it.

#include "core/WindowLayout.h"

#include <QPointer>
#include <QRect>
#include <QWidget>

#include <vector>

class TAnchoredArea : public QWidget {
    Q_OBJECT
public:
    // The area cannot be made smaller than its design size.
    explicit TAnchoredArea(QSize designSize, QWidget* parent = nullptr);

    // Puts the control at its design rectangle and keeps it anchored.
    void place(QWidget* control, QRect designRect, Anchors anchors);
    void place(QWidget* control, const rb::ControlPlace& place) {
        this->place(control, place.rect, place.anchors);
    }

    // Where a control with these settings sits in an area of the given size.
    QRect placeAt(QRect designRect, Anchors anchors, QSize areaSize) const;

    QSize sizeHint() const override { return designSize_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Placement {
        QPointer<QWidget> control;
        QRect designRect;
        Anchors anchors;
    };

    QSize designSize_;
    std::vector<Placement> placements_;
};
