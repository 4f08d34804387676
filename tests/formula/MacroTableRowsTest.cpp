// Row sources over the records of a table: their field names, rows repeated with the values the table's macros
// give for each record, sums over the fields that offer one, the read held while a template is filled, and
// records fetched only when a template needs them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "MacroTestTable.h"
#include "unApplicationSession.h"
#include "unMacros.h"
#include "unMacrosTableRows.h"

namespace nuvra {
namespace {

class TMacroTableRowsTest : public ::testing::Test {
 protected:
  // J1 has price 10, count 3 and PAID set. J2 has price 2.5 and count 4, with angle brackets in
  // its name. J3 has price 1 and count 0.
  TMacroTableRowsTest() {
    FSession.SetCurrencyString("₽");
    FJobs.AddJob("J1", "Уборка", 10, 3, true);
    FJobs.AddJob("J2", "Мойка <окон>", 2.5, 4);
    FJobs.AddJob("J3", "Сушка", 1, 0);
  }

  TApplicationSession FSession;
  test::TMacroTestTable FJobs;
  TMacros FMacros{TMacrosTarget::mtHTML, TMacrosFillMode::mfmAll};
};

TEST_F(TMacroTableRowsTest, TheFieldNamesAreTheRowNumbersAndTheMacrosOfTheTable) {
  // An empty second argument is enough to list the field names.
  TTableMacroRows rows(FJobs, {});
  std::vector<std::string> names;
  std::vector<std::string> captions;
  rows.GetFieldNames(names, &captions);
  // The two row-number fields come first, then the same macros the table adds for a record.
  EXPECT_EQ(names, (std::vector<std::string>{"#", "#+1", "ID", "NAME", "PRICE", "PRICETEXT", "COUNT", "WEIGHT", "PAID",
                                             "START", "STARTHH", "STARTNN"}));
  // Captions run parallel to the names, one per name.
  ASSERT_EQ(captions.size(), names.size());
  EXPECT_EQ(captions[0], "Номер строки");
  EXPECT_EQ(captions[1], "Номер строки, увеличенный на 1");
  EXPECT_EQ(captions[5], "Цена - прописью");
}

TEST_F(TMacroTableRowsTest, RowsRepeatWithTheValuesOfTheirRecordsAndTheSumsRunOverAllRows) {
  // "GONE" is an ID with no record, placed between two real ones.
  FMacros.AddTableRows("JOBS", FJobs, {"J1", "GONE", "J2"}, "Работы");
  // J3 is made current before the filling, so the checks at the end show that the position was
  // restored.
  ASSERT_TRUE(FJobs.Locate("J3"));
  const std::string html = FMacros.ReplaceMacrosInHTML(
      "<table><tr><td>{JOBS.#}</td><td>{JOBS.NAME}</td><td>{JOBS.PRICETEXT}</td></tr></table>"
      "{COUNT(JOBS)}|{SUMM(JOBS.PRICE)}|{SUMM(JOBS.COUNT)}|{SUMM(JOBS.PAID)}|{SUMM(JOBS.WEIGHT)}|{SUMM(JOBS.NAME)}");
  // COUNT counts the gone row too, giving 3. The price sum is 10 + 2.5 = 12.5 and the count sum 3
  // + 4 = 7; PAID sums to 1 and WEIGHT to empty. NAME offers no sum, so its SUMM macro stays as
  // written. The HTML target escapes the angle brackets of J2's name.
  EXPECT_EQ(html,
            "<table><tr><td>1</td><td>Уборка</td><td>Десять рублей</td></tr>\r\n"
            "<tr><td>2</td><td></td><td></td></tr>\r\n"  // a record that is gone has only its number
            "<tr><td>3</td><td>Мойка &lt;окон&gt;</td><td>Два рубля 50 копеек</td></tr>\r\n</table>"
            "3|12.5|7|1||{SUMM(JOBS.NAME)}");
  // No read lock is left once the template is filled.
  EXPECT_EQ(FJobs.ReadLockCount(), 0);
  EXPECT_EQ(FJobs.Cur(), "J3");
}

TEST_F(TMacroTableRowsTest, RecordsOfAnOwnerAreFetchedOnceWhenATemplateFirstNeedsThem) {
  std::vector<TID> asked;
  const TMacroRecordsProc records = [&asked](const TID& AOwner) {
    asked.push_back(AOwner);
    return TIDs{"J2", "J3"};
  };
  TTableMacros& filled = FMacros;
  filled.AddTableRowsCur("JOBS", FJobs, "ORDER1", records, {});
  // Adding the source does not call the records procedure.
  EXPECT_TRUE(asked.empty());
  // A template that never names JOBS fetches nothing.
  EXPECT_EQ(FMacros.ReplaceMacrosInHTML("<p>{OTHER}</p>"), "<p>{OTHER}</p>");
  EXPECT_TRUE(asked.empty());
  // J2 has count 4 and J3 count 0.
  EXPECT_EQ(FMacros.ReplaceMacrosInHTML("<tr><td>{JOBS.COUNT}</td></tr>"),
            "<tr><td>4</td></tr>\r\n<tr><td>0</td></tr>\r\n");
  EXPECT_EQ(FMacros.ReplaceMacrosInHTML("{COUNT(JOBS)}"), "2");
  // Two templates used JOBS, yet the owner was asked for only once.
  EXPECT_EQ(asked, (std::vector<TID>{"ORDER1"}));

  TMacros define(TMacrosTarget::mtDefine, TMacrosFillMode::mfmDefine);
  define.AddTableRowsCur("JOBS", FJobs, "ORDER1", records, {});
  std::vector<std::string> names;
  define.Find("JOBS")->Rows()->GetFieldNames(names, nullptr);
  // The 12 field names are listed without fetching any record.
  EXPECT_EQ(names.size(), 12u);
  EXPECT_EQ(asked.size(), 1u);  // never in the definition mode
}

TEST_F(TMacroTableRowsTest, ThePlainValuesModeTakesNoRowSources) {
  TMacros plain(TMacrosTarget::mtGeneral, TMacrosFillMode::mfmPlainValues);
  plain.AddTableRows("JOBS", FJobs, {"J1"}, {});
  plain.AddTableRowsCur("MORE", FJobs, "ORDER1", [](const TID&) { return TIDs{"J1"}; }, {});
  // The plain-values mode adds neither kind of row source, so the set stays empty.
  EXPECT_TRUE(plain.Items().empty());
}

}  // namespace
}  // namespace nuvra
