// The worker gives the browser user of its session string the rights of that user: an employee or partner
// its users record's, one whose record is missing none at all, a client or an anonymous visitor the web
// user's.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../domain/UsersAccount.h"
#include "InProcessWorker.h"
#include "TempFolder.h"
#include "unUserSession.h"
#include "unWeb.h"

namespace nuvra {
namespace {

struct TRightsCase {
  const char* Name;
  const char* Session;  // empty: no session string
  const char* User;
  bool ReadsClients;
  bool WritesClients;
  bool WebUser;
  friend void PrintTo(const TRightsCase& ACase, std::ostream* AOut) { *AOut << ACase.Name; }
};

class WorkerSessionRightsTest : public ::testing::TestWithParam<TRightsCase> {
 protected:
  test::TTempFolder FFolder;
};

TEST_P(WorkerSessionRightsTest, TheSessionStringPicksTheRights) {
  std::filesystem::create_directories(FFolder.Path() / "acc-1");
  test::WriteUsersAccount((FFolder.Path() / "acc-1").string() + "/");
  const test::TProgramSettings settings("[Settings]\nDataBasePath=" + FFolder.Path().string() + "\n");
  std::vector<std::string> arguments = {"db=acc-1"};
  if (*GetParam().Session != '\0') arguments.push_back(std::string("session=") + GetParam().Session);
  const TWeb web(test::BaseQueryClass(), arguments);
  ASSERT_EQ(web.StartError(), "");
  const TUserSession* session = UserSession();
  ASSERT_NE(session, nullptr);
  EXPECT_EQ(session->User(), GetParam().User);
  EXPECT_EQ(session->HasReadAccess("Clients"), GetParam().ReadsClients);
  EXPECT_EQ(session->HasWriteAccess("Clients"), GetParam().WritesClients);
  EXPECT_EQ(session->IsWebUser(), GetParam().WebUser);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WorkerSessionRightsTest,
    ::testing::Values(TRightsCase{"RestrictedEmployee", "acc-1-EE1-anna", "U1", true, false, false},
                      TRightsCase{"AdminPartner", "acc-1-PP1-petr", "U2", true, true, false},
                      TRightsCase{"EmployeeWithoutUsersRecord", "acc-1-EE2-x", "", false, false, false},
                      TRightsCase{"DeletedUsersPartner", "acc-1-PP2-x", "", false, false, false},
                      TRightsCase{"Client", "acc-1-CC1-x", "", true, true, true},
                      TRightsCase{"Anonymous", "", "", true, true, true}),
    [](const auto& AInfo) { return std::string(AInfo.param.Name); });

}  // namespace
}  // namespace nuvra
