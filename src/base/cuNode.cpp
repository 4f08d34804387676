/*
 * Implements an ordered tree in which each node links to its owner, its first and last sub-node
 * and both siblings, so each sub-node list is an intrusive doubly linked list. SetLocation runs
 * CheckLocation and the refusable DoLocationChanging/DoSubInserting before any link changes,
 * rewires the pointers with Unlink and Link, then reports through DoLocationChanged and the
 * owner's DoSubChanged. Traversals, collections and searches only follow the links; the Process
 * methods wrap a job number in a callback that calls each node's DoProcess. Counts and indices are
 * found by walking, not stored.
 */
#include "cuNode.h"

#include "cuException.h"

namespace nuvra {

namespace {

bool Accepts(TNodeFilter AFilter, const TNode* ANode) { return AFilter == nullptr || AFilter(ANode); }

}  // namespace

// The owner is saved because Unlink clears FOwner, and it is told only after this node has left
// its list; the sub-nodes are deleted afterwards.
TNode::~TNode() {
  if (FOwner != nullptr) {
    TNode* owner = FOwner;
    Unlink();
    owner->DoSubChanged(nullptr, this);
  }
  ClearSub();
}

// --- structure ------------------------------------------------------------------------------------------

void TNode::SetOwner(TNode* AOwner) { SetLocation(AOwner, nullptr); }

// Negative gives nullptr; an index past the end stops at nullptr: index 2 with sub-nodes A, B
// gives nullptr.
TNode* TNode::Sub(std::intptr_t AIndex) const {
  if (AIndex < 0) return nullptr;
  TNode* sub = FFirstSub;
  for (; sub != nullptr && AIndex > 0; --AIndex) sub = sub->FNextSibling;
  return sub;
}

std::intptr_t TNode::SubCount() const {
  std::intptr_t count = 0;
  for (TNode* sub = FFirstSub; sub != nullptr; sub = sub->FNextSibling) ++count;
  return count;
}

std::intptr_t TNode::IndexInOwner() const {
  if (FOwner == nullptr) return -1;
  std::intptr_t index = 0;
  for (TNode* sibling = FPreviousSibling; sibling != nullptr; sibling = sibling->FPreviousSibling) ++index;
  return index;
}

int TNode::Level() const {
  int level = 0;
  for (TNode* owner = FOwner; owner != nullptr; owner = owner->FOwner) ++level;
  return level;
}

TNode* TNode::RootOwner() {
  TNode* root = this;
  while (root->FOwner != nullptr) root = root->FOwner;
  return root;
}

// The pre-order successor: the first sub-node, else the next sibling of this node or of its
// nearest owner that has one. Example: in R{A{A1},B}, A1 gives B, and B gives nullptr.
TNode* TNode::NextAbsolute() const {
  if (FFirstSub != nullptr) return FFirstSub;
  for (const TNode* node = this; node != nullptr; node = node->FOwner)
    if (node->FNextSibling != nullptr) return node->FNextSibling;
  return nullptr;
}

// The pre-order predecessor: the previous sibling's deepest last descendant, else that sibling,
// else the owner. Example: in R{A{A1},B}, B gives A1.
TNode* TNode::PreviousAbsolute() const {
  if (FPreviousSibling == nullptr) return FOwner;
  TNode* deepest = FPreviousSibling->LastAbsoluteSub();
  return deepest != nullptr ? deepest : FPreviousSibling;
}

TNode* TNode::LastAbsoluteSub() const {
  TNode* deepest = FLastSub;
  while (deepest != nullptr && deepest->FLastSub != nullptr) deepest = deepest->FLastSub;
  return deepest;
}

// Counts pre-order predecessors up to the root: in R{A{A1},B}, B steps to A1, A and R, giving 3.
std::intptr_t TNode::AbsoluteIndex() const {
  std::intptr_t index = 0;
  for (const TNode* node = PreviousAbsolute(); node != nullptr; node = node->PreviousAbsolute()) ++index;
  return index;
}

// --- relocation -----------------------------------------------------------------------------------------

void TNode::Link(TNode* ANewOwner, TNode* AInsertBefore) {
  FOwner = ANewOwner;
  FNextSibling = AInsertBefore;
  FPreviousSibling = AInsertBefore != nullptr ? AInsertBefore->FPreviousSibling : ANewOwner->FLastSub;
  (FPreviousSibling != nullptr ? FPreviousSibling->FNextSibling : ANewOwner->FFirstSub) = this;
  (FNextSibling != nullptr ? FNextSibling->FPreviousSibling : ANewOwner->FLastSub) = this;
}

// Expects an owner, whose FFirstSub or FLastSub is rewritten when the node is at an end.
void TNode::Unlink() {
  (FPreviousSibling != nullptr ? FPreviousSibling->FNextSibling : FOwner->FFirstSub) = FNextSibling;
  (FNextSibling != nullptr ? FNextSibling->FPreviousSibling : FOwner->FLastSub) = FPreviousSibling;
  FPreviousSibling = nullptr;
  FNextSibling = nullptr;
  FOwner = nullptr;
}

void TNode::CheckLocation(const TNode* ANewOwner, const TNode* AInsertBefore) const {
  if (AInsertBefore != nullptr && (ANewOwner == nullptr || AInsertBefore->FOwner != ANewOwner))
    throw EInvalidOperation("The node to insert before is not a sub-node of the new owner");
  // IsOwnerOf(ANewOwner) means ANewOwner lies below this node, so the move would make a cycle.
  if (ANewOwner != nullptr && (ANewOwner == this || IsOwnerOf(ANewOwner)))
    throw EInvalidOperation("A node cannot be placed under itself or under one of its sub-nodes");
}

// Skips CheckLocation and DoLocationChanging, so nothing can refuse it; expects an owner. The node
// hears DoLocationChanged before the old owner hears DoSubChanged(nullptr, this).
void TNode::Detach() {
  TNode* owner = FOwner;
  Unlink();
  DoLocationChanged();
  owner->DoSubChanged(nullptr, this);
}

void TNode::SetLocation(TNode* ANewOwner, TNode* AInsertBefore) {
  // Same owner: before the next sibling or before itself changes nothing, nor does a detached node
  // staying detached. A real move is reported as DoSubChanged(this, this).
  if (ANewOwner == FOwner) {
    if (AInsertBefore == FNextSibling || AInsertBefore == this) return;
    CheckLocation(ANewOwner, AInsertBefore);
    DoLocationChanging(FOwner, AInsertBefore);
    TNode* owner = FOwner;
    Unlink();
    Link(owner, AInsertBefore);
    DoLocationChanged();
    owner->DoSubChanged(this, this);
    return;
  }
  // Another owner: checks and the refusable hook run before anything changes; Detach then gives
  // the node a first DoLocationChanged, and linking a second.
  CheckLocation(ANewOwner, AInsertBefore);
  DoLocationChanging(ANewOwner, AInsertBefore);
  if (FOwner != nullptr) Detach();
  if (ANewOwner != nullptr) {
    Link(ANewOwner, AInsertBefore);
    DoLocationChanged();
    ANewOwner->DoSubChanged(this, nullptr);
  }
}

// The index counts positions in the final order. Example: A, B, C, D; moving A to 2 becomes 3,
// before D, giving B, C, A, D. An out-of-range or negative index appends; a nullptr owner does
// nothing.
void TNode::SetLocationByIndex(TNode* ANewOwner, std::intptr_t AIndex) {
  if (ANewOwner == nullptr) return;
  if (ANewOwner == FOwner) {
    const std::intptr_t current = IndexInOwner();
    if (AIndex == current) return;
    // The node still occupies its old position, which lies before the target.
    if (current < AIndex) ++AIndex;
  }
  SetLocation(ANewOwner, ANewOwner->Sub(AIndex));
}

// Each sub-node is detached before deletion, so its destructor finds no owner and sends no second
// DoSubChanged.
void TNode::ClearSub() {
  while (TNode* sub = FLastSub) {
    sub->Detach();
    delete sub;
  }
}

// Runs before any link changes; an override that skips this call skips DoSubInserting.
void TNode::DoLocationChanging(TNode* ANewOwner, TNode* AInsertBefore) {
  if (ANewOwner != nullptr) ANewOwner->DoSubInserting(this, AInsertBefore);
}

// --- traversals -----------------------------------------------------------------------------------------

void TNode::CallbackOwners(const TNodeCallback& ACallback, std::intptr_t AParam1, std::intptr_t AParam2) {
  for (TNode* owner = FOwner; owner != nullptr; owner = owner->FOwner) ACallback(owner, AParam1, AParam2);
}

void TNode::CallbackSelfAndOwners(const TNodeCallback& ACallback, std::intptr_t AParam1, std::intptr_t AParam2) {
  ACallback(this, AParam1, AParam2);
  CallbackOwners(ACallback, AParam1, AParam2);
}

// Forward: pre-order, first to last. Backward: last to first, each node after its sub-nodes, which is the
// forward order reversed.
void TNode::CallbackSub(const TNodeCallback& ACallback, std::intptr_t AParam1, std::intptr_t AParam2, bool AGoForward,
                        bool ARecurse) {
  if (AGoForward) {
    for (TNode* sub = FFirstSub; sub != nullptr; sub = sub->FNextSibling) {
      ACallback(sub, AParam1, AParam2);
      // Recursion always passes ARecurse true, so false visits only direct sub-nodes. The next
      // sibling is read after the callback returns.
      if (ARecurse) sub->CallbackSub(ACallback, AParam1, AParam2, true, true);
    }
  } else {
    for (TNode* sub = FLastSub; sub != nullptr; sub = sub->FPreviousSibling) {
      if (ARecurse) sub->CallbackSub(ACallback, AParam1, AParam2, false, true);
      ACallback(sub, AParam1, AParam2);
    }
  }
}

// Self first going forward and last going backward, so backward is the exact reverse of forward.
void TNode::CallbackSelfAndSub(const TNodeCallback& ACallback, std::intptr_t AParam1, std::intptr_t AParam2,
                               bool AGoForward) {
  if (AGoForward) ACallback(this, AParam1, AParam2);
  CallbackSub(ACallback, AParam1, AParam2, AGoForward, true);
  if (!AGoForward) ACallback(this, AParam1, AParam2);
}

// The Process traversals ignore this result; only a direct call sees it.
bool TNode::ProcessSelf(std::intptr_t AJob, std::intptr_t AParam1, std::intptr_t AParam2) {
  return DoProcess(AJob, AParam1, AParam2);
}

namespace {

// A callback that hands job AJob to each visited node's handler.
TNodeCallback ProcessJob(std::intptr_t AJob) {
  return [AJob](TNode* ANode, std::intptr_t AParam1, std::intptr_t AParam2) {
    ANode->ProcessSelf(AJob, AParam1, AParam2);
  };
}

}  // namespace

void TNode::ProcessOwners(std::intptr_t AJob, std::intptr_t AParam1, std::intptr_t AParam2) {
  CallbackOwners(ProcessJob(AJob), AParam1, AParam2);
}

void TNode::ProcessSelfAndOwners(std::intptr_t AJob, std::intptr_t AParam1, std::intptr_t AParam2) {
  CallbackSelfAndOwners(ProcessJob(AJob), AParam1, AParam2);
}

void TNode::ProcessSub(std::intptr_t AJob, std::intptr_t AParam1, std::intptr_t AParam2, bool AGoForward,
                       bool ARecurse) {
  CallbackSub(ProcessJob(AJob), AParam1, AParam2, AGoForward, ARecurse);
}

void TNode::ProcessSelfAndSub(std::intptr_t AJob, std::intptr_t AParam1, std::intptr_t AParam2, bool AGoForward) {
  CallbackSelfAndSub(ProcessJob(AJob), AParam1, AParam2, AGoForward);
}

// --- collections ----------------------------------------------------------------------------------------

void TNode::CollectOwners(std::vector<TNode*>& AResult, TNodeFilter AFilter) const {
  for (TNode* owner = FOwner; owner != nullptr; owner = owner->FOwner)
    if (Accepts(AFilter, owner)) AResult.push_back(owner);
}

void TNode::CollectSelfAndOwners(std::vector<TNode*>& AResult, TNodeFilter AFilter) const {
  if (Accepts(AFilter, this)) AResult.push_back(const_cast<TNode*>(this));
  CollectOwners(AResult, AFilter);
}

// A rejected node is not added, but its sub-nodes are still visited when ARecurse is true.
void TNode::CollectSub(std::vector<TNode*>& AResult, bool ARecurse, TNodeFilter AFilter) const {
  for (TNode* sub = FFirstSub; sub != nullptr; sub = sub->FNextSibling) {
    if (Accepts(AFilter, sub)) AResult.push_back(sub);
    if (ARecurse) sub->CollectSub(AResult, true, AFilter);
  }
}

void TNode::CollectSelfAndSub(std::vector<TNode*>& AResult, TNodeFilter AFilter) const {
  if (Accepts(AFilter, this)) AResult.push_back(const_cast<TNode*>(this));
  CollectSub(AResult, true, AFilter);
}

// --- searches -------------------------------------------------------------------------------------------

TNode* TNode::FindOwnerByClassType(TNodeFilter AFilter) const {
  for (TNode* owner = FOwner; owner != nullptr; owner = owner->FOwner)
    if (Accepts(AFilter, owner)) return owner;
  return nullptr;
}

TNode* TNode::FindSelfOrOwnerByClassType(TNodeFilter AFilter) {
  return Accepts(AFilter, this) ? this : FindOwnerByClassType(AFilter);
}

// The candidates are this node and its whole subtree in pre-order. The result is never ACurrent itself:
// a cyclic step wraps only when the other end is a different entry.
TNode* TNode::FindNext(TNode* ACurrent, bool AGoForward, bool ACyclic, TNodeFilter AFilter) {
  std::vector<TNode*> candidates;
  CollectSelfAndSub(candidates, AFilter);
  // Stays -1 when ACurrent is nullptr or not a candidate, so forward starts at the first. Example:
  // candidates R, A, A1, B; forward from B wraps to R only when cyclic; backward from nullptr
  // gives B only when cyclic.
  std::intptr_t position = -1;
  if (ACurrent != nullptr) {
    for (std::size_t i = 0; i < candidates.size(); ++i)
      if (candidates[i] == ACurrent) {
        position = static_cast<std::intptr_t>(i);
        break;
      }
  }
  const auto last = static_cast<std::intptr_t>(candidates.size()) - 1;
  if (AGoForward) {
    if (position + 1 <= last) return candidates[static_cast<std::size_t>(position + 1)];
    return (ACyclic && position > 0) ? candidates.front() : nullptr;
  }
  if (position >= 1) return candidates[static_cast<std::size_t>(position - 1)];
  return (ACyclic && last > position) ? candidates.back() : nullptr;
}

bool TNode::ContainsOnly(TNodeFilter AFilter, TNode*& AObject) const {
  AObject = nullptr;
  // True only for exactly one sub-node that the filter accepts; AObject stays nullptr otherwise.
  if (FFirstSub == nullptr || FFirstSub != FLastSub || !Accepts(AFilter, FFirstSub)) return false;
  AObject = FFirstSub;
  return true;
}

// --- order tests ----------------------------------------------------------------------------------------

bool TNode::IsBefore(const TNode* AOther) const {
  // nullptr stands for the end of the list, so every node is before it; only later siblings are
  // searched, so nodes of another owner give false.
  if (AOther == nullptr) return true;
  for (const TNode* sibling = FNextSibling; sibling != nullptr; sibling = sibling->FNextSibling)
    if (sibling == AOther) return true;
  return false;
}

bool TNode::IsAbsoluteBefore(const TNode* AOther) const {
  // A node without owner answers true for any AOther; otherwise nullptr, a root or the node itself
  // give false.
  if (FOwner == nullptr) return true;
  if (AOther == this || AOther == nullptr || AOther->FOwner == nullptr) return false;
  const TNode* mine = this;
  const TNode* other = AOther;
  int myLevel = Level();
  int otherLevel = AOther->Level();
  // Both sides climb to one level, remembering which was deeper, then climb together until
  // siblings. Example: in R{A{A1},B}, A1 climbs to A, and A before B gives true. Nodes of
  // different trees end at two roots and give false.
  const bool otherIsDeeper = otherLevel > myLevel;
  for (; myLevel > otherLevel; --myLevel) mine = mine->FOwner;
  for (; otherLevel > myLevel; --otherLevel) other = other->FOwner;
  // One is an ancestor of the other: the ancestor comes first.
  if (mine == other) return otherIsDeeper;
  while (mine->FOwner != other->FOwner) {
    mine = mine->FOwner;
    other = other->FOwner;
  }
  return mine->IsBefore(other);
}

bool TNode::IsOwnerOf(const TNode* ANode) const {
  // Any ancestor counts, not only the direct owner; a node is not its own owner.
  if (ANode == nullptr) return false;
  for (const TNode* owner = ANode->FOwner; owner != nullptr; owner = owner->FOwner)
    if (owner == this) return true;
  return false;
}

}  // namespace nuvra
