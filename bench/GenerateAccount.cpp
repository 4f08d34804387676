// Writes a synthetic account for the benchmarks: GenerateAccount FOLDER RECORDS [SEED]. The folder must not
// exist or be empty; the same records and seed always give the same account.

#include <chrono>
#include <cstdint>
#include <exception>
#include <iostream>
#include <string>

#include "AccountGenerator.h"
#include "cuException.h"

namespace {

int Usage() {
  std::cerr << "usage: GenerateAccount FOLDER RECORDS [SEED]\n";
  return 2;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc < 3 || argc > 4) return Usage();
  try {
    const std::int64_t records = std::stoll(argv[2]);
    const auto seed = static_cast<std::uint32_t>(argc == 4 ? std::stoul(argv[3]) : 1);
    const auto start = std::chrono::steady_clock::now();
    const nuvra::bench::TGeneratedAccount account = nuvra::bench::GenerateAccount(argv[1], records, seed);
    const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
    std::cout << argv[1] << ": " << account.RecordCount << " records in " << account.TableCount << " tables, "
              << account.FileCount << " files, " << account.ByteCount << " bytes, " << seconds.count() << " s\n";
    return 0;
  } catch (const std::invalid_argument&) {
    return Usage();
  } catch (const std::exception& E) {
    std::cerr << nuvra::ExceptionClassName(E) << ": " << E.what() << '\n';
    return 1;
  }
}
