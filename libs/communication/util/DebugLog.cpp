#include "util/DebugLog.h"

#include <atomic>
#include <mutex>

#include "platform/dispatch/DispatchQueue.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/Log.h"
#include "platform/testing/Reset.h"

namespace velmo {

namespace {

std::atomic<int32_t> gLogLevel{4};
std::mutex gClassLock;

std::string textOr(LogText text, std::string_view missing) {
  return text ? std::string(*text) : std::string(missing);
}

platform::LogLevel platformLevel(char letter) {
  switch (letter) {
    case 'W':
      return platform::LogLevel::Warning;
    case 'E':
      return platform::LogLevel::Error;
    default:
      return platform::LogLevel::Info;
  }
}

// Hands one finished line to the platform log: the level letter and the layer tag ("I/[MBRT]")
// as the record's tag, the rest of the line as its message, so that the record's text is the
// whole line.
void output(char letter,
            LogText tag,
            const std::string& tagText,
            const std::string& body,
            const std::string& extra) {
  size_t tagLength = tag ? tag->size() : 3;
  std::string recordTag;
  recordTag += letter;
  recordTag += '/';
  recordTag.append(tagText, 0, tagLength);
  std::string message;
  if (tagText.size() > tagLength + 1)
    message.append(tagText, tagLength + 1, std::string::npos);
  message += body;
  message += extra;
  DebugLog::getHandler()->async(
      [level = platformLevel(letter), recordTag = std::move(recordTag),
       message = std::move(message)] { platform::Log::write(level, recordTag, message); });
}

void print(char letter,
           int32_t threshold,
           LogText tag,
           LogText className,
           LogText methodName,
           int64_t kind,
           const platform::Value* th,
           bool showNullExtra,
           const LogMessage& msg) {
  if (gLogLevel.load(std::memory_order_relaxed) > threshold)
    return;
  std::string body = DebugLog::createKindMsg(kind, msg);
  std::string tagText = DebugLog::createTag(tag, className, methodName);
  std::string extra;
  if (th && th->isPresent() && (showNullExtra || !th->isNull()))
    extra = th->isNull() ? std::string("<null>") : DebugLog::getObjectToString(*th);
  output(letter, tag, tagText, body, extra);
}

}  // namespace

void DebugLog::setLogLevel(int32_t level) {
  getHandler();
  std::lock_guard<std::mutex> lock(gClassLock);
  gLogLevel.store(level, std::memory_order_relaxed);
}

int32_t DebugLog::logLevel() {
  return gLogLevel.load(std::memory_order_relaxed);
}

void DebugLog::s(LogText tag,
                 LogText className,
                 LogText methodName,
                 int64_t kind,
                 const LogMessage& msg) {
  print('S', 6, tag, className, methodName, kind, nullptr, false, msg);
}

void DebugLog::i(LogText tag,
                 LogText className,
                 LogText methodName,
                 int64_t kind,
                 const LogMessage& msg) {
  print('I', 4, tag, className, methodName, kind, nullptr, false, msg);
}

void DebugLog::w(LogText tag,
                 LogText className,
                 LogText methodName,
                 int64_t kind,
                 const platform::Value& th,
                 const LogMessage& msg) {
  print('W', 5, tag, className, methodName, kind, &th, false, msg);
}

void DebugLog::e(LogText tag,
                 LogText className,
                 LogText methodName,
                 int64_t kind,
                 const platform::Value& th,
                 const LogMessage& msg) {
  print('E', 6, tag, className, methodName, kind, &th, true, msg);
}

std::string DebugLog::createTag(LogText tag, LogText className, LogText methodName) {
  std::string out = textOr(tag, "nil");
  out += " [";
  out += currentThreadName();
  out += "] ";
  out += textOr(className, "nil");
  out += '#';
  out += textOr(methodName, "nil");
  out += ": ";
  return out;
}

std::string DebugLog::createKind(int64_t kind) {
  switch (kind) {
    case KIND_START:
      return "Start";
    case KIND_END:
      return "End";
    case KIND_START_END:
      return "Start/End";
    default:
      return "";
  }
}

std::string DebugLog::createKindMsg(int64_t kind, const LogMessage& msg) {
  std::string kindText = createKind(kind);
  std::string msgText = concatenate(msg);
  if (kindText.empty())
    return msgText;
  if (msgText.empty())
    return kindText;
  return kindText + "(" + msgText + ")";
}

std::string DebugLog::concatenate(const LogMessage& msg) {
  std::string out;
  for (const auto& part : msg)
    out += getObjectToString(part);
  return out;
}

std::string DebugLog::arrayToString(const platform::Array& array) {
  if (array.empty())
    return "null";
  std::string out;
  bool first = true;
  for (const auto& element : array) {
    if (!first)
      out += ", ";
    first = false;
    out += getObjectToString(element);
  }
  return out;
}

std::string DebugLog::getObjectToString(const platform::Value& value) {
  using K = platform::Value::Kind;
  switch (value.kind()) {
    case K::Absent:
    case K::Null:
      return "null";
    case K::Array:
      return arrayToString(*value.asArray());
    case K::String:
      return *value.asString();
    case K::Object: {
      auto object = value.asObject();
      return object ? object->description() : "null";
    }
    default:
      return value.description();
  }
}

std::string DebugLog::methodName(const std::source_location& location) {
  // One compiler spells an unnamed namespace "(anonymous namespace)", whose parenthesis is not
  // the parameter list's.
  std::string spelled = location.function_name();
  static constexpr std::string_view kAnonymous = "(anonymous namespace)";
  for (size_t at = spelled.find(kAnonymous); at != std::string::npos;
       at = spelled.find(kAnonymous, at))
    spelled.replace(at, kAnonymous.size(), "{anonymous}");
  std::string_view name = spelled;
  size_t paren = name.find('(');
  if (paren != std::string_view::npos)
    name = name.substr(0, paren);
  size_t scope = name.rfind("::");
  if (scope != std::string_view::npos)
    name = name.substr(scope + 2);
  size_t space = name.rfind(' ');
  if (space != std::string_view::npos)
    name = name.substr(space + 1);
  return std::string(name);
}

std::string DebugLog::currentThreadName() {
  std::string label = platform::DispatchQueue::currentLabel();
  if (label == platform::DispatchQueue::mainLabel ||
      (label.empty() && platform::RunLoop::isMainThread()))
    return "MainThread";
  if (label == platform::DispatchQueue::globalLabel)
    return "GlobalQueue";
  if (label.empty())
    return "No Name";
  return label;
}

std::shared_ptr<platform::DispatchQueue> DebugLog::getHandler() {
  // Made once, safely against concurrent first use.
  static std::shared_ptr<platform::DispatchQueue>* handler = [] {
    // Between tests: every queued line is printed, then the level starts again at 4.
    platform::testing::registerReset("velmo.DebugLog", [] {
      DebugLog::flush();
      gLogLevel.store(4);
    });
    return new std::shared_ptr<platform::DispatchQueue>(platform::DispatchQueue::create(
        "[MBRT]", platform::DispatchQueue::Kind::serial, platform::DispatchQueue::global()));
  }();
  return *handler;
}

void DebugLog::flush() {
  getHandler()->sync([] {});
}

}  // namespace velmo
