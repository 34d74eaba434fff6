/*
 * Archives a node together with everything its links lead to: encoding the first child and the
 * next sibling in turn encodes theirs, so one node can carry a whole subtree and the siblings
 * after it.
 */
#include "network/KAVTreeNode.h"

void KAVTreeNode::encodeWithCoder(NSCoder& coder) const
{
    // Ids and level are narrowed to 32 bits, so only values in that range come back unchanged.
    coder.encodeInteger(static_cast<int32_t>(_uid), "uid");
    coder.encodeInteger(static_cast<int32_t>(_level), "level");
    coder.encodeInteger(static_cast<int32_t>(_puid), "puid");
    if (_mObj)
        coder.encodeObject(*_mObj, "data");
    if (_chileNode)
        coder.encodeObject(*_chileNode, "chile");
    if (_brotherNode)
        coder.encodeObject(*_brotherNode, "brother");
}

bool KAVTreeNode::initWithCoder(const NSCoder& coder)
{
    _uid = static_cast<int32_t>(coder.decodeIntegerForKey("uid"));
    _level = static_cast<int32_t>(coder.decodeIntegerForKey("level"));
    _puid = static_cast<int32_t>(coder.decodeIntegerForKey("puid"));
    _mObj = coder.decodeObjectOfClass<KAVMenu>("data");
    _chileNode = coder.decodeObjectOfClass<KAVTreeNode>("chile");
    _brotherNode = coder.decodeObjectOfClass<KAVTreeNode>("brother");
    return true;
}
