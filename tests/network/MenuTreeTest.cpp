/*
 * Builds menu trees from decoded record sets and checks their links, lookups, storage and
 * archiving, together with the menu items that the nodes carry. The record-based cases encode
 * rows, decode them into a set, build the tree and compare lists of ids or a text drawing of the
 * links. The root is an extra node with id -1 and no item, so with n records the tree counts n + 1
 * nodes and the first record sits at index 1. Records whose parent ids form loops must still give
 * links that end, because the drawing helper follows them without a guard of its own.
 */
#include "network/KAVMenu.h"
#include "network/KAVParamter.h"
#include "network/KAVTCRS.h"
#include "network/KAVTree.h"
#include "platform/foundation/NSKeyedArchiver.h"
#include "platform/foundation/NSKeyedUnarchiver.h"
#include "sim/RecordSetWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace {

struct MenuRecord {
    int64_t id;
    int64_t pid;
    std::string name;
    // Left out of the braces this is 0, so { 3, 1, "c" } is a shown entry under 1.
    int64_t hidden { 0 };
};

// Encodes the records and decodes them again, so the cells in addRecord must follow the order of
// the addColumn calls. Link and icon are derived from the id: id 3 carries page?id=3 and icon3,
// which lets a test tell whose item a node holds. An empty record list still gives a set; null
// means that the body gave none.
std::shared_ptr<KAVTCRS> menuSet(const std::vector<MenuRecord>& records)
{
    RecordSetWriter writer("sys.menu");
    writer.addColumn(4, "cm_menu_id").addColumn(4, "cm_menu_pid").addColumn(101, "cm_menu_name");
    writer.addColumn(101, "cm_menu_link").addColumn(101, "cm_menu_image").addColumn(4, "cm_menu_ishide");
    for (auto& r : records)
        writer.addRecord({ r.id, r.pid, r.name, "page?id=" + std::to_string(r.id), "icon" + std::to_string(r.id), r.hidden });
    auto sets = KAVTCRS::buildMuTableTCRSWithData(RecordSetWriter::body({ writer }));
    return sets.empty() ? nullptr : sets.front();
}

std::vector<int64_t> ids(const std::vector<std::shared_ptr<KAVTreeNode>>& nodes)
{
    std::vector<int64_t> out;
    for (auto& node : nodes)
        out.push_back(node->uid());
    return out;
}

// The ids reached from a node by its child link, then by its sibling links, depth first.
std::string shape(const std::shared_ptr<KAVTreeNode>& node)
{
    std::string out = std::to_string(node->uid());
    if (node->chileNode()) {
        out += "(";
        // The loop handles the brothers and the recursion handles the children, so shape(child)
        // covers the child's own subtree and not the nodes beside it.
        for (auto child = node->chileNode(); child; child = child->brotherNode())
            out += shape(child) + (child->brotherNode() ? " " : "");
        out += ")";
    }
    return out;
}

// The menu tree is kept in the shared KAVParamter store, so it is reset on both sides of a test: a
// tree stored by one case must not be found by the next.
class MenuTree : public ::testing::Test {
protected:
    void SetUp() override { KAVParamter::resetForTesting(); }
    void TearDown() override { KAVParamter::resetForTesting(); }
};

TEST_F(MenuTree, BuildsFromMenuRecordsKeepingTheirOrder)
{
    auto set = menuSet({ { 1, -1, "行情" }, { 2, -1, "交易", 1 }, { 3, 1, "沪深" }, { 4, 1, "港股" } });
    ASSERT_TRUE(set);
    auto tree = KAVTree::buildMenuTreeWithTCRS(*set);
    EXPECT_EQ(tree->count(), 5);
    EXPECT_EQ(shape(tree->getRootNode()), "-1(1(3 4) 2)");

    auto one = tree->getTreeNodeByNodeId(1);
    ASSERT_TRUE(one && one->mObj());
    EXPECT_EQ(one->mObj()->title(), "行情");
    EXPECT_EQ(one->mObj()->link(), "page?id=1");
    EXPECT_EQ(one->mObj()->icon(), "icon1");
    EXPECT_EQ(one->mObj()->m_pid(), -1);
    EXPECT_TRUE(one->mObj()->showOrNot());
    // Record 2 was written with 1 in cm_menu_ishide; showOrNot is the inverse of that cell.
    EXPECT_FALSE(tree->getTreeNodeByNodeId(2)->mObj()->showOrNot());
    // Node 3 sits two steps below the root, yet its level is -1: building from records does not
    // store the depth there.
    EXPECT_EQ(tree->getTreeNodeByNodeId(3)->level(), -1);
    EXPECT_FALSE(tree->getRootNode()->mObj());
}

TEST_F(MenuTree, Lookups)
{
    auto set = menuSet({ { 1, -1, "a" }, { 2, -1, "b" }, { 3, 1, "c" }, { 4, 1, "d" } });
    auto tree = KAVTree::buildMenuTreeWithTCRS(*set);
    auto root = tree->getRootNode();

    EXPECT_EQ(ids(tree->getNodeChildrens(root)), (std::vector<int64_t> { 1, 2 }));
    // With the flag set, 1 drops out because it has children 3 and 4, and the childless 2 stays.
    EXPECT_EQ(ids(tree->getNodeChildrens(root, true)), (std::vector<int64_t> { 2 }));
    EXPECT_TRUE(tree->getNodeChildrens(nullptr).empty());
    // An unknown id gives nothing at all, while a known node without children, such as 3, gives an
    // empty list.
    EXPECT_FALSE(tree->getChildrensByNodeID(9));
    ASSERT_TRUE(tree->getChildrensByNodeID(3));
    EXPECT_TRUE(tree->getChildrensByNodeID(3)->empty());
    EXPECT_EQ(ids(*tree->getChildrensByNodeID(1)), (std::vector<int64_t> { 3, 4 }));
    // The chain starts with the node asked about and ends with the root.
    EXPECT_EQ(ids(tree->getParentNodesByChileId(3)), (std::vector<int64_t> { 3, 1, -1 }));
    EXPECT_TRUE(tree->getParentNodesByChileId(9).empty());
    EXPECT_EQ(tree->getParentNodeByNodeID(4)->uid(), 1);
    EXPECT_FALSE(tree->getParentNodeByNodeID(9));
    ASSERT_TRUE(tree->getNodeBrothersByNodeID(4));
    EXPECT_EQ(ids(*tree->getNodeBrothersByNodeID(4)), (std::vector<int64_t> { 3, 4 }));
    EXPECT_FALSE(tree->getNodeBrothersByNodeID(9));
    EXPECT_EQ(tree->getNodeAtIndex(2)->uid(), 2);
    EXPECT_FALSE(tree->getNodeAtIndex(5));
    EXPECT_FALSE(tree->getNodeAtIndex(-1));
    // The second argument has to agree with the node's level, which is -1 for nodes built from
    // records, so 0 finds nothing.
    EXPECT_EQ(tree->getTreeNodeByNodeId(3, -1)->uid(), 3);
    EXPECT_FALSE(tree->getTreeNodeByNodeId(3, 0));
}

TEST_F(MenuTree, StartsAtTheSetsCurrentRecord)
{
    auto set = menuSet({ { 1, -1, "a" }, { 2, -1, "b" }, { 3, 1, "c" }, { 4, -1, "d" } });
    // Building reads from the cursor onward. At index 3 just the fourth record is left, so 1, 2
    // and 3 do not appear.
    set->moveToIndex(3);
    auto tree = KAVTree::buildMenuTreeWithTCRS(*set);
    EXPECT_EQ(shape(tree->getRootNode()), "-1(4)");

    auto empty = menuSet({});
    ASSERT_TRUE(empty);
    EXPECT_EQ(KAVTree::buildMenuTreeWithTCRS(*empty)->count(), 1);
}

TEST_F(MenuTree, LoopingRecordsAreLinkedNowhere)
{
    // 7 is its own parent; 8 and 9 lead to each other; -1 would be the root's own child; 5 appears twice,
    // the second time as its own parent. Everything else links as usual, 6 under the first 5.
    auto set = menuSet({ { 1, -1, "a" }, { 7, 7, "self" }, { 5, -1, "e" }, { 8, 9, "x" }, { 9, 8, "y" },
        { -1, -1, "root again" }, { 5, 5, "e again" }, { 6, 5, "f" }, { 2, 1, "b" }, { 10, 7, "under self" } });
    auto tree = KAVTree::buildMenuTreeWithTCRS(*set);
    // Ten records and the root: records that are linked nowhere still count as nodes and can be
    // found by id.
    EXPECT_EQ(tree->count(), 11);
    EXPECT_EQ(shape(tree->getRootNode()), "-1(1(2) 5(6))");
    for (int64_t id : { 7, 8, 9 })
        EXPECT_FALSE(tree->getTreeNodeByNodeId(id)->chileNode() || tree->getTreeNodeByNodeId(id)->brotherNode()) << id;
    // The parent walk follows 9 to 8 and stops there, since the next parent would be 9 again.
    EXPECT_EQ(ids(tree->getParentNodesByChileId(9)), (std::vector<int64_t> { 9, 8 }));
}

TEST_F(MenuTree, ParentCyclesThroughRepeatedIdsStillEnd)
{
    // Each id of 1, 2, 3 appears once at the top and once in a ring 1 -> 3 -> 2 -> 1: linked naively, the
    // three walks from the top would join the ring into a cycle of links.
    auto set = menuSet({ { 1, 3, "r1" }, { 2, 1, "r2" }, { 3, 2, "r3" }, { 2, -1, "t2" }, { 3, -1, "t3" }, { 1, -1, "t1" } });
    auto tree = KAVTree::buildMenuTreeWithTCRS(*set);
    // The three top records are linked in record order, and their copies in the ring are left out.
    EXPECT_EQ(shape(tree->getRootNode()), "-1(2 3 1)");
}

TEST_F(MenuTree, ManyRepeatedIdsBuildQuickly)
{
    // Forty levels of two records each: a walk that re-expanded shared ids would take 2^40 steps.
    std::vector<MenuRecord> records;
    for (int64_t level = 0; level < 40; ++level)
        for (int copy = 0; copy < 2; ++copy)
            records.push_back({ level, level - 1, "n" });
    auto tree = KAVTree::buildMenuTreeWithTCRS(*menuSet(records));
    // One node for each id from 39 down to 0, plus the root, makes 41; the second copies do not
    // lengthen the chain.
    EXPECT_EQ(ids(tree->getParentNodesByChileId(39)).size(), 41u);
    EXPECT_EQ(tree->getNodeChildrens(tree->getTreeNodeByNodeId(38)).size(), 2u);
}

TEST_F(MenuTree, InsertAndRemove)
{
    KAVTree tree;
    EXPECT_EQ(tree.count(), 0);
    EXPECT_FALSE(tree.getRootNode());
    // A null root is replaced by a default one with id -1.
    tree.setRootNode(nullptr);
    EXPECT_EQ(tree.getRootNode()->uid(), -1);
    // Without an explicit id the nodes are numbered in order of insertion, here 0 and then 1. The
    // number passed is the parent id, so the second item goes under the first.
    tree.insertObject(std::make_shared<KAVMenu>(), -1);
    tree.insertObject(std::make_shared<KAVMenu>(), 0);
    tree.insertObject(nullptr, 40, 0, 2);
    EXPECT_EQ(tree.getNodeAtIndex(1)->uid(), 0);
    EXPECT_EQ(tree.getNodeAtIndex(2)->uid(), 1);
    // The nodes carry parent ids; buildTree has to run before shape can follow child and brother
    // links.
    tree.buildTree();
    EXPECT_EQ(shape(tree.getRootNode()), "-1(0(1 40))");
    // Just the node inserted with level 2 goes, so the count falls from 4 to 3 and a second call
    // finds nothing to remove.
    EXPECT_TRUE(tree.removeNodeByLevel(2));
    EXPECT_FALSE(tree.removeNodeByLevel(2));
    EXPECT_EQ(tree.count(), 3);
    EXPECT_EQ(tree.sizeWithoutRoot(), 2);
}

TEST_F(MenuTree, MenuTreeLivesInTheSessionStore)
{
    EXPECT_FALSE(KAVTree::menuTree());
    auto tree = KAVTree::initWithRoot(nullptr);
    KAVTree::setMenuTree(tree);
    // Setting null leaves the stored tree in place; it does not clear it.
    KAVTree::setMenuTree(nullptr);
    EXPECT_EQ(KAVTree::menuTree(), tree);
    EXPECT_EQ(KAVParamter::shareParamter().getObjectForKey<KAVTree>("userMenuGet"), tree);
}

TEST_F(MenuTree, ArchiveKeepsNodesAndItems)
{
    auto tree = KAVTree::buildMenuTreeWithTCRS(*menuSet({ { 1, -1, "行情" }, { 3, 1, "沪深", 1 }, { 4, 1, "港股" }, { 2, -1, "交易" } }));
    auto data = NSKeyedArchiver::archivedDataWithRootObject(*tree);
    ASSERT_TRUE(data);
    auto back = NSKeyedUnarchiver::unarchivedObjectOfClass<KAVTree>(*data);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->count(), 5);
    EXPECT_EQ(shape(back->getRootNode()), "-1(1(3 4) 2)");
    // Nodes come back in record order, not id order: index 2 is the second record, whose id is 3.
    auto three = back->getNodeAtIndex(2);
    EXPECT_EQ(std::tuple(three->uid(), three->puid(), three->level()), std::tuple(3, 1, -1));
    ASSERT_TRUE(three->mObj());
    EXPECT_EQ(three->mObj()->title(), "沪深");
    EXPECT_EQ(three->mObj()->link(), "page?id=3");
    EXPECT_FALSE(three->mObj()->showOrNot());
    EXPECT_FALSE(back->getRootNode()->mObj());

    // The node's own keys, as 32-bit numbers.
    NSCoder coder;
    tree->getNodeAtIndex(1)->encodeWithCoder(coder);
    EXPECT_EQ(coder.encodedKeys().keys(), (std::vector<std::string> { "uid", "level", "puid", "data", "chile", "brother" }));
}

TEST(KAVMenu, FromItemDictionaryAndCopy)
{
    // The id is given as text and the pid as a number; both must come out as integers.
    ValueDictionary item { { "id", "12" }, { "pid", 3 }, { "title", "自选" }, { "showOrNot", true },
        { "link", "zixuan?x=1" }, { "userInfo", ValueDictionary { { "k", 1 } } } };
    auto menu = KAVMenu::initWithItem(item);
    EXPECT_EQ(menu->m_id(), 12);
    EXPECT_EQ(menu->m_pid(), 3);
    EXPECT_EQ(menu->title(), "自选");
    EXPECT_EQ(menu->link(), "zixuan?x=1");
    EXPECT_TRUE(menu->showOrNot());
    EXPECT_EQ(menu->icon(), "");
    EXPECT_EQ(menu->userInfo()["k"], Value(1));

    auto copy = menu->copy();
    EXPECT_NE(copy, menu);
    EXPECT_EQ(copy->m_id(), 12);
    EXPECT_EQ(copy->link(), "zixuan?x=1");

    KAVMenu empty(ValueDictionary {});
    // A missing showOrNot reads as false, so an item made from an empty dictionary is hidden.
    EXPECT_EQ(empty.m_id(), 0);
    EXPECT_FALSE(empty.showOrNot());
}

} // namespace
