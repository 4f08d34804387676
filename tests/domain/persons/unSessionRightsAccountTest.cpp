// Changes made through the tables of an account folder under a user's session: a refused change raises the
// refusal's text and saves no transaction file; an allowed one saves one file holding the change and its
// user-action record, owned by the user's employee.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "UsersAccount.h"
#include "cuException.h"
#include "unPersonTables.h"
#include "unTransactionFileName.h"
#include "unUserSession.h"

namespace nuvra {
namespace {

// The users account, with the client group G1, a client carrying it and one without it; employee E1's user
// "anna" is given read and write rights on clients limited to clients of group G1.
class TSessionRightsAccountTest : public ::testing::Test {
 protected:
  TSessionRightsAccountTest() {
    test::WriteUsersAccount(Folder());
    TNuvraDataBase dataBase(Folder());
    AddRecord(*ClientGroupsTable, "G1", [] { ClientGroupsTable->FindField("Name")->SetAsVariant(TVariant("VIP")); });
    AddRecord(*ClientsTable, "C1", [] {
      ClientsTable->FindField("Name")->SetAsVariant(TVariant("Иванов Иван"));
      ClientsTable->Marks()->SetValues({"G1"});
    });
    AddRecord(*ClientsTable, "C2", [] { ClientsTable->FindField("Name")->SetAsVariant(TVariant("Петров Петр")); });
    auto& users = dynamic_cast<TUsersTable&>(*UsersTable);
    const TNuvraTableUpdateGuard update(users, false);
    EXPECT_TRUE(users.Locate("U1"));
    users.Edit();
    users.ReadItems()->SetValue("Clients");
    users.WriteItems()->SetValue("Clients");
    users.Addits()->SetValue("<Addits><Clients><Write MarkOnly=\"G1\"/></Clients></Addits>");
    users.Post();
  }
  template <class TFill>
  static void AddRecord(TNuvraTable& ATable, const TID& AID, TFill AFill) {
    const TNuvraTableUpdateGuard update(ATable, false);
    ATable.AppendWithID(AID);
    AFill();
    ATable.Post();
  }
  std::string Folder() const { return FFolder.Path().string() + "/"; }
  std::vector<std::string> TransactionFiles() const {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(FFolder.Path()))
      if (IsTransactionFileName(entry.path().filename().string())) files.push_back(entry.path().string());
    std::sort(files.begin(), files.end());
    return files;
  }
  // Renames client AClient under anna's session; the refusal's text, empty when the change was made.
  std::string RenameAsAnna(const TID& AClient, const std::string& AName) {
    TNuvraDataBase dataBase(Folder());
    TUserSession session;
    auto& users = dynamic_cast<TUsersTable&>(*UsersTable);
    {
      const TNuvraTableReadGuard read(users);
      EXPECT_TRUE(users.LocateUserOfPerson("E", "E1"));
      users.InitSessionByCurrentUser(session, false, false);
    }
    dataBase.UserDefined();
    TNuvraTable& clients = *ClientsTable;
    try {
      const TNuvraTableUpdateGuard update(clients, false);
      EXPECT_TRUE(clients.Locate(AClient));
      clients.Edit();
      clients.FindField("Name")->SetAsVariant(TVariant(AName));
      clients.Post();
    } catch (const Exception& E) {
      return E.what();
    }
    return {};
  }

  test::TTempFolder FFolder;
};

TEST_F(TSessionRightsAccountTest, ARefusedChangeSavesNoFileAndAnAllowedOneSavesItWithItsLogRecord) {
  const std::vector<std::string> before = TransactionFiles();
  EXPECT_EQ(RenameAsAnna("C2", "Сидоров"), "У вас нет прав на изменение записей без установленной определенной метки");
  EXPECT_EQ(TransactionFiles(), before);

  EXPECT_EQ(RenameAsAnna("C1", "Иванов Иван Иванович"), "");
  const std::vector<std::string> after = TransactionFiles();
  ASSERT_EQ(after.size(), before.size() + 1);
  TNuvraDataBase dataBase(Folder());
  {
    const TNuvraTableReadGuard read(*ClientsTable);
    ASSERT_TRUE(ClientsTable->Locate("C1"));
    EXPECT_EQ(ClientsTable->FindField("Name")->AsVariant().AsString(), "Иванов Иван Иванович");
    EXPECT_EQ(ClientsTable->FindField("NameF")->AsVariant().AsString(), "Иванов И.И.");
  }
  TNuvraTable& log = *LogTable;
  const TNuvraTableReadGuard read(log);
  log.Last();
  EXPECT_EQ(log.FindField("OWID")->AsVariant().AsString(), "E1");
  EXPECT_EQ(log.FindField("Target")->AsVariant().AsString(), "C1");
}

}  // namespace
}  // namespace nuvra
