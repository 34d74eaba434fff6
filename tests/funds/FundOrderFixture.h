#pragma once
// The open-end fund order pages against the simulator: the pages made and shown as the fund hub shows
// them, the requests of one function as the server received them, and readers of the form.
#include "platform/ui/UIPickerView.h"
#include "sim/SimTradeBook.h"
#include "tests/funds/FundFixture.h"
#include "trade/Funds/KAVJJBuySaleViewController.h"
#include "uikit/RMQTCustomLabel.h"

#include <memory>
#include <string>
#include <vector>

class FundOrderFixture : public FundFixture {
protected:
    template <typename Page> std::shared_ptr<Page> showPage(const std::string& link, std::function<void(Page&)> before = {})
    {
        auto page = std::make_shared<Page>();
        auto menu = std::make_shared<KAVMenu>();
        menu->setLink(link);
        page->setViewMenu(menu);
        if (before)
            before(*page);
        stack()->pushViewController(page, false);
        settle();
        return page;
    }
    std::shared_ptr<KAVJJBuySaleViewController> showBuySale(int64_t type)
    {
        return showPage<KAVJJBuySaleViewController>(type == 1 ? "of_rg" : "of_sg", [type](KAVJJBuySaleViewController& page) { page.setTradeType(type); });
    }

    // The purchase form typed into and confirmed by touch: the code, the amount, "确 定" with the texts of
    // the confirmation then shown, and a button of that confirmation.
    void typeCode(KAVJJBuySaleViewController& page, const std::string& code)
    {
        typeInto(*page.fundCode(), code);
        settle();
    }
    void typeAmount(KAVJJBuySaleViewController& page, const std::string& amount)
    {
        typeInto(*page.tradePrice(), amount);
        closeKeyboard();
        settle();
    }
    std::vector<std::string> confirm(KAVJJBuySaleViewController& page)
    {
        tapIn(*page.view(), "确 定");
        auto box = page.showTradeControllerAlertView2();
        return box && box->myContentView() ? labelsIn(*box->myContentView()) : std::vector<std::string> {};
    }
    void confirmBox(KAVJJBuySaleViewController& page, const std::string& button)
    {
        auto box = page.showTradeControllerAlertView2();
        ASSERT_TRUE(box && box->myContentView());
        tapIn(*box->myContentView(), button);
    }

    // The requests of a function received so far, oldest first, and the text of the last one as the
    // server decrypted it.
    std::vector<SimRequest> requestsOf(const SimFunction& function) { return sim().requestsOf(function); }
    std::string lastDataOf(const SimFunction& function)
    {
        auto found = requestsOf(function);
        if (found.empty())
            return {};
        auto& request = found.back();
        return request.decryptedData ? *request.decryptedData : request.clearPart;
    }
    // The last request of the function is this whole text: its "tc_" pairs travel in the clear, the rest
    // (in this order) in the envelope, before what the request core appends.
    void expectRequest(const SimFunction& function, const std::string& text)
    {
        auto found = requestsOf(function);
        ASSERT_FALSE(found.empty()) << function.mainFunction << "/" << function.subFunction;
        std::string rest;
        size_t start = 0;
        while (start <= text.size()) {
            size_t end = text.find('&', start);
            const std::string pair = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
            std::string lower = pair.substr(0, 3);
            for (auto& c : lower)
                c = char(std::tolower(static_cast<unsigned char>(c)));
            if (lower == "tc_")
                EXPECT_EQ(found.back().clearParameters.valueOr(pair.substr(0, pair.find('='))), pair.substr(pair.find('=') + 1)) << pair;
            else if (!pair.empty())
                rest += pair + "&";
            if (end == std::string::npos)
                break;
            start = end + 1;
        }
        const std::string data = found.back().decryptedData.value_or("");
        EXPECT_TRUE(found.back().encrypted);
        EXPECT_EQ(data.substr(0, rest.size()), rest) << "\nwhole: " << data;
    }

    // The page's own confirmation (and other boxes): the label texts of the base screen's box windows.
    static std::vector<std::string> labelsIn(const UIView& root)
    {
        std::vector<std::string> texts;
        for (auto& view : root.subviews()) {
            if (auto label = std::dynamic_pointer_cast<UILabel>(view); label && !label->text().empty())
                texts.push_back(label->text());
            for (auto& inner : labelsIn(*view))
                texts.push_back(inner);
        }
        return texts;
    }

    // A pull-down slot's row chosen and confirmed, as a person turns the picker and taps "确 定".
    void pickInSlot(KAVViewControllers& page, int slot, int row)
    {
        ASSERT_TRUE(page.pullDownPanel(slot));
        ASSERT_FALSE(page.pullDownPanel(slot)->isHidden());
        page.listPicker(slot)->selectRow(row, 0, false);
        tapIn(*page.pullDownPanel(slot), "确 定");
    }

    double yuanAvailable()
    {
        return sim().tradeBook().withAccount(false, [](SimTradeBook::Account& account) {
            for (auto& cash : account.cash) {
                if (cash.moneyType == "0")
                    return cash.enable;
            }
            return 0.0;
        });
    }
    SimTradeBook::FundPosition heldFund(const std::string& code)
    {
        return sim().tradeBook().withAccount(false, [&](SimTradeBook::Account& account) {
            for (auto& fund : account.funds) {
                if (fund.code == code)
                    return fund;
            }
            return SimTradeBook::FundPosition {};
        });
    }
};
