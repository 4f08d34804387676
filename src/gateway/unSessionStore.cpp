/*
 * Keeps browser sessions in a map keyed by the SHA-256 of each token, so the caller of Begin holds
 * the only copy of the token. Begin and End write the file at once. Find only marks the store
 * used, and SaveWhenUsed writes it later. Ended sessions are dropped lazily, by Find, Load and
 * Save.
 */
#include "unSessionStore.h"

#include <fcntl.h>
#include <openssl/sha.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "cuHexText.h"
#include "cuRandom.h"

namespace nuvra {

namespace {

constexpr std::size_t cTokenBytes = 32;

std::string Digest(std::string_view AToken) {
  unsigned char digest[SHA256_DIGEST_LENGTH];
  SHA256(reinterpret_cast<const unsigned char*>(AToken.data()), AToken.size(), digest);
  return BytesToHex(std::string_view(reinterpret_cast<const char*>(digest), sizeof(digest)), THexCase::hcLower);
}

// Whole seconds since the system clock's epoch; the fractions are lost in the file.
long long Seconds(TSessionStore::TClock::time_point AMoment) {
  return std::chrono::duration_cast<std::chrono::seconds>(AMoment.time_since_epoch()).count();
}

TSessionStore::TClock::time_point Moment(long long ASeconds) {
  return TSessionStore::TClock::time_point(std::chrono::seconds(ASeconds));
}

}  // namespace

TSessionStore::TSessionStore(std::chrono::seconds AIdleLifetime, std::chrono::seconds AAbsoluteLifetime,
                             std::string AFileName)
    : FIdleLifetime(AIdleLifetime), FAbsoluteLifetime(AAbsoluteLifetime), FFileName(std::move(AFileName)) {
  Load();
}

std::string TSessionStore::Begin(std::string_view AAccount, std::string_view ASession, TClock::time_point ANow) {
  // The random bytes are drawn before taking the lock, so other requests wait only for the map and
  // the file.
  std::string bytes(cTokenBytes, '\0');
  RandomBytes(bytes.data(), bytes.size());
  std::string token = BytesToHex(bytes, THexCase::hcLower);
  const std::lock_guard lock(FMutex);
  FSessions[Digest(token)] = {std::string(AAccount), std::string(ASession), ANow, ANow};
  Save();
  return token;
}

std::optional<std::string> TSessionStore::Find(std::string_view AAccount, std::string_view AToken,
                                               TClock::time_point ANow) {
  if (AToken.empty()) return std::nullopt;
  const std::lock_guard lock(FMutex);
  const auto it = FSessions.find(Digest(AToken));
  // A token of another account answers nothing and leaves that session as it is.
  if (it == FSessions.end() || it->second.Account != AAccount) return std::nullopt;
  if (HasEnded(it->second, ANow)) {
    FSessions.erase(it);
    FUsed = true;
    return std::nullopt;
  }
  // Only memory changes here; the write waits for SaveWhenUsed.
  it->second.Used = ANow;
  FUsed = true;
  return it->second.Session;
}

void TSessionStore::End(std::string_view AToken) {
  const std::lock_guard lock(FMutex);
  if (FSessions.erase(Digest(AToken)) > 0) Save();
}

void TSessionStore::SaveWhenUsed() {
  const std::lock_guard lock(FMutex);
  if (FUsed) Save();
}

bool TSessionStore::HasEnded(const TSession& ASession, TClock::time_point ANow) const {
  // The tests use >=, so with an idle lifetime of 30 minutes a session last used at 10:00 has
  // ended at 10:30 exactly.
  return ANow - ASession.Used >= FIdleLifetime || ANow - ASession.Began >= FAbsoluteLifetime;
}

// Lines "DIGEST BEGAN USED ACCOUNT SESSION", moments in seconds since 1970; ended sessions are left out.
void TSessionStore::Load() {
  // Runs only from the constructor, so it takes no lock.
  if (FFileName.empty()) return;
  std::ifstream file(FFileName);
  const TClock::time_point now = TClock::now();
  std::string line;
  while (std::getline(file, line)) {
    std::istringstream fields(line);
    std::string digest;
    long long began = 0, used = 0;
    TSession session;
    // The account is one word and the session the rest of the line after its leading spaces. A
    // line that does not parse is skipped, and a missing file reads no lines.
    if (!(fields >> digest >> began >> used >> session.Account) || !std::getline(fields >> std::ws, session.Session))
      continue;
    session.Began = Moment(began);
    session.Used = Moment(used);
    if (!HasEnded(session, now)) FSessions[digest] = std::move(session);
  }
}

// Written beside the file and moved into its place, so a crash leaves the old file or the new one.
void TSessionStore::Save() {
  // Cleared first, so a failed or skipped write is not retried until sessions are used or change
  // again.
  FUsed = false;
  if (FFileName.empty()) return;
  const TClock::time_point now = TClock::now();
  std::erase_if(FSessions, [&](const auto& AEntry) { return HasEnded(AEntry.second, now); });
  std::ostringstream text;
  for (const auto& [digest, session] : FSessions)
    text << digest << ' ' << Seconds(session.Began) << ' ' << Seconds(session.Used) << ' ' << session.Account << ' '
         << session.Session << '\n';
  const std::string content = text.str();
  const std::string temporary = FFileName + ".new";
  // Mode 0600 applies when the temporary file is created. A single write that falls short counts
  // as a failure, and fsync puts the content on disk before rename replaces the old file.
  const int handle = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  const bool written = handle >= 0 &&
                       ::write(handle, content.data(), content.size()) == static_cast<ssize_t>(content.size()) &&
                       ::fsync(handle) == 0;
  if (handle >= 0) ::close(handle);
  // On failure only a message is written; the sessions in memory stay as they are.
  if (!written || std::rename(temporary.c_str(), FFileName.c_str()) != 0)
    std::cerr << "NuvraGateway: the session store " << FFileName << " could not be written\n";
}

}  // namespace nuvra
