#include "vitals/activity/ActivityGetUnsyncedDataUse.h"

#include "logging/LogManager.h"
#include "platform/foundation/Log.h"

namespace vantaline {

std::optional<platform::db::Results<Activity>> ActivityGetUnsyncedDataUse::fetchUnsyncedActivities(
    int64_t since) const {
  if (!repository)
    return std::nullopt;
  auto data = repository->fetchUnsyncedData(since);
  if (!data) {
    const std::string message =
        "Failed to fetch unsynced activities from the database: " + data.error().description();
    platform::Log::write(platform::LogLevel::Error, "ActivityGetUnsyncedDataUse", message);
    LogManager::addError(data.error(), message);
    return std::nullopt;
  }
  if (const auto* results = std::any_cast<platform::db::Results<Activity>>(&*data))
    return *results;
  return std::nullopt;
}

}  // namespace vantaline
