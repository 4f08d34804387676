#pragma once
// TUserDataMeta: the configuration of a table's user-defined fields (tabs, and per field its kind, caption
// and suggested values), kept by the account as a knot text in a general value.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nuvra {

// One tab of the user-defined fields.
struct TUserDataTab {
  std::string Caption;
  std::optional<int> SortWeight;
  bool operator==(const TUserDataTab&) const = default;
};

// The configuration of one user-defined field.
struct TUserDataItem {
  int Kind = 0;  // cUserDataKindOff switches the field off
  std::string Caption;
  std::vector<std::string> PredefinedValues;
  int TabIndex = 0;
  std::optional<int> SortWeight;
  bool operator==(const TUserDataItem&) const = default;
  // Whether the item holds anything worth writing: a kind, a caption or predefined values.
  bool IsSet() const { return Kind != 0 || !Caption.empty() || !PredefinedValues.empty(); }
};

inline constexpr int cUserDataItemCount = 24;
inline constexpr int cUserDataKindOff = 100;

// The whole configuration. Knot form: a sub-knot "Tabs" with one "Tab" per tab ("Caption", "SortWeight" when
// set), and sub-knots "Item1" ... "Item24" for the items that are set ("Kind", "Caption", "PredefinedValues"
// joined by ",", "TabIndex" when not 0, "SortWeight" when set).
struct TUserDataMeta {
  std::vector<TUserDataTab> Tabs{TUserDataTab{}};
  std::array<TUserDataItem, cUserDataItemCount> Items;
  bool operator==(const TUserDataMeta&) const = default;

  // Reads a knot text; absent parts keep their defaults, an absent "Tabs" list gives one empty tab, and a
  // malformed text gives the default configuration.
  static TUserDataMeta FromText(std::string_view AText);
  std::string AsText() const;
};

}  // namespace nuvra
