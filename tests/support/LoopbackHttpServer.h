/*
 * Runs a minimal HTTP/1.1 server on the loopback address for tests. The constructor binds to a
 * port the kernel picks, then starts a thread that accepts clients one at a time. For each client
 * it reads the header block and a Content-Length body, records them under FLock, sends the fixed
 * answer and closes the connection. Requests() copies the records under the same lock, so tests
 * can read them while serving goes on. The destructor shuts the listener down, which ends the
 * accept loop, and joins the thread.
 */
#pragma once
// A tiny HTTP/1.1 server on 127.0.0.1 for tests of web requests: it listens on an ephemeral port, answers
// every request with a fixed status and body, and records each request's line, headers and body.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace nuvra::test {

// One request as the server received it.
struct TRecordedRequest {
  std::string RequestLine;  // e.g. "GET /inform.php?source=... HTTP/1.1"
  std::string Headers;      // the header lines as received, CR LF separated
  std::string Body;
};

// Serves on its own thread from construction until destruction.
class TLoopbackHttpServer {
 public:
  explicit TLoopbackHttpServer(int AStatus = 200, std::string ABody = "OK")
      : FStatus(AStatus), FBody(std::move(ABody)) {
    FListener = ::socket(AF_INET, SOCK_STREAM, 0);
    if (FListener < 0) throw std::runtime_error("socket failed");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel choose a free port; getsockname below reads the chosen one back into
    // address.
    address.sin_port = 0;
    socklen_t length = sizeof(address);
    if (::bind(FListener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        ::listen(FListener, 16) != 0 || ::getsockname(FListener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
      ::close(FListener);
      throw std::runtime_error("cannot listen on 127.0.0.1");
    }
    FPort = ntohs(address.sin_port);
    // Started last, so Serve sees FListener and FPort already set.
    FThread = std::thread([this] { Serve(); });
  }

  ~TLoopbackHttpServer() {
    ::shutdown(FListener, SHUT_RDWR);
    ::close(FListener);
    FThread.join();
  }

  TLoopbackHttpServer(const TLoopbackHttpServer&) = delete;
  TLoopbackHttpServer& operator=(const TLoopbackHttpServer&) = delete;

  int Port() const { return FPort; }
  // "http://127.0.0.1:<port>"
  std::string BaseURL() const { return "http://127.0.0.1:" + std::to_string(FPort); }

  std::vector<TRecordedRequest> Requests() const {
    std::lock_guard<std::mutex> lock(FLock);
    return FRequests;
  }

 private:
  void Serve() {
    for (;;) {
      const int client = ::accept(FListener, nullptr, nullptr);
      if (client < 0) return;  // the listener was shut down
      HandleClient(client);
      ::close(client);
    }
  }

  void HandleClient(int AClient) {
    std::string data;
    std::size_t headerEnd;
    // Reads until the blank line that ends the headers; a client that closes earlier is dropped
    // unrecorded.
    while ((headerEnd = data.find("\r\n\r\n")) == std::string::npos)
      if (!ReadMore(AClient, data)) return;
    TRecordedRequest request;
    const std::size_t lineEnd = data.find("\r\n");
    request.RequestLine = data.substr(0, lineEnd);
    // For "GET / HTTP/1.1\r\nHost: x\r\n\r\n", lineEnd is 14 and headerEnd is 23, so Headers is
    // the 7 characters "Host: x".
    request.Headers = data.substr(lineEnd + 2, headerEnd - lineEnd - 2);
    const std::size_t bodyLength = ContentLength(request.Headers);
    while (data.size() < headerEnd + 4 + bodyLength)
      if (!ReadMore(AClient, data)) break;
    // Takes everything after the blank line, which may be shorter than Content-Length if the
    // client closed early.
    request.Body = data.substr(headerEnd + 4);
    {
      std::lock_guard<std::mutex> lock(FLock);
      FRequests.push_back(request);
    }
    // The reason phrase is always "Status"; "Connection: close" matches closing the socket after
    // each answer.
    const std::string answer = "HTTP/1.1 " + std::to_string(FStatus) + " Status\r\nContent-Type: text/plain\r\n" +
                               "Content-Length: " + std::to_string(FBody.size()) + "\r\nConnection: close\r\n\r\n" +
                               FBody;
    for (std::size_t sent = 0; sent < answer.size();) {
      // MSG_NOSIGNAL makes a vanished client return an error here instead of raising SIGPIPE.
      const ssize_t n = ::send(AClient, answer.data() + sent, answer.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) return;
      sent += static_cast<std::size_t>(n);
    }
  }

  static bool ReadMore(int AClient, std::string& AData) {
    char buffer[4096];
    const ssize_t n = ::recv(AClient, buffer, sizeof(buffer), 0);
    if (n <= 0) return false;
    AData.append(buffer, static_cast<std::size_t>(n));
    return true;
  }

  static std::size_t ContentLength(const std::string& AHeaders) {
    std::string lower = AHeaders;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::size_t pos = lower.find("content-length:");
    // 15 is the length of "content-length:"; stoul skips the spaces before the number.
    return pos == std::string::npos ? 0 : std::stoul(lower.substr(pos + 15));
  }

  int FStatus;
  std::string FBody;
  int FListener = -1;
  int FPort = 0;
  std::thread FThread;
  // Mutable so the const Requests() can lock it.
  mutable std::mutex FLock;
  std::vector<TRecordedRequest> FRequests;
};

}  // namespace nuvra::test
