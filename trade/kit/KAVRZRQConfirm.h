#pragma once
// The confirm-and-answer path the credit order and repayment forms share: the confirmation sheet
// ("确定" destructive at index 0, "取消" the cancel button), the reading of an answer (nothing decodable,
// an error set, or the first set), the texts of the order answers, and the refusal of an order whose
// shareholder account is not known. Main thread only.
#include "platform/foundation/Bytes.h"

#include <memory>
#include <optional>
#include <string>

class KAVTCRS;
class UIActionSheet;
class UIActionSheetDelegate;
class UIView;

namespace KAVRZRQConfirm {

inline constexpr const char* kUndecodable = "数据解析错误";
inline constexpr const char* kSubmitted = "委托已提交，合同号为：";
inline constexpr const char* kQueued = "委托已经发送，请到到融资融券当日委托中查询";
// No information answer has named the shareholder account (and none was picked): nothing is sent.
inline constexpr const char* kNoAccount = "未取得股东代码，委托未发送";

// Shows the sheet over the view's window; the delegate hears the index.
std::shared_ptr<UIActionSheet> showSheet(const std::string& title, std::weak_ptr<UIActionSheetDelegate> delegate, UIView* view,
    int tag = 0);

// The first set of the reply that has columns (a set without any carries nothing), at its first record;
// null when there is none.
std::shared_ptr<KAVTCRS> firstSet(const Bytes& data);
// The first set of a reply that holds a normal one. Otherwise tells the user and answers nothing: an error
// set shows its message; a reply without sets shows `undecodable` (silence when it is not given).
std::shared_ptr<KAVTCRS> answerSet(const Bytes& data, const std::optional<std::string>& undecodable);

// "委托已提交，合同号为：" with the first field of the set's first row, or kQueued when the row's
// `numberField` is empty.
std::string orderAnswerText(KAVTCRS& set, const std::string& numberField);

// The price rule of the buy-to-return and sell-to-repay forms: a number text that matches, as a whole,
// a price without leading zeros and, below 1, without zeros after the point.
inline constexpr const char* kPricePattern = "([1-9][0-9]*)|([1-9][0-9]*)(\\.[0-9]+)|([0-9]\\.[1-9]+)";
bool isValidPrice(const std::string& price);

// One confirmation sends one order. The request core asks a screen for its request again after a broken
// connection (even one that broke after the server took the order) and after renewing the session; an
// order that may already stand must not go twice, so a second ask gets nothing and the user is told to
// look at the day's orders.
inline constexpr const char* kUnconfirmed = "网络异常，委托结果未知，请到融资融券当日委托中查询";
class OrderLatch {
public:
    void arm() { m_armed = true; }
    bool isArmed() const { return m_armed; }
    // True once after arm(); otherwise shows `unconfirmed` (where the user finds the day's orders).
    bool take(const char* unconfirmed = kUnconfirmed);

private:
    bool m_armed { false };
};

// Refuses with kNoAccount when the account part is not a named account ("market=...&secuid=..." with
// both values); answers whether the order may go.
bool accountNamed(const std::string& requestPart);

}
