#pragma once
// One of the four cells a grid keeps to supply the values its cells leave unset (body, fixed column,
// fixed row, corner), with the default cell size. Its own values are always set, so look-ups end here.
#include "engine/CGridCell.h"

class CGridDefaultCell : public CGridCell {
public:
    explicit CGridDefaultCell(ICoorTrans* coorTrans);

    void SetData(uint32_t) override { }
    // A size below 1 is ignored; any other also sets margin 1 and the cell size 40 x 16, without a redraw.
    void SetFontSize(int32_t size) override;
    void SetCombin(const CCellCombin&) override { }
    uint32_t GetState() const override { return m_nState | kCellState8; }

    virtual uint32_t GetTag() const { return m_nTag; }
    virtual void SetTag(uint32_t tag) { m_nTag = tag; }
    virtual int32_t GetWidth() const { return m_size.cx; }
    virtual int32_t GetHeight() const { return m_size.cy; }
    virtual void SetWidth(int32_t width) { m_size.cx = width; }
    virtual void SetHeight(int32_t height) { m_size.cy = height; }
    virtual void Reserved6(int32_t) { }

    T_phSize m_size { 60, 10 };
    uint32_t m_nTag { 0 };
};
