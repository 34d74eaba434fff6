/*
 * Shows a single article in a scroll view that holds title, source line and text. viewDidLoad
 * builds the views and starts the request; buildRequestString supplies its text from the ID in the
 * given record set, and parsResponseWithData fills the views from the reply. Layout runs in two
 * steps that must keep their order: refreshViewByTitle places everything below the title, then
 * resizeTextView measures the text and sets the scroll height from the separator's position. The
 * text-size buttons repeat only the second step.
 */
#include "stock/f10/RMQTF10NewsDetailViewController.h"

#include "network/LinkParameters.h"
#include "network/KAVTCRS.h"
#include "network/RMQTTCRS.h"
#include "network/SharedFunctions.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UIBarButtonItem.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"
#include "platform/ui/UISwipeGestureRecognizer.h"
#include "stock/f10/F10NewsContent.h"
#include "stock/f10/F10Style.h"
#include "uikit/UITextViewMeasureHeight.h"

#include <algorithm>
#include <cmath>

void RMQTF10NewsDetailViewController::viewDidLoad()
{
    KAVViewControllers::viewDidLoad();
    // The sizes come before initUI, which reads the content size for its font, and the request
    // comes last, because its reply writes into the views initUI makes. The content type must
    // already be set, as both the screen title and the request depend on it.
    sizeOfSourceFont = 12;
    sizeOfContentText = 19;
    if (auto kind = F10NewsContent::kind(m_contentType))
        setTitle(kind->screenTitle);
    setNavigationRightMenus();
    initUI();
    makeRequest();
}

void RMQTF10NewsDetailViewController::viewDidAppear(bool animated)
{
    KAVViewControllers::viewDidAppear(animated);
    setDrawerOpenGestureMask(0);
}

void RMQTF10NewsDetailViewController::viewWillDisappear(bool animated)
{
    KAVViewControllers::viewWillDisappear(animated);
    // Written back as a fixed 14, not as the mask found when the screen appeared.
    setDrawerOpenGestureMask(14);
}

void RMQTF10NewsDetailViewController::setNavigationRightMenus()
{
    auto button = [this](const char* image, void (RMQTF10NewsDetailViewController::*action)(UIButton*)) {
        auto result = UIButton::buttonWithType(UIButtonType::Custom);
        // The height follows from the width by a ratio of 1.15, about 26.1 points, worked out in
        // single precision.
        result->setFrame(CGRectMake(0, 0, 30, double(30.0f / 1.15f)));
        result->setImage(UIImage::imageNamed(image), UIControlStateNormal);
        result->addTarget(this, action, UIControlEventTouchUpInside);
        return result;
    };
    enlargeButton = button("article_bottom_arrow_left", &RMQTF10NewsDetailViewController::leftAction);
    enlargeButton->setTag(100);
    shrinkButton = button("article_bottom_arrow_right", &RMQTF10NewsDetailViewController::rightAction);
    // The shrink button stands outermost on the right.
    navigationItem().setRightBarButtonItems({ std::make_shared<UIBarButtonItem>(shrinkButton), std::make_shared<UIBarButtonItem>(enlargeButton) });
}

void RMQTF10NewsDetailViewController::initUI()
{
    auto root = view();
    double w = root->bounds().size.width;
    double h = root->bounds().size.height;

    // The one scroller on this screen: title, captions, separator and text all sit inside it and
    // move together.
    m_rootScollView = std::make_shared<UIScrollView>(CGRectMake(0, 0, w, h));
    m_rootScollView->setBackgroundColor(UIColor::whiteColor());
    m_rootScollView->setContentInset(UIEdgeInsetsMake(1, 0, 0, 0));
    root->addSubview(m_rootScollView);
    root->addSubview(F10Style::line(CGRectMake(0, 0, w, 2), 0));
    // Recolours the line added just above by taking the last subview of the root. Another view
    // added between the two statements would get the colour instead.
    root->subviews().back()->setBackgroundColor(UIColor::rgb255(0, 160, 233));

    // Height 0 until refreshViewByTitle measures the title of the reply; the captions below
    // likewise start with an empty frame.
    m_title = std::make_shared<UITextView>(CGRectMake(10, 15, w - 20, 0));
    m_title->setEditable(false);
    m_title->setFont(UIFont::fontWithName("ArialRoundedMTBold", 24));
    m_title->setTextColor(F10Style::grey(73));
    m_title->setBackgroundColor(UIColor::whiteColor());
    m_rootScollView->addSubview(m_title);

    auto caption = [&](const std::string& text) {
        auto label = F10Style::label(CGRectZero, text, F10Style::grey(165), UIFont::fontWithName("ArialRoundedMTBold", 10));
        label->setBackgroundColor(UIColor::whiteColor());
        m_rootScollView->addSubview(label);
        return label;
    };
    m_from = caption("");
    m_source = caption("来源:");
    m_publicDate = caption("");

    textContentView = std::make_shared<UITextView>(CGRectMake(10, 100, w - 20, 100));
    textContentView->setFont(UIFont::systemFontOfSize(sizeOfContentText));
    textContentView->setTextColor(UIColor::darkGrayColor());
    textContentView->setText(kWaiting);
    textContentView->setEditable(false);
    // The text view does not scroll by itself. resizeTextView makes it high enough for the whole
    // text, and m_rootScollView does the scrolling.
    textContentView->setScrollEnabled(false);
    textContentView->setAlwaysBounceVertical(true);
    // Taking a shared pointer to this controller requires that it is already owned by one when
    // viewDidLoad runs.
    textContentView->setDelegate(std::static_pointer_cast<UITextViewDelegate>(sharedAs<RMQTF10NewsDetailViewController>()));
    textContentView->setBackgroundColor(UIColor::whiteColor());
    textContentView->setTextAlignment(NSTextAlignmentLeft);
    m_rootScollView->addSubview(textContentView);

    lineBetweenSourceAndContent = std::make_shared<UILabel>(CGRectMake(10, 10, w - 20, 1));
    lineBetweenSourceAndContent->setBackgroundColor(F10Style::grey(219));
    // Stays hidden until a title has been placed, as its position depends on the title's height.
    lineBetweenSourceAndContent->setHidden(true);
    m_rootScollView->addSubview(lineBetweenSourceAndContent);

    auto swipe = std::make_shared<UISwipeGestureRecognizer>(TargetAction<UIGestureRecognizer>(this, &RMQTF10NewsDetailViewController::turnToRight));
    swipe->setDirection(UISwipeGestureRecognizerDirectionRight);
    root->addGestureRecognizer(swipe);
}

std::optional<std::string> RMQTF10NewsDetailViewController::buildRequestString()
{
    // Hides the enlarge button while the request is under way; parsResponseWithData shows it
    // again.
    showEditBtn(true);
    if (!m_data)
        return std::nullopt;
    auto id = m_data->toStringWithFieldName("ID");
    // The item is marked here, when the request is built, not when its text arrives.
    markNewsRead(id);
    // The id is a reply's text; one that would change the request is taken as an unreadable item.
    auto safe = requestParameterValue(id.value_or(""));
    if (!safe) {
        showAlertMessage(kUnreadableReply, std::nullopt);
        return std::nullopt;
    }
    return F10NewsContent::articleRequest(m_contentType, *safe);
}

void RMQTF10NewsDetailViewController::parsResponseWithData(const Bytes& data, int)
{
    // Comes before the checks, so the button also returns when the reply turns out to be empty or
    // unreadable.
    showEditBtn(false);
    if (data.empty()) {
        showAlertMessage(kUnreadableReply, std::nullopt);
        return;
    }
    auto sets = KAVTCRS::buildMuTableTCRSWithData(data);
    if (sets.empty()) {
        showAlertMessage(kUnreadableReply, std::nullopt);
        return;
    }
    auto& set = *sets[0];
    // The fields are read from the current row, so the cursor has to be put on the first one
    // before text() is used.
    set.fetchFirst();
    auto text = [&set](const char* field) { return set.toStringWithFieldName(field).value_or(""); };
    // Types 0 and 2 share their field names except for the source, MEDIANAME or COMNAME. Type 1
    // uses lower-case names and sets no source text. In each case the title goes first, since it
    // gives the text view its width and place before the measuring at the end.
    if (m_contentType == 0 || m_contentType == 2) {
        refreshViewByTitle(text("REPORTTITLE"));
        m_from->setText("   " + text(m_contentType == 0 ? "MEDIANAME" : "COMNAME"));
        m_publicDate->setText(F10Style::dateText(text("PUBDATE")) + "  ");
        textContentView->setText(text("ABSTRACT"));
    } else if (m_contentType == 1) {
        refreshViewByTitle(text("title"));
        m_publicDate->setText(F10Style::dateText(text("pubdate")) + "  ");
        textContentView->setText(text("content"));
    }
    resizeTextView();
}

void RMQTF10NewsDetailViewController::refreshViewByTitle(const std::string& title)
{
    double w = view()->bounds().size.width;
    m_title->setText(title);
    CGRect frame = m_title->frame();
    // Measured after the new title is set, at the width the view already has; everything below
    // hangs on this height.
    frame.size.height = measureHeightOfUITextView(*m_title);
    m_title->setFrame(frame);

    double y = frame.origin.y + frame.size.height;
    auto sourceFont = UIFont::fontWithName("ArialRoundedMTBold", sizeOfSourceFont);
    double h = KAVViewControllers::getFontSize("来源:", sourceFont).height;
    m_source->setFont(sourceFont);
    m_source->setFrame(CGRectMake(15, y, 35, h));
    m_from->setFrame(CGRectMake(55, y, 65, h));
    m_publicDate->setFrame(CGRectMake(125, y, 150, h));
    // With the title at y 15 and 40 high, y is 55. A caption height of 14 puts the separator at
    // 79, its lower edge at 80 and the text at 85. The text height of 100 is provisional, as
    // resizeTextView replaces it.
    lineBetweenSourceAndContent->setFrame(CGRectMake(10, y + h + 10, w - 20, 1));
    lineBetweenSourceAndContent->setHidden(false);
    double lineBottom = y + h + 11;
    textContentView->setFrame(CGRectMake(10, lineBottom + 5, w - 20, 100));
}

void RMQTF10NewsDetailViewController::resizeTextView()
{
    CGRect line = lineBetweenSourceAndContent->frame();
    // Uses the separator's frame, so it must run after refreshViewByTitle when the title changes.
    // A text of 500 under a separator at y 79 gives 500 + 79 + 1 + 50 = 630, used both as the text
    // view's height and as the scroll height. Before a reply it works from the frame set in
    // initUI.
    double t = measureHeightOfUITextView(*textContentView) + line.origin.y + line.size.height + 50;
    CGRect frame = textContentView->frame();
    frame.size.height = t;
    textContentView->setFrame(frame);
    m_rootScollView->setContentSize(CGSizeMake(frame.size.width, t));
}

void RMQTF10NewsDetailViewController::setContentTextSize(double size)
{
    sizeOfContentText = size;
    // The font has to change before the measuring, or the scroll height would still be that of the
    // old size.
    textContentView->setFont(UIFont::systemFontOfSize(sizeOfContentText));
    resizeTextView();
}

void RMQTF10NewsDetailViewController::leftAction(UIButton*)
{
    // Clamped rather than refused: at 24 another tap sets 24 again. From the initial 19 there are
    // five steps in either direction.
    setContentTextSize(std::min(sizeOfContentText + 1, kLargestText));
}

void RMQTF10NewsDetailViewController::rightAction(UIButton*)
{
    setContentTextSize(std::max(sizeOfContentText - 1, kSmallestText));
}

void RMQTF10NewsDetailViewController::showEditBtn(bool hide)
{
    if (enlargeButton)
        enlargeButton->setHidden(hide);
}

void RMQTF10NewsDetailViewController::backAction(UIButton*)
{
    // Without a navigation controller this does nothing. The bar is brought back, without
    // animation, before the pop, so the screen underneath has it. The sender is unused, which lets
    // turnToRight pass null for a swipe.
    if (auto* stack = navigationController()) {
        stack->setNavigationBarHidden(false, false);
        stack->popViewControllerAnimated(true);
    }
}

void RMQTF10NewsDetailViewController::turnToRight()
{
    backAction(nullptr);
}

void RMQTF10NewsDetailViewController::textViewDidChangeSelection(UITextView& textView)
{
    TextAttributes attributes;
    // Restyles the same characters with the size the buttons last chose, so a selection does not
    // undo that choice; the line spacing of 10 is applied only here.
    attributes.font = UIFont::systemFontOfSize(sizeOfContentText);
    attributes.lineSpacing = 10;
    textView.setAttributedText(NSAttributedString(textView.text(), attributes));
}
