/*
 * Declares the benchmark table's 19 fields after those its options give, and fills a record from a
 * seeded TRecordRandom. The same seed and the same sequence of calls therefore give the same
 * records, so file sizes and load times compare across runs.
 */
#include "WideTable.h"

#include <string>

#include "cuCurrency.h"
#include "cuVariant.h"
#include "unNuvraField.h"
#include "unNuvraFieldFactories.h"

namespace nuvra::bench {

namespace {

// Sixteen first and twelve last names give at most 192 distinct Name values, so names repeat
// heavily. The mix of Latin, German and Cyrillic spellings puts multi-byte UTF-8 text into the
// string columns.
constexpr std::array<std::string_view, 16> cFirstNames = {"Anna",   "Maria", "Ivan",   "Olga",  "Pavel", "Elena",
                                                          "Sergey", "Irina", "John",   "Emma",  "Lucas", "Sofia",
                                                          "Артём",  "Дарья", "Никита", "Ксения"};
constexpr std::array<std::string_view, 12> cLastNames = {"Smirnov", "Ivanova", "Petrov",   "Kuznetsova",
                                                         "Sokolov", "Popova",  "Miller",   "Garcia",
                                                         "Müller",  "Новиков", "Морозова", "Волков"};
constexpr std::array<std::string_view, 6> cNotes = {"Late arrival, keys at the reception.",
                                                    "Asked for a baby cot and an extra towel set.",
                                                    "Pays by bank transfer; invoice to the company address.",
                                                    "Repeat guest. Prefers a quiet room away from the lift.",
                                                    "Early check-in if the room is ready; call before noon.",
                                                    "Гость просит счёт на организацию и трансфер из аэропорта."};

}  // namespace

TWideTable::TWideTable(const TNuvraTableClass& AClass, TTableDataBaseLink* ADataBase, std::string_view ACharName,
                       std::string_view ATableName, TNuvraTableOptions AOptions)
    : TStandardNuvraTable(AClass, ADataBase, ACharName, ATableName, AOptions) {
  AddNameField("Name");
  AddStringField(this, "Email", "");
  AddPhoneField(this, "Phone", "");
  AddNotesField("Notes", "");
  AddRefField(this, "Room", "");
  AddRefsField(this, "Extras", "");
  AddDateField(this, "Created", "")->SetMacro("CREATEDATE");
  AddDateField(this, "DateFrom", "");
  AddDateField(this, "DateTo", "");
  AddTimeField(this, "ArrivalTime", "");
  AddIntegerField(this, "Adults", "");
  AddIntegerField(this, "Children", "");
  AddEnumField(this, "Status", "");
  AddColorField(this, "Color", "");
  AddBooleanField(this, "Paid", "");
  AddBooleanField(this, "Confirmed", "");
  AddCurrencyField(this, "Price", "");
  AddCurrencyField(this, "Prepaid", "");
  AddFloatField(this, "Discount", "");
}

// AFieldName must be one of the names added in the constructor; the found field is used without a
// check.
void TWideTable::Set(std::string_view AFieldName, const TVariant& AValue) {
  FindField(AFieldName)->SetAsVariant(AValue);
}

// Each line draws from ARandom in a fixed order, and optional fields draw their value only when
// their chance draw hits. Reordering or adding any draw therefore shifts every later value for the
// same seed.
void TWideTable::FillCurrent(TRecordRandom& ARandom, TDateTime ACreated) {
  Set("Name", TVariant(std::string(ARandom.PickOf(cFirstNames)) + " " + std::string(ARandom.PickOf(cLastNames))));
  Set("Email", TVariant("guest" + std::to_string(ARandom.Pick(200000)) + "@example.org"));
  // Pick(8999999) gives 0 to 8999998, so the number runs from 1000000 to 9999998: always seven
  // digits.
  Set("Phone", TVariant("+7 900 " + std::to_string(1000000 + ARandom.Pick(8999999))));
  if (ARandom.Pick(4) == 0) Set("Notes", TVariant(std::string(ARandom.PickOf(cNotes))));
  Set("Room", TVariant("R" + std::to_string(ARandom.Pick(300))));
  if (ARandom.Pick(3) == 0) Set("Extras", TVariant("X" + std::to_string(ARandom.Pick(12))));
  Set("Created", TVariant::FromDateTime(ACreated));
  // The stay starts 0 to 89 days after creation and lasts 1 to 14 nights, so DateTo is always
  // after DateFrom.
  const TDateTime from = ACreated + ARandom.Pick(90);
  Set("DateFrom", TVariant::FromDateTime(from));
  Set("DateTo", TVariant::FromDateTime(from + 1 + ARandom.Pick(14)));
  // Arrival falls on hour 0 to 23 at minute 0, 15, 30 or 45.
  Set("ArrivalTime", TVariant::FromDateTime(EncodeTime(ARandom.Pick(24), ARandom.Pick(4) * 15, 0, 0)));
  Set("Adults", TVariant(1 + ARandom.Pick(4)));
  if (ARandom.Pick(3) == 0) Set("Children", TVariant(1 + ARandom.Pick(3)));
  Set("Status", TVariant(ARandom.Pick(5)));
  // Pick(16777216) covers every 24-bit value, 0 to 16777215.
  Set("Color", TVariant(ARandom.Pick(16777216)));
  Set("Paid", TVariant(ARandom.Pick(2) == 0));
  Set("Confirmed", TVariant(ARandom.Pick(5) != 0));
  // Prices are whole cents from 0.00 to 19999.99. Prepaid, set in about half of the records, runs
  // from 0.00 to 1999.99. Discount, set in about a fifth, is 0.00 to 0.29.
  Set("Price", TVariant(TCurrency::FromDouble(ARandom.Pick(2000000) / 100.0)));
  if (ARandom.Pick(2) == 0) Set("Prepaid", TVariant(TCurrency::FromDouble(ARandom.Pick(200000) / 100.0)));
  if (ARandom.Pick(5) == 0) Set("Discount", TVariant(ARandom.Pick(30) / 100.0));
}

}  // namespace nuvra::bench
