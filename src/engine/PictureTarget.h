#pragma once

#include <QImage>

namespace rb {

// Whatever shows a chart picture. It keeps its own copy of each picture it
// is given (QImage shares the pixels until either side writes).
class IPictureTarget {
public:
    virtual ~IPictureTarget() = default;
    virtual void setPicture(const QImage& picture) = 0;
};

} // namespace rb
