/*
 * Tests the tree node class through a subclass that writes each hook call as a text line into a
 * journal the test owns, so each test can compare the exact order of notifications with an
 * expected list. A fixture builds a fixed eight-node tree, clears the journal, and deletes the
 * root at teardown, which frees every node still attached. The tests cover structure queries,
 * traversals in both directions, order tests, searches by class, moves and their hook sequences,
 * refused moves, and the order in which nodes are deleted.
 */
#include "cuNode.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "cuException.h"

namespace nuvra {
namespace {

// A node with a name that writes every hook it receives into a shared journal.
class TJournalNode : public TNode {
 public:
  // AJournal may be null, and Write then drops entries; the index tests use this for nodes whose
  // hooks they do not check. The journal is not owned by the node.
  TJournalNode(std::string AName, std::vector<std::string>* AJournal) : FName(std::move(AName)), FJournal(AJournal) {}
  // This runs before the base destructor frees the sub-nodes, so "deleted X" comes before any
  // entry caused by freeing X's sub-nodes.
  ~TJournalNode() override { Write("deleted " + FName); }

  const std::string& Name() const { return FName; }
  // When set, DoSubInserting throws after logging, so a test can check that a refused insert
  // leaves the tree as it was.
  bool RefuseInserts = false;

 protected:
  // Logs only the job and the first parameter, and always reports success; a bare TNode's
  // ProcessSelf returns false instead.
  bool DoProcess(std::intptr_t AJob, std::intptr_t AParam1, std::intptr_t AParam2) override {
    Write("process " + FName + " " + std::to_string(AJob) + " " + std::to_string(AParam1));
    return true;
  }
  void DoLocationChanged() override { Write("located " + FName); }
  void DoSubChanged(TNode* AAdded, TNode* ARemoved) override {
    Write("sub " + FName + " +" + NameOf(AAdded) + " -" + NameOf(ARemoved));
  }
  // The entry is written before the throw, so a refused insert still leaves its "inserting" line
  // in the journal.
  void DoSubInserting(TNode* ANode, TNode* AInsertBefore) override {
    Write("inserting " + FName + " " + NameOf(ANode) + " before " + NameOf(AInsertBefore));
    if (RefuseInserts) throw EInvalidOperation("refused");
  }
  // The refusal tests expect an empty journal, so placements that would break the tree must be
  // rejected before this hook runs.
  void DoLocationChanging(TNode* ANewOwner, TNode* AInsertBefore) override {
    Write("changing " + FName);
    TNode::DoLocationChanging(ANewOwner, AInsertBefore);
  }

 private:
  // Gives "nil" for null and for any node that is not a TJournalNode. This includes a node whose
  // derived destructor has already run, because the dynamic type is then the base class.
  static std::string NameOf(TNode* ANode) {
    auto* named = dynamic_cast<TJournalNode*>(ANode);
    return named != nullptr ? named->FName : "nil";
  }
  void Write(const std::string& AEntry) {
    if (FJournal != nullptr) FJournal->push_back(AEntry);
  }

  std::string FName;
  std::vector<std::string>* FJournal;
};

// Same behaviour under a distinct class, so a class filter can pick out this node alone.
class TOtherNode : public TJournalNode {
 public:
  using TJournalNode::TJournalNode;
};

using TLines = std::vector<std::string>;

// Each created node is kept by name in FNodes, so tests can reach it through N. Only FRoot is
// deleted here, and deleting it frees the attached nodes through ownership.
class NodeTree : public ::testing::Test {
 protected:
  // Builds the tree  R( a( a1 a2( a21 ) ) b c( c1 ) )  without journal entries.
  void SetUp() override {
    FRoot = Make("R");
    Under("a", "R");
    Under("a1", "a");
    Under("a2", "a");
    Under("a21", "a2");
    Under("b", "R");
    Under("c", "R");
    Under("c1", "c");
    // Drops the entries logged while the tree was built, so each test's journal starts empty.
    FJournal.clear();
  }
  // A test that detaches a node takes it out of this cleanup and has to delete it itself.
  void TearDown() override { delete FRoot; }

  TJournalNode* Make(const std::string& AName) {
    auto* node = new TJournalNode(AName, &FJournal);
    FNodes[AName] = node;
    return node;
  }
  TJournalNode* Under(const std::string& AName, const std::string& AOwner) {
    TJournalNode* node = Make(AName);
    // SetOwner appends, so the SetUp order produces the sibling order a, b, c under R.
    node->SetOwner(N(AOwner));
    return node;
  }
  // map::at throws std::out_of_range for a name that was never created.
  TJournalNode* N(const std::string& AName) { return FNodes.at(AName); }

  static TLines Names(const std::vector<TNode*>& ANodes) {
    TLines names;
    // Callers must pass only TJournalNode pointers or null, because the cast is not checked.
    for (TNode* node : ANodes) names.push_back(node != nullptr ? static_cast<TJournalNode*>(node)->Name() : "nil");
    return names;
  }
  static TLines SubNames(TNode* AOwner) {
    std::vector<TNode*> subs;
    AOwner->CollectSub(subs, false);
    return Names(subs);
  }
  // With ASelf set, CallbackSelfAndSub is used and ARecurse is ignored. Otherwise CallbackSub
  // visits all descendants, or only the direct sub-nodes when ARecurse is false.
  static TLines Visit(TNode* ANode, bool ASelf, bool AGoForward, bool ARecurse = true) {
    std::vector<TNode*> visited;
    const TNodeCallback record = [&](TNode* AVisited, std::intptr_t, std::intptr_t) { visited.push_back(AVisited); };
    if (ASelf)
      ANode->CallbackSelfAndSub(record, 0, 0, AGoForward);
    else
      ANode->CallbackSub(record, 0, 0, AGoForward, ARecurse);
    return Names(visited);
  }

  TJournalNode* FRoot = nullptr;
  std::map<std::string, TJournalNode*> FNodes;
  TLines FJournal;
};

// The fixture tree in pre-order: each node comes before its sub-nodes, and siblings run left to
// right. Each node's AbsoluteIndex equals its position in this list.
const TLines cPreOrder = {"R", "a", "a1", "a2", "a21", "b", "c", "c1"};

TEST_F(NodeTree, StructureProperties) {
  EXPECT_EQ(FRoot->SubCount(), 3);
  EXPECT_EQ(FRoot->Sub(1), N("b"));
  // Indices out of range, on either side, give null rather than throwing.
  EXPECT_EQ(FRoot->Sub(3), nullptr);
  EXPECT_EQ(FRoot->Sub(-1), nullptr);
  EXPECT_EQ(N("c")->IndexInOwner(), 2);
  // A root has no owner, so it reports index -1 and level 0.
  EXPECT_EQ(FRoot->IndexInOwner(), -1);
  EXPECT_EQ(N("a21")->Level(), 3);
  EXPECT_EQ(FRoot->Level(), 0);
  EXPECT_EQ(N("a21")->RootOwner(), FRoot);
  EXPECT_EQ(FRoot->RootOwner(), FRoot);
  EXPECT_EQ(FRoot->LastAbsoluteSub(), N("c1"));
  EXPECT_EQ(N("b")->LastAbsoluteSub(), nullptr);
  EXPECT_TRUE(FRoot->IsOwnerOf(N("a21")));
  // IsOwnerOf is strict: a node does not count as its own owner.
  EXPECT_FALSE(N("a21")->IsOwnerOf(N("a21")));
  EXPECT_FALSE(N("b")->IsOwnerOf(N("a21")));
}

TEST_F(NodeTree, ForwardTraversalIsPreOrderAndBackwardIsItsExactReverse) {
  const TLines forward = Visit(FRoot, true, true);
  EXPECT_EQ(forward, cPreOrder);
  const TLines backward = Visit(FRoot, true, false);
  // The exact reverse means sub-nodes come before their owner and the last sibling comes first.
  EXPECT_EQ(backward, TLines(forward.rbegin(), forward.rend()));
  const TLines subForward = Visit(FRoot, false, true);
  EXPECT_EQ(subForward, TLines(cPreOrder.begin() + 1, cPreOrder.end()));
  const TLines subBackward = Visit(FRoot, false, false);
  EXPECT_EQ(subBackward, TLines(subForward.rbegin(), subForward.rend()));
  // Without recursion only the direct sub-nodes are visited, still in sibling order.
  EXPECT_EQ(Visit(FRoot, false, true, false), (TLines{"a", "b", "c"}));
  EXPECT_EQ(Visit(FRoot, false, false, false), (TLines{"c", "b", "a"}));
}

TEST_F(NodeTree, OwnerTraversalsClimbToTheRoot) {
  std::vector<TNode*> visited;
  const TNodeCallback record = [&](TNode* ANode, std::intptr_t, std::intptr_t) { visited.push_back(ANode); };
  N("a21")->CallbackOwners(record, 0, 0);
  EXPECT_EQ(Names(visited), (TLines{"a2", "a", "R"}));
  visited.clear();
  N("a21")->CallbackSelfAndOwners(record, 0, 0);
  EXPECT_EQ(Names(visited), (TLines{"a21", "a2", "a", "R"}));
}

TEST_F(NodeTree, ProcessHandsTheJobToEveryVisitedNode) {
  // Visits a and its descendants in pre-order and logs job 5 with first parameter 6 for each. b, c
  // and R are outside the subtree and are not processed.
  N("a")->ProcessSelfAndSub(5, 6, 0, true);
  EXPECT_EQ(FJournal, (TLines{"process a 5 6", "process a1 5 6", "process a2 5 6", "process a21 5 6"}));
  FJournal.clear();
  // Owners are processed nearest first, and the starting node a21 is not included.
  N("a21")->ProcessOwners(1, 0, 0);
  EXPECT_EQ(FJournal, (TLines{"process a2 1 0", "process a 1 0", "process R 1 0"}));
  EXPECT_TRUE(N("b")->ProcessSelf(2, 0, 0));
  EXPECT_FALSE(TNode().ProcessSelf(2, 0, 0));
}

TEST_F(NodeTree, AbsoluteStepsWalkThePreOrder) {
  TLines forward;
  // Stepping NextAbsolute from the root reaches every node in pre-order and gives null after c1.
  for (TNode* node = FRoot; node != nullptr; node = node->NextAbsolute()) forward.push_back(Names({node})[0]);
  EXPECT_EQ(forward, cPreOrder);
  TLines backward;
  // PreviousAbsolute from the last node walks back up through the root and then gives null.
  for (TNode* node = N("c1"); node != nullptr; node = node->PreviousAbsolute()) backward.push_back(Names({node})[0]);
  EXPECT_EQ(backward, TLines(cPreOrder.rbegin(), cPreOrder.rend()));
  for (std::size_t i = 0; i < cPreOrder.size(); ++i)
    EXPECT_EQ(N(cPreOrder[i])->AbsoluteIndex(), static_cast<std::intptr_t>(i));
}

TEST_F(NodeTree, OrderTestsFollowSiblingAndPreOrder) {
  EXPECT_TRUE(N("a")->IsBefore(N("c")));
  // IsBefore treats null as lying after any node.
  EXPECT_TRUE(N("a")->IsBefore(nullptr));
  EXPECT_FALSE(N("c")->IsBefore(N("a")));
  EXPECT_FALSE(N("a")->IsBefore(N("a")));
  // Unlike pre-order, IsBefore reports false when comparing a node with its own sub-node a1.
  EXPECT_FALSE(N("a")->IsBefore(N("a1")));
  // Checks every pair except those involving the root, including each node against itself, where
  // the result must be false.
  for (std::size_t i = 1; i < cPreOrder.size(); ++i)
    for (std::size_t j = 1; j < cPreOrder.size(); ++j)
      EXPECT_EQ(N(cPreOrder[i])->IsAbsoluteBefore(N(cPreOrder[j])), i < j) << cPreOrder[i] << " vs " << cPreOrder[j];
  EXPECT_TRUE(FRoot->IsAbsoluteBefore(N("a")));
  EXPECT_FALSE(N("a")->IsAbsoluteBefore(FRoot));
}

TEST_F(NodeTree, CollectionsAndSearchesSelectByClass) {
  // Placed under a21, o is freed with the root at teardown.
  auto* other = new TOtherNode("o", &FJournal);
  other->SetOwner(N("a21"));
  std::vector<TNode*> found;
  // IsNodeOf<TOtherNode> works as a class filter that only o passes.
  FRoot->CollectSelfAndSub(found, IsNodeOf<TOtherNode>);
  EXPECT_EQ(Names(found), (TLines{"o"}));
  found.clear();
  other->CollectOwners(found);
  EXPECT_EQ(Names(found), (TLines{"a21", "a2", "a", "R"}));
  found.clear();
  other->CollectSelfAndOwners(found, IsNodeOf<TOtherNode>);
  EXPECT_EQ(Names(found), (TLines{"o"}));
  // FindOwnerByClassType skips the node itself, so it gives null here, while the SelfOr variant
  // returns o.
  EXPECT_EQ(other->FindOwnerByClassType(IsNodeOf<TOtherNode>), nullptr);
  EXPECT_EQ(other->FindSelfOrOwnerByClassType(IsNodeOf<TOtherNode>), other);
  // A null filter accepts any class, which gives the nearest owner.
  EXPECT_EQ(other->FindOwnerByClassType(nullptr), N("a21"));
  EXPECT_EQ(other->FindOwnerWithItfAccepted<TJournalNode>(), N("a21"));

  TNode* only = nullptr;
  // a21 has exactly one sub-node, o, and it passes the filter, so the out-parameter is set to it.
  EXPECT_TRUE(N("a21")->ContainsOnly(IsNodeOf<TOtherNode>, only));
  EXPECT_EQ(only, other);
  // a has two sub-nodes, so the call fails and resets the out-parameter to null even though it
  // held o.
  EXPECT_FALSE(N("a")->ContainsOnly(nullptr, only));
  EXPECT_EQ(only, nullptr);
  EXPECT_FALSE(N("c")->ContainsOnly(IsNodeOf<TOtherNode>, only));
}

// Describes one FindNext call on node a. A null Current means there is no current candidate, and a
// null Expected means no result.
struct TFindNextCase {
  const char* Current;  // nullptr for none
  bool Forward;
  bool Cyclic;
  const char* Expected;  // nullptr for none
};

// Example: without Cyclic, stepping past either end gives null; with it, the search wraps around.
// From no current node, a forward search starts at a, and a backward search gives a21 only when
// cyclic. A current node outside the candidates, b, restarts at the first.
TEST_F(NodeTree, FindNextStepsThroughTheCandidates) {
  // The candidates under "a" are a, a1, a2, a21.
  const TFindNextCase cases[] = {
      {"a1", true, false, "a2"},     {"a21", true, false, nullptr}, {"a21", true, true, "a"},
      {nullptr, true, false, "a"},   {nullptr, true, true, "a"},    {"a", false, false, nullptr},
      {"a", false, true, "a21"},     {"a2", false, false, "a1"},    {nullptr, false, false, nullptr},
      {nullptr, false, true, "a21"}, {"b", true, false, "a"},
  };
  for (const auto& c : cases) {
    TNode* current = c.Current != nullptr ? N(c.Current) : nullptr;
    TNode* expected = c.Expected != nullptr ? N(c.Expected) : nullptr;
    EXPECT_EQ(N("a")->FindNext(current, c.Forward, c.Cyclic), expected)
        << (c.Current ? c.Current : "nil") << " forward " << c.Forward << " cyclic " << c.Cyclic;
  }
}

TEST_F(NodeTree, FindNextCyclicInAOneElementListGivesNothing) {
  // With one candidate, wrapping would return the current node, so FindNext gives null instead.
  EXPECT_EQ(N("b")->FindNext(N("b"), true, true), nullptr);
  EXPECT_EQ(N("b")->FindNext(N("b"), false, true), nullptr);
}

TEST_F(NodeTree, SetLocationBeforeTheCurrentNextSiblingChangesNothing) {
  // a already sits before b and c is already last, so these calls and re-setting the same owner
  // run no hooks at all.
  N("a")->SetLocation(FRoot, N("b"));
  N("c")->SetLocation(FRoot, nullptr);
  N("c")->SetOwner(FRoot);
  EXPECT_TRUE(FJournal.empty());
  EXPECT_EQ(SubNames(FRoot), (TLines{"a", "b", "c"}));
}

TEST_F(NodeTree, MovingWithinTheOwnerRunsTheHooksOnce) {
  N("c")->SetLocation(FRoot, N("a"));
  EXPECT_EQ(SubNames(FRoot), (TLines{"c", "a", "b"}));
  // A move within one owner runs each hook once, and R's single sub change names c as both added
  // and removed.
  EXPECT_EQ(FJournal, (TLines{"changing c", "inserting R c before a", "located c", "sub R +c -c"}));
}

TEST_F(NodeTree, MovingToAnotherOwnerTellsBothOwnersAndTheNodeTwice) {
  N("a2")->SetLocation(N("c"), N("c1"));
  // A node is located twice, once on leaving a and once on arriving under c. Each owner gets its
  // own sub change, with nil on the side that does not apply.
  EXPECT_EQ(FJournal, (TLines{"changing a2", "inserting c a2 before c1", "located a2", "sub a +nil -a2", "located a2",
                              "sub c +a2 -nil"}));
  EXPECT_EQ(SubNames(N("a")), (TLines{"a1"}));
  EXPECT_EQ(SubNames(N("c")), (TLines{"a2", "c1"}));
  // a21 moves together with a2, so its root is still R.
  EXPECT_EQ(N("a21")->RootOwner(), FRoot);
  EXPECT_EQ(N("a2")->Owner(), N("c"));
}

TEST_F(NodeTree, RefusedPlacementLeavesEverythingUnchanged) {
  N("c")->RefuseInserts = true;
  // The owner's exception propagates to the caller, and b keeps both its owner and its position.
  EXPECT_THROW(N("b")->SetOwner(N("c")), EInvalidOperation);
  EXPECT_EQ(SubNames(FRoot), (TLines{"a", "b", "c"}));
  EXPECT_EQ(SubNames(N("c")), (TLines{"c1"}));
  EXPECT_EQ(N("b")->Owner(), FRoot);
}

TEST_F(NodeTree, PlacementsThatWouldBreakTheTreeAreRefused) {
  // Making a node its own descendant or its own owner throws. So does inserting before a node that
  // is not a sub-node of the new owner, and in each case no hook runs.
  EXPECT_THROW(N("a")->SetOwner(N("a21")), EInvalidOperation);
  EXPECT_THROW(N("a")->SetOwner(N("a")), EInvalidOperation);
  EXPECT_THROW(N("b")->SetLocation(N("c"), N("a1")), EInvalidOperation);
  EXPECT_TRUE(FJournal.empty());
  EXPECT_EQ(Visit(FRoot, true, true), cPreOrder);
}

TEST_F(NodeTree, DetachingMakesARootThatTheCallerOwns) {
  TJournalNode* b = N("b");
  // With no new owner, no insert hook runs, and R hears that b was removed.
  b->SetOwner(nullptr);
  EXPECT_EQ(FJournal, (TLines{"changing b", "located b", "sub R +nil -b"}));
  EXPECT_EQ(b->Owner(), nullptr);
  EXPECT_EQ(SubNames(FRoot), (TLines{"a", "c"}));
  // Once detached, b is no longer freed with R, so it is deleted here.
  delete b;
}

struct TIndexCase {
  const char* Node;
  std::intptr_t Index;
  TLines Expected;
};

// The index is the position in the final order, after the node has been taken out. Example: n1 to
// 3 gives n0 n2 n3 n1 n4, and 9 is past the end, so n2 goes last.
TEST(NodeSetLocationByIndex, PlacesTheNodeAtTheIndexOfTheFinalOrder) {
  const TIndexCase cases[] = {
      {"n1", 3, {"n0", "n2", "n3", "n1", "n4"}}, {"n3", 1, {"n0", "n3", "n1", "n2", "n4"}},
      {"n1", 1, {"n0", "n1", "n2", "n3", "n4"}}, {"n0", 4, {"n1", "n2", "n3", "n4", "n0"}},
      {"n2", 9, {"n0", "n1", "n3", "n4", "n2"}}, {"n4", 0, {"n4", "n0", "n1", "n2", "n3"}},
  };
  for (const auto& c : cases) {
    // A fresh owner for each case; it goes out of scope at the end of the iteration and frees the
    // five nodes it adopted.
    TJournalNode owner("owner", nullptr);
    std::map<std::string, TJournalNode*> nodes;
    for (int i = 0; i < 5; ++i) {
      const std::string name = "n" + std::to_string(i);
      // Adopt returns the node it takes, so the pointer can be stored directly.
      nodes[name] = owner.Adopt(new TJournalNode(name, nullptr));
    }
    nodes.at(c.Node)->SetLocationByIndex(&owner, c.Index);
    std::vector<TNode*> subs;
    owner.CollectSub(subs, false);
    TLines names;
    for (TNode* sub : subs) names.push_back(static_cast<TJournalNode*>(sub)->Name());
    EXPECT_EQ(names, c.Expected) << c.Node << " to " << c.Index;
  }
}

TEST(NodeSetLocationByIndex, MovesUnderAnotherOwnerAndIgnoresNoOwner) {
  TJournalNode first("first", nullptr), second("second", nullptr);
  TNode* x = first.Adopt(new TJournalNode("x", nullptr));
  TNode* y = second.Adopt(new TJournalNode("y", nullptr));
  // Index 0 under the new owner puts x ahead of y.
  x->SetLocationByIndex(&second, 0);
  EXPECT_EQ(second.FirstSub(), x);
  EXPECT_EQ(second.LastSub(), y);
  // A null owner is ignored, so x stays under second.
  x->SetLocationByIndex(nullptr, 0);
  EXPECT_EQ(x->Owner(), &second);
  // SetIndexInOwner moves the node within its current owner; here index 1 is the last place.
  x->SetIndexInOwner(1);
  EXPECT_EQ(second.LastSub(), x);
}

// Sub-nodes are freed last first, and each is located before its own destructor runs. R logs no
// sub changes because its derived part is already gone by then.
TEST(NodeLifetime, DeletingARootDeletesItsSubNodesLastFirst) {
  TLines journal;
  auto* root = new TJournalNode("R", &journal);
  for (const char* name : {"a", "b", "c"}) root->Adopt(new TJournalNode(name, &journal));
  static_cast<TJournalNode*>(root->Sub(1))->Adopt(new TJournalNode("b1", &journal));
  journal.clear();
  delete root;
  // A node's own destructor runs before it frees its sub-nodes.
  EXPECT_EQ(journal, (TLines{"deleted R", "located c", "deleted c", "located b", "deleted b", "located b1",
                             "deleted b1", "located a", "deleted a"}));
}

TEST(NodeLifetime, DeletingASubNodeLeavesItsOwnerFirst) {
  TLines journal;
  TJournalNode root("R", &journal);
  TNode* a = root.Adopt(new TJournalNode("a", &journal));
  TNode* b = root.Adopt(new TJournalNode("b", &journal));
  journal.clear();
  delete a;
  // The owner hears of the node after its descendant parts are gone: only the pointer is left.
  EXPECT_EQ(journal, (TLines{"deleted a", "sub R +nil -nil"}));
  // The freed node has been unlinked, so b is now the first and only sub-node.
  EXPECT_EQ(root.FirstSub(), b);
  EXPECT_EQ(root.SubCount(), 1);
  journal.clear();
  // Unlike deleting a sub-node, ClearSub detaches b while it is still whole, so the hooks name it,
  // and only then deletes it.
  root.ClearSub();
  EXPECT_EQ(journal, (TLines{"located b", "sub R +nil -b", "deleted b"}));
  EXPECT_EQ(root.FirstSub(), nullptr);
  EXPECT_EQ(root.LastSub(), nullptr);
}

}  // namespace
}  // namespace nuvra
