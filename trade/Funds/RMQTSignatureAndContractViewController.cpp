/*
 * Walks a customer through three steps on one scrolling page: opening an account, signing the
 * electronic signature agreement, and signing a fund's electronic contract. viewDidLoad stacks a
 * header and a pair of alternative bodies for each step, top to bottom, with m_contentHight as the
 * running height, so the builders must run in order. _m_Frame_status selects the request that
 * buildRequestString writes and also the way parsResponseWithData reads the answer, so it is set
 * before each makeRequest. Each appearance asks for the customer's details and then for the
 * accounts. Replies and taps swap bodies, rewrite header statuses and unlock the sign buttons.
 */
#include "trade/Funds/RMQTSignatureAndContractViewController.h"

#include "network/InfoReply.h"
#include "network/KAVParamter.h"
#include "network/KAVScreenRegistry.h"
#include "network/LinkParameters.h"
#include "network/RMQTTCRS.h"
#include "network/SharedFunctions.h"
#include "platform/foundation/NSJSONSerialization.h"
#include "platform/graphics/UIImage.h"
#include "platform/net/HTTPClient.h"
#include "platform/net/NSURL.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "shell/AppDelegate.h"
#include "shell/ShellScreens.h"
#include "trade/Funds/KAVJJNewAccount.h"
#include "trade/kit/ElectronicSignature.h"
#include "trade/kit/RMQTContractDetailViewController.h"

namespace {

constexpr double kHeaderHeight = 40;

UIColor greyText() { return UIColor::darkGrayColor(); }

std::shared_ptr<UILabel> makeLabel(const std::string& text, CGRect frame, NSTextAlignment alignment, const UIFont& font)
{
    auto label = std::make_shared<UILabel>(frame);
    label->setBackgroundColor(UIColor::clearColor());
    label->setTextColor(greyText());
    label->setTextAlignment(alignment);
    label->setFont(font);
    label->setText(text);
    return label;
}

// A document address of the content server's answer: only a text that, escaped, is a web address.
std::optional<std::string> webAddress(const Value& value)
{
    // The type and emptiness tests come first because the last test dereferences the text.
    // Escaping before the check lets an address with, say, Chinese characters in its path be
    // judged by its escaped form.
    if (!value.isText() || value.text()->empty() || !NSURL::isWebAddress(NSURL::stringByAddingPercentEscapes(*value.text())))
        return std::nullopt;
    // The text goes back as it was received; the escaped form serves the test alone.
    return *value.text();
}

}

void RMQTSignatureAndContractViewController::viewDidLoad()
{
    KAVViewControllers::viewDidLoad();
    contentView->setBackgroundColor(UIColor::whiteColor());
    contentView->setScrollEnabled(true);
    contentView->setShowsHorizontalScrollIndicator(false);
    contentView->setShowsVerticalScrollIndicator(false);
    contentView->setContentSize(contentView->frame().size);
    encryptData = true;
    // The builders place their views at this height and then add their own, so it has to be zero
    // before the first of them runs.
    m_contentHight = 0;

    buildFirstStep();
    const std::string session = KAVParamter::shareParamter().getStringForKey("tradeUserInfo").value_or("");
    // The session text alone decides which body the second step starts with, and therefore how far
    // down the third step is placed.
    const bool eSigned = ElectronicSignature::sessionShowsSigned(session);
    m_bSecondStep = eSigned;
    buildSecondStep(eSigned);
    buildThirdStep();
    // This call waits for the server, at most kAddressTimeout, before viewDidLoad returns. It can
    // come last because the addresses are looked up when a document is tapped, not when its button
    // is built.
    fetchDocumentAddresses();
}

// Puts a 40-point band at the running height and moves that height on by 40, so the caller's next
// view starts right below it. The status label carries its own tag because setStatus finds it
// again by that tag alone. On a width of 320 the label runs from 190 to 310.
std::shared_ptr<UIView> RMQTSignatureAndContractViewController::addHeader(const std::string& title, const std::string& status, int tag, int statusTag)
{
    const double width = contentView->bounds().size.width;
    auto header = std::make_shared<UIView>(CGRectMake(0, m_contentHight, width, kHeaderHeight));
    header->setBackgroundColor(UIColor::rgb255(198, 226, 255));
    header->setTag(tag);
    header->addSubview(makeLabel(title, CGRectMake(10, 0, 180, kHeaderHeight), NSTextAlignmentLeft, getDefaultFont()));
    auto statusLabel = makeLabel(status, CGRectMake(190, 0, width - 190 - 10, kHeaderHeight), NSTextAlignmentRight, getDefaultFont());
    statusLabel->setTag(statusTag);
    header->addSubview(statusLabel);
    contentView->addSubview(header);
    m_contentHight += kHeaderHeight;
    return header;
}

// Searches everything under contentView, so a status tag must not be shared with another view
// there. If the tag finds no label, the call changes nothing.
void RMQTSignatureAndContractViewController::setStatus(int statusTag, const std::string& text)
{
    if (auto label = std::dynamic_pointer_cast<UILabel>(contentView->viewWithTag(statusTag)))
        label->setText(text);
}

std::shared_ptr<UIButton> RMQTSignatureAndContractViewController::addButton(UIView& parent, const std::string& title, CGRect frame,
    const char* image, void (RMQTSignatureAndContractViewController::*action)(UIButton*))
{
    auto button = UIButton::buttonWithType(UIButtonType::Custom);
    button->setFrame(frame);
    button->setTitle(title, UIControlStateNormal);
    button->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    button->setBackgroundImage(UIImage::imageNamed(image), UIControlStateNormal);
    const std::string pressed = std::string(image) + "_pressed";
    // Red images alone get a highlighted variant: button_red_long adds button_red_long_pressed,
    // while button_grey sets no separate image for the pressed state.
    if (pressed.starts_with("button_red"))
        button->setBackgroundImage(UIImage::imageNamed(pressed), UIControlStateHighlighted);
    button->addTarget(this, action, UIControlEventTouchUpInside);
    parent.addSubview(button);
    return button;
}

// Both bodies take the same frame and only one is visible, so showFirstStep can swap them without
// moving anything below. The step starts as not opened and stays so until the account reply has
// been read.
void RMQTSignatureAndContractViewController::buildFirstStep()
{
    const double width = contentView->bounds().size.width;
    addHeader("第一步 开通" + m_strExchangeName, "未开通", kFirstHeader, kFirstStatus);
    m_firstNotOpenView = std::make_shared<UIView>(CGRectMake(0, m_contentHight, width, m_firstViewHight));
    m_firstNotOpenView->addSubview(makeLabel("您还未开通" + m_strExchangeName, CGRectMake(10, 5, width - 20, 35), NSTextAlignmentCenter, getDefaultFont()));
    addButton(*m_firstNotOpenView, "开通" + m_strExchangeName, CGRectMake(10, 45, width - 20, 40), "button_red_long",
        &RMQTSignatureAndContractViewController::openAccountTapped);
    contentView->addSubview(m_firstNotOpenView);
    m_firstOpenView = std::make_shared<UIView>(CGRectMake(0, m_contentHight, width, m_firstViewHight));
    m_firstOpenView->addSubview(makeLabel("您已开通" + m_strExchangeName, CGRectMake(10, 30, width - 20, 40), NSTextAlignmentCenter, getDefaultFont()));
    m_firstOpenView->setHidden(true);
    contentView->addSubview(m_firstOpenView);
    // The height is added once for the two bodies, since they lie on top of each other.
    m_contentHight += m_firstViewHight;
}

// Builds the unsigned body, 250 high, and the signed one, 110 high, at the same top. Both exist
// whatever eSigned says, so that becomeSigned can later swap them instead of building anew.
void RMQTSignatureAndContractViewController::buildSecondStep(bool eSigned)
{
    const double width = contentView->bounds().size.width;
    addHeader("第二步 签订电子协议书", eSigned ? "已签订" : "未签订", kSecondHeader, kSecondStatus);

    m_secondNotSignView = std::make_shared<UIView>(CGRectMake(0, m_contentHight, width, 250));
    m_secondNotSignView->addSubview(makeLabel("电子签名约定书", CGRectMake(10, 5, width - 20, 30), NSTextAlignmentLeft, getDefaultFont()));
    addButton(*m_secondNotSignView, "电子签名约定书", CGRectMake(10, 40, width - 20, 40), "button_red_long",
        &RMQTSignatureAndContractViewController::agreementTapped);
    m_agreementBox = UIButton::buttonWithType(UIButtonType::Custom);
    m_agreementBox->setFrame(CGRectMake(10, 95, 20, 20));
    m_agreementBox->setImage(UIImage::imageNamed("checkbox.png"), UIControlStateNormal);
    m_agreementBox->addTarget(this, &RMQTSignatureAndContractViewController::agreementBoxTapped, UIControlEventTouchUpInside);
    m_secondNotSignView->addSubview(m_agreementBox);
    m_secondNotSignView->addSubview(makeLabel("我已仔细阅读并完全接受相关条款", CGRectMake(35, 90, width - 45, 30), NSTextAlignmentLeft, getDefaultFont()));
    m_signTermActionButton = addButton(*m_secondNotSignView, "同意签署", CGRectMake(10, 140, width - 20, 40), "button_red_long",
        &RMQTSignatureAndContractViewController::signAgreementTapped);
    // Stays disabled until tickAgreement finds that the agreement has been opened.
    m_signTermActionButton->setEnabled(false);
    addButton(*m_secondNotSignView, "不同意", CGRectMake(10, 195, width - 20, 40), "button_grey", &RMQTSignatureAndContractViewController::leaveTapped);
    contentView->addSubview(m_secondNotSignView);

    m_secondSignView = std::make_shared<UIView>(CGRectMake(0, m_contentHight, width, 110));
    m_secondSignView->setBackgroundColor(UIColor::whiteColor());
    m_secondSignView->addSubview(makeLabel("签约类型：", CGRectMake(10, 10, 120, 30), NSTextAlignmentLeft, getDefaultFont()));
    addButton(*m_secondSignView, "电子签名约定书", CGRectMake(10, 50, 160, 40), "button_red_short", &RMQTSignatureAndContractViewController::agreementTapped);
    contentView->addSubview(m_secondSignView);

    m_secondNotSignView->setHidden(eSigned);
    m_secondSignView->setHidden(!eSigned);
    // Only the visible body counts towards the page height. An unsigned customer's third step
    // therefore starts 140 points lower than a signed one's, and becomeSigned takes back exactly
    // that difference.
    m_secondViewHight = eSigned ? 110 : 250;
    m_contentHight += m_secondViewHight;
    auto app = AppDelegate::shared();
    if (eSigned && app)
        app->m_Signed = true;
    // The app-wide flag counts as well as the session text, so a signature made earlier in the
    // same run also opens the third step's actions.
    m_bSignStatus = eSigned || (app && app->m_Signed);
    m_flagForTradeTimeOut = 1;
}

// Builds the third step last, below the height the second step has settled on. The header and both
// bodies are kept in members because becomeSigned has to lift all three.
void RMQTSignatureAndContractViewController::buildThirdStep()
{
    const double width = contentView->bounds().size.width;
    m_thirdHeader = addHeader("第三步 签订电子合同", "未签订", kThirdHeader, kThirdStatus);
    // The entries hold pointers to their flags, so this clears the flags themselves and each
    // document must be opened and ticked again on a newly loaded page.
    for (auto& document : m_documents)
        *document.read = *document.ticked = false;

    // The embedded contract list: asked for its request only by the agreement page's news; never shown.
    auto menu = std::make_shared<KAVMenu>();
    menu->setLink(kContractLink);
    m_dzhtController = ShellScreens::make("RMQTLCCPContractViewController", menu);
    // The cast yields null when no screen was made or it lacks this interface; the delegate is
    // then simply not set. Otherwise the list reports back here through the delegate methods
    // further down.
    if (auto list = std::dynamic_pointer_cast<RMQTLCCPContractViewControllerServices>(m_dzhtController))
        list->setDelegate(sharedAs<RMQTLCCPContractViewControllerDelegate>());
    if (m_dzhtController)
        m_dzhtController->view()->setFrame(CGRectMake(0, m_contentHight, width, 300));

    m_NotSignElectrinicContractView = std::make_shared<UIView>(CGRectMake(0, m_contentHight, width, thirdViewHight));
    auto& documents = *m_NotSignElectrinicContractView;
    documents.addSubview(makeLabel("名称:" + m_strOFName, CGRectMake(10, 5, width - 20, 20), NSTextAlignmentLeft, UIFont::systemFontOfSize(15)));
    documents.addSubview(makeLabel("基金代码:" + m_strOFCode, CGRectMake(10, 25, width - 20, 20), NSTextAlignmentLeft, UIFont::systemFontOfSize(15)));
    // Actions, row positions and m_documents are matched by index alone, so a change of order in
    // one of them must be made in the other two.
    void (RMQTSignatureAndContractViewController::*actions[])(UIButton*) = { &RMQTSignatureAndContractViewController::infoTapped,
        &RMQTSignatureAndContractViewController::riskTapped, &RMQTSignatureAndContractViewController::introductionTapped,
        &RMQTSignatureAndContractViewController::contractTapped };
    const double rows[] = { 50, 95, 140, 185 };
    for (int i = 0; i < 4; ++i) {
        addButton(documents, m_documents[i].title, CGRectMake(10, rows[i], 160, 40), "button_red_long", actions[i]);
        auto box = UIButton::buttonWithType(UIButtonType::Custom);
        box->setFrame(CGRectMake(195, rows[i] + 10, 20, 20));
        box->setImage(UIImage::imageNamed("checkbox.png"), UIControlStateNormal);
        // The tag is the box's identity: a tap passes it to tickDocument, which uses it to find
        // both the document entry and the button to redraw.
        box->setTag(m_documents[i].boxTag);
        box->addTarget(this, &RMQTSignatureAndContractViewController::boxTapped, UIControlEventTouchUpInside);
        documents.addSubview(box);
        documents.addSubview(makeLabel("已阅读并同意", CGRectMake(220, rows[i], width - 225, 40), NSTextAlignmentLeft, UIFont::systemFontOfSize(14)));
    }
    // Two equal buttons with 10 points at the left, between them and at the right. A width of 320
    // gives 145 each, starting at 10 and 165 and ending at 310.
    const double half = (width - 30) / 2;
    auto sign = addButton(documents, "我同意签署", CGRectMake(10, 250, half, 40), "button_red_short", &RMQTSignatureAndContractViewController::signContractTapped);
    sign->setTag(kThirdSignButton);
    // Enabled only by updateSignButton, once every document has been ticked.
    sign->setEnabled(false);
    addButton(documents, "我不同意签署", CGRectMake(20 + half, 250, half, 40), "button_grey", &RMQTSignatureAndContractViewController::leaveTapped);
    contentView->addSubview(m_NotSignElectrinicContractView);

    m_thirdView = std::make_shared<UIView>(CGRectMake(0, m_contentHight, width, 110));
    const UIFont smaller = UIFont::systemFontOfSize(getDefaultFont().pointSize() - 2);
    m_thirdView->addSubview(makeLabel("名称:" + m_strOFName, CGRectMake(10, 5, width - 20, 25), NSTextAlignmentLeft, smaller));
    m_thirdView->addSubview(makeLabel("基金代码:" + m_strOFCode, CGRectMake(10, 30, width - 20, 25), NSTextAlignmentLeft, smaller));
    addButton(*m_thirdView, "电子合同详情", CGRectMake(10, 60, width - 20, 40), "button_red_long", &RMQTSignatureAndContractViewController::contractListTapped);
    m_thirdView->setHidden(true);
    contentView->addSubview(m_thirdView);

    m_contentHight += m_thirdViewHight;
    // The scroll size can be set only here, when all three steps have added their heights.
    contentView->setContentSize(CGSizeMake(width, m_contentHight));
}

// Fills the four document addresses from the content server. Any failure on the way, from a
// missing base address to an answer without a Data dictionary, returns early and leaves the
// addresses as they were; a later tap on a document without one shows kBadAddress.
void RMQTSignatureAndContractViewController::fetchDocumentAddresses()
{
    auto app = AppDelegate::shared();
    const std::string base = app ? app->contentServerBase() : std::string();
    // The fund code goes into the address as a query value: nothing in it may change the address.
    auto code = requestParameterValue(m_strOFCode);
    if (base.empty() || !code)
        return;
    auto response = HTTPClient::synchronousGet(base + "/" + kAddressPath + NSURL::stringByAddingPercentEscapes(*code), kAddressTimeout);
    if (!response.succeeded() || response.statusCode != 200)
        return;
    auto json = NSJSONSerialization::JSONObjectWithData(response.body);
    if (!json || !json->isDictionary() || !(*json)["IsSuccess"].isBool() || !(*json)["IsSuccess"].toBool())
        return;
    const Value& data = (*json)["Data"];
    if (!data.isDictionary())
        return;
    // Each address is checked on its own, so one unusable entry blocks that document and leaves
    // the others available.
    m_strESignAppoint = webAddress(data["case_of_electronic_signature_url"]);
    m_strRiskInfo = webAddress(data["risk_disclosure_letter_url"]);
    m_strProdInfo = webAddress(data["specification_url"]);
    m_strEContract = webAddress(data["contract_url"]);
}

void RMQTSignatureAndContractViewController::viewDidAppear(bool animated)
{
    KAVViewControllers::viewDidAppear(animated);
    // Starting over with state 3 on every appearance, not just the first, refreshes the first step
    // when the customer comes back from a pushed page.
    _m_Frame_status = 3;
    makeRequest();
}

// Maps the state to a function of group 500: 3 reads the customer's details (316), 0 lists the
// accounts (43), 1 signs the agreement (301) and 2 signs the contract (302). Any other state gives
// an empty string. The session is joined without a name of its own because it already is a run of
// parameters.
std::optional<std::string> RMQTSignatureAndContractViewController::buildRequestString()
{
    const std::string session = KAVParamter::shareParamter().getStringForKey("tradeUserInfo").value_or("");
    switch (_m_Frame_status) {
    case 0:
        return "tc_mfuncno=500&tc_sfuncno=43&" + session;
    case 1:
        return "tc_mfuncno=500&tc_sfuncno=301&" + session + "&client_rights=e";
    case 2:
        // The codes came with the fund's answer; nothing in them may change the request's structure.
        return "tc_mfuncno=500&tc_sfuncno=302&" + session + "&fund_company=" + plainParameterValue(m_strTACode)
            + "&fund_code=" + plainParameterValue(m_strOFCode) + "&sign_risk_notice=1";
    case 3:
        return "tc_mfuncno=500&tc_sfuncno=316&" + session;
    default:
        return std::string();
    }
}

// Reads the answer according to the current state, so the state must still be the one the request
// was built with.
void RMQTSignatureAndContractViewController::parsResponseWithData(const Bytes& data, int)
{
    InfoReply reply = InfoReply::read(data, false);
    // An answer without a record set shows the server's text, or a general one if that is empty,
    // and stops here. A failure in state 3 therefore also means that the account request does not
    // follow.
    if (!reply.set) {
        const std::string text = reply.error.value_or("");
        tell(text.empty() ? "服务器返回错误！" : text, "错误提示");
        return;
    }
    auto& set = *reply.set;
    switch (_m_Frame_status) {
    case 3: {
        // Cleared first, so that an answer without rows leaves no details of an earlier one;
        // showCustomerInfo treats the empty text as unavailable. The certificate type is fixed
        // wording and is not read from the record.
        m_strAccountInfo.clear();
        if (set.rowsAffected() > 0) {
            set.fetchFirst();
            auto field = [&](const char* name) { return set.toStringWithFieldName(name).value_or(""); };
            m_strAccountInfo = "客户姓名：" + field("client_name") + "\n" + "证件类型：身份证" + "\n" + "证件号码：" + field("id_no") + "\n"
                + "联系电话：" + field("mobiletelephone") + "\n" + "邮政编码：" + field("zipcode") + "\n" + "联系地址：" + field("address");
        }
        // The account request is chained here rather than sent alongside, because one state
        // variable can describe only one outstanding request.
        _m_Frame_status = 0;
        makeRequest();
        return;
    }
    case 0: {
        // Assumes no account until a row's tacode equals m_strTACode. One match settles it, and an
        // empty list leaves the step not opened.
        m_bFirstStep = false;
        for (set.fetchFirst(); !set.isEOF(); set.fetchNext()) {
            if (set.toStringWithFieldName("tacode").value_or("") == m_strTACode) {
                m_bFirstStep = true;
                break;
            }
        }
        showFirstStep(m_bFirstStep);
        return;
    }
    case 1:
        // A first column named error_no marks the reply as the signing result; with any other
        // layout the page stays as it is.
        if (set.getFieldNameAtIndex(0) != "error_no")
            return;
        becomeSigned();
        tell(kAgreementSigned, "提示");
        m_bSecondStep = true;
        return;
    case 2: {
        set.fetchFirst();
        // The serial number is the proof that the contract was signed. Without one, neither the
        // page nor m_bThirdStep changes.
        if (set.toStringWithFieldName("serial_no").value_or("").empty())
            return;
        showThirdSigned();
        m_bThirdStep = true;
        // Leaving waits until the message is closed, so the customer can read it. The page is
        // popped only if all three steps are done; otherwise it stays open for the remaining ones.
        tell(kContractSigned, "提示", [this] {
            if (m_bFirstStep && m_bSecondStep && m_bThirdStep) {
                if (auto* stack = navigationController())
                    stack->popViewControllerAnimated(true);
            }
        });
        return;
    }
    default:
        return;
    }
}

void RMQTSignatureAndContractViewController::showFirstStep(bool opened)
{
    m_firstOpenView->setHidden(!opened);
    m_firstNotOpenView->setHidden(opened);
    setStatus(kFirstStatus, opened ? "已开通" : "未开通");
}

// Records the signature here and in the app-wide flag, then swaps the second step's bodies and
// closes the gap this leaves.
void RMQTSignatureAndContractViewController::becomeSigned()
{
    m_bSignStatus = true;
    if (auto app = AppDelegate::shared())
        app->m_Signed = true;
    setStatus(kSecondStatus, "已签订");
    // A hidden unsigned body means that the swap has already been made. Returning here keeps the
    // third step from being lifted a second time.
    if (m_secondNotSignView->isHidden())
        return;
    m_secondNotSignView->setHidden(true);
    m_secondSignView->setHidden(false);
    m_secondViewHight = 110;
    const double lift = 250 - 110;
    // Both third-step bodies move, including the hidden one, because either may be shown later. A
    // header at 500 goes to 360, and the page height shrinks by the same 140.
    for (auto* moved : { &m_thirdHeader, &m_NotSignElectrinicContractView, &m_thirdView }) {
        CGRect frame = (*moved)->frame();
        frame.origin.y -= lift;
        (*moved)->setFrame(frame);
    }
    m_contentHight -= lift;
    contentView->setContentSize(CGSizeMake(contentView->bounds().size.width, m_contentHight));
}

// The two bodies of the third step share one top, so showing the contract as signed needs only a
// change of visibility, status and scroll height.
void RMQTSignatureAndContractViewController::showThirdSigned()
{
    setStatus(kThirdStatus, "已签订");
    m_thirdView->setHidden(false);
    m_NotSignElectrinicContractView->setHidden(true);
    m_contentHight -= 190;
    contentView->setContentSize(CGSizeMake(contentView->bounds().size.width, m_contentHight));
}

// Either source is enough: the flag this page sets while building or signing, or a signature that
// ElectronicSignature reports at the moment of asking.
bool RMQTSignatureAndContractViewController::isSigned() const
{
    return m_bSignStatus || ElectronicSignature::isPresent();
}

// Guard for the third step's actions. True means that the customer has been told to sign the
// agreement first and the caller must stop.
bool RMQTSignatureAndContractViewController::refuseUnsigned()
{
    if (isSigned())
        return false;
    showAlertMessage("温馨提示", kSignFirst);
    return true;
}

// MARK: Delegate news

void RMQTSignatureAndContractViewController::loadTheAgreementViewComplate()
{
    if (auto list = std::dynamic_pointer_cast<KAVNetDispatcher>(m_dzhtController))
        list->makeRequest();
}

// Makes the same swap as showThirdSigned, but on news from the embedded list instead of this
// page's own signing reply, and notes in m_loadFinish that the news has come.
void RMQTSignatureAndContractViewController::adjustForTheDelegateSign()
{
    setStatus(kThirdStatus, "已签订");
    m_thirdView->setHidden(false);
    m_NotSignElectrinicContractView->setHidden(true);
    m_contentHight -= 190;
    contentView->setContentSize(CGSizeMake(contentView->bounds().size.width, m_contentHight));
    m_loadFinish = true;
}

// The opposite swap: the documents with their boxes come back and the short signed body is hidden.
void RMQTSignatureAndContractViewController::adjustForThrDelegateNotSign()
{
    m_NotSignElectrinicContractView->setHidden(false);
    m_thirdView->setHidden(true);
    setStatus(kThirdStatus, "未签订");
    contentView->setContentSize(CGSizeMake(contentView->bounds().size.width, m_contentHight));
}

// MARK: Actions

void RMQTSignatureAndContractViewController::openAccount()
{
    // No callback is needed from the account page: when the customer returns, viewDidAppear asks
    // for the accounts again and the first step follows the reply.
    auto account = std::make_shared<KAVJJNewAccount>();
    account->setFlagForHoskarn();
    account->setStrJJName(m_strExchangeName);
    auto menu = std::make_shared<KAVMenu>();
    menu->setLink("of_jjkh");
    account->setViewMenu(menu);
    if (auto* stack = navigationController())
        stack->pushViewController(account, true);
}

void RMQTSignatureAndContractViewController::pushDocument(const std::string& address, const std::string& title)
{
    auto page = RMQTContractDetailViewController::initWithURL(address);
    page->setTitle(title);
    if (auto* stack = navigationController())
        stack->pushViewController(page, true);
}

void RMQTSignatureAndContractViewController::openAgreement()
{
    // Without an address nothing is marked as read, so the box below cannot be ticked and the
    // agreement cannot be signed.
    if (!m_strESignAppoint) {
        tell(kBadAddress, "提示");
        return;
    }
    // Only the unsigned body's reading counts towards ticking the box.
    if (!m_secondNotSignView->isHidden())
        m_bReadContract = true;
    pushDocument(*m_strESignAppoint, "电子签名约定书");
}

// The box follows m_bReadContract instead of toggling: before reading, a tap shows a reminder;
// afterwards each tap leaves it ticked. Despite its name, m_disagreeContract is true when the box
// is ticked.
void RMQTSignatureAndContractViewController::tickAgreement()
{
    m_disagreeContract = m_bReadContract;
    m_agreementBox->setImage(UIImage::imageNamed(m_bReadContract ? "checkedbox.png" : "checkbox.png"), UIControlStateNormal);
    m_signTermActionButton->setEnabled(m_bReadContract);
    if (!m_bReadContract)
        showClearSuccess(kReadFirst);
}

void RMQTSignatureAndContractViewController::signAgreement()
{
    // The state has to be set before makeRequest, since it selects both the signing request and
    // the branch that reads its reply.
    _m_Frame_status = 1;
    makeRequest();
}

void RMQTSignatureAndContractViewController::askToLeave()
{
    dialogOKCancelActionWithTitle(kLeaveQuestion, "");
}

void RMQTSignatureAndContractViewController::alertViewClickedButtonAtIndex(UIAlertView*, int buttonIndex)
{
    // Button 0 confirms leaving and pops the page; any other button keeps the customer here.
    if (buttonIndex != 0)
        return;
    if (auto* stack = navigationController())
        stack->popViewControllerAnimated(true);
}

// Needs a signed agreement and the text gathered in state 3. bCheckInfo is set only when the
// details are really shown, not when the error message takes their place.
void RMQTSignatureAndContractViewController::showCustomerInfo()
{
    if (refuseUnsigned())
        return;
    if (m_strAccountInfo.empty()) {
        tell(kBadCustomerInfo, "提示");
        return;
    }
    bCheckInfo = true;
    tell(m_strAccountInfo, "客户信息确认");
}

// The result points into m_documents, so changes through it reach the page's own flags. An unknown
// tag gives null, which callers must test.
RMQTSignatureAndContractViewController::Document* RMQTSignatureAndContractViewController::documentOfBox(int boxTag)
{
    for (auto& document : m_documents) {
        if (document.boxTag == boxTag)
            return &document;
    }
    return nullptr;
}

void RMQTSignatureAndContractViewController::openDocument(int boxTag)
{
    if (refuseUnsigned())
        return;
    Document* document = documentOfBox(boxTag);
    // Two different absences: an entry with no address slot is not a web document and is passed
    // over silently, while an empty slot means that no usable address arrived and is reported
    // below.
    if (!document || !document->address)
        return;
    if (!*document->address) {
        tell(kBadAddress, "提示");
        return;
    }
    *document->read = true;
    pushDocument(**document->address, document->title);
}

void RMQTSignatureAndContractViewController::boxTapped(UIButton* box)
{
    if (box)
        tickDocument(box->tag());
}

// Ticks or unticks a third-step document, but only after it has been opened. Unlike the
// agreement's box this one toggles, so a second tap withdraws the consent.
void RMQTSignatureAndContractViewController::tickDocument(int boxTag)
{
    if (refuseUnsigned())
        return;
    Document* document = documentOfBox(boxTag);
    if (!document)
        return;
    if (!*document->read) {
        showClearSuccess(kReadFirst);
        return;
    }
    *document->ticked = !*document->ticked;
    if (auto box = std::dynamic_pointer_cast<UIButton>(m_NotSignElectrinicContractView->viewWithTag(boxTag)))
        box->setImage(UIImage::imageNamed(*document->ticked ? "checkedbox.png" : "checkbox.png"), UIControlStateNormal);
    updateSignButton();
}

// Recomputes the button from all the ticks after each change. Three ticks out of four leave it
// disabled, and unticking one disables it again.
void RMQTSignatureAndContractViewController::updateSignButton()
{
    bool all = true;
    for (auto& document : m_documents)
        all = all && *document.ticked;
    if (auto sign = std::dynamic_pointer_cast<UIButton>(m_NotSignElectrinicContractView->viewWithTag(kThirdSignButton)))
        sign->setEnabled(all);
}

void RMQTSignatureAndContractViewController::signContract()
{
    // The signature is checked again here, although the button is enabled only after ticks that
    // have passed the same guard.
    if (refuseUnsigned())
        return;
    encryptData = true;
    _m_Frame_status = 2;
    makeRequest();
}

void RMQTSignatureAndContractViewController::openContractList()
{
    if (refuseUnsigned())
        return;
    auto menu = std::make_shared<KAVMenu>();
    menu->setLink(kContractLink);
    // A fresh list is made for display; the embedded one in m_dzhtController is not pushed.
    auto list = ShellScreens::make("RMQTLCCPContractViewController", menu);
    list->setTitle("电子合同");
    if (auto* stack = navigationController())
        stack->pushViewController(list, true);
}

void RMQTSignatureAndContractViewController::tell(const std::string& text, const std::string& title, std::function<void()> then)
{
    // The closing action is handed over before the alert appears and on every call, even when it
    // is empty, so that one message's action is not carried over to the next.
    setClickButtonCancel(std::move(then));
    customAlert(text, title, "确定", std::nullopt);
}
