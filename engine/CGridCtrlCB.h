#pragma once
// What a grid tells its owner: a press in a title row and each horizontal or vertical scroll command.
#include "engine/PhTypes.h"

class CGridCtrlCB {
public:
    virtual ~CGridCtrlCB() = default;

    virtual void OnFixedRowClick(const CCellID&) { }
    virtual void OnHScrolled() { }
    virtual void OnVScrolled() { }
};
