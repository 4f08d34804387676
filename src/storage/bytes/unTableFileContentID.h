#pragma once
// Content identifiers of table files: lowercase hex SHA-256 digests of the part of a file that holds the
// records, so that files with the same records under another key or header compare equal.

#include <string>
#include <string_view>

#include "unTableSaveFormats.h"

namespace nuvra {

// The content identifier of AData, the bytes of a file of the format AFormat after its version number:
// - "By columns v3": the digest (64 digits) of everything after the key text, the checksum and the header
//   block;
// - "By columns v2": the same after the key text, the decryption of the rest, the checksum and the header's
//   compressed block;
// - "By columns" and "By rows": the digest of the decompressed data block after its header text, followed by
//   the digest of the decompressed text block (128 digits).
// Damaged data fails with "Invalid file structure", the stream's read error or the decompressor's error.
std::string GetContentIDFromData(std::string_view AData, const TNuvraTableSaveFormatClass& AFormat);

// The content identifier of a whole file (version number included) that must be of the format AFormat;
// another version fails with "Invalid file format".
std::string GetContentIDFromFileBytes(std::string_view AFile, const TNuvraTableSaveFormatClass& AFormat);
// GetContentIDFromFileBytes of the file AFileName, read whole into memory.
std::string GetContentIDFromFile(const std::string& AFileName, const TNuvraTableSaveFormatClass& AFormat);

}  // namespace nuvra
