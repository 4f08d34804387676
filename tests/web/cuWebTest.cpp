/*
 * Checks URLEncode on a table of inputs, and checks TWeb the same way the HTTP client is checked.
 * A loopback server records the request line, body and headers. An error status and an unreachable
 * port must both raise EWebRequestError, and for the port the message must contain the full URL.
 */
#include "cuWeb.h"

#include <gtest/gtest.h>

#include "LoopbackHttpServer.h"

namespace nuvra::cuweb {
namespace {

TEST(URLEncode, KeepsTheSafeCharactersAndEscapesTheRest) {
  // Letters, digits and !$'()*-.@_ stay as they are, and a space becomes '+'. Every other byte
  // becomes '%' followed by two uppercase hex digits, so a character of several UTF-8 bytes gives
  // one escape per byte, as the three escapes of the euro sign show. '~' is escaped too.
  const std::pair<std::string, std::string> cases[] = {
      {"AZaz09", "AZaz09"},
      {"!$'()*-.@_", "!$'()*-.@_"},
      {"a b", "a+b"},
      {"a+b&c=d/e?f#g%h~i", "a%2Bb%26c%3Dd%2Fe%3Ff%23g%25h%7Ei"},
      {"Иван Петров", "%D0%98%D0%B2%D0%B0%D0%BD+%D0%9F%D0%B5%D1%82%D1%80%D0%BE%D0%B2"},
      {"\r\n\"", "%0D%0A%22"},
      {"€", "%E2%82%AC"},
      {"", ""},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(URLEncode(text), expected) << text;
}

TEST(WebRequest, GetReturnsTheAnswerOfTheServer) {
  test::TLoopbackHttpServer server(200, "pong");
  std::string response;
  EXPECT_TRUE(TWeb().Get(server.BaseURL() + "/ping?x=1", response));
  EXPECT_EQ(response, "pong");
  ASSERT_EQ(server.Requests().size(), 1u);
  EXPECT_EQ(server.Requests()[0].RequestLine, "GET /ping?x=1 HTTP/1.1");
}

TEST(WebRequest, PostSendsTheBodyAsUtf8WithItsContentType) {
  test::TLoopbackHttpServer server(200, "{\"status\":\"OK\"}");
  std::string response;
  EXPECT_TRUE(TWeb().Post(server.BaseURL() + "/api", "application/json", "{\"text\":\"Привет\"}", response));
  EXPECT_EQ(response, "{\"status\":\"OK\"}");
  ASSERT_EQ(server.Requests().size(), 1u);
  const test::TRecordedRequest request = server.Requests()[0];
  EXPECT_EQ(request.RequestLine, "POST /api HTTP/1.1");
  EXPECT_EQ(request.Body, "{\"text\":\"Привет\"}");
  EXPECT_NE(request.Headers.find("Content-Type: application/json; charset=utf-8"), std::string::npos);
  EXPECT_NE(request.Headers.find("Accept-Charset: utf-8"), std::string::npos);
}

TEST(WebRequest, AnHttpErrorStatusRaises) {
  test::TLoopbackHttpServer server(404, "missing");
  EXPECT_THROW(TWeb().Get(server.BaseURL() + "/nothing"), EWebRequestError);
  EXPECT_THROW(TWeb().Post(server.BaseURL() + "/nothing", "text/plain", "x"), EWebRequestError);
}

TEST(WebRequest, AnUnreachableServerRaisesWithTheAddress) {
  int port = 0;
  {
    // Destroying the server at the end of this block leaves a port that nothing listens on.
    test::TLoopbackHttpServer closed;
    port = closed.Port();
  }
  const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/x";
  try {
    TWeb().Get(url);
    FAIL() << "no exception";
  } catch (const EWebRequestError& E) {
    EXPECT_NE(std::string(E.what()).find(url), std::string::npos) << E.what();
  }
}

}  // namespace
}  // namespace nuvra::cuweb
