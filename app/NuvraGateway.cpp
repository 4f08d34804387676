// NuvraGateway: an HTTP/1.1 server that answers "/api/ACCOUNT/COMMAND" through a pool of standing workers.
//
//   NuvraGateway --listen HOST:PORT --worker PATH [--settings FILE]
//
// The accounts folder is the worker's own ("DataBasePath" of its settings file); the gateway's limits are
// in the section [Gateway] of FILE. SIGTERM or SIGINT stops it: the queries being served are answered, then
// the workers are stopped. With port 0 a free port is taken; the line "NuvraGateway listening on PORT"
// on standard output names the port once the gateway accepts connections.

#include <pthread.h>
#include <signal.h>

#include <iostream>
#include <string>
#include <thread>

#include "unGateway.h"

namespace nuvra {
namespace {

struct TGatewayOptions {
  std::string Host;
  int Port = -1;
  std::string Worker;
  std::string Settings;
};

[[noreturn]] void Usage(const std::string& AProblem) {
  std::cerr << "NuvraGateway: " << AProblem << "\n"
            << "usage: NuvraGateway --listen HOST:PORT --worker PATH [--settings FILE]\n";
  std::exit(64);
}

TGatewayOptions ParseOptions(int argc, char** argv) {
  TGatewayOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (i + 1 >= argc) Usage(arg + " needs a value");
    const std::string value = argv[++i];
    if (arg == "--listen") {
      const std::size_t colon = value.rfind(':');
      if (colon == std::string::npos) Usage("--listen needs HOST:PORT");
      options.Host = value.substr(0, colon);
      options.Port = std::atoi(value.c_str() + colon + 1);
    } else if (arg == "--worker") {
      options.Worker = value;
    } else if (arg == "--settings") {
      options.Settings = value;
    } else {
      Usage("unknown option " + arg);
    }
  }
  if (options.Worker.empty()) Usage("--worker is required");
  if (options.Port < 0 || options.Port > 65535) Usage("--listen is required");
  return options;
}

// The signals that stop the gateway are blocked in every thread and taken by one waiting thread.
sigset_t StopSignals() {
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGTERM);
  sigaddset(&signals, SIGINT);
  return signals;
}

int Run(const TGatewayOptions& AOptions) {
  const sigset_t signals = StopSignals();
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  ::signal(SIGPIPE, SIG_IGN);  // a client that went away is a failed write, not the end of the gateway
  TGateway gateway(TGatewaySettings::Read(AOptions.Settings), AOptions.Worker, AccountsFolderOfWorker(AOptions.Worker));
  if (!gateway.Bind(AOptions.Host, AOptions.Port)) {
    std::cerr << "NuvraGateway: cannot listen on " << AOptions.Host << ":" << AOptions.Port << "\n";
    return 1;
  }
  std::thread stopper([&] {
    int signal = 0;
    sigwait(&signals, &signal);
    std::cerr << "NuvraGateway: stopping\n";
    gateway.Stop();
  });
  std::cout << "NuvraGateway listening on " << gateway.Port() << std::endl;
  gateway.Serve();
  // Serve also ends when the server fails; the waiting thread is then released by a signal of our own.
  pthread_kill(stopper.native_handle(), SIGTERM);
  stopper.join();
  return 0;
}

}  // namespace
}  // namespace nuvra

int main(int argc, char** argv) {
  try {
    return nuvra::Run(nuvra::ParseOptions(argc, argv));
  } catch (const std::exception& e) {
    std::cerr << "NuvraGateway: " << e.what() << "\n";
    return 1;
  }
}
