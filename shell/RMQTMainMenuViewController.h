#pragma once
// The drawer's main menu: ten rows; choosing one builds a new centre stack with that entry's screen as
// root and swaps it into the drawer, closing it. While the drawer is open the menu drops the pending
// request and tells the screens (their refresh ticks are skipped). Main thread only.
#include "platform/ui/UIViewController.h"
#include "shell/RMQTMainMenuItem.h"
#include "shell/ShellNeighbours.h"

#include <memory>
#include <string>
#include <vector>

class DrawerController;
class KAVStock;

class RMQTMainMenuViewController : public UIViewController, public RMQTMainMenuItemDelegate,
                                   public RMQTTradeRiskTipsViewControllerDelegate {
public:
    static constexpr int kRowCount = 10;
    static constexpr int kStripTag = 20;
    enum Row { News = 0, Quotes = 1, WealthMall = 2, WatchList = 3, Trade = 4, BusinessHall = 5, Messages = 6,
        PriceAlerts = 7, Settings = 8, AccountOpening = 9 };

    RMQTMainMenuViewController();
    ~RMQTMainMenuViewController() override;

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    // The drawer container holding the menu.
    DrawerController* drawerContainer() const;
    void selectMenuItem(RMQTMainMenuItem* item) override;
    void backToMainMenu() override;
    void selectZXItem();
    void stockTrade(std::shared_ptr<KAVStock> stock, int64_t buySell, int64_t stockFund);
    void menuApper(bool flag);
    void menuDisapper(bool flag);

    // The row with the tag (0-9); null before the rows are built.
    std::shared_ptr<RMQTMainMenuItem> rowWithTag(int tag) const;
    // An entry from outside the menu: the row becomes the highlighted one ("mainmenu_selected").
    void highlightRowFromEntry(int tag);

    const std::vector<std::string>& m_menuImgs() const { return _m_menuImgs; }
    const std::vector<std::string>& m_menuTitles() const { return _m_menuTitles; }
    std::shared_ptr<RMQTMainMenuItem> m_theLastMainmenuItem() const { return _m_theLastMainmenuItem.lock(); }
    void setM_theLastMainmenuItem(std::shared_ptr<RMQTMainMenuItem> item) { _m_theLastMainmenuItem = item; }
    std::shared_ptr<RMQTMainMenuItem> m_theLastLastMainmenuItem() const { return _m_theLastLastMainmenuItem.lock(); }
    void setM_theLastLastMainmenuItem(std::shared_ptr<RMQTMainMenuItem> item) { _m_theLastLastMainmenuItem = item; }
    bool m_bSelectItem() const { return _m_bSelectItem; }

private:
    void openRoot(const std::shared_ptr<UIViewController>& screen);
    std::shared_ptr<UIViewController> makeTradeHome();

    std::vector<std::string> _m_menuImgs;
    std::vector<std::string> _m_menuTitles;
    std::vector<std::shared_ptr<RMQTMainMenuItem>> m_rows;
    std::weak_ptr<RMQTMainMenuItem> _m_theLastMainmenuItem;
    std::weak_ptr<RMQTMainMenuItem> _m_theLastLastMainmenuItem;
    bool _m_bSelectItem { false };
};
