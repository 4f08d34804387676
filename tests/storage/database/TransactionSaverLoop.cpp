// Saves transactions into a folder in a loop, as a worker does, and prints one line per saved file:
// "<file name> <transaction identifier>". The crash-safety tests kill it at random moments and run several
// at once into one folder.
//
// Usage: TransactionSaverLoop <folder> <count, 0 for endless> [machine id] [char names]

#include <cstdio>
#include <cstdlib>
#include <string>

#include "TransactionSaverLoop.h"
#include "cuException.h"
#include "unNuvraTransaction.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s <folder> <count> [machine id] [char names]\n", argv[0]);
    return 2;
  }
  const std::string folder = argv[1];
  const long count = std::strtol(argv[2], nullptr, 10);
  const std::string machineID = argc > 3 ? argv[3] : "WEB";
  const std::string charNames = argc > 4 ? argv[4] : "O";
  try {
    for (long saved = 0; count == 0 || saved < count; ++saved) {
      const auto transaction = nuvra::test::MakeCheckedTransaction(saved, charNames);
      const std::string name = transaction->SaveToFolder(folder, machineID);
      std::printf("%s %s\n", name.c_str(), transaction->TransactionID().c_str());
      std::fflush(stdout);
    }
  } catch (const std::exception& E) {
    std::fprintf(stderr, "%s: %s\n", nuvra::ExceptionClassName(E).c_str(), E.what());
    return 1;
  }
  return 0;
}
