// DebugLog: the library's console log. Every class logs through the front class of its layer
// (UtilityDebugLog, MBRTDebugLog, BLEDebugLog, ZKMDebugLog), which adds the layer's tag and hands
// the line here. Verbose and debug lines are dropped at once; info, warning, s and error lines are
// printed when the log level lets them through (info at most 4, warning at most 5, s and error at
// most 6; the level starts at 4). A printed line reads
//   I/[MBRT] [MainThread] MBRTJlpDevice#connect: Start(...)
// that is: the level letter, the layer tag, the calling thread or queue in brackets, class and
// method joined by "#", ": ", then the body built from the kind and the message parts. Lines are
// printed in call order on the library's output queue, off the caller's thread. Logging never
// fails towards its caller: missing texts print as "nil" or "null".
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <source_location>
#include <string>
#include <string_view>

#include "platform/foundation/Value.h"

namespace platform {
class DispatchQueue;
}

namespace velmo {

// A text that may be missing (printed as "nil").
using LogText = std::optional<std::string_view>;
// The message parts of a line; their texts are joined without separators.
using LogMessage = platform::Array;

class DebugLog {
 public:
  // Kinds: where in a method the line stands.
  static constexpr int64_t KIND_START = 0;
  static constexpr int64_t KIND_END = 1;
  static constexpr int64_t KIND_START_END = 2;
  static constexpr int64_t KIND_MESSAGE = 3;

  static void setLogLevel(int32_t level);
  static int32_t logLevel();

  // Level methods: tag, class name, method name, kind, message and, for w and e, an extra value
  // (usually a caught exception's text) printed after the body.
  static void s(LogText tag,
                LogText className,
                LogText methodName,
                int64_t kind,
                const LogMessage& msg);
  static void i(LogText tag,
                LogText className,
                LogText methodName,
                int64_t kind,
                const LogMessage& msg);
  static void w(LogText tag,
                LogText className,
                LogText methodName,
                int64_t kind,
                const platform::Value& th,
                const LogMessage& msg);
  static void e(LogText tag,
                LogText className,
                LogText methodName,
                int64_t kind,
                const platform::Value& th,
                const LogMessage& msg);

  // Whether a line of the level would print; lets callers skip building costly messages.
  static bool isInfoEnabled() { return logLevel() <= 4; }
  static bool isWarningEnabled() { return logLevel() <= 5; }
  static bool isErrorEnabled() { return logLevel() <= 6; }

  // Building blocks of a line.
  static std::string createTag(LogText tag, LogText className, LogText methodName);
  static std::string createKind(int64_t kind);
  static std::string createKindMsg(int64_t kind, const LogMessage& msg);
  static std::string concatenate(const LogMessage& msg);
  static std::string arrayToString(const platform::Array& array);
  static std::string getObjectToString(const platform::Value& value);
  // The calling method's name, taken from the caller's source location ("connect" of
  // "velmo::MBRTJlpDevice::connect(long)").
  static std::string methodName(const std::source_location& location);
  // The name shown in brackets: the current dispatch queue's label, "MainThread" on the main
  // thread, "GlobalQueue" on a global queue, "No Name" when there is none.
  static std::string currentThreadName();
  // The output queue "[MBRT]", made on first use.
  static std::shared_ptr<platform::DispatchQueue> getHandler();
  // Waits until every line handed to the output queue so far has been printed (for tests and
  // for a clean shutdown).
  static void flush();
};

}  // namespace velmo
