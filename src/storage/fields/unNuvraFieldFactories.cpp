/*
 * Builds fields of each kind under an owner and returns them configured. Every factory goes
 * through AddField, which only constructs the field from owner, name, caption and options. The
 * kind-specific factories then add what their kind needs: an extra option, a measure, a maximum
 * length or a referenced table. AddDateField can also create a companion weekday enumeration
 * computed from the date. AddFieldOfClass maps a TNuvraFieldClass value onto these factories, so a
 * field can be made from a class chosen at run time.
 */
#include "unNuvraFieldFactories.h"

#include <array>

#include "cuException.h"
#include "cuLocalization.h"
#include "cuWeekDayNames.h"
#include "unApplicationSession.h"

namespace nuvra {

namespace {
// Caption text of the weekday companion field, picked for the current language by GetLocalizedText
// and appended to the date's caption.
constexpr TLocalizedText cWeekDayCaption = {"Day of week", "День недели"};

// The common construction step: the field receives its owner through its constructor, and the
// caller gets a raw pointer it does not own.
template <class TField>
TField* AddField(TNuvraFieldOwner* AOwner, std::string_view AFieldName, std::string_view ACaption,
                 TNuvraFieldOptions AOptions) {
  return new TField(AOwner, AFieldName, ACaption, AOptions);
}

// Shared by the single and multiple reference factories, which differ only in field type. SetRefTo
// is called even when ARefTo is nullptr, which is what AddFieldOfClass passes.
template <class TField>
TField* AddRefFieldOf(TNuvraFieldOwner* AOwner, std::string_view AFieldName, std::string_view ACaption,
                      TNuvraTable* ARefTo, TNuvraFieldOptions AOptions) {
  TField* field = AddField<TField>(AOwner, AFieldName, ACaption, AOptions);
  field->SetRefTo(ARefTo);
  return field;
}

// Creates the companion of a date field: named after the date with "WD" appended, so a date field
// "Start" gives "StartWD". It is captioned with the date's caption, a colon and the localized
// weekday text, and it is read-only and not stored.
void AddWeekDayField(TNuvraFieldOwner* AOwner, TNuvraDateField* ADate) {
  using enum TNuvraFieldOption;
  TNuvraEnumField* weekDay =
      AddEnumField(AOwner, ADate->FieldName() + "WD", ADate->Caption() + ": " + GetLocalizedText(cWeekDayCaption),
                   {foReadOnly, foNoStore});
  // Seven items with IDs 1 to 7, captioned from cWeekDayNames at index ID minus 1. The IDs must
  // line up with what DayOfTheWeek returns so that AsDisplayText finds a caption rather than
  // falling back to the bare number.
  for (int day = 1; day <= 7; ++day) weekDay->Enum().Add(day, -1, GetLocalizedText(cWeekDayNames[day - 1]));
  // Recalculated from ADate; while the date is null the calculation sets nothing on the weekday
  // field.
  weekDay->InitCalcByEvent({ADate}, [ADate](TNuvraField& AField) {
    if (ADate->HasValue()) static_cast<TNuvraEnumField&>(AField).SetValue(DayOfTheWeek(ADate->Value()));
  });
  // Links the date to its companion, so code that holds only the date field can reach the weekday
  // through PairWeekDayField.
  ADate->SetPairWeekDayField(weekDay);
}
}  // namespace

TNuvraBooleanField* AddBooleanField(TNuvraFieldOwner* AOwner, std::string_view AFieldName, std::string_view ACaption,
                                    TNuvraFieldOptions AOptions) {
  // foRequired is joined to whatever options the caller passes.
  return AddField<TNuvraBooleanField>(AOwner, AFieldName, ACaption,
                                      AOptions + TNuvraFieldOptions{TNuvraFieldOption::foRequired});
}

TNuvraEnumField* AddEnumField(TNuvraFieldOwner* AOwner, std::string_view AFieldName, std::string_view ACaption,
                              TNuvraFieldOptions AOptions) {
  return AddField<TNuvraEnumField>(AOwner, AFieldName, ACaption, AOptions);
}

TNuvraColorField* AddColorField(TNuvraFieldOwner* AOwner, std::string_view AFieldName, std::string_view ACaption,
                                TNuvraFieldOptions AOptions) {
  return AddField<TNuvraColorField>(AOwner, AFieldName, ACaption, AOptions);
}

TNuvraCommaSeparatedStringField* AddCommaSeparatedStringField(TNuvraFieldOwner* AOwner, std::string_view AFieldName,
                                                              std::string_view ACaption, TNuvraFieldOptions AOptions) {
  return AddField<TNuvraCommaSeparatedStringField>(AOwner, AFieldName, ACaption, AOptions);
}

TNuvraCurrencyField* AddCurrencyField(TNuvraFieldOwner* AOwner, std::string_view AFieldName, std::string_view ACaption,
                                      TNuvraFieldOptions AOptions) {
  TNuvraCurrencyField* field = AddField<TNuvraCurrencyField>(AOwner, AFieldName, ACaption, AOptions);
  // The measure is taken from the session's currency text when a session exists; without a session
  // no measure is set here.
  if (const TApplicationSession* session = ApplicationSession()) field->SetMeasure(session->CurrencyString());
  return field;
}

TNuvraDateField* AddDateField(TNuvraFieldOwner* AOwner, std::string_view AFieldName, std::string_view ACaption,
                              bool AWithWeekDay, TNuvraFieldOptions AOptions) {
  TNuvraDateField* field = AddField<TNuvraDateField>(AOwner, AFieldName, ACaption, AOptions);
  // The weekday companion is created only on request, after the date field and under the same
  // owner.
  if (AWithWeekDay) AddWeekDayField(AOwner, field);
  return field;
}

TNuvraFloatField* AddFloatField(TNuvraFieldOwner* AOwner, std::string_view AFieldName, std::string_view ACaption,
                                TNuvraFieldOptions AOptions) {
  return AddField<TNuvraFloatField>(AOwner, AFieldName, ACaption, AOptions);
}

TNuvraFormulaField* AddFormulaField(TNuvraFieldOwner* AOwner, std::string_view AFieldName, std::string_view ACaption,
                                    TNuvraFieldOptions AOptions) {
  return AddField<TNuvraFormulaField>(AOwner, AFieldName, ACaption, AOptions);
}

TNuvraImageField* AddImageField(TNuvraFieldOwner* AOwner, std::string_view AFieldName, std::string_view ACaption,
                                TNuvraFieldOptions AOptions) {
  return AddField<TNuvraImageField>(AOwner, AFieldName, ACaption, AOptions);
}

TNuvraIntegerField* AddIntegerField(TNuvraFieldOwner* AOwner, std::string_view AFieldName, std::string_view ACaption,
                                    TNuvraFieldOptions AOptions) {
  return AddField<TNuvraIntegerField>(AOwner, AFieldName, ACaption, AOptions);
}

TNuvraMemoField* AddMemoField(TNuvraFieldOwner* AOwner, std::string_view AFieldName, std::string_view ACaption,
                              TNuvraFieldOptions AOptions) {
  return AddField<TNuvraMemoField>(AOwner, AFieldName, ACaption, AOptions);
}

TNuvraPercentField* AddPercentField(TNuvraFieldOwner* AOwner, std::string_view AFieldName, std::string_view ACaption,
                                    TNuvraFieldOptions AOptions) {
  TNuvraPercentField* field = AddField<TNuvraPercentField>(AOwner, AFieldName, ACaption, AOptions);
  // The measure becomes "%"; TNuvraPercentField::AsDisplayText separately appends '%' to its own
  // text.
  field->SetMeasure("%");
  return field;
}

TNuvraPhoneField* AddPhoneField(TNuvraFieldOwner* AOwner, std::string_view AFieldName, std::string_view ACaption,
                                TNuvraFieldOptions AOptions) {
  return AddField<TNuvraPhoneField>(AOwner, AFieldName, ACaption, AOptions);
}

TNuvraPricesField* AddPricesField(TNuvraFieldOwner* AOwner, std::string_view AFieldName, std::string_view ACaption,
                                  TNuvraFieldOptions AOptions) {
  return AddField<TNuvraPricesField>(AOwner, AFieldName, ACaption, AOptions);
}

TNuvraRefField* AddRefField(TNuvraFieldOwner* AOwner, std::string_view AFieldName, std::string_view ACaption,
                            TNuvraTable* ARefTo, TNuvraFieldOptions AOptions) {
  return AddRefFieldOf<TNuvraRefField>(AOwner, AFieldName, ACaption, ARefTo, AOptions);
}

TNuvraRefsField* AddRefsField(TNuvraFieldOwner* AOwner, std::string_view AFieldName, std::string_view ACaption,
                              TNuvraTable* ARefTo, TNuvraFieldOptions AOptions) {
  return AddRefFieldOf<TNuvraRefsField>(AOwner, AFieldName, ACaption, ARefTo, AOptions);
}

TNuvraStringField* AddStringField(TNuvraFieldOwner* AOwner, std::string_view AFieldName, std::string_view ACaption,
                                  TNuvraFieldOptions AOptions, int AMaxLength) {
  TNuvraStringField* field = AddField<TNuvraStringField>(AOwner, AFieldName, ACaption, AOptions);
  // AMaxLength is passed on as given; the header's default is 0.
  field->SetMaxLength(AMaxLength);
  return field;
}

TNuvraTableNameField* AddTableNameField(TNuvraFieldOwner* AOwner, std::string_view AFieldName,
                                        std::string_view ACaption, TNuvraFieldOptions AOptions) {
  return AddField<TNuvraTableNameField>(AOwner, AFieldName, ACaption, AOptions);
}

TNuvraTimeField* AddTimeField(TNuvraFieldOwner* AOwner, std::string_view AFieldName, std::string_view ACaption,
                              TNuvraFieldOptions AOptions) {
  return AddField<TNuvraTimeField>(AOwner, AFieldName, ACaption, AOptions);
}

TNuvraField* AddFieldOfClass(TNuvraFieldOwner* AOwner, TNuvraFieldClass AClass, std::string_view AFieldName,
                             std::string_view ACaption, TNuvraFieldOptions AOptions) {
  using enum TNuvraFieldClass;
  // One case per enumerator, each returning its factory's result with default extras: dates get no
  // weekday companion, and reference fields get no referenced table (nullptr) until SetRefTo is
  // called.
  switch (AClass) {
    case fcBoolean: return AddBooleanField(AOwner, AFieldName, ACaption, AOptions);
    case fcEnum: return AddEnumField(AOwner, AFieldName, ACaption, AOptions);
    case fcColor: return AddColorField(AOwner, AFieldName, ACaption, AOptions);
    case fcCommaSeparatedString: return AddCommaSeparatedStringField(AOwner, AFieldName, ACaption, AOptions);
    case fcCurrency: return AddCurrencyField(AOwner, AFieldName, ACaption, AOptions);
    case fcDate: return AddDateField(AOwner, AFieldName, ACaption, false, AOptions);
    case fcFloat: return AddFloatField(AOwner, AFieldName, ACaption, AOptions);
    case fcFormula: return AddFormulaField(AOwner, AFieldName, ACaption, AOptions);
    case fcImage: return AddImageField(AOwner, AFieldName, ACaption, AOptions);
    case fcInteger: return AddIntegerField(AOwner, AFieldName, ACaption, AOptions);
    case fcMemo: return AddMemoField(AOwner, AFieldName, ACaption, AOptions);
    case fcPercent: return AddPercentField(AOwner, AFieldName, ACaption, AOptions);
    case fcPhone: return AddPhoneField(AOwner, AFieldName, ACaption, AOptions);
    case fcPrices: return AddPricesField(AOwner, AFieldName, ACaption, AOptions);
    case fcRef: return AddRefField(AOwner, AFieldName, ACaption, nullptr, AOptions);
    case fcRefs: return AddRefsField(AOwner, AFieldName, ACaption, nullptr, AOptions);
    case fcString: return AddStringField(AOwner, AFieldName, ACaption, AOptions);
    case fcTableName: return AddTableNameField(AOwner, AFieldName, ACaption, AOptions);
    case fcTime: return AddTimeField(AOwner, AFieldName, ACaption, AOptions);
  }
  // Reached only when AClass holds a value that none of the cases names, such as an integer cast
  // into the enum.
  throw EInvalidOperation("Unknown field class");
}

}  // namespace nuvra
