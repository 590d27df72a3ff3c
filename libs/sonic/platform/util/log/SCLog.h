// SCLog: the console log of sonolink. Every message becomes one line of the platform's log
// facility: the level's letter, "/", the writer's tag, ": " and the message
// ("W/ThermometerProtocol: Invalid MODEL=7"). A message is formatted only when the facility keeps
// lines of its level, so dropped lines cost no formatting. Formats are printf-style and always the
// library's own constants. The first use publishes the log environment (EXTERNAL_STORAGE,
// IOS_DEVICE_MODEL, IOS_DEVICE_MANUFACTURER) for the life of the process. Any thread may log.
#pragma once

#include <cstdarg>

namespace sonolink {

class SCLog {
 public:
  // Writes the line when isEnableTag allows the level (every level above 1).
  static void log(int level, const char* tag, const char* format, ...)
      __attribute__((format(printf, 3, 4)));
  // Writes the line without asking isEnableTag: the core has asked already.
  static void logForCore(int level, const char* tag, const char* format, va_list args)
      __attribute__((format(printf, 3, 0)));
  // True when the level is above 1 (VERBOSE and up), for every tag.
  static bool isEnableTag(int level, const char* tag);
  // The level's letter: "V", "D", "I", "W", "E", "A"; "?" for 0, 1 and every other number.
  static const char* priorityString(int level);
  // Whether the platform's log facility keeps a line of this level.
  static bool isKept(int level);

  // No effect; the receiver calls them around each reception.
  static void open();
  static void close();

  // Publishes the log environment once per process; later calls do nothing. Every other entry
  // point calls it first.
  static void initialize();
};

}  // namespace sonolink
