// The changes of online accounts through the database: the answer of a registration written before its event,
// an edit that stores its e-mail trimmed in lower case as the login, and a new password refused without its
// proof.
#include "unOnlineAccountChanges.h"

#include <gtest/gtest.h>

#include <exception>
#include <string>
#include <vector>

#include "RecordedTriggers.h"
#include "TempFolder.h"
#include "unDomainTableVars.h"
#include "unNuvraDataBase.h"
#include "unNuvraFieldKindsText.h"
#include "unNuvraTableGuards.h"
#include "unOnlineAccountsTable.h"
#include "unPersonTables.h"

namespace nuvra {
namespace {

// An account with client C1 (anna@mail.ru) and its online account A1 ("anna" / "secret").
class TOnlineAccountChangesTest : public ::testing::Test {
 protected:
  // Each test gets its own empty temporary folder (the path is given with a trailing slash), and
  // C1 and A1 are added before the test body runs.
  TOnlineAccountChangesTest() : FDataBase(FFolder.Path().string() + "/") {
    Add(ClientsTable, "C1", {{"Name", TVariant("Анна")}, {"Email", TVariant("anna@mail.ru")}});
    Add(OnlineClientsTable, "A1",
        {{"ClientID", TVariant("C1")}, {"Login", TVariant("anna")}, {"Password", TVariant("secret")}});
  }

  // Appends a record under the given ID, sets each named field from its variant and posts it.
  // Every name must be a field of the table.
  static void Add(TNuvraTable* ATable, const TID& AID,
                  std::initializer_list<std::pair<const char*, TVariant>> AValues) {
    const TNuvraTableUpdateGuard update(*ATable, false);
    ATable->AppendWithID(AID);
    for (const auto& [name, value] : AValues) ATable->FindField(name)->SetAsVariant(value);
    ATable->Post();
  }
  static std::string Text(TNuvraTable* ATable, const TID& AID, const char* AField) {
    const TNuvraTableReadGuard read(*ATable);
    return ATable->Locate(AID) ? ATable->FindField(AField)->AsVariant().AsString() : std::string("<none>");
  }
  // The text an edit of A1 by its owner is refused with; empty when it is made.
  static std::string Refusal(TOnlineAccountEdit AEdit) {
    // Every edit is made on account A1 by its owner, user kind "C" with ID C1. The text of a
    // thrown exception is the result.
    AEdit.Account = "A1";
    AEdit.User = {"C", "C1"};
    try {
      EditOnlineAccount(AEdit);
    } catch (const std::exception& AError) {
      return AError.what();
    }
    return {};
  }

  test::TTempFolder FFolder;
  TNuvraDataBase FDataBase;
};

TEST_F(TOnlineAccountChangesTest, ARegistrationsAnswerIsWrittenWithTheNewAccountBeforeItsEvent) {
  test::TRecordedTriggers triggers;
  TClientRegistration registration;
  registration.Values.Email = "Vera@Mail.ru";
  registration.Values.SetValues.Include(TPersonValuesFlag::pvEmail);
  registration.Password = registration.PasswordConfirmation = "v1";
  std::vector<int> eventsAtAnswer;
  std::string loginAtAnswer;
  // The callback runs while the registration is in progress, so it sees the events fired up to
  // that point and the current record of the accounts table.
  const TID account = RegisterClient(registration, [&] {
    eventsAtAnswer = triggers.Events();
    loginAtAnswer = OnlineAccounts().Login()->Value();
  });
  // By the time the answer is written, events 200 and 710 have fired. Event 502 comes only after
  // it, and its source is the new account.
  EXPECT_EQ(eventsAtAnswer, (std::vector<int>{200, 710}));
  EXPECT_EQ(loginAtAnswer, "vera@mail.ru");
  EXPECT_EQ(triggers.Events(), (std::vector<int>{200, 710, 502}));
  EXPECT_EQ(triggers.Calls.back().SourceID, account);
  const TID client = Text(OnlineClientsTable, account, "ClientID");
  // Registered with no name, the new client is named by its lowercased e-mail.
  EXPECT_EQ(Text(ClientsTable, client, "Name"), "vera@mail.ru");
}

TEST_F(TOnlineAccountChangesTest, AnEditStoresItsEmailTrimmedInLowerCaseAsTheLogin) {
  EXPECT_EQ(Refusal({.Name = "Анна Петровна", .Email = "  Neu@Mail.RU "}), "");
  EXPECT_EQ(Text(OnlineClientsTable, "A1", "Login"), "neu@mail.ru");
  EXPECT_EQ(Text(ClientsTable, "C1", "Email"), "neu@mail.ru");
  EXPECT_EQ(Text(ClientsTable, "C1", "Name"), "Анна Петровна");
}

TEST_F(TOnlineAccountChangesTest, ANewPasswordNeedsTheCurrentOneOrACode) {
  struct TCase {
    TOnlineAccountEdit Edit;
    std::string Refusal;
  };
  // The cases run in order on the same account, so later ones see earlier changes. The fourth sets
  // n1 using the current password "secret", and the fifth sets n2 with a code equal to the master
  // code.
  const std::vector<TCase> cases = {
      {{.Password = "n1"}, "Для смены пароля укажите текущий пароль или код подтверждения"},
      {{.Password = "n1", .CurrentPassword = "wrong"}, "Указан неверный текущий пароль"},
      {{.Password = "n1", .Code = "0000"}, "Неправильный код подтверждения либо его срок действия истек"},
      {{.Password = "n1", .CurrentPassword = "secret"}, ""},
      {{.Password = "n2", .Code = "4321", .MasterCode = "4321"}, ""},
  };
  for (const TCase& test : cases) EXPECT_EQ(Refusal(test.Edit), test.Refusal) << test.Edit.Password;
  auto& accounts = OnlineAccounts();
  const TNuvraTableReadGuard read(accounts);
  ASSERT_TRUE(accounts.Locate("A1"));
  // The last accepted change left the password as n2.
  EXPECT_TRUE(accounts.CurrentPasswordIs("n2"));
}

}  // namespace
}  // namespace nuvra
