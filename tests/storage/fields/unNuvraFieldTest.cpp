// The value protocol of fields: null handling and lazy columns, Modified and change notification, misuse
// without a current record, deferred data, compound cells with their flags and modules, destruction.

#include <gtest/gtest.h>

#include "NuvraTableFixture.h"
#include "cuException.h"
#include "unNuvraFieldFactories.h"

namespace nuvra {
namespace {

using enum TNuvraFieldOption;

// Records the notifications of a table.
struct TNotifications {
  // Keeps the code and first parameter of each notification in arrival order; the sender and the
  // second parameter are ignored.
  void OnNotify(TItfObject*, std::intptr_t ANotify, std::intptr_t AParam1, std::intptr_t) {
    Codes.push_back(ANotify);
    Params.push_back(AParam1);
  }
  std::vector<std::intptr_t> Codes;
  std::vector<std::intptr_t> Params;
};

class FieldProtocol : public test::TNuvraTableFixture {
 protected:
  // Recording starts only from this call, so notifications from earlier setup steps are not
  // counted.
  void Listen() { FTable.RegisterListener(MakeNotifyEvent<&TNotifications::OnNotify>(&FNotes)); }
  TNotifications FNotes;
};

// The parameter expected with a table-changed notification after a write to the current record's
// data.
constexpr std::intptr_t cCurrentRecordData = 16;

TEST_F(FieldProtocol, NewFieldIsNullEverywhereAndAllocatesNothing) {
  AddCurrentRecords(3);
  // The count is taken before the field exists, to show that adding the field and reading nulls
  // allocates no column.
  const int columns = FTable.ColumnStore().ColumnCount();
  TNuvraIntegerField* field = AddIntegerField(&FTable, "N", "");
  for (int record = 0; record < 3; ++record) {
    FTable.SetCurrentRecordIndex(record);
    EXPECT_EQ(field->Value(), 0);
    EXPECT_TRUE(field->IsNull());
  }
  EXPECT_EQ(FTable.ColumnStore().ColumnCount(), columns);
  field->Clear();
  EXPECT_EQ(FTable.ColumnStore().ColumnCount(), columns) << "clearing a null value stores nothing";
  field->SetValue(0);
  EXPECT_FALSE(field->IsNull());
  // An explicit 0 needs only the has-value column, and a non-zero value then adds the value
  // column.
  EXPECT_EQ(FTable.ColumnStore().ColumnCount(), columns + 1) << "only the has-value column for an explicit 0";
  field->SetValue(7);
  EXPECT_EQ(FTable.ColumnStore().ColumnCount(), columns + 2);
}

TEST_F(FieldProtocol, ChangeSetsModifiedAndNotifiesOnce) {
  AddCurrentRecords();
  TNuvraIntegerField* field = AddIntegerField(&FTable, "N", "");
  Listen();
  const int version = FTable.TableVersion();
  field->SetValue(5);
  EXPECT_TRUE(field->Modified());
  EXPECT_TRUE(FTable.HasModifiedFields());
  ASSERT_EQ(FNotes.Codes.size(), 1u);
  EXPECT_EQ(FNotes.Codes[0], TNuvraTable::cTableChangedNotify);
  EXPECT_EQ(FNotes.Params[0], cCurrentRecordData);
  // Each change raises TableVersion by exactly one.
  EXPECT_EQ(FTable.TableVersion(), version + 1);
}

TEST_F(FieldProtocol, SettingTheStoredValueChangesNothing) {
  AddCurrentRecords();
  TNuvraStringField* text = AddStringField(&FTable, "S", "");
  TNuvraIntegerField* number = AddIntegerField(&FTable, "N", "");
  text->SetValue("x");
  number->SetValue(5);
  // Modified is reset and recording starts afterwards, so only the repeated writes are observed.
  text->SetModified(false);
  number->SetModified(false);
  Listen();
  text->SetValue("x");
  number->SetValue(5);
  EXPECT_FALSE(text->Modified());
  EXPECT_FALSE(number->Modified());
  EXPECT_TRUE(FNotes.Codes.empty());
}

TEST_F(FieldProtocol, LockedNotificationsArriveOnceMerged) {
  AddCurrentRecords();
  TNuvraIntegerField* field = AddIntegerField(&FTable, "N", "");
  Listen();
  FTable.LockNotifies();
  field->SetValue(1);
  FTable.SetCurrentRecordIndex(0);
  // Nothing is delivered while notifications are locked.
  EXPECT_TRUE(FNotes.Codes.empty());
  FTable.UnlockNotifies();
  ASSERT_EQ(FNotes.Codes.size(), 1u);
  // The single merged notification carries 16 + 8 = 24. The only other step under the lock is the
  // SetCurrentRecordIndex call.
  EXPECT_EQ(FNotes.Params[0], cCurrentRecordData + 8);
  FTable.LockNotifies();
  field->SetValue(2);
  // Passing false drops what was gathered instead of sending it.
  FTable.UnlockNotifies(false);
  EXPECT_EQ(FNotes.Codes.size(), 1u) << "discarded";
}

TEST_F(FieldProtocol, NoCurrentRecordIsLoggedNotFatal) {
  AddCurrentRecords();
  TNuvraIntegerField* number = AddIntegerField(&FTable, "N", "");
  TNuvraStringField* text = AddStringField(&FTable, "S", "");
  // Index -1 means there is no current record. Writes are refused without an exception, and reads
  // give null or empty.
  FTable.SetCurrentRecordIndex(-1);
  number->SetValue(3);
  text->SetValue("x");
  EXPECT_TRUE(number->IsNull());
  EXPECT_EQ(text->Value(), "");
  EXPECT_FALSE(number->Modified());
  FTable.SetCurrentRecordIndex(0);
  EXPECT_TRUE(number->IsNull()) << "nothing was written anywhere";
}

TEST_F(FieldProtocol, RecordIndicesOutsideTheTableAreRefused) {
  AddCurrentRecords(2);
  TNuvraIntegerField* number = AddIntegerField(&FTable, "N", "");
  TNuvraStringField* text = AddStringField(&FTable, "S", "");
  number->SetValue(1);
  // Index 5 lies past the two records, so writes there do not land anywhere.
  FTable.SetCurrentRecordIndex(5);
  number->SetValue(3);
  text->SetValue("x");
  EXPECT_TRUE(number->IsNull());
  // Every comparison involving an out-of-range record is false, even though record 0 holds 1.
  EXPECT_FALSE(number->ValueEqualsRecord(0));
  FTable.SetCurrentRecordIndex(1);
  EXPECT_FALSE(number->ValueEqualsRecord(7));
  EXPECT_FALSE(number->ValueEqualsRecord(-1));
  // Copying from a missing record leaves the current value as it was, null here.
  number->CopyValueFromRecord(9);
  EXPECT_TRUE(number->IsNull());
  EXPECT_TRUE(number->VariantAtRecord(2).IsNull());
  EXPECT_FALSE(text->ValueStored(4));
}

TEST_F(FieldProtocol, VariantRules) {
  AddCurrentRecords();
  TNuvraIntegerField* number = AddIntegerField(&FTable, "N", "");
  TNuvraDateField* date = AddDateField(&FTable, "D", "");
  number->SetAsVariant(TVariant("12"));
  // Text is parsed by the field's kind, so the date is read in day.month.year form.
  date->SetAsVariant(TVariant("05.03.2024"));
  EXPECT_EQ(number->Value(), 12);
  EXPECT_EQ(date->Value(), EncodeDate(2024, 3, 5));
  // Empty text clears both fields.
  number->SetAsVariant(TVariant(""));
  date->SetAsVariant(TVariant(""));
  EXPECT_TRUE(number->IsNull());
  EXPECT_TRUE(date->IsNull());
  // Unparsable text raises EConvertError, and 2^40, outside the 32-bit range, raises ERangeError.
  EXPECT_THROW(number->SetAsVariant(TVariant("twelve")), EConvertError);
  EXPECT_THROW(number->SetAsVariant(TVariant(std::int64_t{1} << 40)), ERangeError);
}

TEST_F(FieldProtocol, CopyTakesTheValueOfAnotherTablesCurrentRecord) {
  AddCurrentRecords();
  TNuvraTable other("Other");
  other.AddRef();
  other.SetCurrentRecordIndex(other.AddRecords(1));
  TNuvraCurrencyField* source = AddCurrencyField(&other, "Sum", "");
  TNuvraCurrencyField* target = AddCurrencyField(&FTable, "Sum", "");
  source->SetValue(TCurrency::FromDouble(9.99));
  // Copy reads the source at the other table's current record and writes into FTable's current
  // record 0.
  target->Copy(*source);
  EXPECT_EQ(target->Value(), TCurrency::FromDouble(9.99));
  EXPECT_TRUE(target->ValueEqualsRecord(0));
}

TEST_F(FieldProtocol, CopyValueFromRecordAndValueEquals) {
  AddCurrentRecords(2);
  TNuvraFloatField* field = AddFloatField(&FTable, "F", "");
  field->SetValue(2.5);
  FTable.SetCurrentRecordIndex(1);
  EXPECT_FALSE(field->ValueEqualsRecord(0));
  field->CopyValueFromRecord(0);
  EXPECT_TRUE(field->ValueEqualsRecord(0));
  EXPECT_EQ(field->VariantAtRecord(0), TVariant(2.5));
  // Neither call moves the current record away from 1.
  EXPECT_EQ(FTable.CurrentRecordIndex(), 1);
}

// Deferred data that stores a value into every record when decoded.
class TFillDeferredData final : public TNuvraFieldDeferredData {
 public:
  // The counter is held by reference, so the test's variable must outlive this object.
  explicit TFillDeferredData(int& ADecodes) : FDecodes(ADecodes) {}
  // Writes record * 10 into every record, then restores the saved current record so the caller's
  // position does not move.
  void DecodeInto(TNuvraField& AField) override {
    ++FDecodes;
    TNuvraTable* table = AField.GetTable();
    const int saved = table->CurrentRecordIndex();
    for (int record = 0; record < table->RecordCount(); ++record) {
      table->SetCurrentRecordIndex(record);
      AField.SetAsVariant(TVariant(record * 10));
    }
    table->SetCurrentRecordIndex(saved);
  }

 private:
  int& FDecodes;
};

TEST_F(FieldProtocol, DeferredDataIsDecodedOnceBeforeTheFirstAccess) {
  AddCurrentRecords(3);
  TNuvraIntegerField* field = AddIntegerField(&FTable, "N", "");
  int decodes = 0;
  field->SetDeferredData(std::make_unique<TFillDeferredData>(decodes));
  // Attaching deferred data decodes nothing yet.
  EXPECT_EQ(decodes, 0);
  FTable.SetCurrentRecordIndex(2);
  // The first read decodes all records, so record 2 holds 20; the second read uses the stored
  // values without decoding again.
  EXPECT_EQ(field->Value(), 20);
  EXPECT_EQ(field->Value(), 20);
  EXPECT_EQ(decodes, 1);
  EXPECT_FALSE(field->HasDeferredData());
}

TEST_F(FieldProtocol, DeferredDataIsDecodedBeforeRecordsMove) {
  AddCurrentRecords(3);
  TNuvraIntegerField* field = AddIntegerField(&FTable, "N", "");
  int decodes = 0;
  field->SetDeferredData(std::make_unique<TFillDeferredData>(decodes));
  // Exchanging records decodes first, so the decoded values move with their records.
  FTable.ExchangeRecords(0, 2);
  EXPECT_EQ(decodes, 1);
  FTable.SetCurrentRecordIndex(0);
  EXPECT_EQ(field->Value(), 20) << "the value moved with its record";
}

TEST_F(FieldProtocol, CompoundCellFlagsAndNull) {
  AddCurrentRecords();
  auto* cell = new TNuvraCustomDataCell(&FTable);
  TNuvraStringField* street = AddStringField(cell, "Street", "");
  TNuvraIntegerField* house = AddIntegerField(cell, "House", "");
  // A field added to the cell reports the cell's table as its own.
  EXPECT_EQ(street->GetTable(), &FTable);
  // The cell counts as null until any of its inner fields holds a value, and Clear empties them
  // all.
  EXPECT_TRUE(cell->IsNull());
  house->SetValue(4);
  EXPECT_TRUE(cell->HasValue());
  cell->Clear();
  EXPECT_TRUE(house->IsNull());

  Listen();
  cell->DenyWriteAccess();
  EXPECT_TRUE(street->UserHasReadAccess());
  EXPECT_FALSE(street->UserHasWriteAccess());
  cell->DenyAccess(true, false);
  EXPECT_FALSE(house->UserHasReadAccess());
  cell->SetCustomActive(false);
  EXPECT_FALSE(street->Active());
  // There are three entries for three calls, although the cell holds two fields, so each call
  // notifies once for the whole cell.
  EXPECT_EQ(FNotes.Params, (std::vector<std::intptr_t>{2, 2, 2})) << "ntcFieldAttribs for each";
  cell->HideTheField();
  // HideTheField sets foHidden on the inner fields.
  EXPECT_TRUE(house->HasOption(foHidden));
}

TEST_F(FieldProtocol, ModulesDecideActivity) {
  auto* cell = new TNuvraCustomDataCell(&FTable);
  TNuvraIntegerField* inner = AddIntegerField(cell, "Inner", "");
  TNuvraIntegerField* plain = AddIntegerField(&FTable, "Plain", "");
  // The cell is active when any of modules 32 or 64 is present; the table itself needs module 1.
  cell->NeedAnyModule({32, 64});
  FTable.NeedModule(1);
  FTable.UpdateActiveByModules({1, 64});
  EXPECT_TRUE(inner->Active());
  // Without 64 the inner field goes inactive while the plain field stays active.
  FTable.UpdateActiveByModules({1});
  EXPECT_FALSE(inner->Active());
  EXPECT_TRUE(plain->Active());
  // Without module 1 the table goes inactive, and its plain field with it.
  FTable.UpdateActiveByModules({64});
  EXPECT_FALSE(FTable.Active());
  EXPECT_FALSE(plain->Active());
}

TEST_F(FieldProtocol, FieldListsAndDestruction) {
  TNuvraIntegerField* field = AddIntegerField(&FTable, "N", "Number");
  // A field added without a caption uses its name as the caption.
  EXPECT_EQ(field->Caption(), "Number");
  EXPECT_EQ(field->ControlCaption(), "Number");
  EXPECT_EQ(AddIntegerField(&FTable, "M", "")->Caption(), "M");
  EXPECT_EQ(FTable.FindField("N"), field);
  // FindField matches names with case kept.
  EXPECT_EQ(FTable.FindField("n"), nullptr);
  // Index 1 here, and a count of 2 after deleting one of the two added fields, show that the
  // fixture's table already holds one field.
  EXPECT_EQ(field->FieldIndex(), 1);
  EXPECT_EQ(field->ImageIndex(), -1);
  EXPECT_TRUE(field->IsDataField());
  Listen();
  // Deleting removes the field from the table. It sends a destroying notification with the field's
  // address, then a layout notification; the test compares that address only as an integer.
  delete field;
  EXPECT_EQ(FTable.FindField("N"), nullptr);
  EXPECT_EQ(FTable.FieldCount(), 2);
  ASSERT_EQ(FNotes.Codes.size(), 2u);
  EXPECT_EQ(FNotes.Codes[0], TNuvraTable::cFieldDestroyingNotify);
  EXPECT_EQ(FNotes.Params[0], reinterpret_cast<std::intptr_t>(field));
  EXPECT_EQ(FNotes.Params[1], 1) << "ntcLayout";
}

TEST_F(FieldProtocol, OverriderFieldComesWithTheOption) {
  TNuvraCurrencyField* price = AddCurrencyField(&FTable, "Price", "Цена", {foUseOverrider});
  // foUseOverrider creates a companion boolean named after the field plus "Overrider". It is
  // hidden and required, and its caption ends with a space and the field's caption.
  TNuvraBooleanField* overrider = price->Overrider();
  ASSERT_NE(overrider, nullptr);
  EXPECT_EQ(overrider->FieldName(), "PriceOverrider");
  EXPECT_TRUE(overrider->HasOption(foHidden));
  EXPECT_TRUE(overrider->Required());
  EXPECT_TRUE(overrider->Caption().ends_with(" Цена"));
  EXPECT_EQ(FTable.FindField("PriceOverrider"), overrider);
}

TEST_F(FieldProtocol, AlignmentFromOptionsOrKind) {
  // Integers align right, years left, foAlignCenter centres, and plain strings align left.
  EXPECT_EQ(AddIntegerField(&FTable, "I", "")->Alignment(), TNuvraAlignment::taRightJustify);
  EXPECT_EQ(AddIntegerField(&FTable, "Y", "", {foIntegerIsYear})->Alignment(), TNuvraAlignment::taLeftJustify);
  EXPECT_EQ(AddStringField(&FTable, "S", "", {foAlignCenter})->Alignment(), TNuvraAlignment::taCenter);
  EXPECT_EQ(AddStringField(&FTable, "T", "")->Alignment(), TNuvraAlignment::taLeftJustify);
}

}  // namespace
}  // namespace nuvra
