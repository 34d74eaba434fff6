/*
 * Shows one of five lists in a grid, where type 0 takes two requests in turn. viewDidAppear sets
 * the funds step and sends; the funds answer fills the header label, moves m_RTSOrder on and sends
 * again, and the holdings answer fills the grid. The other types need one request and pay no heed
 * to the step. The type selects layout, request and column rules alike, so it must be set before
 * the view loads.
 */
#include "trade/HKTrade/HKQueryPositionViewController.h"

#include "network/KAVNetwork.h"
#include "platform/graphics/UIFont.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UILabel.h"
#include "trade/kit/HKListConventions.h"
#include "uikit/RMQTTableView.h"

#include <cmath>
#include <cstdlib>

HKQueryPositionViewController::HKQueryPositionViewController() = default;
HKQueryPositionViewController::~HKQueryPositionViewController() = default;

void HKQueryPositionViewController::viewWillDidLoad()
{
    m_flagForTradeTimeOut = 1;
    if (m_tableView)
        return;
    const CGRect v = view()->frame();
    // The grid starts at 40 and ends 44 above the view's bottom: in a view 667 high it is 583 high
    // and ends at 623.
    m_tableView = std::make_shared<RMQTTableView>(CGRectMake(0, 40, v.size.width, v.size.height - 84));
    m_tableView->setDelegate(sharedAs<HKQueryPositionViewController>());
    m_tableView->showTitleArrow(false);
    m_tableView->setMyTableFirstColType(m_HKQueryType >= 3 ? 1 : 0);
    view()->addSubview(m_tableView);
    if (m_HKQueryType != 0)
        return;
    const double width = v.size.width;
    m_header = std::make_shared<UIView>(CGRectMake(0, 40, width, 40));
    m_header->setBackgroundColor(UIColor::rgb255(43, 43, 43));
    // On a narrow screen the caption is wider than its three fifths: it keeps a margin and shrinks to fit
    // rather than run into the left edge cut short.
    constexpr double margin = 8;
    // At a width of 320 the caption runs from 8 to 192, exactly where the value label begins.
    auto caption = std::make_shared<UILabel>(CGRectMake(margin, 0, width * 3 / 5 - margin, 40));
    caption->setAdjustsFontSizeToFitWidth(true);
    caption->setText("港股可用资金（人民币）:");
    caption->setTextColor(UIColor::lightGrayColor());
    caption->setFont(UIFont::systemFontOfSize(17));
    caption->setTextAlignment(NSTextAlignmentRight);
    caption->setBackgroundColor(UIColor::clearColor());
    m_header->addSubview(caption);
    auto value = std::make_shared<UILabel>(CGRectMake(width * 3 / 5, 0, width * 2 / 5, 40));
    value->setTextColor(UIColor::whiteColor());
    value->setFont(UIFont::systemFontOfSize(17));
    value->setTextAlignment(NSTextAlignmentLeft);
    value->setBackgroundColor(UIColor::clearColor());
    // No member holds this label; fundsLabel finds it again by the tag.
    value->setTag(kFundsTag);
    m_header->addSubview(value);
    auto line = std::make_shared<UIView>(CGRectMake(0, 38, width, 2));
    line->setBackgroundColor(UIColor::rgb255(19, 147, 234));
    m_header->addSubview(line);
    view()->addSubview(m_header);
    // The header takes the grid's first 40 points, so the grid moves down by 40 and loses 40 in
    // height; its bottom edge stays where it was.
    m_tableView->setFrame(CGRectMake(0, 80, v.size.width, v.size.height - 124));
}

std::shared_ptr<UILabel> HKQueryPositionViewController::fundsLabel() const
{
    // Null for types 1 to 4, which have no header, and before the view has loaded; callers must
    // check.
    return m_header ? std::dynamic_pointer_cast<UILabel>(m_header->viewWithTag(kFundsTag)) : nullptr;
}

void HKQueryPositionViewController::viewDidAppear(bool animated)
{
    KAVViewControllers::viewDidAppear(animated);
    KAVNetwork::shareNetwork().cancel();
    encryptData = true;
    compressData = true;
    // A finished page is left at the holdings step, so without this reset a second showing would
    // never refresh the funds.
    m_RTSOrder = kFundsStep;
    makeRequest();
}

void HKQueryPositionViewController::viewWillDisappear(bool animated)
{
    if (m_tableView)
        m_tableView->restoreSlidePoint();
    KAVViewControllers::viewWillDisappear(animated);
}

std::optional<std::string> HKQueryPositionViewController::buildRequestString()
{
    std::string request;
    switch (m_HKQueryType) {
    case 0:
        request = m_RTSOrder == kFundsStep ? "tc_mfuncno=500&tc_sfuncno=223&exchange_type=G" : "tc_mfuncno=500&tc_sfuncno=222&exchange_type=G";
        break;
    case 1: request = "tc_mfuncno=500&tc_sfuncno=237"; break;
    case 2: request = "tc_mfuncno=500&tc_sfuncno=236&exchange_type=G"; break;
    case 3: request = "tc_mfuncno=500&tc_sfuncno=235&exchange_type=G"; break;
    case 4: request = "tc_mfuncno=500&tc_sfuncno=233&exchange_type=G"; break;
    // A type outside 0 to 4 has no request.
    default: return std::nullopt;
    }
    return request + hkSessionTail();
}

QueryColumnRules HKQueryPositionViewController::columnRules(int type)
{
    QueryColumnRules rules;
    if (type == 0) {
        rules.hidden = { "fund_account", "market", "secuid", "cost_price", "av_buy_price", "av_income_balance", "cost_balance", "poststr",
            "frozen_amount", "profit_ratio" };
        // With fewer than two fields before it, "income" cannot stand third: it goes last.
        rules.moves = { { "stock_name", 0 }, { "income", 2, true } };
        rules.titles = { { "delist_flag", "退市标志" }, { "delist_date", "退市日期" } };
        rules.values = { { "delist_flag", QueryValueTexts { { { "0", "正常" } }, "退市" } }, { "stock_type", QueryCodes::stockType() } };
        rules.cutLast = true;
        return rules;
    }
    rules.hidden = { "poststr" };
    if (type == 1 || type == 2) {
        rules.values = { { "bsflag", QueryCodes::buySale() } };
        return rules;
    }
    // Types 3 and 4 share these rules; only type 4 also puts hkdc_report_type into words.
    rules.titles = { { "deal_status", "处理状态" } };
    rules.values = { { "deal_status", QueryCodes::reportStatus() }, { "hkdc_business_type", QueryCodes::reportBusiness() } };
    if (type == 4)
        rules.values.emplace("hkdc_report_type", QueryCodes::reportKind());
    return rules;
}

void HKQueryPositionViewController::parsResponseWithData(const Bytes& data, int)
{
    // An answer that is not accepted leaves the step as it is, so after a failed funds query the
    // holdings are not asked for until the page is shown again.
    if (!takeHKListAnswer(*this, data, m_tableData) || !m_tableView)
        return;
    m_tableView->RemoveAllContents();
    if (m_HKQueryType == 0 && m_RTSOrder == kFundsStep) {
        // A funds answer without rows blanks the label rather than leaving the earlier sum, and
        // the holdings are still requested.
        if (auto label = fundsLabel())
            label->setText(m_tableData->rowsAffected() > 0 ? m_tableData->toStringWithFieldName("fundavl").value_or("") : "");
        // The step must move on before makeRequest, because buildRequestString reads it; otherwise
        // the funds query 500/223 would be sent again after each answer.
        m_RTSOrder = kHoldingsStep;
        makeRequest();
        return;
    }
    auto& set = *m_tableData;
    showHKList(*m_tableView, set, columnRules(m_HKQueryType), [&](const QueryColumn& column, const std::string& value) -> std::optional<UIColor> {
        // Only the "income" column of the asset list gets a colour; for other cells no colour is
        // returned.
        if (m_HKQueryType != 0 || column.name != "income")
            return std::nullopt;
        // Coloured by the integer part: a gain under one unit is still grey.
        const int64_t whole = static_cast<int64_t>(std::strtod(value.c_str(), nullptr));
        // The cast drops the fraction: 0.85 and -0.85 both give 0 and grey, -1.2 gives -1 and
        // green. Text that is not a number also reads as 0.
        const char* image = whole > 0 ? "stocklist_bg_red.png" : whole < 0 ? "stocklist_bg_green.png" : "stocklist_bg_grey.png";
        return UIColor::colorWithPatternImage(UIImage::imageNamed(image));
    });
}
