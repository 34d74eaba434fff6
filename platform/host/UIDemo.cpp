/*
 * Builds a two-screen stock demo and can drive it by itself. One static state holds the window,
 * the navigation stack and the first screen; build fills it, and the screenshot run, the accessors
 * and the tear-down work on it. The screenshot run sends taps through the application's own touch
 * routing, ends the transitions at once and checks the depth of the stack after each, so it tests
 * the push and the pop as well as picturing them. The window run uses the same screens but leaves
 * the taps to the user.
 */
#include "platform/host/UIDemo.h"
#include "platform/graphics/pictures/PictureKit.h"

#include "platform/foundation/NSRunLoop.h"
#include "platform/host/HeadlessHost.h"
#include "platform/host/WindowHost.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UIWindow.h"

#include <cstdio>
#include <filesystem>

namespace {

// The label comes back without a parent; it shows once the caller adds it to a view.
std::shared_ptr<UILabel> makeLabel(CGRect frame, const std::string& text, const UIFont& font, const UIColor& color,
    NSTextAlignment alignment = NSTextAlignmentLeft)
{
    auto label = std::make_shared<UILabel>(frame);
    label->setText(text);
    label->setFont(font);
    label->setTextColor(color);
    label->setTextAlignment(alignment);
    return label;
}

// The fill also serves as a fallback behind a background image: the buy button passes a clear one
// so that only its picture shows.
std::shared_ptr<UIButton> makeButton(CGRect frame, const std::string& title, const UIColor& fill)
{
    auto button = std::make_shared<UIButton>(frame, UIButtonType::Custom);
    button->setTitle(title, UIControlStateNormal);
    button->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    button->titleLabel()->setFont(UIFont::boldSystemFontOfSize(16));
    button->setBackgroundColor(fill);
    button->layer().setCornerRadius(5);
    return button;
}

// The second screen: a note on the stock and a picture.
class DemoDetailScreen : public UIViewController {
public:
    // Set on construction and not on load, so the title is known before the view exists.
    DemoDetailScreen() { setTitle("个股详情"); }
    void viewDidLoad() override
    {
        auto root = view();
        root->setBackgroundColor(rgb(245, 245, 245));
        // The frames below come from the width at load time and nothing here recomputes them. At
        // 320 points the full-width labels are 290 wide, with 15 left free at either side.
        CGFloat w = root->bounds().size.width;
        root->addSubview(makeLabel(CGRectMake(15, 15, w - 30, 30), "浦发银行  600000", UIFont::boldSystemFontOfSize(20), rgb(30, 30, 30)));
        root->addSubview(makeLabel(CGRectMake(15, 50, w - 30, 40), "10.86", UIFont::fontWithName("Helvetica-Bold", 34), rgb(220, 40, 40)));
        // Starts right of the price's large digits and still ends 15 points from the edge: 130 +
        // 175 = 305 on a 320 point screen. The price label's frame runs beneath it, so a much
        // longer price would collide.
        root->addSubview(makeLabel(CGRectMake(130, 58, w - 145, 30), "+0.23  +2.16%", UIFont::systemFontOfSize(17), rgb(220, 40, 40)));
        auto note = makeLabel(CGRectMake(15, 100, w - 30, 120),
            "公司主营吸收公众存款、发放短期、中期和长期贷款、办理国内外结算等商业银行业务。本页面为界面演示，数据为模拟行情。",
            UIFont::systemFontOfSize(15), rgb(80, 80, 80));
        // Zero lifts the limit on lines, so the note wraps within its frame of 120 points.
        note->setNumberOfLines(0);
        root->addSubview(note);
        auto picture = std::make_shared<UIImageView>(CGRectMake(15, 235, 80, 80));
        picture->setImage(UIImage::imageNamed("zoom-in"));
        picture->setContentMode(UIViewContentMode::ScaleAspectFit);
        picture->setBackgroundColor(UIColor::whiteColor());
        picture->layer().setBorderWidth(1);
        picture->layer().setBorderColor(rgb(200, 200, 200));
        root->addSubview(picture);
        root->addSubview(makeLabel(CGRectMake(110, 260, w - 125, 30), "点击左上角返回", UIFont::systemFontOfSize(15), rgb(120, 120, 120)));
    }
};

// The first screen: an index, a small list, two trade buttons and a button that opens the detail.
class DemoHomeScreen : public UIViewController {
public:
    DemoHomeScreen() { setTitle("行情"); }
    void viewDidLoad() override
    {
        auto root = view();
        root->setBackgroundColor(UIColor::whiteColor());
        CGFloat w = root->bounds().size.width;

        auto header = std::make_shared<UIView>(CGRectMake(0, 0, w, 90));
        header->setBackgroundColor(rgb(34, 38, 48));
        // The header is the one view here that is told to follow a change of width; the rows and
        // buttons keep the frames computed at load.
        header->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
        header->addSubview(makeLabel(CGRectMake(15, 10, 150, 24), "上证指数", UIFont::systemFontOfSize(16), UIColor::whiteColor()));
        header->addSubview(makeLabel(CGRectMake(15, 36, 170, 40), "3245.67", UIFont::fontWithName("Helvetica-Bold", 32), rgb(255, 70, 70)));
        header->addSubview(makeLabel(CGRectMake(w - 135, 44, 120, 24), "+39.68  +1.24%", UIFont::systemFontOfSize(15), rgb(255, 70, 70), NSTextAlignmentRight));
        root->addSubview(header);

        const char* rows[][3] = {
            { "浦发银行", "10.86", "+2.16%" },
            { "中国平安", "48.20", "-0.93%" },
            { "贵州茅台", "1620.00", "+0.45%" },
        };
        for (int i = 0; i < 3; ++i) {
            // Rows start at 100, 144 and 188 and the last ends at 232, which clears the buttons at
            // 250. A fourth row would run into them.
            CGFloat y = 100 + i * 44;
            // The first character picks the colour, red for a rise and green for a fall as Chinese
            // markets show it. A change written without a plus sign counts as a fall.
            bool up = rows[i][2][0] == '+';
            UIColor tint = up ? rgb(220, 40, 40) : rgb(20, 150, 60);
            root->addSubview(makeLabel(CGRectMake(15, y, 120, 44), rows[i][0], UIFont::systemFontOfSize(17), rgb(30, 30, 30)));
            root->addSubview(makeLabel(CGRectMake(135, y, 90, 44), rows[i][1], UIFont::systemFontOfSize(17), tint, NSTextAlignmentRight));
            root->addSubview(makeLabel(CGRectMake(w - 95, y, 80, 44), rows[i][2], UIFont::systemFontOfSize(17), tint, NSTextAlignmentRight));
            auto line = std::make_shared<UIView>(CGRectMake(15, y + 43.5, w - 15, 0.5));
            line->setBackgroundColor(rgb(220, 220, 220));
            root->addSubview(line);
        }

        // Two equal buttons with 15 points at the edges and between them: at 320 wide each is
        // 137.5, the first from 15 to 152.5 and the second from 167.5 to 305.
        auto buy = makeButton(CGRectMake(15, 250, (w - 45) / 2, 44), "买入", UIColor::clearColor());
        buy->setBackgroundImage(UIImage::imageNamed("button_red_long"), UIControlStateNormal);
        buy->setBackgroundImage(UIImage::imageNamed("button_red_long_pressed"), UIControlStateHighlighted);
        auto sell = makeButton(CGRectMake(30 + (w - 45) / 2, 250, (w - 45) / 2, 44), "卖出", rgb(30, 120, 220));
        root->addSubview(buy);
        root->addSubview(sell);

        auto detail = std::make_shared<UIButton>(CGRectMake(15, 310, w - 30, 44), UIButtonType::System);
        detail->setTitle("查看个股详情", UIControlStateNormal);
        detail->setImage(UIImage::imageNamed("search_edittext_left_icon"), UIControlStateNormal);
        detail->setTitleEdgeInsets(UIEdgeInsetsMake(0, 8, 0, 0));
        detail->layer().setBorderWidth(1);
        detail->layer().setBorderColor(rgb(0, 122, 255));
        detail->layer().setCornerRadius(6);
        detail->addTarget(this, &DemoHomeScreen::openDetail, UIControlEventTouchUpInside);
        root->addSubview(detail);
        // The view tree owns the button; the screen keeps only a weak reference for detailButton.
        m_detailButton = detail;
    }
    void openDetail()
    {
        // Outside a navigation stack there is nothing to push onto, and the tap does nothing.
        if (auto* nav = navigationController())
            nav->pushViewController(std::make_shared<DemoDetailScreen>(), true);
    }
    // Null before the view has loaded and again once the button is gone.
    std::shared_ptr<UIButton> detailButton() const { return m_detailButton.lock(); }

private:
    std::weak_ptr<UIButton> m_detailButton;
};

struct DemoState {
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<UINavigationController> nav;
    std::shared_ptr<DemoHomeScreen> home;
};

// Lives for the whole program, so the screens stay until tearDown or another build replaces them.
DemoState& state()
{
    static DemoState s;
    return s;
}

// A tap through the application's touch routing, as a finger would give it.
void tapView(const UIView& view)
{
    // The centre is taken in the view's own bounds and converted to window coordinates, which is
    // what the null target stands for. Began and Ended share one touch id so that they form a
    // single tap; 99 also stays clear of the ids the window host uses.
    CGRect b = view.bounds();
    CGPoint p = view.convertPointToView(CGPointMake(CGRectGetMidX(b), CGRectGetMidY(b)), nullptr);
    UIApplication::sharedApplication().sendTouch(99, UITouchPhase::Began, p);
    UIApplication::sharedApplication().sendTouch(99, UITouchPhase::Ended, p);
}

// Screenshots need not wait for the animation: it is ended at once.
void settleTransition()
{
    // The first run lets the work the tap posted happen, so that a transition it starts is there
    // to be finished. The second settles what finishing it posts or lays out. It needs build to
    // have run, as the stack is used unchecked.
    HeadlessHost::runUntilIdle();
    state().nav->finishTransition();
    HeadlessHost::runUntilIdle();
}

}

void UIDemo::build()
{
    auto& s = state();
    s.home = std::make_shared<DemoHomeScreen>();
    s.nav = std::make_shared<UINavigationController>(s.home);
    auto& bar = s.nav->navigationBar();
    bar.setBackgroundImage(UIImage::imageNamed("navgatorbarFor7.0"));
    bar.setTintColor(UIColor::whiteColor());
    bar.setTitleTextAttributes({ UIColor::whiteColor(), UIFont::boldSystemFontOfSize(18), std::nullopt });
    auto search = std::make_shared<UIButton>(CGRectMake(0, 0, 30, 30));
    search->setImage(UIImage::imageNamed("function_refresh"), UIControlStateNormal);
    s.home->navigationItem().setRightBarButtonItem(std::make_shared<UIBarButtonItem>(search));
    s.window = std::make_shared<UIWindow>(UIScreen::mainScreen().bounds());
    s.window->setBackgroundColor(UIColor::whiteColor());
    s.window->setRootViewController(s.nav);
    UIApplication::sharedApplication().setStatusBarStyle(UIStatusBarStyle::LightContent);
    s.window->makeKeyAndVisible();
    // Settles work and layout before returning, so that callers find the first screen ready.
    HeadlessHost::runUntilIdle();
}

bool UIDemo::writeScreenshots(const std::string& folder)
{
    namespace fs = std::filesystem;
    std::error_code error;
    // A failure here is not reported on its own; the first screenshot then cannot be written and
    // the run answers false.
    fs::create_directories(folder, error);
    build();
    auto& s = state();
    auto path = [&](const char* name) { return (fs::path(folder) / name).string(); };
    if (!HeadlessHost::writeScreenshot(path("1-home.png")))
        return false;
    // The strong pointer also keeps the button alive while its own tap is handled.
    auto button = s.home->detailButton();
    if (!button)
        return false;
    tapView(*button);
    settleTransition();
    // Two controllers mean the tap reached the button and the detail was pushed; a missed tap
    // would leave one and otherwise give a wrong picture unnoticed.
    if (s.nav->viewControllers().size() != 2)
        return false;
    if (!HeadlessHost::writeScreenshot(path("2-pushed.png")))
        return false;
    auto back = s.nav->navigationBar().backButton();
    if (!back)
        return false;
    tapView(*back);
    settleTransition();
    // Back to the first screen alone, else the back button did not pop.
    if (s.nav->viewControllers().size() != 1)
        return false;
    return HeadlessHost::writeScreenshot(path("3-popped.png"));
}

void UIDemo::tearDown()
{
    // Members are replaced in the order they are declared, so the window is let go before the
    // stack and the first screen. Both accessors answer null afterwards.
    state() = {};
}

UIButton* UIDemo::detailButton()
{
    // The shared pointer is only temporary here, so the raw one is good just as long as the screen
    // keeps its button.
    return state().home ? state().home->detailButton().get() : nullptr;
}

UINavigationController* UIDemo::navigationController()
{
    return state().nav.get();
}

int UIDemo::runInWindow()
{
    // The window comes first, so nothing is built when it cannot be opened.
    WindowHost host;
    if (!host.open("talvex"))
        return 1;
    build();
    return host.run();
}
