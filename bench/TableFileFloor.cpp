/*
 * Measures the least that loading stored data can cost: it reads whole files, opens and inflates
 * every block of a table file or decodes a transaction file, and keeps nothing but a byte or
 * action count, which callers pass to the benchmark so the work is not optimised away.
 */
#include "TableFileFloor.h"

#include "cuCodecStream.h"
#include "cuColumnCodec.h"
#include "cuFileBytes.h"
#include "cuKnot.h"
#include "cuSealedBlock.h"
#include "cuTableFileCrypto.h"
#include "unDataFiles.h"
#include "unFieldBlockPlaintext.h"
#include "unNuvraTable.h"
#include "unNuvraTableLoading.h"
#include "unTableSaveFormats.h"
#include "unTransactionFileFormat.h"

namespace nuvra::bench {

std::vector<std::string> DataFilePaths(TNuvraTable& ATable) {
  TNuvraDataFiles& files = ATable.Loader().DataFiles();
  std::vector<std::string> paths;
  for (int i = 0; i < files.Count(); ++i) paths.push_back(files.Files(i).LocalFileName());
  return paths;
}

std::int64_t ReadAndInflateTableFile(const std::string& AFileName) {
  const std::string bytes = ReadFileBytes(AFileName);
  TCodecReader reader(bytes);
  ReadFormatVersion(reader);
  const TTableFileCipher cipher(ReadUTF8String(reader));
  // The digest prefix is skipped unread. Only the sealed header block is then opened, followed by
  // field blocks one after another until the bytes run out. The header adds its whole plaintext to
  // the count; each field block adds only its column data, once split.
  reader.ReadBytes(cDigestPrefixSize);
  auto plainBytes = static_cast<std::int64_t>(ReadSealedBlock(reader, cipher).size());
  while (!reader.AtEnd()) {
    const TFieldBlockParts parts = SplitFieldBlockPlaintext(OpenSealedBlock(ReadFieldBlockBytes(reader), cipher));
    plainBytes += static_cast<std::int64_t>(parts.ColumnData.size());
  }
  return plainBytes;
}

std::int64_t ReadAndInflateTableFiles(const std::vector<std::string>& AFileNames) {
  std::int64_t plainBytes = 0;
  for (const std::string& fileName : AFileNames) plainBytes += ReadAndInflateTableFile(fileName);
  return plainBytes;
}

int ReadAndDecodeTransactionFile(const std::string& AFileName) {
  TKnot document;
  DecodeTransactionFile(ReadFileBytes(AFileName), document);
  return static_cast<int>(document.KnotCount());
}

}  // namespace nuvra::bench
