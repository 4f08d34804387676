#pragma once
// Transaction files as lines of actions, one notation both ways: a scenario writes a file from such lines as
// another program of the product writes it, and the files a query saved are read back into the same lines.
//
//   Days.Edit ID=d1 OverrideWeekDay.Difference=2     an action of the file: its name and its parameters
//   temporary Days.Edit ID=d1 OverrideWeekDay=5      an action under "Temporary" (counts while the file is valid)
//   valid until now-1h                               the file's "LDT" (UTC), hours from now; or as stored
//   database OtherBase                               the database the file belongs to (written only)
//
// Parameters are separated by spaces; one that holds a space or a double quote is put in double quotes with
// inner quotes doubled, as in the query text of a standing worker.

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "cuDateTime.h"
#include "cuKnot.h"
#include "cuKnotParam.h"
#include "unNuvraTransaction.h"
#include "unTransportText.h"

namespace nuvra::test {

inline constexpr std::string_view cTemporaryPrefix = "temporary ";
inline constexpr std::string_view cValidUntilPrefix = "valid until ";
inline constexpr std::string_view cDataBasePrefix = "database ";

// "now", "now+2h", "now-1h": the current UTC time moved by whole hours.
inline TDateTime HoursFromNow(std::string_view AText) {
  if (!AText.starts_with("now"))
    throw std::runtime_error("not a time \"now\", \"now+Nh\" or \"now-Nh\": " + std::string(AText));
  std::string_view hours = AText.substr(3);
  if (hours.empty()) return NowUTC();
  if (!hours.ends_with("h")) throw std::runtime_error("hours must end with \"h\": " + std::string(AText));
  hours.remove_suffix(1);
  return NowUTC() + std::stoi(std::string(hours)) * OneHour;
}

// Adds the action of ALine ("Days.Edit ID=d1 Date=2024.01.05") under AParent.
inline void AddActionLine(TKnot& AParent, std::string_view ALine) {
  const std::vector<std::string> items = SplitTransportText(ALine);
  if (items.empty()) throw std::runtime_error("an empty action");
  TKnot* action = AParent.AddKnot(items.front());
  for (std::size_t i = 1; i < items.size(); ++i) {
    const std::size_t equals = items[i].find('=');
    if (equals == std::string::npos) throw std::runtime_error("a parameter without \"=\": " + items[i]);
    action->WriteStr(items[i].substr(0, equals), items[i].substr(equals + 1));
  }
}

// The database named by a "database" line of ALines, else ADataBaseID.
inline std::string DataBaseOfLines(const std::vector<std::string>& ALines, const std::string& ADataBaseID) {
  for (const std::string& line : ALines)
    if (line.starts_with(cDataBasePrefix)) return line.substr(cDataBasePrefix.size());
  return ADataBaseID;
}

// Writes the file APath of the database ADataBaseID (unless a line names another) from ALines, whole or not
// at all, as another program of the product saves one.
inline void WriteTransactionLines(const std::string& APath, const std::vector<std::string>& ALines,
                                  const std::string& ADataBaseID) {
  const auto transaction =
      TNuvraTransaction::CreateNew(DataBaseOfLines(ALines, ADataBaseID), "NuvraApartments", "8.35");
  TKnot& root = transaction->Data();
  for (const std::string& line : ALines) {
    if (line.starts_with(cDataBasePrefix)) continue;
    if (line.starts_with(cValidUntilPrefix)) {
      root.WriteDateTime("LDT", HoursFromNow(std::string_view(line).substr(cValidUntilPrefix.size())));
    } else if (line.starts_with(cTemporaryPrefix)) {
      AddActionLine(*root.GetKnot("Temporary"), std::string_view(line).substr(cTemporaryPrefix.size()));
    } else {
      AddActionLine(root, line);
    }
  }
  transaction->SaveToFile(APath);
}

// The line of the action AAction: its name and its parameters in file order.
inline std::string ActionLine(const TKnot& AAction) {
  std::vector<std::string> items{AAction.Name()};
  for (const auto& param : AAction.Params()) items.push_back(param->Name() + "=" + param->PeekStringValue());
  return JoinTransportText(items);
}

// The lines of the transaction file APath: its validity when it has one, then its actions in file order.
inline std::vector<std::string> ReadTransactionLines(const std::string& APath) {
  TNuvraTransaction transaction;
  transaction.LoadFromFile(APath);
  const TKnot& root = transaction.Data();
  std::vector<std::string> lines;
  if (const TKnotParam* validUntil = root.FindParam("LDT"))
    lines.push_back(std::string(cValidUntilPrefix) + validUntil->PeekStringValue());
  for (const TKnot* knot = root.FirstKnot(); knot != nullptr; knot = knot->NextSiblingKnot()) {
    if (knot->Name() != "Temporary") {
      lines.push_back(ActionLine(*knot));
      continue;
    }
    for (const TKnot* action = knot->FirstKnot(); action != nullptr; action = action->NextSiblingKnot())
      lines.push_back(std::string(cTemporaryPrefix) + ActionLine(*action));
  }
  return lines;
}

}  // namespace nuvra::test
