#pragma once
// The fixtures of the items tests: a database in a temporary folder, records appended to its tables by
// field name, price values and booking offers the tests set, each installed while it lives.

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "TempFolder.h"
#include "unDomainTableVars.h"
#include "unNuvraDataBase.h"
#include "unNuvraTableGuards.h"
#include "unRoomPrices.h"

namespace nuvra::test {

// A record of a table by field name: the values as the field's variant takes them.
using TFieldValues = std::vector<std::pair<std::string, TVariant>>;

inline void AddRecord(TNuvraTable& ATable, const TID& AID, const TFieldValues& AValues = {}) {
  const TNuvraTableUpdateGuard update(ATable, false);
  ATable.AppendWithID(AID);
  for (const auto& [name, value] : AValues) ATable.FindField(name)->SetAsVariant(value);
  ATable.Post();
}

// Price values by "table.field" and record, the same for every date; every call is remembered.
class TFakePriceValues : public TPriceFieldValues {
 public:
  struct TCall {
    std::string Field;  // "Rooms.Price"
    TID Record;
    TDateTime From;
    TDateTime To;
    TDateTime On;
  };

  TFakePriceValues() : FInstalled(PriceFieldValues()) { SetPriceFieldValues(this); }
  ~TFakePriceValues() override { SetPriceFieldValues(FInstalled); }
  TFakePriceValues(const TFakePriceValues&) = delete;
  TFakePriceValues& operator=(const TFakePriceValues&) = delete;

  void Set(const std::string& AField, const TID& ARecord, double AValue) { FValues[{AField, ARecord}] = AValue; }

  TVariant InDaysPeriod(TNuvraPricesField& AField, const TID& ARecord, TDateTime AFrom, TDateTime ATo,
                        TDateTime AOnDate) override {
    return Answer(AField, ARecord, AFrom, ATo, AOnDate);
  }
  TVariant InHoursPeriod(TNuvraPricesField& AField, const TID& ARecord, const TDateTimePeriod& APeriod,
                         TDateTime AOnDateTime) override {
    return Answer(AField, ARecord, APeriod.Start, APeriod.Finish, AOnDateTime);
  }
  TVariant InMonthsPeriod(TNuvraPricesField& AField, const TID& ARecord, TDateTime AFrom, TDateTime ATo,
                          TDateTime AOnDate) override {
    return Answer(AField, ARecord, AFrom, ATo, AOnDate);
  }

  std::vector<TCall> Calls;

 private:
  TVariant Answer(TNuvraPricesField& AField, const TID& ARecord, TDateTime AFrom, TDateTime ATo, TDateTime AOn) {
    const std::string field = AField.GetTable()->TableName() + "." + AField.FieldName();
    Calls.push_back({field, ARecord, AFrom, ATo, AOn});
    const auto found = FValues.find({field, ARecord});
    return found == FValues.end() ? TVariant::Null() : TVariant(found->second);
  }

  std::map<std::pair<std::string, TID>, double> FValues;
  TPriceFieldValues* FInstalled;  // the values installed before, back when the fake goes
};

// Booking offers by "table/record" (which is also the offer's record): the offer's own price, the same every
// day (Null: none), and its price list; every day asked of an offer's own price is remembered.
class TFakeBookingOffers : public TRoomBookingOffers {
 public:
  TFakeBookingOffers() : FInstalled(RoomBookingOffers()) { SetRoomBookingOffers(this); }
  ~TFakeBookingOffers() override { SetRoomBookingOffers(FInstalled); }
  TFakeBookingOffers(const TFakeBookingOffers&) = delete;
  TFakeBookingOffers& operator=(const TFakeBookingOffers&) = delete;

  void Offer(const TNuvraTable& ATable, const TID& ARecord, TVariant APrice, int APriceNumber) {
    const std::string key = Key(ATable, ARecord);
    FOffers[key] = {key, APriceNumber};
    FPrices[key] = std::move(APrice);
  }

  std::optional<TOffer> OfferFor(const TNuvraTable& ATable, const TID& ARecord, TDateTime, TDateTime) override {
    const auto found = FOffers.find(Key(ATable, ARecord));
    if (found == FOffers.end()) return std::nullopt;
    return found->second;
  }
  TVariant PricePerDay(const TID& AOffer, TDateTime, TDateTime, TDateTime AOnDate) override {
    PriceDays.push_back(AOnDate);
    return FPrices.at(AOffer);
  }
  bool IsOffered(const TNuvraTable& ATable, const TID& ARecord) override {
    return FOffers.contains(Key(ATable, ARecord));
  }

  std::vector<TDateTime> PriceDays;

 private:
  static std::string Key(const TNuvraTable& ATable, const TID& ARecord) { return ATable.TableName() + "/" + ARecord; }

  std::map<std::string, TOffer> FOffers;
  std::map<std::string, TVariant> FPrices;
  TRoomBookingOffers* FInstalled;  // the offers installed before, back when the fake goes
};

// A database in a temporary folder whose items, categories, zones and cleaning tables are referenced (so
// loaded) while it lives.
class TRoomsAccount {
 public:
  TRoomsAccount() : FDataBase(FFolder.Path().string() + "/") {
    for (TNuvraTable* table : {RoomsTable, RoomTypesTable, BuildingsTable, CleaningTable, CleanersTable})
      FReferences.push_back(std::make_unique<TNuvraTableReference>(*table));
  }
  TNuvraDataBase& DataBase() { return FDataBase; }
  const std::filesystem::path& Folder() const { return FFolder.Path(); }

 private:
  TTempFolder FFolder;
  TNuvraDataBase FDataBase;
  std::vector<std::unique_ptr<TNuvraTableReference>> FReferences;
};

}  // namespace nuvra::test
