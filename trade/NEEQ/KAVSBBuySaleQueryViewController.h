#pragma once
// The deal-confirmation order form of the older share-transfer screens (type 0 buy, 1 sell): the
// fixed-price form with the counterparty's seat and the agreement number, sent with "entrust_prop" c as
// "oppo_seatno" and "confer_no". The intent-quote list opens one filled from a quote (a KAVStock carrying
// the code, the seat as its name and the agreement number as its pinyin code, and the quantity), which
// asks for the stock's details as soon as it loads. The form moves up 230 points while the two new
// fields are edited. Main thread only.
#include "trade/NEEQ/KAVSBBuySaleViewController.h"

#include <string>

class KAVSBBuySaleQueryViewController : public KAVSBBuySaleViewController {
public:
    static constexpr double kLift = 230;

    void initWithQueryType(int queryType) { initWithTradeType(queryType); }
    void initWithQueryType(int queryType, const std::string& stkQty)
    {
        initWithTradeType(queryType);
        _stockQty = stkQty;
    }

    void textFieldBeginEditing(UITextField* field);
    void textFieldEndEditing(UITextField* field);
    void moveViewVerticalPos(bool up);

    const std::shared_ptr<UITextField>& otherPoslabel() const { return m_otherPoslabel; }
    const std::shared_ptr<UITextField>& pactNumlabel() const { return m_pactNumlabel; }
    bool hasMoveUP() const { return m_hasMoveUP; }

protected:
    Placement placement() const override;
    void buildOwnRows(double width) override;
    bool hasSearchButton() const override { return false; }
    void takeStock(const KAVStock& stock) override;
    bool readsAccountsWithStock() const override { return true; }
    std::string maxText(const std::string& num) const override { return num; }
    const char* entrustProp() const override { return "c"; }
    std::optional<std::string> orderTail() const override;
    std::string confirmationTail() const override;
    std::vector<UITextField*> allFields() const override;

private:
    std::string _stockQty;
    std::shared_ptr<UITextField> m_otherPoslabel;
    std::shared_ptr<UITextField> m_pactNumlabel;
    bool m_hasMoveUP { false };
};
