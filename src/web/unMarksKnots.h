#pragma once
// The marks of records in results: the display style the marks of the current record give, and the list of
// the marks a table's records may carry.

#include <string_view>

namespace nuvra {

class TKnot;
class TMarksTable;
class TNuvraTable;

// In the sub-knot AName of AKnot (found or added), the style of the current record's marks: "FontColor",
// "Bold", "Italic", each only when a mark sets it; nothing at all when no mark sets any.
void WriteCurrentMarksStyle(TNuvraTable& ATable, TKnot& AKnot, std::string_view AName);
// An "Item" per mark actual today ("ID", "Name", "Kind", "EnabledForNewRecords" when set), sorted by name.
void GetTableMarks(TMarksTable& AMarksTable, TKnot& AKnot);

}  // namespace nuvra
