// rblayout: prints where each control of the main window sits in its client
// area at the design size, one line each: NAME X Y WIDTH HEIGHT. The
// real-display test reads it to find the controls it clicks.

#include "core/WindowLayout.h"

#include <cstdio>

int main() {
    std::printf("client %d %d\n", rb::kDesignClientSize.width(), rb::kDesignClientSize.height());
    for (const rb::ControlPlace& place : rb::controlPlaces()) {
        const QRect& r = place.rect;
        std::printf("%s %d %d %d %d\n", place.name, r.x(), r.y(), r.width(), r.height());
    }
    return 0;
}
