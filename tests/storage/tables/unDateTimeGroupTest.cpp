// Date-and-time groups: the split of a moment into its date and time fields, display and sort texts, and
// pairs kept in universal time that show and accept local time, in several time zones.

#include <gtest/gtest.h>

#include <string>

#include "NuvraTableFixture.h"
#include "ZoneGuard.h"
#include "unCompoundFieldFactories.h"

namespace nuvra {
namespace {

using enum TNuvraFieldOption;

using test::TZoneGuard;

class DateTimeGroup : public test::TNuvraTableFixture {
 protected:
  // Passing AUniversal puts foDateTimeIsGMT on the date field only, which is the option that makes
  // the group keep universal time.
  TNuvraDateTimeFields* AddGroup(std::string_view APrefix, bool AUniversal) {
    return AddDateTimeFields(&FTable, APrefix, "Дата", "Время", {},
                             AUniversal ? TNuvraFieldOptions{foDateTimeIsGMT} : TNuvraFieldOptions{});
  }
};

// The fourth option set goes to both fields, the fifth to the date alone and the sixth to the time
// alone. The fields are owned by the group, and the group by the table.
TEST_F(DateTimeGroup, CreatesTwoFieldsWithPrefixCaptionsAndOptions) {
  TNuvraDateTimeFields* group =
      AddDateTimeFields(&FTable, "CR", "Создано", "Время создания", {foReadOnly}, {foDateTimeIsGMT}, {foTimeSeconds});
  EXPECT_EQ(FTable.FindField("CRDate"), group->Date());
  EXPECT_EQ(FTable.FindField("CRTime"), group->Time());
  EXPECT_EQ(group->Date()->Caption(), "Создано");
  EXPECT_EQ(group->Time()->Caption(), "Время создания");
  EXPECT_EQ(group->Date()->Options(), (TNuvraFieldOptions{foReadOnly, foDateTimeIsGMT}));
  EXPECT_EQ(group->Time()->Options(), (TNuvraFieldOptions{foReadOnly, foTimeSeconds}));
  EXPECT_EQ(group->Date()->Owner(), group);
  EXPECT_EQ(group->Owner(), &FTable);
  EXPECT_TRUE(group->KeepsUniversalTime());
  EXPECT_FALSE(AddGroup("Plain", false)->KeepsUniversalTime());
}

struct TSplitCase {
  const char* Name;
  TDateTime Value;
  bool DateNull;
  bool TimeNull;
  TDateTime Date;
  TDateTime Time;
  const char* Display;
  const char* Sort;
};

TEST_F(DateTimeGroup, ValueSplitsIntoDateAndTimeAndComesBack) {
  // Dates are day counts with the time as a fraction, so 10:30 is 10.5 / 24 = 0.4375. A value
  // whose day part is 0 has a null date, and 0 itself nulls both fields. Midnight keeps a time of
  // 0 that is not null. Display text omits seconds, and sort text has an empty side where a part
  // is null, as in "-10:30" and "-".
  const TSplitCase cases[] = {
      {"moment", EncodeDateTime(2024, 3, 5, 10, 30, 0, 0), false, false, EncodeDate(2024, 3, 5),
       EncodeTime(10, 30, 0, 0), "05.03.2024 10:30", "2024.03.05-10:30"},
      {"midnight keeps a time of 00:00", EncodeDate(2024, 12, 31), false, false, EncodeDate(2024, 12, 31), 0,
       "31.12.2024 00:00", "2024.12.31-00:00"},
      {"last millisecond of a day", EncodeDateTime(2024, 2, 29, 23, 59, 59, 999), false, false, EncodeDate(2024, 2, 29),
       EncodeTime(23, 59, 59, 999), "29.02.2024 23:59", "2024.02.29-23:59"},
      {"time on day 0 has no date", EncodeTime(10, 30, 0, 0), true, false, 0, 0.4375, "10:30", "-10:30"},
      {"zero clears both", 0, true, true, 0, 0, "", "-"},
  };
  TNuvraDateTimeFields* group = AddGroup("At", false);
  AddCurrentRecords();
  for (const TSplitCase& test : cases) {
    SCOPED_TRACE(test.Name);
    // Storing a full moment first proves that a time-only or zero value also clears fields left by
    // the previous value.
    group->SetValue(EncodeDateTime(2000, 1, 1, 1, 1, 0, 0));  // something to overwrite
    group->SetValue(test.Value);
    EXPECT_EQ(group->Date()->IsNull(), test.DateNull);
    EXPECT_EQ(group->Time()->IsNull(), test.TimeNull);
    EXPECT_TRUE(SameDateTime(group->Date()->Value(), test.Date));
    EXPECT_TRUE(SameDateTime(group->Time()->Value(), test.Time));
    EXPECT_TRUE(SameDateTime(group->Value(), test.Value));
    EXPECT_TRUE(SameDateTime(group->ValueLocal(), test.Value)) << "a plain pair shows what it stores";
    EXPECT_EQ(group->AsDisplayText(), test.Display);
    EXPECT_EQ(group->AsSortValue(), test.Sort);
    EXPECT_EQ(group->IsNull(), test.DateNull && test.TimeNull);
  }
}

// A null date with a time reads as the bare fraction. A date with a null time reads as the whole
// date, and its display text drops the time.
TEST_F(DateTimeGroup, EmptyDateWithATimeReadsAsTheTimeAlone) {
  TNuvraDateTimeFields* group = AddGroup("At", false);
  AddCurrentRecords();
  group->Time()->SetValue(EncodeTime(10, 30, 0, 0));
  EXPECT_DOUBLE_EQ(group->Value(), 0.4375);
  group->Date()->SetValue(EncodeDate(2024, 3, 5));
  group->Time()->Clear();
  EXPECT_TRUE(SameDateTime(group->Value(), EncodeDate(2024, 3, 5)));
  EXPECT_EQ(group->AsDisplayText(), "05.03.2024") << "an empty time leaves no trailing blank";
}

// Three records get different moments. Reading them back after switching records shows that the
// group reads the current record and shares no state between records.
TEST_F(DateTimeGroup, EachRecordKeepsItsOwnMoment) {
  TNuvraDateTimeFields* group = AddGroup("At", false);
  const int first = AddCurrentRecords(3);
  for (int record = 0; record < 3; ++record) {
    FTable.SetCurrentRecordIndex(first + record);
    group->SetValue(EncodeDateTime(2024, 1, 1 + record, 8 + record, 0, 0, 0));
  }
  for (int record = 0; record < 3; ++record) {
    FTable.SetCurrentRecordIndex(first + record);
    EXPECT_TRUE(SameDateTime(group->Value(), EncodeDateTime(2024, 1, 1 + record, 8 + record, 0, 0, 0)));
  }
}

struct TZoneCase {
  const char* Zone;
  TDateTime Local;
  TDateTime Universal;
  const char* LocalDisplay;
  const char* UniversalSort;
};

TEST_F(DateTimeGroup, UniversalPairStoresGMTAndShowsLocalTime) {
  // Universal pairs subtract the zone offset in force at that moment. Moscow at 01:30 minus 3
  // hours gives 22:30 the day before, and Kolkata at 05:00 minus 5:30 gives 23:30 in the previous
  // year. New York adds 4 hours in July and 5 in January, and Vladivostok subtracts 10. Display
  // text shows local time, while sort text follows the stored GMT moment.
  const TZoneCase cases[] = {
      {"UTC", EncodeDateTime(2024, 3, 5, 10, 30, 0, 0), EncodeDateTime(2024, 3, 5, 10, 30, 0, 0), "05.03.2024 10:30",
       "2024.03.05-10:30"},
      {"Europe/Moscow", EncodeDateTime(2024, 3, 5, 1, 30, 0, 0), EncodeDateTime(2024, 3, 4, 22, 30, 0, 0),
       "05.03.2024 01:30", "2024.03.04-22:30"},
      {"Europe/Moscow", EncodeDateTime(2024, 12, 31, 23, 0, 0, 0), EncodeDateTime(2024, 12, 31, 20, 0, 0, 0),
       "31.12.2024 23:00", "2024.12.31-20:00"},
      {"Asia/Kolkata", EncodeDateTime(2024, 1, 1, 5, 0, 0, 0), EncodeDateTime(2023, 12, 31, 23, 30, 0, 0),
       "01.01.2024 05:00", "2023.12.31-23:30"},
      {"America/New_York", EncodeDateTime(2024, 7, 1, 20, 0, 0, 0), EncodeDateTime(2024, 7, 2, 0, 0, 0, 0),
       "01.07.2024 20:00", "2024.07.02-00:00"},
      {"America/New_York", EncodeDateTime(2024, 1, 15, 20, 0, 0, 0), EncodeDateTime(2024, 1, 16, 1, 0, 0, 0),
       "15.01.2024 20:00", "2024.01.16-01:00"},
      {"Asia/Vladivostok", EncodeDateTime(2024, 6, 1, 9, 15, 0, 0), EncodeDateTime(2024, 5, 31, 23, 15, 0, 0),
       "01.06.2024 09:15", "2024.05.31-23:15"},
  };
  TNuvraDateTimeFields* group = AddGroup("CR", true);
  AddCurrentRecords();
  for (const TZoneCase& test : cases) {
    SCOPED_TRACE(std::string(test.Zone) + " " + test.LocalDisplay);
    // The guard is created inside the loop, so each case runs under its own zone.
    const TZoneGuard zone(test.Zone);
    group->SetValueLocal(test.Local);
    EXPECT_TRUE(SameDateTime(group->Value(), test.Universal)) << FormatDateTime("yyyy.mm.dd hh:nn", group->Value());
    EXPECT_TRUE(SameDateTime(group->Date()->Value(), DateOf(test.Universal))) << "the date field holds GMT";
    EXPECT_TRUE(SameDateTime(group->Time()->Value(), TimeOf(test.Universal))) << "the time field holds GMT";
    EXPECT_TRUE(SameDateTime(group->ValueLocal(), test.Local));
    EXPECT_EQ(group->AsDisplayText(), test.LocalDisplay);
    // Each field displays its share of the local moment. In the first Moscow case the date field
    // stores 04.03 yet shows 05.03.
    EXPECT_EQ(group->Date()->AsDisplayText() + " " + group->Time()->AsDisplayText(), test.LocalDisplay)
        << "each field shows its part of the local moment";
    EXPECT_EQ(group->AsSortValue(), test.UniversalSort) << "sorting follows the stored moment";
  }
}

// Zero means empty and is not shifted by the +5:30 offset. Were it converted, it would become a
// nonzero moment and the pair would stop reading as empty.
TEST_F(DateTimeGroup, ZeroIsNeverConverted) {
  const TZoneGuard zone("Asia/Kolkata");
  TNuvraDateTimeFields* group = AddGroup("CR", true);
  AddCurrentRecords();
  group->SetValue(EncodeDateTime(2024, 1, 1, 5, 0, 0, 0));
  group->SetValueLocal(0);
  EXPECT_TRUE(group->Date()->IsNull());
  EXPECT_TRUE(group->Time()->IsNull());
  EXPECT_EQ(group->ValueLocal(), 0);
  EXPECT_EQ(group->AsDisplayText(), "");
}

// Without foDateTimeIsGMT the zone is never consulted, so the local and stored values are the
// same.
TEST_F(DateTimeGroup, PlainPairIgnoresTheZone) {
  const TZoneGuard zone("Europe/Moscow");
  TNuvraDateTimeFields* group = AddGroup("At", false);
  AddCurrentRecords();
  const TDateTime moment = EncodeDateTime(2024, 3, 5, 1, 30, 0, 0);
  group->SetValueLocal(moment);
  EXPECT_TRUE(SameDateTime(group->Value(), moment));
  EXPECT_TRUE(SameDateTime(group->ValueLocal(), moment));
  EXPECT_EQ(group->AsDisplayText(), "05.03.2024 01:30");
}

struct TCopyCase {
  bool SourceUniversal;
  bool TargetUniversal;
};

// Copy carries the local moment across the pair. When the two pairs differ in mode, the stored
// value changes: a GMT source into a plain target stores GMTToLocal(stored), and the reverse
// stores LocalToGMT(stored). Each case takes a fresh prefix because every case adds fields to the
// same two tables.
TEST_F(DateTimeGroup, CopyCarriesTheSameLocalMomentBetweenAnyTwoPairs) {
  const TZoneGuard zone("Europe/Moscow");
  const TCopyCase cases[] = {{false, false}, {true, true}, {true, false}, {false, true}};
  TNuvraTable source("Source");
  source.AddRef();
  source.SetCurrentRecordIndex(source.AddRecords(1));
  AddCurrentRecords();
  const TDateTime stored = EncodeDateTime(2024, 3, 5, 1, 30, 0, 0);
  int index = 0;
  for (const TCopyCase& test : cases) {
    SCOPED_TRACE(testing::Message() << "source GMT " << test.SourceUniversal << ", target GMT "
                                    << test.TargetUniversal);
    const std::string prefix = "P" + std::to_string(index++);
    TNuvraDateTimeFields* from = AddDateTimeFields(
        &source, prefix, "", "", {}, test.SourceUniversal ? TNuvraFieldOptions{foDateTimeIsGMT} : TNuvraFieldOptions{});
    TNuvraDateTimeFields* to = AddGroup(prefix, test.TargetUniversal);
    from->SetValue(stored);
    to->Copy(*from);
    EXPECT_TRUE(SameDateTime(to->ValueLocal(), from->ValueLocal()));
    const TDateTime expected = test.SourceUniversal == test.TargetUniversal ? stored
                               : test.SourceUniversal                       ? GMTToLocal(stored)
                                                                            : LocalToGMT(stored);
    EXPECT_TRUE(SameDateTime(to->Value(), expected)) << FormatDateTime("yyyy.mm.dd hh:nn", to->Value());
  }
}

// Copying from an empty pair clears a filled target rather than leaving its old moment in place.
TEST_F(DateTimeGroup, CopyOfAnEmptyPairClearsTheTarget) {
  TNuvraTable source("Source");
  source.AddRef();
  source.SetCurrentRecordIndex(source.AddRecords(1));
  TNuvraDateTimeFields* from = AddDateTimeFields(&source, "At", "", "", {}, {foDateTimeIsGMT});
  TNuvraDateTimeFields* to = AddGroup("At", false);
  AddCurrentRecords();
  to->SetValue(EncodeDateTime(2024, 3, 5, 1, 30, 0, 0));
  to->Copy(*from);
  EXPECT_TRUE(to->IsNull());
}

}  // namespace
}  // namespace nuvra
