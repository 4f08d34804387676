/*
 * Checks THttpClient against a loopback server that is built with the status and body it answers
 * with and that records each request it receives. The forms taking an output string return true
 * and fill it. The forms without one are expected to throw EHttpRequestError on an error status or
 * when nothing listens on the port.
 */
#include "cuHttpClient.h"

#include <gtest/gtest.h>

#include "LoopbackHttpServer.h"

namespace nuvra {
namespace {

TEST(HttpClient, GetReturnsTheAnswerOfTheServer) {
  test::TLoopbackHttpServer server(200, "pong");
  std::string response;
  EXPECT_TRUE(THttpClient().Get(server.BaseURL() + "/ping?x=1", response));
  EXPECT_EQ(response, "pong");
  ASSERT_EQ(server.Requests().size(), 1u);
  EXPECT_EQ(server.Requests()[0].RequestLine, "GET /ping?x=1 HTTP/1.1");
}

TEST(HttpClient, PostSendsTheBodyAsUtf8WithItsContentType) {
  test::TLoopbackHttpServer server(200, "{\"status\":\"OK\"}");
  std::string response;
  EXPECT_TRUE(THttpClient().Post(server.BaseURL() + "/api", "application/json", "{\"text\":\"Привет\"}", response));
  EXPECT_EQ(response, "{\"status\":\"OK\"}");
  ASSERT_EQ(server.Requests().size(), 1u);
  const test::TRecordedRequest request = server.Requests()[0];
  EXPECT_EQ(request.RequestLine, "POST /api HTTP/1.1");
  EXPECT_EQ(request.Body, "{\"text\":\"Привет\"}");
  // The charset is appended to the given media type. The headers are searched as one raw block, so
  // the order of the headers does not matter.
  EXPECT_NE(request.Headers.find("Content-Type: application/json; charset=utf-8"), std::string::npos);
  EXPECT_NE(request.Headers.find("Accept-Charset: utf-8"), std::string::npos);
}

TEST(HttpClient, AnHttpErrorStatusRaises) {
  test::TLoopbackHttpServer server(404, "missing");
  EXPECT_THROW(THttpClient().Get(server.BaseURL() + "/nothing"), EHttpRequestError);
  EXPECT_THROW(THttpClient().Post(server.BaseURL() + "/nothing", "text/plain", "x"), EHttpRequestError);
}

TEST(HttpClient, AnUnreachableServerRaisesWithTheAddress) {
  int port = 0;
  {
    // The server lives only in this block, so nothing listens on its port when the client
    // connects, and the failure has to come from the connection.
    test::TLoopbackHttpServer closed;
    port = closed.Port();
  }
  const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/x";
  try {
    THttpClient().Get(url);
    FAIL() << "no exception";
  } catch (const EHttpRequestError& E) {
    EXPECT_NE(std::string(E.what()).find(url), std::string::npos) << E.what();
  }
}

}  // namespace
}  // namespace nuvra
