#pragma once
// The table "Jobs" of the macro tests: an independent table with a field of every kind that macros treat
// apart (texts, amounts, counts, weights, flags, times, a bare reference, a field the user may not read and
// the account's unused user-defined fields).

#include <string_view>

#include "unNuvraFieldFactories.h"
#include "unNuvraFieldKindsDateTime.h"
#include "unNuvraFieldKindsNumeric.h"
#include "unNuvraFieldKindsOther.h"
#include "unNuvraFieldKindsRef.h"
#include "unNuvraFieldKindsText.h"
#include "unNuvraTable.h"
#include "unUserDefinedFields.h"

namespace nuvra::test {

class TMacroTestTable : public TNuvraTable {
 public:
  TMacroTestTable() : TNuvraTable("Jobs") {
    using enum TNuvraFieldOption;
    Name = Macro(AddStringField(this, "Name", "Наименование"), "NAME");
    Price = Macro(AddCurrencyField(this, "Price", "Цена", {foFooterSummary}), "PRICE");
    Count = Macro(AddIntegerField(this, "Count", "Количество", {foFooterSummary}), "COUNT");
    Weight = Macro(AddFloatField(this, "Weight", "Вес", {foFooterSummary}), "WEIGHT");
    Paid = Macro(AddBooleanField(this, "Paid", "Оплачено", {foFooterSummary}), "PAID");
    Start = Macro(AddTimeField(this, "Start", "Начало"), "START");
    Owner = Macro(AddRefField(this, "Owner", "Владелец"), "OWNER");
    Secret = Macro(AddStringField(this, "Secret", "Секрет"), "SECRET");
    Secret->DenyReadAccess();
    new TNuvraUserDataFields(this, "", {}, {});
    AddRef();
  }

  // Appends and posts the job AID.
  void AddJob(const TID& AID, std::string_view AName, double APrice, int ACount, bool APaid = false) {
    AppendWithID(AID);
    Name->SetValue(AName);
    Price->SetValue(TCurrency::FromDouble(APrice));
    Count->SetValue(ACount);
    Paid->SetValue(APaid);
    Post();
  }

  TNuvraStringField* Name;
  TNuvraCurrencyField* Price;
  TNuvraIntegerField* Count;
  TNuvraFloatField* Weight;
  TNuvraBooleanField* Paid;
  TNuvraTimeField* Start;
  TNuvraRefField* Owner;
  TNuvraStringField* Secret;

 private:
  template <class T>
  static T* Macro(T* AField, std::string_view AMacro) {
    AField->SetMacro(AMacro);
    return AField;
  }
};

}  // namespace nuvra::test
