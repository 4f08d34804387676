/*
 * Checks CommandCatalogueJson, an object whose commands array holds one entry per command name
 * with seven keys: name, table, available, writes, summary, logins and params. The tests gather
 * the rows of three command tables in dispatch order. Each name must appear once, be described by
 * the first table that has it, and stand in that order. The tests also check the shape of every
 * entry and the logins and parameters of known commands. Finally they check that the worker's
 * CommandWrites agrees with writes for every entry, in any letter case.
 */
#include "unCommandCatalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "cuText.h"
#include "unNuvraBookingWebPublic2.h"

namespace nuvra {
namespace {

using TJson = nlohmann::ordered_json;

// The catalogue entries named ACommand in any letter case.
std::vector<TJson> EntriesNamed(const TJson& ACatalogue, std::string_view ACommand) {
  // Letter case is ignored, so two entries that differ only in case are both returned and fail
  // every test that wants exactly one.
  std::vector<TJson> entries;
  for (const TJson& entry : ACatalogue.at("commands"))
    if (SameAsciiText(entry.at("name").get<std::string>(), ACommand)) entries.push_back(entry);
  return entries;
}

// A request key ("date_from"), a family of keys ("Item_<offer>") or a group of them ("<need values>").
bool IsParamName(std::string_view AText) {
  if (AText.empty()) return false;
  bool inPlaceholder = false;
  for (char c : AText) {
    if (c == '<' || c == '>') {
      // Rejects '<' inside a placeholder and '>' outside one, so "Item_<offer>" passes while "a>b"
      // and "<<x>>" fail. An unclosed '<' fails at the return below.
      if (inPlaceholder == (c == '<')) return false;
      inPlaceholder = c == '<';
    } else if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || (inPlaceholder && c == ' '))) {
      return false;
    }
  }
  return !inPlaceholder;
}

// A row of any command table, as the catalogue should show the name's first row.
struct TRow {
  std::string Name;
  // Table is the label the catalogue gives the table, and Available is true when the row has a
  // function to run.
  std::string Table;
  bool Available;
};

// The widget2 rows come first, then widget1, then the public API, and the tests take this as the
// dispatch order.
std::vector<TRow> AllRowsInDispatchOrder() {
  std::vector<TRow> rows;
  for (const auto& row : TNuvraBookingWebPublic2::Commands2())
    rows.push_back({std::string(row.Name), "widget2", row.Run != nullptr});
  for (const auto& row : TNuvraBookingWebPublic1::WidgetCommands())
    rows.push_back({std::string(row.Name), "widget1", row.Run != nullptr});
  for (const auto& row : TCustomWebPublicQuery::Commands())
    rows.push_back({std::string(row.Name), "public", row.Run != nullptr});
  return rows;
}

TEST(CommandCatalogue, EveryRowOfEveryTableOnceByItsAnsweringRow) {
  const TJson catalogue = CommandCatalogueJson();
  std::vector<std::string> firstNames;
  for (const TRow& row : AllRowsInDispatchOrder()) {
    const std::vector<TJson> entries = EntriesNamed(catalogue, row.Name);
    ASSERT_EQ(entries.size(), 1U) << row.Name;
    // Only the first row of a name, compared without case, is checked against the entry. Later
    // rows of the same name must still find that single entry.
    const bool first =
        std::ranges::none_of(firstNames, [&row](const std::string& A) { return SameAsciiText(A, row.Name); });
    if (!first) continue;
    firstNames.push_back(row.Name);
    EXPECT_EQ(entries[0].at("table"), row.Table) << row.Name;
    EXPECT_EQ(entries[0].at("available"), row.Available) << row.Name;
  }
  // Equal counts mean the catalogue holds no entry beyond the names found in the tables.
  ASSERT_EQ(catalogue.at("commands").size(), firstNames.size());
  // The entries must also follow dispatch order.
  for (std::size_t i = 0; i < firstNames.size(); ++i)
    EXPECT_EQ(catalogue.at("commands")[i].at("name"), firstNames[i]) << "dispatch order at " << i;
}

TEST(CommandCatalogue, NameInTwoTablesIsAnsweredByTheWidget) {
  // "OrderSuccessPay" is in the second-generation widget's table and the public API's; the widget answers.
  const std::vector<TJson> entries = EntriesNamed(CommandCatalogueJson(), "OrderSuccessPay");
  ASSERT_EQ(entries.size(), 1U);
  EXPECT_EQ(entries[0].at("table"), "widget2");
  EXPECT_EQ(entries[0].at("params"), TJson({"id", "bank_transaction_id", "summ"}));
}

TEST(CommandCatalogue, LoginsOfKnownCommands) {
  const struct {
    const char* Command;
    std::vector<std::string> Logins;
  } cases[] = {
      {"GetOrders", {"E", "P", "C"}},
      {"GetOnlineAccount", {"P", "C"}},
      {"GetAccountInfo", {"P", "C"}},
      {"GetCashbox", {"E", "P"}},
      {"GetBookingItem", {"E", "P"}},
      {"FinishCleaning", {"E", "P"}},
      {"GetOccupyMatrix", {}},
      {"AddClient", {}},
      {"LoginUser", {}},
      {"SetPeriod", {}},
      {"GetCartInfo", {}},
      {"CreateTemporaryOrder2", {}},
  };
  const TJson catalogue = CommandCatalogueJson();
  for (const auto& c : cases) {
    const std::vector<TJson> entries = EntriesNamed(catalogue, c.Command);
    ASSERT_EQ(entries.size(), 1U) << c.Command;
    EXPECT_EQ(entries[0].at("logins").get<std::vector<std::string>>(), c.Logins) << c.Command;
  }
}

TEST(CommandCatalogue, EveryEntryHasTheDocumentedShape) {
  const TJson catalogue = CommandCatalogueJson();
  ASSERT_TRUE(catalogue.is_object());
  ASSERT_TRUE(catalogue.at("commands").is_array());
  for (const TJson& entry : catalogue.at("commands")) {
    const std::string name = entry.at("name").get<std::string>();
    // Exactly seven keys are expected, so any added key fails here.
    EXPECT_EQ(entry.size(), 7U) << name;
    EXPECT_FALSE(name.empty());
    EXPECT_TRUE(entry.at("available").is_boolean()) << name;
    EXPECT_TRUE(entry.at("writes").is_boolean()) << name;
    EXPECT_FALSE(entry.at("summary").get<std::string>().empty()) << name;
    for (const TJson& login : entry.at("logins")) EXPECT_TRUE(login == "E" || login == "P" || login == "C") << name;
    // Each parameter must be a key, a family or a group as IsParamName allows.
    for (const TJson& param : entry.at("params")) EXPECT_TRUE(IsParamName(param.get<std::string>())) << name;
  }
}

TEST(CommandCatalogue, ParametersOfKnownCommands) {
  const struct {
    const char* Command;
    std::vector<std::string> Params;
  } cases[] = {
      {"SetPeriod", {"date_from", "date_to"}},
      {"GetClient", {"client", "<need values>"}},
      {"GetOrdersMarks", {}},
      {"ChangePassword", {"newpassword1", "newpassword2", "curpassword", "online_client_id"}},
  };
  const TJson catalogue = CommandCatalogueJson();
  for (const auto& c : cases) {
    const std::vector<TJson> entries = EntriesNamed(catalogue, c.Command);
    ASSERT_EQ(entries.size(), 1U) << c.Command;
    EXPECT_EQ(entries[0].at("params").get<std::vector<std::string>>(), c.Params) << c.Command;
  }
}

TEST(CommandCatalogue, CommandNotBuiltYetIsMarkedUnavailable) {
  // The attached-file commands of rooms come later; the occupancy matrix is built.
  const TJson catalogue = CommandCatalogueJson();
  EXPECT_EQ(EntriesNamed(catalogue, "BookingItemDeleteFile").at(0).at("available"), false);
  EXPECT_EQ(EntriesNamed(catalogue, "AddClient").at(0).at("available"), true);
}

// The worker's executor, asked whether a command takes the turn to write.
class TWriteTurnQuery : public TNuvraBookingWebPublic2 {
 public:
  // Built with an empty parameter list, which is enough to ask CommandWrites; the using
  // declaration below makes that method public.
  TWriteTurnQuery() : TNuvraBookingWebPublic2(std::vector<std::string>{}) {}
  using TNuvraBookingWebPublic2::CommandWrites;
};

TEST(CommandCatalogue, TheExecutorTakesTheTurnToWriteForExactlyTheCommandsMarkedWriting) {
  const TWriteTurnQuery query;
  const TJson catalogue = CommandCatalogueJson();
  for (const TJson& entry : catalogue.at("commands")) {
    const std::string name = entry.at("name").get<std::string>();
    EXPECT_EQ(query.CommandWrites(name), entry.at("writes").get<bool>()) << name;
    // The lower-case name must give the same answer, so the lookup ignores case.
    EXPECT_EQ(query.CommandWrites(LowerCase(name)), entry.at("writes").get<bool>()) << name << " in lower case";
  }
  const struct {
    const char* Command;
    bool Writes;
  } cases[] = {
      {"CreateTemporaryOrder2", true},
      {"CreateTemporaryOrder", true},
      {"OrderSuccessPay", true},
      {"AddClient", true},
      {"GenerateEmailConfirmCode", true},
      {"GetAccessibleItems2", false},
      {"SetItems", false},
      {"GetOrders", false},
      {"AddTask", false},  // not built yet: it changes nothing
      {"Nope", false},
  };
  // An unknown name such as Nope does not write.
  for (const auto& c : cases) EXPECT_EQ(query.CommandWrites(c.Command), c.Writes) << c.Command;
}

}  // namespace
}  // namespace nuvra
