/*
 * Shows the disclaimer text above a centred footer naming the operator. Loading builds both views
 * and then sends one request; buildRequestString supplies its query, and parsResponseWithData puts
 * the answer into the text view. An undecodable, empty or error reply leaves the text view as it
 * was.
 */
#include "info/RMQTStatementViewController.h"

#include "network/KAVUIFactory.h"
#include "network/RMQTTCRS.h"
#include "platform/graphics/UIFont.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UITextView.h"
#include "uikit/RMQTView.h"

void RMQTStatementViewController::viewDidLoad()
{
    KAVViewControllers::viewDidLoad();
    setTitle("免责声明");
    setNavigationBackButton();
    const double width = UIScreen::mainScreen().bounds().size.width;
    const double height = view()->bounds().size.height;
    const UIColor grey = UIColor::rgb255(136, 136, 136);

    m_textView = std::make_shared<UITextView>(CGRectMake(10, 5, width - 20, height - 85));
    m_textView->setBackgroundColor(UIColor::clearColor());
    m_textView->setFont(UIFont::systemFontOfSize(20));
    m_textView->setTextColor(grey);
    m_textView->setTag(kTextTag);
    m_textView->setEditable(false);
    contentView->addSubview(m_textView);

    m_footer = std::make_shared<UILabel>(CGRectMake(10, height - 85, width - 20, 40));
    m_footer->setTextColor(grey);
    m_footer->setFont(UIFont::systemFontOfSize(13));
    m_footer->setBackgroundColor(UIColor::clearColor());
    m_footer->setTextAlignment(NSTextAlignmentCenter);
    // The operator as every screen names it, from the one configured name.
    m_footer->setText("本页内容由" + KAVUIFactory::GetCfgText("OperatorName") + "提供，仅供参考");
    contentView->addSubview(m_footer);

    // Sent last, because the reply handler looks the text view up in contentView by kTextTag and
    // drops the text when it finds none.
    makeRequest();
}

std::optional<std::string> RMQTStatementViewController::buildRequestString()
{
    return std::string("tc_mfuncno=504&tc_sfuncno=5&alias=help_wxtx");
}

void RMQTStatementViewController::parsResponseWithData(const Bytes& data, int)
{
    auto sets = RMQTTCRS::buildMuTableRMQTTCRSWithData(data);
    if (sets.empty() || !sets.front() || sets.front()->isError())
        return;
    // The set has to stand on its first row before a field is read; the text is taken from that
    // row alone, whatever follows it.
    sets.front()->fetchFirst();
    if (auto text = std::dynamic_pointer_cast<UITextView>(contentView->viewWithTag(kTextTag)))
        text->setText(sets.front()->toStringWithFieldName("cm_scont_cont").value_or(""));
}
