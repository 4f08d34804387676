#pragma once
// TConnectionStream: one client connection as the HTTP library's stream, plain or TLS, whose every read and
// write waits at most its time-out and whose request head must arrive before a deadline.

#include <httplib.h>
#include <openssl/ssl.h>
#include <poll.h>

#include <array>
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace nuvra {

// Uses the socket (made non-blocking here; its owner closes it); owns the TLS state of the connection.
class TConnectionStream final : public httplib::Stream {
 public:
  using TClock = std::chrono::steady_clock;

  // ATls null: plain HTTP.
  TConnectionStream(int ASocket, SSL_CTX* ATls, TClock::duration AReadTimeout, TClock::duration AWriteTimeout);
  ~TConnectionStream() override;
  TConnectionStream(const TConnectionStream&) = delete;
  TConnectionStream& operator=(const TConnectionStream&) = delete;

  const std::string& RemoteAddress() const { return FRemoteAddress; }
  // Reads and writes fail once ADeadline has passed, until EndHead.
  void BeginHead(TClock::time_point ADeadline);
  void EndHead();
  bool HeadTimedOut() const { return FHeadTimedOut; }
  // The TLS handshake (nothing without TLS); false when it fails or does not end in time.
  bool AcceptTls();
  // Waits until a request's first bytes are here, or until AUntil or the head's deadline; AStopping is asked
  // between short waits.
  bool WaitForRequest(TClock::time_point AUntil, const std::function<bool()>& AStopping);

  bool is_readable() const override;
  bool is_writable() const override;
  ssize_t read(char* AData, size_t ASize) override;
  ssize_t write(const char* AData, size_t ASize) override;
  void get_remote_ip_and_port(std::string& AIp, int& APort) const override;
  void get_local_ip_and_port(std::string& AIp, int& APort) const override;
  socket_t socket() const override { return FSocket; }

 private:
  // Repeats AAttempt (a transfer's bytes, 0 at the end of the connection, or -1 with the poll events to
  // wait for before trying again, none when it failed) until it moves bytes, fails or time is up.
  template <class TAttempt>
  ssize_t Transfer(TAttempt AAttempt, TClock::duration ATimeout);
  ssize_t TryReceive(char* AData, std::size_t ASize, short& AWaitFor);
  ssize_t TrySend(const char* AData, std::size_t ASize, short& AWaitFor);
  short TlsWaitEvents(int AResult) const;
  bool HasBufferedData() const;
  bool WaitUntil(short AEvents, TClock::time_point AUntil) const;

  const int FSocket;
  const TClock::duration FReadTimeout;
  const TClock::duration FWriteTimeout;
  std::unique_ptr<SSL, decltype(&SSL_free)> FTls;
  std::string FRemoteAddress;
  int FRemotePort = 0;
  std::string FLocalAddress;
  int FLocalPort = 0;
  TClock::time_point FHeadDeadline = TClock::time_point::max();
  bool FHeadTimedOut = false;
  std::array<char, 4096> FBuffer{};  // received and not yet read: FBuffer[FBufferStart, FBufferEnd)
  std::size_t FBufferStart = 0;
  std::size_t FBufferEnd = 0;
};

}  // namespace nuvra
