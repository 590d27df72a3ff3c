/*
 * Reads the nights past a cursor through a repository's type-erased answer, turning a missing
 * repository, a failed fetch and another kind of result alike into an empty optional.
 */
#include "vitals/sleep/SleepGetUnsyncedDataUse.h"

#include "logging/LogManager.h"
#include "platform/foundation/Log.h"

namespace vantaline {

std::optional<platform::db::Results<Sleep>> SleepGetUnsyncedDataUse::unsyncedData(
    int64_t since) const {
  if (!repository)
    return std::nullopt;
  auto data = repository->fetchUnsyncedData(since);
  if (!data) {
    platform::Log::write(platform::LogLevel::Error, "SleepGetUnsyncedDataUse",
                         "The database fetch failed: " + data.error().description());
    LogManager::addError(data.error(), data.error().localizedDescription());
    return std::nullopt;
  }
  // The pointer form of any_cast gives null for another held type instead of throwing.
  if (const auto* results = std::any_cast<platform::db::Results<Sleep>>(&*data))
    return *results;
  return std::nullopt;
}

}  // namespace vantaline
