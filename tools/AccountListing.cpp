#include "AccountListing.h"

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "AccountDescription.h"
#include "AccountFieldValues.h"
#include "cuColumnCodec.h"
#include "cuException.h"
#include "cuSealedBlock.h"
#include "cuTableFileCrypto.h"
#include "unDataFiles.h"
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

// Whether the current format's file is encrypted and how many records it holds, from its key text and
// header; its field blocks must fill the rest of the file exactly, as the loader will take them.
std::string CurrentFormatDetails(std::string_view AFile) {
  TCodecReader stream(AFile);
  ReadFormatVersion(stream);
  const std::string keyText = ReadUTF8String(stream);
  stream.ReadBytes(cDigestPrefixSize);
  const THeader header = THeader::FromPlaintext(ReadSealedBlock(stream, TTableFileCipher(keyText)));
  if (header.RecordCount > 0)
    for (std::size_t i = 0; i < header.FieldNames().size(); ++i) ReadFieldBlockBytes(stream);
  if (!stream.AtEnd()) RaiseInvalidFileStructure();
  return std::string(keyText.empty() ? "plain" : "encrypted") + "  " + std::to_string(header.RecordCount) +
         (header.RecordCount == 1 ? " record" : " records");
}

// One line of a data file: name, format, period, records and content identifier.
std::string DataFileLine(const std::string& AFileName, const TDatePeriod& APeriod) {
  const std::string bytes = FileBytes(AFileName);
  TCodecReader stream(bytes);
  const TNuvraTableSaveFormatClass* format = TableSaveFormats().GetFromStream(stream);
  if (format == nullptr) throw Exception("Invalid file header");
  const std::string details =
      format->Version == cByColumnsV3FormatVersion ? CurrentFormatDetails(bytes) : std::string("records not counted");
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

int ListDataFiles(const std::string& AFolder, std::ostream& AOut, std::ostream& AErrors) {
  int damaged = 0;
  AOut << "Data files:\n";
  for (const std::string& table : DataFileTables(AFolder)) {
    TNuvraDataFiles files(AFolder, table);
    for (int i = 0; i < files.Count(); ++i) {
      const std::string name = files.Files(i).ServerFileName();
      AOut << "  " << name << "  ";
      try {
        AOut << DataFileLine(AFolder + name, files.Files(i).Period()) << "\n";
      } catch (const std::exception& E) {
        AOut << "damaged: " << E.what() << "\n";
        AErrors << AFolder << name << ": " << E.what() << "\n";
        ++damaged;
      }
    }
  }
  return damaged;
}

void ListTransactionFiles(const std::string& AFolder, std::ostream& AOut) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(AFolder))
    if (IsTransactionFileName(entry.path().filename().string())) names.insert(entry.path().filename().string());
  AOut << "Transaction files:\n";
  if (names.empty()) AOut << "  (none)\n";
  for (const std::string& name : names) AOut << "  " << name << "  " << fs::file_size(AFolder + name) << " bytes\n";
}

}  // namespace

int ListAccount(const std::string& AFolder, std::ostream& AOut, std::ostream& AErrors) {
  std::error_code error;
  if (!fs::is_directory(AFolder, error)) RaiseAt(AFolder, "no such account folder");
  const std::string folder = AFolder.ends_with('/') ? AFolder : AFolder + "/";
  const int damaged = ListDataFiles(folder, AOut, AErrors);
  ListTransactionFiles(folder, AOut);
  return damaged;
}

}  // namespace nuvra
