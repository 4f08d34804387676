#pragma once
// The block framing of table files: compressed blocks (a length prefix and a zlib stream, with an empty input
// stored as nothing) and sealed blocks (a length prefix, a 16-byte digest prefix of the plaintext, and the
// plaintext encrypted with that prefix as IV, or in plain under the empty key text).

#include <cstddef>
#include <string>
#include <string_view>

#include "cuCodecStream.h"
#include "cuTableFileCrypto.h"
#include "cuZlib.h"

namespace nuvra {

// How a compressed block states its byte count: the current format writes WriteInt64Var, the older ones
// WriteIntVar ("By columns", "By columns v2") or a fixed signed 32-bit number ("By rows").
enum class TCompressedLengthForm { clfInt64Var, clfIntVar, clfInt32 };

// Writes the block of ABytes: the length of the zlib stream in AForm, then the stream; an empty ABytes is
// written as the length 0 and nothing else.
void WriteCompressedBlock(TCodecWriter& AStream, std::string_view ABytes,
                          TCompressedLengthForm AForm = TCompressedLengthForm::clfInt64Var);
// Reads a compressed block and returns its decompressed bytes. A length longer than the bytes left, or
// negative in the variable forms, fails with "Invalid file structure"; 0 (and, in the fixed form, anything
// below 1) is the empty block. Bad zlib data and output beyond AMaxSize raise ECompressionError.
std::string ReadCompressedBlock(TCodecReader& AStream, TCompressedLengthForm AForm = TCompressedLengthForm::clfInt64Var,
                                std::size_t AMaxSize = cDefaultMaxDecompressedSize);

// Writes APlain as a sealed block: WriteInt64Var of L, the first 16 bytes of the SHA-256 digest of APlain,
// and APlain through ACipher with those bytes as IV (L - 16 = the plaintext's length).
void WriteSealedBlock(TCodecWriter& AStream, std::string_view APlain, const TTableFileCipher& ACipher);
// The L bytes of the next sealed block, left sealed, as a view into AStream's buffer: 16 <= L <= the bytes
// left, else "Invalid file structure".
std::string_view ReadSealedBlockBytes(TCodecReader& AStream);
// The plaintext of the sealed block ABlock (its L bytes): fewer than 16 bytes fail with
// "Invalid file structure"; exactly 16 are the empty plaintext. The digest prefix is not compared.
std::string OpenSealedBlock(std::string_view ABlock, const TTableFileCipher& ACipher);
// ReadSealedBlockBytes and OpenSealedBlock in one step.
std::string ReadSealedBlock(TCodecReader& AStream, const TTableFileCipher& ACipher);

// The L bytes of a field block as the current format's loader takes them before deciding whether to open
// or keep them: WriteInt64Var of L, then L bytes; L <= 0 or beyond the bytes left fail with
// "Invalid file structure". The view points into AStream's buffer.
std::string_view ReadFieldBlockBytes(TCodecReader& AStream);

}  // namespace nuvra
