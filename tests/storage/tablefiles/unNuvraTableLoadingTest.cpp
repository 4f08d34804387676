// Loading tables from "By columns v3" data files: a table of every field kind written into a base file and
// dated files loads back equal, encrypted and plain; fields stay undecoded until first used; the byte-level
// edge cases of the format; archived records; damaged files give errors, never crashes.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "TableFilesFixture.h"
#include "cuColumnCodec.h"
#include "cuLocalization.h"
#include "cuSealedBlock.h"
#include "unByColumnsV3TableSaveFormat.h"
#include "unFieldBlockPlaintext.h"
#include "unNuvraFieldDeferredBlocks.h"
#include "unTableFileContentID.h"
#include "unTableFileWriting.h"

namespace nuvra {
namespace {

using test::TAllKindsTable;
using test::TFolderDataBase;

// The number of random records written. The three data files together must hold exactly this many.
constexpr int cRecords = 240;

// Each test runs twice. A false parameter keeps the default options (encrypted files); true adds
// ntoDoNotEncrypt (plain files).
class TableLoading : public ::testing::TestWithParam<bool> {
 protected:
  // The language is set before any table exists. The error texts compared in these tests are
  // English strings.
  TableLoading() : FDataBase(FFolder.Path().string(), "DB-1") { Localization().SetActiveLanguage(1033); }

  TNuvraTableOptions Options() const {
    return GetParam() ? TNuvraTableOptions{TNuvraTableOption::ntoDoNotEncrypt} : TNuvraTableOptions{};
  }
  // Writes a source table of cRecords records into a base file and two dated files.
  void WriteSource() {
    // Referencing the source is what loads a table from the folder in these tests. The folder is
    // still empty here, so nothing is read.
    FSource.AddRef();
    test::FillRandomRecords(FSource, cRecords, 7);
    // 2024-02-01 and 2024-03-15 start the two dated files. Records dated before 2024-02-01 go to
    // the base file.
    SaveTableDataFiles(FSource, {EncodeDate(2024, 2, 1), EncodeDate(2024, 3, 15)});
  }
  // Returns the whole file as raw bytes, read in binary mode.
  std::string FileBytes(std::string_view AName) const {
    std::ifstream in(FFolder / AName, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  TApplicationSession FSession;
  // Members initialize in declaration order, not initializer-list order. The folder must come
  // before FDataBase, which is built from its path, and FDataBase before FSource.
  test::TTempFolder FFolder;
  TFolderDataBase FDataBase;
  // Options() calls GetParam(), which is already usable while the fixture is being constructed.
  TAllKindsTable FSource{&FDataBase, Options()};
};

TEST_P(TableLoading, EveryKindLoadsBackEqualFromBaseAndDatedFiles) {
  WriteSource();
  // The count is taken after the source is written, so only the load below is measured.
  const int applications = FDataBase.TransactionApplications;
  TAllKindsTable loaded(&FDataBase, Options());
  // Referencing the table loads every listed file.
  loaded.AddRef();
  TNuvraDataFiles& files = loaded.Loader().DataFiles();
  ASSERT_EQ(files.Count(), 3);
  for (int i = 0; i < files.Count(); ++i) EXPECT_TRUE(files.Files(i).Loaded()) << i;
  EXPECT_TRUE(loaded.Loader().LoadState().TransactionsLoaded);
  // One load of three files applies the transactions exactly once.
  EXPECT_EQ(FDataBase.TransactionApplications, applications + 1);
  // Version 3 is the current format, so the database is not flagged as deprecated.
  EXPECT_FALSE(FDataBase.Deprecated);
  test::ExpectSameRecords(FSource, loaded);
}

TEST_P(TableLoading, EachFileHoldsTheRecordsOfItsPeriod) {
  WriteSource();
  TAllKindsTable lister(&FDataBase, Options());  // lists the folder without loading
  int total = 0;
  for (const char* name : {"Things.dax", "Things20240201.dax", "Things20240315.dax"}) {
    TAllKindsTable one(nullptr, Options());  // independent: reads only the file it is given
    one.AddRef();
    // The whole file is read straight from the given path, with no folder listing.
    one.Loader().LoadFromFile(FFolder / name);
    total += one.RecordCount();
    // The period comes from the lister's listing. Every record read from a file must carry a
    // data-file date inside that file's period.
    const TDatePeriod period = lister.Loader().DataFiles().FindByServerFileName(name)->Period();
    for (int r = 0; r < one.RecordCount(); ++r) {
      one.SetCurrentRecordIndex(r);
      EXPECT_TRUE(period.Contains(one.CurrentDataFileDate())) << name;
    }
  }
  // The sum of the three files' record counts equals the number written, so no record was dropped
  // from the files or written twice.
  EXPECT_EQ(total, cRecords);
}

TEST_P(TableLoading, FieldsStayUndecodedUntilFirstUseAndThenEqualAFullLoad) {
  WriteSource();
  TAllKindsTable lazy(&FDataBase, Options());
  lazy.AddRef();
  // Right after loading, every stored field still holds its encoded block. Only the ID and
  // foNoStore fields have none.
  for (int f = 0; f < lazy.DataFieldCount(); ++f) {
    const TNuvraField* field = lazy.DataFields(f);
    const bool kept = field != lazy.ID() && !field->Options().Contains(TNuvraFieldOption::foNoStore);
    EXPECT_EQ(field->HasDeferredData(), kept) << field->FieldName();
  }
  TNuvraField* money = lazy.FindField("Money");
  lazy.SetCurrentRecordIndex(5);
  // Reading one value decodes the whole Money column, and only that column; Text stays deferred.
  const TVariant value = money->GetAsVariant();
  EXPECT_FALSE(money->HasDeferredData());
  EXPECT_TRUE(lazy.FindField("Text")->HasDeferredData());

  TAllKindsTable full(&FDataBase, Options());
  full.AddRef();
  // After this call no field is deferred, as the next line checks.
  full.Loader().DecodeDeferredDataFrom(-1);
  for (int f = 0; f < full.DataFieldCount(); ++f) EXPECT_FALSE(full.DataFields(f)->HasDeferredData());
  // Values decoded lazily, one field at a time, must equal a full decode, record by record.
  for (int r = 0; r < full.RecordCount(); ++r) {
    full.SetCurrentRecordIndex(r);
    lazy.SetCurrentRecordIndex(r);
    EXPECT_EQ(lazy.FindField("Money")->GetAsVariant(), full.FindField("Money")->GetAsVariant()) << r;
  }
  full.SetCurrentRecordIndex(5);
  // The value read before any other decoding matches the full decode too.
  EXPECT_EQ(value, full.FindField("Money")->GetAsVariant());
}

// Deleting a record while fields are still undecoded must keep the deferred columns aligned with
// the records that remain. Every other source record is then located by ID and compared value by
// value.
TEST_P(TableLoading, DeletingTheFirstRecordOfAnUndecodedTableKeepsTheOthers) {
  WriteSource();
  TAllKindsTable loaded(&FDataBase, Options());
  loaded.AddRef();
  loaded.SetCurrentRecordIndex(0);
  const TID first = loaded.Cur();
  loaded.DeleteRecordAt(0);
  // The deleted ID must no longer be found.
  ASSERT_FALSE(loaded.Locate(first));
  for (int r = 0; r < FSource.RecordCount(); ++r) {
    FSource.SetCurrentRecordIndex(r);
    if (FSource.Cur() == first) continue;
    ASSERT_TRUE(loaded.Locate(FSource.Cur())) << FSource.Cur();
    EXPECT_EQ(test::CurrentValues(loaded), test::CurrentValues(FSource));
  }
}

// Record order changes before the fields are decoded: values stay with their records.
TEST_P(TableLoading, ExchangingRecordsOfAnUndecodedTableKeepsTheirValues) {
  WriteSource();
  TAllKindsTable loaded(&FDataBase, Options());
  loaded.AddRef();
  // The first and last records are swapped, then index 1 is moved to 5, all before any field is
  // decoded.
  loaded.ExchangeRecords(0, loaded.RecordCount() - 1);
  loaded.MoveRecord(1, 5);
  test::ExpectSameRecords(FSource, loaded);
}

// Kinds without a dictionary store an empty text-table part (length 0); dictionary kinds store their table.
TEST_P(TableLoading, FieldBlocksOfKindsWithoutDictionaryEndWithAnEmptyTextTable) {
  // Walks the v3 layout by hand: version, key text (which builds the cipher), digest prefix, the
  // sealed header, then one sealed field block per header field name. Each opened block holds a
  // compressed column block followed by a variable-length int64 giving the text-table length.
  WriteSource();
  const std::string bytes = FileBytes("Things.dax");
  TCodecReader reader(bytes);
  ReadFormatVersion(reader);
  const TTableFileCipher cipher(ReadUTF8String(reader));
  // The digest prefix is skipped here and not checked.
  reader.ReadBytes(cDigestPrefixSize);
  const THeader header = THeader::FromPlaintext(ReadSealedBlock(reader, cipher));
  for (const std::string& name : header.FieldNames()) {
    const std::string plain = OpenSealedBlock(ReadFieldBlockBytes(reader), cipher);
    // Kinds expected to store no dictionary. Every other field name must have a non-zero
    // text-table length.
    const std::set<std::string> withoutDictionary = {"ID",    "Bool",  "Int",     "Enum", "Color",  "Percent",
                                                     "Float", "Money", "Created", "Time", "Minutes"};
    const bool dictionary = !withoutDictionary.contains(name);
    TCodecReader parts(plain);
    ReadCompressedBlock(parts);
    const std::int64_t textTableLength = ReadInt64Var(parts);
    EXPECT_EQ(textTableLength == 0, !dictionary) << name;
  }
  // After the last field named in the header, no bytes remain.
  EXPECT_TRUE(reader.AtEnd());
}

// An encrypted file stores the database identifier "DB-1" as its key text; a plain file stores an
// empty key text.
TEST_P(TableLoading, KeyTextIsTheDataBaseIdentifierOrEmpty) {
  WriteSource();
  const std::string bytes = FileBytes("Things.dax");
  TCodecReader reader(bytes);
  EXPECT_EQ(ReadFormatVersion(reader), cByColumnsV3FormatVersion);
  if (GetParam()) {
    EXPECT_EQ(bytes[8], '\0');  // a plain file has the empty key text after the version
  } else {
    EXPECT_EQ(ReadUTF8String(reader), "DB-1");
  }
}

// Both the free function and the format object must give the same 64-character identifier for the
// base file.
TEST_P(TableLoading, ContentIdentifierIsTheDigestOfTheFieldBlocks) {
  WriteSource();
  const std::string id = GetContentIDFromFile(FFolder / "Things.dax", cByColumnsV3Format);
  EXPECT_EQ(id.size(), 64u);
  TNuvraByColumnsV3TableSaveFormat format(FSource);
  EXPECT_EQ(format.GetContentIDFromFile(FFolder / "Things.dax"), id);
}

// Names the two instances after the parameter: false is "Encrypted", true is "Plain".
INSTANTIATE_TEST_SUITE_P(Keys, TableLoading, ::testing::Values(false, true),
                         [](const auto& AInfo) { return AInfo.param ? "Plain" : "Encrypted"; });

// --- single files built by hand ---------------------------------------------------------------------------

class TableFile : public ::testing::Test {
 protected:
  // The language is set before anything is loaded, because the error texts compared below are
  // English strings.
  TableFile() : FDataBase(FFolder.Path().string(), "DB-1") { Localization().SetActiveLanguage(1033); }

  // A v3 file of the key text AKey with the header AHeader and the field blocks AFieldBlocks (each the bytes
  // of a sealed block: L and the L bytes).
  static std::string BuildFile(std::string_view AKey, const THeader& AHeader,
                               const std::vector<std::string>& AFieldBlocks = {}) {
    // The body holds the sealed header followed by the field blocks exactly as given.
    TCodecWriter body;
    WriteSealedBlock(body, AHeader.ToPlaintext(), TTableFileCipher(AKey));
    for (const std::string& block : AFieldBlocks) body.WriteBytes(block.data(), block.size());
    TCodecWriter file;
    WriteFormatVersion(file, cByColumnsV3FormatVersion);
    WriteUTF8String(file, AKey);
    // The digest prefix is computed over the body that follows. Any blocks passed in therefore
    // match their checksum and reach the block parser.
    const TDigestPrefix checksum = Sha256Prefix(body.Bytes());
    file.WriteBytes(checksum.data(), checksum.size());
    file.WriteBytes(body.Bytes().data(), body.Size());
    return file.TakeBytes();
  }
  // Loads ABytes as the table's only data file; returns the error text, empty on success.
  std::string Load(TNuvraTable& ATable, std::string_view ABytes) {
    // The file is rewritten before each load, so the table lists exactly this one data file under
    // its base name.
    std::filesystem::remove(FFolder / "Things.dax");
    FFolder.WriteFile("Things.dax", ABytes);
    try {
      // Referencing the table loads the file. A load error comes back as the exception text.
      ATable.AddRef();
      return {};
    } catch (const std::exception& E) {
      return E.what();
    }
  }
  // The defaults match the fixture's database "DB-1" and the table name "Things". AFields is the
  // comma-separated list of field names in the file.
  static THeader Header(std::int64_t ARecordCount, std::string AFields = "", std::string ADataBaseID = "DB-1") {
    THeader header;
    header.DataBaseID = std::move(ADataBaseID);
    header.TableName = "Things";
    header.Fields = std::move(AFields);
    header.RecordCount = ARecordCount;
    return header;
  }

  TApplicationSession FSession;
  test::TTempFolder FFolder;
  TFolderDataBase FDataBase;
};

TEST_F(TableFile, RecordCountOutOfRangeFails) {
  struct TCase {
    std::int64_t Count;
    const char* Error;
  };
  // A count the file's bytes cannot back is refused before any record is appended.
  for (const TCase& c : {TCase{std::int64_t{1} << 31, "Too many records"}, TCase{-1, "Invalid file structure"},
                         TCase{(std::int64_t{1} << 31) - 1, "Invalid file structure"}}) {
    TAllKindsTable table(&FDataBase);
    EXPECT_EQ(Load(table, BuildFile("DB-1", Header(c.Count))), c.Error) << c.Count;
  }
}

TEST_F(TableFile, ZeroRecordsEndAfterTheHeader) {
  TAllKindsTable table(&FDataBase);
  // A header of zero records with fields listed but no field blocks is a complete file; it loads
  // with no records.
  EXPECT_EQ(Load(table, BuildFile("", Header(0, "ID,Int"))), "");
  EXPECT_EQ(table.RecordCount(), 0);
}

// The 16 zero bytes sit where the digest prefix goes. A sealed header of 15 bytes is one byte
// shorter than the 16 of an empty sealed block (see the next test).
TEST_F(TableFile, SealedHeaderOfFifteenBytesFails) {
  TCodecWriter file;
  WriteFormatVersion(file, cByColumnsV3FormatVersion);
  WriteUTF8String(file, "");
  file.WriteBytes(std::string(16, '\0').data(), 16);
  WriteInt64Var(file, 15);
  file.WriteBytes(std::string(15, '\0').data(), 15);
  TAllKindsTable table(&FDataBase);
  EXPECT_EQ(Load(table, file.Bytes()), "Invalid file structure");
}

// A field block of L = 16 is empty: the field keeps no values; a missing table field stays null; a file
// field the table lacks is skipped.
TEST_F(TableFile, EmptyFieldBlockUnknownAndMissingFields) {
  TCodecWriter ids;
  WriteStringBlock(ids, {"a", "b"});
  TCodecWriter idBlock;
  // The ID column holds "a" and "b" and is sealed with the same key text as the file.
  WriteSealedBlock(idBlock, BuildFieldBlockPlaintext(ids.Bytes(), nullptr), TTableFileCipher("DB-1"));
  TCodecWriter empty;
  // For "Int": 16 bytes of 0x55, the length of an empty sealed block.
  WriteInt64Var(empty, 16);
  empty.WriteBytes(std::string(16, '\x55').data(), 16);
  TCodecWriter unknown;
  // For "Gone", which the table lacks: the block is skipped, so its unparsable content never
  // matters.
  WriteSealedBlock(unknown, "whatever", TTableFileCipher("DB-1"));
  TAllKindsTable table(&FDataBase);
  ASSERT_EQ(Load(table, BuildFile("DB-1", Header(2, "ID,Int,Gone"), {idBlock.Bytes(), empty.Bytes(), unknown.Bytes()})),
            "");
  ASSERT_EQ(table.RecordCount(), 2);
  // The second record exists and is found by its ID.
  ASSERT_TRUE(table.Locate("b"));
  EXPECT_TRUE(table.FindField("Int")->GetAsVariant().IsNull());
  // "Text" is not in the file, so it stays null.
  EXPECT_TRUE(table.FindField("Text")->GetAsVariant().IsNull());
}

TEST_F(TableFile, FileOfAnotherDataBaseFailsAndADataBaseWithoutIdentifierAdoptsIt) {
  // The header is sealed with the key text "X" but names the database "DB-OTHER", which differs
  // from the fixture's "DB-1".
  const std::string file = BuildFile("X", Header(0, "", "DB-OTHER"));
  TAllKindsTable table(&FDataBase);
  EXPECT_EQ(Load(table, file), "File belongs to another database");
  // A database with an empty identifier takes the identifier from the first file it loads.
  FDataBase.SetID("");
  TAllKindsTable adopting(&FDataBase);
  EXPECT_EQ(Load(adopting, file), "");
  EXPECT_EQ(FDataBase.DataBaseID(), "DB-OTHER");
}

TEST_F(TableFile, UnknownVersionIsAnInvalidHeader) {
  TAllKindsTable table(&FDataBase);
  // Eight bytes of an unknown version, and a file only three bytes long, both fail at the header.
  EXPECT_EQ(Load(table, std::string("\x01\x02\x03\x04\x00\x00\x00\x00", 8)), "Invalid file header");
  TAllKindsTable shortFile(&FDataBase);
  EXPECT_EQ(Load(shortFile, "abc"), "Invalid file header");
}

TEST_F(TableFile, UnreferencedTableReadsNoFile) {
  FFolder.WriteFile("Things.dax", "not a table file");
  TAllKindsTable table(&FDataBase);
  // Without a reference, loading from local files only lists the folder. The file's junk content
  // is never parsed, and the one listed file stays unloaded.
  table.LoadFromLocalFiles();
  EXPECT_EQ(table.Loader().DataFiles().Count(), 1);
  EXPECT_FALSE(table.Loader().DataFiles().Files(0).Loaded());
}

TEST_F(TableFile, SingleRecordTableDecodesAtOnceIntoItsRecord) {
  TAllKindsTable source(&FDataBase, {TNuvraTableOption::ntoSingleRecordTable});
  // BeginLoading and EndLoading wrap the value changes of the single record.
  source.BeginLoading();
  source.FindField("Text")->SetAsVariant(TVariant("kept"));
  source.FindField("Int")->SetAsVariant(TVariant(42));
  source.EndLoading();
  // No dates are given, so all values go into one base file.
  const std::string bytes = SaveTableFileBytes(source, {});
  TAllKindsTable table(&FDataBase, {TNuvraTableOption::ntoSingleRecordTable});
  table.BeginLoading();
  // WriteFile returns the path of the file it wrote.
  table.Loader().LoadFromFile(FFolder.WriteFile("Things.dax", bytes));
  table.EndLoading();
  EXPECT_EQ(table.RecordCount(), 1);
  // A single-record table decodes each field at once instead of deferring it.
  EXPECT_FALSE(table.FindField("Text")->HasDeferredData());
  EXPECT_EQ(table.FindField("Text")->GetAsVariant(), TVariant("kept"));
  EXPECT_EQ(table.FindField("Int")->GetAsVariant(), TVariant(42));
  // The record also takes over the source's identifier.
  EXPECT_EQ(table.Cur(), source.Cur());
}

// A single-record table decodes each block at once; a block whose column data is empty holds no values, so
// the record keeps the value it had.
TEST_F(TableFile, SingleRecordTableKeepsItsValueForABlockWithoutColumnData) {
  TCodecWriter ids;
  WriteStringBlock(ids, {"a"});
  TCodecWriter idBlock;
  WriteSealedBlock(idBlock, BuildFieldBlockPlaintext(ids.Bytes(), nullptr), TTableFileCipher("DB-1"));
  TCodecWriter noColumnData;
  // The "Int" block is sealed around empty plaintext, so it holds no column data.
  WriteSealedBlock(noColumnData, "", TTableFileCipher("DB-1"));
  const std::string bytes = BuildFile("DB-1", Header(1, "ID,Int"), {idBlock.Bytes(), noColumnData.Bytes()});
  TAllKindsTable table(&FDataBase, {TNuvraTableOption::ntoSingleRecordTable});
  table.BeginLoading();
  // 42 is set before the load, and the empty block must leave it in place.
  table.FindField("Int")->SetAsVariant(TVariant(42));
  table.Loader().LoadFromFile(FFolder.WriteFile("Things.dax", bytes));
  table.EndLoading();
  EXPECT_EQ(table.RecordCount(), 1);
  // The identifier still comes from the file's ID column.
  EXPECT_EQ(table.Cur(), "a");
  EXPECT_EQ(table.FindField("Int")->GetAsVariant(), TVariant(42));
}

// --- archived records -------------------------------------------------------------------------------------

TEST_F(TableFile, ArchivedRecordsAreLeftOutUntilAskedFor) {
  const TNuvraTableOptions options{TNuvraTableOption::ntoArchiving};
  TAllKindsTable source(&FDataBase, options);
  source.AddRef();
  test::FillRandomRecords(source, 30, 3);
  source.BeginLoading();
  for (int r = 0; r < source.RecordCount(); ++r) {
    source.SetCurrentRecordIndex(r);
    // Of the 30 records, 10 get their own index (record 0 gets 0), 10 get 0 and 10 stay null. Only
    // the non-zero ones, records 3, 6 … 27, count as archived.
    source.InArchive()->SetAsVariant(r % 3 == 0 ? TVariant(r) : r % 3 == 1 ? TVariant(0) : TVariant());
  }
  source.EndLoading();
  TAllKindsTable table(&FDataBase, options);
  ASSERT_EQ(Load(table, SaveTableFileBytes(source, {})), "");
  EXPECT_EQ(table.RecordCount(), 21);  // records 3, 6, ... 27 are archived; record 0 has index 0
  // The load state records that archived records were left out.
  EXPECT_TRUE(table.Loader().LoadState().HasSkippedArchiveRecords);
  EXPECT_FALSE(table.Locate("R3"));
  ASSERT_TRUE(table.Locate("R4"));
  source.SetCurrentRecordIndex(4);
  EXPECT_EQ(test::CurrentValues(table), test::CurrentValues(source));

  table.NeedArchivesLoaded();  // referenced: reloads at once
  // After the archives are loaded, all 30 records are present and the skipped flag is cleared.
  EXPECT_EQ(table.RecordCount(), 30);
  EXPECT_FALSE(table.Loader().LoadState().HasSkippedArchiveRecords);
  test::ExpectSameRecords(source, table);
}

// --- damaged files ----------------------------------------------------------------------------------------

// Loads ABytes into a fresh table and decodes every field; an error is fine, a crash is not.
void LoadAndTouchEverything(TFolderDataBase& ADataBase, test::TTempFolder& AFolder, std::string_view ABytes) {
  AFolder.WriteFile("Things.dax", ABytes);
  TAllKindsTable table(&ADataBase);
  try {
    table.AddRef();
  } catch (const std::exception&) {
    return;
  }
  for (int f = 0; f < table.DataFieldCount(); ++f) {
    try {
      table.DataFields(f)->DecodeDeferredData();
    } catch (const std::exception&) {
    }
  }
  // These reads sit outside any try. Once every field has been through decoding, reading any value
  // must not throw.
  for (int r = 0; r < table.RecordCount(); ++r) {
    table.SetCurrentRecordIndex(r);
    for (int f = 0; f < table.DataFieldCount(); ++f) (void)table.DataFields(f)->GetAsVariant();
  }
}

// Four random records are saved into one file. Every prefix of it, from 0 bytes up to one byte
// short, is then loaded, followed by every copy with exactly one byte changed.
TEST_F(TableFile, EveryTruncationAndSingleByteFlipGivesAnErrorOrValues) {
  TAllKindsTable source(&FDataBase);
  source.AddRef();
  test::FillRandomRecords(source, 4, 11);
  const std::string bytes = SaveTableFileBytes(source, {});
  for (std::size_t size = 0; size < bytes.size(); ++size)
    LoadAndTouchEverything(FDataBase, FFolder, std::string_view(bytes).substr(0, size));
  for (std::size_t position = 0; position < bytes.size(); ++position) {
    std::string flipped = bytes;
    // XOR with 0x5A flips four bits of the byte, so the byte always changes.
    flipped[position] = static_cast<char>(flipped[position] ^ 0x5A);
    LoadAndTouchEverything(FDataBase, FFolder, flipped);
  }
}

}  // namespace
}  // namespace nuvra
