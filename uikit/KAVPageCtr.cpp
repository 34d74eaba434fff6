/*
 * Keeps the current page and the last page that may be turned to, and shows them in a nine-slot
 * toolbar. A tap changes the page number first and then tells the delegate, which can read the new
 * page from the control. The label and arrows follow only when one of the two status calls reports
 * a page. Those calls swap items by fixed index: 0 goes back, 8 goes forward, and 6 is kept for
 * the status button.
 */
#include "uikit/KAVPageCtr.h"

#include "network/KAVUIFactory.h"
#include "platform/foundation/StringFormat.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIToolbar.h"

#include <algorithm>

KAVPageCtr::KAVPageCtr(const CGRect& frame)
    : KAVView(frame)
{
    double h = frame.size.height;
    auto up = UIImage::imageNamed("s_up.png");
    m_statusView = KAVUIFactory::buttonWithFrame(CGRectMake(0, 0, up->size().width, up->size().height), "", UIColor::clearColor(),
        up, up, false);
    // Reported to whoever is the delegate when the button is tapped.
    m_statusView->addTarget(UIControl::Action(lifetimeToken(), [this](UIControl*) {
        if (auto d = pageDelegate())
            d->pagesActionStatusChange();
    }), UIControlEventTouchUpInside);

    m_pageLabel = std::make_shared<UILabel>();
    m_pageLabel->setTextAlignment(NSTextAlignmentCenter);
    m_pageLabel->setTextColor(UIColor::lightGrayColor());
    m_pageLabel->setBackgroundColor(UIColor::clearColor());
    m_pageLabel->setFont(UIFont::systemFontOfSize(h > 17 ? 15 : 0.6 * h));
    // Runs before m_bar exists, which is why showPageText checks for it.
    showPageText("第0页");

    m_bar = std::make_shared<UIToolbar>(bounds());
    m_bar->setBarStyle(UIBarStyle::Black);
    m_bar->setTranslucent(true);
    auto space = [] { return std::make_shared<UIBarButtonItem>(UIBarButtonSystemItem::FlexibleSpace); };
    // The order matters: adding or removing an entry shifts the indexes 0, 6 and 8 that setItem is
    // called with.
    m_bar->setItems({ rewindItem(), space(), blankItem(), space(), std::make_shared<UIBarButtonItem>(m_pageLabel), space(),
        blankItem(), space(), fastForwardItem() });
    addSubview(m_bar);
    setBackgroundColor(UIColor::clearColor());
}

std::shared_ptr<KAVPageCtrDelegate> KAVPageCtr::pageDelegate() const
{
    return std::dynamic_pointer_cast<KAVPageCtrDelegate>(delegate());
}

std::shared_ptr<UIBarButtonItem> KAVPageCtr::blankItem() const
{
    return std::make_shared<UIBarButtonItem>("", UIBarButtonItemStyle::Plain);
}

std::shared_ptr<UIBarButtonItem> KAVPageCtr::rewindItem()
{
    return std::make_shared<UIBarButtonItem>(UIBarButtonSystemItem::Rewind, UIBarButtonItem::Action(this, &KAVPageCtr::didPre));
}

std::shared_ptr<UIBarButtonItem> KAVPageCtr::fastForwardItem()
{
    return std::make_shared<UIBarButtonItem>(UIBarButtonSystemItem::FastForward, UIBarButtonItem::Action(this, &KAVPageCtr::didnext));
}

void KAVPageCtr::setItem(size_t index, std::shared_ptr<UIBarButtonItem> item)
{
    // Works from the bar's current list, so the other slots, such as a status button at 6, stay as
    // they are; an index past the end is ignored.
    auto items = m_bar->items();
    if (index < items.size()) {
        items[index] = std::move(item);
        m_bar->setItems(std::move(items));
    }
}

void KAVPageCtr::showPageText(const std::string& text)
{
    m_pageLabel->setText(text);
    m_pageLabel->sizeToFit();
    if (m_bar)
        m_bar->setNeedsLayout();
}

void KAVPageCtr::didPre()
{
    if (m_curPage < 2)
        return;
    --m_curPage;
    if (auto d = pageDelegate())
        d->pageActionFromPageCtr(*this);
}

void KAVPageCtr::didnext()
{
    if (m_curPage >= m_tolPage)
        return;
    ++m_curPage;
    if (auto d = pageDelegate())
        d->pageActionFromPageCtr(*this);
}

void KAVPageCtr::setStatusIsEnd(bool isEnd, bool began, int64_t curpage)
{
    showPageText(stringWithFormat("第%zd页", curpage));
    setItem(0, began ? blankItem() : rewindItem());
    setItem(8, isEnd ? blankItem() : fastForwardItem());
    m_curPage = curpage;
    // With no known total, page 3 gives a limit of 4: didnext can go one page on, then stops until
    // the next status call raises the limit.
    m_tolPage = isEnd ? curpage : curpage + 1;
}

void KAVPageCtr::setStatusWithCurpage(int64_t curpage, int64_t tolPage)
{
    // Clamped before the text is built: page 5 of 3 becomes page 3 and reads "第3页/共3页". A total of
    // 0 gives page 0 with both arrows blank.
    m_curPage = std::min(curpage, tolPage);
    m_tolPage = tolPage;
    showPageText(stringWithFormat("第%zd页/共%zd页", m_curPage, tolPage));
    if (m_curPage < 2) {
        setItem(0, blankItem());
        setItem(8, tolPage > 1 ? fastForwardItem() : blankItem());
    } else {
        setItem(0, rewindItem());
        setItem(8, m_curPage < m_tolPage ? fastForwardItem() : blankItem());
    }
}

void KAVPageCtr::showStatusUp(bool up)
{
    m_statusView->setBackgroundImage(UIImage::imageNamed(up ? "s_up.png" : "s_down.png"), UIControlStateNormal);
    // The item goes in once; later calls only change the picture on the same button.
    if (!m_statusInBar) {
        m_statusInBar = true;
        setItem(6, std::make_shared<UIBarButtonItem>(m_statusView));
    }
}
