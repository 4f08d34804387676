#pragma once
// The record-level rights of a user session: the ordered checks of one record against the restrictions of
// its table's access item, and the messages of every refusal, table-level ones included, in both languages.

#include <optional>
#include <string>
#include <string_view>

#include "cuDatePeriod.h"
#include "cuDateTime.h"
#include "cuID.h"
#include "unAccessItemAddits.h"

namespace nuvra {

enum class TAccessDirection { adRead, adWrite };

// Why a record is refused; rrNone when it is allowed.
enum class TRecordRefusal { rrNone, rrOwner, rrCreationWindow, rrExecutionPeriod, rrMark };

// What a record shows of itself to the checks. A fact its table does not have is absent, and the check that
// needs it does not apply.
struct TRecordAccessFacts {
  std::optional<TIDs> Marks;                   // the record's marks, when the table has marks
  std::optional<bool> OwnedByUser;             // IsUser of the record's owner, when the table has owner fields
  std::optional<TDateTime> CreateDate;         // when the table keeps creation dates (0: none set)
  std::optional<TDatePeriod> ExecutionPeriod;  // when the table's records have an execution period
};

// The six checks in their order: god mode without user rights allows; a mark of FOrMarks allows; then the
// owner, the creation window, the execution period (compared on dates) and the marks may refuse.
TRecordRefusal CheckRecordAccess(const TAccessItemAddits& AAddits, const TRecordAccessFacts& AFacts,
                                 bool AGodModeWithoutRights, TDateTime AToday);

// The message of a refusal in the process's language; empty for rrNone.
std::string RecordRefusalMessage(TRecordRefusal ARefusal, TAccessDirection ADirection);
// "У вас нет прав на просмотр таблицы %1" and its kin, with the table's caption.
std::string TableRefusalMessage(TAccessDirection ADirection, std::string_view ATableCaption);

}  // namespace nuvra
