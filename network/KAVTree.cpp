/*
 * Keeps menu items in a flat list and links them into a tree by matching each item's parent id to
 * another item's id. Nodes are inserted first and buildTree runs afterwards; until then the child
 * and sibling queries find no links. Lookups by id and walks towards the root scan the list, while
 * walks down follow the links, so a change to the list does not show in the links by itself. The
 * list owns the nodes, and the links share that ownership.
 */
#include "network/KAVTree.h"

#include "network/KAVParamter.h"
#include "network/KAVTCRS.h"

#include <map>
#include <set>
#include <unordered_set>

namespace {
constexpr const char* kMenuTreeKey = "userMenuGet";

std::shared_ptr<KAVTreeNode> makeNode(std::shared_ptr<KAVMenu> payload, int64_t uid, int64_t puid, int64_t level)
{
    auto node = std::make_shared<KAVTreeNode>();
    node->setMObj(std::move(payload));
    node->setUid(uid);
    node->setPuid(puid);
    node->setLevel(level);
    return node;
}
}

std::shared_ptr<KAVTree> KAVTree::initWithRoot(std::shared_ptr<KAVMenu> payload)
{
    auto tree = std::make_shared<KAVTree>();
    // The root is its own parent by id (-1 and -1), so a top-level item is one whose parent id is
    // -1.
    tree->m_vectNodes.push_back(makeNode(std::move(payload), -1, -1, -1));
    return tree;
}

std::shared_ptr<KAVTree> KAVTree::menuTree()
{
    return KAVParamter::shareParamter().getObjectForKey<KAVTree>(kMenuTreeKey);
}

void KAVTree::setMenuTree(std::shared_ptr<KAVTree> tree)
{
    if (tree)
        KAVParamter::shareParamter().setObject(std::move(tree), kMenuTreeKey);
}

// The set's cursor is left at the end, so a second call on the same set without moving it back
// gives a tree with only a root.
std::shared_ptr<KAVTree> KAVTree::buildMenuTreeWithTCRS(KAVTCRS& set)
{
    auto tree = initWithRoot(nullptr);
    // From the current record on: the caller may have consumed some records already. A cursor before the
    // first record reads no record there.
    for (; !set.isEOF(); set.fetchNext()) {
        if (set.currentRecord() < 0)
            continue;
        auto item = std::make_shared<KAVMenu>();
        item->setM_id(set.toIntWithFieldName("cm_menu_id"));
        item->setM_pid(set.toIntWithFieldName("cm_menu_pid"));
        item->setTitle(set.toStringWithFieldName("cm_menu_name").value_or(""));
        item->setLink(set.toStringWithFieldName("cm_menu_link").value_or(""));
        item->setIcon(set.toStringWithFieldName("cm_menu_image").value_or(""));
        // The column tells whether to hide, the item whether to show, so 0 turns into true.
        item->setShowOrNot(set.toIntWithFieldName("cm_menu_ishide") == 0);
        // Level is only a tag here: each item gets -1 whatever its depth.
        tree->insertObject(item, item->m_id(), item->m_pid(), -1);
    }
    // Linking waits for the last record because a child may come before its parent in the set.
    tree->buildTree();
    return tree;
}

void KAVTree::setRootNode(std::shared_ptr<KAVMenu> payload)
{
    // An existing root keeps its ids and links; only its payload is replaced.
    if (m_vectNodes.empty())
        m_vectNodes.push_back(makeNode(std::move(payload), -1, -1, -1));
    else
        m_vectNodes.front()->setMObj(std::move(payload));
}

KAVTree::NodePtr KAVTree::getNodeAtIndex(int64_t index) const
{
    if (index < 0 || index >= count())
        return nullptr;
    return m_vectNodes[static_cast<size_t>(index)];
}

void KAVTree::insertObject(std::shared_ptr<KAVMenu> payload, int64_t uid, int64_t puid, int64_t level)
{
    m_vectNodes.push_back(makeNode(std::move(payload), uid, puid, level));
}

void KAVTree::insertObject(std::shared_ptr<KAVMenu> payload, int64_t puid)
{
    // The uid is taken before the append: with just a root the first node gets 0, the next 1. On
    // an empty list it gets -1 and becomes entry 0, the root.
    insertObject(std::move(payload), sizeWithoutRoot(), puid, -1);
}

std::vector<bool> KAVTree::loopingNodes() const
{
    // The ids form a graph with an edge from each node's id to its parent id (the root left out). A node
    // loops when its own edge lies on a cycle, that is when its id can be reached from its parent id.
    std::map<int64_t, std::vector<int64_t>> parentsOf;
    // An id can occur on several nodes, so one id may lead to several parent ids.
    for (size_t i = 1; i < m_vectNodes.size(); ++i)
        parentsOf[m_vectNodes[i]->uid()].push_back(m_vectNodes[i]->puid());

    std::map<int64_t, std::set<int64_t>> reachableFrom;
    // Results are kept per starting id, so siblings share one walk. The returned reference stays
    // valid because a std::map does not move its entries on later inserts.
    auto reachable = [&](int64_t start) -> const std::set<int64_t>& {
        auto found = reachableFrom.find(start);
        if (found != reachableFrom.end())
            return found->second;
        // The start counts as reached, which makes a node that names itself as parent (uid 4, puid
        // 4) a looping one.
        std::set<int64_t> seen { start };
        std::vector<int64_t> pending { start };
        while (!pending.empty()) {
            int64_t id = pending.back();
            pending.pop_back();
            auto edges = parentsOf.find(id);
            if (edges == parentsOf.end())
                continue;
            for (int64_t parent : edges->second)
                if (seen.insert(parent).second)
                    pending.push_back(parent);
        }
        return reachableFrom.emplace(start, std::move(seen)).first->second;
    };

    std::vector<bool> looping(m_vectNodes.size(), false);
    // With 5 under 6 and 6 under 5, both loop. A node 7 under 5 does not, since 7 cannot be
    // reached from 5, but from the root it stays unlinked because 5 is never visited.
    for (size_t i = 1; i < m_vectNodes.size(); ++i)
        looping[i] = reachable(m_vectNodes[i]->puid()).count(m_vectNodes[i]->uid()) != 0;
    return looping;
}

void KAVTree::buildTree(const NodePtr& node)
{
    if (m_vectNodes.size() < 2)
        return;
    const std::vector<bool> looping = loopingNodes();
    // Without looping nodes the parent ids form no cycle, so the children of an id are the same wherever
    // it is met; each node is expanded once, which also keeps shared ids from multiplying the work.
    std::unordered_set<const KAVTreeNode*> expanded;
    // An explicit stack replaces recursion, so a deep menu cannot exhaust the call stack. Raw
    // pointers suffice while the list holds the nodes.
    std::vector<KAVTreeNode*> pending { node ? node.get() : m_vectNodes.front().get() };
    while (!pending.empty()) {
        KAVTreeNode* parent = pending.back();
        pending.pop_back();
        if (!expanded.insert(parent).second)
            continue;
        // The first match becomes the parent's first child and each later one the sibling of the
        // match before. For 1 under the root and 2 and 3 under 1: root to 1, 1 to 2, then 2 to 3.
        KAVTreeNode* previous = nullptr;
        for (size_t i = 1; i < m_vectNodes.size(); ++i) {
            const NodePtr& child = m_vectNodes[i];
            if (child->puid() != parent->uid() || looping[i])
                continue;
            if (previous)
                previous->setBrotherNode(child);
            else
                parent->setChileNode(child);
            previous = child.get();
            pending.push_back(child.get());
        }
    }
}

KAVTree::NodePtr KAVTree::getTreeNodeByNodeId(int64_t uid) const
{
    for (auto& node : m_vectNodes)
        if (node->uid() == uid)
            return node;
    return nullptr;
}

KAVTree::NodePtr KAVTree::getTreeNodeByNodeId(int64_t uid, int64_t level) const
{
    for (auto& node : m_vectNodes)
        if (node->uid() == uid && node->level() == level)
            return node;
    return nullptr;
}

KAVTree::NodeList KAVTree::getNodeChildrens(const NodePtr& node, bool needGrand) const
{
    NodeList children;
    if (!node)
        return children;
    std::unordered_set<const KAVTreeNode*> seen;
    // The set of visited nodes ends the walk if the sibling links ever form a ring.
    for (auto child = node->chileNode(); child && seen.insert(child.get()).second; child = child->brotherNode())
        if (!needGrand || !child->chileNode())
            children.push_back(child);
    return children;
}

std::optional<KAVTree::NodeList> KAVTree::getChildrensByNodeID(int64_t uid) const
{
    auto node = getTreeNodeByNodeId(uid);
    // Nothing means an unknown id, whereas a known node without children gives an empty list.
    if (!node)
        return std::nullopt;
    return getNodeChildrens(node);
}

KAVTree::NodePtr KAVTree::getParentNodeByNodeID(int64_t uid) const
{
    auto node = getTreeNodeByNodeId(uid);
    // For the root this finds the root itself, as its parent id is its own id.
    return node ? getTreeNodeByNodeId(node->puid()) : nullptr;
}

KAVTree::NodeList KAVTree::getParentNodesByChileId(int64_t uid) const
{
    NodeList chain;
    std::unordered_set<const KAVTreeNode*> listed;
    // The root would follow itself forever, so the walk stops at the first node already listed: 2
    // under 1 gives 2, 1, root.
    for (auto node = getTreeNodeByNodeId(uid); node && listed.insert(node.get()).second; node = getTreeNodeByNodeId(node->puid()))
        chain.push_back(node);
    return chain;
}

std::optional<KAVTree::NodeList> KAVTree::getNodeBrothers(const NodePtr& node) const
{
    if (!node)
        return std::nullopt;
    // The parent is found by id but its children by links, so the tree must have been built. Asked
    // about the root, this returns the root's children.
    auto parent = getTreeNodeByNodeId(node->puid());
    if (!parent)
        return std::nullopt;
    return getNodeChildrens(parent);
}

std::optional<KAVTree::NodeList> KAVTree::getNodeBrothersByNodeID(int64_t uid) const
{
    return getNodeBrothers(getTreeNodeByNodeId(uid));
}

bool KAVTree::removeNodeByLevel(int64_t level)
{
    // The root is not exempt: level -1 also removes it.
    return std::erase_if(m_vectNodes, [level](const NodePtr& node) { return node->level() == level; }) != 0;
}

void KAVTree::encodeWithCoder(NSCoder& coder) const
{
    coder.encodeObjects(m_vectNodes, "data");
}

bool KAVTree::initWithCoder(const NSCoder& coder)
{
    // Without a stored list the tree is empty and has no root, yet decoding still reports success;
    // setRootNode can then create one.
    m_vectNodes = coder.decodeArrayOfObjectsOfClass<KAVTreeNode>("data").value_or(NodeList {});
    return true;
}
