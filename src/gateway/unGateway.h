#pragma once
// TGateway: the HTTP/1.1 server in front of a pool of standing workers, and the trust boundary: it holds the
// accounts' API keys and the browser users' sessions. "GET" or "POST" "/api/ACCOUNT/COMMAND" with query or
// form parameters runs one query on the account's worker and answers the worker's text (or its JSON form)
// with the HTTP status of its status line; a request without a valid key is a browser's and runs only what a
// guest or a logged-in client may. "POST /api/ACCOUNT/Logout" ends a browser's session, "GET
// /booking/ACCOUNT/FILE" serves the booking page's files, and "GET /api/commands" the worker program's
// catalogue of its commands (JSON).

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "unApiKeys.h"
#include "unGatewayRequest.h"
#include "unGatewaySettings.h"
#include "unPageFolder.h"
#include "unRateLimiter.h"
#include "unSessionStore.h"
#include "unWorkerPool.h"

namespace httplib {
struct Request;
struct Response;
class ContentReader;
}  // namespace httplib

namespace nuvra {

class TGatewayServer;

// Owns the server, the worker pool, the keys, the sessions and the thread that stops idle workers and saves
// the sessions.
class TGateway {
 public:
  TGateway(const TGatewaySettings& ASettings, const std::string& AWorkerProgram, std::string AAccountsFolder);
  ~TGateway();
  TGateway(const TGateway&) = delete;
  TGateway& operator=(const TGateway&) = delete;

  // Binds AHost:APort (port 0: any free port, see Port); false when the address cannot be bound.
  bool Bind(const std::string& AHost, int APort);
  int Port() const { return FPort; }
  // Serves until Stop; the queries being served when Stop is called are answered first.
  void Serve();
  // Stops accepting connections and stops every worker once its query is answered. Safe from any thread.
  void Stop();

 private:
  void Answer(const httplib::Request& ARequest, httplib::Response& AResponse, const httplib::ContentReader* AReader);
  void AdmitBrowserRequest(const httplib::Request& ARequest, httplib::Response& AResponse, TGatewayQuery& AQuery);
  std::string KeepBrowserSession(const httplib::Request& ARequest, httplib::Response& AResponse,
                                 const TGatewayQuery& AQuery, int AStatus, std::string_view AAnswer);
  void AnswerLogout(const httplib::Request& ARequest, httplib::Response& AResponse);
  void AnswerPreflight(const httplib::Request& ARequest, httplib::Response& AResponse) const;
  void AddCorsHeaders(const httplib::Request& ARequest, httplib::Response& AResponse) const;
  void CheckBrowserOrigin(const httplib::Request& ARequest) const;
  bool IsSecure(const httplib::Request& ARequest) const;
  std::string SessionCookieName(const httplib::Request& ARequest) const;
  std::string ClientAddressOf(const httplib::Request& ARequest) const;
  void AnswerCatalogue(httplib::Response& AResponse);
  std::string Catalogue();
  std::string ReadBody(const httplib::Request& ARequest, const httplib::ContentReader& AReader,
                       httplib::Response& AResponse) const;
  void AnswerBookingPage(const httplib::Request& ARequest, httplib::Response& AResponse) const;
  void CheckAccount(const std::string& AAccount) const;
  bool IsRateLimited(const std::string& ACommand) const;
  void StopIdleWorkersUntilStopped();

  const TGatewaySettings FSettings;
  const std::string FAccountsFolder;
  const TPageFolder FBookingPage;
  const std::string FWorkerProgram;
  std::unique_ptr<TGatewayServer> FServer;
  TWorkerPool FPool;
  TRateLimiter FRateLimiter;
  TApiKeys FApiKeys;
  TSessionStore FSessions;
  int FPort = 0;
  int FListeningSocket = -1;
  std::mutex FStopMutex;
  std::condition_variable FStopped;
  bool FStopping = false;
  std::thread FIdleThread;
  std::mutex FCatalogueMutex;
  std::string FCatalogue;  // the worker's "--catalogue" output once read; empty before
};

// The accounts folder a worker program uses: "DataBasePath" of its settings file (the program's path with
// ".ini"), relative to the program's folder when relative.
std::string AccountsFolderOfWorker(const std::string& AWorkerProgram);

}  // namespace nuvra
