// The standard fields of owned records: their structure by options, the creation moment of appended records,
// and the owner lookups that wait for the employees and partners tables to exist.

#include <gtest/gtest.h>

#include <cmath>

#include "NuvraTableFixture.h"
#include "cuDateTime.h"
#include "unDateTime.h"
#include "unDateTimeGroup.h"
#include "unNuvraFieldKindsText.h"
#include "unTableVarLookupField.h"
#include "unTableVars.h"

namespace nuvra::test {
namespace {

using enum TNuvraTableOption;
using enum TNuvraFieldOption;

std::vector<std::string> FieldNames(const TNuvraTable& ATable) {
  std::vector<std::string> names;
  for (int index = 0; index < ATable.FieldCount(); ++index) names.push_back(ATable.Fields(index)->FieldName());
  return names;
}

// Points a table variable at a table for the test's duration and empties it again.
class TTableVarScope {
 public:
  TTableVarScope(TNuvraTable*& AVar, TNuvraTable* ATable) : FVar(AVar) { FVar = ATable; }
  ~TTableVarScope() { FVar = nullptr; }
  TTableVarScope(const TTableVarScope&) = delete;
  TTableVarScope& operator=(const TTableVarScope&) = delete;

 private:
  TNuvraTable*& FVar;
};

// A referenced table standing in for the employees or partners: its records are named by "Name".
TID AddNamed(TTestTable& ATable, const TID& AID, std::string_view AName) {
  ATable.AppendWithID(AID);
  ATable.Name->SetValue(AName);
  ATable.Post();
  return AID;
}

class TableOwnerFields : public ::testing::Test {
 protected:
  TApplicationSession FSession;
  TRecordingDataBase FDataBase;
  TTestTable FTable{&FDataBase, {ntoRecordsOwning}};
};

TEST(TableOwnerFieldsStructure, OwnerFieldsExistOnlyWithTheOptionAndCloseTheFieldList) {
  TNuvraTable plain("Tests");
  EXPECT_EQ(plain.CreateDateTime(), nullptr);
  EXPECT_EQ(plain.OwnerEmployee(), nullptr);
  EXPECT_EQ(plain.OwnerPartner(), nullptr);
  EXPECT_EQ(plain.OwnerName(), nullptr);

  TRecordingDataBase dataBase;
  TTestTable owned(&dataBase, {ntoRecordsOwning, ntoArchiving});
  // Fields the table declares in its constructor come before the owner fields.
  EXPECT_EQ(FieldNames(owned), (std::vector<std::string>{"ID", "ACH", "Name", "Count", "Flag", "Note", "CRDate",
                                                         "CRTime", "OWID", "OW", "OWPID", "OWP", "OwnerName"}));
  EXPECT_EQ(owned.DataFields(owned.DataFieldCount() - 1), owned.OwnerName());
}

TEST(TableOwnerFieldsStructure, MacrosOptionsAndModules) {
  TNuvraTable table("Tests", {ntoRecordsOwning});
  struct TCase {
    TNuvraField* Field;
    std::string Macro;
  };
  const std::vector<TCase> cases = {
      {table.CreateDateTime()->Date(), "CREATEDATE"},
      {table.CreateDateTime()->Time(), "CREATETIME"},
      {table.OwnerEmployee()->ID(), "OWNEREMPLOYEE"},
      {table.OwnerPartner()->ID(), "OWNERPARTNER"},
      {table.OwnerName(), "OWNER"},
  };
  for (const TCase& c : cases) EXPECT_EQ(c.Field->Macro(), c.Macro) << c.Field->FieldName();
  EXPECT_TRUE(table.CreateDateTime()->KeepsUniversalTime());
  EXPECT_TRUE(table.CreateDateTime()->Time()->HasOption(foDateTimeIsGMT));
  EXPECT_TRUE(table.OwnerEmployee()->ID()->HasOption(foHidden));
  EXPECT_TRUE(table.OwnerEmployee()->Name()->HasOption(foNoStore));
  // The partner owner needs the partners module; the employee owner needs none.
  ASSERT_NE(table.OwnerPartner()->ModuleDepending(), nullptr);
  EXPECT_EQ(table.OwnerPartner()->ModuleDepending()->Need(), (TModuleCodes{32}));
  EXPECT_EQ(table.OwnerEmployee()->ModuleDepending(), nullptr);
  table.UpdateActiveByModules({});
  EXPECT_FALSE(table.OwnerPartner()->ID()->Active());
  EXPECT_TRUE(table.OwnerEmployee()->ID()->Active());
  table.UpdateActiveByModules({32});
  EXPECT_TRUE(table.OwnerPartner()->ID()->Active());
}

TEST_F(TableOwnerFields, AppendedRecordGetsTheCreationMomentInUniversalTimeFromTheClock) {
  TDateTimeObject clock;
  const TDateTime before = clock.GMTDateTime();
  FTable.AddPosted("Alpha");
  const TDateTime after = clock.GMTDateTime();
  const TDateTime created = FTable.CreateDateTime()->Value();
  const TDateTime second = 1.0 / 86400;
  EXPECT_GE(created, before - second);
  EXPECT_LE(created, after + second);
  // Date and time are the two parts of the same moment.
  EXPECT_EQ(FTable.CreateDateTime()->Date()->Value(), std::floor(created));
  // The Add action carries the moment; the user-action details leave it out.
  const TKnot* action = FDataBase.SavedData(0).FirstKnot();
  ASSERT_NE(action, nullptr);
  EXPECT_TRUE(action->HasParam("CRDate"));
  EXPECT_TRUE(action->HasParam("CRTime"));
  EXPECT_FALSE(action->HasParam("OW"));
  EXPECT_EQ(FDataBase.Logged.back().Details, "Alpha");
}

TEST_F(TableOwnerFields, WebUserOwnsNothingAndLoadingFillsNothing) {
  FTable.AddPosted("Alpha");
  EXPECT_TRUE(FTable.OwnerEmployee()->ID()->IsNull());
  EXPECT_TRUE(FTable.OwnerPartner()->ID()->IsNull());
  EXPECT_EQ(FTable.OwnerName()->Value(), "");

  FTable.BeginLoading();
  FTable.Append();
  FTable.Post();
  FTable.EndLoading();
  EXPECT_EQ(FTable.CreateDateTime()->Value(), 0);
}

TEST_F(TableOwnerFields, OwnerLookupShowsNothingWithoutTheTableAndPicksItUpOnceItExists) {
  ASSERT_EQ(PersonsTable, nullptr);
  FTable.AddPosted("Alpha");
  FTable.OwnerEmployee()->ID()->SetValue("E1");
  EXPECT_EQ(FTable.OwnerEmployee()->Name()->Value(), "");
  EXPECT_EQ(FTable.OwnerEmployee()->RefTable(), nullptr);

  TRecordingDataBase personsDataBase;
  TTestTable persons(&personsDataBase);
  persons.AddRef();
  AddNamed(persons, "E1", "Ann");
  TTableVarScope scope(PersonsTable, &persons);
  // The name shown so far is dropped with the last reference, like every lookup's.
  FTable.Release();
  FTable.AddRef();
  FTable.First();
  EXPECT_EQ(FTable.OwnerEmployee()->Name()->Value(), "Ann");
  EXPECT_EQ(FTable.OwnerEmployee()->ID()->RefTo(), &persons);

  // A change in the referenced table shows at once.
  persons.First();
  persons.Edit();
  persons.Name->SetValue("Anna");
  persons.Post();
  EXPECT_EQ(FTable.OwnerEmployee()->Name()->Value(), "Anna");
  // An unknown identifier shows nothing.
  FTable.OwnerEmployee()->ID()->SetValue("E9");
  EXPECT_EQ(FTable.OwnerEmployee()->Name()->Value(), "");
}

TEST_F(TableOwnerFields, NewlyAppendedRecordSeesATableThatAppearedMeanwhile) {
  TRecordingDataBase partnersDataBase;
  TTestTable partners(&partnersDataBase);
  partners.AddRef();
  AddNamed(partners, "P1", "Globe Travel");
  FTable.AddPosted("Alpha");
  FTable.OwnerPartner()->ID()->SetValue("P1");
  EXPECT_EQ(FTable.OwnerPartner()->Name()->Value(), "");

  TTableVarScope scope(PartnersTable, &partners);
  FTable.AddPosted("Beta");
  FTable.OwnerPartner()->ID()->SetValue("P1");
  EXPECT_EQ(FTable.OwnerPartner()->Name()->Value(), "Globe Travel");
  // Binding to the new table dropped what the earlier record showed without it.
  FTable.First();
  EXPECT_EQ(FTable.OwnerPartner()->Name()->Value(), "Globe Travel");
}

TEST(TableOwnerFieldsLifetime, OwningTableFreedFirstLeavesTheReferencedTableNothingToReset) {
  TApplicationSession session;
  TRecordingDataBase dataBase;
  TTestTable persons(&dataBase);
  persons.AddRef();
  AddNamed(persons, "E1", "Ann");
  TTableVarScope scope(PersonsTable, &persons);
  {
    TTestTable owned(&dataBase, {ntoRecordsOwning});
    owned.AddPosted("Alpha");
    owned.OwnerEmployee()->ID()->SetValue("E1");
    EXPECT_EQ(owned.OwnerEmployee()->Name()->Value(), "Ann");
    EXPECT_EQ(persons.ReferencedByLookupFields().size(), 1u);
  }
  EXPECT_TRUE(persons.ReferencedByLookupFields().empty());
  persons.First();
  persons.Edit();
  persons.Name->SetValue("Anna");
  persons.Post();
}

}  // namespace
}  // namespace nuvra::test
