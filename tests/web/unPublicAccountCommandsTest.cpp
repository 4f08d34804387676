// The online account commands inside the worker object: who may act on which account, the confirmation codes
// against a clock the test moves, the events raised through the event registry, and hostile input answered
// with a status line and nothing stored.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "InProcessWorker.h"
#include "OnlineAccountsAccount.h"
#include "RecordedTriggers.h"
#include "TempFolder.h"
#include "TransactionFiles.h"
#include "unConfirmCodesTable.h"
#include "unCustomWebPublicQuery.h"
#include "unDateTime.h"
#include "unDateTimeGroup.h"
#include "unDomainTableVars.h"
#include "unNuvraFieldKindsText.h"
#include "unNuvraTableGuards.h"
#include "unUserSession.h"
#include "unWeb.h"

namespace nuvra {
namespace {

using test::TRecordedTriggers;

// The expected answer when a code does not match the contact, has aged out, or follows five wrong
// tries.
constexpr const char* cWrongCode = "Неправильный код подтверждения либо его срок действия истек";
// The expected answer when a code for the same contact is asked for again within the minute.
constexpr const char* cTooSoon =
    "Код подтверждения был отправлен совсем недавно. Пожалуйста, подождите некоторое время, возможно, код "
    "придет, либо запросите его снова";
// The expected answer when a client or partner session acts on an account that is not its own.
constexpr const char* cForeign = "Учетная запись принадлежит другому лицу";

// A clock whose "now" the test sets; it stands in for the worker's clock while it exists.
class TTestClock : public TDateTimeObject {
 public:
  // The worker reads only this value, so time moves only when a test calls Wait.
  TDateTime LocalDateTime() const override { return Now; }
  // Starts at midday of a fixed day; the tests depend only on the seconds added to it.
  TDateTime Now = EncodeDate(2031, 6, 1) + 12 * OneHour;
};

// The account's folder, and a worker object over it that answers queries one after another as a standing
// worker does.
class TAccountsWorker {
 public:
  // Builds account acc-1 in a temporary folder, then settings whose DataBasePath is that folder,
  // then the worker with db=acc-1 and an optional session.
  explicit TAccountsWorker(const std::string& ASession = "", const std::string& ASettings = "") {
    std::filesystem::create_directories(FFolder.Path() / "acc-1");
    test::WriteOnlineAccountsAccount(FFolder / "acc-1/");
    // ASettings is appended after the DataBasePath line, so it must hold whole lines such as
    // "ConfirmMasterCode=4321\n".
    FSettings = std::make_unique<test::TProgramSettings>("[Settings]\nDataBasePath=" + FFolder.Path().string() + "\n" +
                                                         ASettings);
    std::vector<std::string> arguments = {"db=acc-1", "command=Nothing"};
    // An empty ASession adds no session argument; the anonymous ownership cases then expect
    // INVALIDSESSION.
    if (!ASession.empty()) arguments.push_back("session=" + ASession);
    // The worker is given a factory that makes TCustomWebPublicQuery objects from parameter lists,
    // along with its own arguments.
    FWeb = std::make_unique<TWeb>(
        [](const std::vector<std::string>& AParams) { return std::make_unique<TCustomWebPublicQuery>(AParams); },
        arguments);
    FClock = std::make_unique<TTestClock>();
  }

  // The answer lines to one query.
  std::vector<std::string> Ask(const std::vector<std::string>& AQuery) {
    // The query holds only the given values; it carries no db or session of its own, and the tests
    // run it against the worker's acc-1 account.
    TCustomWebPublicQuery query(AQuery);
    std::vector<std::string> result;
    query.Execute(result);
    return result;
  }
  // The first answer line; at() throws if the answer is empty.
  std::string Status(const std::vector<std::string>& AQuery) { return Ask(AQuery).at(0); }

  // Comparing this count before and after a query shows whether anything was stored.
  std::size_t TransactionFileCount() const { return test::TransactionFileCount(FFolder.Path() / "acc-1"); }
  // The code of the newest confirmation code record.
  static std::string NewestCode() {
    // A reference dynamic_cast throws std::bad_cast if the table is of another type.
    auto& codes = dynamic_cast<TConfirmCodesTable&>(*ConfirmCodesTable);
    // The read guard is held for the whole scan, since the current record is moved with
    // SetCurrentRecordIndex.
    const TNuvraTableReadGuard read(codes);
    std::string code;
    // Starting at 0 and skipping only strictly older records means that, among equal times, the
    // highest index wins. An empty table returns "".
    TDateTime newest = 0;
    for (int index = 0; index < codes.RecordCount(); ++index) {
      codes.SetCurrentRecordIndex(index);
      if (codes.DateTime()->Value() < newest) continue;
      newest = codes.DateTime()->Value();
      code = codes.Code()->Value();
    }
    return code;
  }
  // Counts every record in the codes table, whether or not its code is still valid.
  static int CodeCount() { return ConfirmCodesTable->RecordCount(); }
  // Moves the clock ASeconds on.
  void Wait(double ASeconds) { FClock->Now += ASeconds * OneSecond; }

 private:
  // Declared first, so it is destroyed last, after the worker that uses its files.
  test::TTempFolder FFolder;
  std::unique_ptr<test::TProgramSettings> FSettings;
  std::unique_ptr<TWeb> FWeb;
  std::unique_ptr<TTestClock> FClock;  // made after the worker, so it replaces the worker's clock
};

// Gives a code known to differ from ACode: "1000" gives "1001", and anything else gives "1000".
std::string OtherCode(const std::string& ACode) { return ACode == "1000" ? "1001" : "1000"; }

TEST(PublicAccountCommandsTest, ACodeIsAskedForOnceAMinuteValidFiveMinutesAndKeptADay) {
  TAccountsWorker worker;
  // Records only the events raised after it is made, so the worker's setup adds none.
  TRecordedTriggers triggers;
  // The phone is typed with a leading 8 and separators, and the checks use +79123456789, so both
  // forms must match the same code.
  const std::vector<std::string> generate = {"command=GeneratePhoneConfirmCode", "phone=8 912 345-67-89"};
  ASSERT_EQ(worker.Status(generate), "OK");
  const std::string first = TAccountsWorker::NewestCode();
  // A code is four characters long.
  ASSERT_EQ(first.size(), 4u);
  worker.Wait(59);
  EXPECT_EQ(worker.Status(generate), cTooSoon);
  // A check does not use up the code: the same first code checks OK again at 61 s.
  EXPECT_EQ(worker.Status({"command=CheckPhoneConfirmCode", "phone=+79123456789", "code=" + first}), "OK");
  worker.Wait(2);
  ASSERT_EQ(worker.Status(generate), "OK");
  const std::string second = TAccountsWorker::NewestCode();
  EXPECT_EQ(worker.Status({"command=CheckPhoneConfirmCode", "phone=+79123456789", "code=" + first}), "OK");
  worker.Wait(240);  // 301 s after the first code, 240 s after the second
  // At 301 s the first code is past its five minutes. If the random second code happens to equal
  // it, the check matches the second, still valid code.
  EXPECT_EQ(worker.Status({"command=CheckPhoneConfirmCode", "phone=+79123456789", "code=" + first}),
            first == second ? "OK" : cWrongCode);
  EXPECT_EQ(worker.Status({"command=CheckPhoneConfirmCode", "phone=+79123456789", "code=" + second}), "OK");
  EXPECT_EQ(worker.Status({"command=CheckPhoneConfirmCode", "phone=+79000000000", "code=" + second}), cWrongCode);
  // 86400 − 300 = 86100 s, which puts the clock 86401 s after the first code and 86340 s after the
  // second.
  worker.Wait(24 * 60 * 60 - 300);  // the first code is a day and a second old, the second one not yet
  ASSERT_EQ(worker.Status({"command=GenerateEmailConfirmCode", "email=Anna@Mail.ru"}), "OK");
  // Three codes were made, but only two records remain: the second phone code and the new email
  // code.
  EXPECT_EQ(TAccountsWorker::CodeCount(), 2);
  // Two phone codes and one email code give 450, 450, 451 in the order they were asked for.
  ASSERT_EQ(triggers.Events(), (std::vector<int>{450, 450, 451}));
  EXPECT_EQ(triggers.Calls[0].Values, (std::vector<std::string>{"PHONE=+79123456789"}));
  // The email is lowercased in the event's value, just as the phone was stored in its +7 form.
  EXPECT_EQ(triggers.Calls[2].Values, (std::vector<std::string>{"EMAIL=anna@mail.ru"}));
  EXPECT_EQ(triggers.Calls[2].Source, ConfirmCodesTable);
}

TEST(PublicAccountCommandsTest, FiveWrongCodesVoidTheContactsCodesUntilANewOne) {
  TAccountsWorker worker;
  const std::vector<std::string> generate = {"command=GenerateEmailConfirmCode", "email=anna@mail.ru"};
  ASSERT_EQ(worker.Status(generate), "OK");
  // Counted after the code was made, so the failed checks below must add no file.
  const std::size_t files = worker.TransactionFileCount();
  const std::string code = TAccountsWorker::NewestCode();
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(worker.Status({"command=CheckEmailConfirmCode", "email=anna@mail.ru", "code=" + OtherCode(code)}),
              cWrongCode);
  // After five wrong tries even the right code is refused.
  EXPECT_EQ(worker.Status({"command=CheckEmailConfirmCode", "email=anna@mail.ru", "code=" + code}), cWrongCode);
  EXPECT_EQ(worker.TransactionFileCount(), files);
  // 61 s takes the clock past the one-minute wait before a new code may be asked for.
  worker.Wait(61);
  ASSERT_EQ(worker.Status(generate), "OK");
  EXPECT_EQ(
      worker.Status({"command=CheckEmailConfirmCode", "email=anna@mail.ru", "code=" + TAccountsWorker::NewestCode()}),
      "OK");
}

TEST(PublicAccountCommandsTest, TheMasterCodeIsOffUnlessASettingNamesIt) {
  {
    // The block ends this worker before the next is made, since both would use the same global
    // tables such as ConfirmCodesTable.
    TAccountsWorker plain;
    EXPECT_EQ(plain.Status({"command=CheckPhoneConfirmCode", "phone=+79123456789", "code=0000"}), cWrongCode);
  }
  TAccountsWorker master("", "ConfirmMasterCode=4321\n");
  // With ConfirmMasterCode=4321, that code is accepted for a phone that was never sent one.
  EXPECT_EQ(master.Status({"command=CheckPhoneConfirmCode", "phone=+79123456789", "code=4321"}), "OK");
}

// The person values' confirmation codes are checked against the codes table.
TEST(PublicAccountCommandsTest, AClientsConfirmationCodeIsChecked) {
  TAccountsWorker worker;
  ASSERT_EQ(worker.Status({"command=GeneratePhoneConfirmCode", "phone=+79001112233"}), "OK");
  const std::string code = TAccountsWorker::NewestCode();
  // The phone is typed differently from when the code was generated, yet the codes are checked
  // against it: a wrong code is refused and the right one lets AddClient answer OK.
  EXPECT_EQ(
      worker.Status({"command=AddClient", "name=Ира", "phone=8 900 111-22-33", "phoneconfirmcode=" + OtherCode(code)}),
      cWrongCode);
  EXPECT_EQ(worker.Status({"command=AddClient", "name=Ира", "phone=8 900 111-22-33", "phoneconfirmcode=" + code}),
            "OK");
}

TEST(PublicAccountCommandsTest, RegisteringAndRestoringRaiseTheirEvents) {
  TAccountsWorker worker;
  TRecordedTriggers triggers;
  // The answer's second line must hold a session string for a new client record on acc-1, ending
  // in the lowercased email.
  const std::vector<std::string> answer = worker.Ask(
      {"command=RegisterClient", "email=Vera@Mail.ru", "newpassword1=v1", "newpassword2=v1", "phone=+79005556677"});
  ASSERT_EQ(answer.at(0), "OK");
  EXPECT_NE(answer.at(1).find("Session=\"acc-1-C"), std::string::npos) << answer.at(1);
  EXPECT_NE(answer.at(1).find("-vera@mail.ru\""), std::string::npos) << answer.at(1);
  const std::vector<std::string> restored = worker.Ask({"command=RestorePassword", "email=vera@mail.ru"});
  ASSERT_EQ(restored.at(0), "OK");
  // The restored password must not appear in the answer; it goes out only in event 501, whose
  // single value starts "PASSWORD=".
  EXPECT_EQ(restored.at(1).find("Password"), std::string::npos) << restored.at(1);
  // Registration raises 200, 710 and 502, and restoring raises 501; events 710 and 502 concern the
  // same persons.
  ASSERT_EQ(triggers.Events(), (std::vector<int>{200, 710, 502, 501}));
  EXPECT_EQ(triggers.Calls[1].Persons, triggers.Calls[2].Persons);
  EXPECT_EQ(triggers.Calls[3].Values.size(), 1u);
  EXPECT_TRUE(triggers.Calls[3].Values.at(0).starts_with("PASSWORD=")) << triggers.Calls[3].Values.at(0);
}

// A program user's login answers the user's session string; the worker's own browser user keeps its session
// for the queries that follow.
TEST(PublicAccountCommandsTest, AUsersLoginHoldsForItsOwnQueryOnly) {
  TAccountsWorker worker("acc-1-EE2-irina");
  ASSERT_TRUE(UserSession()->User().empty());
  // The LoginUser answer carries oleg's session string, yet the worker's own session user stays
  // empty before and after.
  const std::vector<std::string> answer = worker.Ask({"command=LoginUser", "login=oleg", "password=x"});
  ASSERT_EQ(answer.at(0), "OK");
  EXPECT_NE(answer.at(1).find("Session=\"acc-1-EE1-oleg\""), std::string::npos) << answer.at(1);
  EXPECT_TRUE(UserSession()->User().empty());
  EXPECT_FALSE(UserSession()->HasWriteAccess("Clients"));
  // The login did not give the worker a session for later queries, so ChangeLogin is refused.
  EXPECT_EQ(worker.Status({"command=ChangeLogin", "online_client_id=A1", "login=neu"}), "INVALIDSESSION");
}

// Deleting a client's account raises 711 for that client; a partner's account raises nothing.
TEST(PublicAccountCommandsTest, DeletingAClientsAccountRaisesItsEvent) {
  TAccountsWorker worker;
  TRecordedTriggers triggers;
  TNuvraTable& accounts = *OnlineClientsTable;
  // Records are deleted directly in the table under an update guard; no web command is involved.
  const TNuvraTableUpdateGuard update(accounts, false);
  // A2 is deleted first, so any event it raised would come before 711 and break the single-event
  // expectation.
  for (const TID account : {"A2", "A1"}) {
    ASSERT_TRUE(accounts.Locate(account));
    accounts.Delete();
  }
  ASSERT_EQ(triggers.Events(), (std::vector<int>{711}));
  EXPECT_EQ(triggers.Calls[0].SourceID, "A1");
  EXPECT_EQ(triggers.Calls[0].PersonsTable, ClientsTable);
  EXPECT_EQ(triggers.Calls[0].Persons, (TIDs{"C1"}));
}

// The accounts the settings name: one whose clients must name their organisation (kept as a relation), one
// whose clients register without a name.
TEST(PublicAccountCommandsTest, TheSettingsAccountsRegisterTheirOwnWay) {
  // The registration gives an email and matching passwords, but no name and no organisation.
  const std::vector<std::string> vera = {"command=RegisterClient", "email=vera@mail.ru", "newpassword1=v",
                                         "newpassword2=v"};
  {
    TAccountsWorker worker("", "OrganizationRegistrationAccount=acc-1\n");
    EXPECT_EQ(worker.Status(vera), "Укажите организацию.");
    std::vector<std::string> withOrganization = vera;
    // The organisation name is padded with spaces, yet it still resolves to the existing client
    // C2, and the new client's Name becomes its email.
    withOrganization.push_back("relatedclient= ООО Ромашка ");
    ASSERT_EQ(worker.Status(withOrganization), "OK");
    TNuvraTable& clients = *ClientsTable;
    const TNuvraTableReadGuard read(clients);
    ASSERT_TRUE(clients.Locate1(clients.FindField("Email"), TVariant("vera@mail.ru")));
    EXPECT_EQ(clients.FindField("Relations")->AsVariant().AsString(), "C2");
    EXPECT_EQ(clients.FindField("Name")->AsVariant().AsString(), "vera@mail.ru");
  }
  // The second worker is made only after the first block's worker is gone.
  TAccountsWorker worker("", "NamelessRegistrationAccount=acc-1\n");
  ASSERT_EQ(worker.Status(vera), "OK");
  TNuvraTable& clients = *ClientsTable;
  const TNuvraTableReadGuard read(clients);
  ASSERT_TRUE(clients.Locate1(clients.FindField("Email"), TVariant("vera@mail.ru")));
  EXPECT_TRUE(clients.FindField("Name")->IsNull());
  EXPECT_TRUE(clients.FindField("Relations")->IsNull());
}

// Bad input is refused with a clear text and stores nothing.
TEST(PublicAccountCommandsTest, BadInputIsRefusedAndStoresNothing) {
  // A client session; the file count taken here must be unchanged once every case has been
  // refused.
  TAccountsWorker worker("acc-1-CC1-anna");
  const std::size_t files = worker.TransactionFileCount();
  struct TCase {
    std::vector<std::string> Query;
    std::string Status;
  };
  // A password starting with the reserved "[ENCODEDPSW]:" marker is refused both at login and on
  // change. A 10000-character login is refused as unknown at Login but as too long (255
  // characters) on ChangeLogin and RegisterClient. A login of spaces counts as empty.
  const std::vector<TCase> cases = {
      {{"command=Login", "login=anna", "password=[ENCODEDPSW]:6#123"},
       "Пароль не может начинаться с \"[ENCODEDPSW]:\""},
      {{"command=Login", "login=" + std::string(10000, 'a'), "password=secret"},
       "Неправильный логин. Учетная запись с таким логином не существует в базе данных"},
      {{"command=Login", "login=   ", "password=secret"}, "Укажите логин"},
      {{"command=ChangePassword", "online_client_id=A1", "curpassword=secret", "newpassword1=[ENCODEDPSW]:1#1",
        "newpassword2=[ENCODEDPSW]:1#1"},
       "Пароль не может начинаться с \"[ENCODEDPSW]:\""},
      {{"command=ChangePassword", "online_client_id=A1", "curpassword=wrong", "newpassword1=n", "newpassword2=n"},
       "Указан неверный текущий пароль"},
      {{"command=ChangePassword", "online_client_id=A1", "curpassword=secret", "newpassword1=n", "newpassword2=m"},
       "Новый пароль и подтверждение пароля не совпадают."},
      {{"command=ChangeLogin", "online_client_id=A1", "login=romashka"}, "Аккаунт с таким логином уже зарегистрирован"},
      {{"command=ChangeLogin", "online_client_id=A1", "login= "}, "Логин не должен быть пустым."},
      {{"command=ChangeLogin", "online_client_id=A1", "login=" + std::string(10000, 'a')},
       "Логин не может быть длиннее 255 символов"},
      {{"command=RegisterClient", "email=" + std::string(10000, 'a') + "@mail.ru", "newpassword1=a", "newpassword2=a"},
       "Логин не может быть длиннее 255 символов"},
      {{"command=EditOnlineAccount", "online_client_id=A1", "email=not-an-email"},
       "Адрес e-mail имеет неправильный формат."},
      {{"command=RegisterClient", "email=anna@mail.ru", "newpassword1=a", "newpassword2=a"},
       "Аккаунт с таким адресом e-mail уже зарегистрирован"},
      {{"command=RegisterClient", "email=new@mail.ru", "phone=8 912 345 67 89", "newpassword1=a", "newpassword2=a"},
       "Аккаунт с таким номером телефона уже зарегистрирован"},
      {{"command=RegisterClient", "email=new@mail.ru", "newpassword1=a", "newpassword2=b"},
       "Пароль и подтверждение пароля не совпадают"},
      {{"command=GeneratePhoneConfirmCode", "phone=abc"}, "Не указан контакт для проверки кода подтверждения"},
      {{"command=CheckPhoneConfirmCode", "phone=+79001112233"}, "Не указан код подтверждения"},
      {{"command=GetAccountInfo", "online_client_id=A404"}, "Учетная запись не найдена в базе данных"},
  };
  // Streaming the command names the failing case.
  for (const TCase& test : cases) EXPECT_EQ(worker.Status(test.Query), test.Status) << test.Query[0];
  EXPECT_EQ(worker.TransactionFileCount(), files);
}

// Who may act on an account: a client or partner session on its own account, an employee with a users
// record on any; everyone else is refused and nothing is stored.
struct TOwnershipCase {
  // Used by PrintTo and by the instantiation's name generator, so both failure output and test
  // names show it.
  const char* Name;
  const char* Session;
  const char* Account;
  const char* Command;
  const char* Status;
  // Found by gtest through argument-dependent lookup, so a failure prints the case name instead of
  // raw pointer values.
  friend void PrintTo(const TOwnershipCase& ACase, std::ostream* AOut) { *AOut << ACase.Name; }
};

class AccountOwnershipTest : public ::testing::TestWithParam<TOwnershipCase> {};

// The command's query with values that change the account.
std::vector<std::string> OwnershipQuery(const TOwnershipCase& ACase) {
  // Get commands send only the account id; the others add values that would change the account.
  const std::string command = ACase.Command;
  std::vector<std::string> query = {"command=" + command, std::string("online_client_id=") + ACase.Account};
  if (command == "ChangeLogin") query.push_back("login=neu");
  if (command == "EditOnlineAccount" || command == "UpdateAccountInfo") query.push_back("name=Новое имя");
  if (command == "ChangePassword") {
    // The current password sent is "secret" for A1 and "pw" for any other account.
    const std::string current = std::string(ACase.Account) == "A1" ? "secret" : "pw";
    query.insert(query.end(), {"curpassword=" + current, "newpassword1=n", "newpassword2=n"});
  }
  return query;
}

TEST_P(AccountOwnershipTest, OnlyTheOwnerOrAnEmployeeActs) {
  TAccountsWorker worker(GetParam().Session);
  const std::size_t files = worker.TransactionFileCount();
  const std::vector<std::string> answer = worker.Ask(OwnershipQuery(GetParam()));
  EXPECT_EQ(answer.at(0), GetParam().Status);
  // Any command without "Get" in its name counts as changing. An OK change must add exactly one
  // file, and anything else none: OwnerClientEdits gives files + 1, OtherClientEdits and
  // OwnerClientReads give files + 0.
  const bool changes = std::string(GetParam().Command).find("Get") == std::string::npos;
  EXPECT_EQ(worker.TransactionFileCount(), files + (answer.at(0) == "OK" && changes ? 1 : 0));
}

// Each case sets the worker's session, the account acted on, the command and the expected first
// answer line. The last argument names each generated test by its case Name.
INSTANTIATE_TEST_SUITE_P(
    Cases, AccountOwnershipTest,
    ::testing::Values(
        TOwnershipCase{"OwnerClientReads", "acc-1-CC1-anna", "A1", "GetAccountInfo", "OK"},
        TOwnershipCase{"OwnerClientEdits", "acc-1-CC1-anna", "A1", "EditOnlineAccount", "OK"},
        TOwnershipCase{"OwnerClientChangesLogin", "acc-1-CC1-anna", "A1", "ChangeLogin", "OK"},
        TOwnershipCase{"OwnerClientChangesPassword", "acc-1-CC1-anna", "A1", "ChangePassword", "OK"},
        TOwnershipCase{"OtherClientReads", "acc-1-CC2-romashka", "A1", "GetOnlineAccount", cForeign},
        TOwnershipCase{"OtherClientEdits", "acc-1-CC2-romashka", "A1", "UpdateAccountInfo", cForeign},
        TOwnershipCase{"OtherClientChangesLogin", "acc-1-CC2-romashka", "A1", "ChangeLogin", cForeign},
        TOwnershipCase{"OtherClientChangesPassword", "acc-1-CC2-romashka", "A1", "ChangePassword", cForeign},
        TOwnershipCase{"ClientOfAPartnersAccount", "acc-1-CC1-anna", "A2", "GetAccountInfo", cForeign},
        TOwnershipCase{"OwnerPartnerReads", "acc-1-PP1-petr", "A2", "GetAccountInfo", "OK"},
        TOwnershipCase{"PartnerOfAClientsAccount", "acc-1-PP1-petr", "A1", "ChangeLogin", cForeign},
        TOwnershipCase{"EmployeeChangesLogin", "acc-1-EE1-oleg", "A1", "ChangeLogin", "OK"},
        TOwnershipCase{"EmployeeChangesPassword", "acc-1-EE1-oleg", "A1", "ChangePassword", "OK"},
        TOwnershipCase{"EmployeeReadsWithoutTheClientsLogin", "acc-1-EE1-oleg", "A1", "GetAccountInfo",
                       "INVALIDSESSION"},
        TOwnershipCase{"DeletedEmployeeReads", "acc-1-EE2-irina", "A1", "GetAccountInfo", "INVALIDSESSION"},
        TOwnershipCase{"DeletedEmployeeEdits", "acc-1-EE2-irina", "A1", "EditOnlineAccount", "INVALIDSESSION"},
        TOwnershipCase{"DeletedEmployeeChangesLogin", "acc-1-EE2-irina", "A1", "ChangeLogin", "INVALIDSESSION"},
        TOwnershipCase{"DeletedEmployeeChangesPassword", "acc-1-EE2-irina", "A1", "ChangePassword", "INVALIDSESSION"},
        TOwnershipCase{"AnonymousReads", "", "A1", "GetAccountInfo", "INVALIDSESSION"},
        TOwnershipCase{"AnonymousEdits", "", "A1", "EditOnlineAccount", "INVALIDSESSION"},
        TOwnershipCase{"AnonymousChangesLogin", "", "A1", "ChangeLogin", "INVALIDSESSION"},
        TOwnershipCase{"AnonymousChangesPassword", "", "A1", "ChangePassword", "INVALIDSESSION"},
        TOwnershipCase{"AnotherAccountsSessionString", "acc-2-CC1-anna", "A1", "ChangePassword", "INVALIDSESSION"}),
    [](const auto& AInfo) { return std::string(AInfo.param.Name); });

}  // namespace
}  // namespace nuvra
