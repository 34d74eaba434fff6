/*
 * Lays out a sheet with a title bar, a table below it and an optional toolbar at the bottom, and
 * turns its two buttons into delegate calls. The sheet is the table's data source and delegate, so
 * a subclass fills the table by overriding those methods. Both buttons take the same path: hide
 * first, then report.
 */
#include "uikit/KAVParamView.h"

#include "platform/ui/UIBarButtonItem.h"
#include "platform/ui/UINavigationBar.h"
#include "platform/ui/UINavigationItem.h"
#include "platform/ui/UIToolbar.h"

KAVParamView::KAVParamView(const CGRect& frame, const std::string& title)
    : KAVView(frame)
{
    const double w = bounds().size.width, h = bounds().size.height;

    _titleBar = std::make_shared<UINavigationBar>(CGRectMake(0, 0, w, 0));
    // The bar starts with no height and sizeToFit supplies it; the table is placed from the
    // result. A bar of 44 in a sheet 480 high leaves the table 436.
    _titleBar->sizeToFit();
    _titleBar->setBarStyle(UIBarStyle::Black);
    auto item = std::make_shared<UINavigationItem>(title);
    item->setLeftBarButtonItem(std::make_shared<UIBarButtonItem>("取消", UIBarButtonItemStyle::Bordered,
        UIBarButtonItem::Action(this, &KAVParamView::onCancel)));
    item->setRightBarButtonItem(std::make_shared<UIBarButtonItem>("确定", UIBarButtonItemStyle::Bordered,
        UIBarButtonItem::Action(this, &KAVParamView::onOK)));
    _titleBar->pushNavigationItem(item, false);
    addSubview(_titleBar);

    const double barHeight = float(_titleBar->frame().size.height);
    _myTableView = std::make_shared<UITableView>(CGRectMake(0, barHeight, w, h - barHeight), UITableViewStyle::Grouped);
    _myTableView->setSeparatorInset(UIEdgeInsetsZero);
    _myTableView->setAutoresizesSubviews(true);
    _myTableView->setDataSource(weakFromLifetime<UITableViewDataSource>(this));
    _myTableView->setDelegate(weakFromLifetime<UITableViewDelegate>(this));
    addSubview(_myTableView);
}

void KAVParamView::setFootBarItems(std::vector<std::shared_ptr<UIBarButtonItem>> items)
{
    auto bar = std::make_shared<UIToolbar>(CGRectMake(0, 0, bounds().size.width, 0));
    bar->sizeToFit();
    bar->setBarStyle(UIBarStyle::Black);
    const double t = bar->frame().size.height;
    bar->setFrame(CGRectMake(0, CGRectGetMaxY(bounds()) - t, bounds().size.width, t));
    bar->setItems(std::move(items));
    addSubview(bar);
    m_footBar = bar;
    CGRect table = _myTableView->frame();
    // The table gives up exactly the height the toolbar takes, or its last rows would lie under
    // the bar: 436 less 44 leaves 392.
    table.size.height -= t;
    _myTableView->setFrame(table);
}

std::shared_ptr<KAVParamViewDelegate> KAVParamView::paramDelegate() const
{
    return std::dynamic_pointer_cast<KAVParamViewDelegate>(delegate());
}

void KAVParamView::onOK()
{
    // Holds the sheet until this method returns, since hiding it or the delegate's answer may drop
    // the last other reference.
    auto keep = sharedAs<KAVParamView>();
    hideWithAnimation(true);
    if (auto delegate = paramDelegate())
        delegate->paramViewOnCommandOK(*this);
}

void KAVParamView::onCancel()
{
    auto keep = sharedAs<KAVParamView>();
    hideWithAnimation(true);
    if (auto delegate = paramDelegate())
        delegate->paramViewOnCommandCancel(*this);
}
