#pragma once
// A view that shows a scrolling report table painted by the engine: it embeds one CReportDraw, hands it
// the drawing context at every redraw and the touches, and passes the table's taps, row moves, title
// clicks and page pulls to its delegate. The most recently created report view is the one the report
// bridge functions address; it stops being addressed when it goes. Main thread only.
#include "engine/CReportDraw.h"
#include "network/KAVTCRS.h"
#include "platform/foundation/Value.h"
#include "platform/ui/UIView.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// What the owner hears from the table; every operation does nothing unless the owner overrides it.
class RMQTReportViewDelegate {
public:
    virtual ~RMQTReportViewDelegate() = default;
    virtual void ViewTouched() { }
    virtual void PageDown() { }
    virtual void PageUp() { }
    virtual void SetSortTitleType(int32_t column, int32_t descending) { }
    // The grid row (the first body row is 1), -1 for none.
    virtual void SetClickedRow(int32_t row) { }
    // Old and new body row, counted from 0.
    virtual void ExchangeUserSelectedStock(int32_t from, int32_t to) { }
    virtual void ShowContent(int32_t row) { }
};

// The bridges from the drawer to the registered report view and its delegate; each does nothing
// without a registered view or delegate.
void invalidateReportView();
void notifyReportPageDown();
void notifyReportPageUp();
void notifyReportSortTitle(int32_t column, int32_t descending);
void notifyReportClickedRow(int32_t row);
void notifyReportExchangeUserSelected(int32_t from, int32_t to);
void notifyReportShowContent(int32_t row);

class RMQTReportView : public UIView {
public:
    explicit RMQTReportView(const CGRect& frame);
    ~RMQTReportView() override;

    void SetGReportView();
    void CreateTable();
    void SetTopTitles(const std::vector<std::string>& titles);
    // "名称" stays as it is; the sorted title gets "↓" (descending) or "↑", the others "•".
    void SetTopTitles(const std::vector<std::string>& titles, int64_t sortedIndex, bool descend);
    void SetBody(const std::vector<std::vector<std::string>>& rows, const std::vector<std::vector<double>>& colours);
    void SetAutoFitNameFieldWidth(bool on) { m_reportDraw.SetAutoFitNameFieldWidth(on); }
    void SetTitleWidth(int64_t) { }
    void RemoveContents() { m_reportDraw.RemoveContents(); }
    int32_t GetCurrentSelectedRow() const { return m_reportDraw.GetCurrentSelectedRow(); }
    bool MoveUserSelMerch(int32_t delta) { return m_reportDraw.MoveUserSelMerch(delta) != 0; }
    void DeleteRow(int32_t row) { m_reportDraw.DeleteRow(row); }
    // A number text with one decimal gets "万", with two "亿"; anything else stays as it is.
    static std::string FormatWithUnit(const std::optional<std::string>& text);

    void setDelegate(std::weak_ptr<RMQTReportViewDelegate> delegate) { m_delegate = std::move(delegate); }
    std::shared_ptr<RMQTReportViewDelegate> delegate() const { return m_delegate.lock(); }
    static RMQTReportView* registeredView();

    void drawRect(CGContext& context) override;
    void touchesBegan(const UITouchSet& touches, UIEvent* event) override;
    void touchesMoved(const UITouchSet& touches, UIEvent* event) override;
    void touchesEnded(const UITouchSet& touches, UIEvent* event) override;

    CGPoint m_lastPt;
    CReportDraw m_reportDraw;
    std::vector<Value> m_body;
    std::shared_ptr<KAVTCRS> m_zsRs;
    std::vector<std::string> m_topTitles;

private:
    std::weak_ptr<RMQTReportViewDelegate> m_delegate;
};
