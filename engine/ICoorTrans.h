#pragma once
// Moves grid coordinates (0,0 = the grid's top-left corner) to the host's and back.
#include "engine/PhTypes.h"

class ICoorTrans {
public:
    virtual ~ICoorTrans() = default;

    virtual T_phRect RectAddOrigin(const T_phRect& rect) const = 0;
    virtual T_phRect RectSubOrigin(const T_phRect& rect) const = 0;
    virtual void PointAddOrigin(T_phPoint& point) const = 0;
    virtual void PointSubOrigin(T_phPoint& point) const = 0;
};
