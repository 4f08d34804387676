/*
 * Defines the users table: the fields of each account, the write check for protected accounts, the
 * login search, and the making of a user session from the current record. FindUser and
 * LocateUserOfPerson move the current record, and InitSessionByCurrentUser reads whichever record
 * is current. Callers must therefore position the table first, as InitSessionOfBrowserUser does
 * under a read guard. The employee's marks are read from the shared PersonsTable.
 */
#include "unUsersTable.h"

#include "cuLocalization.h"
#include "unDomainTableVars.h"
#include "unModuleCodes.h"
#include "unNuvraFieldFactories.h"
#include "unNuvraFieldKindsNumeric.h"
#include "unNuvraFieldKindsOther.h"
#include "unNuvraFieldKindsRef.h"
#include "unNuvraTableClass.h"
#include "unNuvraTableGuards.h"
#include "unPassword.h"
#include "unTableRegistry.h"
#include "unUserSession.h"

namespace nuvra {

namespace {
constexpr TLocalizedText cProtectedAccount = {"This account is protected from changes and deletion",
                                              "Данная учетная запись защищена от изменений и удаления"};

// The marks of the employee AEmployee; nothing when the employees table does not hold that record.
std::optional<TIDs> EmployeeMarksOf(const TID& AEmployee) {
  // PersonsTable may be null. The lookup runs under a read guard on that table, and a table
  // without a marks field gives an empty list rather than nothing.
  TNuvraTable* employees = PersonsTable;
  if (employees == nullptr) return std::nullopt;
  const TNuvraTableReadGuard read(*employees);
  if (!employees->Locate(AEmployee)) return std::nullopt;
  return employees->Marks() != nullptr ? employees->Marks()->Values() : TIDs();
}
}  // namespace

TUsersTable::TUsersTable(TTableDataBaseLink* ADataBase, std::string_view ACharName, std::string_view ATableName,
                         TNuvraTableOptions AOptions)
    : TCustomPersonRolesTable(ADataBase, ACharName, ATableName, AOptions, "PersonID") {
  // Changes to this table are not logged.
  SetLogChanges(false);
  SetTableCaption("Пользователи");
  SetTableDescription(
      "Таблица содержит учетные записи всех пользователей, имеющих доступ к программе. Перед добавлением "
      "пользователя его следует добавить как сотрудника в разделе Персонал.");
  FLogin = AddStringField(this, "Login", "Логин");
  FLogin->SetMacro("LOGIN");
  FPassword = AddStringField(this, "Password", "Пароль");
  FPassword->SetMacro("PASSWORD");
  FReadItems = AddStringField(this, "ReadTables", "Права на чтение");
  FWriteItems = AddStringField(this, "WriteTables", "Права на запись");
  FAddits = AddStringField(this, "Addits", "Права");
  FSendChangesOnExit =
      AddBooleanField(this, "SendChangesOnExit", "При выходе дождаться отправки изменений, сделанных пользователем");
  FBlockForOtherAdmins = AddBooleanField(this, "BlockForOtherAdmins", "Защищенная учетная запись");
  FCashboxExamOnEnter = AddBooleanField(this, "CashboxExamOnEnter", "При входе проводить сверку кассы");
  // Both cash-box fields depend on the cash-box exam module.
  FCashboxExamOnEnter->NeedModule(cCashboxExamModule);
  FCashboxExamOnExit = AddBooleanField(this, "CashboxExamOnExit", "При выходе проводить сверку кассы");
  FCashboxExamOnExit->NeedModule(cCashboxExamModule);
  FSessionLimitMinutes = AddIntegerField(this, "SessionLimitMinutes", "Ограничение сессии");
  // The limit ranges from 0 to the largest 32-bit signed value, in minutes.
  FSessionLimitMinutes->SetMinValue(0);
  FSessionLimitMinutes->SetMaxValue(2147483647);
  FSessionLimitMinutes->SetMeasure("мин.");
}

// The tables are compared by address, so only the shared employees and partners tables qualify,
// not other tables of the same class.
bool TUsersTable::IsRoleAccessibleForTable(const TNuvraTable& APersons) const {
  return &APersons == PersonsTable || &APersons == PartnersTable;
}

bool TUsersTable::CurrentCheckWriteAccess(bool ARaiseException) {
  // A refusal from the base check stands. After it, the write passes when rights do not apply,
  // there is no current record, the account is not protected, the session is in god mode, or the
  // record is the session's own user. Only a protected account edited by another user outside god
  // mode is refused, by raising or by returning false as ARaiseException says.
  if (!TCustomPersonRolesTable::CurrentCheckWriteAccess(ARaiseException)) return false;
  const TUserSession* session = UserSession();
  if (!UserRightsApply() || !IsRecordIndex(CurrentRecordIndex()) || !FBlockForOtherAdmins->Value() ||
      session->GodMode() || Cur() == session->User())
    return true;
  return Refuse(ARaiseException, GetLocalizedText(cProtectedAccount));
}

bool TUsersTable::FindUser(std::string_view ALogin, std::string_view APassword, bool& ALoginValid, bool& APasswordValid,
                           TID& AUser) {
  // The outputs are cleared first so that a failed search reports nothing.
  AUser.clear();
  ALoginValid = false;
  APasswordValid = false;
  const TNuvraTableReadGuard read(*this);
  // Each record is made current in turn, so the table ends on the matching user, or on the last
  // record when none matches. A matching login with a wrong password sets ALoginValid and the scan
  // goes on, so a later record with the same login can still match.
  for (int index = 0; index < RecordCount(); ++index) {
    SetCurrentRecordIndex(index);
    if (FLogin->Value() != ALogin) continue;
    ALoginValid = true;
    if (!SamePassword(FPassword->Value(), APassword)) continue;
    APasswordValid = true;
    AUser = Cur();
    break;
  }
  return ALoginValid && APasswordValid;
}

bool TUsersTable::LocateUserOfPerson(std::string_view ABrowserUserType, const TID& APerson) {
  // Only "E" and "P" choose a field, and an empty person makes no search.
  TNuvraRefField* person = ABrowserUserType == "E" ? EmployeeID() : ABrowserUserType == "P" ? PartnerID() : nullptr;
  return person != nullptr && !APerson.empty() && Locate1(person, TVariant(APerson));
}

TUserRecord TUsersTable::CurrentUserRecord() {
  TUserRecord user;
  user.User = Cur();
  user.Employee = EmployeeID()->Value();
  user.Partner = PartnerID()->Value();
  user.SendChangesOnExit = FSendChangesOnExit->Value();
  user.ReadItems = FReadItems->Value();
  user.WriteItems = FWriteItems->Value();
  user.Addits = FAddits->Value();
  // EmployeeMarks is an empty list for a user without an employee. It is nothing when the
  // employees table is absent or does not hold the employee.
  user.EmployeeMarks = user.Employee.empty() ? std::optional<TIDs>(TIDs()) : EmployeeMarksOf(user.Employee);
  return user;
}

void TUsersTable::InitSessionByCurrentUser(TUserSession& ASession, bool AGodMode, bool AGodModeUseUserRights) {
  // Without a current record the session gets no user record, only the record count.
  if (!IsRecordIndex(CurrentRecordIndex())) {
    ASession.InitByUserRecord(nullptr, RecordCount(), AGodMode, AGodModeUseUserRights);
    return;
  }
  const TUserRecord user = CurrentUserRecord();
  ASession.InitByUserRecord(&user, RecordCount(), AGodMode, AGodModeUseUserRights);
}

TID TUsersTable::CurrentNamedID() {
  // Example: a user with partner P and employee E gives P; with no partner it gives E, which may
  // itself be empty.
  const TID partner = PartnerID()->Value();
  return partner.empty() ? EmployeeID()->Value() : partner;
}

void InitSessionOfBrowserUser(TUserSession& ASession, std::string_view ABrowserUserType, const TID& APerson) {
  auto* users = dynamic_cast<TUsersTable*>(UsersTable);
  // A missing users table, or a type other than "E" or "P", gives a web-user session.
  if (users == nullptr || (ABrowserUserType != "E" && ABrowserUserType != "P")) {
    ASession.InitAsWebUser();
    return;
  }
  const TNuvraTableReadGuard read(*users);
  // Setting the index to -1 when no record is found makes InitSessionByCurrentUser see no current
  // record, so the session gets no user instead of whichever record happened to be current.
  if (!users->LocateUserOfPerson(ABrowserUserType, APerson)) users->SetCurrentRecordIndex(-1);
  users->InitSessionByCurrentUser(ASession, false, false);
}

void InstallUsersTableClass(TNuvraTableDescriptors& ARegistry) {
  DefineTableClass<TUsersTable>(ARegistry, "TUsersTable");
}

}  // namespace nuvra
