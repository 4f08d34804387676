#pragma once
// TGatewayServer: the gateway's HTTP server, which serves each connection itself: a request's line and headers
// must arrive within a total time, one client address holds a limited number of connections, and with a
// certificate every connection is TLS.

#include <httplib.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "unConnectionCount.h"
#include "unTlsContext.h"

namespace nuvra {

class TConnectionStream;

struct TGatewayServerOptions {
  std::chrono::seconds HeaderTimeout;
  std::size_t MaxConnectionsPerAddress;
  std::vector<std::string> UncappedAddresses;  // trusted proxies: every client behind one shares its address
  std::string CertificateFile;                 // with CertificateKeyFile: HTTPS; both empty: HTTP
  std::string CertificateKeyFile;
};

// Routes, time-outs and the listening loop are the library's; owns the TLS context when it serves HTTPS.
class TGatewayServer final : public httplib::Server {
 public:
  // Throws when a certificate is named and cannot be loaded.
  explicit TGatewayServer(const TGatewayServerOptions& AOptions);

  bool ServesTls() const { return FTls != nullptr; }

 private:
  bool process_and_close_socket(socket_t ASocket) override;
  bool ServeRequests(TConnectionStream& AStream);
  bool IsStopping() const;

  const std::chrono::seconds FHeaderTimeout;
  TConnectionCount FConnections;
  const std::unique_ptr<TTlsContext> FTls;  // null: plain HTTP
};

}  // namespace nuvra
