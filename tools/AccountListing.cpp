#include "AccountListing.h"

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "AccountDescription.h"
#include "AccountFieldValues.h"
#include "cuColumnCodec.h"
#include "cuException.h"
#include "cuID.h"
#include "cuSealedBlock.h"
#include "cuTableFileCrypto.h"
#include "unDataFiles.h"
#include "unNuvraTransaction.h"
#include "unTableFileContentID.h"
#include "unTableFileErrors.h"
#include "unTableFileHeader.h"
#include "unTableSaveFormats.h"
#include "unTransactionFileName.h"

namespace nuvra {

namespace {

namespace fs = std::filesystem;

std::string FileBytes(const std::string& AFileName) {
  std::ifstream in(AFileName, std::ios::binary);
  if (!in) throw Exception("cannot be read");
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

std::string PeriodText(const TDatePeriod& APeriod) {
  return (APeriod.Start == 0 ? std::string("begin") : FormatJsonDate(APeriod.Start)) + ".." +
         (APeriod.Finish == 0 ? std::string("open") : FormatJsonDate(APeriod.Finish));
}

// AText on one line: each line break (CR LF, CR or LF) becomes a space.
std::string OnOneLine(std::string_view AText) {
  std::string line;
  for (std::size_t i = 0; i < AText.size(); ++i) {
    if (AText[i] == '\r' && i + 1 < AText.size() && AText[i + 1] == '\n') continue;
    line += AText[i] == '\r' || AText[i] == '\n' ? ' ' : AText[i];
  }
  return line;
}

// Ends the listing line of the file AName with the reason it is damaged, and names the file with the reason on
// AErrors.
void ListDamaged(const std::string& AFolder, const std::string& AName, const std::exception& AReason,
                 std::ostream& AOut, std::ostream& AErrors) {
  const std::string reason = OnOneLine(AReason.what());
  AOut << "damaged: " << reason << "\n";
  AErrors << AFolder << AName << ": " << reason << "\n";
}

// Whether the current format's file is encrypted and how many records it holds, from its key text and
// header; its field blocks must fill the rest of the file exactly, as the loader will take them. The
// database identifier its header names is checked against ADataBaseID and adopted when that is empty, as the
// worker does.
std::string CurrentFormatDetails(std::string_view AFile, TID& ADataBaseID) {
  TCodecReader stream(AFile);
  ReadFormatVersion(stream);
  const std::string keyText = ReadUTF8String(stream);
  stream.ReadBytes(cDigestPrefixSize);
  const THeader header = THeader::FromPlaintext(ReadSealedBlock(stream, TTableFileCipher(keyText)));
  ADataBaseID = CheckFileDataBaseID(header.DataBaseID, ADataBaseID);
  if (header.RecordCount > 0)
    for (std::size_t i = 0; i < header.FieldNames().size(); ++i) ReadFieldBlockBytes(stream);
  if (!stream.AtEnd()) RaiseInvalidFileStructure();
  return std::string(keyText.empty() ? "plain" : "encrypted") + "  " + std::to_string(header.RecordCount) +
         (header.RecordCount == 1 ? " record" : " records");
}

// One line of a data file: name, format, period, records and content identifier.
std::string DataFileLine(const std::string& AFileName, const TDatePeriod& APeriod, TID& ADataBaseID) {
  const std::string bytes = FileBytes(AFileName);
  TCodecReader stream(bytes);
  const TNuvraTableSaveFormatClass* format = TableSaveFormats().GetFromStream(stream);
  if (format == nullptr) throw Exception("Invalid file header");
  const std::string details = format->Version == cByColumnsV3FormatVersion ? CurrentFormatDetails(bytes, ADataBaseID)
                                                                           : std::string("records not counted");
  return std::string(format->Description) + "  " + details + "  " + PeriodText(APeriod) + "  content " +
         GetContentIDFromFileBytes(bytes, *format);
}

// The table names that the data files of AFolder belong to.
std::set<std::string> DataFileTables(const std::string& AFolder) {
  std::set<std::string> tables;
  for (const auto& entry : fs::directory_iterator(AFolder)) {
    const std::string name = entry.path().filename().string();
    std::string table;
    TDateTime from = 0;
    if (entry.path().extension() == ".dax" && GetInfoByServerFileName(name, table, from)) tables.insert(table);
  }
  return tables;
}

int ListDataFiles(const std::string& AFolder, TID& ADataBaseID, std::ostream& AOut, std::ostream& AErrors) {
  int damaged = 0;
  AOut << "Data files:\n";
  for (const std::string& table : DataFileTables(AFolder)) {
    TNuvraDataFiles files(AFolder, table);
    for (int i = 0; i < files.Count(); ++i) {
      const std::string name = files.Files(i).ServerFileName();
      AOut << "  " << name << "  ";
      try {
        AOut << DataFileLine(AFolder + name, files.Files(i).Period(), ADataBaseID) << "\n";
      } catch (const std::exception& E) {
        ListDamaged(AFolder, name, E, AOut, AErrors);
        ++damaged;
      }
    }
  }
  return damaged;
}

// Each transaction file is read as the worker reads it before applying it, for the database ADataBaseID.
int ListTransactionFiles(const std::string& AFolder, const TID& ADataBaseID, std::ostream& AOut,
                         std::ostream& AErrors) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(AFolder))
    if (IsTransactionFileName(entry.path().filename().string())) names.insert(entry.path().filename().string());
  AOut << "Transaction files:\n";
  if (names.empty()) AOut << "  (none)\n";
  int damaged = 0;
  for (const std::string& name : names) {
    AOut << "  " << name << "  " << fs::file_size(AFolder + name) << " bytes";
    try {
      TNuvraTransaction().LoadFromFile(AFolder + name, ADataBaseID);
      AOut << "\n";
    } catch (const std::exception& E) {
      AOut << "  ";
      ListDamaged(AFolder, name, E, AOut, AErrors);
      ++damaged;
    }
  }
  return damaged;
}

}  // namespace

int ListAccount(const std::string& AFolder, std::ostream& AOut, std::ostream& AErrors) {
  std::error_code error;
  if (!fs::is_directory(AFolder, error)) RaiseAt(AFolder, "no such account folder");
  const std::string folder = AFolder.ends_with('/') ? AFolder : AFolder + "/";
  // The database identifier is the one the data files name, as the worker adopts it while it reads them.
  TID dataBaseID;
  const int damaged = ListDataFiles(folder, dataBaseID, AOut, AErrors);
  return damaged + ListTransactionFiles(folder, dataBaseID, AOut, AErrors);
}

}  // namespace nuvra
