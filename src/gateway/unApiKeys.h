#pragma once
// TApiKeys: the accounts' API keys the gateway holds for the trusted side (the business's server, the payment
// provider's call to it) and adds itself to browser requests, so that no key ever reaches a browser.

#include <sys/types.h>

#include <ctime>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

namespace nuvra {

// Thread-safe. The keys file holds lines "ACCOUNT KEY" ("#" starts a comment); it is read again when it
// changes. A file that others than its owner and group may read, or that cannot be read, gives no keys at all
// (an error line says why), as does an empty file name.
class TApiKeys {
 public:
  explicit TApiKeys(std::string AFileName);

  // The key of AAccount; empty when it has none.
  std::string KeyOf(std::string_view AAccount);
  // Whether AKey is AAccount's key (compared in constant time); false for an empty key.
  bool IsKeyOf(std::string_view AAccount, std::string_view AKey);

 private:
  // Under FMutex: reads the file again when its identity, size or time of change differ from the last read.
  void ReadWhenChanged();
  void Read();

  const std::string FFileName;
  std::mutex FMutex;
  std::map<std::string, std::string, std::less<>> FKeys;  // by account
  ino_t FInode = 0;
  off_t FSize = -1;
  timespec FChanged{};
};

}  // namespace nuvra
