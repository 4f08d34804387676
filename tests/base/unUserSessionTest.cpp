// TUserSession: clearing, the web user's rights, god mode and the user-action log switch.

#include "unUserSession.h"

#include <gtest/gtest.h>

namespace nuvra {
namespace {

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
  session.SetGodMode(true);
  EXPECT_TRUE(session.HasReadAccess("Orders"));
  EXPECT_TRUE(session.HasWriteAccess("Orders"));
  session.SetGodMode(true, true);
  EXPECT_FALSE(session.HasWriteAccess("Orders"));
}

}  // namespace
}  // namespace nuvra
