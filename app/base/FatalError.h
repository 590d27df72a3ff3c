// fatalError: ends the app at once for a fault in what the app ships (a required part of a bundled
// configuration file that is missing). The message is written to standard error and the log
// before the process aborts.
#pragma once

#include <string_view>

namespace vantaline {

[[noreturn]] void fatalError(std::string_view message);

}  // namespace vantaline
