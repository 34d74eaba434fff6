#pragma once
// The price-alert editor (添加预警): the stock's latest quote and three inputs (rise-to price, fall-to
// price, daily change percentage); "确认" adds the alert (800/3) or, when the stock already has one in
// the application delegate's list, modifies it (800/6). The quote is fetched on every appearance; its
// search button opens the stock finder, whose choice switches the editor to another stock. Main thread only.
#include "network/KAVStock.h"
#include "platform/ui/UITextField.h"
#include "shell/KAVViewControllers.h"
#include "shell/ShellNeighbours.h"

#include <memory>
#include <optional>
#include <string>

class NSTimer;
class UILabel;
class UIGestureRecognizer;

class RMQTYuJingEditViewController : public KAVViewControllers, public RMQTYuJingEditViewControllerServices, public UITextFieldDelegate {
public:
    static constexpr size_t kMaximumInputLength = 15;
    static constexpr double kLeaveDelay = 1.2;

    RMQTYuJingEditViewController() = default;
    ~RMQTYuJingEditViewController() override;
    static std::shared_ptr<RMQTYuJingEditViewController> make() { return std::make_shared<RMQTYuJingEditViewController>(); }

    const std::shared_ptr<KAVStock>& myStock() const { return m_stock; }
    void setMyStock(std::shared_ptr<KAVStock> stock) { m_stock = std::move(stock); }
    bool bModify() const { return m_modify; }
    void setBModify(bool modify) { m_modify = modify; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    // Fills the header and the inputs from the stock and the application delegate's alert list.
    void setData();

    // 0 the quote (31000/4), 1 add (800/3), 2 modify (800/6).
    std::optional<std::string> buildRequestString() override;
    void parsResponseWithData(const Bytes& data, int status) override;
    // The nine-field command: token, market id, code, the three inputs, the percentage again, 15, 1.
    static std::string alertCommand(const std::string& token, int64_t marketId, const std::string& code,
        const std::string& high, const std::string& low, const std::string& percent);
    void submitEdit(UIButton* sender);
    void hideKeyBoard(UIGestureRecognizer* recognizer);
    void popSelfViewController();

    // Typing: digits and one ".", at most three decimals, at most 15 characters.
    bool shouldChangeCharactersInRange(UITextField& textField, NSRange range, const std::string& replacement) override;
    void textFieldDidBeginEditing(UITextField& textField) override;
    void textFieldDidEndEditing(UITextField& textField) override;
    bool textFieldShouldReturn(UITextField& textField) override;

    // The refresh timer that nothing starts (the quote is fetched once per appearance).
    void startYuJingEditTimer();
    void stopYuJingEditTimer();
    void onTimerRefreshYJEdit();

    // Views, for the screen's tests.
    const std::shared_ptr<UILabel>& labelName() const { return m_labelName; }
    const std::shared_ptr<UILabel>& labelCode() const { return m_labelCode; }
    const std::shared_ptr<UILabel>& labelPrice() const { return m_labelPrice; }
    const std::shared_ptr<UILabel>& labelZD() const { return m_labelZD; }
    const std::shared_ptr<UILabel>& labelZDF() const { return m_labelZDF; }
    const std::shared_ptr<UITextField>& textFieldHigh() const { return m_textFieldHigh; }
    const std::shared_ptr<UITextField>& textFieldLow() const { return m_textFieldLow; }
    const std::shared_ptr<UITextField>& textFieldPercent() const { return m_textFieldPercent; }

private:
    std::shared_ptr<RMQTYuJingEditViewController> self() { return sharedAs<RMQTYuJingEditViewController>(); }
    std::weak_ptr<const void> owner() { return std::weak_ptr<const void>(weak_from_this().lock()); }
    void showError(const std::string& message);
    void layoutViews();
    std::shared_ptr<UITextField> inputField(double y, const UIColor& borderColour);

    std::shared_ptr<KAVStock> m_stock;
    bool m_modify { false };
    std::shared_ptr<UILabel> m_labelName;
    std::shared_ptr<UILabel> m_labelCode;
    std::shared_ptr<UILabel> m_labelPrice;
    std::shared_ptr<UILabel> m_labelZD;
    std::shared_ptr<UILabel> m_labelZDF;
    std::shared_ptr<UITextField> m_textFieldHigh;
    std::shared_ptr<UITextField> m_textFieldLow;
    std::shared_ptr<UITextField> m_textFieldPercent;
    bool m_bHaveDian { false };
    std::shared_ptr<NSTimer> m_timerYuJingEdit;
    // Where the view sits when no input lifts it.
    std::optional<double> m_restingY;
};
