#pragma once
// TNode: an ordered tree node that owns its sub-nodes. Knots, fields, tables and formula expressions are
// nodes, so the ownership, hook order and traversal order defined here hold for all of them.

#include <cstdint>
#include <functional>
#include <vector>

#include "cuItfObject.h"

namespace nuvra {

class TNode;
using TNodeCallback = std::function<void(TNode* ANode, std::intptr_t AParam1, std::intptr_t AParam2)>;
// Selects nodes by kind, standing for a class reference: nullptr selects every node.
using TNodeFilter = bool (*)(const TNode* ANode);

// Filter for "nodes of class T or a descendant".
template <class T>
bool IsNodeOf(const TNode* ANode) {
  return dynamic_cast<const T*>(ANode) != nullptr;
}

// An ordered tree node. Ownership: a node owns its sub-nodes (raw links of an intrusive list; the
// destructor detaches the node from its owner, then deletes the sub-nodes from the last to the first).
// A node deleted while it has an owner tells the owner DoSubChanged(nullptr, node) from TNode's destructor,
// when the node's descendant parts are already gone: the owner may compare that pointer, not use it. ClearSub
// detaches each sub-node before deleting it, so there the owner hears of a whole node.
class TNode : public TItfObject {
 public:
  TNode() = default;
  ~TNode() override;
  TNode(const TNode&) = delete;
  TNode& operator=(const TNode&) = delete;

  // --- structure ---
  TNode* Owner() const { return FOwner; }
  void SetOwner(TNode* AOwner);  // appends as the last sub-node of AOwner (nullptr detaches)
  TNode* FirstSub() const { return FFirstSub; }
  TNode* LastSub() const { return FLastSub; }
  TNode* PreviousSibling() const { return FPreviousSibling; }
  TNode* NextSibling() const { return FNextSibling; }
  TNode* Sub(std::intptr_t AIndex) const;  // nullptr when out of range
  std::intptr_t SubCount() const;
  std::intptr_t IndexInOwner() const;  // -1 without owner
  void SetIndexInOwner(std::intptr_t AIndex) { SetLocationByIndex(FOwner, AIndex); }
  int Level() const;
  TNode* RootOwner();
  TNode* NextAbsolute() const;
  TNode* PreviousAbsolute() const;
  TNode* LastAbsoluteSub() const;
  std::intptr_t AbsoluteIndex() const;

  // --- relocation ---
  // Places the node under ANewOwner before AInsertBefore (nullptr: as the last sub-node; ANewOwner nullptr:
  // detached, the caller then owns it). Raises EInvalidOperation for a placement that would break the tree.
  void SetLocation(TNode* ANewOwner, TNode* AInsertBefore);
  void SetLocationByIndex(TNode* ANewOwner, std::intptr_t AIndex);
  void ClearSub();  // deletes every sub-node, last first

  // Adopts a newly created node as the last sub-node and returns it typed (ownership passes to this node).
  template <class T>
  T* Adopt(T* ANode) {
    ANode->SetLocation(this, nullptr);
    return ANode;
  }

  // --- traversals ---
  void CallbackOwners(const TNodeCallback& ACallback, std::intptr_t AParam1, std::intptr_t AParam2);
  void CallbackSelfAndOwners(const TNodeCallback& ACallback, std::intptr_t AParam1, std::intptr_t AParam2);
  void CallbackSub(const TNodeCallback& ACallback, std::intptr_t AParam1, std::intptr_t AParam2, bool AGoForward,
                   bool ARecurse);
  void CallbackSelfAndSub(const TNodeCallback& ACallback, std::intptr_t AParam1, std::intptr_t AParam2,
                          bool AGoForward);
  bool ProcessSelf(std::intptr_t AJob, std::intptr_t AParam1, std::intptr_t AParam2);
  void ProcessOwners(std::intptr_t AJob, std::intptr_t AParam1, std::intptr_t AParam2);
  void ProcessSelfAndOwners(std::intptr_t AJob, std::intptr_t AParam1, std::intptr_t AParam2);
  void ProcessSub(std::intptr_t AJob, std::intptr_t AParam1, std::intptr_t AParam2, bool AGoForward, bool ARecurse);
  void ProcessSelfAndSub(std::intptr_t AJob, std::intptr_t AParam1, std::intptr_t AParam2, bool AGoForward);

  // --- collections: append to AResult in forward order; AFilter nullptr = every node ---
  void CollectOwners(std::vector<TNode*>& AResult, TNodeFilter AFilter = nullptr) const;
  void CollectSelfAndOwners(std::vector<TNode*>& AResult, TNodeFilter AFilter = nullptr) const;
  void CollectSub(std::vector<TNode*>& AResult, bool ARecurse, TNodeFilter AFilter = nullptr) const;
  void CollectSelfAndSub(std::vector<TNode*>& AResult, TNodeFilter AFilter = nullptr) const;

  // --- searches ---
  TNode* FindOwnerByClassType(TNodeFilter AFilter) const;
  TNode* FindSelfOrOwnerByClassType(TNodeFilter AFilter);
  // The nearest owner (not the node itself) that implements the interface I; nullptr when none.
  template <class I>
  I* FindOwnerWithItfAccepted() const {
    for (TNode* owner = FOwner; owner != nullptr; owner = owner->FOwner)
      if (auto* accepted = dynamic_cast<I*>(owner)) return accepted;
    return nullptr;
  }
  TNode* FindNext(TNode* ACurrent, bool AGoForward, bool ACyclic, TNodeFilter AFilter = nullptr);
  bool ContainsOnly(TNodeFilter AFilter, TNode*& AObject) const;

  // --- order tests ---
  bool IsBefore(const TNode* AOther) const;
  bool IsAbsoluteBefore(const TNode* AOther) const;
  bool IsOwnerOf(const TNode* ANode) const;

 protected:
  // Hooks, in the order the relocation calls them (see SetLocation).
  virtual bool DoProcess(std::intptr_t AJob, std::intptr_t AParam1, std::intptr_t AParam2) { return false; }
  virtual void DoLocationChanged() {}
  virtual void DoSubChanged(TNode* AAdded, TNode* ARemoved) {}
  virtual void DoSubInserting(TNode* ANode, TNode* AInsertBefore) {}  // raise to refuse a placement
  virtual void DoLocationChanging(TNode* ANewOwner, TNode* AInsertBefore);

 private:
  void Link(TNode* ANewOwner, TNode* AInsertBefore);
  void Unlink();
  // Rejects a placement that would break the tree: AInsertBefore not under ANewOwner, or ANewOwner being
  // this node or one of its sub-nodes.
  void CheckLocation(const TNode* ANewOwner, const TNode* AInsertBefore) const;
  // Leaves the owner without the refusable hook: used when the node or its owner is being deleted.
  void Detach();

  TNode* FOwner = nullptr;
  TNode* FFirstSub = nullptr;
  TNode* FLastSub = nullptr;
  TNode* FPreviousSibling = nullptr;
  TNode* FNextSibling = nullptr;
};

}  // namespace nuvra
