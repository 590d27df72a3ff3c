// Log: the diagnostic log of the signal-processing core. Every stage writes through these static
// functions with its TAG() as the tag; each message becomes one console line made of the level's
// letter, the tag and the message ("W/ThermometerProtocol: Invalid MODEL=7"). Lines of the core
// never interleave: one process-wide lock covers formatting and writing. Formats are printf-style
// and always the library's own constants; outside text goes in as an argument ("%s").
#pragma once

#include <cstdarg>
#include <string>

namespace sonolink {

class Log {
 public:
  // Log levels: what callers pass and what selects the line's letter.
  static constexpr int UNKNOWN = 0;
  static constexpr int DEFAULT = 1;
  static constexpr int VERBOSE = 2;
  static constexpr int DEBUG = 3;
  static constexpr int INFO = 4;
  static constexpr int WARNING = 5;
  static constexpr int ERROR = 6;
  static constexpr int ASSERT = 7;

  // Write at VERBOSE, DEBUG, INFO, WARNING and ERROR; they return 0.
  static int v(const char* tag, const char* format, ...) __attribute__((format(printf, 2, 3)));
  static int d(const char* tag, const char* format, ...) __attribute__((format(printf, 2, 3)));
  static int i(const char* tag, const char* format, ...) __attribute__((format(printf, 2, 3)));
  static int w(const char* tag, const char* format, ...) __attribute__((format(printf, 2, 3)));
  static int e(const char* tag, const char* format, ...) __attribute__((format(printf, 2, 3)));

  // True for every level above DEFAULT, whatever the tag.
  static bool isEnable(int level, const char* tag);
  // Writes one line under the process-wide lock; returns 0.
  static int log(int level, const char* tag, const char* format, va_list args)
      __attribute__((format(printf, 3, 0)));

  // No effect: the log has nothing to open or close.
  static void open();
  static void close();
  // Keeps the path; nothing reads it.
  static void setLogPath(const std::string& path);
};

}  // namespace sonolink
