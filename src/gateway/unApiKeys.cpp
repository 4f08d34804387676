/*
 * Keeps the account-to-key map read from the keys file. The map is reloaded under the mutex at
 * construction and on every KeyOf (so also on IsKeyOf) whenever stat reports another inode, size
 * or time of change.
 */
#include "unApiKeys.h"

#include <openssl/crypto.h>
#include <sys/stat.h>

#include <fstream>
#include <iostream>
#include <sstream>

namespace nuvra {

TApiKeys::TApiKeys(std::string AFileName) : FFileName(std::move(AFileName)) {
  const std::lock_guard lock(FMutex);
  ReadWhenChanged();
}

std::string TApiKeys::KeyOf(std::string_view AAccount) {
  const std::lock_guard lock(FMutex);
  ReadWhenChanged();
  const auto it = FKeys.find(AAccount);
  return it == FKeys.end() ? std::string() : it->second;
}

bool TApiKeys::IsKeyOf(std::string_view AAccount, std::string_view AKey) {
  const std::string key = KeyOf(AAccount);
  // The stored key must be non-empty, and the lengths are compared before CRYPTO_memcmp, which
  // compares equal lengths only.
  return !key.empty() && key.size() == AKey.size() && CRYPTO_memcmp(key.data(), AKey.data(), key.size()) == 0;
}

void TApiKeys::ReadWhenChanged() {
  if (FFileName.empty()) return;
  struct stat status {};
  // A failed stat becomes an all-zero record, so inode 0 marks an unreadable file. Because that
  // record then matches the last one, the error line is printed once, not on every call.
  if (::stat(FFileName.c_str(), &status) != 0) status = {};
  if (status.st_ino == FInode && status.st_size == FSize && status.st_mtim.tv_sec == FChanged.tv_sec &&
      status.st_mtim.tv_nsec == FChanged.tv_nsec)
    return;
  FInode = status.st_ino;
  FSize = status.st_size;
  FChanged = status.st_mtim;
  // Cleared before the checks, so a refused file leaves no keys at all.
  FKeys.clear();
  if (FInode == 0) {
    std::cerr << "NuvraGateway: the API keys file " << FFileName << " cannot be read; no account has a key\n";
    return;
  }
  if ((status.st_mode & S_IRWXO) != 0) {
    std::cerr << "NuvraGateway: the API keys file " << FFileName
              << " may be read by others; no account has a key until only its owner and group may\n";
    return;
  }
  Read();
}

void TApiKeys::Read() {
  std::ifstream file(FFileName);
  std::string line;
  for (int number = 1; std::getline(file, line); ++number) {
    // Everything from the first "#" on is dropped, even inside a key.
    line = line.substr(0, line.find('#'));
    std::istringstream fields(line);
    std::string account, key, more;
    // A blank or comment-only line is skipped silently.
    if (!(fields >> account)) continue;
    if (!(fields >> key) || (fields >> more)) {
      std::cerr << "NuvraGateway: the API keys file " << FFileName << ", line " << number
                << ": not \"ACCOUNT KEY\"; the line is left out\n";
      continue;
    }
    // A later line for the same account replaces the earlier key.
    FKeys[account] = key;
  }
}

}  // namespace nuvra
