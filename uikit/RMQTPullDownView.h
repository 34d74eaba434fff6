#pragma once
// A drop-down list of plain strings, used by the trade-login screens to choose an account type: a
// list on a dark plate (list mode, 30-point rows of white text) or a sheet of 50-point sections with
// a last "取消" (sheet mode, chosen by resetTag before initUI). The chosen string goes to the delegate.
// Build it as frame, [resetTag,] initUI, setM_data, setDelegate. Main thread only.
#include "platform/ui/UITableView.h"
#include "platform/ui/UIView.h"

#include <memory>
#include <string>
#include <vector>

class UIImageView;

// The operation is optional.
class RMQTPullDownViewDelegate {
public:
    virtual ~RMQTPullDownViewDelegate() = default;
    virtual void SetSelectedContent(const std::string& content) { }
};

class RMQTPullDownView : public UIView, public UITableViewDataSource, public UITableViewDelegate {
public:
    static constexpr const char* kCancelEntry = "取消";

    explicit RMQTPullDownView(const CGRect& frame);

    // Sheet mode: the plate is hidden. Call before initUI.
    void resetTag();
    void initUI();
    const std::vector<std::string>& m_data() const { return m_entries; }
    // The entries; a list already built shows them at once.
    void setM_data(std::vector<std::string> data);
    std::shared_ptr<RMQTPullDownViewDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<RMQTPullDownViewDelegate> delegate) { m_delegate = std::move(delegate); }
    void ReloadData();

    bool isSheetMode() const { return tag() == 1; }
    const std::shared_ptr<UITableView>& tableView() const { return m_tableView; }
    const std::shared_ptr<UIImageView>& imageView() const { return m_imageView; }

    int numberOfSectionsInTableView(UITableView& tableView) override;
    int numberOfRowsInSection(UITableView& tableView, int section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    double heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    double heightForHeaderInSection(UITableView& tableView, int section) override { return 5; }
    double heightForFooterInSection(UITableView& tableView, int section) override { return 1; }
    std::shared_ptr<UIView> viewForHeaderInSection(UITableView& tableView, int section) override;
    std::shared_ptr<UIView> viewForFooterInSection(UITableView& tableView, int section) override;
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

private:
    std::weak_ptr<RMQTPullDownViewDelegate> m_delegate;
    std::shared_ptr<UITableView> m_tableView;
    std::vector<std::string> m_entries;
    std::shared_ptr<UIImageView> m_imageView;
    std::shared_ptr<UIView> m_backgroundOfTable;
};
