#pragma once
// One menu entry: the server's menu records and the menus screens build from dictionaries.
// Kept in an archive under the names of its dictionary form.
#include "platform/foundation/NSCoder.h"
#include "platform/foundation/Value.h"

#include <cstdint>
#include <memory>
#include <string>

class KAVMenu : public NSCoding {
public:
    KAVMenu() = default;
    // From the keys "id" and "pid" (integers), "title", "userInfo", "showOrNot" (boolean), "icon", "link"
    // and "params"; a missing key leaves 0, NO or nothing.
    explicit KAVMenu(const ValueDictionary& item);
    static std::shared_ptr<KAVMenu> initWithItem(const ValueDictionary& item) { return std::make_shared<KAVMenu>(item); }
    // A new item with only its link (the menus containers give their pages).
    static std::shared_ptr<KAVMenu> withLink(std::string link)
    {
        auto menu = std::make_shared<KAVMenu>();
        menu->setLink(std::move(link));
        return menu;
    }

    // A new item with the same eight field values.
    std::shared_ptr<KAVMenu> copy() const { return std::make_shared<KAVMenu>(*this); }

    int64_t m_id() const { return _m_id; }
    void setM_id(int64_t id) { _m_id = id; }
    int64_t m_pid() const { return _m_pid; }
    void setM_pid(int64_t pid) { _m_pid = pid; }
    const std::string& icon() const { return _icon; }
    void setIcon(std::string icon) { _icon = std::move(icon); }
    const std::string& title() const { return _title; }
    void setTitle(std::string title) { _title = std::move(title); }
    // A page name, optionally followed by "?" and parameters.
    const std::string& link() const { return _link; }
    void setLink(std::string link) { _link = std::move(link); }
    const std::string& params() const { return _params; }
    void setParams(std::string params) { _params = std::move(params); }
    const Value& userInfo() const { return _userInfo; }
    void setUserInfo(Value userInfo) { _userInfo = std::move(userInfo); }
    bool showOrNot() const { return _showOrNot; }
    void setShowOrNot(bool show) { _showOrNot = show; }

    std::string classForCoder() const override { return "KAVMenu"; }
    void encodeWithCoder(NSCoder& coder) const override;
    bool initWithCoder(const NSCoder& coder) override;

private:
    int64_t _m_id { 0 };
    int64_t _m_pid { 0 };
    std::string _icon;
    std::string _title;
    std::string _link;
    std::string _params;
    Value _userInfo;
    bool _showOrNot { false };
};
