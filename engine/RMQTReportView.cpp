/*
 * Hosts the table drawer inside a UI view. Redraws and touches go down into m_reportDraw, and the
 * drawer's events come back through free functions that look up the one registered view and call
 * its delegate. Construction registers a view, and SetGReportView takes the registration back from
 * a later one. Titles and cells arrive as UTF-8 and are converted to UTF-16 before the drawer gets
 * them.
 */
#include "engine/RMQTReportView.h"

#include "engine/CDCPhCairo.h"
#include "platform/foundation/TextEncoding.h"
#include "platform/ui/UITouch.h"

#include <cmath>

namespace {

RMQTReportView* s_registeredReportView = nullptr;

// Sends to the registered view's delegate; nothing without a view or a delegate.
template<class Send> void toDelegate(Send send)
{
    // The weak delegate is locked into a shared_ptr here, so the owner stays alive until send
    // returns.
    if (auto d = s_registeredReportView ? s_registeredReportView->delegate() : nullptr)
        send(*d);
}

std::vector<std::u16string> wide(const std::vector<std::string>& texts)
{
    std::vector<std::u16string> result;
    result.reserve(texts.size());
    for (const auto& text : texts)
        result.push_back(utf8ToUtf16(text));
    return result;
}

} // namespace

void invalidateReportView()
{
    if (s_registeredReportView)
        s_registeredReportView->setNeedsDisplay();
}

void notifyReportPageDown() { toDelegate([](RMQTReportViewDelegate& d) { d.PageDown(); }); }

void notifyReportPageUp() { toDelegate([](RMQTReportViewDelegate& d) { d.PageUp(); }); }

void notifyReportSortTitle(int32_t column, int32_t descending)
{
    toDelegate([&](RMQTReportViewDelegate& d) { d.SetSortTitleType(column, descending); });
}

void notifyReportClickedRow(int32_t row) { toDelegate([&](RMQTReportViewDelegate& d) { d.SetClickedRow(row); }); }

void notifyReportExchangeUserSelected(int32_t from, int32_t to)
{
    toDelegate([&](RMQTReportViewDelegate& d) { d.ExchangeUserSelectedStock(from, to); });
}

void notifyReportShowContent(int32_t row) { toDelegate([&](RMQTReportViewDelegate& d) { d.ShowContent(row); }); }

RMQTReportView* RMQTReportView::registeredView() { return s_registeredReportView; }

RMQTReportView::RMQTReportView(const CGRect& frame)
    : UIView(frame)
{
    s_registeredReportView = this;
}

// The bridges must never reach a view that is gone.
RMQTReportView::~RMQTReportView()
{
    // A newer view may have registered since; clearing the pointer without this test would cut
    // that one off.
    if (s_registeredReportView == this)
        s_registeredReportView = nullptr;
    m_topTitles.clear();
    m_body.clear();
}

void RMQTReportView::SetGReportView() { s_registeredReportView = this; }

void RMQTReportView::CreateTable()
{
    RemoveContents();
    m_reportDraw.CreateTable();
}

void RMQTReportView::SetTopTitles(const std::vector<std::string>& titles)
{
    // An empty list leaves the drawer's titles as they are, whereas the overload below passes an
    // empty list on.
    if (!titles.empty())
        m_reportDraw.SetTopTitles(wide(titles));
}

void RMQTReportView::SetTopTitles(const std::vector<std::string>& titles, int64_t sortedIndex, bool descend)
{
    std::vector<std::string> marked;
    for (size_t i = 0; i < titles.size(); ++i) {
        // The name column is tested first, so it carries no mark even when it is the sorted one.
        // An index outside the list gives every other title the bullet.
        if (titles[i] == "名称")
            marked.push_back(titles[i]);
        else if (int64_t(i) == sortedIndex)
            marked.push_back((descend ? "↓" : "↑") + titles[i]);
        else
            marked.push_back("•" + titles[i]);
    }
    m_reportDraw.SetTopTitles(wide(marked));
}

void RMQTReportView::SetBody(const std::vector<std::vector<std::string>>& rows, const std::vector<std::vector<double>>& colours)
{
    std::vector<std::vector<std::u16string>> texts;
    std::vector<std::vector<int32_t>> codes;
    for (size_t i = 0; i < rows.size(); ++i) {
        texts.push_back(wide(rows[i]));
        std::vector<int32_t> row;
        // Colours are matched to rows by position. A row without colours still gets an empty code
        // list, so texts and codes keep the same number of rows.
        if (i < colours.size()) {
            // NaN and infinity become 0, because converting them to an integer is undefined. The
            // cast drops the fraction: 2.9 becomes 2.
            for (double v : colours[i])
                row.push_back(std::isfinite(v) ? static_cast<int32_t>(static_cast<float>(v)) : 0);
        }
        codes.push_back(std::move(row));
    }
    m_reportDraw.SetBody(texts, codes);
}

std::string RMQTReportView::FormatWithUnit(const std::optional<std::string>& text)
{
    if (!text)
        return "";
    size_t stop = text->find('.');
    if (stop == std::string::npos)
        return *text;
    // The tail counts the point itself: "12.5" has a tail of 2, "1.25" one of 3, and "1.234" one
    // of 4, which gets no unit.
    size_t tail = text->size() - stop;
    if (tail == 2)
        return *text + "万";
    if (tail == 3)
        return *text + "亿";
    return *text;
}

void RMQTReportView::drawRect(CGContext& context)
{
    CGRect b = bounds();
    CDCPhCairo backend(context);
    m_reportDraw.OnDraw({ 0, 0, float(b.size.width), float(b.size.height) }, &backend);
}

void RMQTReportView::touchesBegan(const UITouchSet& touches, UIEvent*)
{
    // The owner hears of the touch before the drawer acts on it, and even when the set is empty.
    if (auto d = delegate())
        d->ViewTouched();
    if (touches.empty())
        return;
    // m_lastPt keeps the fractional location, while the drawer gets whole points: 10.7 goes on as
    // 10.
    m_lastPt = (*touches.begin())->locationInView(this);
    m_reportDraw.OnTouchBegin(static_cast<int32_t>(m_lastPt.x), static_cast<int32_t>(m_lastPt.y));
}

void RMQTReportView::touchesMoved(const UITouchSet& touches, UIEvent*)
{
    if (touches.empty())
        return;
    CGPoint p = (*touches.begin())->locationInView(this);
    m_reportDraw.OnTouchMove(static_cast<int32_t>(p.x), static_cast<int32_t>(p.y));
}

void RMQTReportView::touchesEnded(const UITouchSet& touches, UIEvent*)
{
    if (touches.empty())
        return;
    CGPoint p = (*touches.begin())->locationInView(this);
    m_reportDraw.OnTouchEnd(static_cast<int32_t>(p.x), static_cast<int32_t>(p.y));
}
