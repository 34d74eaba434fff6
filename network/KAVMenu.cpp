/*
 * Fills a menu entry from a dictionary or an archive and writes it to an archive. Both readers
 * pass texts through textOf, so a field of another type becomes an empty string instead of
 * failing. The key names must stay the same in the constructor, encodeWithCoder and initWithCoder,
 * or stored menus lose fields.
 */
#include "network/KAVMenu.h"

namespace {
std::string textOf(const Value& value)
{
    return value.isText() ? *value.text() : std::string();
}
}

KAVMenu::KAVMenu(const ValueDictionary& item)
    : _m_id(item["id"].toInt())
    , _m_pid(item["pid"].toInt())
    , _icon(textOf(item["icon"]))
    , _title(textOf(item["title"]))
    , _link(textOf(item["link"]))
    , _params(textOf(item["params"]))
    , _userInfo(item["userInfo"])
    , _showOrNot(item["showOrNot"].toBool())
{
}

void KAVMenu::encodeWithCoder(NSCoder& coder) const
{
    coder.encodeInteger(_m_id, "id");
    coder.encodeInteger(_m_pid, "pid");
    coder.encodeObject(Value(_icon), "icon");
    coder.encodeObject(Value(_title), "title");
    coder.encodeObject(Value(_link), "link");
    coder.encodeObject(Value(_params), "params");
    // A null userInfo writes no entry, whereas an empty text is written as an empty string.
    if (!_userInfo.isNull())
        coder.encodeObject(_userInfo, "userInfo");
    coder.encodeBool(_showOrNot, "showOrNot");
}

bool KAVMenu::initWithCoder(const NSCoder& coder)
{
    _m_id = coder.decodeIntegerForKey("id");
    _m_pid = coder.decodeIntegerForKey("pid");
    _icon = textOf(coder.decodeObjectForKey("icon"));
    _title = textOf(coder.decodeObjectForKey("title"));
    _link = textOf(coder.decodeObjectForKey("link"));
    _params = textOf(coder.decodeObjectForKey("params"));
    _userInfo = coder.decodeObjectForKey("userInfo");
    _showOrNot = coder.decodeBoolForKey("showOrNot");
    return true;
}
