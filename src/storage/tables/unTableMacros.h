#pragma once
// The macro set a table adds the macros of its current record to: the text-template engine implements it
// and reads each macro's value from the field it names when the value is first needed.

#include <cstdint>
#include <functional>
#include <string_view>

#include "cuDateTime.h"
#include "cuID.h"
#include "unEnumSet.h"

namespace nuvra {

class TNuvraField;
class TNuvraTable;

// What a macro set is filled for: names and descriptions only (every value empty), values without the
// expensive row sets, or everything.
enum class TMacrosFillMode { mfmDefine, mfmPlainValues, mfmAll };

// How a macro is offered and what its value is: a deprecated macro is replaced in texts but not offered in
// the picker; the other three turn a field's value into the amount in words, the two-digit hour or the
// two-digit minute.
enum class TMacroOption : std::uint8_t { moDeprecated, moCurrToText, moTimeHours, moTimeMinutes };
using TMacroOptions = TEnumSet<TMacroOption, 4>;

// The identifiers of the records that belong to the record ARecordsOwner: the rows of a row source.
using TMacroRecordsProc = std::function<TIDs(const TID& ARecordsOwner)>;

// A macro set as a table fills it. Ownership: the caller owns the set; the table and its fields outlive
// the set, whose values are read from the records remembered while filling.
class TTableMacros {
 public:
  virtual ~TTableMacros() = default;
  virtual TMacrosFillMode FillMode() const = 0;
  // The macro of AField for the current record of AField's table, named by the field's macro name or AName.
  virtual void AddCur(TNuvraField& AField, TMacroOptions AOptions = {}) = 0;
  virtual void AddCur(std::string_view AName, TNuvraField& AField, TMacroOptions AOptions = {}) = 0;
  // The date family of ADate: APrefix + "DATE" + ASuffix (without "DATE" unless AAddDateStr), the day, the
  // month, the year and the weekday in their forms.
  virtual void AddDate(std::string_view APrefix, std::string_view ASuffix, TDateTime ADate,
                       std::string_view ADescription, TMacroOptions AOptions = {}, bool AAddDateStr = true) = 0;
  // A naming level: the macros added until EndLevel get APrefix in front of their names and AOptions.
  virtual void BeginLevel(std::string_view APrefix, std::string_view ADescription, TMacroOptions AOptions = {}) = 0;
  virtual void EndLevel() = 0;
  // The records AIDs of ATable as the row source AName; nothing in the plain-values mode.
  virtual void AddTableRows(std::string_view AName, TNuvraTable& ATable, TIDs AIDs, std::string_view ADescription) = 0;
  // The same with the records that AOnGetRecords gives for ARecordsOwner when the rows are first needed.
  virtual void AddTableRowsCur(std::string_view AName, TNuvraTable& ATable, const TID& ARecordsOwner,
                               TMacroRecordsProc AOnGetRecords, std::string_view ADescription) = 0;
};

}  // namespace nuvra
