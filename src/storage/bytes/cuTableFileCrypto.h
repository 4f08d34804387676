#pragma once
// Digests and the cipher of table files: SHA-256 (whole, 16-byte prefix, lowercase hex) and AES-256 with a
// CBC body and an 8-bit CFB tail, keyed by the SHA-256 digest of a key text.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace nuvra {

constexpr std::size_t cSha256Size = 32;
constexpr std::size_t cDigestPrefixSize = 16;  // checksum fields and sealed-block prefixes keep this much
constexpr std::size_t cCipherBlockSize = 16;

using TSha256Digest = std::array<std::uint8_t, cSha256Size>;
using TDigestPrefix = std::array<std::uint8_t, cDigestPrefixSize>;
using TCipherIV = std::array<std::uint8_t, cCipherBlockSize>;

TSha256Digest Sha256(std::string_view ABytes);
// The first 16 bytes of the SHA-256 digest of ABytes.
TDigestPrefix Sha256Prefix(std::string_view ABytes);
// The SHA-256 digest of ABytes as 64 lowercase hex digits.
std::string Sha256Hex(std::string_view ABytes);

// The cipher of one key text. The AES-256 key is the SHA-256 digest of the key text's UTF-8 bytes; the empty
// key text means no encryption (IsPlain): the file formats then store their data as it is, and Encrypt and
// Decrypt return their input unchanged.
// Data is encrypted in CBC mode without padding; a final partial block is encrypted in 8-bit CFB mode whose
// shift register starts as the last CBC ciphertext block (the IV when there is no full block), so the
// ciphertext is exactly as long as the plaintext.
class TTableFileCipher {
 public:
  explicit TTableFileCipher(std::string_view AKeyText);

  bool IsPlain() const { return FPlain; }
  std::string Encrypt(std::string_view APlain, const TCipherIV& AIV) const;
  std::string Decrypt(std::string_view ACipher, const TCipherIV& AIV) const;

 private:
  std::string Transform(std::string_view AInput, const TCipherIV& AIV, bool AEncrypt) const;

  bool FPlain;
  TSha256Digest FKey;
};

// The older formats encrypt the whole rest of a file behind a 16-byte IV: the plaintext of AData (IV, then
// ciphertext) under ACipher, or AData itself when the cipher is plain. Fewer than 16 bytes under a real key
// raise the stream's read error.
std::string DecryptBehindIV(std::string_view AData, const TTableFileCipher& ACipher);

}  // namespace nuvra
