// vantaline: starts the platform (sandbox folders, resources, the main run loop) and reports what
// it has set up, then shows one transfer of readings from a simulated blood-pressure monitor
// through the communication library.
//
// It takes no arguments but --help (-h), which prints the usage and exits 0 without starting
// anything; any other argument is an error: a message on stderr and exit status 2.
#include <cstdio>
#include <string>

#include "devices/SimulatedTransferDemo.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Files.h"

namespace {

constexpr const char* kUsage =
    "usage: vantaline [--help]\n"
    "  VANTALINE_HOME       the sandbox folder (default ~/.local/share/vantaline)\n"
    "  VANTALINE_RESOURCES  the resource folder (default: resources beside the program)\n";

// The exit status the arguments ask for before anything starts, or -1 to run.
int handleArguments(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    std::fprintf(stderr, "vantaline: unknown argument '%s'\n%s", arg.c_str(), kUsage);
    return 2;
  }
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  if (const int status = handleArguments(argc, argv); status >= 0)
    return status;

  auto& bundle = platform::Bundle::main();
  std::printf("vantaline %s (%s)\n", bundle.version().c_str(), bundle.bundleIdentifier().c_str());
  std::printf("  sandbox:   %s\n", platform::Sandbox::root().c_str());
  std::printf("  documents: %s\n", platform::Sandbox::documents().c_str());
  std::printf("  caches:    %s\n", platform::Sandbox::caches().c_str());
  std::printf("  resources: %s\n", bundle.resourcePath().c_str());

  // Start the main run loop, let it serve one item, and stop.
  auto& loop = platform::RunLoop::main();
  platform::DispatchQueue::main()->async([&loop] {
    std::printf("  main run loop: running at %s\n", platform::Date::now().iso8601().c_str());
    loop.stop();
  });
  loop.run();

  std::printf("\n");
  return vantaline::runSimulatedTransferDemo(stdout);
}
