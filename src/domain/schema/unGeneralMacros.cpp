/*
 * Builds the general text macros for a target and fill mode in a fixed order: amount settings from
 * the database's Gen settings, then common values (account, current time, today, yesterday,
 * tomorrow), the own company and the session user. Every BeginLevel is matched by an EndLevel.
 * AddUnderLevels adds the same content twice, under a deprecated level name and under the name
 * followed by a dot. Records are read under a read guard after Locate. The own company comes from
 * its table when that is active, and otherwise from the general values.
 */
#include "unGeneralMacros.h"

#include <array>
#include <functional>
#include <string_view>

#include "cuLocalization.h"
#include "cuLog.h"
#include "unDateTime.h"
#include "unDomainTableVars.h"
#include "unGenSettings.h"
#include "unGeneralValuesSource.h"
#include "unNuvraDataBase.h"
#include "unNuvraTable.h"
#include "unNuvraTableGuards.h"
#include "unUserSession.h"

namespace nuvra {

namespace {

// Resolved to the current language by GetLocalizedText when the macros are built.
constexpr TLocalizedText cAccountDescription = {"Database identifier", "Идентификатор базы данных"};
constexpr TLocalizedText cUserDescription = {"User", "Пользователь"};
constexpr std::string_view cOwnCompanyDescription = "Собственная организация";

// The own company's values kept in the general values when there is no own-companies table.
struct TOwnCompanyValue {
  std::string_view Name;
  std::string_view Key;
  std::string_view Description;
};
// Each macro name paired with its key in the general values source; some descriptions are empty
// and are added as they stand.
constexpr std::array<TOwnCompanyValue, 19> cOwnCompanyValues = {{
    {"NAME", "1", "Наименование"},
    {"DIRECTOR", "2", ""},
    {"PHONE", "3", "Телефон"},
    {"FAX", "4", "Факс"},
    {"EMAIL", "17", "E-mail"},
    {"WEBSITE", "18", ""},
    {"YCOUNTRY", "5A", ""},
    {"YREGION", "5B", ""},
    {"YCITY", "5C", ""},
    {"YADDRESS", "5", ""},
    {"FADDRESS", "6", ""},
    {"INN", "7", ""},
    {"KPP", "8", ""},
    {"OGRN", "9", ""},
    {"OKPO", "10", ""},
    {"BANK", "12", ""},
    {"BIK", "13", ""},
    {"KS", "14", ""},
    {"RS", "15", ""},
}};

// Falls back to Now() when there is no date-time object.
TDateTime LocalNow() {
  const TDateTimeObject* clock = DateTimeObject();
  return clock != nullptr ? clock->LocalDateTime() : Now();
}

// What AAdd adds, twice: under the deprecated level ALevel and under the level ALevel + ".".
void AddUnderLevels(TMacros& AMacros, std::string_view ALevel, std::string_view ADescription,
                    const std::function<void()>& AAdd) {
  // Example: ALevel "OWN" adds the content under the deprecated "OWN" and again under "OWN.".
  AMacros.BeginLevel(ALevel, ADescription, {TMacroOption::moDeprecated});
  AAdd();
  AMacros.EndLevel();
  AMacros.BeginLevel(std::string(ALevel) + ".", ADescription);
  AAdd();
  AMacros.EndLevel();
}

// The macros of the record AID of ATable under the levels ALevel; false when it is not found.
bool AddRecord(TMacros& AMacros, TNuvraTable& ATable, const TID& AID, std::string_view ALevel,
               std::string_view ADescription) {
  // The guard stays alive through both passes of AddUnderLevels, because CurrentFillMacros reads
  // the located current record.
  const TNuvraTableReadGuard read(ATable);
  if (!ATable.Locate(AID)) return false;
  AddUnderLevels(AMacros, ALevel, ADescription, [&] { ATable.CurrentFillMacros(AMacros); });
  return true;
}

void AddDay(TMacros& AMacros, std::string_view ADescription, std::string_view APrefix, TDateTime ADate,
            bool AAddDateStr) {
  AMacros.BeginLevel({}, ADescription);
  // DateOf drops the time, so each prefix describes only the date.
  AMacros.AddDate(APrefix, {}, DateOf(ADate), {}, {}, AAddDateStr);
  AMacros.EndLevel();
}

void AddCommonValues(TMacros& AMacros, const TNuvraDataBase& ADataBase) {
  AMacros.BeginLevel({}, "Общие значения");
  AMacros.Add("DBACCOUNT", ADataBase.Account(), GetLocalizedText(cAccountDescription));
  const TDateTime now = LocalNow();
  AddDay(AMacros, "Сегодня", "NOW", now, true);
  AMacros.Add("NOWTIME", TimeToStr(now), "Текущее время");
  // now - 1 and now + 1 step by whole days, since TDateTime counts in days. Yesterday alone is
  // added without the date string.
  AddDay(AMacros, "Вчера", "YESTERDAY", now - 1, false);
  AddDay(AMacros, "Завтра", "TOMORROW", now + 1, true);
  AMacros.EndLevel();
}

// The own company chosen: the one asked for, else the default one, else the only one actual today.
TID ChosenOwnCompany(TNuvraTable& ATable, const TID& AOwnCompany, const TID& ADefaultOwnCompany) {
  // Zero or several companies actual today give an empty ID, and then AddOwnCompany adds no
  // own-company macros.
  if (!AOwnCompany.empty()) return AOwnCompany;
  if (!ADefaultOwnCompany.empty()) return ADefaultOwnCompany;
  const TIDs actual = ATable.CollectAll(DateOf(LocalNow()));
  return actual.size() == 1 ? actual.front() : TID();
}

void AddOwnCompanyGeneralValues(TMacros& AMacros) {
  TGeneralValuesSource* source = GeneralValuesSource();
  AddUnderLevels(AMacros, "OWN", cOwnCompanyDescription, [&] {
    for (const TOwnCompanyValue& value : cOwnCompanyValues)
      AMacros.Add(value.Name, source != nullptr ? source->GetValues(value.Key) : std::string(), value.Description);
  });
}

void AddOwnCompany(TMacros& AMacros, const TID& AOwnCompany, const TID& ADefaultOwnCompany) {
  if (OwnCompaniesTable == nullptr || !OwnCompaniesTable->Active()) return AddOwnCompanyGeneralValues(AMacros);
  const TID ownCompany = ChosenOwnCompany(*OwnCompaniesTable, AOwnCompany, ADefaultOwnCompany);
  // An error is logged only when a chosen company ID cannot be located.
  if (!ownCompany.empty() && !AddRecord(AMacros, *OwnCompaniesTable, ownCompany, "OWN", cOwnCompanyDescription))
    WriteError("Macros.CreateEx.OwnCompanyNotFound " + ownCompany);
}

// The session's employee from the employees table and its partner from the partners table.
void AddUser(TMacros& AMacros) {
  // Without a session no user macros are added.
  const TUserSession* session = UserSession();
  if (session == nullptr) return;
  const std::string description = GetLocalizedText(cUserDescription);
  // The employee and the partner, when each is present, each add their own pair of "USER" levels.
  for (const auto& [table, id] :
       {std::pair{PersonsTable, session->UserEmployee()}, std::pair{PartnersTable, session->UserPartner()}})
    if (table != nullptr && !id.empty()) AddRecord(AMacros, *table, id, "USER", description);
}

}  // namespace

std::unique_ptr<TMacros> CreateGeneralMacros(TNuvraDataBase& ADataBase, TMacrosTarget ATarget,
                                             TMacrosFillMode AFillMode, const TID& AOwnCompany) {
  // The settings are read from the given database's Gen table.
  const TGenSettings settings = ReadGenSettings(ADataBase.Gen());
  auto macros = std::make_unique<TMacros>(ATarget, AFillMode);
  macros->SetAmountSettings({settings.PrintCurrTextNoCurrName, settings.PrintCurrTextForceEmptyCents});
  AddCommonValues(*macros, ADataBase);
  AddOwnCompany(*macros, AOwnCompany, settings.DefaultOwnCompany);
  AddUser(*macros);
  // The caller owns the returned macros.
  return macros;
}

}  // namespace nuvra
