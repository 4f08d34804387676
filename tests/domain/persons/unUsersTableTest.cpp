// The users table: its fields as stored, the login check with its three outcomes, finding the user of an
// employee or partner, the session made from a users record, and the identifiers kept with the names.
#include "unUsersTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TempFolder.h"
#include "UsersAccount.h"
#include "cuException.h"
#include "unNuvraFieldKindsOther.h"
#include "unUserSession.h"

namespace nuvra {
namespace {

// Each test gets its own temporary folder with the users account written into it, so changes made
// by one test are not seen by the others.
class TUsersTableTest : public ::testing::Test {
 protected:
  TUsersTableTest() { test::WriteUsersAccount(Folder()); }
  // The folder is passed with a trailing "/" appended to its path.
  std::string Folder() const { return FFolder.Path().string() + "/"; }

  test::TTempFolder FFolder;
};

// Each stored field must be found by its name, and FindField returns null for a name it does not
// know.
TEST_F(TUsersTableTest, StoredFieldsKeepTheirNames) {
  TNuvraDataBase dataBase(Folder());
  auto* users = dynamic_cast<TUsersTable*>(UsersTable);
  ASSERT_NE(users, nullptr);
  for (const char* name :
       {"PersonID", "ClientID", "PartnerID", "Login", "Password", "ReadTables", "WriteTables", "Addits",
        "SendChangesOnExit", "BlockForOtherAdmins", "CashboxExamOnEnter", "CashboxExamOnExit", "SessionLimitMinutes"})
    EXPECT_NE(users->FindField(name), nullptr) << name;
  EXPECT_EQ(users->TableCaption(), "Пользователи");
  EXPECT_FALSE(users->LogChanges());
  // The users table allows roles to be given for persons and partners but not for clients.
  EXPECT_TRUE(users->IsRoleAccessibleForTable(*PersonsTable));
  EXPECT_TRUE(users->IsRoleAccessibleForTable(*PartnersTable));
  EXPECT_FALSE(users->IsRoleAccessibleForTable(*ClientsTable));
}

// Each case gives the expected found flag, login validity, password validity and user ID. A known
// login with a wrong password keeps loginValid true, and logins are case-sensitive, so "Anna" is
// unknown. A password in the "[ENCODEDPSW]:" form is accepted for anna as well.
TEST_F(TUsersTableTest, FindUserHasThreeOutcomes) {
  TNuvraDataBase dataBase(Folder());
  auto& users = dynamic_cast<TUsersTable&>(*UsersTable);
  struct TCase {
    const char* Login;
    const char* Password;
    bool Found, LoginValid, PasswordValid;
    const char* User;
  };
  const std::vector<TCase> cases = {
      {"anna", "abc", true, true, true, "U1"},  {"anna", "[ENCODEDPSW]:3#2043", true, true, true, "U1"},
      {"petr", "abc", true, true, true, "U2"},  {"anna", "abd", false, true, false, ""},
      {"Anna", "abc", false, false, false, ""}, {"nobody", "abc", false, false, false, ""},
  };
  for (const TCase& test : cases) {
    // The outputs start as true and "stale", so every case proves that FindUser writes all three,
    // including an empty user when nothing is found.
    bool loginValid = true, passwordValid = true;
    TID user = "stale";
    EXPECT_EQ(users.FindUser(test.Login, test.Password, loginValid, passwordValid, user), test.Found) << test.Login;
    EXPECT_EQ(loginValid, test.LoginValid) << test.Login << " " << test.Password;
    EXPECT_EQ(passwordValid, test.PasswordValid) << test.Login << " " << test.Password;
    EXPECT_EQ(user, test.User) << test.Login << " " << test.Password;
  }
}

TEST_F(TUsersTableTest, TheSessionOfAnEmployeeUserTakesItsRightsAndMarks) {
  TNuvraDataBase dataBase(Folder());
  auto& users = dynamic_cast<TUsersTable&>(*UsersTable);
  TUserSession session;
  const TNuvraTableReadGuard read(users);
  // An employee's user is found by the kind letter "E" and the employee's ID.
  ASSERT_TRUE(users.LocateUserOfPerson("E", "E1"));
  users.InitSessionByCurrentUser(session, false, false);
  EXPECT_EQ(session.User(), "U1");
  // The session takes employee E1's marks, the read but not write right on Clients, and the
  // owner-only limit on writing Orders.
  EXPECT_EQ(session.EmployeeMarks(), (TIDs{"K1"}));
  EXPECT_TRUE(session.HasReadAccess("Clients"));
  EXPECT_FALSE(session.HasWriteAccess("Clients"));
  EXPECT_TRUE(session.GetWriteAccessItemAddits("Orders").FOwnerOnly);

  // The same session object is filled again, this time from the partner's user, which has
  // administrator rights.
  ASSERT_TRUE(users.LocateUserOfPerson("P", "P1"));
  users.InitSessionByCurrentUser(session, false, false);
  EXPECT_TRUE(session.IsAdmin());
  EXPECT_TRUE(session.IsUser("", "P1"));

  // The kind letter must match the ID's kind, and an empty ID finds no user.
  EXPECT_FALSE(users.LocateUserOfPerson("E", "P1"));
  EXPECT_FALSE(users.LocateUserOfPerson("C", "E1"));
  EXPECT_FALSE(users.LocateUserOfPerson("E", ""));
}

TEST_F(TUsersTableTest, NamesKeepThePartnerOrTheEmployee) {
  TNuvraDataBase dataBase(Folder());
  auto& users = dynamic_cast<TUsersTable&>(*UsersTable);
  TNuvraTable::TNamedRecords names;
  // FillNames gives each users record the ID of its employee or partner rather than its own user
  // ID.
  users.FillNames(names, false, 0);
  std::vector<TID> ids;
  for (const auto& name : names) ids.push_back(name.ID);
  // The IDs are sorted so that the check does not depend on the order FillNames returns.
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(ids, (std::vector<TID>{"E1", "E9", "P1"}));
}

TEST_F(TUsersTableTest, AProtectedAccountIsChangedOrDeletedOnlyByItsOwnUserOrInGodMode) {
  TNuvraDataBase dataBase(Folder());
  auto& users = dynamic_cast<TUsersTable&>(*UsersTable);
  {
    // The protection flag is set on U2 under an update guard before any session exists.
    const TNuvraTableUpdateGuard update(users, false);
    ASSERT_TRUE(users.Locate("U2"));
    users.Edit();
    users.BlockForOtherAdmins()->SetValue(true);
    users.Post();
  }
  struct TCase {
    const char* Name;
    TID User;
    bool GodMode;
    bool Allowed;
  };
  // Each case gives the session's user, whether god mode is on, and whether changing or deleting
  // U2 is expected to be allowed.
  const std::vector<TCase> cases = {
      {"its own user", "U2", false, true},
      {"another administrator", "U7", false, false},
      {"another administrator in god mode", "U7", true, true},
  };
  for (const TCase& test : cases) {
    SCOPED_TRACE(test.Name);
    TUserSession session;
    TUserRecord user;
    user.User = test.User;
    user.Partner = "P1";
    // Both rights lists are set to "Root.Admin", so every session here is an administrator's.
    user.ReadItems = user.WriteItems = "Root.Admin";
    session.InitByUserRecord(&user, 1, test.GodMode, false);
    // UserDefined is called after the session is initialised, the same order RenameAsAnna uses
    // before changing clients.
    dataBase.UserDefined();
    const TNuvraTableReadGuard read(users);
    ASSERT_TRUE(users.Locate("U2"));
    EXPECT_EQ(users.CurrentCheckDeleteAccess(false), test.Allowed);
    // Allowed cases stop here, and only refused ones go on to check Edit and the unprotected U1.
    if (test.Allowed) continue;
    try {
      users.Edit();
      ADD_FAILURE() << "the edit was not refused";
    } catch (const Exception& E) {
      EXPECT_STREQ(E.what(), "Данная учетная запись защищена от изменений и удаления");
    }
    // The refusal is limited to the protected account: U1 can still be deleted under the same
    // session.
    ASSERT_TRUE(users.Locate("U1"));
    EXPECT_TRUE(users.CurrentCheckDeleteAccess(false));
  }
}

}  // namespace
}  // namespace nuvra
