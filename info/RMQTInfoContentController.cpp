/*
 * Lays out the screen from the title and time set beforehand, then replaces those texts and fills
 * in the content when the reply arrives. The client id is read while the view loads, so it is
 * ready before viewWillAppear sends the request. The message type decides both the query and how
 * the reply is shown, and only a personal message fills m_strURL. That link brings in the button,
 * and clickReadMore reads it at the moment of the tap.
 */
#include "info/RMQTInfoContentController.h"

#include "info/RMQTAdsWebViewController.h"
#include "network/InfoReply.h"
#include "network/KAVUserDefoult.h"
#include "network/LinkParameters.h"
#include "network/RMQTTCRS.h"
#include "network/SharedFunctions.h"
#include "platform/graphics/UIFont.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScreen.h"
#include "shell/AppDelegate.h"
#include "shell/RMQTNavigationController.h"

namespace {

constexpr const char* kContentFont = "ArialRoundedMTBold";

}

void RMQTInfoContentController::viewDidLoad()
{
    KAVViewControllers::viewDidLoad();
    setTitle("详情");
    setNavigationBackButton();
    const double width = UIScreen::mainScreen().bounds().size.width;
    const double height = contentView->bounds().size.height;
    UIFont titleFont = UIFont::fontWithName(kContentFont, 24);
    // The measured title height places everything below it, so setStrTitle has to be called before
    // the view loads. With h = 30 the title ends at 60, the time runs from 60 to 100, the line
    // sits at 100 and the content starts at 111.
    double h = getFontSize(m_strTitle, titleFont, width - 20).height;

    m_titleView = std::make_shared<UITextView>(CGRectMake(10, 10, width - 20, h + 20));
    m_titleView->setFont(titleFont);
    m_titleView->setTextColor(UIColor::rgb255(73, 73, 73));
    m_titleView->setEditable(false);
    m_titleView->setText(m_strTitle);
    contentView->addSubview(m_titleView);

    m_timeLabel = std::make_shared<UILabel>(CGRectMake(10, h + 30, width - 20, 40));
    m_timeLabel->setFont(UIFont::fontWithName(kContentFont, 12));
    m_timeLabel->setTextAlignment(NSTextAlignmentLeft);
    m_timeLabel->setTextColor(UIColor::rgb255(165, 165, 165));
    m_timeLabel->setText(m_strTime);
    contentView->addSubview(m_timeLabel);

    auto line = std::make_shared<UIView>(CGRectMake(10, h + 70, width - 20, 1));
    line->setBackgroundColor(UIColor::rgb255(219, 219, 219));
    contentView->addSubview(line);

    m_contentView = std::make_shared<UITextView>(CGRectMake(10, h + 81, width - 20, height - (h + 81)));
    m_contentView->setFont(UIFont::fontWithName(kContentFont, 19));
    m_contentView->setTextColor(UIColor::rgb255(119, 119, 119));
    m_contentView->setEditable(false);
    m_contentView->setBounces(true);
    m_contentView->setDelegate(sharedAs<UITextViewDelegate>());
    contentView->addSubview(m_contentView);

    std::string client = KAVUserDefoult::standerDefoult().getStringForKey("Client_ID").value_or("");
    // A stored but empty id counts as missing; both become "0".
    m_strClientID = client.empty() ? "0" : client;
}

void RMQTInfoContentController::viewWillAppear(bool animated)
{
    KAVViewControllers::viewWillAppear(animated);
    makeRequest();
}

std::optional<std::string> RMQTInfoContentController::buildRequestString()
{
    std::string id = plainParameterValue(m_strMsgID);
    std::string client = plainParameterValue(m_strClientID);
    // An alert notice is asked for by message id alone, without the client number. An unknown
    // type, including the initial 0, gives an empty query.
    switch (m_emMsgType) {
    case kSystemMessage:
        return "tc_mfuncno=505&tc_sfuncno=2&view_id=" + id + "&customno_no=" + client;
    case kAlertNotice:
        return "tc_mfuncno=505&tc_sfuncno=8&id=" + id;
    case kPersonalMessage:
        return "tc_mfuncno=505&tc_sfuncno=5&view_id=" + id + "&customno_no=" + client;
    default:
        return std::string();
    }
}

void RMQTInfoContentController::parsResponseWithData(const Bytes& data, int)
{
    InfoReply reply = InfoReply::read(data, false);
    // Without a set only the alert appears, and the texts already on screen stay as they are.
    if (!reply.set) {
        showAlertMessage("错误提示", reply.error);
        return;
    }
    RMQTTCRS& set = *reply.set;
    auto text = [&set](const char* name) { return set.toStringWithFieldName(name).value_or(""); };
    m_timeLabel->setText(text("msgtime"));
    m_titleView->setText(text("msgtitle"));
    // An alert notice shows its text whatever the content type, and ends here before the link and
    // the button.
    if (m_emMsgType == kAlertNotice) {
        m_contentView->setText(text("msgcontent"));
        return;
    }
    if (m_emMsgType == kPersonalMessage)
        m_strURL = text("link");
    goToInfomation(Value(text("contenttype")).toInt(), text("msgcontent"));
    // The button goes in once, after the content whose end it sits under.
    if (!m_strURL.empty() && !m_readMore)
        addReadMoreButton();
}

void RMQTInfoContentController::goToInfomation(int64_t contentType, const std::string& message)
{
    // The trailing newlines make room below the text for the button, which sits near the end of
    // the content.
    if (contentType == 1 || contentType == 3)
        m_contentView->setText(message + "\n\n\n\n");
    else
        m_contentView->setText(std::string());
}

void RMQTInfoContentController::textViewDidChangeSelection(UITextView& textView)
{
    if (&textView != m_contentView.get())
        return;
    // The huge height leaves the text unbounded while it is measured, so the content becomes as
    // tall as the text needs at the present width.
    CGSize size = textView.bounds().size;
    textView.setContentSize(CGSizeMake(size.width, textView.sizeThatFits(CGSizeMake(size.width, 1e7)).height));
}

void RMQTInfoContentController::addReadMoreButton()
{
    double frameHeight = m_contentView->frame().size.height;
    double contentHeight = m_contentView->contentSize().height;
    // In a frame 400 high, content of 300 puts the button at 360, near the bottom of the frame.
    // Content of 350 leaves less than 60 spare, so the button goes to 310, near the end of the
    // content, and scrolls with it.
    double y = frameHeight < contentHeight + 60 ? contentHeight : frameHeight;
    m_readMore = std::make_shared<UIButton>(CGRectMake(10, y - 40, 80, 30), UIButtonType::System);
    m_readMore->setTitle(kReadMore, UIControlStateNormal);
    m_readMore->setTitleColor(UIColor::rgb255(0, 160, 233), UIControlStateNormal);
    m_readMore->setBackgroundColor(UIColor::clearColor());
    m_readMore->addTarget(this, &RMQTInfoContentController::clickReadMore, UIControlEventTouchUpInside);
    m_contentView->addSubview(m_readMore);
}

void RMQTInfoContentController::clickReadMore(UIButton*)
{
    auto page = std::make_shared<RMQTAdsWebViewController>();
    page->setStrWapURL(m_strURL);
    auto app = AppDelegate::shared();
    auto stack = app ? app->navigationController() : nullptr;
    if (!stack)
        return;
    // The pop may release the last other owner of this controller while its method still runs, so
    // a reference is held until the push is done.
    auto keep = sharedAs<RMQTInfoContentController>();
    stack->popViewControllerAnimated(false);
    stack->pushViewController(page, false);
}
