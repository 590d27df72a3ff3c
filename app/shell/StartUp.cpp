/*
 * Reads the command line and prints a summary of the platform at start. startUpArguments returns
 * an exit status when the program should end at once, or -1 to go on, and only in that second case
 * sets the console's log level. printStartUpSummary writes the version and the folders, then
 * queues one item on the main queue and runs the main run loop until that item stops it.
 */
#include "shell/StartUp.h"

#include <string>

#include "platform/dispatch/DispatchQueue.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Files.h"

namespace vantaline {

namespace {

void printUsage(std::FILE* out, const char* program) {
  std::fprintf(out,
               "usage: %s [--help] [--verbose]\n"
               "  --verbose            every line of the log on the console too (the log files\n"
               "                       under the sandbox's Documents/Logs hold them all)\n"
               "  VANTALINE_HOME       the sandbox folder (default ~/.local/share/vantaline)\n"
               "  VANTALINE_RESOURCES  the resource folder (default: resources beside the "
               "program)\n",
               program);
}

}  // namespace

int startUpArguments(const char* program, int argc, char** argv, platform::LogLevel consoleLevel) {
  bool verbose = false;
  // Starts at 1 because argv[0] holds the program. The first help or unknown argument ends the
  // scan: `-v --help` returns 0, `--other --help` returns 2.
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      printUsage(stdout, program);
      return 0;
    }
    if (arg == "--verbose" || arg == "-v") {
      verbose = true;
      continue;
    }
    std::fprintf(stderr, "%s: unknown argument '%s'\n", program, arg.c_str());
    printUsage(stderr, program);
    return 2;
  }
  platform::Log::setConsoleMinimumLevel(verbose ? platform::LogLevel::Verbose : consoleLevel);
  return -1;
}

void printStartUpSummary(std::FILE* out) {
  auto& bundle = platform::Bundle::main();
  std::fprintf(out, "vantaline %s (%s)\n", bundle.version().c_str(),
               bundle.bundleIdentifier().c_str());
  std::fprintf(out, "  sandbox:   %s\n", platform::Sandbox::root().c_str());
  std::fprintf(out, "  documents: %s\n", platform::Sandbox::documents().c_str());
  std::fprintf(out, "  caches:    %s\n", platform::Sandbox::caches().c_str());
  std::fprintf(out, "  resources: %s\n", bundle.resourcePath().c_str());

  auto& loop = platform::RunLoop::main();
  // Queued before run(), since this item is what stops the loop. The call to run() blocks until
  // then, so the references captured here stay valid.
  platform::DispatchQueue::main()->async([&loop, out] {
    std::fprintf(out, "  main run loop: running at %s\n", platform::Date::now().iso8601().c_str());
    loop.stop();
  });
  loop.run();
}

}  // namespace vantaline
