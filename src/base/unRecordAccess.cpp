/*
 * Decides whether one record may be viewed or changed under an access item's restrictions, and
 * words the refusal. CheckRecordAccess runs its checks in a fixed order and returns the first
 * refusal, so a record that fails several checks reports the earliest. Each check applies only
 * when both its restriction is set and the matching fact is present. RecordRefusalMessage and
 * TableRefusalMessage pick the read or write texts and localize them.
 */
#include "unRecordAccess.h"

#include "cuLocalization.h"

namespace nuvra {

namespace {

constexpr TLocalizedText cTableRead = {"You don't have access to view %1", "У вас нет прав на просмотр таблицы %1"};
constexpr TLocalizedText cTableWrite = {"You don't have access to change %1", "У вас нет прав на изменение таблицы %1"};

// The messages of one direction, by refusal.
struct TRefusalTexts {
  TLocalizedText Owner;
  TLocalizedText CreationWindow;
  TLocalizedText ExecutionPeriod;
  TLocalizedText Mark;
};

constexpr TRefusalTexts cReadRefusals = {
    {"You do not have access to view records related to other users",
     "У вас нет прав на просмотр записей, относящихся к другим пользователям"},
    {"You do not have access to view records created earlier than a certain period of time",
     "У вас нет прав на просмотр записей, созданных ранее определенного срока"},
    {"You do not have access to view records executed in a certain period of time",
     "У вас нет прав на просмотр записей, период исполнения которых не соответствует заданным параметрам"},
    {"You don't have access to view records without a specific mark set",
     "У вас нет прав на просмотр записей без установленной определенной метки"},
};

constexpr TRefusalTexts cWriteRefusals = {
    {"You do not have access to change records related to other users",
     "У вас нет прав на изменение записей, относящихся к другим пользователям"},
    {"You do not have access to change records created earlier than a certain period of time",
     "У вас нет прав на изменение записей, созданных ранее определенного срока"},
    {"You do not have access to change records executed in a certain period of time",
     "У вас нет прав на изменение записей, период исполнения которых не соответствует заданным параметрам"},
    {"You don't have access to change records without a specific mark set",
     "У вас нет прав на изменение записей без установленной определенной метки"},
};

// Start minus the days before is not after today, and today is not after the finish plus the days after;
// compared on dates, so a period that starts today at noon counts as today.
bool InExecutionWindow(const TDatePeriod& APeriod, const TAccessItemAddits& AAddits, TDateTime AToday) {
  // For example, a period from day 100 to day 102, with 2 days before and 3 after, allows any
  // today from day 98 through day 105.
  const TDateTime today = DateOf(AToday);
  return DateOf(APeriod.Start) - AAddits.FExecutionDaysBefore <= today &&
         today <= DateOf(APeriod.Finish) + AAddits.FExecutionDaysAfter;
}

// Refuses when a required mark is missing or an excluded mark is present; an empty mark ID turns
// off its half of the test.
bool RefusedByMarks(const TIDs& AMarks, const TAccessItemAddits& AAddits) {
  if (!AAddits.FMarkOnly.empty() && !ContainsID(AMarks, AAddits.FMarkOnly)) return true;
  return !AAddits.FExceptMark.empty() && ContainsID(AMarks, AAddits.FExceptMark);
}

}  // namespace

TRecordRefusal CheckRecordAccess(const TAccessItemAddits& AAddits, const TRecordAccessFacts& AFacts,
                                 bool AGodModeWithoutRights, TDateTime AToday) {
  using enum TRecordRefusal;
  // Allows before any restriction is looked at.
  if (AGodModeWithoutRights) return rrNone;
  // A record carrying any OrMarks entry is allowed even when the owner, window, period or mark
  // checks would refuse it.
  if (!AAddits.FOrMarks.empty() && AFacts.Marks && IDsIntersect(*AFacts.Marks, AAddits.FOrMarks)) return rrNone;
  // Refuses only when ownership is known and false; an absent fact skips the check.
  if (AAddits.FOwnerOnly && AFacts.OwnedByUser && !*AFacts.OwnedByUser) return rrOwner;
  // Only the date of creation is compared with the window's first day, so any time of day on that
  // first day passes.
  if (AAddits.FCreateDateOnly != 0 && AFacts.CreateDate &&
      DateOf(*AFacts.CreateDate) < CreationWindowStart(AAddits.FCreateDateOnly, AToday))
    return rrCreationWindow;
  if (AAddits.FExecutionPeriod && AFacts.ExecutionPeriod &&
      !InExecutionWindow(*AFacts.ExecutionPeriod, AAddits, AToday))
    return rrExecutionPeriod;
  // Marks are checked last, so an owner, window or period refusal takes precedence over rrMark.
  if (AFacts.Marks && RefusedByMarks(*AFacts.Marks, AAddits)) return rrMark;
  return rrNone;
}

std::string RecordRefusalMessage(TRecordRefusal ARefusal, TAccessDirection ADirection) {
  // Any direction other than adRead uses the write texts.
  const TRefusalTexts& texts = ADirection == TAccessDirection::adRead ? cReadRefusals : cWriteRefusals;
  switch (ARefusal) {
    case TRecordRefusal::rrNone: return {};
    case TRecordRefusal::rrOwner: return GetLocalizedText(texts.Owner);
    case TRecordRefusal::rrCreationWindow: return GetLocalizedText(texts.CreationWindow);
    case TRecordRefusal::rrExecutionPeriod: return GetLocalizedText(texts.ExecutionPeriod);
    case TRecordRefusal::rrMark: return GetLocalizedText(texts.Mark);
  }
  // Reached only for a value outside the enumerators.
  return {};
}

std::string TableRefusalMessage(TAccessDirection ADirection, std::string_view ATableCaption) {
  // The caption replaces %1 in the chosen text.
  return FormatLocalizedText(ADirection == TAccessDirection::adRead ? cTableRead : cTableWrite,
                             {std::string(ATableCaption)});
}

}  // namespace nuvra
