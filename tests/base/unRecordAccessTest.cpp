// The record-level checks in their order, each refusing with its own text in both languages, and the
// table-level texts.
#include "unRecordAccess.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cuLocalization.h"

namespace nuvra {
namespace {

using enum TRecordRefusal;

// The time 0.4 of today lies before noon, which the period that starts today at noon relies on.
const TDateTime cToday = EncodeDate(2026, 12, 13) + 0.4;

// Every entry built here allows one day before the execution period and two after it; the boundary
// cases depend on these bounds.
TAccessItemAddits Addits(bool AOwnerOnly, int ACreateDateOnly, bool AExecutionPeriod, TID AMarkOnly = {},
                         TID AExceptMark = {}, TIDs AOrMarks = {}) {
  TAccessItemAddits addits;
  addits.FOwnerOnly = AOwnerOnly;
  addits.FCreateDateOnly = ACreateDateOnly;
  addits.FExecutionPeriod = AExecutionPeriod;
  addits.FExecutionDaysBefore = 1;
  addits.FExecutionDaysAfter = 2;
  addits.FMarkOnly = std::move(AMarkOnly);
  addits.FExceptMark = std::move(AExceptMark);
  addits.FOrMarks = std::move(AOrMarks);
  return addits;
}

// A record of a table with marks, owners, creation dates and execution periods.
TRecordAccessFacts Record(TIDs AMarks, bool AOwnedByUser, TDateTime ACreateDate, TDatePeriod APeriod) {
  // The fields go in this order: marks, owned by the user, creation date, execution period; each
  // may be absent.
  return {std::move(AMarks), AOwnedByUser, ACreateDate, APeriod};
}

const TDatePeriod cToday12h = {EncodeDate(2026, 12, 13) + 0.5, EncodeDate(2026, 12, 14)};

TEST(RecordAccessTest, ChecksRunInTheirOrder) {
  struct TCase {
    const char* Name;
    TAccessItemAddits Addits;
    TRecordAccessFacts Facts;
    bool GodMode;
    TRecordRefusal Expected;
  };
  // mine passes every check for the restrictions of its case; others has the mark M1 but is not
  // owned, was created in January and was executed in early January, so it fails every check whose
  // restriction is set.
  const TRecordAccessFacts mine = Record({"M1"}, true, cToday, cToday12h);
  const TRecordAccessFacts others =
      Record({"M1"}, false, EncodeDate(2026, 1, 1), {EncodeDate(2026, 1, 1), EncodeDate(2026, 1, 5)});
  // God mode allows first, then any matching or-mark; otherwise owner, creation window, execution
  // period and mark are tried in that order. Each following case drops the restriction that
  // refused before, so the next check shows; an except-mark the record holds refuses with rrMark
  // too. An absent fact turns its check off.
  const std::vector<TCase> cases = {
      {"no restrictions", TAccessItemAddits{}, others, false, rrNone},
      {"god mode allows everything", Addits(true, 8, true, "M9"), others, true, rrNone},
      {"an or-mark allows before any refusal", Addits(true, 8, true, "M9", "", {"M7", "M1"}), others, false, rrNone},
      {"owner first", Addits(true, 8, true, "M9"), others, false, rrOwner},
      {"then the creation window", Addits(false, 8, true, "M9"), others, false, rrCreationWindow},
      {"then the execution period", Addits(false, 0, true, "M9"), others, false, rrExecutionPeriod},
      {"then the mark", Addits(false, 0, false, "M9"), others, false, rrMark},
      {"except-mark", Addits(false, 0, false, "", "M1"), others, false, rrMark},
      {"own recent record in its period", Addits(true, 9, true, "M1"), mine, false, rrNone},
      {"period starting today at noon counts as today", Addits(false, 0, true), mine, false, rrNone},
      {"checks without their fact do not apply", Addits(true, 8, true, "M9"), TRecordAccessFacts{}, false, rrNone},
  };
  for (const TCase& test : cases)
    EXPECT_EQ(CheckRecordAccess(test.Addits, test.Facts, test.GodMode, cToday), test.Expected) << test.Name;
}

TEST(RecordAccessTest, CreationWindowAndExecutionPeriodBoundaries) {
  const TAccessItemAddits lastWeek = Addits(false, 8, false);
  // Code 8 with today 2026-12-13 allows a record created at the start of 2026-12-07 and refuses
  // one created late on 2026-12-06.
  EXPECT_EQ(
      CheckRecordAccess(lastWeek, {std::nullopt, std::nullopt, EncodeDate(2026, 12, 7), std::nullopt}, false, cToday),
      rrNone);
  EXPECT_EQ(CheckRecordAccess(lastWeek, {std::nullopt, std::nullopt, EncodeDate(2026, 12, 6) + 0.99, std::nullopt},
                              false, cToday),
            rrCreationWindow);
  // A creation date of 0 is a present fact and is refused; only std::nullopt means there is no
  // date.
  EXPECT_EQ(CheckRecordAccess(lastWeek, {std::nullopt, std::nullopt, TDateTime(0), std::nullopt}, false, cToday),
            rrCreationWindow);

  // One day before the start and two after the finish still count.
  const TAccessItemAddits period = Addits(false, 0, true);
  const auto facts = [](TDateTime AStart, TDateTime AFinish) {
    return TRecordAccessFacts{std::nullopt, std::nullopt, std::nullopt, TDatePeriod{AStart, AFinish}};
  };
  // Days are compared, not times: a start at 0.9 of the next day is within the one day before, but
  // a start two days ahead is refused. After the finish, 2026-12-11 is two days back and allowed,
  // while 2026-12-10 is refused.
  EXPECT_EQ(CheckRecordAccess(period, facts(EncodeDate(2026, 12, 14) + 0.9, EncodeDate(2026, 12, 20)), false, cToday),
            rrNone);
  EXPECT_EQ(CheckRecordAccess(period, facts(EncodeDate(2026, 12, 15), EncodeDate(2026, 12, 20)), false, cToday),
            rrExecutionPeriod);
  EXPECT_EQ(CheckRecordAccess(period, facts(EncodeDate(2026, 12, 1), EncodeDate(2026, 12, 11) + 0.1), false, cToday),
            rrNone);
  EXPECT_EQ(CheckRecordAccess(period, facts(EncodeDate(2026, 12, 1), EncodeDate(2026, 12, 10)), false, cToday),
            rrExecutionPeriod);
}

TEST(RecordAccessTest, EachRefusalHasItsTextInBothLanguages) {
  struct TCase {
    TRecordRefusal Refusal;
    TAccessDirection Direction;
    const char* English;
    const char* Russian;
  };
  using enum TAccessDirection;
  const std::vector<TCase> cases = {
      {rrOwner, adRead, "You do not have access to view records related to other users",
       "У вас нет прав на просмотр записей, относящихся к другим пользователям"},
      {rrOwner, adWrite, "You do not have access to change records related to other users",
       "У вас нет прав на изменение записей, относящихся к другим пользователям"},
      {rrCreationWindow, adRead, "You do not have access to view records created earlier than a certain period of time",
       "У вас нет прав на просмотр записей, созданных ранее определенного срока"},
      {rrCreationWindow, adWrite,
       "You do not have access to change records created earlier than a certain period of time",
       "У вас нет прав на изменение записей, созданных ранее определенного срока"},
      {rrExecutionPeriod, adRead, "You do not have access to view records executed in a certain period of time",
       "У вас нет прав на просмотр записей, период исполнения которых не соответствует заданным параметрам"},
      {rrExecutionPeriod, adWrite, "You do not have access to change records executed in a certain period of time",
       "У вас нет прав на изменение записей, период исполнения которых не соответствует заданным параметрам"},
      {rrMark, adRead, "You don't have access to view records without a specific mark set",
       "У вас нет прав на просмотр записей без установленной определенной метки"},
      {rrMark, adWrite, "You don't have access to change records without a specific mark set",
       "У вас нет прав на изменение записей без установленной определенной метки"},
      {rrNone, adRead, "", ""},
  };
  // The active language is global state, switched on each row; the text depends on both the
  // refusal and the direction, and rrNone has no text.
  for (const TCase& test : cases) {
    Localization().SetActiveLanguage(cLanguageEnglish);
    EXPECT_EQ(RecordRefusalMessage(test.Refusal, test.Direction), test.English);
    Localization().SetActiveLanguage(cLanguageRussian);
    EXPECT_EQ(RecordRefusalMessage(test.Refusal, test.Direction), test.Russian);
  }
  // These checks run while Russian is still active from the last row of the loop.
  EXPECT_EQ(TableRefusalMessage(TAccessDirection::adRead, "Клиенты"), "У вас нет прав на просмотр таблицы Клиенты");
  EXPECT_EQ(TableRefusalMessage(TAccessDirection::adWrite, "Клиенты"), "У вас нет прав на изменение таблицы Клиенты");
  // English is set again before the last checks, and it stays set after the test.
  Localization().SetActiveLanguage(cLanguageEnglish);
  EXPECT_EQ(TableRefusalMessage(TAccessDirection::adRead, "Clients"), "You don't have access to view Clients");
  EXPECT_EQ(TableRefusalMessage(TAccessDirection::adWrite, "Clients"), "You don't have access to change Clients");
}

}  // namespace
}  // namespace nuvra
