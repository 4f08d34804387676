// Reference groups: the key and the shown text a lookup group creates with their options, the shown text
// following the key and the referenced table, and the list form showing every referenced record's text.

#include <gtest/gtest.h>

#include <string>

#include "NuvraTableFixture.h"
#include "cuException.h"
#include "unCompoundFieldFactories.h"
#include "unFieldCalc.h"
#include "unNuvraFieldFactories.h"
#include "unNuvraIDField.h"

namespace nuvra {
namespace {

using enum TNuvraFieldOption;

class LookupFields : public test::TNuvraTableFixture {
 protected:
  LookupFields() {
    FRooms.AddRef();
    FRoomName = AddStringField(&FRooms, "Name", "Название", {foWidthSmall});
    // r3 has an empty name. The later tests use it to show that an empty referenced text reads as
    // null and is skipped in lists.
    for (const auto& [id, name] : {std::pair{"r1", "Люкс"}, {"r2", "Стандарт"}, {"r3", ""}, {"r4", "Эконом"}}) {
      FRooms.SetCurrentRecordIndex(FRooms.AddRecords(1));
      FRooms.ID()->SetValue(id);
      FRoomName->SetValue(name);
    }
  }

  TNuvraTable FRooms{"Rooms"};
  TNuvraStringField* FRoomName;
};

// The key is named prefix plus "ID" and is hidden, while the shown text takes the bare prefix as
// its name. Both fields get the caption. The text copies the shown field's width, and both tables
// list the text field among their lookup fields.
TEST_F(LookupFields, CreatesAHiddenKeyAndTheShownText) {
  TNuvraLookupField* lookup = AddLookupField(&FTable, "Room", "Номер", FRoomName);
  EXPECT_EQ(FTable.FindField("RoomID"), lookup->ID());
  EXPECT_EQ(FTable.FindField("Room"), lookup->Name());
  EXPECT_EQ(lookup->ID()->RefTo(), &FRooms);
  EXPECT_EQ(lookup->ID()->Caption(), "Номер");
  EXPECT_EQ(lookup->Name()->Caption(), "Номер");
  EXPECT_EQ(lookup->ID()->Options(), TNuvraFieldOptions{foHidden});
  EXPECT_EQ(lookup->Name()->Options(), TNuvraFieldOptions{foWidthSmall}) << "the shown field's width";
  EXPECT_EQ(lookup->Name()->Lookup()->RefToValueField(), FRoomName);
  EXPECT_EQ(FTable.LookupFields(), std::vector<TNuvraField*>{lookup->Name()});
  EXPECT_EQ(FRooms.ReferencedByLookupFields(), std::vector<TNuvraField*>{lookup->Name()});
}

struct TOptionsCase {
  const char* Name;
  TNuvraFieldOptions Group;
  TNuvraFieldOptions Key;
  TNuvraFieldOptions Text;
  TNuvraFieldOptions Texts;
};

TEST_F(LookupFields, OptionsOfKeyAndTextForOneAndForManyReferences) {
  // As the cases show, a group width or foReadOnly goes to the texts, and foReadOnly also to the
  // keys. Without a group width, a single text takes the shown field's width and a list text is
  // long. Presentation options go to the texts only, and key options to the keys only. The foRefs
  // options go to both keys and to the single text, but not to the list text.
  const TOptionsCase cases[] = {
      {"none: the text takes the shown field's width, the list a long width",
       {},
       {foHidden},
       {foWidthSmall},
       {foWidthLong}},
      {"a width of the group stays with the texts only",
       {foWidthLonger, foReadOnly},
       {foHidden, foReadOnly},
       {foWidthLonger, foReadOnly},
       {foWidthLonger, foReadOnly}},
      {"presentation options stay with the texts",
       {foMinor, foLowLevel, foFixed, foIsMajorName, foShowInEditFormCaption, foShowInSelectForm},
       {foHidden},
       {foMinor, foLowLevel, foFixed, foIsMajorName, foShowInEditFormCaption, foShowInSelectForm, foWidthSmall},
       {foMinor, foLowLevel, foFixed, foIsMajorName, foShowInEditFormCaption, foShowInSelectForm, foWidthLong}},
      {"key options stay with the key",
       {foRequired, foKey, foLinkToOwnerTable, foLinkToOwnerTableNoCopy, foFilter},
       {foHidden, foRequired, foKey, foLinkToOwnerTable, foLinkToOwnerTableNoCopy, foFilter},
       {foWidthSmall},
       {foWidthLong}},
      {"list options stay with the list",
       {foRefsUnique, foRefsArrangeImportant, foRefsCheck},
       {foHidden, foRefsUnique, foRefsArrangeImportant, foRefsCheck},
       {foRefsUnique, foRefsArrangeImportant, foRefsCheck, foWidthSmall},
       {foWidthLong}},
  };
  int index = 0;
  for (const TOptionsCase& test : cases) {
    SCOPED_TRACE(test.Name);
    // Every case adds fields to the same table, so names are kept unique per case.
    const std::string name = "L" + std::to_string(index++);
    TNuvraLookupField* one = AddLookupField(&FTable, name, "", FRoomName, test.Group);
    EXPECT_EQ(one->ID()->Options(), test.Key);
    EXPECT_EQ(one->Name()->Options(), test.Text);
    TNuvraLookupArrField* many = AddLookupArrField(&FTable, name + "s", "", FRoomName, test.Group);
    EXPECT_EQ(many->IDs()->Options(), test.Key);
    EXPECT_EQ(many->Names()->Options(), test.Texts);
  }
}

TEST_F(LookupFields, ASmallDictionaryInternsTheTexts) {
  // ntoSmallDictionary on the referenced table gives the text fields foDuplicatedValues, while a
  // lookup into an ordinary table does not get it.
  TNuvraTable buildings("Buildings", TNuvraTableOptions{TNuvraTableOption::ntoSmallDictionary});
  TNuvraStringField* name = AddStringField(&buildings, "Name", "");
  EXPECT_TRUE(AddLookupField(&FTable, "Filial", "", name)->Name()->HasOption(foDuplicatedValues));
  EXPECT_TRUE(AddLookupArrField(&FTable, "Filials", "", name)->Names()->HasOption(foDuplicatedValues));
  EXPECT_FALSE(AddLookupField(&FTable, "Room", "", FRoomName)->Name()->HasOption(foDuplicatedValues));
}

struct TKeyCase {
  const char* Key;
  const char* Shown;  // nullptr: null
};

TEST_F(LookupFields, TheTextFollowsTheKey) {
  // The key match is exact and case-sensitive, so R1 finds nothing. An empty key, an unknown key
  // or a record with an empty name all leave the text null.
  const TKeyCase cases[] = {{"r2", "Стандарт"}, {"r1", "Люкс"},  {"", nullptr},   {"r9", nullptr},
                            {"r3", nullptr},    {"R1", nullptr}, {"r4", "Эконом"}};
  TNuvraLookupField* lookup = AddLookupField(&FTable, "Room", "", FRoomName);
  AddCurrentRecords();
  for (const TKeyCase& test : cases) {
    SCOPED_TRACE(test.Key);
    lookup->ID()->SetValue(test.Key);
    if (test.Shown == nullptr) {
      EXPECT_TRUE(lookup->Name()->IsNull());
    } else {
      EXPECT_EQ(lookup->Name()->Value(), test.Shown);
    }
  }
}

TEST_F(LookupFields, TheTextsOfAListFollowItsOrderAndSkipMissingRecords) {
  // The key is a comma list of IDs without spaces. The texts follow the key order and are joined
  // with ", ". Unknown IDs and empty names are skipped, and when nothing is left the text is null.
  const TKeyCase cases[] = {{"r1", "Люкс"},
                            {"r2,r1", "Стандарт, Люкс"},
                            {"r4,r9,r1", "Эконом, Люкс"},
                            {"r3,r2", "Стандарт"},
                            {"r9,r8", nullptr},
                            {"", nullptr},
                            {"r1,r2,r4", "Люкс, Стандарт, Эконом"}};
  TNuvraLookupArrField* lookup = AddLookupArrField(&FTable, "Rooms", "", FRoomName);
  EXPECT_EQ(FTable.FindField("RoomsIDs"), lookup->IDs());
  EXPECT_EQ(FTable.FindField("Rooms"), lookup->Names());
  EXPECT_EQ(lookup->IDs()->RefTo(), &FRooms);
  AddCurrentRecords();
  for (const TKeyCase& test : cases) {
    SCOPED_TRACE(test.Key);
    lookup->IDs()->SetValue(test.Key);
    if (test.Shown == nullptr) {
      EXPECT_TRUE(lookup->Names()->IsNull());
    } else {
      EXPECT_EQ(lookup->Names()->Value(), test.Shown);
    }
  }
}

TEST_F(LookupFields, ChangesOfTheReferencedTableReachTheTexts) {
  TNuvraLookupField* one = AddLookupField(&FTable, "Room", "", FRoomName);
  TNuvraLookupArrField* many = AddLookupArrField(&FTable, "Rooms", "", FRoomName);
  AddCurrentRecords();
  one->ID()->SetValue("r1");
  many->IDs()->SetValue("r1,r2");
  EXPECT_EQ(one->Name()->Value(), "Люкс");
  EXPECT_EQ(many->Names()->Value(), "Люкс, Стандарт");
  // Locate makes r1 the current record of FRooms, so the SetValue after it renames that room. The
  // rename must reach both the single text and the list text.
  ASSERT_TRUE(FRooms.Locate("r1"));
  FRoomName->SetValue("Президентский");
  EXPECT_EQ(one->Name()->Value(), "Президентский");
  EXPECT_EQ(many->Names()->Value(), "Президентский, Стандарт");
}

TEST_F(LookupFields, AListMayStoreItsReferencesUnderAnotherName) {
  // The last argument names the key field and replaces the default prefix plus "IDs". The default
  // name is then not created at all.
  auto* lookup = new TNuvraLookupArrField(&FTable, "RoomsOnly", "", {}, FRoomName, "RoomOnlyID");
  EXPECT_EQ(FTable.FindField("RoomOnlyID"), lookup->IDs());
  EXPECT_EQ(FTable.FindField("RoomsOnlyIDs"), nullptr);
  AddCurrentRecords();
  lookup->IDs()->SetValue("r1,r2");
  EXPECT_EQ(lookup->Names()->Value(), "Люкс, Стандарт");
}

TEST_F(LookupFields, WithoutAFieldToShowNothingIsCreated) {
  // A null shown field throws EInvalidOperation before anything is added, so the field and child
  // counts stay unchanged.
  const int fields = FTable.FieldCount();
  const int cells = FTable.SubCount();
  EXPECT_THROW(AddLookupField(&FTable, "Room", "", nullptr), EInvalidOperation);
  EXPECT_THROW(AddLookupArrField(&FTable, "Rooms", "", nullptr), EInvalidOperation);
  EXPECT_EQ(FTable.FieldCount(), fields);
  EXPECT_EQ(FTable.SubCount(), cells);
}

}  // namespace
}  // namespace nuvra
