#include "trade/StockTrade/RMQTTradeHoldViewController.h"

#include "network/KAVMainNavigation.h"
#include "network/KAVMenu.h"
#include "network/KAVParamter.h"
#include "network/LinkParameters.h"
#include "network/RMQTTCRS.h"
#include "network/SharedFunctions.h"
#include "platform/foundation/StringFormat.h"
#include "platform/graphics/UIImage.h"
#include "platform/services/AnalyticsClient.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UITapGestureRecognizer.h"
#include "platform/ui/UIToolbar.h"
#include "shell/ShellScreens.h"

#include <cstdio>

namespace {

constexpr int kPagingTag = 20000;
constexpr int kFirstPageTag = 30000;
const UIColor kBlue = UIColor::rgb255(0, 160, 233);

std::shared_ptr<UILabel> headerLabel(CGRect frame, const std::string& text, bool value)
{
    auto label = std::make_shared<UILabel>(frame);
    label->setText(text);
    label->setFont(UIFont::systemFontOfSize(14));
    label->setTextColor(value ? UIColor::whiteColor() : UIColor::lightGrayColor());
    label->setTextAlignment(value ? NSTextAlignmentRight : NSTextAlignmentLeft);
    label->setBackgroundColor(UIColor::clearColor());
    // "  融资负债: " is a little wider than its 70 points at 14: the title shrinks to show whole.
    if (!value)
        label->setAdjustsFontSizeToFitWidth(true);
    return label;
}

std::shared_ptr<UIView> line(CGRect frame, const UIColor& colour)
{
    auto view = std::make_shared<UIView>(frame);
    view->setBackgroundColor(colour);
    return view;
}

}

const std::vector<std::string>& RMQTTradeHoldViewController::currencies()
{
    static const std::vector<std::string> titles = { "人民币", "美元", "港币" };
    return titles;
}

// MARK: Set-up

void RMQTTradeHoldViewController::viewWillDidLoad()
{
    if (toolbar) {
        toolbar->removeFromSuperview();
        toolbar = nullptr;
    }
    encryptData = true;
    compressData = true;
    willRequestDidLoad = true;

    m_Moenydata.clear();
    contentView->setBackgroundColor(UIColor::whiteColor());
    setTitle("");
    setNavigationBackButton();
    setNavigationRightExitButton();
    createDropdownButtonOnTitle("持仓");

    const double width = UIScreen::mainScreen().bounds().size.width;
    const double height = UIScreen::mainScreen().bounds().size.height;
    fSubmenuViewHeight = 40;
    fTableViewHeight = height - 20 - 40;
    tabMenuTitles = { "                     我的资产" };

    hideKeyboardRecognizer = std::make_shared<UITapGestureRecognizer>(
        TargetAction<UIGestureRecognizer>(this, &RMQTTradeHoldViewController::hideKeyboardForCountField));
    hideKeyboardRecognizer->setCancelsTouchesInView(false);
    hideKeyboardRecognizer->setDelaysTouchesBegan(false);
    contentView->addGestureRecognizer(hideKeyboardRecognizer);

    std::weak_ptr<KAVTradeQueryDelegate> self = sharedAs<KAVTradeQueryDelegate>();
    queryMyBalanceController = makeList(kStockLink, [](KAVTradeQueryViewController& list) {
        list.setM_flagForMyHoldFrame(1);
        list.setM_flag_for_myHold(1);
        list.setM_flag_for_Name(1);
        list.setM_flagFor_gudong(4);
        list.setUseDefaultColor(true);
    });
    queryMyBalanceController->setTableViewType(0);
    queryMyBalanceController->setHandleResponseDataDelegate(self);
    queryMyBalanceController->setM_flag_for_four_button(1);
    queryMyFundController = makeList(kFundLink, [](KAVTradeQueryViewController& list) {
        list.setM_flagFor_gudong(2);
        list.setM_flagForAccount(1);
    });
    queryMyFundController->setTableViewType(1);
    queryMyFundController->view()->setHidden(true);

    const double pageHeight = height - 20 - 40;
    detailContentView = std::make_shared<UIScrollView>(CGRectMake(0, 0, width, pageHeight));
    detailContentView->setScrollEnabled(true);
    detailContentView->setPagingEnabled(true);
    detailContentView->setShowsHorizontalScrollIndicator(false);
    detailContentView->setShowsVerticalScrollIndicator(false);
    detailContentView->setDelegate(sharedAs<UIScrollViewDelegate>());
    detailContentView->setTag(kPagingTag);
    detailContentView->setContentSize(CGSizeMake(static_cast<double>(tabMenuTitles.size()) * width, pageHeight));
    contentView->addSubview(detailContentView);
    for (size_t i = 0; i < tabMenuTitles.size(); ++i) {
        auto page = std::make_shared<UIView>(CGRectMake(static_cast<double>(i) * width, 0, width, fTableViewHeight));
        page->setBackgroundColor(UIColor::clearColor());
        page->setClipsToBounds(true);
        page->setTag(kFirstPageTag + static_cast<int>(i));
        detailContentView->addSubview(page);
        if (i != 0)
            continue;
        for (auto& list : { queryMyBalanceController, queryMyFundController }) {
            auto listView = list->view();
            listView->setFrame(CGRectMake(0, 213, width, height - 317));
            listView->setBounds(CGRectMake(0, 0, width, height - 317));
            page->addSubview(listView);
        }
        queryMyBalanceController->makeRequest();
        buildHeader(*page);
        makeRequest();
    }
    selectedMenuIndex(0);
}

std::shared_ptr<KAVTradeQueryViewController> RMQTTradeHoldViewController::makeList(const char* link,
    const std::function<void(KAVTradeQueryViewController&)>& flags)
{
    auto list = std::make_shared<KAVTradeQueryViewController>();
    flags(*list);
    auto menu = std::make_shared<KAVMenu>();
    menu->setLink(link);
    list->setViewMenu(menu);
    const double width = UIScreen::mainScreen().bounds().size.width;
    const double height = UIScreen::mainScreen().bounds().size.height;
    // Loading the view runs the list's set-up, which asks for its first data.
    list->view()->setFrame(CGRectMake(0, 213, width, height - 20 > 504 ? 244 : 170));
    return list;
}

void RMQTTradeHoldViewController::buildHeader(UIView& page)
{
    const double width = UIScreen::mainScreen().bounds().size.width;
    m_header = std::make_shared<UIView>(CGRectMake(0, 0, width, kHeaderHeight));
    m_header->setBackgroundColor(UIColor::clearColor());
    page.addSubview(m_header);

    const double tabWidth = static_cast<int>(width) / 3 + 1;
    const auto& titles = currencies();
    for (size_t i = 0; i < titles.size(); ++i) {
        auto tab = std::make_shared<UIButton>(CGRectMake(static_cast<double>(i) * tabWidth, 0, tabWidth, 40), UIButtonType::Custom);
        tab->setTag(kFirstCurrencyTag + static_cast<int>(i));
        tab->setTitle(titles[i], UIControlStateNormal);
        tab->setBackgroundColor(UIColor::rgb255(43, 43, 43));
        tab->titleLabel()->setFont(UIFont::systemFontOfSize(17));
        tab->setTitleColor(i == 0 ? kBlue : UIColor::whiteColor(), UIControlStateNormal);
        tab->addTarget(this, &RMQTTradeHoldViewController::getMoney, UIControlEventTouchUpInside);
        m_header->addSubview(tab);
    }
    m_header->addSubview(line(CGRectMake(0, 39, width, 1), UIColor::rgb255(55, 55, 55)));
    m_header->addSubview(line(CGRectMake(0, 40, width, 135), UIColor::rgb255(43, 43, 43)));

    struct Row {
        const char* title;
        const char* value;
        std::shared_ptr<UILabel>* label;
    };
    const Row left[] = { { " 总资产: ", "-", &zzcValue }, { " 现金: ", "-", &xjValue }, { " 可取: ", "-", &kqValue }, { " 可用: ", "-", &kyValue },
        { " 总市值: ", "0.0", &zszValue } };
    for (size_t i = 0; i < 5; ++i) {
        const double y = 40 + 25 * static_cast<double>(i);
        m_header->addSubview(headerLabel(CGRectMake(0, y, 54, 25), left[i].title, false));
        *left[i].label = headerLabel(CGRectMake(54, y, 101, 25), left[i].value, true);
        m_header->addSubview(*left[i].label);
    }
    const double r = static_cast<int>(width * 0.5);
    const Row right[] = { { "  总盈亏: ", "0.0", &zykValue }, { "  融资负债: ", "--", &rqfzValue }, { "  融券负债: ", "--", &rzfzValue },
        { "  费用负债: ", "--", &fyfzValue } };
    for (size_t i = 0; i < 4; ++i) {
        const double y = 40 + 25 * static_cast<double>(i);
        m_header->addSubview(headerLabel(CGRectMake(r, y, 70, 25), right[i].title, false));
        *right[i].label = headerLabel(CGRectMake(r + 70, y, 85, 25), right[i].value, true);
        m_header->addSubview(*right[i].label);
    }
    m_header->addSubview(line(CGRectMake(static_cast<int>(width) / 2, 40, 1, 135), UIColor::rgb255(55, 55, 55)));

    auto strip = std::make_shared<UIView>(CGRectMake(0, kHeaderHeight, view()->bounds().size.width, 38));
    strip->setBackgroundColor(UIColor::whiteColor());
    const double buttonWidth = (width - 120) * 0.5;
    auto makeButton = [&](double x, const char* title, bool selected, void (RMQTTradeHoldViewController::*action)()) {
        auto button = std::make_shared<UIButton>(CGRectMake(x, 4, buttonWidth, 30), UIButtonType::Custom);
        button->setBackgroundColor(UIColor::clearColor());
        button->setBackgroundImage(UIImage::imageNamed("SubMenubackground02.png"), UIControlStateSelected);
        button->setTitle(title, UIControlStateNormal);
        button->titleLabel()->setFont(UIFont::systemFontOfSize(15));
        button->setSelected(selected);
        button->setTitleColor(selected ? UIColor::whiteColor() : kBlue, UIControlStateNormal);
        button->addTarget(this, action, UIControlEventTouchUpInside);
        strip->addSubview(button);
        return button;
    };
    leftButton = makeButton(45, "持有股票明细", true, &RMQTTradeHoldViewController::showStockDetail);
    rightButton = makeButton(buttonWidth + 75, "持有基金明细", false, &RMQTTradeHoldViewController::showFundDetail);
    contentView->addSubview(strip);
    contentView->addSubview(line(CGRectMake(0, kHeaderHeight, width, 2), UIColor::rgb255(19, 147, 234)));
}

void RMQTTradeHoldViewController::viewWillAppear(bool animated)
{
    KAVViewControllers::viewWillAppear(animated);
    AnalyticsClient::shared().beginLogPageView("资产");
}

void RMQTTradeHoldViewController::viewWillDisappear(bool animated)
{
    KAVViewControllers::viewWillDisappear(animated);
    AnalyticsClient::shared().endLogPageView("资产");
}

void RMQTTradeHoldViewController::setNavigationRightExitButton()
{
    setNavigationRightExitItem(&KAVViewControllers::exitLoginForTrade);
}

void RMQTTradeHoldViewController::exitTradeLogin(UIButton*)
{
    if (auto* stack = navigationController())
        stack->pushViewController(ShellScreens::make("RMQTTradeLoginViewController"), true);
}

// MARK: Balance

std::optional<std::string> RMQTTradeHoldViewController::buildRequestString()
{
    auto pairs = parseLinkParameters(kBalanceLink);
    std::string request = pairs ? toParamtersWithSepretor(*pairs, "&").value_or("") : std::string();
    return request + "&" + KAVParamter::shareParamter().getStringForKey("tradeUserInfo").value_or("");
}

void RMQTTradeHoldViewController::parsResponseWithData(const Bytes& data, int)
{
    auto sets = RMQTTCRS::buildMuTableRMQTTCRSWithData(data);
    if (sets.empty()) {
        showAlertMessage(KAVTradeQueryViewController::kUndecodable, std::nullopt);
        return;
    }
    auto& set = *sets[0];
    set.fetchFirst();
    if (set.isError()) {
        showAlertMessage(set.getError(), std::nullopt);
        return;
    }
    m_Moenydata.clear();
    for (bool more = set.fetchFirst(); more && !set.isEOF(); more = set.fetchNext()) {
        std::vector<std::string> row;
        for (int64_t i = 0; i < set.fieldCount(); ++i)
            row.push_back(set.toStringAtIndex(i).value_or(""));
        m_Moenydata.push_back(std::move(row));
    }
    handleRows(m_Moenydata, true);
}

void RMQTTradeHoldViewController::handleResponseData(const std::vector<std::vector<std::string>>& rows, KAVTradeQueryViewController&)
{
    handleRows(rows, false);
}

void RMQTTradeHoldViewController::handleRows(const std::vector<std::vector<std::string>>& rows, bool ownBalance)
{
    setTableviewFrame(*queryMyBalanceController);
    setTableviewFrame(*queryMyFundController);
    if (!ownBalance || rows.empty())
        return;
    const auto& first = rows.front();
    const auto& titles = currencies();
    for (size_t i = 0; i < titles.size(); ++i) {
        if (!first.empty() && first[0] == titles[i])
            setbuttontitlecolor(kFirstCurrencyTag + static_cast<int>(i));
    }
    fillBalance(first);
    queryMyBalanceController->makeRequest();
}

void RMQTTradeHoldViewController::fillBalance(const std::vector<std::string>& row)
{
    // By position: 0 currency, 1 cash, 2 usable, 3 market value, 4 assets, 5 fetchable.
    auto at = [&](size_t i) { return i < row.size() ? row[i] : std::string(); };
    zzcValue->setText(at(4));
    xjValue->setText(at(1));
    kqValue->setText(at(5));
    kyValue->setText(at(2));
    zszValue->setText(at(3));
}

void RMQTTradeHoldViewController::responseMyHold(float total)
{
    zykValue->setText(stringWithFormat("%.2f", total));
    // Coloured by the value shown.
    if (total > 0.000001)
        zykValue->setTextColor(UIColor::rgb255(255, 24, 24));
    else if (total < -0.000001)
        zykValue->setTextColor(UIColor::rgb255(48, 196, 69));
    else
        zykValue->setTextColor(UIColor::whiteColor());
}

// MARK: Actions

void RMQTTradeHoldViewController::getMoney(UIButton* sender)
{
    if (!sender)
        return;
    const std::string title = sender->currentTitle();
    const std::vector<std::string>* found = nullptr;
    for (auto& row : m_Moenydata) {
        if (!row.empty() && row[0] == title)
            found = &row;
    }
    if (!found)
        return;
    setbuttontitlecolor(sender->tag());
    fillBalance(*found);
}

void RMQTTradeHoldViewController::setbuttontitlecolor(int tag)
{
    for (int t = kFirstCurrencyTag; t < kFirstCurrencyTag + 3; ++t) {
        if (auto button = std::dynamic_pointer_cast<UIButton>(view()->viewWithTag(t)))
            button->setTitleColor(t == tag ? kBlue : UIColor::whiteColor(), UIControlStateNormal);
    }
}

void RMQTTradeHoldViewController::showStockDetail()
{
    if (m_flagForFinaccing == 1)
        return;
    queryMyFundController->view()->setHidden(true);
    queryMyBalanceController->makeRequest();
    queryMyBalanceController->view()->setHidden(false);
    leftButton->setSelected(true);
    leftButton->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    rightButton->setSelected(false);
    rightButton->setTitleColor(kBlue, UIControlStateNormal);
    m_flagForFinaccing = 1;
    setTableviewFrame(*queryMyBalanceController);
}

void RMQTTradeHoldViewController::showFundDetail()
{
    if (m_flagForFinaccing == 2)
        return;
    queryMyFundController->view()->setHidden(false);
    queryMyFundController->makeRequest();
    queryMyBalanceController->view()->setHidden(true);
    rightButton->setSelected(true);
    rightButton->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    leftButton->setSelected(false);
    leftButton->setTitleColor(kBlue, UIControlStateNormal);
    m_flagForFinaccing = 2;
    setTableviewFrame(*queryMyFundController);
}

void RMQTTradeHoldViewController::setTableviewFrame(KAVTradeQueryViewController& list)
{
    list.resetTableViewFrameAndContentSize(CGRectMake(0, 0, view()->bounds().size.width, list.view()->frame().size.height));
}

void RMQTTradeHoldViewController::selectedMenuIndex(int index)
{
    detailContentView->setContentOffset(CGPointMake(index * UIScreen::mainScreen().bounds().size.width, 0), false);
}

void RMQTTradeHoldViewController::hideKeyboardForCountField(UIGestureRecognizer*)
{
    queryMyBalanceController->HideTemp();
}

// MARK: Parts

std::vector<std::shared_ptr<UILabel>> RMQTTradeHoldViewController::valueLabels() const
{
    return { zzcValue, xjValue, kqValue, kyValue, zszValue, zykValue, rqfzValue, rzfzValue, fyfzValue };
}

std::shared_ptr<UIButton> RMQTTradeHoldViewController::currencyTab(int index) const
{
    return m_header ? std::dynamic_pointer_cast<UIButton>(m_header->viewWithTag(kFirstCurrencyTag + index)) : nullptr;
}
