#include "unGateway.h"

#include <httplib.h>
#include <sys/socket.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <vector>

#include "cuIniFile.h"
#include "cuText.h"
#include "unAnswerJson.h"
#include "unAnswerSession.h"
#include "unAnswerStatus.h"
#include "unBrowserCommands.h"
#include "unGatewayServer.h"
#include "unProgramOutput.h"
#include "unRequestOrigin.h"
#include "unWebMMF.h"

namespace nuvra {

namespace {

constexpr const char* cApiRoute = R"(/api/([^/]+)/([A-Za-z0-9_.]+))";
constexpr const char* cLogoutRoute = R"(/api/([^/]+)/Logout)";
constexpr const char* cBookingPageRoute = R"(/booking/([^/]+)(/([^/]*))?)";
constexpr const char* cCatalogueRoute = "/api/commands";
constexpr const char* cFormType = "application/x-www-form-urlencoded";

bool WantsJson(const httplib::Request& ARequest) {
  return ARequest.get_header_value("Accept").find("application/json") != std::string::npos;
}

void Respond(const httplib::Request& ARequest, httplib::Response& AResponse, int AStatus, const std::string& AText) {
  AResponse.status = AStatus;
  if (WantsJson(ARequest))
    AResponse.set_content(AnswerToJson(AText).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace),
                          "application/json; charset=utf-8");
  else
    AResponse.set_content(AText, "text/plain; charset=utf-8");
}

// Headers on every answer: no content sniffing, no address of the page in requests to other sites.
void AddCommonHeaders(httplib::Response& AResponse) {
  AResponse.set_header("X-Content-Type-Options", "nosniff");
  AResponse.set_header("Referrer-Policy", "same-origin");
}

// The booking page's scripts, styles and requests come from the gateway only; pictures may come from the
// account's own sites.
std::string PageSecurityPolicy(const std::string& AFrameAncestors) {
  return "default-src 'self'; script-src 'self'; style-src 'self'; img-src 'self' https: data:; connect-src 'self'; "
         "object-src 'none'; base-uri 'self'; form-action 'self'; frame-ancestors " +
         AFrameAncestors;
}

// The account identifier rule of the worker: ASCII letters, digits and "-".
bool IsAccountIdentifier(std::string_view AAccount) {
  if (AAccount.empty()) return false;
  for (char c : AAccount)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-')) return false;
  return true;
}

}  // namespace

std::string AccountsFolderOfWorker(const std::string& AWorkerProgram) {
  // The worker finds its settings next to its own file (/proc/self/exe), so links are followed here too.
  std::error_code error;
  std::filesystem::path program = std::filesystem::canonical(AWorkerProgram, error);
  if (error) program = std::filesystem::absolute(AWorkerProgram);
  std::filesystem::path settings = program;
  settings.replace_extension(".ini");
  std::string folder = TIniFile(settings.string()).ReadString("Settings", "DataBasePath", "");
  for (char& c : folder)
    if (c == '\\') c = '/';
  const std::filesystem::path path(folder);
  return (path.is_absolute() ? path : program.parent_path() / path).lexically_normal().string();
}

TGateway::TGateway(const TGatewaySettings& ASettings, const std::string& AWorkerProgram, std::string AAccountsFolder)
    : FSettings(ASettings),
      FAccountsFolder(std::move(AAccountsFolder)),
      FBookingPage(ASettings.BookingPageFolder.empty() ? DefaultBookingPageFolder() : ASettings.BookingPageFolder),
      FWorkerProgram(AWorkerProgram),
      FServer(std::make_unique<TGatewayServer>(
          TGatewayServerOptions{ASettings.HeaderTimeout, ASettings.MaxConnectionsPerAddress, ASettings.TrustedProxies,
                                ASettings.CertificateFile, ASettings.CertificateKeyFile})),
      FPool(TWorkerPoolOptions{AWorkerProgram, "NuvraGateway", ASettings.MaxWorkers, ASettings.IdleTime,
                               ASettings.QueryTimeout}),
      FRateLimiter(ASettings.RateLimitPerMinute, ASettings.RateLimitBurst),
      FApiKeys(ASettings.ApiKeysFile),
      FSessions(ASettings.SessionIdle, ASettings.SessionLifetime, ASettings.SessionStoreFile) {
  const int threads = ASettings.Threads;
  FServer->new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<std::size_t>(threads)); };
  FServer->set_read_timeout(ASettings.ReadTimeout);
  FServer->set_write_timeout(ASettings.WriteTimeout);
  FServer->set_keep_alive_timeout(ASettings.ReadTimeout.count());
  FServer->set_keep_alive_max_count(100000);
  FServer->set_tcp_nodelay(true);  // an answer goes out at once, not after the client's delayed acknowledgement
  FServer->set_payload_max_length(ASettings.MaxRequestBytes);
  FServer->set_socket_options([this](socket_t ASocket) {
    const int yes = 1;
    ::setsockopt(ASocket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
    FListeningSocket = ASocket;
  });
  FServer->Get(cCatalogueRoute,
               [this](const httplib::Request&, httplib::Response& AResponse) { AnswerCatalogue(AResponse); });
  FServer->set_post_routing_handler(
      [](const httplib::Request&, httplib::Response& AResponse) { AddCommonHeaders(AResponse); });
  // Form handlers are matched before plain ones, so the gateway's own route is one too.
  FServer->Post(cLogoutRoute, [this](const httplib::Request& ARequest, httplib::Response& AResponse,
                                     const httplib::ContentReader&) { AnswerLogout(ARequest, AResponse); });
  FServer->Options(cApiRoute, [this](const httplib::Request& ARequest, httplib::Response& AResponse) {
    AnswerPreflight(ARequest, AResponse);
  });
  FServer->Get(cApiRoute, [this](const httplib::Request& ARequest, httplib::Response& AResponse) {
    Answer(ARequest, AResponse, nullptr);
  });
  FServer->Post(cApiRoute, [this](const httplib::Request& ARequest, httplib::Response& AResponse,
                                  const httplib::ContentReader& AReader) { Answer(ARequest, AResponse, &AReader); });
  FServer->Get(cBookingPageRoute, [this](const httplib::Request& ARequest, httplib::Response& AResponse) {
    AnswerBookingPage(ARequest, AResponse);
  });
  FIdleThread = std::thread([this] { StopIdleWorkersUntilStopped(); });
}

TGateway::~TGateway() {
  Stop();
  FIdleThread.join();
}

bool TGateway::Bind(const std::string& AHost, int APort) {
  FPort = APort == 0 ? FServer->bind_to_any_port(AHost) : APort;
  const bool bound = APort == 0 ? FPort > 0 : FServer->bind_to_port(AHost, APort);
  // The library listens with a backlog of 5, so a burst of new clients would wait for the kernel's SYN
  // retries (1, 3, 7 s); listening again on the bound socket widens the backlog.
  if (bound && FListeningSocket >= 0) ::listen(FListeningSocket, SOMAXCONN);
  return bound;
}

void TGateway::Serve() {
  FServer->listen_after_bind();
  FPool.StopAll();
}

void TGateway::Stop() {
  {
    const std::lock_guard lock(FStopMutex);
    FStopping = true;
  }
  FStopped.notify_all();
  FServer->stop();
}

void TGateway::StopIdleWorkersUntilStopped() {
  std::unique_lock lock(FStopMutex);
  while (!FStopped.wait_for(lock, std::chrono::seconds(1), [this] { return FStopping; })) {
    lock.unlock();
    FPool.StopIdleWorkers();
    FSessions.SaveWhenUsed();
    lock.lock();
  }
}

// One request: its parameters (the address's, then the form body's), the refusals of the gateway itself,
// then one query on the worker of its account and keys. A request with a key must have the account's; one
// without is a browser's.
void TGateway::Answer(const httplib::Request& ARequest, httplib::Response& AResponse,
                      const httplib::ContentReader* AReader) {
  AddCorsHeaders(ARequest, AResponse);
  try {
    std::vector<TGatewayParam> params;
    if (const std::size_t mark = ARequest.target.find('?'); mark != std::string::npos)
      DecodeFormText(std::string_view(ARequest.target).substr(mark + 1), FSettings.MaxParams, params);
    if (AReader) DecodeFormText(ReadBody(ARequest, *AReader, AResponse), FSettings.MaxParams, params);
    const std::string account = ARequest.matches[1];
    CheckAccount(account);
    TGatewayQuery query =
        BuildGatewayQuery(account, ARequest.matches[2].str(), params,
                          {ARequest.get_header_value("X-Api-Key"), ARequest.get_header_value("X-Session")});
    const bool browser = query.Key.ApiKey.empty();
    if (browser)
      AdmitBrowserRequest(ARequest, AResponse, query);
    else if (!FApiKeys.IsKeyOf(account, query.Key.ApiKey))
      throw EGatewayRefusal(403, "Invalid API-key");
    if (query.Text.size() > TWebMemoryMappedFile::MaxTextLength)
      throw EGatewayRefusal(413, "The request does not fit into the shared block");
    if (IsRateLimited(query.Command) && !FRateLimiter.Allow(ClientAddressOf(ARequest))) {
      AResponse.set_header("Retry-After", std::to_string(FRateLimiter.RetryAfterSeconds()));
      throw EGatewayRefusal(429, "Too many requests; try again later");
    }
    const TWorkerAnswer answer = FPool.Ask(query.Key, query.Text);
    const int status = HttpStatusOfAnswer(answer.Kind, AnswerStatusLine(answer.Text));
    if (status == 503) AResponse.set_header("Retry-After", "1");
    if (answer.Kind != TWorkerAnswerKind::wakReady && answer.Kind != TWorkerAnswerKind::wakReplaceWorker)
      std::cerr << "NuvraGateway: " << account << " " << query.Command << ": " << AnswerStatusLine(answer.Text) << "\n";
    Respond(ARequest, AResponse, status,
            browser ? KeepBrowserSession(ARequest, AResponse, query, status, answer.Text) : answer.Text);
  } catch (const EGatewayRefusal& E) {
    Respond(ARequest, AResponse, E.Status(), std::string(E.what()) + "\r\n");
  } catch (const std::exception& E) {
    std::cerr << "NuvraGateway: " << E.what() << "\n";
    Respond(ARequest, AResponse, 500, std::string(E.what()) + "\r\n");
  }
}

// A browser's request runs only what a guest or a logged-in client may, a change only by POST from an allowed
// page, under the session of its cookie (a typed session is none), with the account's key added here.
void TGateway::AdmitBrowserRequest(const httplib::Request& ARequest, httplib::Response& AResponse,
                                   TGatewayQuery& AQuery) {
  const TBrowserUse use = BrowserUseOf(AQuery.Command);
  if (use == TBrowserUse::buKeyOnly)
    throw EGatewayRefusal(403, "The command " + AQuery.Command + " needs the account's API key");
  if (use != TBrowserUse::buRead) {
    if (ARequest.method != "POST") {
      AResponse.set_header("Allow", "POST");
      throw EGatewayRefusal(405, "The command " + AQuery.Command + " changes data: send it by POST");
    }
    CheckBrowserOrigin(ARequest);
  }
  const std::string token = CookieValue(ARequest.get_header_value("Cookie"), SessionCookieName(ARequest));
  AQuery.Key.Session = FSessions.Find(AQuery.Key.Account, token).value_or("");
  AQuery.Key.ApiKey = FApiKeys.KeyOf(AQuery.Key.Account);
}

// The answer a browser gets: never a session string; a login's session is kept here and its token set as the
// session cookie.
std::string TGateway::KeepBrowserSession(const httplib::Request& ARequest, httplib::Response& AResponse,
                                         const TGatewayQuery& AQuery, int AStatus, std::string_view AAnswer) {
  TAnswerSession taken = TakeAnswerSession(AAnswer);
  if (AStatus == 200 && !taken.Session.empty() && BrowserUseOf(AQuery.Command) == TBrowserUse::buLogin) {
    const std::string token = FSessions.Begin(AQuery.Key.Account, taken.Session);
    AResponse.set_header("Set-Cookie", SessionCookieName(ARequest) + "=" + token + "; Path=/; HttpOnly; SameSite=Lax" +
                                           (IsSecure(ARequest) ? "; Secure" : ""));
  }
  return std::move(taken.Text);
}

void TGateway::AnswerLogout(const httplib::Request& ARequest, httplib::Response& AResponse) {
  AddCorsHeaders(ARequest, AResponse);
  try {
    CheckBrowserOrigin(ARequest);
    const std::string cookie = SessionCookieName(ARequest);
    FSessions.End(CookieValue(ARequest.get_header_value("Cookie"), cookie));
    AResponse.set_header("Set-Cookie", cookie + "=; Path=/; Max-Age=0; HttpOnly; SameSite=Lax" +
                                           std::string(IsSecure(ARequest) ? "; Secure" : ""));
    Respond(ARequest, AResponse, 200, "OK\r\n");
  } catch (const EGatewayRefusal& E) {
    Respond(ARequest, AResponse, E.Status(), std::string(E.what()) + "\r\n");
  }
}

// Pages of the allowed origins may send requests with the session cookie and read the answers; no other
// header than a form's is admitted, so a key never comes from a page.
void TGateway::AnswerPreflight(const httplib::Request& ARequest, httplib::Response& AResponse) const {
  if (!IsAllowedOrigin(ARequest.get_header_value("Origin"), FSettings.AllowedOrigins)) {
    AResponse.status = 403;
    return;
  }
  AddCorsHeaders(ARequest, AResponse);
  AResponse.set_header("Access-Control-Allow-Methods", "GET, POST");
  AResponse.set_header("Access-Control-Allow-Headers", "Accept, Content-Type");
  AResponse.set_header("Access-Control-Max-Age", "600");
  AResponse.status = 204;
}

void TGateway::AddCorsHeaders(const httplib::Request& ARequest, httplib::Response& AResponse) const {
  AResponse.set_header("Vary", "Origin");
  const std::string origin = ARequest.get_header_value("Origin");
  if (!IsAllowedOrigin(origin, FSettings.AllowedOrigins)) return;
  AResponse.set_header("Access-Control-Allow-Origin", origin);
  AResponse.set_header("Access-Control-Allow-Credentials", "true");
}

void TGateway::CheckBrowserOrigin(const httplib::Request& ARequest) const {
  const TRequestOrigin origin = {ARequest.get_header_value("Origin"), ARequest.get_header_value("Sec-Fetch-Site"),
                                 (IsSecure(ARequest) ? "https://" : "http://") + ARequest.get_header_value("Host")};
  if (!IsTrustedOrigin(origin, FSettings.AllowedOrigins))
    throw EGatewayRefusal(403, "Changes are accepted from this site's pages and the allowed origins only");
}

// Served over TLS by the gateway itself, or by a trusted proxy that says so.
bool TGateway::IsSecure(const httplib::Request& ARequest) const {
  if (FServer->ServesTls()) return true;
  const std::vector<std::string>& proxies = FSettings.TrustedProxies;
  return std::find(proxies.begin(), proxies.end(), ARequest.remote_addr) != proxies.end() &&
         SameAsciiText(ARequest.get_header_value("X-Forwarded-Proto"), "https");
}

// Over TLS the cookie is bound to this host and to secure connections ("__Host-").
std::string TGateway::SessionCookieName(const httplib::Request& ARequest) const {
  return IsSecure(ARequest) ? "__Host-nuvra_session" : "nuvra_session";
}

std::string TGateway::ClientAddressOf(const httplib::Request& ARequest) const {
  return ClientAddress(ARequest.remote_addr, ARequest.get_header_value("X-Forwarded-For"), FSettings.TrustedProxies);
}

// The booking page of an account: one set of files for every account, which the page reads from its address.
// "/booking/ACCOUNT" is sent on to "/booking/ACCOUNT/", so the page's relative links name its folder.
void TGateway::AnswerBookingPage(const httplib::Request& ARequest, httplib::Response& AResponse) const {
  try {
    CheckAccount(ARequest.matches[1]);
    if (!ARequest.matches[2].matched) {
      const std::size_t mark = ARequest.target.find('?');
      AResponse.set_redirect(ARequest.path + "/" + (mark == std::string::npos ? "" : ARequest.target.substr(mark)));
      return;
    }
    const std::optional<TPageFile> file = FBookingPage.Read(ARequest.matches[3].str());
    if (!file) throw EGatewayRefusal(404, "The booking page has no file \"" + ARequest.matches[3].str() + "\"");
    AResponse.set_header("Cache-Control", "no-cache");
    AResponse.set_header("Content-Security-Policy", PageSecurityPolicy(FSettings.FrameAncestors));
    AResponse.set_content(file->Content, file->ContentType);
  } catch (const EGatewayRefusal& E) {
    AResponse.status = E.Status();
    AResponse.set_content(std::string(E.what()) + "\r\n", "text/plain; charset=utf-8");
  }
}

void TGateway::AnswerCatalogue(httplib::Response& AResponse) {
  try {
    AResponse.set_content(Catalogue(), "application/json; charset=utf-8");
  } catch (const std::exception& E) {
    std::cerr << "NuvraGateway: catalogue: " << E.what() << "\n";
    AResponse.status = 500;
    AResponse.set_content(std::string(E.what()) + "\r\n", "text/plain; charset=utf-8");
  }
}

// The worker program's catalogue, read by running it once with "--catalogue"; a failed run is not kept, so
// the next request tries again.
std::string TGateway::Catalogue() {
  const std::lock_guard lock(FCatalogueMutex);
  if (FCatalogue.empty()) {
    std::string text = ProgramOutput(FWorkerProgram, {"--catalogue"}, FSettings.QueryTimeout);
    if (!nlohmann::json::accept(text)) throw std::runtime_error("The worker program gave no catalogue of its commands");
    FCatalogue = std::move(text);
  }
  return FCatalogue;
}

std::string TGateway::ReadBody(const httplib::Request& ARequest, const httplib::ContentReader& AReader,
                               httplib::Response& AResponse) const {
  if (ARequest.is_multipart_form_data()) throw EGatewayRefusal(415, "Send the parameters as a URL-encoded form");
  std::string body;
  bool tooLarge = false;
  const bool read = AReader([&](const char* AData, std::size_t ALength) {
    if (body.size() + ALength > FSettings.MaxRequestBytes) {
      tooLarge = true;
      return false;
    }
    body.append(AData, ALength);
    return true;
  });
  if (tooLarge || AResponse.status == 413)
    throw EGatewayRefusal(413, "The request is larger than " + std::to_string(FSettings.MaxRequestBytes) + " bytes");
  if (!read) throw EGatewayRefusal(400, "The request's body could not be read");
  if (!body.empty() && !ARequest.get_header_value("Content-Type").starts_with(cFormType))
    throw EGatewayRefusal(415, "Send the parameters as a URL-encoded form");
  return body;
}

void TGateway::CheckAccount(const std::string& AAccount) const {
  if (!IsAccountIdentifier(AAccount)) throw EGatewayRefusal(400, "Invalid database identifier");
  std::error_code error;
  if (!std::filesystem::is_directory(std::filesystem::path(FAccountsFolder) / AAccount, error))
    throw EGatewayRefusal(404, "The directory for the specified database ID could not be found");
}

bool TGateway::IsRateLimited(const std::string& ACommand) const {
  for (const std::string& command : FSettings.RateLimitedCommands)
    if (SameAsciiText(command, ACommand)) return true;
  return false;
}

}  // namespace nuvra
