// Log: the analysis library's line logger. A Log object is one line: the level's text, ": ",
// whatever the caller streams into it, and a newline, handed to the log sink in one piece when
// the object goes out of scope. The sink writes standard error unless a test has put its own in
// place. A FATAL line stops the process once it has been written; nothing returns from it.
//
// Call sites compare global_log_level (3, ERROR, unless changed) with a line's level before they
// build it; the Log itself writes whatever it is given. CheckNotNull and ZQ_CHECK write their
// FATAL lines unconditionally.
#pragma once

#include <cstdint>
#include <functional>
#include <ostream>
#include <sstream>
#include <string_view>

namespace ritmova::zq {

enum LogLevel : int32_t {
  VERBOSE = 0,
  INFO = 1,
  WARNING = 2,
  ERROR = 3,
  FATAL = 4,
};

// The least level a call site writes; 3 (ERROR) from load on.
extern int32_t global_log_level;

class Log {
 public:
  // Receives each finished line (newline included).
  using Sink = std::function<void(std::string_view line)>;

  explicit Log(LogLevel level);
  ~Log();
  Log(const Log&) = delete;
  Log& operator=(const Log&) = delete;

  std::ostream& stream() { return stream_; }

  // "VERBOSE", "INFO", "WARNING", "ERROR", "FATAL"; "" for any other value.
  static const char* LogLevelToString(LogLevel level);

  // Replaces the sink; an empty one restores standard error. Registered as a test reset.
  static void setSink(Sink sink);

 private:
  bool fatal_;
  std::ostringstream stream_;
};

// Returns pointer unchanged when it is not null; otherwise writes the FATAL line
// "<file>:<line> <message>" (message such as "'result' must be non-NULL.") and stops.
template <typename T>
T* CheckNotNull(const char* file, int line, const char* message, T* pointer) {
  if (pointer == nullptr)
    Log(FATAL).stream() << file << ":" << line << " " << message;
  return pointer;
}

// Lets a streamed log line stand where an expression of type void is expected.
struct LogVoidify {
  void operator&(std::ostream&) {}
};

}  // namespace ritmova::zq

// When condition is false: the FATAL line "Check failed: <condition> " followed by whatever is
// streamed after the macro, and the process stops.
#define ZQ_CHECK(condition)                                                                     \
  (condition) ? static_cast<void>(0)                                                            \
              : ::ritmova::zq::LogVoidify() & ::ritmova::zq::Log(::ritmova::zq::FATAL).stream() \
                                                  << "Check failed: " #condition " "
