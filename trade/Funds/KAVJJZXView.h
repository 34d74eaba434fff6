#pragma once
// The sheet that edits the followed funds ("fund you care"): adds a fund by its six-digit code once the
// information server knows it (504/24), moves entries up and down (round the ends), deletes them, and
// on "确定" stores the codes in list order when anything changed. It starts from the stored codes and
// sends its own look-up. Main thread only.
#include "network/KAVNetDispatcher.h"
#include "platform/ui/UIAlertView.h"
#include "uikit/KAVParamView.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class KAVAlertTextField;

class KAVJJZXView : public KAVParamView, public KAVNetDispatcher, public UIAlertViewDelegate {
public:
    // One followed fund: short name (empty until known) and code.
    struct Entry {
        std::string name;
        std::string code;
    };
    static constexpr const char* kStoreKey = "fund you care";
    static constexpr int kAddDialogTag = 100;

    // initWithFrame:title:.
    KAVJJZXView(const CGRect& frame, const std::string& title);
    ~KAVJJZXView() override;

    // Toolbar.
    void moveUp();
    void moveDown();
    void onAddCode();
    void onCommandOK();
    void onCommandCancel();

    // Rows.
    int numberOfRowsInSection(UITableView& tableView, int section) override { return int(m_data.size()); }
    double heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override { return 50; }
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    bool canMoveRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override { return true; }
    void commitEditingStyle(UITableView& tableView, UITableViewCellEditingStyle style, const NSIndexPath& indexPath) override;
    bool commitsEditingStyle() const override { return true; }
    void moveRowAtIndexPath(UITableView& tableView, const NSIndexPath& from, const NSIndexPath& to) override;

    // The look-up.
    bool isEncryData() override { return true; }
    bool isCompressData() override { return false; }
    void makeRequest() override;
    std::optional<std::string> buildRequestString() override;
    void parsResponseWithData(const Bytes& data, int status) override;
    void requestErrorWithError(const NSError& error) override;
    void alertViewClickedButtonAtIndex(UIAlertView* alertView, int buttonIndex) override;

    // State, for the sheet's tests.
    const std::vector<Entry>& entries() const { return m_data; }
    int64_t selectedIndex() const { return m_selectedIndex; }
    bool needUpdate() const { return m_needUpdate; }

private:
    // Swaps entries i and j, then selects row j.
    void swapAndSelect(int64_t i, int64_t j);

    std::vector<Entry> m_data;
    int64_t m_selectedIndex { -1 };
    bool m_needUpdate { false };
    std::string m_newCode;
    std::shared_ptr<KAVAlertTextField> m_addDialog;
};
