/*
 * A small HTTP client on libcurl: GET and POST requests whose answers are appended to a string,
 * plus a check for an active network interface. Each request gets a fresh easy handle from
 * NewRequest, which sets the shared options and where the answer and error text go. Perform then
 * runs the request and turns transport failures and HTTP statuses of 400 or more into
 * EHttpRequestError. The public calls return true or throw, and the overloads without a response
 * string discard the answer.
 */
#include "cuHttpClient.h"

#include <algorithm>
#include <memory>

#include <curl/curl.h>
#include <ifaddrs.h>
#include <net/if.h>

namespace nuvra {

namespace {

// libcurl's process-wide state, set up once before the first request.
void InitCurlOnce() {
  // The function-local static makes curl_global_init run exactly once, even when first requests
  // run at the same time.
  static const bool initialised = [] {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    return true;
  }();
  (void)initialised;
}

struct TCurlDeleter {
  void operator()(CURL* AHandle) const { curl_easy_cleanup(AHandle); }
};
struct TSListDeleter {
  void operator()(curl_slist* AList) const { curl_slist_free_all(AList); }
};

std::size_t AppendToString(char* AData, std::size_t ASize, std::size_t ACount, void* ATarget) {
  static_cast<std::string*>(ATarget)->append(AData, ASize * ACount);
  // Returning the full byte count tells libcurl the chunk was taken; any other value would abort
  // the transfer.
  return ASize * ACount;
}

// The request's common options: redirects, TLS versions, time-outs and where the answer goes.
std::unique_ptr<CURL, TCurlDeleter> NewRequest(const std::string& AURL, long AReadTimeoutMs, std::string& AResponse,
                                               char* AErrorBuffer) {
  InitCurlOnce();
  std::unique_ptr<CURL, TCurlDeleter> curl(curl_easy_init());
  if (!curl) throw EHttpRequestError("Невозможно выполнить запрос к серверу " + AURL);
  CURL* handle = curl.get();
  curl_easy_setopt(handle, CURLOPT_URL, AURL.c_str());
  curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(handle, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_DEFAULT));
  // NOSIGNAL stops libcurl from using signals for its time-outs, which threads calling it would
  // otherwise receive.
  curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
  // The same time-out also limits how long connecting may take.
  curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, AReadTimeoutMs);
  // "Read time-out": fail when less than one byte per second arrives during the whole time-out.
  curl_easy_setopt(handle, CURLOPT_LOW_SPEED_LIMIT, 1L);
  // The value is in seconds and at least 1: 30000 ms gives 30 s, and 500 ms gives 1 s.
  curl_easy_setopt(handle, CURLOPT_LOW_SPEED_TIME, std::max(1L, AReadTimeoutMs / 1000));
  curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &AppendToString);
  curl_easy_setopt(handle, CURLOPT_WRITEDATA, &AResponse);
  curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, AErrorBuffer);
  // The buffer is cleared so Perform can tell whether libcurl wrote a message into it.
  AErrorBuffer[0] = '\0';
  return curl;
}

// Runs the request; a transport failure or an HTTP status of 400 or more raises EHttpRequestError.
void Perform(CURL* AHandle, const std::string& AURL, const char* AErrorBuffer) {
  const CURLcode code = curl_easy_perform(AHandle);
  if (code != CURLE_OK) {
    // libcurl's detailed message is preferred, and the generic text for the code is the fallback.
    const std::string reason = AErrorBuffer[0] != '\0' ? AErrorBuffer : curl_easy_strerror(code);
    throw EHttpRequestError("Невозможно выполнить запрос к серверу " + AURL + ": " + reason);
  }
  long status = 0;
  curl_easy_getinfo(AHandle, CURLINFO_RESPONSE_CODE, &status);
  if (status >= 400) throw EHttpRequestError("HTTP error " + std::to_string(status) + ": " + AURL);
}

}  // namespace

bool THttpClient::Get(const std::string& AURL) {
  std::string ignored;
  return Get(AURL, ignored);
}

bool THttpClient::Get(const std::string& AURL, std::string& AResponse) {
  AResponse.clear();
  // The error buffer and the response stay on this frame through Perform, because libcurl writes
  // into both during the transfer.
  char errorBuffer[CURL_ERROR_SIZE];
  const auto curl = NewRequest(AURL, FReadTimeoutMs, AResponse, errorBuffer);
  curl_easy_setopt(curl.get(), CURLOPT_HTTPGET, 1L);
  Perform(curl.get(), AURL, errorBuffer);
  return true;
}

bool THttpClient::Post(const std::string& AURL, std::string_view AContentType, std::string_view AContent) {
  std::string ignored;
  return Post(AURL, AContentType, AContent, ignored);
}

bool THttpClient::Post(const std::string& AURL, std::string_view AContentType, std::string_view AContent,
                       std::string& AResponse) {
  AResponse.clear();
  char errorBuffer[CURL_ERROR_SIZE];
  const auto curl = NewRequest(AURL, FReadTimeoutMs, AResponse, errorBuffer);
  const std::string contentType = "Content-Type: " + std::string(AContentType) + "; charset=utf-8";
  // If the first append fails, no header list is set and the request goes out without these
  // headers.
  std::unique_ptr<curl_slist, TSListDeleter> headers(curl_slist_append(nullptr, contentType.c_str()));
  if (headers) curl_slist_append(headers.get(), "Accept-Charset: utf-8");
  curl_easy_setopt(curl.get(), CURLOPT_HTTPHEADER, headers.get());
  curl_easy_setopt(curl.get(), CURLOPT_POST, 1L);
  // libcurl does not copy POSTFIELDS, so AContent must stay alive until Perform returns, as it
  // does here. The explicit size lets the body contain zero bytes.
  curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDS, AContent.data());
  curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(AContent.size()));
  Perform(curl.get(), AURL, errorBuffer);
  return true;
}

bool THttpClient::IsOnline() {
  ifaddrs* interfaces = nullptr;
  if (getifaddrs(&interfaces) != 0) return false;
  bool online = false;
  // The scan stops at the first interface that is up, running, not loopback and has an IPv4 or
  // IPv6 address. A failing getifaddrs counts as offline.
  for (const ifaddrs* item = interfaces; item != nullptr && !online; item = item->ifa_next) {
    const bool hasAddress =
        item->ifa_addr != nullptr && (item->ifa_addr->sa_family == AF_INET || item->ifa_addr->sa_family == AF_INET6);
    online = hasAddress && (item->ifa_flags & IFF_UP) && (item->ifa_flags & IFF_RUNNING) &&
             !(item->ifa_flags & IFF_LOOPBACK);
  }
  freeifaddrs(interfaces);
  return online;
}

}  // namespace nuvra
