// SCLogCore: where the core's Log hands its lines to the platform layer's console log (SCLog).
#pragma once

#include <cstdarg>

namespace sonolink {

class SCLogCore {
 public:
  // Formats the message and writes the console line (SCLog::logForCore).
  static void log(int level, const char* tag, const char* format, va_list args)
      __attribute__((format(printf, 3, 0)));
  // Whether the console facility keeps a line of this level; a line it would drop need not be
  // formatted.
  static bool isKept(int level);
};

}  // namespace sonolink
