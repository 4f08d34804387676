/*
 * Turns record marks into result knots. The style writer merges the current record's marks into
 * one style and writes only the parts that are set. The list writer adds one item per mark of the
 * marks table that is actual on today's date, then sorts the items by the name's sort value.
 */
#include "unMarksKnots.h"

#include "cuDateTime.h"
#include "cuKnot.h"
#include "cuLog.h"
#include "unBookingAvailabilityItems.h"
#include "unNuvraFieldKindsNumeric.h"
#include "unNuvraFieldKindsOther.h"
#include "unNuvraFieldKindsRef.h"
#include "unNuvraTable.h"
#include "unNuvraTableMarks.h"

namespace nuvra {

void WriteCurrentMarksStyle(TNuvraTable& ATable, TKnot& AKnot, std::string_view AName) {
  // A table without a marks table or without a marks field gets no style knot.
  if (ATable.MarksTable() == nullptr || ATable.Marks() == nullptr) return;
  const TMarksStyle style = ATable.MarksTable()->GetMarksStyle(ATable.Marks()->Values());
  const bool bold = style.HasBold && style.Bold;
  const bool italic = style.HasItalic && style.Italic;
  // The sub-knot is created only past this point, so a record whose marks set nothing leaves no
  // empty style knot behind.
  if (!style.HasColor && !bold && !italic) return;
  TKnot& styles = *AKnot.GetKnot(AName);
  if (style.HasColor) styles.WriteColor("FontColor", style.Color);
  if (bold) styles.WriteBool("Bold", true);
  if (italic) styles.WriteBool("Italic", true);
}

void GetTableMarks(TMarksTable& AMarksTable, TKnot& AKnot) {
  WriteLog("GetTableMarks.Begin " + AMarksTable.TableName());
  AKnot.SetDynamicChildren();
  AMarksTable.ForEachRead(
      [&](bool&) {
        TKnot& item = *AKnot.AddKnot("Item");
        item.WriteStr("ID", AMarksTable.Cur());
        item.WriteStr("Name", AMarksTable.CurrentDisplayName());
        item.WriteInt("Kind", AMarksTable.Kind()->Value());
        if (AMarksTable.EnabledForNewRecords()->Value()) item.WriteBool("EnabledForNewRecords", true);
        item.WriteStr("Sort", AMarksTable.DisplayNameField()->AsSortValue());
      },
      Date());
  // Items come out in the sort-value order of their names, not in read order.
  SortBySortValue(AKnot);
  WriteLog("GetTableMarks.End");
}

}  // namespace nuvra
