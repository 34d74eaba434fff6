#pragma once
// The one list screen of trading (the query table): a menu link such as
// "tradequery?tc_mfuncno=500&tc_sfuncno=3&sign=income&position=poststr&unlist=|market|" configures it; it
// sends the link's pairs with the trade session string, shows the answer's first record set in the report
// grid (one column per described field, a few translations, sign colours), pages locally by 20 rows in
// paging mode, and acts on row taps: the four-button bar of holdings pages (a 31000/10 lookup, then the
// order page or the stock detail), the new-share pick and the collateral hook. Flags set by the creating
// screen before the view loads adapt it; subclasses replace the request, answer, table or row tap.
// Main thread only.
#include "shell/KAVViewControllers.h"
#include "trade/kit/QueryColumns.h"
#include "uikit/RMQTTableViewDelegate.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class KAVStock;
class KAVTCRS;
class RMQTTCRS;
class RMQTTableView;
class UIButton;
class UILabel;
class KAVTradeQueryViewController;

// What the query table tells the screen that embeds it. Every operation is optional.
class KAVTradeQueryDelegate {
public:
    virtual ~KAVTradeQueryDelegate() = default;
    // After a table load or page turn with rows: the rows shown, each the cell texts of a row.
    virtual void handleResponseData(const std::vector<std::vector<std::string>>& rows, KAVTradeQueryViewController& controller) { }
    // Holdings mode: the total of the "income" column.
    virtual void responseMyHold(float total) { }
    // New-share mode: the picked share. Answers false when the delegate does not take picks (the default).
    virtual bool selectStockForNew(const ValueDictionary& stock) { return false; }
};

class KAVTradeQueryViewController : public KAVViewControllers, public RMQTTableViewDelegate {
public:
    static constexpr int kPageRows = 20;
    static constexpr int kBarTag = 900;
    static constexpr int kFirstBarButtonTag = 1050;
    // The room resetTableViewFrameAndContentSize gives the rows below the last one.
    static constexpr double kRoomBelowRows = 40;
    static constexpr const char* kNoNewShares = "今日无新股";
    static constexpr const char* kNoRecords = "没有相关记录!";
    static constexpr const char* kUndecodable = "数据解析错误!";

    KAVTradeQueryViewController();
    ~KAVTradeQueryViewController() override;

    // Set-up, request and answer.
    void viewWillDidLoad() override;
    void viewWillDisappear(bool animated) override;
    void parseLink();
    std::optional<std::string> buildRequestString() override;
    void parsResponseWithData(const Bytes& data, int status) override;
    // A list found its session lost: logged in anew, it asks again.
    bool asksAgainAfterLogin() const override { return true; }
    // A transport failure also ends a stock lookup.
    void requestErrorWithError(const NSError& error) override;
    virtual void loadTable();

    // Local paging (paging mode; the grid calls these on a long drag past either end).
    void PageDown() override;
    void PageUp() override;

    // Grid configuration.
    void setTableViewType(int type);
    void resetCanFinancing() { m_flag_for_canFinancing = 1; }
    void reset_m_flag_for_collection() { m_flag_for_collection = 1; }
    void newStockSetWidth();
    void resetTableViewFrame(const CGRect& frame);
    // The same, and the rows' content gets room below the last row.
    void resetTableViewFrameAndContentSize(const CGRect& frame);
    void resetTableViewFrame();

    // Row actions.
    void clickAtIndex(RMQTTableView& tableView, int index) override;
    void showFourButton(UIButton* sender);
    void CheckText(const std::string& code);
    void setResoult(const std::vector<std::shared_ptr<KAVStock>>& stocks);
    void setFourBtnEnable(bool enable);
    void HideTemp();
    void responseNewStockClick();
    // The collateral screen's confirmation; the query table has none of its own.
    virtual void onCommandOK() { }

    // Configuration flags (before the view loads).
    void setM_flagFor_gudong(int flag) { m_flagFor_gudong = flag; }
    void setM_flagFor_Trade(int flag) { m_flagFor_Trade = flag; }
    void setM_Flag_For_Today_EnTrust(int flag) { m_Flag_For_Today_EnTrust = flag; }
    void setM_flag_for_Name(int flag) { m_flag_for_Name = flag; }
    void setM_flag_for_myHold(int flag) { m_flag_for_myHold = flag; }
    void setM_flagForMyHoldFrame(int flag) { m_flagForMyHoldFrame = flag; }
    void setM_flagForAccount(int flag) { m_flagForAccount = flag; }
    void setM_flag_for_four_button(int flag) { m_flag_for_four_button = flag; }
    void setM_flagForDanBaoPingHuaZhuang(int flag) { m_flagForDanBaoPingHuaZhuang = flag; }
    void setM_flagForRongzi(int flag) { m_flagForRongzi = flag; }
    void setM_flagForNewStock(int flag) { m_flagForNewStock = flag; }
    void setM_flagForWhichNewStock(int flag) { m_flagForWhichNewStock = flag; }
    void setM_flagForCancel(int flag) { m_flagForCancel = flag; }
    void setUseDefaultColor(bool on) { useDefaultColor = on; }
    void setHandleResponseDataDelegate(std::weak_ptr<KAVTradeQueryDelegate> delegate) { m_delegate = std::move(delegate); }
    // Off: loading the view sends nothing; the owner asks when it shows the table (hubs that load the
    // chosen page only).
    void setRequestOnLoad(bool on) { m_requestOnLoad = on; }

    // State, for subclasses, owners and tests.
    const std::shared_ptr<RMQTTableView>& tableView() const { return m_tableView; }
    const std::shared_ptr<RMQTTCRS>& data() const { return tableData; }
    const std::shared_ptr<UIView>& fourButtonBar() const { return m_fourButtonBar; }
    const std::shared_ptr<UILabel>& noNewShareLabel() const { return middlelabel; }
    const std::vector<std::vector<std::string>>& pageRows() const { return m_pageRows; }
    int64_t pageStart() const { return indexStart; }
    int64_t rowsShown() const { return indexOfRecord; }
    float incomeTotal() const { return m_ZongYinkui; }
    bool inLookup() const { return m_flag_for_buyAndSell == 1; }
    const std::string& positionName() const { return m_strPostionName; }
    const std::string& signField() const { return m_strSignField; }
    const std::string& unlist() const { return m_strUnlist; }
    int64_t selectedRowIndex() const { return m_selectedRowIndex; }

protected:
    using Column = QueryColumn;
    // Keeps the answer's first set in tableData; false after the alert: `undecodable` when no set can be
    // read (tableData kept), the set's own message when it is an error set (tableData emptied). With
    // `needsColumns` a first set without columns counts as undecodable too.
    bool takeListAnswer(const Bytes& data, const char* undecodable, bool needsColumns = false);
    // The link's pairs joined with "&", the page size (when sent) and the position of the next page set;
    // nothing without a menu or pairs.
    std::optional<std::string> linkRequestPairs() const;
    // The shown columns of the record set: the first load's rules, or the page rebuild's plainer ones.
    std::vector<Column> shownColumns(bool firstLoad) const;
    // A field that is never a column of this list, whatever the link says.
    virtual bool neverShown(const std::string& name) const { return false; }
    // Puts the titles in the grid by the first-column type (`setTitleName` and the data titles).
    void putTitles(const std::vector<std::string>& titles);
    // Appends rows from the record `from` (at most 20 in paging mode); counts them in indexOfRecord.
    void appendRows(const std::vector<Column>& columns, int64_t from, bool firstLoad);
    void rebuildPage();
    void showPageToast(int64_t page);

    std::shared_ptr<RMQTTableView> m_tableView;
    std::shared_ptr<RMQTTCRS> tableData;
    std::string m_strPostionName;
    std::string m_strSignField;
    std::string m_strUnlist;
    std::vector<std::string> _LastPoststr;
    int64_t T_pageSize { 100 };
    int64_t m_selectedRowIndex { 0 };
    int m_flag_for_buyAndSell { 0 };
    std::string _reqstr;
    int64_t indexStart { 0 };
    int64_t indexOfRecord { 0 };
    float m_ZongYinkui { 0 };
    std::shared_ptr<UILabel> middlelabel;
    bool m_bResetTableViewFrame { false };
    int m_flag_for_canFinancing { 0 };
    int m_flag_for_collection { 0 };
    // The request also names the page size ("count"), as the credit lists that open a form send it.
    bool m_sendsPageSize { false };

    int m_flagFor_gudong { 0 };
    int m_flagFor_Trade { 0 };
    int m_Flag_For_Today_EnTrust { 0 };
    int m_flag_for_Name { 0 };
    int m_flag_for_myHold { 0 };
    int m_flagForMyHoldFrame { 0 };
    int m_flagForAccount { 0 };
    int m_flag_for_four_button { 0 };
    int m_flagForDanBaoPingHuaZhuang { 0 };
    int m_flagForRongzi { 0 };
    int m_flagForNewStock { 0 };
    int m_flagForWhichNewStock { 0 };
    int m_flagForCancel { 0 };
    bool useDefaultColor { false };
    bool m_requestOnLoad { true };
    std::weak_ptr<KAVTradeQueryDelegate> m_delegate;

    // Row actions.
    std::shared_ptr<UIView> m_fourButtonBar;
    std::shared_ptr<KAVStock> StockForFourButton;
    std::optional<ValueDictionary> m_stockAccountInfo;
    int m_flag_for_distinguish_fou_button { 0 };

private:
    // The stock lookup's answer (lookup mode).
    void parseLookupAnswer(const Bytes& data);
    // The cell text of a field of the current record, "" when absent.
    std::string cellText(const std::string& name) const;

    std::vector<std::vector<std::string>> m_pageRows;
};
