// TNuvraTransaction: the document and its actions, the file it is saved as, reading files of every form the
// product's programs write, and the errors of files that do not read.

#include <gtest/gtest.h>
#include <zlib.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <ostream>
#include <regex>
#include <thread>

#include "CaseText.h"
#include "TempFolder.h"
#include "cuException.h"
#include "cuLocalization.h"
#include "cuText.h"
#include "unNuvraTransaction.h"
#include "unTransactionFileFormat.h"
#include "unTransactionFileName.h"

namespace nuvra {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The UTF-8 byte order mark, which a saved transaction text begins with.
const std::string Utf8Mark = "\xEF\xBB\xBF";

std::vector<std::string> ParamNames(const TKnot& AKnot) {
  std::vector<std::string> names;
  AKnot.GetParamNames(names);
  return names;
}

// Writes the low byte first; LittleEndian(1000000000) gives the bytes 00 CA 9A 3B, the signature
// checked in the saved-file test.
std::string LittleEndian(std::uint32_t AValue) {
  std::string bytes;
  for (int i = 0; i < 4; ++i) bytes += static_cast<char>((AValue >> (8 * i)) & 0xFF);
  return bytes;
}

std::string Inflate(std::string_view APacked) {
  // 64 << 20 is a 64 MiB buffer; a text that inflates beyond it makes uncompress fail the
  // expectation.
  std::string text(64 << 20, '\0');
  uLongf size = text.size();
  EXPECT_EQ(uncompress(reinterpret_cast<Bytef*>(text.data()), &size, reinterpret_cast<const Bytef*>(APacked.data()),
                       APacked.size()),
            Z_OK);
  text.resize(size);
  return text;
}

std::string Deflate(std::string_view AText) {
  // compressBound gives a buffer that always fits the output of compress; it is then cut to the
  // size actually written.
  std::string packed(compressBound(AText.size()), '\0');
  uLongf size = packed.size();
  EXPECT_EQ(compress(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(AText.data()),
                     AText.size()),
            Z_OK);
  packed.resize(size);
  return packed;
}

// A transaction as a worker makes it: two actions with field values on "Orders" and "OrderLiving".
std::unique_ptr<TNuvraTransaction> SampleTransaction() {
  // Arguments are the database identifier, the application name and its version, which become root
  // parameters.
  auto transaction = TNuvraTransaction::CreateNew("db1", "NuvraApartments", "8.35");
  TKnot* edit = transaction->WriteActionEdit("Orders", "r1");
  edit->WriteStr("PriceReceived.Difference", "150.5");
  edit->WriteStr("Comment", "Привет \"world\"");
  // Each action is followed by the char name of its table, so this transaction's char names read
  // "OO1".
  transaction->AddTableCharNameUsed("O");
  transaction->WriteActionDelete("OrderLiving", "r2");
  transaction->AddTableCharNameUsed("O1");
  return transaction;
}

class NuvraTransactionTest : public testing::Test {
 protected:
  // Error messages are compared in English; TearDown restores Russian for other suites.
  void SetUp() override { Localization().SetActiveLanguage(cLanguageEnglish); }
  void TearDown() override { Localization().SetActiveLanguage(cLanguageRussian); }

  // The message of the EReadProtectedFile that loading AFileName raises; empty when it loads.
  static std::string LoadError(const std::string& AFileName, const TID& ADataBaseID = {}) {
    TNuvraTransaction transaction;
    try {
      transaction.LoadFromFile(AFileName, ADataBaseID);
    } catch (const EReadProtectedFile& E) {
      EXPECT_FALSE(transaction.Data().HasParam("ID")) << "a failed load leaves the transaction empty";
      EXPECT_EQ(transaction.Data().KnotCount(), 0u);
      return E.what();
    }
    return {};
  }

  test::TTempFolder FFolder;
};

TEST_F(NuvraTransactionTest, CreateGivesAnEmptyTransactionDocumentWithDynamicChildren) {
  TNuvraTransaction transaction;
  EXPECT_EQ(transaction.Data().Name(), "Transaction");
  EXPECT_TRUE(transaction.Data().Params().empty());
  EXPECT_FALSE(transaction.HasActions());
  // A bare transaction already has the dynamic-children style and reports an empty ID and version
  // major 0.
  EXPECT_TRUE(transaction.Data().HasStyle(TKnotStyle::nsDynamicChildren));
  EXPECT_EQ(transaction.TransactionID(), "");
  EXPECT_EQ(transaction.CreatedInAppVersionMajor(), 0);
}

TEST_F(NuvraTransactionTest, CreateNewWritesTheRootParametersInOrderAndOnlyThoseKnown) {
  const auto full = TNuvraTransaction::CreateNew("db1", "NuvraApartments", "8.35");
  // Parameters appear in the order DataBaseID, AppName, AppVersion, ID, and ID is generated with
  // length cIDLength.
  EXPECT_EQ(ParamNames(full->Data()), (std::vector<std::string>{"DataBaseID", "AppName", "AppVersion", "ID"}));
  EXPECT_EQ(full->Data().ReadStr("DataBaseID"), "db1");
  EXPECT_EQ(full->Data().ReadStr("AppName"), "NuvraApartments");
  EXPECT_EQ(full->Data().ReadStr("AppVersion"), "8.35");
  EXPECT_EQ(full->Data().ReadStr("ID"), full->TransactionID());
  EXPECT_EQ(full->TransactionID().size(), cIDLength);
  EXPECT_EQ(full->DataBaseID(), "db1");

  const auto noDataBase = TNuvraTransaction::CreateNew("", "NuvraApartments", "8.35");
  // An empty database identifier omits the DataBaseID parameter instead of writing it empty.
  EXPECT_EQ(ParamNames(noDataBase->Data()), (std::vector<std::string>{"AppName", "AppVersion", "ID"}));
  // With every argument empty only the generated ID remains.
  EXPECT_EQ(ParamNames(TNuvraTransaction::CreateNew("", "", "")->Data()), std::vector<std::string>{"ID"});
  // Each CreateNew generates a new identifier.
  EXPECT_NE(full->TransactionID(), noDataBase->TransactionID());
}

TEST_F(NuvraTransactionTest, ActionsAreKnotsInOrderNamedTableDotActionWithTheIdentifierFirst) {
  const auto transaction = SampleTransaction();
  TKnot* add = transaction->WriteActionAdd("Clients", "c9");
  add->WriteStr("Name", "Anna");
  ASSERT_EQ(transaction->Data().KnotCount(), 3u);
  const TKnot& data = transaction->Data();
  const std::vector<std::pair<std::string, std::string>> expected{
      {"Orders.Edit", "r1"}, {"OrderLiving.Delete", "r2"}, {"Clients.Add", "c9"}};
  std::size_t i = 0;
  // Actions are the root's child knots, visited in the order they were written.
  for (TKnot* action = data.FirstKnot(); action != nullptr; action = action->NextSiblingKnot(), ++i) {
    EXPECT_EQ(action->Name(), expected[i].first);
    ASSERT_FALSE(action->Params().empty());
    // The ID parameter comes first in every action, ahead of any values written later.
    EXPECT_EQ(action->Params().front()->Name(), "ID");
    EXPECT_EQ(action->ReadStr("ID"), expected[i].second);
  }
  EXPECT_EQ(data.LastKnot(), add);
  EXPECT_TRUE(transaction->HasActions());
}

TEST_F(NuvraTransactionTest, SavedFileIsTheSignatureAndTheZlibStreamOfTheTextWithByteOrderMark) {
  const auto transaction = SampleTransaction();
  const std::string file = FFolder / "t.ts";
  transaction->SaveToFile(file);
  const std::string bytes = test::ReadWholeFile(file);
  ASSERT_GT(bytes.size(), 4u);
  // The file begins with the four signature bytes, followed directly by the zlib stream.
  EXPECT_EQ(bytes.substr(0, 4), std::string("\x00\xCA\x9A\x3B", 4));
  const std::string text = Inflate(std::string_view(bytes).substr(4));
  // The compressed text is the byte order mark followed by the document's own text.
  EXPECT_EQ(text, Utf8Mark + transaction->Data().AsText());
  const std::string expectedText =
      "<Transaction DataBaseID=\"db1\" AppName=\"NuvraApartments\" AppVersion=\"8.35\" ID=\"" +
      transaction->TransactionID() + "\">\r\n";
  // Attributes keep their creation order and lines end in CRLF, with actions indented by one tab.
  EXPECT_TRUE(std::string_view(text).substr(Utf8Mark.size()).starts_with(expectedText)) << text;
  EXPECT_NE(text.find("\r\n\t<Orders.Edit ID=\"r1\" "), std::string::npos) << text;
  EXPECT_NE(text.find("\r\n\t<OrderLiving.Delete ID=\"r2\""), std::string::npos) << text;
  EXPECT_TRUE(text.ends_with("</Transaction>\r\n")) << text;
  // Only the permission bits are compared; the file is expected to be rw-rw-r--.
  EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, static_cast<fs::perms>(0664));
}

TEST_F(NuvraTransactionTest, ASavedFileReadsBackWithItsFacts) {
  const auto saved = SampleTransaction();
  const std::string file = FFolder / "t.ts";
  saved->SaveToFile(file);

  TNuvraTransaction loaded;
  // A char name recorded before loading shows that the load clears it.
  loaded.AddTableCharNameUsed("C");
  loaded.LoadFromFile(file, "db1");
  EXPECT_EQ(loaded.CharNames(), "") << "loading clears the char names";
  EXPECT_EQ(loaded.DataBaseID(), "db1");
  EXPECT_EQ(loaded.TransactionID(), saved->TransactionID());
  EXPECT_EQ(loaded.CreatedInAppVersionMajor(), 8);
  // AppVersion "8.35" is split into major 8 and minor 35.
  EXPECT_EQ(loaded.CreatedInAppVersionMinor(), 35);
  EXPECT_EQ(loaded.Data().AsText(), saved->Data().AsText());
  EXPECT_TRUE(loaded.Data().HasStyle(TKnotStyle::nsDynamicChildren));
  const TKnot* edit = loaded.Data().FindKnot("Orders.Edit");
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->ReadStr("Comment"), "Привет \"world\"");
}

TEST_F(NuvraTransactionTest, LoadingReplacesWhatTheTransactionHeld) {
  // A plain-text file without actions or version replaces every fact of the sample: actions, ID,
  // database identifier and version.
  const std::string file = FFolder.WriteFile("t.ts", "<Transaction ID=\"t2\"/>");
  const auto transaction = SampleTransaction();
  transaction->LoadFromFile(file);
  EXPECT_FALSE(transaction->HasActions());
  EXPECT_EQ(transaction->TransactionID(), "t2");
  EXPECT_EQ(transaction->DataBaseID(), "");
  EXPECT_EQ(transaction->CreatedInAppVersionMajor(), 0);
}

struct TFileFormCase {
  std::string_view Name;
  std::function<std::string(const std::string& AText)> Bytes;
  friend void PrintTo(const TFileFormCase& C, std::ostream* AOut) { *AOut << C.Name; }
};

class TransactionFileFormTest : public testing::TestWithParam<TFileFormCase> {};

TEST_P(TransactionFileFormTest, ReadsEveryFormOtherProgramsWrite) {
  test::TTempFolder folder;
  const std::string text =
      "<Transaction DataBaseID=\"db1\" AppVersion=\"8.4\" ID=\"t1\">\r\n\t<Orders.Add ID=\"r1\" Sum=\"5\"/>\r\n"
      "</Transaction>\r\n";
  TNuvraTransaction transaction;
  // Each form below has to give the same document, read through the same file name.
  transaction.LoadFromFile(folder.WriteFile("t.ts", GetParam().Bytes(text)));
  EXPECT_EQ(transaction.TransactionID(), "t1");
  // AppVersion "8.4" in the text gives minor 4.
  EXPECT_EQ(transaction.CreatedInAppVersionMinor(), 4);
  const TKnot* add = transaction.Data().FindKnot("Orders.Add");
  ASSERT_NE(add, nullptr);
  EXPECT_EQ(add->ReadStr("Sum"), "5");
}

INSTANTIATE_TEST_SUITE_P(
    Forms, TransactionFileFormTest,
    testing::Values(
        TFileFormCase{"Compressed",
                      [](const std::string& T) { return LittleEndian(1000000000) + Deflate(Utf8Mark + T); }},
        TFileFormCase{"CompressedSecondSignature",
                      [](const std::string& T) { return LittleEndian(1000000001) + Deflate(Utf8Mark + T); }},
        TFileFormCase{"CompressedUtf16",
                      [](const std::string& T) {
                        const TTextEncoding utf16 = TTextEncoding::teUtf16LE;
                        return LittleEndian(1000000000) + Deflate(ByteOrderMark(utf16) + EncodeText(T, utf16));
                      }},
        TFileFormCase{"PlainText", [](const std::string& T) { return T; }},
        TFileFormCase{"PlainTextWithByteOrderMark", [](const std::string& T) { return Utf8Mark + T; }}),
    [](const testing::TestParamInfo<TFileFormCase>& AInfo) { return std::string(AInfo.param.Name); });

struct TVersionCase {
  std::string_view Text;
  int Major;
  int Minor;
  friend void PrintTo(const TVersionCase& C, std::ostream* AOut) { test::PrintQuoted(C.Text, *AOut); }
};

class TransactionVersionTest : public testing::TestWithParam<TVersionCase> {};

TEST_P(TransactionVersionTest, AppVersionGivesMajorAndMinor) {
  test::TTempFolder folder;
  TNuvraTransaction transaction;
  // An empty case writes no AppVersion attribute at all.
  const std::string version = GetParam().Text.empty() ? "" : " AppVersion=\"" + std::string(GetParam().Text) + "\"";
  transaction.LoadFromFile(folder.WriteFile("t.ts", "<Transaction" + version + " ID=\"t\"/>"));
  EXPECT_EQ(transaction.CreatedInAppVersionMajor(), GetParam().Major) << GetParam().Text;
  EXPECT_EQ(transaction.CreatedInAppVersionMinor(), GetParam().Minor) << GetParam().Text;
}

INSTANTIATE_TEST_SUITE_P(Cases, TransactionVersionTest,
                         testing::Values(TVersionCase{"8.35", 8, 35}, TVersionCase{"8", 8, 0},
                                         TVersionCase{"10.05", 10, 5}, TVersionCase{"", 0, 0}, TVersionCase{"x", 0, 0},
                                         TVersionCase{"8.x", 0, 0}, TVersionCase{"8.35.1", 0, 0},
                                         TVersionCase{"-1.2", 0, 0}, TVersionCase{"8.", 0, 0},
                                         TVersionCase{"99999999999.1", 0, 0}));

TEST_F(NuvraTransactionTest, AFileThatCannotBeReadReportsSizeMinusOne) {
  // A file that cannot be opened reports a size of -1, and the message names the file without its
  // folder.
  EXPECT_TRUE(LoadError(FFolder / "missing.ts").starts_with("Error read missing.ts (-1 bytes):\r\n"));
}

TEST_F(NuvraTransactionTest, ADamagedStreamReportsNameSizeAndTheZlibError) {
  std::string bytes = LittleEndian(1000000000) + Deflate(Utf8Mark + "<Transaction ID=\"t\"/>");
  // The last four bytes of a zlib stream are its Adler-32 checksum, so flipping the third byte
  // from the end breaks only the checksum.
  bytes[bytes.size() - 3] ^= 0x55;  // the checksum no longer matches
  const std::string message = LoadError(FFolder.WriteFile("bad.ts", bytes));
  // The reported size is the whole file, signature included.
  EXPECT_TRUE(message.starts_with("Error read bad.ts (" + std::to_string(bytes.size()) + " bytes):\r\n")) << message;
  EXPECT_NE(message.find("zlib"), std::string::npos) << message;
  // Ten bytes leave the signature and only six bytes of the stream, which must also fail.
  EXPECT_NE(LoadError(FFolder.WriteFile("cut.ts", bytes.substr(0, 10))), "");
}

TEST_F(NuvraTransactionTest, CompressedTextThatIsNoDocumentIsAnInvalidStructure) {
  // The text decompresses, but it has no byte order mark and the document is cut off, so the error
  // is the structure rather than zlib.
  const std::string bytes = LittleEndian(1000000000) + Deflate("<Transaction ID=\"t\"><Orders.Add");
  EXPECT_EQ(LoadError(FFolder.WriteFile("s.ts", bytes)),
            "Error read s.ts (" + std::to_string(bytes.size()) + " bytes):\r\nInvalid file structure");
}

TEST_F(NuvraTransactionTest, PlainTextThatIsNoDocumentIsAnInvalidHeaderInBothLanguages) {
  const std::string file = FFolder.WriteFile("h.ts", "<Tra <<");
  // "<Tra" read as a little-endian integer.
  const std::int32_t header = 0x61 << 24 | 0x72 << 16 | 0x54 << 8 | 0x3C;
  // A file that is neither compressed nor a readable document reports its first four bytes as the
  // header integer.
  EXPECT_EQ(LoadError(file), "Error read h.ts (7 bytes):\r\nInvalid file header: " + std::to_string(header));
  Localization().SetActiveLanguage(cLanguageRussian);
  EXPECT_EQ(LoadError(file),
            "Ошибка чтения h.ts (размер файла 7 байт):\r\nНеверный заголовок файла: " + std::to_string(header));
}

TEST_F(NuvraTransactionTest, AFileOfLogActionsOnlyThatDoesNotReadIsIgnored) {
  TNuvraTransaction transaction;
  // Empty braces mark a file of log actions only, so a failure to read it is swallowed and the
  // transaction stays empty.
  EXPECT_NO_THROW(transaction.LoadFromFile(FFolder.WriteFile("20240131_235959123{}WEB.ts", "garbage <<")));
  EXPECT_FALSE(transaction.HasActions());
  EXPECT_EQ(transaction.TransactionID(), "");
  // A missing file of that kind is ignored as well.
  EXPECT_NO_THROW(transaction.LoadFromFile(FFolder / "20240131_235959124{}WEB.ts"));  // missing
}

TEST_F(NuvraTransactionTest, AFileOfAnotherDataBaseIsRefusedWhateverItsName) {
  // The database check refuses the file even when its name marks log actions only, and the message
  // carries no size.
  for (const std::string name : {"20240131_235959123{O}WEB.ts", "20240131_235959123{}WEB.ts"}) {
    const std::string file = FFolder.WriteFile(name, "<Transaction DataBaseID=\"other\" ID=\"t\"/>");
    EXPECT_EQ(LoadError(file, "mine"),
              "Error read " + name +
                  ": transaction file belongs to another database. Details: this database mine, transaction "
                  "belongs to other");
    // The matching database and an empty database identifier both accept the file.
    EXPECT_EQ(LoadError(file, "other"), "");
    EXPECT_EQ(LoadError(file, ""), "") << "a database without identifier takes any file";
  }
  EXPECT_EQ(LoadError(FFolder.WriteFile("n.ts", "<Transaction ID=\"t\"/>"), "mine"), "")
      << "a file without database identifier belongs to any database";
  Localization().SetActiveLanguage(cLanguageRussian);
  // The file written by the last loop pass is still there, so the Russian message can be checked
  // against it.
  EXPECT_EQ(LoadError(FFolder / "20240131_235959123{O}WEB.ts", "mine"),
            "Ошибка чтения 20240131_235959123{O}WEB.ts: транзакция принадлежит другой базе данных. "
            "Подробности: рабочая база данных mine, транзакция для базы данных other");
}

TEST_F(NuvraTransactionTest, AStreamThatExpandsBeyondTheLimitIsRefused) {
  z_stream stream{};
  ASSERT_EQ(deflateInit(&stream, Z_BEST_SPEED), Z_OK);
  const std::string zeros(1 << 20, '\0');
  std::string packed = LittleEndian(1000000000);
  char buffer[65536];
  // Chunks 0 to 260 feed 261 blocks of 1 MiB of zeros. The result is a small file that inflates to
  // 261 MiB, which the test expects to be refused.
  for (int chunk = 0; chunk <= 260; ++chunk) {
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.data()));
    stream.avail_in = zeros.size();
    do {
      stream.next_out = reinterpret_cast<Bytef*>(buffer);
      stream.avail_out = sizeof buffer;
      // Only the last chunk finishes the stream; the others are taken in without flushing.
      deflate(&stream, chunk == 260 ? Z_FINISH : Z_NO_FLUSH);
      // The inner loop drains the output while the buffer comes back full, so no compressed bytes
      // are lost.
      packed.append(buffer, sizeof buffer - stream.avail_out);
    } while (stream.avail_out == 0);
  }
  deflateEnd(&stream);
  const std::string message = LoadError(FFolder.WriteFile("bomb.ts", packed));
  EXPECT_NE(message.find("exceeds"), std::string::npos) << message;
}

TEST_F(NuvraTransactionTest, AFileLargerThanTheLimitIsRefusedWithItsSize) {
  const std::string file = FFolder.WriteFile("big.ts", "");
  // The size is checked before reading, and the message gives the file size and the limit.
  fs::resize_file(file, cMaxTransactionTextSize + 1);  // sparse: no disk is spent
  EXPECT_EQ(LoadError(file), "Error read big.ts (" + std::to_string(cMaxTransactionTextSize + 1) +
                                 " bytes):\r\nFile exceeds " + std::to_string(cMaxTransactionTextSize) + " bytes");
}

TEST_F(NuvraTransactionTest, SavingNeverReplacesAnExistingFile) {
  const std::string file = FFolder.WriteFile("t.ts", "other program's file");
  // Saving over an existing name throws EOSError and leaves the file's contents untouched.
  EXPECT_THROW(SampleTransaction()->SaveToFile(file), EOSError);
  EXPECT_EQ(test::ReadWholeFile(file), "other program's file");
  // No temporary or second file is left in the folder.
  EXPECT_EQ(std::distance(fs::directory_iterator(FFolder.Path()), fs::directory_iterator()), 1);
}

TEST_F(NuvraTransactionTest, SaveToFolderNamesTheFileByTimeCharNamesAndMachine) {
  const auto transaction = SampleTransaction();
  const TDateTime before = NowUTC();
  const std::string name = transaction->SaveToFolder(FFolder.Path().string(), "WEB");
  const TDateTime after = NowUTC();
  // The braces hold the sample's char names "OO1", and the time part has 8 and 9 digits.
  EXPECT_TRUE(std::regex_match(name, std::regex("\\d{8}_\\d{9}\\{OO1\\}WEB\\.ts"))) << name;
  // The first 18 characters are the time part, which has to fall between the clock readings taken
  // before and after the save.
  EXPECT_GE(name.substr(0, 18), FormatDateTime("yyyymmdd_hhnnsszzz", before));
  EXPECT_LE(name.substr(0, 18), FormatDateTime("yyyymmdd_hhnnsszzz", after));
  TNuvraTransaction loaded;
  loaded.LoadFromFile(FFolder / name);
  EXPECT_EQ(loaded.TransactionID(), transaction->TransactionID());
}

TEST_F(NuvraTransactionTest, ATakenNameWaits110MsAndTakesTheNextTime) {
  // Every name of the coming second is taken, so the save must wait until its time part leaves them.
  const TDateTime start = NowUTC();
  std::vector<std::string> taken;
  for (int ms = 0; ms < 1000; ++ms) {
    // MSecsPerDay turns milliseconds into a fraction of a day, the unit of TDateTime, giving 1000
    // consecutive millisecond names.
    taken.push_back(TransactionFileName(start + static_cast<double>(ms) / MSecsPerDay, "O", "WEB"));
    FFolder.WriteFile(taken.back(), "");
  }
  const auto transaction = TNuvraTransaction::CreateNew("db1", "NuvraApartments", "8.35");
  transaction->WriteActionAdd("Orders", "r1");
  transaction->AddTableCharNameUsed("O");
  const auto begun = std::chrono::steady_clock::now();
  const std::string name = transaction->SaveToFolder(FFolder.Path().string(), "WEB");
  // The save has to wait at least 110 ms before its time part leaves the taken names.
  EXPECT_GE(std::chrono::steady_clock::now() - begun, 110ms);
  // The name it finally takes sorts after every taken one.
  EXPECT_GT(name, taken.back());
  // Every taken file keeps its empty contents, so none was overwritten.
  for (const std::string& other : taken) ASSERT_EQ(fs::file_size(FFolder / other), 0u) << other;
}

TEST_F(NuvraTransactionTest, TwoQuickSavesGetTwoFiles) {
  const auto transaction = SampleTransaction();
  const std::string first = transaction->SaveToFolder(FFolder.Path().string(), "WEB");
  const std::string second = transaction->SaveToFolder(FFolder.Path().string(), "WEB");
  // Two saves in a row get different names, even within the same millisecond.
  EXPECT_NE(first, second);
  EXPECT_TRUE(fs::exists(FFolder / first));
  EXPECT_TRUE(fs::exists(FFolder / second));
}

}  // namespace
}  // namespace nuvra
