#pragma once
// Writes an account's settings tables ("Gen" and "GeneralValues") as table files with the project's own
// writer, for tests that open the account afterwards.

#include <filesystem>
#include <string>

#include "unApplicationSession.h"
#include "unGenTable.h"
#include "unGeneralValuesTable.h"
#include "unNuvraDataBase.h"
#include "unNuvraFieldKindsOther.h"
#include "unNuvraFieldKindsText.h"
#include "unTableFileWriting.h"
#include "unTransactionFileName.h"

namespace nuvra::test {

// What the settings tables of a test account hold.
struct TAccountSettings {
  std::string WebApiKey;
  std::string EnabledModules;  // general value "1007"
  bool UseCustomCurrencyString = false;
  std::string CustomCurrencyString;
};

// Writes the table files into the existing folder AFolder; the transaction files of the edits are removed
// again, so the table files alone carry the settings.
inline void WriteAccountSettingsFiles(const std::string& AFolder, const TAccountSettings& ASettings) {
  {
    TApplicationSession session;
    TNuvraDataBase dataBase(AFolder);
    auto& gen = dynamic_cast<TGenTable&>(*dataBase.Gen());
    gen.SetCurrentRecordIndex(0);
    gen.Edit();
    gen.WebApiKey()->SetValue(ASettings.WebApiKey);
    gen.UseCustomCurrencyString()->SetValue(ASettings.UseCustomCurrencyString);
    gen.CustomCurrencyString()->SetValue(ASettings.CustomCurrencyString);
    gen.Post();
    dataBase.GeneralValues()->SetValues("1007", ASettings.EnabledModules);
    SaveTableDataFiles(gen, {});
    SaveTableDataFiles(*dataBase.GeneralValues(), {});
  }
  for (const auto& entry : std::filesystem::directory_iterator(AFolder))
    if (IsTransactionFileName(entry.path().string())) std::filesystem::remove(entry.path());
}

}  // namespace nuvra::test
