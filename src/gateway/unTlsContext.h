#pragma once
// TTlsContext: the OpenSSL server context of a gateway that serves HTTPS itself, loaded from the settings'
// certificate chain and private key.

#include <openssl/ssl.h>

#include <memory>
#include <string>

namespace nuvra {

// Owns the SSL_CTX; every connection's SSL object is made from it.
class TTlsContext {
 public:
  // Throws when either file cannot be read or the key does not belong to the certificate.
  TTlsContext(const std::string& ACertificateFile, const std::string& AKeyFile);

  SSL_CTX* Handle() const { return FContext.get(); }

 private:
  std::unique_ptr<SSL_CTX, decltype(&SSL_CTX_free)> FContext;
};

}  // namespace nuvra
