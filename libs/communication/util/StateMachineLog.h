// StateMachineLog: the one place where the state-machine framework, its helpers and its structure
// checker hand over their diagnostics (level, class name, text): the dispatch trace ("in_state=",
// "trace=", "out_state=" at verbose level), the checker's findings (verbose) and the exceptions
// caught from callbacks (error).
//
// Error lines go to the library's log through UtilityDebugLog (tag "[Utility]"). Verbose and debug
// lines are diagnostics that the library's log discards: they reach only a sink installed for
// diagnosis (tests install one to read the dispatch trace). Without a sink verboseEnabled() is
// false, so the dispatcher does not even build its verbose texts. Every line also reaches the
// sink when one is installed.
#pragma once

#include <functional>
#include <source_location>
#include <string_view>

namespace velmo {

class StateMachineLog {
 public:
  enum class Level { verbose, debug, error };
  using Sink = std::function<void(Level, std::string_view className, std::string_view text)>;

  // Installs the sink (nullptr: drop every line); it may be called from any thread.
  static void setSink(Sink sink);
  static bool verboseEnabled();

  static void verbose(std::string_view className, std::string_view text) {
    write(Level::verbose, className, text);
  }
  static void debug(std::string_view className, std::string_view text) {
    write(Level::debug, className, text);
  }
  // `exception`, when given, is the text of a caught exception, printed after the message.
  static void error(std::string_view className,
                    std::string_view text,
                    std::string_view exception = {},
                    std::source_location location = std::source_location::current());

 private:
  static void write(Level level, std::string_view className, std::string_view text);
};

}  // namespace velmo
