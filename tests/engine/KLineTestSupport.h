#pragma once
// Records and a drawing set-up for the K-line drawer's tests: fixed text metrics (a character height
// of 12 at font size 10, so the layout lines are whole numbers) and a recording backend.
#include "engine/CDCPh.h"
#include "engine/CKLineDraw.h"
#include "engine/PhText.h"
#include "engine/RecordingDCBackend.h"
#include "network/PhTime.h"

#include <gtest/gtest.h>

#include <cmath>

// `n` daily records from 2026-01-01 on, prices rising and falling around 10 with two decimals,
// averages present, volume rising with the index.
inline phvector<CKLine> makeRecords(int n, float base = 10)
{
    phvector<CKLine> records;
    for (int i = 0; i < n; ++i) {
        CKLine r;
        r.m_tTime = makeTimeSeconds(nullptr, 2026, 1, 1, 0, 0, 0) + int64_t(i) * 86400;
        float wave = std::sin(float(i) / 5) * 2;
        r.m_fPrevClose = base + wave - 0.1f;
        r.m_fOpen = base + wave;
        r.m_fClose = base + wave + (i % 2 ? 0.3f : -0.3f);
        r.m_fHigh = std::max(r.m_fOpen, r.m_fClose) + 0.2f;
        r.m_fLow = std::min(r.m_fOpen, r.m_fClose) - 0.2f;
        r.m_cDecimals = 2;
        r.m_fMA5 = base + wave;
        r.m_fMA10 = base + wave / 2;
        r.m_fMA30 = base;
        r.m_fBoll = r.m_fBollUpper = r.m_fBollLower = r.m_fSar = -1;
        r.m_iVolume = 1000 + i * 10;
        r.m_fVolume = float(r.m_iVolume) / 10000;
        r.m_iVolumeUnit = 1;
        r.m_wVolumeUnit = u'万';
        wideStrCopyN(r.m_szVolume, 32, u"0.1万");
        wideStrCopyN(r.m_szAmount, 32, u"1.00亿");
        records.Add(r);
    }
    return records;
}

class KLineDrawTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CDCPh::SetTextMeasure(RecordingDCBackend::fixedTextExtent);
        resetKLineGlobalsForTesting();
        draw.SetViewWidth(319);
        draw.CreateChart();
    }
    void TearDown() override
    {
        CDCPh::SetTextMeasure(nullptr);
        resetKLineGlobalsForTesting();
    }
    // A 320 x 300 view's redraw: the drawer gets the height + 10.
    void paint()
    {
        backend.clear();
        draw.OnDraw({ 0, 0, 320, 310 }, &backend);
    }
    void load(int n, const char* code = "", const char16_t* period = u"日线")
    {
        draw.SetKLineData(makeRecords(n), code, period);
        paint();
    }
    // The recorded non-empty texts in drawing order.
    std::vector<std::string> texts() const { return textsBetween(-1000, 1000); }
    // Those whose box starts between the two y values.
    std::vector<std::string> textsBetween(double top, double bottom) const
    {
        std::vector<std::string> result;
        for (const DCRecord& r : backend.drawn()) {
            if (r.kind == DCRecord::Kind::Text && !r.text.empty() && r.box.origin.y >= top && r.box.origin.y < bottom)
                result.push_back(r.text);
        }
        return result;
    }
    // The texts of the title strip above the price pane.
    std::vector<std::string> titles() const { return textsBetween(-1000, 14); }

    CKLineDraw draw;
    RecordingDCBackend backend;
};
