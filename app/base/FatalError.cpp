#include "base/FatalError.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/foundation/Log.h"

namespace vantaline {

void fatalError(std::string_view message) {
  const std::string text = "Fatal error: " + std::string(message);
  std::fprintf(stderr, "%s\n", text.c_str());
  std::fflush(stderr);
  platform::Log::removeSink(platform::Log::consoleSink());  // already on standard error
  platform::Log::write(platform::LogLevel::Fatal, "[App]", text);
  std::abort();
}

}  // namespace vantaline
