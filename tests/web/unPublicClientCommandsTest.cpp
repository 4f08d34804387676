// The client commands inside the worker object: the trigger events they raise through the event registry,
// and hostile input (a huge name, control characters, a session string of another account) answered with a
// status line and nothing half-stored.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "InProcessWorker.h"
#include "RecordedTriggers.h"
#include "TempFolder.h"
#include "TransactionFiles.h"
#include "unCustomWebPublicQuery.h"
#include "unDomainTableVars.h"
#include "unTableTriggers.h"
#include "unWeb.h"

namespace nuvra {
namespace {

using test::TRecordedTriggers;

class TPublicClientCommandsTest : public ::testing::Test {
 protected:
  TPublicClientCommandsTest() { std::filesystem::create_directories(FFolder / "acc-1"); }

  // The answer of one worker object to the query AQuery (after "db=acc-1").
  std::string Ask(std::vector<std::string> AQuery) {
    const test::TProgramSettings settings("[Settings]\nDataBasePath=" + FFolder.Path().string() + "\n");
    AQuery.insert(AQuery.begin(), "db=acc-1");
    TWeb web([](const std::vector<std::string>& AParams) { return std::make_unique<TCustomWebPublicQuery>(AParams); },
             AQuery);
    std::ostringstream out;
    web.Execute(out);
    return out.str();
  }
  std::size_t TransactionFileCount() const { return test::TransactionFileCount(FFolder / "acc-1"); }

  test::TTempFolder FFolder;
};

TEST_F(TPublicClientCommandsTest, ClientCommandsRaiseTheirEvents) {
  TRecordedTriggers triggers;
  const std::string added = Ask({"command=AddClient", "name=Анна", "phone=+79001112233"});
  ASSERT_TRUE(added.starts_with("OK\n")) << added;
  ASSERT_EQ(triggers.Calls.size(), 1u);
  const TID client = triggers.Calls[0].SourceID;
  EXPECT_NE(added.find("ID=\"" + client + "\""), std::string::npos);
  Ask({"command=SetPromouterRole", "enabled=1", "client=" + client});
  Ask({"command=SetPromouterRole", "enabled=0", "client=" + client});
  Ask({"command=RequestPhoneCallback", "contact=+79001112233", "name=Анна", "notes=вечером", "url=/rooms"});
  ASSERT_EQ(triggers.Events(), (std::vector<int>{200, 716, 717, 508}));
  for (const TRecordedTriggers::TCall& call : triggers.Calls) EXPECT_EQ(call.ProcessKind, tepkAutomatic);
  EXPECT_EQ(triggers.Calls[1].SourceID, triggers.Calls[2].SourceID);
  EXPECT_EQ(triggers.Calls[3].SourceID, "");
  EXPECT_EQ(triggers.Calls[3].Values,
            (std::vector<std::string>{"CONTACT=+79001112233", "NAME=Анна", "NOTES=вечером", "URL=/rooms"}));
}

TEST_F(TPublicClientCommandsTest, HostileInputGetsAStatusLineAndStoresNothingHalfMade) {
  const std::string hugeName(10000, 'x');
  const std::string stored = Ask({"command=AddClient", "name=" + hugeName + "\x01\x02", "phone=\x7f"});
  EXPECT_TRUE(stored.starts_with("OK\n")) << stored.substr(0, 200);
  EXPECT_EQ(TransactionFileCount(), 1u);

  struct TCase {
    std::vector<std::string> Query;
    std::string StatusLine;
  };
  const std::vector<TCase> cases = {
      {{"command=AddClient", "birthday=31.04.2020"}, "Дата \"31.04.2020\" имеет неправильный формат."},
      {{"command=AddClient", "passport_from=x", "passport_givenby=ОВД"}, "Дата \"x\" имеет неправильный формат."},
      {{"command=EditClient", "id=", "name=x"},
       "Запись не найдена в базе данных.  Возможно, запись была удалена или находится в архиве."},
      {{"command=GetClient", "client=x", "session=other-EE1-x"}, "INVALIDSESSION"},
      {{"command=ViewClient", "id=\x01"}, "Клиент \x01 не найден в базе данных"},
  };
  for (const TCase& test : cases) {
    const std::string answer = Ask(test.Query);
    EXPECT_EQ(answer.substr(0, answer.find('\n')), test.StatusLine) << test.Query[0];
  }
  EXPECT_EQ(TransactionFileCount(), 1u);
}

}  // namespace
}  // namespace nuvra
