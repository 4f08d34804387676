#pragma once
// The bytes of a transaction file: a 4-byte signature and the zlib stream of the document's text, or, from
// other writers, the document's text alone.

#include <cstdint>
#include <string>
#include <string_view>

namespace nuvra {

class TKnot;

// The signature written before the compressed text, and the other one readers accept.
inline constexpr std::int32_t cTransactionSignature = 1000000000;
inline constexpr std::int32_t cTransactionSignatureAlt = 1000000001;
// The largest transaction file, and the largest document text a file may expand to; larger ones are refused
// as damaged.
inline constexpr std::size_t cMaxTransactionTextSize = std::size_t{256} << 20;

// The signature followed by the zlib stream (default level) of ADocument's text as UTF-8 with byte-order mark.
std::string EncodeTransactionFile(const TKnot& ADocument);

// Parses the bytes of a transaction file into ADocument. Raises "Invalid file structure" for a compressed
// document that does not parse, the localized "Invalid file header: N" for a text document that does not
// parse (N the first four bytes as a little-endian integer), and ECompressionError for a damaged stream.
void DecodeTransactionFile(std::string_view ABytes, TKnot& ADocument);

}  // namespace nuvra
