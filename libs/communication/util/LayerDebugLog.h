// LayerDebugLog: the front class of one layer of the library's log, and the table of the layers'
// front classes (BLEDebugLog "[BLE]", MBRTDebugLog "[MBRT]", UtilityDebugLog "[Utility]",
// ZKMDebugLog "[ZKM]"). It inserts the layer's tag before the class name and hands the line to
// DebugLog. Each level has four forms: with or without a method name, with or without message
// parts; the forms without a method name take it from the caller's source location. Warning and
// error lines also take an extra value (th), in practice the text of a caught exception. Verbose
// (v) and debug (d) lines are never printed and cost nothing but the call.
#pragma once

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <source_location>

#include "util/DebugLog.h"

namespace velmo {

// A layer's tag as a template argument.
template <std::size_t N>
struct LogTag {
  // Implicit: made from the literal written as the template argument.
  constexpr LogTag(const char (&text)[N]) { std::copy_n(text, N, value); }
  char value[N];
};

// The message of a line that is never printed: the parts written in place are taken as they are
// and dropped, so that such a line builds no list of values.
class DroppedLogMessage {
 public:
  struct Part {
    template <class T>
    Part(const T&) {}  // NOLINT(google-explicit-constructor): any part of a message
  };
  DroppedLogMessage(std::initializer_list<Part>) {}
  DroppedLogMessage(const LogMessage&) {}  // NOLINT(google-explicit-constructor)
};

template <LogTag Tag>
class LayerDebugLog {
 public:
  using Loc = std::source_location;
  static constexpr const char* TAG = Tag.value;

  static void v(LogText, LogText, int64_t) {}
  static void v(LogText, LogText, int64_t, DroppedLogMessage) {}
  static void v(LogText, int64_t, Loc = Loc::current()) {}
  static void v(LogText, int64_t, DroppedLogMessage, Loc = Loc::current()) {}

  static void d(LogText, LogText, int64_t) {}
  static void d(LogText, LogText, int64_t, DroppedLogMessage) {}
  static void d(LogText, int64_t, Loc = Loc::current()) {}
  static void d(LogText, int64_t, DroppedLogMessage, Loc = Loc::current()) {}

  static void s(LogText c, LogText m, int64_t k) { DebugLog::s(TAG, c, m, k, {}); }
  static void s(LogText c, LogText m, int64_t k, const LogMessage& msg) {
    DebugLog::s(TAG, c, m, k, msg);
  }
  static void s(LogText c, int64_t k, Loc l = Loc::current()) {
    if (DebugLog::isErrorEnabled())
      DebugLog::s(TAG, c, DebugLog::methodName(l), k, {});
  }
  static void s(LogText c, int64_t k, const LogMessage& msg, Loc l = Loc::current()) {
    if (DebugLog::isErrorEnabled())
      DebugLog::s(TAG, c, DebugLog::methodName(l), k, msg);
  }

  static void i(LogText c, LogText m, int64_t k) { DebugLog::i(TAG, c, m, k, {}); }
  static void i(LogText c, LogText m, int64_t k, const LogMessage& msg) {
    DebugLog::i(TAG, c, m, k, msg);
  }
  static void i(LogText c, int64_t k, Loc l = Loc::current()) {
    if (DebugLog::isInfoEnabled())
      DebugLog::i(TAG, c, DebugLog::methodName(l), k, {});
  }
  static void i(LogText c, int64_t k, const LogMessage& msg, Loc l = Loc::current()) {
    if (DebugLog::isInfoEnabled())
      DebugLog::i(TAG, c, DebugLog::methodName(l), k, msg);
  }

  static void w(LogText c, LogText m, int64_t k, const LogMessage& msg) {
    DebugLog::w(TAG, c, m, k, platform::Value(), msg);
  }
  static void w(LogText c, LogText m, int64_t k, const platform::Value& th, const LogMessage& msg) {
    DebugLog::w(TAG, c, m, k, th, msg);
  }
  static void w(LogText c, int64_t k, const LogMessage& msg, Loc l = Loc::current()) {
    if (DebugLog::isWarningEnabled())
      DebugLog::w(TAG, c, DebugLog::methodName(l), k, platform::Value(), msg);
  }
  static void w(LogText c,
                int64_t k,
                const platform::Value& th,
                const LogMessage& msg,
                Loc l = Loc::current()) {
    if (DebugLog::isWarningEnabled())
      DebugLog::w(TAG, c, DebugLog::methodName(l), k, th, msg);
  }

  static void e(LogText c, LogText m, int64_t k, const LogMessage& msg) {
    DebugLog::e(TAG, c, m, k, platform::Value(), msg);
  }
  static void e(LogText c, LogText m, int64_t k, const platform::Value& th, const LogMessage& msg) {
    DebugLog::e(TAG, c, m, k, th, msg);
  }
  static void e(LogText c, int64_t k, const LogMessage& msg, Loc l = Loc::current()) {
    if (DebugLog::isErrorEnabled())
      DebugLog::e(TAG, c, DebugLog::methodName(l), k, platform::Value(), msg);
  }
  static void e(LogText c,
                int64_t k,
                const platform::Value& th,
                const LogMessage& msg,
                Loc l = Loc::current()) {
    if (DebugLog::isErrorEnabled())
      DebugLog::e(TAG, c, DebugLog::methodName(l), k, th, msg);
  }
};

using BLEDebugLog = LayerDebugLog<"[BLE]">;
using MBRTDebugLog = LayerDebugLog<"[MBRT]">;
using UtilityDebugLog = LayerDebugLog<"[Utility]">;
using ZKMDebugLog = LayerDebugLog<"[ZKM]">;

}  // namespace velmo
