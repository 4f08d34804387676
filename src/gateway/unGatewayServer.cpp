#include "unGatewayServer.h"

#include <sys/socket.h>
#include <unistd.h>

#include "cuScopeGuard.h"
#include "unConnectionStream.h"

namespace nuvra {

namespace {

std::unique_ptr<TTlsContext> LoadTls(const TGatewayServerOptions& AOptions) {
  if (AOptions.CertificateFile.empty() && AOptions.CertificateKeyFile.empty()) return nullptr;
  return std::make_unique<TTlsContext>(AOptions.CertificateFile, AOptions.CertificateKeyFile);
}

}  // namespace

TGatewayServer::TGatewayServer(const TGatewayServerOptions& AOptions)
    : FHeaderTimeout(AOptions.HeaderTimeout),
      FConnections(AOptions.MaxConnectionsPerAddress, AOptions.UncappedAddresses),
      FTls(LoadTls(AOptions)) {}

// A connection of an address that has its most open is closed at once; others are served until the client
// closes, keeps silent or is too slow with a request's head, or the server stops.
bool TGatewayServer::process_and_close_socket(socket_t ASocket) {
  const TScopeExit closeSocket([ASocket] {
    ::shutdown(ASocket, SHUT_RDWR);
    ::close(ASocket);
  });
  TConnectionStream stream(ASocket, FTls ? FTls->Handle() : nullptr,
                           std::chrono::seconds(read_timeout_sec_) + std::chrono::microseconds(read_timeout_usec_),
                           std::chrono::seconds(write_timeout_sec_) + std::chrono::microseconds(write_timeout_usec_));
  const std::string& address = stream.RemoteAddress();
  if (!FConnections.Enter(address)) return false;
  const TScopeExit leave([&] { FConnections.Leave(address); });
  return ServeRequests(stream);
}

// The head of each request (for the first, the TLS handshake too) must arrive within the header time-out,
// counted from when the connection is taken up or the previous answer has been sent.
bool TGatewayServer::ServeRequests(TConnectionStream& AStream) {
  using TClock = TConnectionStream::TClock;
  AStream.BeginHead(TClock::now() + FHeaderTimeout);
  if (!AStream.AcceptTls()) return false;
  bool served = false;
  for (std::size_t left = keep_alive_max_count_; left > 0; --left) {
    const TClock::time_point idleEnd = TClock::now() + std::chrono::seconds(keep_alive_timeout_sec_);
    if (!AStream.WaitForRequest(idleEnd, [this] { return IsStopping(); })) break;
    bool closed = false;
    served = process_request(AStream, left == 1, closed, [&AStream](httplib::Request&) { AStream.EndHead(); });
    if (!served || closed || AStream.HeadTimedOut()) break;
    AStream.BeginHead(TClock::now() + FHeaderTimeout);
  }
  return served;
}

bool TGatewayServer::IsStopping() const { return svr_sock_ == INVALID_SOCKET; }

}  // namespace nuvra
