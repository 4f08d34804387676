// ReadGenSettings: the settings record's fields turned into values.

#include "unGenSettings.h"

#include "unGenTable.h"
#include "unNuvraFieldKindsNumeric.h"
#include "unNuvraFieldKindsOther.h"
#include "unNuvraFieldKindsRef.h"
#include "unNuvraFieldKindsText.h"
#include "unNuvraTableGuards.h"

namespace nuvra {

namespace {

// A null field becomes nullopt instead of whatever Value would give, so "not set" stays distinct
// from every number, 0 included.
std::optional<int> OptionalValue(TNuvraIntegerField& AField) {
  if (AField.IsNull()) return std::nullopt;
  return AField.Value();
}

// The braced list fills TQRCodeScannerSettings by position, so its order must follow the struct's
// members. Each pointer in AFields is dereferenced.
TQRCodeScannerSettings CurrentQRCodeScanner(const TQRCodeScannerFields& AFields) {
  return {AFields.Validating->Value(),
          AFields.DisableUnpayed->Value(),
          AFields.DisableByDate->Value(),
          AFields.DisableByTime->Value(),
          OptionalValue(*AFields.DisableMinutesBefore),
          OptionalValue(*AFields.DisableMinutesAfter),
          OptionalValue(*AFields.SetOrderState),
          AFields.DisableWithMark->Value(),
          AFields.IncludeOrderMark->Value(),
          AFields.ExcludeOrderMark->Value()};
}

// Reads the fields of the table's current record; ReadGenSettings makes record 0 current before
// calling this.
TGenSettings CurrentSettings(const TGenTable& AGen) {
  return {AGen.DefaultOwnCompany()->Value(),
          AGen.PrintCurrTextNoCurrName()->Value(),
          AGen.PrintCurrTextForceEmptyCents()->Value(),
          AGen.OrdersDepositMode()->Value(),
          OptionalValue(*AGen.AutoProlongFinishBuffer()),
          AGen.HourOrdersRoundMode()->Value(),
          AGen.DayOrdersRoundMode()->Value(),
          CurrentQRCodeScanner(AGen.QRCodeScanner())};
}

}  // namespace

TGenSettings ReadGenSettings(TNuvraTable* AGen) {
  auto* gen = dynamic_cast<TGenTable*>(AGen);
  // Any table that is not a TGenTable gets the defaults of TGenSettings instead of an error.
  if (gen == nullptr) return {};
  const TNuvraTableReference reference(*gen);
  const TNuvraTableReadGuard read(*gen);
  if (gen->RecordCount() == 0) return {};
  // The settings sit in the first record. It must be current before the fields are read, since the
  // fields give the current record's values.
  gen->SetCurrentRecordIndex(0);
  return CurrentSettings(*gen);
}

}  // namespace nuvra
