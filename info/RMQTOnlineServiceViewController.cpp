/*
 * Runs a chat screen for leaving questions with a service server, and a second screen that replays
 * the saved conversation. Sending a question draws its bubble, posts it, records it on a zero
 * result and then asks whether an automatic reply is due; a repeating timer polls for answers
 * meanwhile. Both paths go through one blocking exchange, whose XML answer lands in member fields.
 * Saved lines are appended to one configuration text, which the history screen splits again while
 * it loads.
 */
#include "info/RMQTOnlineServiceViewController.h"

#include "network/KAVMainNavigation.h"
#include "network/KAVUIFactory.h"
#include "network/SharedFunctions.h"
#include "platform/foundation/NSDateFormatter.h"
#include "platform/foundation/NSTimer.h"
#include "platform/foundation/NSTimeZone.h"
#include "platform/foundation/TextEncoding.h"
#include "platform/foundation/XMLDocument.h"
#include "platform/graphics/UIImage.h"
#include "platform/net/HTTPClient.h"
#include "platform/ui/UIBarButtonItem.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UIKeyboard.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScreen.h"
#include "shell/AppDelegate.h"

#include <algorithm>
#include <cctype>

namespace {

constexpr const char* kRecordKey = "smsRecord";
constexpr double kLeaveWordTimeout = 30;

std::string leaveWordRecord()
{
    return KAVUIFactory::GetCfgText(kRecordKey);
}

// Loads the whole configuration, replaces one key and writes everything back, so the other
// settings survive. With no configuration yet it starts from an empty dictionary. The old record
// is overwritten, so appendRecord() passes it along with the new entry.
void saveLeaveWordRecord(const std::string& record)
{
    auto config = KAVUIFactory::GetCfg().value_or(ValueDictionary());
    config.set(kRecordKey, Value(record));
    KAVUIFactory::SaveConfig(config);
}

// Case is folded first, so "TRUE" and "Yes" count as true. Anything outside the list is false, the
// empty text included, so an empty holiday element means a working day.
bool leaveWordTruth(const std::string& text)
{
    std::string lower = text;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return lower == "1" || lower == "true" || lower == "yes" || lower == "y" || lower == "t";
}

// A bubble's measured size: the message in the application font within 300 points, capped at `cap` wide.
CGSize leaveWordBubbleSize(const std::string& message, double cap)
{
    CGSize size = KAVViewControllers::getFontSize(message, getDefaultFont(), 300);
    size.width = std::min<double>(size.width, cap);
    return size;
}

std::shared_ptr<UILabel> leaveWordTimeLabel(CGRect frame, const std::string& time, bool service)
{
    auto label = std::make_shared<UILabel>(frame);
    label->setText(time);
    label->setTextColor(UIColor::lightGrayColor());
    label->setFont(UIFont::systemFontOfSize(14));
    label->setBackgroundColor(UIColor::clearColor());
    label->setTextAlignment(service ? NSTextAlignmentLeft : NSTextAlignmentRight);
    return label;
}

std::shared_ptr<UILabel> leaveWordMessageLabel(CGRect frame, const std::string& message, bool service)
{
    auto label = std::make_shared<UILabel>(frame);
    label->setText(message);
    label->setNumberOfLines(0);
    label->setLineBreakMode(NSLineBreakByWordWrapping);
    label->setFont(getDefaultFont());
    label->setTextColor(service ? UIColor::whiteColor() : UIColor::blackColor());
    label->setBackgroundColor(UIColor::clearColor());
    return label;
}

std::shared_ptr<UIImageView> leaveWordBubble(bool service, CGRect frame)
{
    auto image = service ? UIImage::imageNamed("bubble_get.png")->stretchableImageWithLeftCapWidth(23, 14)
                         : UIImage::imageNamed("bubble_send.png")->stretchableImageWithLeftCapWidth(21, 14);
    auto view = std::make_shared<UIImageView>(frame);
    view->setImage(image);
    return view;
}

} // namespace

RMQTOnlineServiceViewController::~RMQTOnlineServiceViewController()
{
    // The timer's block captures this, and a scheduled timer is also held by its run loop, so
    // dropping the pointer alone would not stop it.
    if (m_showTimer)
        m_showTimer->invalidate();
}

// MARK: Set-up

void RMQTOnlineServiceViewController::viewWillDidLoad()
{
    setNavigationBackButton();
    auto history = UIButton::buttonWithType(UIButtonType::Custom);
    history->setFrame(CGRectMake(0, 0, 25, 500.0 / 23));
    history->setBackgroundImage(UIImage::imageNamed("history.png"), UIControlStateNormal);
    history->addTarget(this, &RMQTOnlineServiceViewController::ShowRecord, UIControlEventTouchUpInside);
    navigationItem().setRightBarButtonItem(std::make_shared<UIBarButtonItem>(history));

    const CGRect bounds = contentView->bounds();
    // Chat and input bar share this one parent, so the keyboard handlers can shrink it and refit
    // both. With bounds 500 high the chat takes the upper 430 and the bar sits at y 430 with
    // height 70.
    m_myView = std::make_shared<UIView>(bounds);
    m_myView->setBackgroundColor(UIColor::clearColor());
    contentView->addSubview(m_myView);
    m_chatView = std::make_shared<RMQTScrollView>(CGRectMake(0, 0, bounds.size.width, bounds.size.height - 70));
    m_chatView->setScrollEnabled(true);
    m_chatView->setBackgroundColor(UIColor::clearColor());
    m_chatView->setDelegate(sharedAs<UIScrollViewDelegate>());
    m_chatView->setTarget(sharedAs<RMQTScrollViewTarget>());
    m_myView->addSubview(m_chatView);
    bottomView = std::make_shared<UIView>(CGRectMake(0, bounds.size.height - 70, bounds.size.width, 70));
    bottomView->setBackgroundColor(UIColor::colorWithWhite(240.0 / 255, 1));
    m_myView->addSubview(bottomView);

    const double W = UIScreen::mainScreen().bounds().size.width;
    m_inputField = std::make_shared<UITextField>(CGRectMake(20, 17, W - 100, 36));
    m_inputField->setTag(1);
    m_inputField->setTextColor(UIColor::darkGrayColor());
    m_inputField->setBackgroundColor(UIColor::whiteColor());
    m_inputField->layer().setBorderColor(UIColor::lightGrayColor());
    m_inputField->layer().setBorderWidth(0.5);
    m_inputField->layer().setCornerRadius(2);
    bottomView->addSubview(m_inputField);
    auto send = UIButton::buttonWithType(UIButtonType::Custom);
    send->setTag(2);
    send->setFrame(CGRectMake(W - 63, 19, 48, 32));
    send->setBackgroundImage(UIImage::imageNamed("button_red_short"), UIControlStateNormal);
    send->setTitle("发送", UIControlStateNormal);
    send->addTarget(this, &RMQTOnlineServiceViewController::SendMessage, UIControlEventTouchUpInside);
    bottomView->addSubview(send);

    // Comes last because ShowMessage() needs m_chatView. The greeting is only drawn, not recorded,
    // so the history does not contain it.
    ShowMessage(kGreeting, currentTimeText(), false);
}

void RMQTOnlineServiceViewController::viewDidAppear(bool animated)
{
    KAVViewControllers::viewDidAppear(animated);
    // The screen can appear many times, for instance on return from the history. Without the flag
    // each return would register both handlers again and one keyboard event would run them
    // repeatedly.
    if (!m_observing) {
        m_observing = true;
        auto& centre = NSNotificationCenter::defaultCenter();
        centre.addObserver(selfOwner(), UIKeyboardDidShowNotification, [this](const NSNotification& n) { keyboardWasShown(n); });
        centre.addObserver(selfOwner(), UIKeyboardWillHideNotification, [this](const NSNotification& n) { keyboardWillBeHidden(n); });
    }
    // An earlier timer is stopped before it is replaced, otherwise two would poll side by side.
    // The first poll comes one full interval after the screen appears.
    if (m_showTimer)
        m_showTimer->invalidate();
    m_showTimer = NSTimer::scheduledTimerWithTimeInterval(kPollInterval, selfOwner(), [this](NSTimer&) { QueryResposedMessage(); }, true);
}

void RMQTOnlineServiceViewController::viewDidDisappear(bool animated)
{
    KAVViewControllers::viewDidDisappear(animated);
    if (m_showTimer)
        m_showTimer->invalidate();
    m_showTimer.reset();
}

// MARK: The service server

std::string RMQTOnlineServiceViewController::currentTimeText()
{
    // The formatter is fixed to a zero offset, so it adds no zone shift to what GetCurrentDate()
    // returns. The pattern yields 19 characters, 10 for the date, a space and 8 for the time, and
    // substr holds the text to that length.
    NSDateFormatter formatter("yyyy-MM-dd HH:mm:ss");
    formatter.setTimeZone(NSTimeZone::timeZoneForSecondsFromGMT(0));
    return formatter.stringFromDate(KAVUIFactory::GetCurrentDate()).substr(0, 19);
}

std::string RMQTOnlineServiceViewController::automaticReply()
{
    return std::string("客户您好，我们已经收到您的留言，将尽快为您解答。感谢您的支持！您也可以拨打") + KAVUIFactory::GetCfgText("OperatorName") + "客服电话" + KAVUIFactory::GetCfgText("ServiceHotline") + "进一步咨询。";
}

// MD5 in lower-case hex over the user id, the time and a configured text, joined in that order
// without separators. Callers read the time once and send that same string in the form; a second
// reading could fall into the next second and no longer match the code.
static std::string leaveWordCheckCode(const std::string& userid, const std::string& time)
{
    const std::string text = userid + time + KAVUIFactory::GetCfgText("OnlineServiceCheckText");
    std::string digest = makeMD5HexString(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    std::transform(digest.begin(), digest.end(), digest.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return digest;
}

FormPairs RMQTOnlineServiceViewController::queryForm() const
{
    const std::string userid = KAVUIFactory::GetMacAddress();
    const std::string time = currentTimeText();
    return { { "userid", userid }, { "querytime", time }, { "checkcode", leaveWordCheckCode(userid, time) } };
}

// Blocks until the post ends, so the parsed fields are in place when it returns. The operation
// name completes the path: "queryHoliday" gives "smsleave!queryHoliday?". The body is parsed only
// for a status from 200 to 299.
void RMQTOnlineServiceViewController::exchange(const std::string& operation, const FormPairs& form)
{
    const std::string text = formURLEncodedBody(form);
    HTTPHeaders headers;
    headers.emplace_back("Content-Type", kFormContentType);
    auto response = HTTPClient::synchronousPost(AppDelegate::shared()->onlineServiceBase() + "/operation/smsleave!" + operation + "?",
        Bytes(text.begin(), text.end()), headers, kLeaveWordTimeout);
    if (response.error || response.statusCode < 200 || response.statusCode > 299)
        return;
    ParseData(std::string(response.body.begin(), response.body.end()));
}

// Walks the tree depth first and picks out the elements it knows by name, however deeply they are
// nested. One parser serves all three operations, since their answers share these element names.
void RMQTOnlineServiceViewController::ParseData(const std::string& answer)
{
    // pugixml neither reads a DTD nor resolves outside entities.
    auto document = XMLDocument::parse(answer);
    if (!document)
        return;
    std::function<void(pugi::xml_node)> visit = [&](pugi::xml_node node) {
        for (auto child : node.children()) {
            if (child.type() != pugi::node_element)
                continue;
            m_elementName = child.name();
            // Joins only the element's own text and CDATA pieces. For an element holding a, then a
            // child with x, then c, the value is "ac"; the x belongs to the child's own visit.
            std::string value;
            for (auto part : child.children())
                if (part.type() == pugi::node_pcdata || part.type() == pugi::node_cdata)
                    value += part.value();
            if (m_elementName == "result") {
                m_retValue = std::atoi(value.c_str());
            } else if (m_elementName == "processtime") {
                m_processTime = value;
            } else if (m_elementName == "respond") {
                m_responseSms = value;
                // Marks a reply as waiting; QueryResposedMessage() clears the mark when it draws
                // the reply, so one reply is not drawn again by the next poll.
                m_bHasContent = true;
            } else if (m_elementName == "holiday") {
                m_bHoliday = leaveWordTruth(value);
            }
            visit(child);
        }
    };
    // visit() looks only at a node's children, so it starts one level above the root element;
    // started at the root it would pass over the root's own name and text.
    visit(document->root().parent());
}

int RMQTOnlineServiceViewController::PostMessage(const std::string& question)
{
    const std::string userid = KAVUIFactory::GetMacAddress();
    const std::string time = currentTimeText();
    exchange("saveLeaveword", { { "content", question }, { "userid", userid }, { "leavetime", time },
        { "checkcode", leaveWordCheckCode(userid, time) } });
    return m_retValue;
}

// Draws and records the automatic reply when the result is 0 and the day is no holiday; otherwise
// the chat is left alone. m_flagForTemp has to be set before ShowMessage(), which gives that
// bubble 15 points more height and clears the flag.
void RMQTOnlineServiceViewController::QueryHoliday()
{
    exchange("queryHoliday", queryForm());
    if (m_retValue != 0 || m_bHoliday)
        return;
    m_flagForTemp = 1;
    const std::string time = currentTimeText();
    ShowMessage(automaticReply(), time, false);
    appendRecord("s", time, automaticReply());
}

void RMQTOnlineServiceViewController::QueryResposedMessage()
{
    exchange("queryLeaveword", queryForm());
    if (m_retValue != 0 || !m_bHasContent)
        return;
    m_bHasContent = false;
    ShowMessage(m_responseSms, m_processTime, false);
    appendRecord("s", m_processTime, m_responseSms);
}

// An entry is "&", the type ("s" for service, "c" for customer), the time and the message, with
// "." between them, such as "&c.T.hi" for a time T. parseRecord() takes the second "." as the end
// of the time, so the time must not contain one.
void RMQTOnlineServiceViewController::appendRecord(const std::string& type, const std::string& time, const std::string& message)
{
    saveLeaveWordRecord(leaveWordRecord() + "&" + type + "." + time + "." + message);
}

// MARK: Actions

void RMQTOnlineServiceViewController::SendMessage(UIButton*)
{
    // The limit counts UTF-16 units, not bytes, so 200 common Chinese characters fit although they
    // take 600 bytes in UTF-8.
    const std::string question = utf16Substring(m_inputField->text(), 0, kMaximumQuestion);
    m_inputField->setText("");
    if (question.find_first_not_of(" \t\r\n") == std::string::npos) {
        showAlertMessage("系统提示", "请输入内容");
        return;
    }
    const std::string time = currentTimeText();
    // The bubble is drawn before the blocking post, and the record reuses its time text, so the
    // history shows the question under the time seen here.
    ShowMessage(question, time, true);
    if (PostMessage(question) == 0)
        appendRecord("c", time, question);
    QueryHoliday();
}

void RMQTOnlineServiceViewController::ShowRecord(UIButton*)
{
    auto history = std::make_shared<RMQTChatMessageRecordViewController>();
    history->setTitle("历史记录");
    pushControllerOnMainNavigation(history);
}

void RMQTOnlineServiceViewController::HideKeyBoard()
{
    m_inputField->resignFirstResponder();
}

// MARK: Bubbles

void RMQTOnlineServiceViewController::ShowMessage(const std::string& message, const std::string& date, bool fromCustomer)
{
    const double W = m_chatView->frame().size.width;
    // Carries the layout position over from the previous message. From h 0, a service text 20 high
    // gets its time at y 10 and its bubble at 30 to 60, and h ends at 20 + 20 + 10 + 8 = 58, so
    // the next time label starts at 68.
    double h = m_chatContentHeight;
    m_chatView->addSubview(leaveWordTimeLabel(CGRectMake(27, h + 10, contentView->frame().size.width - 42, 20), date, !fromCustomer));
    h += 20;
    const CGSize size = leaveWordBubbleSize(message, W - 55);
    CGRect labelFrame;
    CGRect bubbleFrame;
    double gap;
    if (!fromCustomer) {
        labelFrame = CGRectMake(30, h + 10, size.width, size.height + 10);
        // One-shot flag from QueryHoliday(). The label grows by 15 and h moves by the same amount,
        // so the next message keeps its distance; labelFrame already has its y, so this bubble
        // does not move down.
        if (m_flagForTemp == 1) {
            m_flagForTemp = 0;
            h += 15;
            labelFrame.size.height += 15;
        }
        bubbleFrame = CGRectMake(labelFrame.origin.x - 25, labelFrame.origin.y, labelFrame.size.width + 30, labelFrame.size.height);
        gap = 8;
    } else {
        // Measured from the right edge: with W 320 and text 100 wide the label covers x 195 to 295
        // and the bubble 190 to 320.
        labelFrame = CGRectMake(W - size.width - 25, h + 10, size.width, size.height + 25);
        bubbleFrame = CGRectMake(labelFrame.origin.x - 5, labelFrame.origin.y, labelFrame.size.width + 30, labelFrame.size.height);
        gap = 25;
    }
    m_chatView->addSubview(leaveWordBubble(!fromCustomer, bubbleFrame));
    m_chatView->addSubview(leaveWordMessageLabel(labelFrame, message, !fromCustomer));
    h += size.height + 10 + gap;
    m_chatContentHeight = h;
    const double visible = m_chatView->frame().size.height;
    // Scrolling starts only once the content is taller than the view; the offset h - visible then
    // brings the newest message to the lower edge.
    if (h > visible) {
        m_chatView->setContentSize(CGSizeMake(W, h));
        m_chatView->setContentOffset(CGPointMake(0, h - visible));
    }
}

// MARK: Keyboard

void RMQTOnlineServiceViewController::keyboardWasShown(const NSNotification& notification)
{
    const CGRect keyboard = UIKeyboard::rectFromUserInfo(notification.userInfo, UIKeyboardFrameEndUserInfoKey);
    // Starts from the full bounds, not the current frame, so a second notification without a hide
    // in between does not shrink the view twice. With bounds 500 and a keyboard of 216 the parent
    // becomes 284 high and the bar moves to y 214.
    CGRect frame = contentView->bounds();
    frame.size.height -= keyboard.size.height;
    m_myView->setFrame(frame);
    CGRect chat = m_chatView->frame();
    chat.size.height = frame.size.height - 50;
    m_chatView->setFrame(chat);
    if (m_chatContentHeight > chat.size.height)
        m_chatView->setContentOffset(CGPointMake(0, m_chatContentHeight - chat.size.height));
    CGRect bar = bottomView->frame();
    bar.origin.y = frame.size.height - 70;
    bottomView->setFrame(bar);
}

void RMQTOnlineServiceViewController::keyboardWillBeHidden(const NSNotification&)
{
    const CGRect frame = contentView->bounds();
    m_myView->setFrame(frame);
    CGRect chat = m_chatView->frame();
    chat.size.height = frame.size.height - 70;
    m_chatView->setFrame(chat);
    CGRect bar = bottomView->frame();
    bar.origin.y = frame.size.height - 70;
    bottomView->setFrame(bar);
}

// MARK: History

std::vector<RMQTChatMessageRecordViewController::Entry> RMQTChatMessageRecordViewController::parseRecord(const std::string& record)
{
    // For "&c.T.hi&s.T.ok" the leading "&" gives an empty piece that is skipped, then come (c, T,
    // hi) and (s, T, ok). start ends at 15, past the size of 14, which stops the loop. An empty
    // record yields no entries.
    std::vector<Entry> entries;
    size_t start = 0;
    while (start <= record.size()) {
        size_t end = record.find('&', start);
        if (end == std::string::npos)
            end = record.size();
        const std::string piece = record.substr(start, end - start);
        start = end + 1;
        if (piece.empty())
            continue;
        const size_t first = piece.find('.');
        const size_t second = first == std::string::npos ? std::string::npos : piece.find('.', first + 1);
        if (second == std::string::npos)
            continue;
        // The message is everything after the time, its own "." kept.
        entries.push_back({ piece.substr(0, first), piece.substr(first + 1, second - first - 1), piece.substr(second + 1) });
    }
    return entries;
}

void RMQTChatMessageRecordViewController::viewWillDidLoad()
{
    setNavigationBackButton();
    auto clear = UIButton::buttonWithType(UIButtonType::Custom);
    clear->setFrame(CGRectMake(0, 0, 60, 44));
    clear->setBackgroundColor(UIColor::clearColor());
    clear->setTitle("清空", UIControlStateNormal);
    clear->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    clear->titleLabel()->setFont(UIFont::systemFontOfSize(18));
    clear->setContentHorizontalAlignment(UIControlContentHorizontalAlignment::Right);
    clear->addTarget(this, &RMQTChatMessageRecordViewController::DeleteAllRecords, UIControlEventTouchUpInside);
    navigationItem().setRightBarButtonItem(std::make_shared<UIBarButtonItem>(clear));

    m_recordView = std::make_shared<UIScrollView>(contentView->bounds());
    m_recordView->setBackgroundColor(UIColor::clearColor());
    m_recordView->setScrollEnabled(true);
    contentView->addSubview(m_recordView);

    const double width = m_recordView->frame().size.width;
    // For a service entry with text 20 high the time takes y 5 to 40 and the label 40 to 100, so
    // the next entry starts at 100. A customer label is 10 shorter.
    double y = 5;
    for (auto& entry : parseRecord(leaveWordRecord())) {
        const bool service = entry.type == "s";
        m_recordView->addSubview(leaveWordTimeLabel(CGRectMake(27, y, contentView->frame().size.width - 42, 35), entry.time, service));
        const CGSize size = leaveWordBubbleSize(entry.message, width - 55);
        y += 35;
        CGRect label;
        CGRect bubble;
        if (service) {
            label = CGRectMake(30, y, size.width, size.height + 40);
            bubble = CGRectMake(label.origin.x - 25, y, size.width + 30, label.size.height + 5);
        } else {
            label = CGRectMake(width - size.width - 25, y, size.width, size.height + 30);
            bubble = CGRectMake(label.origin.x - 5, y - 3, size.width + 30, label.size.height + 5);
        }
        m_recordView->addSubview(leaveWordBubble(service, bubble));
        m_recordView->addSubview(leaveWordMessageLabel(label, entry.message, service));
        y = CGRectGetMaxY(label);
    }
    const double visible = m_recordView->frame().size.height;
    if (y > visible) {
        m_recordView->setContentSize(CGSizeMake(width, y));
        m_recordView->setContentOffset(CGPointMake(0, y - visible));
    }
}

void RMQTChatMessageRecordViewController::DeleteAllRecords(UIButton*)
{
    // Loops over a copy, because removeFromSuperview() changes the list being walked.
    for (auto& view : std::vector<std::shared_ptr<UIView>>(m_recordView->subviews()))
        view->removeFromSuperview();
    saveLeaveWordRecord("");
}
