/*
 * Wraps a non-blocking socket, with an optional OpenSSL session, as the HTTP library's stream. The
 * TLS handshake, each read and each write go through Transfer. Transfer repeats a non-blocking
 * attempt and polls for the events it asks for, until the call's time-out or the head deadline,
 * whichever is first. BeginHead sets that deadline and EndHead lifts it. Once a wait ends past the
 * deadline, FHeadTimedOut stays set and every later transfer, and is_writable, fails.
 */
#include "unConnectionStream.h"

#include <fcntl.h>
#include <netdb.h>
#include <openssl/err.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>

namespace nuvra {

namespace {

// WaitForRequest polls in slices no longer than this, so AStopping is asked about ten times a
// second.
constexpr auto cStopCheckInterval = std::chrono::milliseconds(100);

// The numeric address and port of a socket's end (APeer: the client's, else ours); empty when unknown.
void SocketEnd(int ASocket, bool APeer, std::string& AIp, int& APort) {
  sockaddr_storage address{};
  socklen_t length = sizeof(address);
  const int named = APeer ? ::getpeername(ASocket, reinterpret_cast<sockaddr*>(&address), &length)
                          : ::getsockname(ASocket, reinterpret_cast<sockaddr*>(&address), &length);
  char host[NI_MAXHOST] = {};
  char port[NI_MAXSERV] = {};
  // When either call fails, AIp and APort keep their values, which the constructor leaves empty
  // and 0.
  if (named != 0 || ::getnameinfo(reinterpret_cast<sockaddr*>(&address), length, host, sizeof(host), port, sizeof(port),
                                  NI_NUMERICHOST | NI_NUMERICSERV) != 0)
    return;
  AIp = host;
  APort = std::atoi(port);
}

// EINTR is treated like would-block: the attempt is made again after a wait.
bool WouldBlock(int AError) { return AError == EAGAIN || AError == EWOULDBLOCK || AError == EINTR; }

// SSL_read and SSL_write take an int length; a larger request moves at most INT_MAX bytes and the
// caller sees a short count.
int ClampToInt(std::size_t ASize) { return static_cast<int>(std::min<std::size_t>(ASize, INT_MAX)); }

}  // namespace

TConnectionStream::TConnectionStream(int ASocket, SSL_CTX* ATls, TClock::duration AReadTimeout,
                                     TClock::duration AWriteTimeout)
    : FSocket(ASocket),
      FReadTimeout(AReadTimeout),
      FWriteTimeout(AWriteTimeout),
      FTls(ATls ? SSL_new(ATls) : nullptr, &SSL_free) {
  ::fcntl(FSocket, F_SETFL, ::fcntl(FSocket, F_GETFL) | O_NONBLOCK);
  if (FTls) SSL_set_fd(FTls.get(), FSocket);
  SocketEnd(FSocket, true, FRemoteAddress, FRemotePort);
  SocketEnd(FSocket, false, FLocalAddress, FLocalPort);
}

// A TLS connection says that it ends (one attempt, no wait), so the client can tell the end from a cut.
TConnectionStream::~TConnectionStream() {
  // Only after a completed handshake; a single call that does not wait for the client's closing
  // message.
  if (FTls && SSL_is_init_finished(FTls.get())) SSL_shutdown(FTls.get());
}

void TConnectionStream::BeginHead(TClock::time_point ADeadline) { FHeadDeadline = ADeadline; }

void TConnectionStream::EndHead() { FHeadDeadline = TClock::time_point::max(); }

bool TConnectionStream::AcceptTls() {
  if (!FTls) return true;
  return Transfer(
             [this](short& AWaitFor) -> ssize_t {
               ERR_clear_error();
               const int result = SSL_accept(FTls.get());
               if (result == 1) return 1;
               // A failed handshake leaves no events, so Transfer returns -1 and AcceptTls gives
               // false.
               AWaitFor = TlsWaitEvents(result);
               return -1;
             },
             FReadTimeout) > 0;
}

bool TConnectionStream::WaitForRequest(TClock::time_point AUntil, const std::function<bool()>& AStopping) {
  // Bytes already in FBuffer or decrypted inside the TLS session would not wake poll, so they
  // count as a request at once.
  if (HasBufferedData()) return true;
  const TClock::time_point until = std::min(AUntil, FHeadDeadline);
  while (!AStopping()) {
    const TClock::time_point now = TClock::now();
    if (now >= until) return false;
    // For example, with AUntil two seconds away and no stop, about twenty polls of at most 100 ms
    // each.
    if (WaitUntil(POLLIN, std::min(until, now + cStopCheckInterval))) return true;
  }
  return false;
}

bool TConnectionStream::is_readable() const {
  return HasBufferedData() || WaitUntil(POLLIN, std::min(TClock::now() + FReadTimeout, FHeadDeadline));
}

bool TConnectionStream::is_writable() const {
  return !FHeadTimedOut && WaitUntil(POLLOUT, TClock::now() + FWriteTimeout);
}

ssize_t TConnectionStream::read(char* AData, size_t ASize) {
  if (FBufferStart == FBufferEnd) {
    // A read of at least the buffer's size receives straight into the caller's memory, skipping
    // the copy.
    if (ASize >= FBuffer.size())
      return Transfer([&](short& AWaitFor) { return TryReceive(AData, ASize, AWaitFor); }, FReadTimeout);
    const ssize_t received = Transfer(
        [this](short& AWaitFor) { return TryReceive(FBuffer.data(), FBuffer.size(), AWaitFor); }, FReadTimeout);
    // End (0) or failure (-1) is passed on and the buffer stays empty.
    if (received <= 0) return received;
    FBufferStart = 0;
    FBufferEnd = static_cast<std::size_t>(received);
  }
  // For example, 4096 buffered bytes and ASize 100: 100 are copied and FBufferStart becomes 100.
  const std::size_t taken = std::min(ASize, FBufferEnd - FBufferStart);
  std::memcpy(AData, FBuffer.data() + FBufferStart, taken);
  FBufferStart += taken;
  return static_cast<ssize_t>(taken);
}

ssize_t TConnectionStream::write(const char* AData, size_t ASize) {
  return Transfer([&](short& AWaitFor) { return TrySend(AData, ASize, AWaitFor); }, FWriteTimeout);
}

void TConnectionStream::get_remote_ip_and_port(std::string& AIp, int& APort) const {
  AIp = FRemoteAddress;
  APort = FRemotePort;
}

void TConnectionStream::get_local_ip_and_port(std::string& AIp, int& APort) const {
  AIp = FLocalAddress;
  APort = FLocalPort;
}

template <class TAttempt>
ssize_t TConnectionStream::Transfer(TAttempt AAttempt, TClock::duration ATimeout) {
  // Computed once, so every retry of one call shares one budget: with a 5 s time-out and the head
  // deadline 2 s away, waiting ends after 2 s.
  const TClock::time_point until = std::min(TClock::now() + ATimeout, FHeadDeadline);
  while (!FHeadTimedOut) {
    short waitFor = 0;
    const ssize_t moved = AAttempt(waitFor);
    // Bytes moved, the end of the connection (0), or a failure with no events to wait for is
    // returned at once.
    if (moved >= 0 || waitFor == 0) return moved;
    if (!WaitUntil(waitFor, until)) {
      // Set only when the head deadline itself has passed; a plain time-out leaves the stream
      // usable.
      FHeadTimedOut = TClock::now() >= FHeadDeadline;
      return -1;
    }
  }
  return -1;
}

ssize_t TConnectionStream::TryReceive(char* AData, std::size_t ASize, short& AWaitFor) {
  if (FTls) {
    ERR_clear_error();  // a failure left by another connection of this thread would be taken for this one's
    const int received = SSL_read(FTls.get(), AData, ClampToInt(ASize));
    if (received > 0) return received;
    AWaitFor = TlsWaitEvents(received);
    // Without events to wait for, a TLS failure is reported as 0, the same as the end of the
    // connection.
    return AWaitFor ? -1 : 0;
  }
  const ssize_t received = ::recv(FSocket, AData, ASize, 0);
  // Any other error leaves AWaitFor at 0, so Transfer returns the -1 at once.
  if (received < 0 && WouldBlock(errno)) AWaitFor = POLLIN;
  return received;
}

ssize_t TConnectionStream::TrySend(const char* AData, std::size_t ASize, short& AWaitFor) {
  if (FTls) {
    ERR_clear_error();
    const int sent = SSL_write(FTls.get(), AData, ClampToInt(ASize));
    if (sent > 0) return sent;
    AWaitFor = TlsWaitEvents(sent);
    return -1;
  }
  // MSG_NOSIGNAL: a closed peer gives an EPIPE error instead of a SIGPIPE to the process.
  const ssize_t sent = ::send(FSocket, AData, ASize, MSG_NOSIGNAL);
  if (sent < 0 && WouldBlock(errno)) AWaitFor = POLLOUT;
  return sent;
}

// What a TLS call that did not complete waits for; 0 when it failed or the connection ended.
short TConnectionStream::TlsWaitEvents(int AResult) const {
  switch (SSL_get_error(FTls.get(), AResult)) {
    case SSL_ERROR_WANT_READ: return POLLIN;
    case SSL_ERROR_WANT_WRITE: return POLLOUT;
    default: return 0;
  }
}

bool TConnectionStream::HasBufferedData() const {
  // SSL_pending counts decrypted bytes the library holds but has not handed out yet.
  return FBufferStart != FBufferEnd || (FTls && SSL_pending(FTls.get()) > 0);
}

bool TConnectionStream::WaitUntil(short AEvents, TClock::time_point AUntil) const {
  for (;;) {
    // Rounded up, so a wait is never shorter than the time left: 0.3 ms left becomes 1 ms, and a
    // passed deadline becomes 0 or less.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(AUntil - TClock::now()).count();
    pollfd watched{FSocket, AEvents, 0};
    // Negative time clamps to 0, so poll only checks once; an error or hang-up also counts as
    // ready, and the next attempt reports it.
    const int ready = ::poll(&watched, 1, static_cast<int>(std::clamp<long long>(left, 0, INT_MAX)));
    if (ready > 0) return true;
    // An interrupted poll is repeated with the time left worked out again; a time-out or any other
    // error gives false.
    if (ready == 0 || errno != EINTR) return false;
  }
}

}  // namespace nuvra
