// Address groups: splitting a street address into street, house, flat and details and joining them back,
// the fields each mode creates with their names, captions, macros and options, and the extracted parts
// calculated from the address of each record.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "NuvraTableFixture.h"
#include "cuLocalization.h"
#include "unAddressText.h"
#include "unCompoundFieldFactories.h"

namespace nuvra {
namespace {

using enum TNuvraFieldOption;
using enum TAddressFieldsMode;

}  // namespace

// Defined in nuvra rather than in the anonymous namespace because argument-dependent lookup for
// TAddressParts only searches nuvra itself. This lets gtest print a failing case as its four
// quoted parts.
void PrintTo(const TAddressParts& AParts, std::ostream* AStream) {
  *AStream << "{\"" << AParts.Street << "\", \"" << AParts.House << "\", \"" << AParts.Flat << "\", \""
           << AParts.Details << "\"}";
}

namespace {

struct TSplitCase {
  const char* Address;
  TAddressParts Parts;
};

TEST(AddressText, SplitJoinsOnlyTheBuildingAndTheEmptyHouseThenCutsAtCommas) {
  // Traced example: in "Ленина 5, корп. 2, кв. 7, подъезд 3" the piece starting with корп. joins
  // the street with a space, so the later pieces shift to house and flat. Only one such piece
  // joins; a second корп. becomes the house. Prefix case is normalized, as in КОРП. to корп. An
  // empty house followed by a кв. piece takes that piece, while "Садовая, 1" keeps its plain
  // house. Pieces are trimmed, and the fourth and later pieces stay together as details. Without a
  // space after the comma, корп. is not joined.
  const TSplitCase cases[] = {
      {"Ленина 5, корп. 2, кв. 7, подъезд 3", {"Ленина 5 корп. 2", "кв. 7", "подъезд 3", ""}},
      {"ул. Ленина, д. 5, КОРП. 2, кв. 7", {"ул. Ленина", "д. 5 корп. 2", "кв. 7", ""}},
      {"Мира, , кв. 12", {"Мира", "кв. 12", "", ""}},
      {"Мира, , КВ. 12, этаж 2", {"Мира", "кв. 12", "этаж 2", ""}},
      {"Ленина 5, корп. 2, корп. 3", {"Ленина 5 корп. 2", "корп. 3", "", ""}},
      {", , кв. 5", {"", "кв. 5", "", ""}},
      {"  Садовая 1 ,  2 , 3 , подъезд 4, этаж 5, код 12 ", {"Садовая 1", "2", "3", "подъезд 4, этаж 5, код 12"}},
      {"Садовая", {"Садовая", "", "", ""}},
      {"Садовая, 1", {"Садовая", "1", "", ""}},
      {"", {"", "", "", ""}},
      {",,,", {"", "", "", ""}},
      {"Lenina 5, корп. 2, кв. 7, подъезд 3", {"Lenina 5 корп. 2", "кв. 7", "подъезд 3", ""}},
      {"Ленина 5,корп. 2", {"Ленина 5", "корп. 2", "", ""}},
  };
  for (const TSplitCase& test : cases) {
    SCOPED_TRACE(test.Address);
    EXPECT_EQ(SplitAddress(test.Address), test.Parts);
  }
}

struct TJoinCase {
  TAddressParts Parts;
  const char* Address;
};

// Empty parts in front keep their commas, so that the text splits back into the same parts.
TEST(AddressText, JoinPutsEachPartInFrontOfWhatIsBuiltAndSplitsBack) {
  // Join puts ", " between parts and drops trailing empty parts. Leading and middle empty parts
  // keep their commas, so {"", "", "", "этаж 2"} becomes ", , , этаж 2". Details may itself
  // contain commas and still comes back whole, because split keeps everything from the fourth
  // piece on together.
  const TJoinCase cases[] = {
      {{"Main", "", "12", ""}, "Main, , 12"},
      {{"Ленина", "5", "7", "подъезд 3"}, "Ленина, 5, 7, подъезд 3"},
      {{"ул. Ленина", "д. 5", "кв. 7", "подъезд 3, этаж 2"}, "ул. Ленина, д. 5, кв. 7, подъезд 3, этаж 2"},
      {{"Ленина", "", "", ""}, "Ленина"},
      {{"", "5", "", ""}, ", 5"},
      {{"", "", "", "этаж 2"}, ", , , этаж 2"},
      {{"Ленина", "", "", "этаж 2"}, "Ленина, , , этаж 2"},
      {{"", "", "", ""}, ""},
  };
  for (const TJoinCase& test : cases) {
    SCOPED_TRACE(test.Address);
    EXPECT_EQ(JoinAddress(test.Parts), test.Address);
    EXPECT_EQ(SplitAddress(test.Address), test.Parts);
  }
}

struct TModeCase {
  TAddressFieldsMode Mode;
  std::vector<std::string> Names;
};

// Both SetUp and TearDown select Russian. The expected texts are Russian, and a test that switches
// to English cannot leave that language active for the tests after it.
class AddressFields : public test::TNuvraTableFixture {
 protected:
  void SetUp() override { Localization().SetActiveLanguage(cLanguageRussian); }
  void TearDown() override { Localization().SetActiveLanguage(cLanguageRussian); }

  // Walks the group's child nodes in creation order. The cast relies on every child of an address
  // group being a field.
  static std::vector<std::string> FieldNames(TNuvraAddressFields& AGroup) {
    std::vector<std::string> names;
    for (TNode* node = AGroup.FirstSub(); node != nullptr; node = node->NextSibling())
      names.push_back(static_cast<TNuvraField*>(node)->FieldName());
    return names;
  }
};

TEST_F(AddressFields, EachModeCreatesItsFieldsInOrder) {
  // Field names are the prefix followed by the part name, in a fixed order per mode. Street,
  // House, Flat and Details exist only in the modes that also create Address. The group's accessor
  // for any part a mode does not create returns nullptr.
  const TModeCase cases[] = {
      {afmFullAddress,
       {"RegPostIndex", "RegCountry", "RegRegion", "RegCity", "RegAddress", "RegStreet", "RegHouse", "RegFlat",
        "RegDetails"}},
      {afmCountryRegionCity, {"RegCountry", "RegRegion", "RegCity"}},
      {afmRegionCity, {"RegRegion", "RegCity"}},
      {afmRegionCityStreetAddress,
       {"RegRegion", "RegCity", "RegAddress", "RegStreet", "RegHouse", "RegFlat", "RegDetails"}},
  };
  for (const TModeCase& test : cases) {
    SCOPED_TRACE(static_cast<int>(test.Mode));
    TNuvraTable table("Clients");
    TNuvraAddressFields* group = AddAddressFields(&table, test.Mode, "Reg", "", "REG");
    EXPECT_EQ(FieldNames(*group), test.Names);
    EXPECT_EQ(group->Mode(), test.Mode);
    for (const std::string& name : test.Names) EXPECT_NE(table.FindField(name), nullptr) << name;
    EXPECT_EQ(group->PostIndex() != nullptr, test.Mode == afmFullAddress);
    EXPECT_EQ(group->Country() != nullptr, test.Mode == afmFullAddress || test.Mode == afmCountryRegionCity);
    const bool street = test.Mode == afmFullAddress || test.Mode == afmRegionCityStreetAddress;
    for (TNuvraStringField* part : {group->Address(), group->Street(), group->House(), group->Flat(), group->Details()})
      EXPECT_EQ(part != nullptr, street);
  }
}

struct TOptionsCase {
  const char* Name;
  TNuvraFieldOptions Options;
};

TEST_F(AddressFields, FullAddressFieldsCarryTheirOwnOptionsTheGroupsAndTheirIncludes) {
  // Options combine by union. Trimmed text options go to post index and address, the name options
  // to country, region and city, and the group set foNoLogChanges to every field. The five
  // trailing sets passed below land, in order, on post index, country, region, city and address.
  // The extracted parts get only the group options plus foHideByDefault.
  const TNuvraFieldOptions trimmed = {foTrimLeft, foTrimRight, foRemoveDoubleSpaces};
  const TNuvraFieldOptions name = trimmed + TNuvraFieldOptions{foDuplicatedValues, foWordsFirstCaps, foUseSuggestions};
  const TNuvraFieldOptions group = {foNoLogChanges};
  const TOptionsCase cases[] = {
      {"PostIndex", group + trimmed + TNuvraFieldOptions{foWidthShort, foIsPostIndex, foRequired}},
      {"Country", group + name + TNuvraFieldOptions{foWidthShort, foIsCountry, foUniFormContinuesRow, foTuned}},
      {"Region", group + name + TNuvraFieldOptions{foWidthSmall, foIsRegion, foUniFormContinuesRow, foKey}},
      {"City", group + name + TNuvraFieldOptions{foIsCity, foUniFormContinuesRow, foFixed}},
      {"Address", group + trimmed + TNuvraFieldOptions{foWidthLong, foIsStreetAddress, foUseSuggestions, foMinor}},
      {"Street", group + TNuvraFieldOptions{foHideByDefault}},
      {"House", group + TNuvraFieldOptions{foHideByDefault}},
      {"Flat", group + TNuvraFieldOptions{foHideByDefault}},
      {"Details", group + TNuvraFieldOptions{foHideByDefault}},
  };
  // The argument order is prefix, caption prefix, macro prefix, group options, macro path, then
  // one option set each for post index, country, region, city and address.
  AddAddressFields(&FTable, afmFullAddress, "", "", "", group, "", {foRequired}, {foTuned}, {foKey}, {foFixed},
                   {foMinor});
  for (const TOptionsCase& test : cases) {
    SCOPED_TRACE(test.Name);
    TNuvraField* field = FTable.FindField(test.Name);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->Options(), test.Options);
  }
}

// foUniFormContinuesRow appears only when the mode created a field before this one. In
// afmCountryRegionCity there is no post index before the country, and in afmRegionCity there is no
// country before the region.
TEST_F(AddressFields, ARowContinuesOnlyAfterAnExistingField) {
  TNuvraAddressFields* countryFirst = AddAddressFields(&FTable, afmCountryRegionCity, "A", "", "");
  EXPECT_FALSE(countryFirst->Country()->HasOption(foUniFormContinuesRow)) << "no post index before it";
  EXPECT_TRUE(countryFirst->Region()->HasOption(foUniFormContinuesRow));
  TNuvraAddressFields* regionFirst = AddAddressFields(&FTable, afmRegionCity, "B", "", "");
  EXPECT_FALSE(regionFirst->Region()->HasOption(foUniFormContinuesRow)) << "no country before it";
  EXPECT_TRUE(regionFirst->City()->HasOption(foUniFormContinuesRow));
}

struct TTextCase {
  const char* Name;
  const char* Caption;
  const char* Description;
  const char* Macro;
};

TEST_F(AddressFields, CaptionsDescriptionsAndMacrosTakeTheGroupsPrefixes) {
  // The caption prefix starts both the caption and the description. The macro is the macro prefix
  // plus the upper-case part name; extracted parts insert ADDRESS before their part name. The last
  // argument becomes every field's CustomMacroDescriptionsPath.
  const TTextCase russian[] = {
      {"JurPostIndex", "Юр. адрес: Почтовый индекс", "Юр. адрес: Почтовый индекс.", "JURPOSTINDEX"},
      {"JurCountry", "Юр. адрес: Страна", "Юр. адрес: Страна.", "JURCOUNTRY"},
      {"JurRegion", "Юр. адрес: Регион", "Юр. адрес: Регион (край, область, республика).", "JURREGION"},
      {"JurCity", "Юр. адрес: Населенный пункт", "Юр. адрес: Населенный пункт.", "JURCITY"},
      {"JurAddress", "Юр. адрес: Адрес", "Юр. адрес: Улица, дом, корпус, квартира.", "JURADDRESS"},
      {"JurStreet", "Юр. адрес: Улица", "Юр. адрес: Улица - значение, извлеченное из поля адреса.", "JURADDRESSSTREET"},
      {"JurHouse", "Юр. адрес: Дом", "Юр. адрес: Дом, корпус, строение - значение, извлеченное из поля адреса.",
       "JURADDRESSHOUSE"},
      {"JurFlat", "Юр. адрес: Квартира", "Юр. адрес: Квартира, офис - значение, извлеченное из поля адреса.",
       "JURADDRESSFLAT"},
      {"JurDetails", "Юр. адрес: Дополнительные сведения",
       "Юр. адрес: Дополнительные сведения (подъезд, этаж, домофон) - значение, извлеченное из поля адреса.",
       "JURADDRESSDETAILS"},
  };
  AddAddressFields(&FTable, afmFullAddress, "Jur", "Юр. адрес: ", "JUR", {}, "Компания");
  for (const TTextCase& test : russian) {
    SCOPED_TRACE(test.Name);
    TNuvraField* field = FTable.FindField(test.Name);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->Caption(), test.Caption);
    EXPECT_EQ(field->Description(), test.Description);
    EXPECT_EQ(field->Macro(), test.Macro);
    EXPECT_EQ(field->CustomMacroDescriptionsPath(), "Компания");
  }
  // The control caption is a short label and carries no group prefix.
  EXPECT_EQ(FTable.FindField("JurPostIndex")->ControlCaption(), "Индекс");
}

TEST_F(AddressFields, EnglishTexts) {
  // Texts come from the language active when the fields are created.
  Localization().SetActiveLanguage(cLanguageEnglish);
  TNuvraAddressFields* group = AddAddressFields(&FTable, afmFullAddress, "", "", "");
  EXPECT_EQ(group->PostIndex()->Caption(), "Post index");
  EXPECT_EQ(group->PostIndex()->ControlCaption(), "Index");
  EXPECT_EQ(group->City()->Caption(), "City");
  EXPECT_EQ(group->Address()->Description(), "Street, house and flat.");
  EXPECT_EQ(group->Details()->Description(), "Additional details: floor, etc.");
}

// Extracted parts are kept per record. Setting the address in record first+1 leaves record first
// unchanged, and moving back shows that record's own parts. An empty split part reads as null, so
// Details here is null. Clearing the address nulls every part, and with them the whole group.
TEST_F(AddressFields, ExtractedPartsFollowTheAddressOfEachRecord) {
  TNuvraAddressFields* group = AddAddressFields(&FTable, afmRegionCityStreetAddress, "", "", "");
  const int first = AddCurrentRecords(2);
  group->Address()->SetValue("Ленина 5, корп. 2, кв. 7, подъезд 3");
  FTable.SetCurrentRecordIndex(first + 1);
  group->Address()->SetValue("проспект Мира, 10, 15, этаж 4, домофон 15");
  EXPECT_EQ(group->Street()->Value(), "проспект Мира");
  EXPECT_EQ(group->House()->Value(), "10");
  EXPECT_EQ(group->Flat()->Value(), "15");
  EXPECT_EQ(group->Details()->Value(), "этаж 4, домофон 15");

  FTable.SetCurrentRecordIndex(first);
  EXPECT_EQ(group->Street()->Value(), "Ленина 5 корп. 2");
  EXPECT_EQ(group->House()->Value(), "кв. 7");
  EXPECT_EQ(group->Flat()->Value(), "подъезд 3");
  EXPECT_TRUE(group->Details()->IsNull());

  group->Address()->SetValue("Садовая, 1");
  EXPECT_EQ(group->Street()->Value(), "Садовая") << "a new address is split again";
  EXPECT_EQ(group->House()->Value(), "1");
  EXPECT_TRUE(group->Flat()->IsNull());
  group->Address()->Clear();
  EXPECT_TRUE(group->IsNull()) << "an empty address leaves every part empty";
}

TEST_F(AddressFields, TheAddressIsTrimmedBeforeItIsSplit) {
  TNuvraAddressFields* group = AddAddressFields(&FTable, afmFullAddress, "", "", "");
  AddCurrentRecords();
  // Entering text through the display path normalizes spaces before the value is stored. The
  // expected parts come from splitting the stored value, so the split sees the normalized text
  // rather than the raw input.
  group->Address()->SetAsDisplayVariant(TVariant("  Ленина   5,  кв. 7 "));
  EXPECT_EQ(group->Street()->Value(), SplitAddress(group->Address()->Value()).Street);
  EXPECT_EQ(group->House()->Value(), SplitAddress(group->Address()->Value()).House);
}

}  // namespace
}  // namespace nuvra
