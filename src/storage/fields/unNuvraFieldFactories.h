#pragma once
// The factories that table constructors use to declare their fields. Each creates the field under AOwner
// (a table or a compound cell, which owns it) and returns it.

#include <string_view>

#include "unNuvraFieldKindsDateTime.h"
#include "unNuvraFieldKindsNumeric.h"
#include "unNuvraFieldKindsOther.h"
#include "unNuvraFieldKindsRef.h"
#include "unNuvraFieldKindsText.h"

namespace nuvra {

using TNuvraFieldOwner = TNuvraCustomFieldsContainer;

// Adds foRequired.
TNuvraBooleanField* AddBooleanField(TNuvraFieldOwner* AOwner, std::string_view AFieldName, std::string_view ACaption,
                                    TNuvraFieldOptions AOptions = {});
TNuvraEnumField* AddEnumField(TNuvraFieldOwner* AOwner, std::string_view AFieldName, std::string_view ACaption,
                              TNuvraFieldOptions AOptions = {});
TNuvraColorField* AddColorField(TNuvraFieldOwner* AOwner, std::string_view AFieldName, std::string_view ACaption,
                                TNuvraFieldOptions AOptions = {});
TNuvraCommaSeparatedStringField* AddCommaSeparatedStringField(TNuvraFieldOwner* AOwner, std::string_view AFieldName,
                                                              std::string_view ACaption,
                                                              TNuvraFieldOptions AOptions = {});
// Measure: the application's currency text.
TNuvraCurrencyField* AddCurrencyField(TNuvraFieldOwner* AOwner, std::string_view AFieldName, std::string_view ACaption,
                                      TNuvraFieldOptions AOptions = {});
// With AWithWeekDay also the enumeration field AFieldName + "WD" holding the weekday (1 = Monday ... 7 =
// Sunday) of the date, calculated from it and linked as the date's PairWeekDayField.
TNuvraDateField* AddDateField(TNuvraFieldOwner* AOwner, std::string_view AFieldName, std::string_view ACaption,
                              bool AWithWeekDay = false, TNuvraFieldOptions AOptions = {});
TNuvraFloatField* AddFloatField(TNuvraFieldOwner* AOwner, std::string_view AFieldName, std::string_view ACaption,
                                TNuvraFieldOptions AOptions = {});
TNuvraFormulaField* AddFormulaField(TNuvraFieldOwner* AOwner, std::string_view AFieldName, std::string_view ACaption,
                                    TNuvraFieldOptions AOptions = {});
TNuvraImageField* AddImageField(TNuvraFieldOwner* AOwner, std::string_view AFieldName, std::string_view ACaption,
                                TNuvraFieldOptions AOptions = {});
TNuvraIntegerField* AddIntegerField(TNuvraFieldOwner* AOwner, std::string_view AFieldName, std::string_view ACaption,
                                    TNuvraFieldOptions AOptions = {});
TNuvraMemoField* AddMemoField(TNuvraFieldOwner* AOwner, std::string_view AFieldName, std::string_view ACaption,
                              TNuvraFieldOptions AOptions = {});
// Measure: "%".
TNuvraPercentField* AddPercentField(TNuvraFieldOwner* AOwner, std::string_view AFieldName, std::string_view ACaption,
                                    TNuvraFieldOptions AOptions = {});
TNuvraPhoneField* AddPhoneField(TNuvraFieldOwner* AOwner, std::string_view AFieldName, std::string_view ACaption,
                                TNuvraFieldOptions AOptions = {});
TNuvraPricesField* AddPricesField(TNuvraFieldOwner* AOwner, std::string_view AFieldName, std::string_view ACaption,
                                  TNuvraFieldOptions AOptions = {});
// ARefTo: the referenced table (may be set later through SetRefTo).
TNuvraRefField* AddRefField(TNuvraFieldOwner* AOwner, std::string_view AFieldName, std::string_view ACaption,
                            TNuvraTable* ARefTo = nullptr, TNuvraFieldOptions AOptions = {});
TNuvraRefsField* AddRefsField(TNuvraFieldOwner* AOwner, std::string_view AFieldName, std::string_view ACaption,
                              TNuvraTable* ARefTo = nullptr, TNuvraFieldOptions AOptions = {});
TNuvraStringField* AddStringField(TNuvraFieldOwner* AOwner, std::string_view AFieldName, std::string_view ACaption,
                                  TNuvraFieldOptions AOptions = {}, int AMaxLength = 0);
TNuvraTableNameField* AddTableNameField(TNuvraFieldOwner* AOwner, std::string_view AFieldName,
                                        std::string_view ACaption, TNuvraFieldOptions AOptions = {});
TNuvraTimeField* AddTimeField(TNuvraFieldOwner* AOwner, std::string_view AFieldName, std::string_view ACaption,
                              TNuvraFieldOptions AOptions = {});

// The field classes AddFieldOfClass dispatches on.
enum class TNuvraFieldClass : std::uint8_t {
  fcBoolean,
  fcEnum,
  fcColor,
  fcCommaSeparatedString,
  fcCurrency,
  fcDate,
  fcFloat,
  fcFormula,
  fcImage,
  fcInteger,
  fcMemo,
  fcPercent,
  fcPhone,
  fcPrices,
  fcRef,
  fcRefs,
  fcString,
  fcTableName,
  fcTime,
};

// Creates a field of AClass through its factory (reference fields without a referenced table).
TNuvraField* AddFieldOfClass(TNuvraFieldOwner* AOwner, TNuvraFieldClass AClass, std::string_view AFieldName,
                             std::string_view ACaption, TNuvraFieldOptions AOptions = {});

}  // namespace nuvra
