/*
 * Builds the server's SSL_CTX with TLS 1.2 at least and no compression or renegotiation, then
 * loads the certificate chain and its key and checks that they match. The first failure throws
 * std::runtime_error with OpenSSL's reason.
 */
#include "unTlsContext.h"

#include <openssl/err.h>

#include <stdexcept>

namespace nuvra {

namespace {

[[noreturn]] void ThrowTlsError(const std::string& AWhat) {
  char reason[256] = {};
  // Takes the earliest queued OpenSSL error and clears the rest, so a later failure on this thread
  // reports its own reason.
  ERR_error_string_n(ERR_get_error(), reason, sizeof(reason));
  ERR_clear_error();
  throw std::runtime_error(AWhat + ": " + reason);
}

}  // namespace

TTlsContext::TTlsContext(const std::string& ACertificateFile, const std::string& AKeyFile)
    : FContext(SSL_CTX_new(TLS_server_method()), &SSL_CTX_free) {
  // A throw after FContext is made frees the context through SSL_CTX_free, since the member is
  // already constructed.
  if (!FContext) ThrowTlsError("The TLS context could not be made");
  SSL_CTX_set_min_proto_version(FContext.get(), TLS1_2_VERSION);
  SSL_CTX_set_options(FContext.get(), SSL_OP_NO_COMPRESSION | SSL_OP_NO_RENEGOTIATION);
  if (SSL_CTX_use_certificate_chain_file(FContext.get(), ACertificateFile.c_str()) != 1)
    ThrowTlsError("The certificate " + ACertificateFile + " could not be read");
  if (SSL_CTX_use_PrivateKey_file(FContext.get(), AKeyFile.c_str(), SSL_FILETYPE_PEM) != 1)
    ThrowTlsError("The certificate's key " + AKeyFile + " could not be read");
  if (SSL_CTX_check_private_key(FContext.get()) != 1)
    ThrowTlsError("The key " + AKeyFile + " does not belong to the certificate " + ACertificateFile);
}

}  // namespace nuvra
