#pragma once
// A full-screen parameter sheet that slides in: a black bar with a title, "取消" on the left and
// "确定" on the right, and a grouped table below for the parameters (filled by subclasses). Either
// button slides the sheet out and tells the delegate at once which it was. An optional black toolbar
// along the bottom. Main thread only.
#include "platform/ui/UITableView.h"
#include "uikit/KAVView.h"

#include <memory>
#include <string>
#include <vector>

class KAVParamView;
class UIBarButtonItem;
class UINavigationBar;
class UIToolbar;

// A sheet's delegate; every operation is optional.
class KAVParamViewDelegate : public KAVViewDelegate {
public:
    virtual void paramViewOnCommandOK(KAVParamView& view) { }
    virtual void paramViewOnCommandCancel(KAVParamView& view) { }
};

class KAVParamView : public KAVView, public UITableViewDataSource, public UITableViewDelegate {
public:
    // initWithFrame:title:.
    KAVParamView(const CGRect& frame, const std::string& title);

    void setFootBarItems(std::vector<std::shared_ptr<UIBarButtonItem>> items);
    void onOK();
    void onCancel();

    // Defaults for subclasses: no rows, no cell, rows 50 high.
    int numberOfRowsInSection(UITableView& tableView, int section) override { return 0; }
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override { return nullptr; }
    double heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override { return 50; }

    const std::shared_ptr<UINavigationBar>& titleBar() const { return _titleBar; }
    const std::shared_ptr<UITableView>& myTableView() const { return _myTableView; }
    const std::shared_ptr<UIToolbar>& footBar() const { return m_footBar; }

private:
    std::shared_ptr<KAVParamViewDelegate> paramDelegate() const;

    std::shared_ptr<UINavigationBar> _titleBar;
    std::shared_ptr<UITableView> _myTableView;
    std::shared_ptr<UIToolbar> m_footBar;
};
