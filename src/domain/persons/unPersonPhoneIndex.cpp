/*
 * Maps phones, reduced by NormalizePhone, to the IDs of a person table's records. The map is
 * rebuilt whenever the table version differs from the one it was built for.
 */
#include "unPersonPhoneIndex.h"

#include "unContactTexts.h"
#include "unCustomPersonsTable.h"
#include "unNuvraFieldKindsText.h"

namespace nuvra {

const TIDs& TPersonPhoneIndex::RecordsWithPhone(std::string_view APhone) {
  if (FBuiltForVersion != FTable.TableVersion()) Build();
  // The static empty list keeps the returned reference valid for unknown phones.
  static const TIDs none;
  const auto found = FRecords.find(std::string(APhone));
  return found != FRecords.end() ? found->second : none;
}

void TPersonPhoneIndex::Build() {
  FRecords.clear();
  FTable.ForEachRead([this](bool&) {
    if (FTable.Phone()->IsNull()) return;
    const std::string phone = NormalizePhone(FTable.Phone()->AsDisplayText());
    // Null phones and phones that reduce to nothing are left out. Records sharing a phone are
    // appended in read order.
    if (!phone.empty()) FRecords[phone].push_back(FTable.Cur());
  });
  FBuiltForVersion = FTable.TableVersion();
}

}  // namespace nuvra
