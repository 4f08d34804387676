#pragma once
// TConnectionCount: the open connections of each client address, capped, so that one address cannot hold
// every connection thread of the gateway.

#include <cstddef>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace nuvra {

// Thread-safe. The addresses of trusted proxies are never capped: every client behind them shares them.
class TConnectionCount {
 public:
  TConnectionCount(std::size_t AMaxPerAddress, std::vector<std::string> AUncappedAddresses);

  // Counts a new connection of AAddress; false (and not counted) when the address already has the most.
  bool Enter(const std::string& AAddress);
  // Ends a connection that Enter counted.
  void Leave(const std::string& AAddress);

 private:
  const std::size_t FMaxPerAddress;
  const std::vector<std::string> FUncappedAddresses;
  std::mutex FMutex;
  std::map<std::string, std::size_t> FOpen;  // addresses with at least one open connection
};

}  // namespace nuvra
