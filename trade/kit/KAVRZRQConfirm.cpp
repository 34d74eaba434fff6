/*
 * Asks the user to confirm an order, reads what the server answered and guards the order on its
 * way out. firstSet picks the part of a reply worth reading, and answerSet builds on it to turn
 * failures into alerts. OrderLatch is armed by one confirmation and used up by the first request,
 * while accountNamed refuses an order without its account.
 */
#include "trade/kit/KAVRZRQConfirm.h"

#include "network/KAVTCRS.h"
#include "network/LinkParameters.h"
#include "network/SharedFunctions.h"
#include "platform/foundation/RegexPredicate.h"
#include "platform/ui/UIActionSheet.h"

namespace KAVRZRQConfirm {

std::shared_ptr<UIActionSheet> showSheet(const std::string& title, std::weak_ptr<UIActionSheetDelegate> delegate, UIView* view, int tag)
{
    auto sheet = std::make_shared<UIActionSheet>(title, std::move(delegate), "取消", "确定");
    sheet->setActionSheetStyle(UIActionSheetStyle::Default);
    sheet->setTag(tag);
    sheet->showInView(view);
    return sheet;
}

std::shared_ptr<KAVTCRS> firstSet(const Bytes& data)
{
    for (auto& set : KAVTCRS::buildMuTableTCRSWithData(data)) {
        if (set->fieldCount() > 0) {
            set->fetchFirst();
            return set;
        }
    }
    return nullptr;
}

std::shared_ptr<KAVTCRS> answerSet(const Bytes& data, const std::optional<std::string>& undecodable)
{
    auto first = firstSet(data);
    if (!first) {
        if (undecodable)
            showAlertMessage(*undecodable, std::nullopt);
        return nullptr;
    }
    if (first->isError()) {
        showAlertMessage(first->getError(), std::nullopt);
        return nullptr;
    }
    return first;
}

std::string orderAnswerText(KAVTCRS& set, const std::string& numberField)
{
    set.fetchFirst();
    // The number field only decides which text is used; the number shown is the row's field 0.
    if (set.toStringWithFieldName(numberField).value_or("").empty())
        return kQueued;
    return kSubmitted + set.toStringAtIndex(0).value_or("");
}

bool OrderLatch::take(const char* unconfirmed)
{
    if (m_armed) {
        // Disarmed before the order is let go, so a repeated request finds the latch spent and
        // ends in the alert below.
        m_armed = false;
        return true;
    }
    showAlertMessage(unconfirmed, std::nullopt);
    return false;
}

bool isValidPrice(const std::string& price)
{
    return !price.empty() && isValidNumberText(price) && RegexPredicate::matches(price, kPricePattern);
}

bool accountNamed(const std::string& requestPart)
{
    auto pairs = parseLinkParameters(requestPart);
    auto value = [&](const char* key) {
        // A text that does not parse and a key that is absent both read as empty, so either one
        // leads to the refusal.
        const std::string* text = pairs ? pairs->stringForKey(key) : nullptr;
        return text ? *text : std::string();
    };
    if (!value("market").empty() && !value("secuid").empty())
        return true;
    showAlertMessage(kNoAccount, std::nullopt);
    return false;
}

}
