// TUserSession: clearing, the web user's rights, god mode, the user-action log switch, and a session made
// from a users record with its items, restrictions, marks and log lines.

#include "unUserSession.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "TempFolder.h"
#include "cuLog.h"

namespace nuvra {
namespace {

// Constructing a session makes it the one UserSession() returns, and leaving the scope resets that
// to nullptr. A new session has no rights, logs user actions and is not in god mode.
TEST(UserSession, ACreatedSessionIsTheProcesssOneAndHasNoRights) {
  {
    TUserSession session;
    EXPECT_EQ(UserSession(), &session);
    EXPECT_FALSE(session.HasReadAccess("Orders"));
    EXPECT_FALSE(session.HasWriteAccess("Orders"));
    EXPECT_TRUE(session.LogUserActions());
    EXPECT_FALSE(session.GodMode());
  }
  EXPECT_EQ(UserSession(), nullptr);
}

TEST(UserSession, TheWebUserHasEveryRightAndLogsItsActions) {
  // InitAsWebUser overrides the god mode and log switch set before it: it grants every right,
  // turns logging on and god mode off, and leaves no employee or partner.
  TUserSession session;
  session.SetGodMode(true, true);
  session.SetLogUserActions(false);
  session.InitAsWebUser();
  EXPECT_TRUE(session.IsWebUser());
  EXPECT_TRUE(session.HasReadAccess("Orders"));
  EXPECT_TRUE(session.HasWriteAccess("Users"));
  EXPECT_TRUE(session.LogUserActions());
  EXPECT_FALSE(session.GodMode());
  EXPECT_FALSE(session.GodModeUseUserRights());
  EXPECT_TRUE(session.UserEmployee().empty());
  EXPECT_TRUE(session.UserPartner().empty());
}

TEST(UserSession, ClearTakesEveryRightAwayAndGodModeBypassesTheChecksUnlessItUsesTheUsersRights) {
  TUserSession session;
  session.InitAsWebUser();
  session.Clear();
  EXPECT_FALSE(session.IsWebUser());
  EXPECT_FALSE(session.HasWriteAccess("Orders"));
  // Clear leaves no rights, and god mode on its own allows read and write anyway; with the second
  // argument true it follows the user's rights, so write is refused again.
  session.SetGodMode(true);
  EXPECT_TRUE(session.HasReadAccess("Orders"));
  EXPECT_TRUE(session.HasWriteAccess("Orders"));
  session.SetGodMode(true, true);
  EXPECT_FALSE(session.HasWriteAccess("Orders"));
}

// An employee who may read orders and clients and change orders, only their own and only this week's.
TUserRecord RestrictedUser() {
  TUserRecord user;
  user.User = "U1";
  user.Employee = "E1";
  user.SendChangesOnExit = true;
  // Items are separate lines, with a trailing "\r\n" allowed; Addits holds one element per item
  // with its Read and Write entries.
  user.ReadItems = "Orders\r\nClients\r\n";
  user.WriteItems = "Orders";
  user.Addits =
      "<Addits><Orders><Read UO=\"1\"/><Write LM=\"8\"/></Orders><Clients><Read MarkOnly=\"M1\"/></Clients></Addits>";
  user.EmployeeMarks = TIDs{"K1", "K2"};
  return user;
}

TEST(UserSession, AUsersRecordGivesItsItemsRestrictionsAndMarks) {
  TUserSession session;
  const TUserRecord user = RestrictedUser();
  // After InitByUserRecord the session takes the user, employee and send-on-exit flag from the
  // record and is not the web user.
  session.InitByUserRecord(&user, 3, false, false);
  EXPECT_EQ(session.User(), "U1");
  EXPECT_EQ(session.UserEmployee(), "E1");
  EXPECT_TRUE(session.SendChangesOnExit());
  EXPECT_FALSE(session.IsWebUser());
  EXPECT_TRUE(session.HasReadAccess("Clients"));
  EXPECT_TRUE(session.HasWriteAccess("Orders"));
  EXPECT_FALSE(session.HasWriteAccess("Clients"));
  EXPECT_FALSE(session.HasReadAccess("Users"));
  EXPECT_FALSE(session.IsAdmin());
  EXPECT_GT(session.LoginDateTime(), 0);
  // The write entry takes owner-only from the read entry and keeps its own window.
  EXPECT_TRUE(session.GetReadAccessItemAddits("Orders").FOwnerOnly);
  EXPECT_TRUE(session.GetWriteAccessItemAddits("Orders").FOwnerOnly);
  EXPECT_EQ(session.GetWriteAccessItemAddits("Orders").FCreateDateOnly, 8);
  EXPECT_EQ(session.GetReadAccessItemAddits("Orders").FCreateDateOnly, 0);
  EXPECT_EQ(session.GetReadAccessItemAddits("Clients").FMarkOnly, "M1");
  // An item without restrictions gets an empty entry that stays.
  TAccessItemAddits& tasks = session.GetReadAccessItemAddits("Tasks");
  EXPECT_TRUE(tasks.IsEmpty());
  EXPECT_EQ(&session.GetReadAccessItemAddits("Tasks"), &tasks);

  // With employee marks K1 and K2 these cases show that a first argument must be one of the
  // employee's marks, when set, and that an employee mark in the second argument refuses.
  EXPECT_TRUE(session.HasAccessByMarks("", ""));
  EXPECT_TRUE(session.HasAccessByMarks("K1", ""));
  EXPECT_FALSE(session.HasAccessByMarks("K3", ""));
  EXPECT_FALSE(session.HasAccessByMarks("", "K2"));
  EXPECT_TRUE(session.HasAccessByMarks("K2", "K3"));
  // A match on the employee is enough; after Clear, empty arguments do not match an empty user.
  EXPECT_TRUE(session.IsUser("E1", "P9"));
  EXPECT_FALSE(session.IsUser("E2", ""));

  session.Clear();
  EXPECT_TRUE(session.User().empty());
  EXPECT_TRUE(session.EmployeeMarks().empty());
  EXPECT_TRUE(session.GetWriteAccessItemAddits("Orders").IsEmpty());
  EXPECT_FALSE(session.IsUser("", ""));
  EXPECT_FALSE(session.HasAccessByMarks("K1", ""));
}

TEST(UserSession, APartnerUserAndTheAdminItem) {
  TUserSession session;
  TUserRecord partner;
  partner.User = "U2";
  partner.Partner = "P1";
  partner.ReadItems = "Root.Admin";
  // A lone "\n" also separates items; Root.Admin among the write items grants write to any item
  // and makes the user an admin, while an empty mark list allows no mark.
  partner.WriteItems = "Root.Admin\nUsers";
  partner.EmployeeMarks = TIDs{};
  session.InitByUserRecord(&partner, 1, false, false);
  EXPECT_TRUE(session.IsUser("", "P1"));
  EXPECT_FALSE(session.IsUser("", "P2"));
  EXPECT_TRUE(session.HasWriteAccess("Anything"));
  EXPECT_TRUE(session.IsAdmin());
  EXPECT_FALSE(session.HasAccessByMarks("K1", ""));
}

TEST(UserSession, NoUsersRecordGivesNoRightsAndAMissingEmployeeIsLogged) {
  test::TTempFolder folder;
  // The major log is written into the temporary folder so the test can read back what
  // InitByUserRecord writes.
  TLog::CreateMajor(folder.Path() / "test.log", 0, 0);
  {
    TUserSession session;
    session.InitAsWebUser();
    // A null record after InitAsWebUser takes every right away again.
    session.InitByUserRecord(nullptr, 0, false, false);
    EXPECT_FALSE(session.HasReadAccess("Orders"));
    EXPECT_FALSE(session.IsAdmin());

    TUserRecord user = RestrictedUser();
    // With no employee marks the session logs UserEmployeeNotFound and ends up with an empty mark
    // list; the last two arguments switch god mode and its use of the user's rights on.
    user.EmployeeMarks.reset();
    session.InitByUserRecord(&user, 7, true, true);
    EXPECT_TRUE(session.GodMode());
    EXPECT_TRUE(session.GodModeUseUserRights());
    EXPECT_TRUE(session.EmployeeMarks().empty());
  }
  // The log is read after the session is gone and before FreeMajor, since its file name comes from
  // the log.
  std::ifstream in(TLog::MajorLog()->FileName(), std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  TLog::FreeMajor();
  const std::string log = text.str();
  // The 7 passed to InitByUserRecord appears in the begin line, and the read items are logged
  // sorted and joined by commas.
  for (const char* line :
       {"UserSession.InitByCurrentUser.Begin 7", "UserEmployeeNotFound", "User U1", "UserEmployee E1",
        "ReadItems Clients,Orders", "WriteItems Orders", "UserSession.InitByCurrentUser.End"})
    EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
}

}  // namespace
}  // namespace nuvra
