// User-defined fields: the 24 fields with their names, macros and default captions, the configuration
// text (tabs and items) read and written, and applying it: which fields are switched on, their captions,
// visibility and predefined values, read through a general-values source.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "NuvraTableFixture.h"
#include "cuException.h"
#include "cuLocalization.h"
#include "unGeneralValuesSource.h"
#include "unUserDefinedFields.h"

namespace nuvra {
namespace {

using enum TNuvraFieldOption;

// General values held in memory, registered while it lives.
class TFakeGeneralValues final : public TGeneralValuesSource {
 public:
  // Registration on construction means every TNuvraUserDataFields built while this object lives
  // reads its configuration from Values. The destructor registers nullptr so later tests cannot
  // reach a destroyed source.
  TFakeGeneralValues() { SetGeneralValuesSource(this); }
  ~TFakeGeneralValues() override { SetGeneralValuesSource(nullptr); }
  // An unknown key yields an empty text, so a group whose key is absent gets no configuration and
  // its fields stay hidden (see the "99" group below).
  std::string GetValues(std::string_view AKey) override {
    const auto found = Values.find(std::string(AKey));
    return found == Values.end() ? std::string() : found->second;
  }
  std::map<std::string, std::string> Values;
};

// Records the table notifications carrying a change of field attributes.
struct TAttribNotes {
  // Counts only table-changed notifications whose first parameter has the field-attributes bit
  // set; every other notification is ignored.
  void OnNotify(TItfObject*, std::intptr_t ANotify, std::intptr_t AParam1, std::intptr_t) {
    if (ANotify == TNuvraTable::cTableChangedNotify && (AParam1 & cFieldAttribs) != 0) ++Count;
  }
  // The bit of AParam1 that marks a change of field attributes, as tested in OnNotify.
  static constexpr std::intptr_t cFieldAttribs = 2;
  int Count = 0;
};

// Shared configuration with two tabs and six items. By the IsItemActive rule only Item1 and Item24
// end up on: Item2 has kind 100, Item3 and Item4 repeat their own default caption in Russian or
// English, and Item5 has no caption.
constexpr std::string_view cRoomsMeta = R"(<UserDataMeta>
	<Tabs>
		<Tab Caption="Основное"/>
		<Tab Caption="Оснащение" SortWeight="5"/>
	</Tabs>
	<Item1 Kind="1" Caption="Вид из окна" PredefinedValues="Море,Горы,Двор" TabIndex="1" SortWeight="3"/>
	<Item2 Kind="100" Caption="Этаж"/>
	<Item3 Caption="Информация 3" PredefinedValues="x"/>
	<Item4 Caption="Info 4"/>
	<Item5 Kind="2" PredefinedValues="a,b"/>
	<Item24 Caption="Кондиционер"/>
</UserDataMeta>)";

class UserDataFields : public test::TNuvraTableFixture {
 protected:
  // Every test starts and ends in Russian, so expected default captions are the Russian ones and a
  // test that switches language cannot leak it into the next.
  void SetUp() override { Localization().SetActiveLanguage(cLanguageRussian); }
  void TearDown() override { Localization().SetActiveLanguage(cLanguageRussian); }
};

TEST_F(UserDataFields, CreatesTwentyFourHiddenFieldsWithNamesMacrosAndDefaultCaptions) {
  // The prefix "Room" gives field names "RoomInfoN" and macros "ROOMINFON". "87" is the key under
  // which the configuration is later looked up in the general values.
  TNuvraUserDataFields* group = new TNuvraUserDataFields(&FTable, "Room", {foNoLogChanges}, "87");
  EXPECT_EQ(group->GeneralValuesMeta(), "87");
  // Field numbers run from 1 to 24; Fields takes the number, not a zero-based index.
  for (int number = 1; number <= 24; ++number) {
    SCOPED_TRACE(number);
    TNuvraStringField* field = group->Fields(number);
    const std::string n = std::to_string(number);
    EXPECT_EQ(FTable.FindField("RoomInfo" + n), field);
    EXPECT_EQ(field->Macro(), "ROOMINFO" + n);
    EXPECT_EQ(field->CustomMacroDescriptionsPath(), "Пользовательские данные");
    EXPECT_EQ(field->Caption(), "Информация " + n);
    // The options given to the group are kept on each field and foHidden is added while no
    // configuration switches the field on.
    EXPECT_EQ(field->Options(), (TNuvraFieldOptions{foNoLogChanges, foHidden}))
        << "without a configuration every field stays hidden";
  }
  // Both neighbours of the valid range throw ERangeError instead of returning a field.
  EXPECT_THROW(group->Fields(0), ERangeError);
  EXPECT_THROW(group->Fields(25), ERangeError);
  // With nothing applied, Meta equals a default-constructed TUserDataMeta.
  EXPECT_EQ(group->Meta(), TUserDataMeta{});
}

TEST_F(UserDataFields, EnglishTexts) {
  Localization().SetActiveLanguage(cLanguageEnglish);
  // An empty prefix gives plain "InfoN" names and "INFON" macros; English default captions read
  // "Info N".
  TNuvraUserDataFields* group = new TNuvraUserDataFields(&FTable, "", {}, "87");
  EXPECT_EQ(FTable.FindField("Info7"), group->Fields(7));
  EXPECT_EQ(group->Fields(7)->Macro(), "INFO7");
  EXPECT_EQ(group->Fields(7)->Caption(), "Info 7");
  EXPECT_EQ(group->Fields(7)->CustomMacroDescriptionsPath(), "User data");
}

struct TActiveCase {
  int Kind;
  const char* Caption;
  int Number;
  bool Active;
};

TEST_F(UserDataFields, AnItemIsOnWithAKindOtherThanOffAndACaptionOfItsOwn) {
  // Kind 100 switches an item off, while any other kind (0, 1, 99) leaves it on. An empty caption
  // is off whatever the kind. A caption equal to the default caption of its own number, in either
  // language, is off, yet the same caption under another number (row 4) is on. The comparison is
  // case-sensitive ("информация 3" is on), and a caption that merely starts like a default
  // ("Info") is on.
  const TActiveCase cases[] = {
      {0, "Паспорт", 1, true},
      {1, "Паспорт", 1, true},
      {100, "Паспорт", 1, false},
      {99, "Паспорт", 1, true},
      {0, "", 1, false},
      {3, "", 1, false},
      {0, "Информация 3", 3, false},
      {0, "Info 3", 3, false},
      {0, "Информация 3", 4, true},
      {0, "Info 12", 12, false},
      {0, "информация 3", 3, true},
      {0, "Info", 1, true},
  };
  for (const TActiveCase& test : cases) {
    SCOPED_TRACE(testing::Message() << test.Kind << " \"" << test.Caption << "\" #" << test.Number);
    TUserDataItem item;
    item.Kind = test.Kind;
    item.Caption = test.Caption;
    // IsItemActive is static and needs no group; the same item can be judged for any field number.
    EXPECT_EQ(TNuvraUserDataFields::IsItemActive(item, test.Number), test.Active);
  }
}

TEST_F(UserDataFields, TheConfigurationTextReadsTabsAndItems) {
  const TUserDataMeta meta = TUserDataMeta::FromText(cRoomsMeta);
  // A tab without SortWeight reads as std::nullopt, not 0.
  EXPECT_EQ(meta.Tabs, (std::vector<TUserDataTab>{{"Основное", std::nullopt}, {"Оснащение", 5}}));
  // The item braces list Kind, Caption, PredefinedValues, TabIndex and SortWeight in that order;
  // PredefinedValues is split at commas, so "Море,Горы,Двор" gives three values.
  EXPECT_EQ(meta.Items[0], (TUserDataItem{1, "Вид из окна", {"Море", "Горы", "Двор"}, 1, 3}));
  // A missing TabIndex reads as 0 and a missing SortWeight as std::nullopt.
  EXPECT_EQ(meta.Items[1], (TUserDataItem{100, "Этаж", {}, 0, std::nullopt}));
  EXPECT_EQ(meta.Items[4], (TUserDataItem{2, "", {"a", "b"}, 0, std::nullopt}));
  EXPECT_EQ(meta.Items[23].Caption, "Кондиционер");
  // Items is zero-based, so Items[5] is Item6, which the text never mentions.
  EXPECT_EQ(meta.Items[5], TUserDataItem{}) << "items not in the text keep their defaults";
}

struct TMetaTextCase {
  const char* Name;
  const char* Text;
};

TEST_F(UserDataFields, MissingOrBrokenTextsGiveOneEmptyTabAndNoItems) {
  const TMetaTextCase cases[] = {
      {"empty", ""},
      {"no tabs", "<UserDataMeta/>"},
      {"empty tab list", "<UserDataMeta><Tabs/></UserDataMeta>"},
      {"broken", "<UserDataMeta><Tabs><Tab Caption=\"x\""},
      {"not a knot", "Вид из окна"},
  };
  for (const TMetaTextCase& test : cases) {
    SCOPED_TRACE(test.Name);
    const TUserDataMeta meta = TUserDataMeta::FromText(test.Text);
    // Even a text with no tabs, or one that fails to read, yields exactly one default tab.
    EXPECT_EQ(meta.Tabs, std::vector<TUserDataTab>{TUserDataTab{}});
    // The whole result equals a default TUserDataMeta, so a broken text loses every item and never
    // throws.
    EXPECT_EQ(meta, TUserDataMeta{});
  }
}

TEST_F(UserDataFields, TheConfigurationTextWritesOnlyItemsThatAreSetAndReadsBack) {
  TUserDataMeta meta;
  // The quotes in the second caption check that writing escapes them and reading restores them.
  meta.Tabs = {{"Основное", std::nullopt}, {"Доп. \"сведения\"", 2}};
  meta.Items[0] = {1, "Вид из окна", {"Море", "Горы"}, 1, 3};
  meta.Items[6] = {0, "Рост", {}, 0, std::nullopt};
  // This item has only values and a SortWeight of 0. It must still be written, and 0 must read
  // back as 0, not as std::nullopt.
  meta.Items[23] = {0, "", {"только значения"}, 0, 0};
  const std::string text = meta.AsText();
  EXPECT_NE(text.find("<Item1 Kind=\"1\" Caption=\"Вид из окна\" PredefinedValues=\"Море,Горы\" TabIndex=\"1\" "
                      "SortWeight=\"3\"/>"),
            std::string::npos)
      << text;
  // Kind and an empty PredefinedValues are written for a set item, while a TabIndex of 0 and a
  // missing SortWeight are left out.
  EXPECT_NE(text.find("<Item7 Kind=\"0\" Caption=\"Рост\" PredefinedValues=\"\"/>"), std::string::npos) << text;
  EXPECT_EQ(text.find("<Item2 "), std::string::npos) << "an item without kind, caption or values is left out";
  // Writing and reading back gives an equal meta, tabs included.
  EXPECT_EQ(TUserDataMeta::FromText(text), meta);
}

TEST_F(UserDataFields, ApplyingSwitchesFieldsOnAndOff) {
  // foReadOnly is kept on every field whether it is switched on or off.
  TNuvraUserDataFields* group = new TNuvraUserDataFields(&FTable, "", {foReadOnly}, "87");
  group->ApplyMetaText(cRoomsMeta);
  struct TExpected {
    int Number;
    const char* Caption;
    bool Active;
    std::vector<std::string> Values;
  };
  // Fields that end up off show their default caption and no predefined values, even where the
  // text gives some (Item3 "x", Item5 "a,b"). Item6 does not appear in the text at all.
  const TExpected expected[] = {
      {1, "Вид из окна", true, {"Море", "Горы", "Двор"}},
      {2, "Информация 2", false, {}},
      {3, "Информация 3", false, {}},
      {4, "Информация 4", false, {}},
      {5, "Информация 5", false, {}},
      {6, "Информация 6", false, {}},
      {24, "Кондиционер", true, {}},
  };
  for (const TExpected& test : expected) {
    SCOPED_TRACE(test.Number);
    TNuvraStringField* field = group->Fields(test.Number);
    EXPECT_EQ(field->Caption(), test.Caption);
    // Switching a field on removes foHidden and adds foMinor; switching it off does the reverse.
    const TNuvraFieldOptions options =
        test.Active ? TNuvraFieldOptions{foReadOnly, foMinor} : TNuvraFieldOptions{foReadOnly, foHidden};
    EXPECT_EQ(field->Options(), options);
    EXPECT_EQ(field->PredefinedValues(), test.Values);
  }
  // Meta holds the whole parsed text, including the items that were judged off.
  EXPECT_EQ(group->Meta(), TUserDataMeta::FromText(cRoomsMeta));

  // A second apply replaces the whole configuration: Item1, absent here, goes back to its default
  // caption and is hidden again.
  group->ApplyMetaText(R"(<UserDataMeta><Item2 Caption="Этаж" PredefinedValues="1,2"/></UserDataMeta>)");
  EXPECT_EQ(group->Fields(1)->Caption(), "Информация 1");
  EXPECT_EQ(group->Fields(1)->Options(), (TNuvraFieldOptions{foReadOnly, foHidden}));
  EXPECT_TRUE(group->Fields(1)->PredefinedValues().empty()) << "a field switched off forgets its values";
  EXPECT_EQ(group->Fields(2)->Caption(), "Этаж");
  EXPECT_EQ(group->Fields(2)->Options(), (TNuvraFieldOptions{foReadOnly, foMinor}));
  EXPECT_EQ(group->Fields(2)->PredefinedValues(), (std::vector<std::string>{"1", "2"}));
}

TEST_F(UserDataFields, ApplyingNotifiesTheTableOnce) {
  TNuvraUserDataFields* group = new TNuvraUserDataFields(&FTable, "", {}, "87");
  TAttribNotes notes;
  // Listens for table notifications for the rest of the test, so every change of field attributes
  // during the apply is counted.
  FTable.RegisterListener(MakeNotifyEvent<&TAttribNotes::OnNotify>(&notes));
  group->ApplyMetaText(cRoomsMeta);
  // All 24 fields change in one apply, yet the table sends a single attribute notification.
  EXPECT_EQ(notes.Count, 1);
  // The notification lock taken for the apply is fully released afterwards.
  EXPECT_EQ(FTable.NotifyLockCount(), 0);
}

TEST_F(UserDataFields, TheConfigurationComesFromItsGeneralValue) {
  // The source is registered before the groups are built, so each constructor reads its
  // configuration at once.
  TFakeGeneralValues values;
  values.Values["87"] = std::string(cRoomsMeta);
  values.Values["95"] = R"(<UserDataMeta><Item1 Caption="ИНН банка"/></UserDataMeta>)";
  TNuvraUserDataFields* rooms = new TNuvraUserDataFields(&FTable, "", {}, "87");
  TNuvraUserDataFields* companies = new TNuvraUserDataFields(&FTable, "Co", {}, "95");
  // Key "99" has no value, so this group stays unconfigured.
  TNuvraUserDataFields* unset = new TNuvraUserDataFields(&FTable, "X", {}, "99");
  EXPECT_EQ(rooms->Fields(1)->Caption(), "Вид из окна");
  EXPECT_EQ(companies->Fields(1)->Caption(), "ИНН банка");
  EXPECT_TRUE(unset->Fields(1)->HasOption(foHidden));

  values.Values["87"] = R"(<UserDataMeta><Item3 Caption="Площадь"/></UserDataMeta>)";
  // ApplyGeneralValues reads the group's key again and replaces the earlier configuration.
  rooms->ApplyGeneralValues();
  EXPECT_TRUE(rooms->Fields(1)->HasOption(foHidden)) << "a changed general value is applied again";
  EXPECT_EQ(rooms->Fields(3)->Caption(), "Площадь");
  EXPECT_FALSE(rooms->Fields(3)->HasOption(foHidden));
}

}  // namespace
}  // namespace nuvra
