// TNuvraTable: what the database asks of every table — re-reading the general values and the records that
// refer to records of another table (the user's rights are in unNuvraTableRights.cpp).

#include <algorithm>

#include "unNuvraFieldKindsRef.h"
#include "unNuvraTable.h"
#include "unNuvraTableGuards.h"
#include "unUserDefinedFields.h"

namespace nuvra {

namespace {

// The reference fields of ATable that point at AToTable.
std::vector<TNuvraCustomRefField*> RefFieldsTo(const TNuvraTable& ATable, const TNuvraTable& AToTable) {
  std::vector<TNuvraCustomRefField*> fields;
  for (int i = 0; i < ATable.DataFieldCount(); ++i) {
    auto* field = dynamic_cast<TNuvraCustomRefField*>(ATable.DataFields(i));
    if (field != nullptr && field->RefTo() == &AToTable) fields.push_back(field);
  }
  return fields;
}

}  // namespace

void TNuvraTable::UpdateByGeneralValues() {
  // User-defined field groups may sit in compound cells as well as directly under the table.
  CallbackSub(
      [](TNode* ANode, std::intptr_t, std::intptr_t) {
        if (auto* fields = dynamic_cast<TNuvraUserDataFields*>(ANode)) fields->ApplyGeneralValues();
      },
      0, 0, true, true);
}

bool TNuvraTable::HasLinksTo(const TNuvraTable& AToTable, const TIDs& AToRecords, TNuvraRecordLinks* ALinks,
                             bool AAddTargetRecords) {
  const std::vector<TNuvraCustomRefField*> fields = RefFieldsTo(*this, AToTable);
  if (fields.empty() || AToRecords.empty()) return false;
  const auto referred = [&AToRecords](const TID& AID) {
    return std::find(AToRecords.begin(), AToRecords.end(), AID) != AToRecords.end();
  };
  bool found = false;
  ForEachRead([&](bool& ABreak) {
    TIDs targets;
    for (TNuvraCustomRefField* field : fields)
      for (const TID& id : field->GetIDs())
        if (referred(id) && std::find(targets.begin(), targets.end(), id) == targets.end()) targets.push_back(id);
    if (targets.empty()) return;
    found = true;
    if (ALinks == nullptr) {
      ABreak = true;
    } else if (AAddTargetRecords) {
      for (const TID& target : targets) ALinks->push_back({this, Cur(), target});
    } else {
      ALinks->push_back({this, Cur(), {}});
    }
  });
  return found;
}

}  // namespace nuvra
