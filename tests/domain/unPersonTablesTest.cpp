// The person tables through the database: their stored fields, the derived fields recomputed when their
// sources change (names, gender texts, the document, the director) and kept apart for organisations, the
// conversion of a person into an organisation, and the values read back by a fresh database.
#include "unPersonTables.h"

#include <gtest/gtest.h>

#include <string>

#include "TempFolder.h"
#include "unDomainTableVars.h"
#include "unNuvraDataBase.h"
#include "unNuvraFieldKindsDateTime.h"
#include "unNuvraFieldKindsNumeric.h"
#include "unNuvraFieldKindsOther.h"
#include "unNuvraFieldKindsText.h"
#include "unNuvraTableGuards.h"

namespace nuvra {
namespace {

// Fixture giving every test its own temporary folder, so each database a test opens starts from an
// empty folder.
class TPersonTablesTest : public ::testing::Test {
 protected:
  // The temporary folder's path with a trailing "/", the form every test passes to TNuvraDataBase.
  std::string Folder() const { return FFolder.Path().string() + "/"; }
  // Reads any field by name as text through its variant. This reaches derived fields that have no
  // typed accessor on the table class.
  std::string Text(TNuvraTable& ATable, const char* AField) { return ATable.FindField(AField)->AsVariant().AsString(); }

  test::TTempFolder FFolder;
};

TEST_F(TPersonTablesTest, EachTableHasItsClassAndStoredFields) {
  // The global table pointers below are read only after the database object has been constructed
  // within this scope.
  TNuvraDataBase dataBase(Folder());
  EXPECT_NE(dynamic_cast<TClientsTable*>(ClientsTable), nullptr);
  EXPECT_NE(dynamic_cast<TPartnersTable*>(PartnersTable), nullptr);
  EXPECT_NE(dynamic_cast<TOwnCompaniesTable*>(OwnCompaniesTable), nullptr);
  EXPECT_NE(dynamic_cast<TEmployeesTable*>(PersonsTable), nullptr);
  // Each name must exist on the clients table and must not carry foNoStore. Unlike the orders
  // test, order and extra fields go unchecked.
  for (const char* name : {"Name",
                           "Image",
                           "Phone",
                           "FullPhoneSpecified",
                           "AdditPhones",
                           "Email",
                           "AdditEmails",
                           "Gender",
                           "Birthday",
                           "YAddrDate",
                           "Nationality",
                           "PassportKind",
                           "PassportNumber",
                           "PassportGivenBy",
                           "PassportGivenByCode",
                           "PassportFrom",
                           "PassportTo",
                           "INN",
                           "SNILS",
                           "IsForeign",
                           "Relations",
                           "IsCompany",
                           "OGRN",
                           "KPP",
                           "OKPO",
                           "Fax",
                           "FullFaxSpecified",
                           "Website",
                           "Director",
                           "DirectorRP",
                           "DirectorPost",
                           "DirectorByDoc",
                           "RS",
                           "Bank",
                           "BIK",
                           "KS",
                           "PersonalDataAgreement",
                           "Discount",
                           "BlackList"}) {
    const TNuvraField* field = ClientsTable->FindField(name);
    ASSERT_NE(field, nullptr) << name;
    EXPECT_FALSE(field->Options().Contains(TNuvraFieldOption::foNoStore)) << name;
  }
  // The employees table is expected to have no IsCompany field at all.
  EXPECT_EQ(PersonsTable->FindField("IsCompany"), nullptr);
  EXPECT_EQ(ClientsTable->TableCaption(), "Клиенты");
  EXPECT_EQ(ClientsTable->FindField("Name")->Caption(), "Имя");
}

TEST_F(TPersonTablesTest, DerivedFieldsFollowTheirSources) {
  TNuvraDataBase dataBase(Folder());
  // A reference dynamic_cast throws std::bad_cast if the table is of another class, ending the
  // test instead of giving a null pointer.
  auto& clients = dynamic_cast<TClientsTable&>(*ClientsTable);
  // The guard lives to the end of the test, so every Append, Edit and Post below happens inside
  // it.
  const TNuvraTableUpdateGuard update(clients, false);
  clients.AppendWithID("C1");
  // The stray leading, trailing and doubled spaces must not reach the parts: Name1, Name2 and
  // Name3 come out trimmed.
  clients.Name()->SetValue("  Щукина   Анна  Петровна ");
  clients.Gender()->SetValue(2);
  clients.PassportKind()->SetValue("Паспорт гражданина Российской Федерации");
  clients.PassportNumber()->SetValue("4510 123456");
  // The date is 30 × 365.25 + 1 = 10958.5 days back. The extra day keeps it past the 30th birthday
  // whatever leap days fall between, so Age is 30, not 29.
  clients.Birthday()->SetValue(DateOf(Now()) - 30 * 365.25 - 1);
  clients.Post();
  EXPECT_EQ(Text(clients, "Name1"), "Щукина");
  EXPECT_EQ(Text(clients, "Name2"), "Анна");
  EXPECT_EQ(Text(clients, "Name3"), "Петровна");
  EXPECT_EQ(Text(clients, "NameF"), "Щукина А.П.");
  // The capital Щ is expected as an all-capital letter group, "SHCHukina", with the rest in lower
  // case.
  EXPECT_EQ(Text(clients, "Name1Translit"), "SHCHukina");
  // Gender 2 yields the female texts. The IsMale and IsFemale flags are "*" when true and empty
  // when false.
  EXPECT_EQ(Text(clients, "Gender1"), "Ж");
  EXPECT_EQ(Text(clients, "Gender2"), "жен");
  EXPECT_EQ(Text(clients, "IsMale"), "");
  EXPECT_EQ(Text(clients, "IsFemale"), "*");
  EXPECT_EQ(Text(clients, "PassportKindShort"), "Паспорт РФ");
  // The passport number is split at its space into the series "4510" and the number "123456".
  EXPECT_EQ(Text(clients, "PassportNumberSer"), "4510");
  EXPECT_EQ(Text(clients, "PassportNumberNum"), "123456");
  EXPECT_EQ(clients.FindField("Age")->AsVariant().AsInteger(), 30);

  // A change of a source recomputes what derives from it.
  clients.Edit();
  // The new name has no third word, so Name3 must be cleared rather than keep "Петровна", and
  // NameF drops the second initial.
  clients.Name()->SetValue("Иванов Иван");
  // Gender 0 gives empty gender texts, and IsFemale goes blank again.
  clients.Gender()->SetValue(0);
  clients.Post();
  EXPECT_EQ(Text(clients, "NameF"), "Иванов И.");
  EXPECT_EQ(Text(clients, "Name3"), "");
  EXPECT_EQ(Text(clients, "Gender1"), "");
  EXPECT_EQ(Text(clients, "IsFemale"), "");
}

TEST_F(TPersonTablesTest, AnOrganisationHasDirectorPartsAndNoNameParts) {
  TNuvraDataBase dataBase(Folder());
  auto& partners = dynamic_cast<TPartnersTable&>(*PartnersTable);
  const TNuvraTableUpdateGuard update(partners, false);
  partners.AppendWithID("N1");
  partners.Name()->SetValue("Ромашка Плюс");
  // Gender and birthday are set here only so the conversion below can be seen to clear them.
  partners.Gender()->SetValue(1);
  partners.Birthday()->SetValue(EncodeDate(1980, 1, 1));
  partners.Post();
  // Before conversion the partner is still treated as a person, so its name is split into parts.
  EXPECT_EQ(Text(partners, "Name1"), "Ромашка");
  partners.Edit();
  partners.Director()->SetValue("Петров Петр Петрович");
  partners.DirectorPost()->SetValue("Генеральный директор");
  partners.Post();
  // DirectorF stays empty while IsCompany is unset. DirectorPostRP is derived anyway, as the next
  // check shows.
  EXPECT_EQ(Text(partners, "DirectorF"), "");  // not an organisation yet
  EXPECT_EQ(Text(partners, "DirectorPostRP"), "генерального директора");

  // Converts the current record: IsCompany is set, gender and birthday are nulled, the name parts
  // are emptied, and the director parts now fill.
  partners.ConvertCurrentToCompany();
  EXPECT_TRUE(partners.IsCompany()->Value());
  EXPECT_TRUE(partners.Gender()->IsNull());
  EXPECT_TRUE(partners.Birthday()->IsNull());
  EXPECT_EQ(Text(partners, "Name1"), "");
  // NameLatin is derived from the whole name, both words transliterated.
  EXPECT_EQ(Text(partners, "NameLatin"), "Romashka Plyus");
  EXPECT_EQ(Text(partners, "Director1"), "Петров");
  EXPECT_EQ(Text(partners, "DirectorF"), "Петров П.П.");
}

TEST_F(TPersonTablesTest, AFreshDatabaseReadsTheStoredValuesAndDerivesTheRest) {
  {
    // The first database lives in an inner scope, so it is destroyed at the closing brace before a
    // second database opens the same folder.
    TNuvraDataBase dataBase(Folder());
    auto& persons = dynamic_cast<TEmployeesTable&>(*PersonsTable);
    const TNuvraTableUpdateGuard update(persons, false);
    persons.AppendWithID("E1");
    persons.Name()->SetValue("Сидоров Олег");
    // A number without a space leaves the series empty and the whole text becomes the number part,
    // as checked at the end.
    persons.PassportNumber()->SetValue("123456");
    persons.Post();
  }
  // The second database sees only what the first one left in the folder; the derived values must
  // be rebuilt from the stored ones.
  TNuvraDataBase dataBase(Folder());
  TNuvraTable& persons = *PersonsTable;
  // A read guard is enough here, because the record is only located and read.
  const TNuvraTableReadGuard read(persons);
  ASSERT_TRUE(persons.Locate("E1"));
  EXPECT_EQ(Text(persons, "Name"), "Сидоров Олег");
  EXPECT_EQ(Text(persons, "NameF"), "Сидоров О.");
  EXPECT_EQ(Text(persons, "PassportNumberSer"), "");
  EXPECT_EQ(Text(persons, "PassportNumberNum"), "123456");
}

}  // namespace
}  // namespace nuvra
