#pragma once
// zlib streams (RFC 1950, 15-bit window): compression and bounded decompression.

#include <cstddef>
#include <string>
#include <string_view>

namespace nuvra {

// Largest output ZlibDecompress produces unless the caller allows less or more.
constexpr std::size_t cDefaultMaxDecompressedSize = std::size_t(1) << 30;

// The zlib stream of ABytes at ALevel (0 to 9; -1 is zlib's default level), in a buffer trimmed to its size.
std::string ZlibCompress(std::string_view ABytes, int ALevel = -1);

// The bytes of the zlib stream APacked, which must be exactly one complete stream. Bad data, a stream that
// ends early or is followed by other bytes, and output beyond AMaxSize raise ECompressionError; the output
// grows with what the stream really yields, never with a size the input claims.
std::string ZlibDecompress(std::string_view APacked, std::size_t AMaxSize = cDefaultMaxDecompressedSize);

}  // namespace nuvra
