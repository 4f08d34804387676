/*
 * Wraps zlib's one-shot compress2 for writing and a streaming inflate loop for reading.
 * Decompression never relies on a declared size, and it stops as soon as the output would pass the
 * caller's limit.
 */
#include "cuZlib.h"

#include <zlib.h>

#include <algorithm>
#include <climits>
#include <memory>

#include "cuException.h"

namespace nuvra {

namespace {

[[noreturn]] void RaiseZlibError(int ACode) {
  throw ECompressionError(std::string("zlib error ") + std::to_string(ACode) + ": " + zError(ACode));
}

// Feeds at most UINT_MAX bytes per call, since zlib counts in uInt.
uInt PieceSize(std::size_t ALeft) { return static_cast<uInt>(std::min<std::size_t>(ALeft, UINT_MAX)); }

struct TInflateEnd {
  void operator()(z_stream* AStream) const { inflateEnd(AStream); }
};

}  // namespace

std::string ZlibCompress(std::string_view ABytes, int ALevel) {
  // compressBound gives the worst-case size; compress2 lowers size to the real stream length, and
  // the buffer is then cut to that length.
  uLongf size = compressBound(static_cast<uLong>(ABytes.size()));
  std::string packed(size, '\0');
  const int code = compress2(reinterpret_cast<Bytef*>(packed.data()), &size,
                             reinterpret_cast<const Bytef*>(ABytes.data()), static_cast<uLong>(ABytes.size()), ALevel);
  if (code != Z_OK) RaiseZlibError(code);
  packed.resize(size);
  packed.shrink_to_fit();
  return packed;
}

std::string ZlibDecompress(std::string_view APacked, std::size_t AMaxSize) {
  z_stream stream{};
  if (const int code = inflateInit(&stream); code != Z_OK) RaiseZlibError(code);
  // The guard calls inflateEnd on every exit, including each throw below.
  const std::unique_ptr<z_stream, TInflateEnd> guard(&stream);
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(APacked.data()));
  std::size_t inputLeft = APacked.size();
  std::string output;
  char buffer[65536];
  for (;;) {
    const uInt fed = PieceSize(inputLeft);
    stream.avail_in = fed;
    stream.next_out = reinterpret_cast<Bytef*>(buffer);
    stream.avail_out = sizeof buffer;
    const int code = inflate(&stream, Z_NO_FLUSH);
    // Subtracts what inflate consumed from this piece. next_in has advanced only past the consumed
    // bytes, so the rest is fed again on the next pass.
    inputLeft -= fed - stream.avail_in;
    const std::size_t produced = sizeof buffer - stream.avail_out;
    // Z_BUF_ERROR means inflate could make no progress, which here happens when the input runs out
    // before the stream ends, so it is reported as a data error.
    if (code != Z_OK && code != Z_STREAM_END) RaiseZlibError(code == Z_BUF_ERROR ? Z_DATA_ERROR : code);
    // output.size() never exceeds AMaxSize, so this subtraction cannot wrap.
    if (produced > AMaxSize - output.size()) {
      throw ECompressionError("zlib error: data exceeds " + std::to_string(AMaxSize) + " bytes");
    }
    output.append(buffer, produced);
    if (code == Z_STREAM_END) break;
  }
  // Input left after Z_STREAM_END is trailing data, which the one-complete-stream rule rejects.
  if (inputLeft != 0) RaiseZlibError(Z_DATA_ERROR);
  return output;
}

}  // namespace nuvra
