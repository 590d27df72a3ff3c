/*
 * Reads the waiting temperature rows through the given repository and unwraps its type-erased
 * answer; a missing repository, a failed read and an answer of another type all come back as the
 * same empty optional.
 */
#include "vitals/temperature/TemperatureGetUnsyncedDataUse.h"

#include "logging/LogManager.h"
#include "platform/foundation/Log.h"

namespace vantaline {

std::optional<platform::db::Results<Temperature>> TemperatureGetUnsyncedDataUse::fetchUnsyncedData(
    int64_t since) const {
  if (!repository)
    return std::nullopt;
  auto data = repository->fetchUnsyncedData(since);
  if (!data) {
    platform::Log::write(platform::LogLevel::Error, "TemperatureGetUnsyncedDataUse",
                         "Fetching data from the database failed: " + data.error().description());
    LogManager::addError(data.error(), "");
    return std::nullopt;
  }
  // The pointer form of any_cast gives null on another type instead of throwing.
  if (const auto* results = std::any_cast<platform::db::Results<Temperature>>(&*data))
    return *results;
  return std::nullopt;
}

}  // namespace vantaline
