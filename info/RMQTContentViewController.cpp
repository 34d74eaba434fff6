/*
 * Shows one news article chosen from a list that the caller shares with the page. The list, row
 * and column must be given through setTitleList before the page appears. viewDidLoad builds empty
 * views; each appearance then sets the title, stacks the other views under it and sends the
 * request, and the reply fills in the source, time and body. resizeTextView closes that path and
 * is run again after a change of text size, because the body does not scroll by itself and its
 * height must follow the text.
 */
#include "info/RMQTContentViewController.h"

#include "network/InfoReply.h"
#include "network/KAVCoder.h"
#include "network/KAVUIFactory.h"
#include "network/KAVUserDefoult.h"
#include "network/LinkParameters.h"
#include "network/RMQTTCRS.h"
#include "network/SharedFunctions.h"
#include "platform/foundation/TextEncoding.h"
#include "platform/graphics/UIFont.h"
#include "platform/graphics/UIImage.h"
#include "platform/services/DrawerController.h"
#include "platform/ui/UIBarButtonItem.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UISwipeGestureRecognizer.h"
#include "shell/AppDelegate.h"
#include "uikit/UITextViewMeasureHeight.h"

#include <algorithm>

namespace {

// Used for the title and the source line; the body is set in the system font.
constexpr const char* kFont = "ArialRoundedMTBold";

// The label gets no frame here: its place depends on the title's height, which refreshViewByTitle
// measures.
std::shared_ptr<UILabel> sourceLineLabel(double size)
{
    auto label = std::make_shared<UILabel>();
    label->setFont(UIFont::fontWithName(kFont, size));
    label->setTextColor(UIColor::colorWithWhite(165.0 / 255));
    label->setBackgroundColor(UIColor::whiteColor());
    label->setTextAlignment(NSTextAlignmentLeft);
    return label;
}

// Sets which gestures may open the side drawer; does nothing while there is no app delegate or no
// drawer.
void setDrawerOpenMask(unsigned mask)
{
    auto app = AppDelegate::shared();
    if (app && app->drawerController())
        app->drawerController()->setOpenDrawerGestureModeMask(mask);
}

}

// The list is shared, not copied, so moving to a row here also moves it for its other holders. The
// row number is not checked now; moveToIndex decides later whether it exists.
void RMQTContentViewController::setTitleList(std::shared_ptr<RMQTTCRS> list, int64_t selected, std::string eventType)
{
    m_titleListTCRS = std::move(list);
    index = selected;
    m_mainNum = std::move(eventType);
}

std::string RMQTContentViewController::eventNote(const std::string& title)
{
    return requestTextGBK(title);
}

// MARK: Set-up

void RMQTContentViewController::viewDidLoad()
{
    KAVViewControllers::viewDidLoad();
    // Both sizes are set before initUI, which makes its fonts from them.
    sizeOfSourceFont = 12;
    sizeOfContentText = 19;
    setTitle("资讯");
    setNavigationBackButton();
    setNavigationRightMenus();
    initUI();
}

// The left arrow enlarges the text and the right arrow reduces it. Only the enlarge button is
// hidden during a request, through showEditBtn.
void RMQTContentViewController::setNavigationRightMenus()
{
    auto menus = std::make_shared<UIView>(CGRectMake(0, 0, 66, 30));
    menus->setBackgroundColor(UIColor::clearColor());
    m_enlarge = std::make_shared<UIButton>(CGRectMake(0, 2, 30, 26));
    m_enlarge->setImage(UIImage::imageNamed("article_bottom_arrow_left"), UIControlStateNormal);
    m_enlarge->setTag(kEnlargeTag);
    m_enlarge->addTarget(this, &RMQTContentViewController::leftAction, UIControlEventTouchUpInside);
    menus->addSubview(m_enlarge);
    m_reduce = std::make_shared<UIButton>(CGRectMake(38, 2, 30, 26));
    m_reduce->setImage(UIImage::imageNamed("article_bottom_arrow_right"), UIControlStateNormal);
    m_reduce->addTarget(this, &RMQTContentViewController::rightAction, UIControlEventTouchUpInside);
    menus->addSubview(m_reduce);
    navigationItem().setRightBarButtonItem(std::make_shared<UIBarButtonItem>(menus));
}

// Builds the views with waiting text in the body. The title starts with height 0, and the labels
// and body with no frame at all, until refreshViewByTitle places them.
void RMQTContentViewController::initUI()
{
    CGSize size = view()->bounds().size;
    m_rootScollView = std::make_shared<UIScrollView>(CGRectMake(0, 0, size.width, contentView->bounds().size.height));
    m_rootScollView->setBackgroundColor(UIColor::whiteColor());
    m_rootScollView->setContentInset(UIEdgeInsetsMake(1, 0, 0, 0));
    contentView->addSubview(m_rootScollView);

    // Added to contentView after the scroll view, not inside it, so the coloured bar stays on top
    // and does not move with the article.
    auto bar = std::make_shared<UIView>(CGRectMake(0, 0, size.width, 2));
    bar->setBackgroundColor(UIColor::rgb255(0, 160, 233));
    contentView->addSubview(bar);

    m_title = std::make_shared<UITextView>(CGRectMake(10, 15, size.width - 20, 0));
    m_title->setFont(UIFont::fontWithName(kFont, 24));
    m_title->setTextColor(UIColor::colorWithWhite(73.0 / 255));
    m_title->setBackgroundColor(UIColor::whiteColor());
    m_title->setEditable(false);
    m_rootScollView->addSubview(m_title);

    m_from = sourceLineLabel(sizeOfSourceFont);
    m_source = sourceLineLabel(sizeOfSourceFont);
    m_source->setText("来源:");
    m_publicDate = sourceLineLabel(sizeOfSourceFont);
    m_rootScollView->addSubview(m_from);
    m_rootScollView->addSubview(m_source);
    m_rootScollView->addSubview(m_publicDate);

    textContentView = std::make_shared<UITextView>();
    textContentView->setFont(UIFont::systemFontOfSize(sizeOfContentText));
    textContentView->setTextColor(UIColor::darkGrayColor());
    textContentView->setText("正在请求数据，请等待...");
    textContentView->setEditable(false);
    // The outer scroll view moves title and body together, so the body must not scroll by itself;
    // resizeTextView makes it tall enough instead.
    textContentView->setScrollEnabled(false);
    textContentView->setAlwaysBounceVertical(true);
    textContentView->setDelegate(sharedAs<UITextViewDelegate>());
    textContentView->setBackgroundColor(UIColor::whiteColor());
    textContentView->setTextAlignment(NSTextAlignmentLeft);
    m_rootScollView->addSubview(textContentView);

    lineBetweenSourceAndContent = std::make_shared<UILabel>(CGRectMake(10, 10, size.width - 20, 1));
    lineBetweenSourceAndContent->setBackgroundColor(UIColor::colorWithWhite(219.0 / 255));
    m_rootScollView->addSubview(lineBetweenSourceAndContent);

    auto swipe = std::make_shared<UISwipeGestureRecognizer>(TargetAction<UIGestureRecognizer>(this, &RMQTContentViewController::turnToRight));
    swipe->setDirection(UISwipeGestureRecognizerDirectionRight);
    view()->addGestureRecognizer(swipe);
}

// MARK: Appearing

void RMQTContentViewController::viewDidAppear(bool animated)
{
    KAVViewControllers::viewDidAppear(animated);
    // With no gesture mode left on, a swipe to the right can mean going back instead of opening
    // the drawer. viewWillDisappear sets the mask to 14 again.
    setDrawerOpenMask(0);
    // Comes before the request, since the reply's resizeTextView reads the frames set here. Both
    // steps run at every appearance, so coming back to the page asks for the article again.
    refreshViewByTitle();
    makeRequest();
}

void RMQTContentViewController::viewWillDisappear(bool animated)
{
    setDrawerOpenMask(14);
    KAVViewControllers::viewWillDisappear(animated);
}

// Puts in the title and stacks the rest below it. Without a list, or with a row it does not have,
// everything stays as it was.
void RMQTContentViewController::refreshViewByTitle()
{
    if (!m_titleListTCRS || !m_titleListTCRS->moveToIndex(index))
        return;
    double width = view()->bounds().size.width;
    m_title->setText(m_titleListTCRS->toStringWithFieldName("REPORTTITLE").value_or(""));
    CGRect title = m_title->frame();
    // Measured after the text is set, as the height depends on how the title wraps.
    title.size.height = measureHeightOfUITextView(*m_title);
    m_title->setFrame(title);

    // With a title 60 high the source line starts at 15 + 60 = 75. If that line is 14 high, the
    // separator lies at 99 and the body starts at 105, with a height of 100 until the reply is in.
    double top = CGRectGetMaxY(title);
    double lineHeight = getFontSize("来源:", UIFont::fontWithName(kFont, sizeOfSourceFont)).height;
    m_source->setFrame(CGRectMake(15, top, 35, lineHeight));
    m_from->setFrame(CGRectMake(55, top, 65, lineHeight));
    m_publicDate->setFrame(CGRectMake(125, top, 150, lineHeight));
    lineBetweenSourceAndContent->setFrame(CGRectMake(10, top + lineHeight + 10, width - 20, 1));
    textContentView->setFrame(CGRectMake(10, CGRectGetMaxY(lineBetweenSourceAndContent->frame()) + 5, width - 20, 100));
}

// MARK: Request and reply

std::optional<std::string> RMQTContentViewController::buildRequestString()
{
    // The argument means hidden: the enlarge button goes away until the reply arrives.
    showEditBtn(true);
    // The row is sought again because other holders of the shared list may have moved it since the
    // title was shown. With no such row the request is an empty string, not nullopt.
    if (!m_titleListTCRS || !m_titleListTCRS->moveToIndex(index))
        return std::string();
    auto field = [this](const char* name) { return m_titleListTCRS->toStringWithFieldName(name).value_or(""); };
    // The reader is named by the stored phone number or, when that is missing or empty, by what
    // GetMacAddress returns.
    std::string user = KAVUserDefoult::standerDefoult().getStringForKey("your phone number").value_or("");
    if (user.empty())
        user = KAVUIFactory::GetMacAddress();
    return "tc_mfuncno=504&tc_sfuncno=80&eventype=" + plainParameterValue(m_mainNum) + "&newsid=" + plainParameterValue(field("ID"))
        + "&eventchdtype=" + plainParameterValue(field("NEWSCATEGORY")) + "&usr_id=" + plainParameterValue(user)
        + "&eventnote=" + eventNote(field("REPORTTITLE"));
}

void RMQTContentViewController::parsResponseWithData(const Bytes& data, int)
{
    // Done before the reply is read, so the button comes back after a failure as well.
    showEditBtn(false);
    InfoReply reply = InfoReply::read(data, false);
    if (!reply.set) {
        // A reply without a record set is reported with the text for an undecodable one; other
        // errors keep their own text. The body keeps what it showed before.
        std::string message = reply.error == InfoReply::kNoRecordSet ? InfoReply::kUndecodable : reply.error.value_or("");
        showAlertMessage(message, std::nullopt);
        return;
    }
    RMQTTCRS& set = *reply.set;
    m_from->setText(set.toStringWithFieldName("ConstDesc").value_or(""));
    // A shorter time than "yyyy-MM-dd HH:mm:ss" is shown whole.
    m_publicDate->setText(utf16Substring(set.toStringWithFieldName("PUBDATE").value_or(""), 0, 19));
    // The reduce button works during the request, so the size may have changed since the body was
    // built. Font and text must both be set before resizeTextView measures them.
    textContentView->setFont(UIFont::systemFontOfSize(sizeOfContentText));
    textContentView->setText(set.toStringWithFieldName("ABSTRACT").value_or(""));
    resizeTextView();
}

// MARK: Text size

void RMQTContentViewController::leftAction(UIButton*)
{
    // Stops at 24: five presses from 19 reach it, and a sixth gives min(25, 24) = 24. rightAction
    // stops at 14 in the same way.
    sizeOfContentText = std::min(sizeOfContentText + 1, kLargestText);
    textContentView->setFont(UIFont::systemFontOfSize(sizeOfContentText));
    resizeTextView();
}

void RMQTContentViewController::rightAction(UIButton*)
{
    sizeOfContentText = std::max(sizeOfContentText - 1, kSmallestText);
    textContentView->setFont(UIFont::systemFontOfSize(sizeOfContentText));
    resizeTextView();
}

// Fits the body and the scrolled area to the text. Call it after any change of the body's font or
// text, once refreshViewByTitle has placed the separator.
void RMQTContentViewController::resizeTextView()
{
    CGRect line = lineBetweenSourceAndContent->frame();
    CGRect body = textContentView->frame();
    // The content size counts from the top of the page, so the part above the body is added to the
    // text. With the separator at 99, 1 high, and text of 400, the result is 550; the text,
    // starting at 105, ends at 505 and leaves 45 points free below.
    body.size.height = measureHeightOfUITextView(*textContentView) + line.origin.y + line.size.height + 50;
    textContentView->setFrame(body);
    m_rootScollView->setContentSize(CGSizeMake(body.size.width, body.size.height));
}

// Sets the body's text anew with a line spacing of 10 at the current size. Changes in another text
// view are ignored.
void RMQTContentViewController::textViewDidChangeSelection(UITextView& textView)
{
    if (&textView != textContentView.get())
        return;
    TextAttributes attributes;
    attributes.lineSpacing = 10;
    attributes.font = UIFont::systemFontOfSize(sizeOfContentText);
    textView.setAttributedText(NSAttributedString(textView.text(), attributes));
}

// MARK: Navigation

void RMQTContentViewController::backAction(UIButton*)
{
    if (auto* stack = navigationController()) {
        // The bar is shown again, without animation, before the pop, so the page underneath has
        // it.
        stack->setNavigationBarHidden(false, false);
        stack->popViewControllerAnimated(true);
    }
}

void RMQTContentViewController::turnToRight()
{
    backAction(nullptr);
}

// True hides the button and false shows it, whatever the name suggests. The test covers a call
// made before setNavigationRightMenus has created it.
void RMQTContentViewController::showEditBtn(bool hidden)
{
    if (m_enlarge)
        m_enlarge->setHidden(hidden);
}
