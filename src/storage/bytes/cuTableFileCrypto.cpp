/*
 * Computes SHA-256 digests through OpenSSL and implements the table-file cipher on top of EVP.
 * Transform splits its input into a CBC run of whole 16-byte blocks and a CFB-8 tail, and runs
 * both through RunCipher, which creates a fresh context on each call. A TTableFileCipher holds
 * only its key digest and a plain flag, so one instance can serve any number of Encrypt and
 * Decrypt calls. DecryptBehindIV adds the older formats' IV-first layout on top of Decrypt.
 */
#include "cuTableFileCrypto.h"

#include <openssl/evp.h>
#include <openssl/sha.h>

#include <algorithm>
#include <climits>
#include <memory>

#include "cuCodecStream.h"
#include "cuException.h"
#include "cuHexText.h"

namespace nuvra {

namespace {

const std::uint8_t* BytesOf(std::string_view AText) { return reinterpret_cast<const std::uint8_t*>(AText.data()); }

// Largest piece handed to one EVP call (whose lengths are int); a whole number of cipher blocks.
constexpr std::size_t MaxPieceSize = (INT_MAX / cCipherBlockSize) * cCipherBlockSize;

struct TCipherContextFree {
  void operator()(EVP_CIPHER_CTX* AContext) const { EVP_CIPHER_CTX_free(AContext); }
};
using TCipherContext = std::unique_ptr<EVP_CIPHER_CTX, TCipherContextFree>;

[[noreturn]] void RaiseCipherError() { throw Exception("Table file cipher failure"); }

void Check(int AResult) {
  if (AResult != 1) RaiseCipherError();
}

// Runs AInput through the cipher AMode (padding off) into AOutput, which holds as many bytes.
void RunCipher(const EVP_CIPHER* AMode, const TSha256Digest& AKey, const std::uint8_t* AIV, bool AEncrypt,
               std::string_view AInput, std::uint8_t* AOutput) {
  TCipherContext context(EVP_CIPHER_CTX_new());
  if (!context) RaiseCipherError();
  // Padding is turned off so the output length equals the input length; Transform hands CBC only
  // whole blocks, and CFB-8 needs no padding.
  Check(EVP_CipherInit_ex(context.get(), AMode, nullptr, AKey.data(), AIV, AEncrypt ? 1 : 0));
  Check(EVP_CIPHER_CTX_set_padding(context.get(), 0));
  for (std::size_t done = 0; done < AInput.size();) {
    const std::size_t piece = std::min(MaxPieceSize, AInput.size() - done);
    int written = 0;
    Check(EVP_CipherUpdate(context.get(), AOutput + done, &written, BytesOf(AInput) + done, static_cast<int>(piece)));
    // An update that writes fewer bytes than it was given would leave part of AOutput unfilled, so
    // it is treated as a failure.
    if (static_cast<std::size_t>(written) != piece) RaiseCipherError();
    done += piece;
  }
  int written = 0;
  // With padding off the final call must emit nothing, which is why it may point at the end of
  // AOutput.
  Check(EVP_CipherFinal_ex(context.get(), AOutput + AInput.size(), &written));
  if (written != 0) RaiseCipherError();
}

}  // namespace

TSha256Digest Sha256(std::string_view ABytes) {
  TSha256Digest digest;
  SHA256(BytesOf(ABytes), ABytes.size(), digest.data());
  return digest;
}

TDigestPrefix Sha256Prefix(std::string_view ABytes) {
  const TSha256Digest digest = Sha256(ABytes);
  TDigestPrefix prefix;
  std::copy_n(digest.begin(), prefix.size(), prefix.begin());
  return prefix;
}

std::string Sha256Hex(std::string_view ABytes) {
  const TSha256Digest digest = Sha256(ABytes);
  return BytesToHex({reinterpret_cast<const char*>(digest.data()), digest.size()}, THexCase::hcLower);
}

// The key digest is computed even for the empty key text, but FPlain makes Transform return its
// input before the key is used.
TTableFileCipher::TTableFileCipher(std::string_view AKeyText) : FPlain(AKeyText.empty()), FKey(Sha256(AKeyText)) {}

std::string TTableFileCipher::Encrypt(std::string_view APlain, const TCipherIV& AIV) const {
  return Transform(APlain, AIV, true);
}

std::string TTableFileCipher::Decrypt(std::string_view ACipher, const TCipherIV& AIV) const {
  return Transform(ACipher, AIV, false);
}

// The CBC part covers the whole blocks; the CFB-8 tail continues from the last ciphertext block, which is in
// the output when encrypting and in the input when decrypting.
std::string TTableFileCipher::Transform(std::string_view AInput, const TCipherIV& AIV, bool AEncrypt) const {
  if (FPlain) return std::string(AInput);
  std::string output(AInput.size(), '\0');
  auto* out = reinterpret_cast<std::uint8_t*>(output.data());
  // Example: 37 input bytes give a 32-byte CBC body and a 5-byte CFB-8 tail; 10 bytes give no
  // body, and the tail starts from the IV.
  const std::size_t bodySize = AInput.size() - AInput.size() % cCipherBlockSize;
  if (bodySize > 0) RunCipher(EVP_aes_256_cbc(), FKey, AIV.data(), AEncrypt, AInput.substr(0, bodySize), out);
  if (bodySize == AInput.size()) return output;
  const std::uint8_t* shiftRegister = AIV.data();
  // The register is the body's last ciphertext block, bytes 16 to 31 in the 37-byte example. It
  // sits in the output when encrypting and in the input when decrypting, so both directions start
  // the tail from the same block.
  if (bodySize > 0) shiftRegister = (AEncrypt ? out : BytesOf(AInput)) + bodySize - cCipherBlockSize;
  RunCipher(EVP_aes_256_cfb8(), FKey, shiftRegister, AEncrypt, AInput.substr(bodySize), out + bodySize);
  return output;
}

std::string DecryptBehindIV(std::string_view AData, const TTableFileCipher& ACipher) {
  if (ACipher.IsPlain()) return std::string(AData);
  // Only a real key needs the leading IV; the plain case has already returned without any size
  // check.
  if (AData.size() < cCipherBlockSize) TCodecReader::RaiseReadError();
  TCipherIV iv;
  std::copy_n(BytesOf(AData), iv.size(), iv.begin());
  return ACipher.Decrypt(AData.substr(cCipherBlockSize), iv);
}

}  // namespace nuvra
