#pragma once
// A translucent black toolbar for paged lists: previous and next items, the page label ("第%zd页" or
// "第%zd页/共%zd页") and an optional up/down status button. Turning a page reports to the delegate.
#include "uikit/KAVView.h"

#include <cstdint>
#include <memory>

class KAVPageCtr;
class UIBarButtonItem;
class UIButton;
class UILabel;
class UIToolbar;

// The delegate of a page control (set through KAVView's delegate); every operation is optional.
class KAVPageCtrDelegate : public KAVViewDelegate {
public:
    virtual void pageActionFromPageCtr(KAVPageCtr& pageCtr) { }
    virtual void pagesActionStatusChange() { }
};

class KAVPageCtr : public KAVView {
public:
    explicit KAVPageCtr(const CGRect& frame);

    void didPre();
    void didnext();
    // After a load of a list without a known total: one more page is offered until the end is known.
    void setStatusIsEnd(bool isEnd, bool began, int64_t curpage);
    // After a load of a list with a known total.
    void setStatusWithCurpage(int64_t curpage, int64_t tolPage);
    bool pagesEnd() const { return m_curPage == m_tolPage; }
    bool pagesBegin() const { return m_curPage < 2; }
    // The status button shows the up or down arrow; the first call puts it into the bar.
    void showStatusUp(bool up);

    int64_t curPage() const { return m_curPage; }
    void setCurPage(int64_t page) { m_curPage = page; }
    int64_t tolPage() const { return m_tolPage; }
    void setTolPage(int64_t page) { m_tolPage = page; }

    const std::shared_ptr<UIToolbar>& bar() const { return m_bar; }
    const std::shared_ptr<UILabel>& pageLabel() const { return m_pageLabel; }
    const std::shared_ptr<UIButton>& statusView() const { return m_statusView; }

private:
    std::shared_ptr<KAVPageCtrDelegate> pageDelegate() const;
    void setItem(size_t index, std::shared_ptr<UIBarButtonItem> item);
    std::shared_ptr<UIBarButtonItem> blankItem() const;
    std::shared_ptr<UIBarButtonItem> rewindItem();
    std::shared_ptr<UIBarButtonItem> fastForwardItem();
    void showPageText(const std::string& text);

    std::shared_ptr<UIToolbar> m_bar;
    std::shared_ptr<UILabel> m_pageLabel;
    std::shared_ptr<UIButton> m_statusView;
    bool m_statusInBar { false };
    int64_t m_curPage { 0 };
    int64_t m_tolPage { 99 };
};
