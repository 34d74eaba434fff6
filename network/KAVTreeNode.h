#pragma once
// One node of a KAVTree: its id, its parent's id, a level tag, a menu item as payload, and the links to
// its first child and next sibling. A fresh node has all numbers 0 and no payload or links.
#include "network/KAVMenu.h"
#include "platform/foundation/NSCoder.h"

#include <cstdint>
#include <memory>

class KAVTreeNode : public NSCoding {
public:
    int64_t uid() const { return _uid; }
    void setUid(int64_t uid) { _uid = uid; }
    int64_t puid() const { return _puid; }
    void setPuid(int64_t puid) { _puid = puid; }
    int64_t level() const { return _level; }
    void setLevel(int64_t level) { _level = level; }
    const std::shared_ptr<KAVMenu>& mObj() const { return _mObj; }
    void setMObj(std::shared_ptr<KAVMenu> object) { _mObj = std::move(object); }
    const std::shared_ptr<KAVTreeNode>& chileNode() const { return _chileNode; }
    void setChileNode(std::shared_ptr<KAVTreeNode> node) { _chileNode = std::move(node); }
    const std::shared_ptr<KAVTreeNode>& brotherNode() const { return _brotherNode; }
    void setBrotherNode(std::shared_ptr<KAVTreeNode> node) { _brotherNode = std::move(node); }

    // Ids and level as 32-bit integers under "uid", "puid" and "level"; payload, first child and next
    // sibling under "data", "chile" and "brother", each only when present.
    std::string classForCoder() const override { return "KAVTreeNode"; }
    void encodeWithCoder(NSCoder& coder) const override;
    bool initWithCoder(const NSCoder& coder) override;

private:
    int64_t _uid { 0 };
    int64_t _puid { 0 };
    int64_t _level { 0 };
    std::shared_ptr<KAVMenu> _mObj;
    std::shared_ptr<KAVTreeNode> _chileNode;
    std::shared_ptr<KAVTreeNode> _brotherNode;
};
