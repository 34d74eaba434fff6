/*
 * Walks the customer through three steps on one page, steered by two variables: _m_Frame_status
 * names the step and frameStatus says whether it is being loaded or signed. Both are read when a
 * request is built and again when its answer arrives, so they must be right before makeRequest.
 * The answers about the accounts and the agreement each start the next query, and the hidden
 * contract list reports back through the delegate methods. Each step holds two bodies at the same
 * place, one of them hidden. m_contentHight is the running page height that building adds to and
 * signing takes from.
 */
#include "trade/CashProduct/RMQTLCCPSignatureAndContractViewController.h"

#include "network/CashProductIdentity.h"
#include "network/KAVMainNavigation.h"
#include "network/KAVNetwork.h"
#include "network/KAVParamter.h"
#include "network/KAVTCRS.h"
#include "network/LinkParameters.h"
#include "network/SharedFunctions.h"
#include "network/TradeRequestPrefix.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIScreen.h"
#include "shell/ShellScreens.h"
#include "trade/CashProduct/LCCPPageParts.h"
#include "trade/CashProduct/RMQTLCCPContractSignViewController.h"
#include "trade/CashProduct/RMQTLCCPContractViewController.h"
#include "trade/kit/ElectronicSignature.h"
#include "trade/kit/StockTradeNeighbours.h"

namespace {

constexpr double kSignUpHeaderHeight = 40;
constexpr double kFirstBodyHeight = 100;
constexpr double kAgreementBodyHeight = 250;
constexpr double kSignedBodyHeight = 110;
constexpr double kDocumentsBodyHeight = 310;
// What the page gives back when the contract's body is replaced by its signed summary.
constexpr double kContractBodyShrink = 200;

// y grows downwards, so moving up subtracts; the size stays as it is.
void moveUp(UIView& view, double by)
{
    CGRect frame = view.frame();
    frame.origin.y -= by;
    view.setFrame(frame);
}

}

// MARK: Loading

void RMQTLCCPSignatureAndContractViewController::viewDidLoad()
{
    _m_Frame_status = kTAAccounts;
    encryptData = true;
    willRequestDidLoad = true;
    KAVViewControllers::viewDidLoad();
    m_flagForTradeTimeOut = 1;
    view()->setBackgroundColor(UIColor::whiteColor());
    CGRect frame = contentView->frame();
    frame.size.height -= 38;
    contentView->setFrame(frame);
    contentView->setBackgroundColor(UIColor::whiteColor());
    contentView->setScrollEnabled(true);
    contentView->setShowsVerticalScrollIndicator(false);
    contentView->setShowsHorizontalScrollIndicator(false);
    // Two signs of the signature are used: this one feeds the gate of step 3, while the session
    // text below only decides which body step 2 starts with.
    m_bSignStatus = ElectronicSignature::isPresent();

    // The order of the three builders is the order on the page, as each places its views at
    // m_contentHight and then adds its own height. Unsigned, this gives 40 + 100 = 140, then 40 +
    // 250 more = 430, then 40 + 310 more = 780. With a signature in the session, step 2 takes 40 +
    // 110 and the total is 640.
    m_contentHight = 0;
    initOpenAccountView();
    const std::string session = KAVParamter::shareParamter().getStringForKey("tradeUserInfo").value_or("");
    initUISignSignature(ElectronicSignature::sessionShowsSigned(session));
    addElectronicContractView();
    updateContentSize();
}

// Places a header bar at the running height and advances it by 40, so the caller's body starts
// right below. On a page 320 wide the title spans 10 to 190 and the status 190 to 310, ending 10
// short of the edge.
std::shared_ptr<UIView> RMQTLCCPSignatureAndContractViewController::addDivisionView(const std::string& status, const std::string& title,
    int tag, int statusTag)
{
    const double width = view()->bounds().size.width;
    auto header = std::make_shared<UIView>(CGRectMake(0, m_contentHight, width, kSignUpHeaderHeight));
    header->setBackgroundColor(UIColor::rgb255(198, 226, 255));
    header->setTag(tag);
    LCCPPageParts::label(*header, title, CGRectMake(10, 0, 180, kSignUpHeaderHeight), getDefaultFont(), true, NSTextAlignmentLeft);
    LCCPPageParts::label(*header, status, CGRectMake(190, 0, width - 200, kSignUpHeaderHeight), getDefaultFont(), true, NSTextAlignmentRight)
        ->setTag(statusTag);
    contentView->addSubview(header);
    m_contentHight += kSignUpHeaderHeight;
    return header;
}

// The label is found by its tag alone; a tag with no label behind it is ignored.
void RMQTLCCPSignatureAndContractViewController::setStatus(int statusTag, const std::string& text)
{
    if (auto label = std::dynamic_pointer_cast<UILabel>(contentView->viewWithTag(statusTag)))
        label->setText(text);
}

std::string RMQTLCCPSignatureAndContractViewController::statusText(int statusTag) const
{
    auto label = std::dynamic_pointer_cast<UILabel>(contentView->viewWithTag(statusTag));
    return label ? label->text() : std::string();
}

// Both bodies share one frame, so openSZAccount and notOpenSZAccount can swap them without moving
// the steps below, and their height is added just once.
void RMQTLCCPSignatureAndContractViewController::initOpenAccountView()
{
    const double width = view()->bounds().size.width;
    addDivisionView("未开通", "第一步 开通深TA户", kFirstHeader, kFirstStatus);
    m_firstNotOpenView = std::make_shared<UIView>(CGRectMake(0, m_contentHight, width, kFirstBodyHeight));
    LCCPPageParts::label(*m_firstNotOpenView, "您还未开通深TA户", CGRectMake(0, 10, width, 30), getDefaultFont(), true, NSTextAlignmentCenter);
    LCCPPageParts::button(*m_firstNotOpenView, "开通深TA户", CGRectMake(10, 40, width - 20, 40), 202, "button_red_long")
        ->addTarget(this, &RMQTLCCPSignatureAndContractViewController::openTheSZAccount, UIControlEventTouchUpInside);
    contentView->addSubview(m_firstNotOpenView);
    m_firstOpenView = std::make_shared<UIView>(CGRectMake(0, m_contentHight, width, kFirstBodyHeight));
    LCCPPageParts::label(*m_firstOpenView, "您已开通深TA户", CGRectMake(0, 35, width, 30), getDefaultFont(), true, NSTextAlignmentCenter);
    m_firstOpenView->setHidden(true);
    contentView->addSubview(m_firstOpenView);
    m_contentHight += kFirstBodyHeight;
}

// The header starts as signed and is corrected at the end if the session says otherwise. Both
// bodies are built in either case, because a signature made later has to swap one for the other.
void RMQTLCCPSignatureAndContractViewController::initUISignSignature(bool signedBySession)
{
    const double width = view()->bounds().size.width;
    addDivisionView("已签订", "第二步 签订电子协议书", kSecondHeader, kSecondStatus);

    m_secondNotSignView = std::make_shared<UIView>(CGRectMake(0, m_contentHight, width, kAgreementBodyHeight));
    m_agreementBlock = LCCPAgreementBlock::build(*m_secondNotSignView, width);
    m_agreementBlock.agreement->addTarget(this, &RMQTLCCPSignatureAndContractViewController::readSecondContract, UIControlEventTouchUpInside);
    m_agreementBlock.box->addTarget(this, &RMQTLCCPSignatureAndContractViewController::selectReadContractedOrNot, UIControlEventTouchUpInside);
    m_agreementBlock.sign->addTarget(this, &RMQTLCCPSignatureAndContractViewController::submitAction, UIControlEventTouchUpInside);
    m_agreementBlock.refuse->addTarget(this, &RMQTLCCPSignatureAndContractViewController::disagreeAction, UIControlEventTouchUpInside);
    m_signTermActionButton = m_agreementBlock.sign;
    contentView->addSubview(m_secondNotSignView);

    m_secondSignView = std::make_shared<UIView>(CGRectMake(0, m_contentHight, width, kSignedBodyHeight));
    m_secondSignView->setBackgroundColor(UIColor::whiteColor());
    LCCPPageParts::label(*m_secondSignView, "签约类型：", CGRectMake(10, 10, 90, 30), getDefaultFont(), true, NSTextAlignmentLeft);
    m_signedAgreementButton = LCCPPageParts::button(*m_secondSignView, "电子签名约定书", CGRectMake(10, 50, width - 20, 40), kSignedAgreementButton,
        "button_red_short");
    m_signedAgreementButton->addTarget(this, &RMQTLCCPSignatureAndContractViewController::signBtnAction, UIControlEventTouchUpInside);
    contentView->addSubview(m_secondSignView);

    // Only the visible body counts towards the page height. The value is kept, since
    // resetStatusAndSecondViewFrame tells by it whether the tall body is still in place.
    m_secondViewHight = signedBySession ? kSignedBodyHeight : kAgreementBodyHeight;
    m_secondSignView->setHidden(!signedBySession);
    m_secondNotSignView->setHidden(signedBySession);
    if (!signedBySession)
        setStatus(kSecondStatus, "未签订");
    m_contentHight += m_secondViewHight;
}

void RMQTLCCPSignatureAndContractViewController::addElectronicContractView()
{
    const double width = view()->bounds().size.width;
    m_thirdHeader = addDivisionView("已签订", "第三步 签订电子合同", kThirdHeader, kThirdStatus);

    // The hidden probe of the contract's state; its view is never shown.
    m_dzhtController = std::make_shared<RMQTLCCPContractViewController>();
    // Delegate and link go in before view() is called: in UIKit the first call of view() loads the
    // controller, and both should be in place by then.
    m_dzhtController->setDelegate(sharedAs<RMQTLCCPContractViewControllerDelegate>());
    auto menu = std::make_shared<KAVMenu>();
    menu->setLink(RMQTLCCPContractViewController::kContractLink);
    m_dzhtController->setViewMenu(menu);
    m_dzhtController->view()->setFrame(CGRectMake(0, m_contentHight, width, kDocumentsBodyHeight));

    m_NotSignElectrinicContractView = std::make_shared<UIView>(CGRectMake(0, m_contentHight, width, kDocumentsBodyHeight));
    auto& documents = *m_NotSignElectrinicContractView;
    LCCPContractDocuments::addProductLines(documents, CGRectMake(0, 2, width, 24));
    m_documents->build(documents, 160, true, 212);
    auto [sign, refuse] = m_documents->addSignButtons(documents, width, "button_red_short");
    sign->addTarget(this, &RMQTLCCPSignatureAndContractViewController::agreeAction, UIControlEventTouchUpInside);
    refuse->addTarget(this, &RMQTLCCPSignatureAndContractViewController::disagreeAction, UIControlEventTouchUpInside);
    // Both callbacks hold a bare this, so the documents must not call them after the page is gone.
    // The gate runs decideStatus afresh each time, so a signature made meanwhile counts.
    m_documents->setGate([this] { return decideStatus(); });
    m_documents->setNotice([this](const std::string& text) { showClearSuccessFor_exit_Save(text); });
    contentView->addSubview(m_NotSignElectrinicContractView);

    m_thirdView = std::make_shared<UIView>(CGRectMake(0, m_contentHight, width, kSignedBodyHeight));
    LCCPPageParts::label(*m_thirdView, std::string("名称:") + CashProductIdentity::kProductName, CGRectMake(10, 0, width - 20, 30),
        getDefaultFont());
    LCCPPageParts::label(*m_thirdView, std::string("基金代码:") + CashProductIdentity::kFundCode, CGRectMake(10, 30, width - 20, 30),
        getDefaultFont());
    LCCPPageParts::button(*m_thirdView, "电子合同详情", CGRectMake(10, 60, width - 20, 40), 202, "button_red_long")
        ->addTarget(this, &RMQTLCCPSignatureAndContractViewController::readContract, UIControlEventTouchUpInside);
    m_thirdView->setHidden(true);
    contentView->addSubview(m_thirdView);
    // The full 310 is reserved although the signed summary needs only 110; resetThirdViewFrame
    // gives the rest back.
    m_contentHight += kDocumentsBodyHeight;
}

void RMQTLCCPSignatureAndContractViewController::updateContentSize()
{
    contentView->setContentSize(CGSizeMake(contentView->bounds().size.width, m_contentHight));
}

// MARK: Requests

void RMQTLCCPSignatureAndContractViewController::setMyRequest()
{
    // Once the page has loaded, coming back to the tab only quiets what the other tabs asked.
    if (m_loadFinish) {
        KAVNetwork::shareNetwork().cancel();
        return;
    }
    _m_Frame_status = kTAAccounts;
    frameStatus = kLoad;
    makeRequest();
}

// frameStatus goes back to kLoad because a signing leaves it at kSubmit, and with kAgreement that
// would build the signing request instead of the query.
void RMQTLCCPSignatureAndContractViewController::setSecondRequest()
{
    _m_Frame_status = kAgreement;
    frameStatus = kLoad;
    makeRequest();
}

// Starts the loading chain again from step 1, whatever m_loadFinish says; setMyRequest would ask
// nothing once the page has loaded.
void RMQTLCCPSignatureAndContractViewController::openAccountSuccess()
{
    _m_Frame_status = kTAAccounts;
    frameStatus = kLoad;
    makeRequest();
}

// The step picks the kind of request and frameStatus its form: kAgreement with kLoad (0) sends the
// menu link's own parameters, with kSubmit (100) the signing request built from them. Without a
// menu item those parameters are an empty text. The accounts query has a single form, so it does
// not look at frameStatus.
std::optional<std::string> RMQTLCCPSignatureAndContractViewController::buildRequestString()
{
    switch (_m_Frame_status) {
    case kTAAccounts:
        return makeTradeRequestString(43);
    case kAgreement: {
        auto menu = viewMenu();
        const std::string parameters = menu ? linkParameterText(menu->link()) : std::string();
        if (frameStatus != kSubmit)
            return parameters;
        return LCCPAgreementBlock::signRequest(parameters);
    }
    case kContract:
        if (frameStatus != kSubmit)
            return LCCPContractDocuments::loadRequest(RMQTLCCPContractViewController::kContractLink);
        return LCCPContractDocuments::signRequest(RMQTLCCPContractViewController::kContractLink);
    default:
        return std::nullopt;
    }
}

void RMQTLCCPSignatureAndContractViewController::parsResponseWithData(const Bytes& data, int)
{
    // Without a set the handling ends here: no state changes and the next query of the chain is
    // not sent.
    auto set = LCCPPageParts::readReply(data);
    if (!set)
        return;
    switch (_m_Frame_status) {
    case kTAAccounts: {
        // One row from the product's registrar is enough, and the loop ends on it; an empty set
        // leaves opened false. The agreement is asked for either way, so a missing account does
        // not hold up the other steps.
        bool opened = false;
        for (set->fetchFirst(); !set->isEOF() && !opened; set->fetchNext())
            opened = set->toStringWithFieldName("exchange_name").value_or("") == CashProductIdentity::kRegistrarName;
        if (opened)
            openSZAccount();
        else
            notOpenSZAccount();
        setSecondRequest();
        return;
    }
    case kAgreement:
        // A signing answer returns before m_mytcrs is assigned, so the agreement's own record,
        // which readSecondContract and signBtnAction need later, is not overwritten.
        if (frameStatus == kSubmit) {
            LCCPAgreementBlock::takeSignAnswer(*set, [this] { resetStatusAndSecondViewFrame(); });
            return;
        }
        m_mytcrs = set;
        set->fetchFirst();
        // An absent or empty title leaves the button with the text it was built with.
        if (auto title = set->toStringWithFieldName("htmltext"); title && !title->empty()) {
            m_signedAgreementButton->setTitle(*title, UIControlStateNormal);
            m_signedAgreementButton->setEnabled(true);
        }
        loadTheAgreementViewComplate();
        return;
    case kContract:
        if (frameStatus == kSubmit) {
            // Without acceptance the views of step 3 stay as they are.
            if (!LCCPContractDocuments::signAccepted(*set))
                return;
            resetThirdViewFrame();
            showAlertMessage(kContractSigned, std::nullopt);
            return;
        }
        m_documents->takeDocuments(*set);
        // For an unsigned contract the loading chain ends here, for a signed one in
        // adjustForTheDelegateSign.
        m_loadFinish = true;
        return;
    default:
        return;
    }
}

void RMQTLCCPSignatureAndContractViewController::openSZAccount()
{
    setStatus(kFirstStatus, "已开通");
    m_firstOpenView->setHidden(false);
    m_firstNotOpenView->setHidden(true);
}

void RMQTLCCPSignatureAndContractViewController::notOpenSZAccount()
{
    setStatus(kFirstStatus, "未开通");
    m_firstOpenView->setHidden(true);
    m_firstNotOpenView->setHidden(false);
}

// MARK: News of the hidden contract list and the agreement page

void RMQTLCCPSignatureAndContractViewController::loadTheAgreementViewComplate()
{
    // The hidden list sends its own request, and its verdict comes back through one of the two
    // methods below.
    if (m_dzhtController)
        m_dzhtController->makeRequest();
}

void RMQTLCCPSignatureAndContractViewController::adjustForTheDelegateSign()
{
    resetThirdViewFrame();
    m_loadFinish = true;
}

// In the loading chain frameStatus is still kLoad from setSecondRequest, so the request made here
// fetches the documents and does not sign them.
void RMQTLCCPSignatureAndContractViewController::adjustForThrDelegateNotSign()
{
    m_thirdView->setHidden(true);
    m_NotSignElectrinicContractView->setHidden(false);
    updateContentSize();
    _m_Frame_status = kContract;
    makeRequest();
    setStatus(kThirdStatus, "未签订");
}

void RMQTLCCPSignatureAndContractViewController::resetStatusAndSecondViewFrame()
{
    // The flag and the shared mark come before the layout test, so the gate of step 3 opens even
    // where no view has to move.
    m_bSignStatus = true;
    ElectronicSignature::markSigned();
    setStatus(kSecondStatus, "已签订");
    // A body already at 110 needs no shift, and the test keeps a second call from lifting step 3
    // twice. Comparing doubles exactly works because the field only ever holds 110 or 250.
    if (m_secondViewHight != kAgreementBodyHeight)
        return;
    m_secondSignView->setHidden(false);
    m_secondNotSignView->setHidden(true);
    // The lift is 250 - 110 = 140: the header of step 3 goes from y 430 to 290 and its bodies from
    // 470 to 330. The hidden body moves too, so that a later swap finds it in the right place.
    const double lift = kAgreementBodyHeight - kSignedBodyHeight;
    for (auto* moved : { &m_thirdHeader, &m_NotSignElectrinicContractView, &m_thirdView })
        moveUp(**moved, lift);
    m_secondViewHight = kSignedBodyHeight;
    m_contentHight -= lift;
    updateContentSize();
}

void RMQTLCCPSignatureAndContractViewController::resetThirdViewFrame()
{
    setStatus(kThirdStatus, "已签订");
    m_thirdView->setHidden(false);
    m_NotSignElectrinicContractView->setHidden(true);
    // The body shrinks from 310 to 110, so a page of 640, with step 2 signed, becomes 440. Nothing
    // lies below step 3, so no view has to move.
    m_contentHight -= kContractBodyShrink;
    updateContentSize();
}

// MARK: Actions

bool RMQTLCCPSignatureAndContractViewController::decideStatus()
{
    // m_bSignStatus was read at loading or set by a signature on this page; asking again catches
    // one made elsewhere since then.
    if (m_bSignStatus || ElectronicSignature::isPresent())
        return true;
    showAlertMessage(kGateTitle, kGateMessage);
    return false;
}

void RMQTLCCPSignatureAndContractViewController::openTheSZAccount(UIButton*)
{
    auto menu = std::make_shared<KAVMenu>();
    menu->setLink("of_jjkh");
    auto account = ShellScreens::make("KAVJJNewAccount", menu);
    // The flag is set before the screen is pushed; a screen without this interface is pushed
    // without it.
    if (auto opening = std::dynamic_pointer_cast<KAVJJNewAccountServices>(account))
        opening->setFlagForHoskarn();
    pushControllerOnMainNavigation(account);
}

void RMQTLCCPSignatureAndContractViewController::readSecondContract(UIButton*)
{
    // Before the agreement's address has arrived there is nothing to read.
    if (LCCPAgreementBlock::openAgreement(m_mytcrs))
        m_bReadContract = true;
}

void RMQTLCCPSignatureAndContractViewController::selectReadContractedOrNot(UIButton*)
{
    // m_bReadContract turns true once openAgreement has succeeded and nothing turns it back, so
    // one reading is enough for later ticks.
    m_agreementBlock.tickAfterReading(m_bReadContract, *this);
}

void RMQTLCCPSignatureAndContractViewController::submitAction(UIButton*)
{
    // The step has to be set again, because the loading chain may have moved on to kContract.
    _m_Frame_status = kAgreement;
    frameStatus = kSubmit;
    makeRequest();
}

// Serves the refuse buttons of both step 2 and step 3. "确定" is passed as the cancel title, which
// UIAlertView numbers 0, the index the handler below acts on.
void RMQTLCCPSignatureAndContractViewController::disagreeAction(UIButton*)
{
    m_leaveAlert = std::make_shared<UIAlertView>(kLeaveQuestion, "", sharedAs<UIAlertViewDelegate>(), "确定", std::vector<std::string> { "取消" });
    m_leaveAlert->setTag(kLeaveAlertTag);
    m_leaveAlert->show();
}

void RMQTLCCPSignatureAndContractViewController::alertViewClickedButtonAtIndex(UIAlertView* alertView, int buttonIndex)
{
    // The tag tells this question from other alerts that report to the same page.
    if (!alertView || alertView->tag() != kLeaveAlertTag || buttonIndex != 0)
        return;
    // Leaving the sign-up leaves the whole cash product.
    if (auto stack = KAVMainNavigation::navigationController())
        stack->popViewControllerAnimated(true);
}

void RMQTLCCPSignatureAndContractViewController::signBtnAction(UIButton*)
{
    RMQTLCCPContractSignViewController::openAgreementOrSigning(m_bSignStatus, m_mytcrs,
        sharedAs<RMQTLCCPContractSignViewControllerDelegate>(), viewMenu());
}

void RMQTLCCPSignatureAndContractViewController::agreeAction(UIButton*)
{
    // The gate comes first, so without a signature neither state variable changes and nothing is
    // sent.
    if (!decideStatus())
        return;
    _m_Frame_status = kContract;
    frameStatus = kSubmit;
    makeRequest();
}

void RMQTLCCPSignatureAndContractViewController::readContract(UIButton*)
{
    if (!decideStatus())
        return;
    // This is a fresh list, separate from the hidden one, and it is given no delegate, so its
    // answers do not alter this page.
    auto list = std::make_shared<RMQTLCCPContractViewController>();
    list->setTitle("电子合同");
    auto menu = std::make_shared<KAVMenu>();
    menu->setLink(RMQTLCCPContractViewController::kContractLink);
    list->setViewMenu(menu);
    pushControllerOnMainNavigation(list);
}
