/*
 * Shows the risk notice in a read-only text view above a bar with a reject and an accept button,
 * and decides where each answer leads. m_flagFortrade picks the mode: it settles the navigation
 * button, the drawer gesture and the way out, and has to be set before the screen appears because
 * viewWillAppear reads it. Accepting saves hide_risk_tips first and navigates afterwards, to the
 * trade login, the margin screen or the delegate. Rejecting saves nothing here.
 */
#include "trade/StockTrade/RMQTTradeRiskTipsViewController.h"

#include "network/KAVMainNavigation.h"
#include "network/KAVUserDefoult.h"
#include "platform/graphics/UIFont.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UITextView.h"
#include "shell/ShellScreens.h"

const std::string& RMQTTradeRiskTipsViewController::noticeText()
{
    // Adjacent literals are joined with nothing between them, so each line break has to be written
    // as \n inside a literal; a missing one runs two paragraphs together. The string is built on
    // the first call and the returned reference stays valid afterwards.
    static const std::string text =
        "\"Quillon\"手机证券是Ostrel证券精心打造的专业化手机炒股软件，为客户提供快速行情、便捷交易、专业资讯及互动交流等一站式专业证券服务。"
        "Quillon手机证券使用免责声明：\n\n"
        "（一）我们尽力为客户提供丰富专业的资讯信息，由于部分信息、数据及观点由第三方提供，我们无法完全保证信息、数据及观点的准确性、及时性和完整性。"
        "Quillon手机证券所提供的资讯信息不构成任何可以带来商业利润的投资建议。\n\n"
        "（二）使用本软件可能存在且不限于以下风险：\n"
        "\t1、由于移动通讯网络数据传输等原因，交易指令可能会出现中断、停顿、延迟、数据错误等情况；\n"
        "\t2、由于移动通讯网络上存在黑客恶意攻击的可能性，网络服务器可能会出现故障及其他不可预测的因素，行情信息及其他证券信息可能会出现错误或延迟；\n"
        "\t3、客户的移动终端设备及软件系统可能会受到非法攻击或病毒感染，导致无法下达委托或委托失败；\n"
        "\t4、客户的移动终端设备及软件系统与我公司所提供的手机委托系统不兼容，无法下达委托或委托失败；\n"
        "\t5、客户缺乏手机委托经验，可能因操作不当造成委托失败或委托失误；\n"
        "\t6、客户的身份可能会被仿冒；客户使用本软件视为愿意承担手机证券交易的各种风险，当上述风险事项发生时，由此导致的损失，我公司不承担任何赔偿责任。\n\n"
        "（三）在未经Ostrel证券允许的情况下，任何人不得擅自向第三方泄露通过我公司系统获得的我公司提供的相关证券信息参考资料。"
        "使用“Quillon”手机证券无需支付任何功能费用，您需要支付的仅是运营商收取的上网流量费。为了节省手机上网费用，Ostrel证券建议您使用合适的流量包月套餐，"
        "具体资费标准请垂询中国移动10086、中国联通10010、中国电信10000。";
    return text;
}

void RMQTTradeRiskTipsViewController::viewDidLoad()
{
    KAVViewControllers::viewDidLoad();
    setTitle("风险提示");
    initializeUI();
    auto& settings = KAVUserDefoult::standerDefoult();
    // While first_use is still false the drawer button is pressed on the user's behalf; the flag
    // is then saved to file so that later openings skip this.
    if (!settings.getBoolForKey("first_use")) {
        leftDrawerButtonPress(nullptr);
        settings.setBool(true, "first_use");
        settings.saveToFile();
    }
}

void RMQTTradeRiskTipsViewController::initializeUI()
{
    // The text view ends and the bar begins at screen.height - 124. The bar is 60 high, so it
    // stops 64 points short of the full screen height. Change the 124s together, or the text and
    // the buttons overlap or drift apart.
    const CGSize screen = UIScreen::mainScreen().bounds().size;
    view()->setBackgroundColor(UIColor::whiteColor());
    m_textView = std::make_shared<UITextView>(CGRectMake(10, 0, screen.width - 20, screen.height - 124));
    m_textView->setEditable(false);
    m_textView->setBackgroundColor(UIColor::whiteColor());
    m_textView->setFont(UIFont::systemFontOfSize(16));
    m_textView->setText(noticeText());
    m_textView->setContentSize(CGSizeMake(screen.width - 20, 800));
    view()->addSubview(m_textView);

    auto bar = std::make_shared<UIView>(CGRectMake(0, screen.height - 124, screen.width, 60));
    bar->setBackgroundColor(UIColor::blackColor());
    // On a screen 320 wide each button gets (320 - 60) / 2 = 130 points: reject spans 20 to 150
    // and accept 160 to 290.
    const double width = (screen.width - 60) / 2;
    auto makeButton = [&](CGRect frame, const char* title, const char* picture) {
        auto button = std::make_shared<UIButton>(frame, UIButtonType::Custom);
        button->setBackgroundImage(UIImage::imageNamed(picture), UIControlStateNormal);
        button->setTitle(title, UIControlStateNormal);
        button->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
        button->titleLabel()->setFont(UIFont::boldSystemFontOfSize(21));
        bar->addSubview(button);
        return button;
    };
    makeButton(CGRectMake(20, 9, width, 42), "拒绝", "button_grey")
        ->addTarget(this, &RMQTTradeRiskTipsViewController::rejectProtocol, UIControlEventTouchUpInside);
    makeButton(CGRectMake(width + 30, 10, width, 42), "接受", "button_red_short")
        ->addTarget(this, &RMQTTradeRiskTipsViewController::acceptProtocol, UIControlEventTouchUpInside);
    view()->addSubview(bar);
}

void RMQTTradeRiskTipsViewController::viewWillAppear(bool animated)
{
    KAVViewControllers::viewWillAppear(animated);
    if (m_flagFortrade == 1)
        setNavigationBackButton();
    else
        setNavigationLeftButton2();
    // As the trade tab's root the drawer may be swiped open over it.
    if (m_flagFortrade == 0)
        setDrawerGesturesEnabled(true);
}

void RMQTTradeRiskTipsViewController::viewWillDisappear(bool animated)
{
    KAVViewControllers::viewWillDisappear(animated);
    // Takes back what viewWillAppear switched on, under the same condition, so the drawer gesture
    // does not stay enabled for the screen that follows.
    if (m_flagFortrade == 0)
        setDrawerGesturesEnabled(false);
}

void RMQTTradeRiskTipsViewController::rejectProtocol(UIButton*)
{
    // In trade mode rejecting just uncovers the screen below; otherwise there is nothing to pop
    // back to and the base class handles the refusal.
    if (m_flagFortrade == 1) {
        if (auto stack = KAVMainNavigation::navigationController())
            stack->popViewControllerAnimated(false);
        return;
    }
    RejectTheProctol();
}

void RMQTTradeRiskTipsViewController::acceptProtocol(UIButton*)
{
    // The pop below can drop the navigation stack's reference to this controller while members are
    // still being read, so this local reference keeps it alive until the method returns.
    auto keep = sharedAs<RMQTTradeRiskTipsViewController>();
    auto& settings = KAVUserDefoult::standerDefoult();
    settings.setBool(true, "hide_risk_tips");
    settings.saveToFile();
    auto stack = KAVMainNavigation::navigationController();
    if (m_flagFortrade != 0) {
        if (!stack)
            return;
        stack->popViewControllerAnimated(false);
        std::shared_ptr<UIViewController> screen;
        // login is the interface used to set the screen up, screen the controller that gets
        // pushed. The flags are set before the push, so they are in place when the login is shown.
        if (auto login = ShellScreens::makeAs<RMQTTradeLoginViewControllerServices>("RMQTTradeLoginViewController", &screen)) {
            login->setM_flag_forRzRq(2);
            if (m_flagForsettingAndDingzhi != 0)
                login->setM_flagForFuWuDingZhi(m_flagForsettingAndDingzhi);
        }
        stack->pushViewController(screen, false);
        return;
    }
    // Only tab mode gets this far. A non-zero login type leads to the margin screen, and zero to
    // the delegate.
    if (loginType != 0) {
        if (stack)
            stack->pushViewController(ShellScreens::make("RMQTFinancingViewController"), false);
        return;
    }
    // The delegate is held weakly: if its owner is gone, the acceptance is still saved and nothing
    // else happens.
    if (auto target = delegate())
        target->backToMainMenu();
}
