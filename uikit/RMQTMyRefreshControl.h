#pragma once
// The visible pull-to-refresh strip of the list screens: 60 high, a state text with the time of the
// last update, an arrow that flips at the release point and a spinner while refreshing. When a refresh
// starts it calls its target; the screen calls endRefresh once the data is in. Main thread only.
#include "platform/ui/TargetAction.h"
#include "uikit/RMQTRefreshControl.h"

#include <memory>
#include <string>

class UIActivityIndicatorView;
class UIImageView;
class UILabel;

class RMQTMyRefreshControl : public RMQTRefreshControl {
public:
    using Action = TargetAction<RMQTMyRefreshControl>;

    RMQTMyRefreshControl();

    // The operation called, with the control, when a refresh starts.
    void addTarget(Action action) { m_action = std::move(action); }
    template<typename T, typename Method>
    void addTarget(const std::shared_ptr<T>& target, Method method) { addTarget(Action(target, method)); }
    template<typename T, typename Method>
    void addTarget(T* target, Method method) { addTarget(Action(target, method)); }

    void setFrame(const CGRect& frame) override;
    // NO: says there is no further page and stops following the pulls; YES: follows them again.
    void setBCanRefresh(bool canRefresh);
    bool bCanRefresh() const { return m_bCanRefresh; }

    // The visible state.
    std::string getLabText() const;
    static std::string upDatatime();
    bool isActiveHide() const { return refreshState() != kRefreshing; }
    bool isImageHide() const { return refreshState() == kRefreshing || refreshState() == kEnding; }
    void setImageDir();

    const std::shared_ptr<UILabel>& textLab() const { return m_textLab; }
    const std::shared_ptr<UIImageView>& imageView() const { return m_imageView; }
    const std::shared_ptr<UIActivityIndicatorView>& activeView() const { return m_activeView; }

protected:
    void refreshStateChanged() override;

private:
    std::shared_ptr<UILabel> m_textLab;
    std::shared_ptr<UIImageView> m_imageView;
    std::shared_ptr<UIActivityIndicatorView> m_activeView;
    Action m_action;
    bool m_bCanRefresh { false };
};
