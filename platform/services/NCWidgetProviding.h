#pragma once
// The protocol of a Today widget's principal controller: the host asks it to bring its content up to
// date and how much margin to leave around it. Each operation has the platform's default: an update that
// answers nothing, and the margins the host proposes. Main thread only.
#include "platform/graphics/Geometry.h"

#include <functional>
#include <memory>

class NSExtensionContext;

// What an update found.
enum NCUpdateResult { NCUpdateResultNewData = 0, NCUpdateResultNoData = 1, NCUpdateResultFailed = 2 };

class NCWidgetProviding {
public:
    virtual ~NCWidgetProviding() = default;

    virtual void widgetPerformUpdateWithCompletionHandler(std::function<void(NCUpdateResult)> completionHandler) { }
    virtual UIEdgeInsets widgetMarginInsetsForProposedMarginInsets(UIEdgeInsets defaultMarginInsets) { return defaultMarginInsets; }

    // The context the host lends the widget (null until the host sets it).
    const std::shared_ptr<NSExtensionContext>& extensionContext() const { return m_extensionContext; }
    void setExtensionContext(std::shared_ptr<NSExtensionContext> context) { m_extensionContext = std::move(context); }

private:
    std::shared_ptr<NSExtensionContext> m_extensionContext;
};
