#pragma once
// The Today widget: four buttons (quotes, price alerts, stock search, trade) across the widget's width,
// each opening the application by its URL scheme. Stateless: the view is built once when it loads.
#include "platform/services/NCWidgetProviding.h"
#include "platform/ui/UIViewController.h"

#include <array>
#include <string>

class UIButton;

class TodayViewController : public UIViewController, public NCWidgetProviding {
public:
    // One button: its tag, picture, title and the URL it opens.
    struct Entry {
        int tag;
        const char* image;
        const char* title;
        const char* url;
    };
    static const std::array<Entry, 4> kEntries;
    // The height the widget asks for.
    static constexpr double kHeight = 100;

    void viewDidLoad() override;
    void createAndInitInterface();
    void launchHostapp(UIButton* sender);

    void widgetPerformUpdateWithCompletionHandler(std::function<void(NCUpdateResult)> completionHandler) override;
    UIEdgeInsets widgetMarginInsetsForProposedMarginInsets(UIEdgeInsets defaultMarginInsets) override;

    // The URL a button tag opens; empty for any other tag.
    static std::string urlForTag(int tag);
};
