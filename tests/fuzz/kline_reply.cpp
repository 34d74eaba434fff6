// K-line replies from the quote server: every record set of the body read as chart rows, then drawn
// with the navigation run over them.
#include "engine/CDCPh.h"
#include "engine/CKLineDraw.h"
#include "engine/RMQTKLineView.h"
#include "engine/RecordingDCBackend.h"
#include "network/RMQTTCRS.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool measured = (CDCPh::SetTextMeasure(RecordingDCBackend::fixedTextExtent), true);
    (void)measured;
    for (auto& set : RMQTTCRS::buildMuTableRMQTTCRSWithData(data, size)) {
        phvector<CKLine> records;
        for (bool more = set->fetchFirst(); more && records.m_iCur < 400; more = set->fetchNext())
            records.Add(RMQTKLineView::recordOfCurrentRow(*set));
        CKLineDraw draw;
        draw.SetViewWidth(319);
        draw.CreateChart();
        draw.SetKLineData(records, size % 2 ? "MACD" : "SAR", u"日线");
        RecordingDCBackend backend;
        draw.OnDraw({ 0, 0, 320, 310 }, &backend);
        draw.m_bShowCurKLine = 1;
        draw.SelectAtPoint(100, 100);
        draw.UpdateCrossHairValues();
        draw.PinchZoomOut(0.5f);
        draw.ZoomIn();
        draw.OnDraw({ 0, 0, 320, 310 }, &backend);
    }
    return 0;
}
