/*
 * Implements the knot tree: navigation, searching, sorting, parameter lookup, copying and the node
 * hooks that keep the tree consistent. Sub-knots live in the TNode sibling list. Parameters are
 * held in FParams in the order they were added. Most lookups walk from FirstSub() through
 * NextSibling(), and the navigation results pass through MarkProcessed so that GetUnprocessed can
 * later report what no reader touched. Sorting and reversal first collect the sub-knots into a
 * vector and then relocate each one in turn. DoSubInserting guarantees every sub-node is a knot,
 * which is why AsKnot may use a static_cast.
 */
#include "cuKnot.h"

#include <algorithm>

#include "cuException.h"

namespace nuvra {

namespace {

// Sub-nodes of a knot are always knots (DoSubInserting refuses anything else).
TKnot* AsKnot(TNode* ANode) { return static_cast<TKnot*>(ANode); }

// A knot may itself be owned by a node of another kind; that owner is no knot.
TKnot* OwnerAsKnot(const TNode& ANode) { return dynamic_cast<TKnot*>(ANode.Owner()); }

// A null result passes through unchanged, so callers can wrap any lookup that may find nothing.
TKnot* MarkProcessed(TKnot* AKnot) {
  if (AKnot != nullptr) AKnot->SetProcessed(true);
  return AKnot;
}

// The first sub-knot from AFirst onwards (following siblings) with the name AName; nullptr when none.
TKnot* FindSiblingByName(TNode* AFirst, std::string_view AName) {
  // The name comparison is exact and case-sensitive.
  for (TNode* node = AFirst; node != nullptr; node = node->NextSibling())
    if (AsKnot(node)->Name() == AName) return AsKnot(node);
  return nullptr;
}

int DefaultCompare(std::string_view A, std::string_view B) { return CompareText(A, B); }

}  // namespace

TKnot::TKnot(std::string_view AName) : FName(AName) {}

TKnot::~TKnot() = default;

// --- styles and state ---------------------------------------------------------------------------------------

void TKnot::SetTreeStyle(TKnotStyles AValue) {
  FTreeStyle = AValue;
  // The collected sub-knots get the field set directly instead of through SetTreeStyle, so no knot
  // collects its own subtree again.
  std::vector<TNode*> subtree;
  CollectSub(subtree, true);
  for (TNode* node : subtree) AsKnot(node)->FTreeStyle = AValue;
}

void TKnot::SetProcessedRecursively(bool AValue) const {
  std::vector<TNode*> nodes;
  CollectSelfAndSub(nodes);
  // Works on a const knot because FState and the parameters' processed flags are bookkeeping that
  // a reader may change.
  for (TNode* node : nodes) {
    const TKnot* knot = AsKnot(node);
    knot->SetProcessed(AValue);
    for (const auto& param : knot->FParams) param->SetProcessed(AValue);
  }
}

bool TKnot::GetUnprocessed(std::vector<TKnot*>& AKnots, std::vector<TKnotParam*>& AParams, bool ACheckThisKnot) {
  // An unprocessed knot is reported as a whole; its parameters and sub-knots are not listed as
  // well.
  if (ACheckThisKnot && !Processed()) {
    AKnots.push_back(this);
    return true;
  }
  bool found = false;
  for (const auto& param : FParams) {
    if (param->Processed()) continue;
    AParams.push_back(param.get());
    found = true;
  }
  // The recursive call comes before "|| found" so that short-circuiting never skips the remaining
  // sub-knots.
  for (TNode* node = FirstSub(); node != nullptr; node = node->NextSibling())
    found = AsKnot(node)->GetUnprocessed(AKnots, AParams, true) || found;
  return found;
}

std::string TKnot::Path() const {
  const TKnot* owner = OwnerAsKnot(*this);
  if (owner == nullptr) return FName;
  std::string result = owner->Path() + "." + FName;
  // Example: sub-knot "Item" with IndexInOwner() 1 under "Items" (nsDynamicChildren) under root
  // "Doc" gives "Doc.Items.Item[2]".
  if (owner->HasStyle(TKnotStyle::nsDynamicChildren)) result += "[" + std::to_string(IndexInOwner() + 1) + "]";
  return result;
}

// --- sub-knots ------------------------------------------------------------------------------------------------

TKnot* TKnot::OwnerKnot() const { return MarkProcessed(OwnerAsKnot(*this)); }
// FirstSub() and the sibling links are TNodes; the cast holds because only knots are admitted as
// sub-nodes.
TKnot* TKnot::FirstKnot() const { return MarkProcessed(AsKnot(FirstSub())); }
TKnot* TKnot::LastKnot() const { return MarkProcessed(AsKnot(LastSub())); }
TKnot* TKnot::NextSiblingKnot() const { return MarkProcessed(AsKnot(NextSibling())); }
TKnot* TKnot::PreviousSiblingKnot() const { return MarkProcessed(AsKnot(PreviousSibling())); }

TKnot* TKnot::FindKnot(std::string_view AName) const { return MarkProcessed(FindSiblingByName(FirstSub(), AName)); }

// ReadStr gives an empty default for an absent parameter, so an empty AParamValue also matches a
// sub-knot that lacks the parameter. Only the match is marked processed.
TKnot* TKnot::FindKnot(std::string_view AParamName, std::string_view AParamValue) const {
  for (TNode* node = FirstSub(); node != nullptr; node = node->NextSibling())
    if (AsKnot(node)->ReadStr(AParamName) == AParamValue) return MarkProcessed(AsKnot(node));
  return nullptr;
}

TKnot* TKnot::FindNextSiblingKnot(std::string_view AName) const {
  return MarkProcessed(FindSiblingByName(NextSibling(), AName));
}

// A found knot comes back marked processed by FindKnot; a newly added one does not.
TKnot* TKnot::GetKnot(std::string_view AName) {
  TKnot* knot = FindKnot(AName);
  return knot != nullptr ? knot : AddKnot(AName);
}

// Example "a.b.c": "a" is looked up and the rest becomes "b.c", then "b", then "c" with no dot
// ends the loop. A missing level without AAutoCreate makes knot null, and the loop returns
// nullptr.
TKnot* TKnot::GetKnotByPath(std::string_view APath, bool AAutoCreate) {
  TKnot* knot = this;
  while (knot != nullptr) {
    const std::size_t dot = APath.find('.');
    const std::string_view name = APath.substr(0, dot);
    knot = AAutoCreate ? knot->GetKnot(name) : knot->FindKnot(name);
    if (dot == std::string_view::npos) break;
    APath.remove_prefix(dot + 1);
  }
  return knot;
}

TKnot* TKnot::AddKnot(std::string_view AName) { return Adopt(new TKnot(AName)); }

void TKnot::RemoveKnot(std::string_view AName) { delete FindSiblingByName(FirstSub(), AName); }

void TKnot::InverseKnotsOrder() {
  std::vector<TKnot*> order;
  // The order is captured before any move, because relocating knots changes the sibling links
  // being walked.
  for (TNode* node = LastSub(); node != nullptr; node = node->PreviousSibling()) order.push_back(AsKnot(node));
  ReorderKnots(order);
}

void TKnot::SortKnots(bool ADescending, const TKnotCompareFunc& ACompare) {
  std::vector<std::pair<std::string, TKnot*>> keys;
  for (TNode* node = FirstSub(); node != nullptr; node = node->NextSibling())
    keys.emplace_back(AsKnot(node)->Name(), AsKnot(node));
  SortKnotsByKey(keys, ADescending, ACompare);
}

void TKnot::SortKnots(std::string_view AByParamName, bool ADescending, const TKnotSortValueFunc& AGetSortValue,
                      const TKnotCompareFunc& ACompare) {
  std::vector<std::pair<std::string, TKnot*>> keys;
  for (TNode* node = FirstSub(); node != nullptr; node = node->NextSibling()) {
    const TKnotParam* param = AsKnot(node)->FindParam(AByParamName);
    // A knot without the parameter sorts by an empty text, so it comes first in ascending order.
    // PeekStringValue leaves the parameter unmarked.
    std::string key = param != nullptr ? param->PeekStringValue() : std::string();
    if (AGetSortValue) AGetSortValue(AsKnot(node), key);
    keys.emplace_back(std::move(key), AsKnot(node));
  }
  SortKnotsByKey(keys, ADescending, ACompare);
}

void TKnot::SortKnotsByKey(std::vector<std::pair<std::string, TKnot*>>& AKeys, bool ADescending,
                           const TKnotCompareFunc& ACompare) {
  const TKnotCompareFunc compare = ACompare ? ACompare : TKnotCompareFunc(DefaultCompare);
  // The sort is stable, and descending tests order > 0 rather than reversing, so equal keys keep
  // their present order either way. Example with case-insensitive default: names b, A, a give A,
  // a, b ascending and b, A, a descending.
  std::stable_sort(AKeys.begin(), AKeys.end(), [&](const auto& A, const auto& B) {
    const int order = compare(A.first, B.first);
    return ADescending ? order > 0 : order < 0;
  });
  std::vector<TKnot*> order;
  order.reserve(AKeys.size());
  for (const auto& key : AKeys) order.push_back(key.second);
  ReorderKnots(order);
}

void TKnot::SortParams(const TKnotCompareFunc& ACompare) {
  // Stable: parameters of the same name keep their relative order, so FindParam still finds the
  // same one first.
  const TKnotCompareFunc compare = ACompare ? ACompare : TKnotCompareFunc(DefaultCompare);
  std::stable_sort(FParams.begin(), FParams.end(),
                   [&](const auto& A, const auto& B) { return compare(A->Name(), B->Name()) < 0; });
}

// Moves the sub-knots into the order given (each one of them exactly once).
void TKnot::ReorderKnots(const std::vector<TKnot*>& AOrder) {
  // Each knot is placed again under this knot with no node to insert before; going through AOrder
  // front to back rebuilds the list in that order.
  for (TKnot* knot : AOrder) knot->SetLocation(this, nullptr);
}

// --- parameters ---------------------------------------------------------------------------------------------

TKnotParam* TKnot::FindParam(std::string_view AName) const {
  // The hash is a cheap first filter; the full, case-sensitive name comparison decides.
  const std::uint32_t hash = KnotNameHash(AName);
  for (const auto& param : FParams)
    if (param->NameHash() == hash && param->Name() == AName) return param.get();
  return nullptr;
}

TKnotParam* TKnot::AddParam(std::string_view AName) {
  return FParams.emplace_back(std::make_unique<TKnotParam>(this, AName)).get();
}

TKnotParam* TKnot::ParamForWrite(std::string_view AName) {
  // Without nsAllowRewriteParams every write adds another parameter of the same name, while
  // FindParam and reads see the first one.
  if (HasStyle(TKnotStyle::nsAllowRewriteParams))
    if (TKnotParam* param = FindParam(AName)) return param;
  return AddParam(AName);
}

void TKnot::RemoveParam(std::string_view AName) {
  const TKnotParam* param = FindParam(AName);
  // Only the first parameter of that name is removed; an absent name leaves FParams unchanged.
  std::erase_if(FParams, [param](const auto& AItem) { return AItem.get() == param; });
}

void TKnot::GetParamNames(std::vector<std::string>& ANames) const {
  for (const auto& param : FParams) ANames.push_back(param->Name());
}

bool TKnot::HasParam(std::string_view AName) const {
  const TKnotParam* param = FindParam(AName);
  if (param == nullptr) return false;
  param->SetProcessed(true);
  return true;
}

bool TKnot::FoundValue(std::string_view AName, std::string& AValue) const {
  const TKnotParam* param = FindParam(AName);
  if (param == nullptr) return false;
  // GetStringValue marks the parameter processed, as HasParam does.
  AValue = param->GetStringValue();
  return true;
}

// --- whole-knot operations ------------------------------------------------------------------------------------

void TKnot::Clear() {
  FName.clear();
  FKnotValue.clear();
  FCustomExcludedStyle = {};
  FCustomIncludedStyle = {};
  // The tree style is kept so the cleared knot still matches the tree it sits in.
  FParams.clear();
  ClearSub();
  FState = {};
}

bool TKnot::IsEmpty() const { return FParams.empty() && FirstSub() == nullptr && FKnotValue.empty(); }

bool TKnot::IsEmptyStructure() const {
  if (!FParams.empty()) return false;
  // Under nsDynamicChildren any sub-knot counts as structure; otherwise a sub-knot counts only
  // when it has structure itself. Example: one sub-knot with no parameters gives true unless
  // nsDynamicChildren is set. KnotValue is not considered.
  if (HasStyle(TKnotStyle::nsDynamicChildren)) return FirstSub() == nullptr;
  for (TNode* node = FirstSub(); node != nullptr; node = node->NextSibling())
    if (!AsKnot(node)->IsEmptyStructure()) return false;
  return true;
}

void TKnot::Assign(const TKnot& ASource, bool ACopyName) {
  if (&ASource == this) return;
  if (ACopyName) FName = ASource.FName;
  FCustomExcludedStyle = ASource.FCustomExcludedStyle;
  FCustomIncludedStyle = ASource.FCustomIncludedStyle;
  AssignParams(ASource);
  AssignKnots(ASource);
}

void TKnot::AssignParams(const TKnot& ASource) {
  if (&ASource == this) return;
  FParams.clear();
  for (const auto& param : ASource.FParams) AddParam(param->Name())->Assign(*param);
}

void TKnot::AssignKnots(const TKnot& ASource) {
  if (&ASource == this) return;
  // A descendant source would be destroyed by ClearSub below while it is being copied.
  if (IsOwnerOf(&ASource)) throw EInvalidOperation("A knot cannot take the sub-knots of its own sub-knot");
  // Copying an ancestor directly would walk a subtree that grows with every copy added under this
  // knot; the detached snapshot is fixed before this tree changes.
  if (ASource.IsOwnerOf(this)) {  // copying an ancestor: take a snapshot first, the copy grows its tree
    TKnot snapshot;
    snapshot.AssignKnots(ASource);
    AssignKnots(snapshot);
    return;
  }
  ClearSub();
  for (TNode* node = ASource.FirstSub(); node != nullptr; node = node->NextSibling())
    AddKnot({})->Assign(*AsKnot(node), true);
}

// --- node hooks -----------------------------------------------------------------------------------------------

// A knot placed under another knot takes the tree style of its new tree.
void TKnot::DoLocationChanged() {
  const TKnot* owner = OwnerAsKnot(*this);
  // Only a knot owner passes its style on; a knot under another kind of node keeps its own.
  if (owner != nullptr && owner->FTreeStyle != FTreeStyle) SetTreeStyle(owner->FTreeStyle);
}

// Only knots may be sub-nodes of a knot: navigation relies on it.
void TKnot::DoSubInserting(TNode* ANode, TNode* AInsertBefore) {
  // The check runs before the node is inserted, so a refused node never enters the sibling list.
  if (dynamic_cast<TKnot*>(ANode) == nullptr) throw EInvalidOperation("Only knots can be placed under a knot");
}

}  // namespace nuvra
