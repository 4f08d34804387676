/*
 * Converts a TUserDataMeta to and from knot text. FromText parses the text into a root knot, reads
 * the tab list and then looks up each of the 24 item knots by name. AsText builds the same shape
 * from scratch, so both sides use the same knot names and the same rules for optional values.
 * Values left out on writing (absent sort weights, a zero tab index, unset items) come back as the
 * defaults on reading.
 */
#include "unUserDataMeta.h"

#include "cuKnot.h"

namespace nuvra {

namespace {
constexpr std::string_view cRootName = "UserDataMeta";

// Items are numbered from 1 in the knot: index 0 gives "Item1" and index 23 gives "Item24".
std::string ItemKnotName(int AIndex) { return "Item" + std::to_string(AIndex + 1); }

std::optional<int> ReadOptionalInt(const TKnot& AKnot, std::string_view AName) {
  std::string text;
  // A value that is absent or written empty reads as no value, so only a non-empty text is
  // converted. This mirrors WriteOptionalInt, which writes nothing for no value.
  if (!AKnot.FoundValue(AName, text) || text.empty()) return std::nullopt;
  return AKnot.ReadInt(AName, 0);
}

void WriteOptionalInt(TKnot& AKnot, std::string_view AName, const std::optional<int>& AValue) {
  if (AValue) AKnot.WriteInt(AName, *AValue);
}

std::vector<std::string> SplitValues(std::string_view AText) {
  std::vector<std::string> values;
  if (AText.empty()) return values;
  // Splits at every comma and keeps empty pieces: "a,,b" gives "a", "", "b", and "a," gives "a",
  // "". For the last piece comma is npos, and substr clamps the length to the end of the text. An
  // empty text gives no values, not one empty value.
  for (std::size_t start = 0;;) {
    const std::size_t comma = AText.find(',', start);
    values.emplace_back(AText.substr(start, comma - start));
    if (comma == std::string_view::npos) return values;
    start = comma + 1;
  }
}

std::string JoinValues(const std::vector<std::string>& AValues) {
  std::string text;
  for (const std::string& value : AValues) {
    if (!text.empty()) text += ",";
    text += value;
  }
  return text;
}

std::vector<TUserDataTab> ReadTabs(const TKnot& ARoot) {
  std::vector<TUserDataTab> tabs;
  if (const TKnot* list = ARoot.FindKnot("Tabs"))
    for (const TKnot* tab = list->FindKnot("Tab"); tab != nullptr; tab = tab->FindNextSiblingKnot("Tab"))
      tabs.push_back({tab->ReadStr("Caption"), ReadOptionalInt(*tab, "SortWeight")});
  // An absent or empty tab list still yields one default tab, matching the struct's own default.
  if (tabs.empty()) tabs.emplace_back();
  return tabs;
}

TUserDataItem ReadItem(const TKnot& AKnot) {
  return {AKnot.ReadInt("Kind", 0), AKnot.ReadStr("Caption"), SplitValues(AKnot.ReadStr("PredefinedValues")),
          AKnot.ReadInt("TabIndex", 0), ReadOptionalInt(AKnot, "SortWeight")};
}

void WriteItem(TKnot& AKnot, const TUserDataItem& AItem) {
  AKnot.WriteInt("Kind", AItem.Kind);
  AKnot.WriteStr("Caption", AItem.Caption);
  AKnot.WriteStr("PredefinedValues", JoinValues(AItem.PredefinedValues));
  // A TabIndex of 0 is left out, and ReadItem's default of 0 restores it.
  if (AItem.TabIndex != 0) AKnot.WriteInt("TabIndex", AItem.TabIndex);
  WriteOptionalInt(AKnot, "SortWeight", AItem.SortWeight);
}
}  // namespace

TUserDataMeta TUserDataMeta::FromText(std::string_view AText) {
  TKnot root;
  root.SetAsText(AText);
  TUserDataMeta meta;
  // A text that does not parse returns the default configuration: one empty tab and 24 unset
  // items.
  if (root.IsInvalidStructure()) return meta;
  meta.Tabs = ReadTabs(root);
  for (int index = 0; index < cUserDataItemCount; ++index)
    if (const TKnot* item = root.FindKnot(ItemKnotName(index))) meta.Items[index] = ReadItem(*item);
  return meta;
}

std::string TUserDataMeta::AsText() const {
  TKnot root(cRootName);
  TKnot* list = root.AddKnot("Tabs");
  for (const TUserDataTab& tab : Tabs) {
    TKnot* knot = list->AddKnot("Tab");
    knot->WriteStr("Caption", tab.Caption);
    WriteOptionalInt(*knot, "SortWeight", tab.SortWeight);
  }
  for (int index = 0; index < cUserDataItemCount; ++index)
    if (Items[index].IsSet()) WriteItem(*root.AddKnot(ItemKnotName(index)), Items[index]);
  return root.AsText();
}

}  // namespace nuvra
