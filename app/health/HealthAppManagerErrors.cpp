// HealthAppManager: the kept list of health-store failures and the protected-data check.
#include <mutex>

#include "health/HealthAppManager.h"
#include "logging/CrashReporter.h"
#include "logging/LogManager.h"
#include "platform/app/ApplicationState.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/UserDefaults.h"

namespace vantaline {

namespace {

// The whole encoded list sits under this one key. With another text here, lists already stored
// would no longer be found.
constexpr const char* kErrorsKey = "appleHealthErrorKey";

// Store callbacks answer on several queues: each load, change and store of the list is one step.
std::mutex& errorListMutex() {
  // A local static is created on first use, and the language makes that creation safe across
  // threads.
  static std::mutex mutex;
  return mutex;
}

// The caller must already hold errorListMutex. The mutex is not recursive, so locking it again in
// here would block. Nothing means that no list was stored.
std::optional<std::vector<AppleHealthError>> loadLocked() {
  auto data = platform::UserDefaults::standard()->dataForKey(kErrorsKey);
  if (!data)
    return std::nullopt;
  return AppleHealthError::decode(data->toString());
}

// The caller holds the lock. If encoding fails, the list stored before stays as it is.
void storeLocked(const std::vector<AppleHealthError>& errors) {
  auto json = AppleHealthError::encode(errors);
  if (!json)
    return;
  auto defaults = platform::UserDefaults::standard();
  defaults->setObject(platform::Value(platform::Data::fromString(*json)), kErrorsKey);
  defaults->synchronize();
}

}  // namespace

std::optional<std::vector<AppleHealthError>> HealthAppManager::storedErrors() {
  std::lock_guard lock(errorListMutex());
  return loadLocked();
}

// Replaces the whole list with the given one; nothing is merged.
void HealthAppManager::saveErrors(const std::vector<AppleHealthError>& errors) {
  std::lock_guard lock(errorListMutex());
  storeLocked(errors);
}

// Keeps one entry per combination of type, message and object type. A failure that is already
// listed is just logged; a new one is added, logged and sent to the crash reporter. So a read
// failing ten times with the same text is reported once, until clearErrors removes its entry.
void HealthAppManager::recordError(const std::optional<platform::Error>& error,
                                   AppleHealthErrorType type,
                                   const std::optional<std::string>& objectType) {
  if (!error)
    return;
  const std::string kind = rawValue(type);
  const std::string message = error->localizedDescription();
  const std::string line = ", Error Type - " + kind + " Object Type - " + objectType.value_or("");
  bool known = false;
  {
    // Load, comparison and store share one lock, so two callbacks with the same failure cannot
    // both find it new. The lock ends before the logging and reporting.
    std::lock_guard lock(errorListMutex());
    auto errors = loadLocked().value_or(std::vector<AppleHealthError>{});
    for (const auto& entry : errors)
      if (entry.type == kind && entry.message == message && entry.objectType == objectType)
        known = true;
    if (!known) {
      errors.push_back({kind, std::nullopt, message, std::nullopt, objectType});
      storeLocked(errors);
    }
  }
  if (known) {
    LogManager::addLog("", "Apple Health Existing Error - " + message + line);
    return;
  }
  LogManager::addLog("", "Apple Health Error - " + message + line);
  CrashReporter::shared().recordError(*error);
}

// Without an object type, the entries of the given type go for all objects. If no list is stored,
// none is written.
void HealthAppManager::clearErrors(AppleHealthErrorType type,
                                   const std::optional<std::string>& objectType) {
  const std::string kind = rawValue(type);
  std::lock_guard lock(errorListMutex());
  auto errors = loadLocked();
  if (!errors)
    return;
  std::erase_if(*errors, [&](const AppleHealthError& entry) {
    return entry.type == kind && (!objectType || entry.objectType == objectType);
  });
  storeLocked(*errors);
}

// Answers later on the main queue, where the application state is read. The completion runs in
// both cases, and an unavailable state is also logged under the given name.
void HealthAppManager::checkProtectedDataAvailable(const std::string& name,
                                                   std::function<void(bool)> completion) {
  platform::DispatchQueue::main()->async([name, completion = std::move(completion)] {
    const bool available = platform::ApplicationState::shared().isProtectedDataAvailable();
    if (!available)
      LogManager::addLog("", "HealthAppManager: Protected Data Unavailable for " + name);
    if (completion)
      completion(available);
  });
}

}  // namespace vantaline
