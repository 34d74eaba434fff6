#pragma once
// A button shown under a firm-press preview once the finger slides up; tapping it runs its handler with
// the previewed screen and closes the preview.
#include <functional>
#include <memory>
#include <string>

class UIViewController;

enum class UIPreviewActionStyle { Default = 0, Selected = 1, Destructive = 2 };

class UIPreviewAction {
public:
    using Handler = std::function<void(UIPreviewAction& action, UIViewController& previewViewController)>;

    UIPreviewAction(std::string title, UIPreviewActionStyle style, Handler handler)
        : m_title(std::move(title))
        , m_style(style)
        , m_handler(std::move(handler))
    {
    }
    static std::shared_ptr<UIPreviewAction> actionWithTitle(std::string title, UIPreviewActionStyle style, Handler handler)
    {
        return std::make_shared<UIPreviewAction>(std::move(title), style, std::move(handler));
    }

    const std::string& title() const { return m_title; }
    UIPreviewActionStyle style() const { return m_style; }
    const Handler& handler() const { return m_handler; }

private:
    std::string m_title;
    UIPreviewActionStyle m_style;
    Handler m_handler;
};
