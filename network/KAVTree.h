#pragma once
// An ordered list of KAVTreeNode whose entry 0 is the root; children are linked through the nodes'
// first-child and next-sibling links by buildTree. The process-wide menu tree, built from the server's
// "sys.menu" record set, lives in the session store. Main thread only.
#include "network/KAVTreeNode.h"
#include "platform/foundation/NSCoder.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class KAVTCRS;

class KAVTree : public NSCoding {
public:
    using NodePtr = std::shared_ptr<KAVTreeNode>;
    using NodeList = std::vector<NodePtr>;

    KAVTree() = default;
    // A tree holding only its root {uid -1, puid -1, level -1, payload}.
    static std::shared_ptr<KAVTree> initWithRoot(std::shared_ptr<KAVMenu> payload);

    // The menu tree of the session store; nullptr before a menu was loaded.
    static std::shared_ptr<KAVTree> menuTree();
    // Installs the menu tree; nullptr leaves the installed one in place.
    static void setMenuTree(std::shared_ptr<KAVTree> tree);
    // A linked tree of the records from the set's current record to its end ("cm_menu_id",
    // "cm_menu_pid", "cm_menu_name", "cm_menu_link", "cm_menu_image", "cm_menu_ishide").
    static std::shared_ptr<KAVTree> buildMenuTreeWithTCRS(KAVTCRS& set);

    void setRootNode(std::shared_ptr<KAVMenu> payload);
    NodePtr getRootNode() const { return m_vectNodes.empty() ? nullptr : m_vectNodes.front(); }
    NodePtr getNodeAtIndex(int64_t index) const;
    int64_t count() const { return static_cast<int64_t>(m_vectNodes.size()); }
    int64_t sizeWithoutRoot() const { return count() - 1; }
    const NodeList& nodes() const { return m_vectNodes; }

    void insertObject(std::shared_ptr<KAVMenu> payload, int64_t uid, int64_t puid, int64_t level);
    // Appends a node whose uid is sizeWithoutRoot() before the append, with level -1.
    void insertObject(std::shared_ptr<KAVMenu> payload, int64_t puid);

    // Links the children of the node (the root when nullptr) and of their descendants, in list order.
    // A node whose chain of parent ids leads back to its own id is linked nowhere.
    void buildTree(const NodePtr& node = nullptr);

    // The first node in list order with that uid (and level).
    NodePtr getTreeNodeByNodeId(int64_t uid) const;
    NodePtr getTreeNodeByNodeId(int64_t uid, int64_t level) const;
    // The first child and its chain of next siblings; with needGrand only those without children.
    NodeList getNodeChildrens(const NodePtr& node, bool needGrand = false) const;
    // Nothing when no node has the id.
    std::optional<NodeList> getChildrensByNodeID(int64_t uid) const;
    NodePtr getParentNodeByNodeID(int64_t uid) const;
    // The node, its parent, grandparent ... up to the root, none twice; empty when the id is absent.
    NodeList getParentNodesByChileId(int64_t uid) const;
    // The children of the node's parent (the node among them); nothing when it has no parent.
    std::optional<NodeList> getNodeBrothers(const NodePtr& node) const;
    std::optional<NodeList> getNodeBrothersByNodeID(int64_t uid) const;
    // Drops every node of that level from the list (links stay); true when one was dropped.
    bool removeNodeByLevel(int64_t level);

    // The node list under "data".
    std::string classForCoder() const override { return "KAVTree"; }
    void encodeWithCoder(NSCoder& coder) const override;
    bool initWithCoder(const NSCoder& coder) override;

private:
    // Per list index: whether the node's parent chain leads back to its own id.
    std::vector<bool> loopingNodes() const;

    NodeList m_vectNodes;
};
