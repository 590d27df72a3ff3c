// UserProfileManager: the days the user tagged: a day by its instant, a range of days, the upload
// list and its synced marks, and the days of a download. A date becomes its key by its seconds
// times 1000, rounded; a date without such a value (not a number, out of range) finds no day.
#include <cmath>

#include "base/Milliseconds.h"
#include "logging/LogManager.h"
#include "platform/db/Database.h"
#include "user/UserProfileManager.h"
#include "vitals/bloodpressure/UserDailyTags.h"

namespace vantaline {

namespace profiledailytags {

// The date's key; none for a date that is not a number or whose milliseconds leave the 64-bit
// range.
std::optional<int64_t> dayKey(platform::Date date) {
  const double ms = std::round(date.timeIntervalSince1970 * 1000.0);
  if (!std::isfinite(ms) || ms >= 9223372036854775808.0 || ms < -9223372036854775808.0)
    return std::nullopt;
  return static_cast<int64_t>(ms);
}

std::shared_ptr<platform::db::Database> openDatabase() {
  auto database = platform::db::Database::open();
  if (!database) {
    LogManager::addError(database.error(), "UserDailyTags: the database did not open");
    return nullptr;
  }
  return *database;
}

}  // namespace profiledailytags

std::optional<UserDailyTags> UserProfileManager::dailyTags(platform::Date date) {
  auto key = profiledailytags::dayKey(date);
  auto database = profiledailytags::openDatabase();
  if (!key || !database)
    return std::nullopt;
  return database->object<UserDailyTags>(platform::Value(*key));
}

std::vector<UserDailyTags> UserProfileManager::dailyTags(platform::Date from,
                                                         platform::Date to,
                                                         bool ascending) {
  if (std::isnan(from.timeIntervalSince1970) || std::isnan(to.timeIntervalSince1970))
    return {};
  auto database = profiledailytags::openDatabase();
  if (!database)
    return {};
  // Bounds beyond the 64-bit range stand at its ends.
  return UserDailyTags::fetch(milliseconds(from), milliseconds(to), ascending, *database)
      .value_or(std::vector<UserDailyTags>());
}

platform::Array UserProfileManager::unsyncedDailyTagsPayload() {
  platform::Array payload;
  for (const auto& day : UserDailyTags::fetchUnsynced().value_or(std::vector<UserDailyTags>()))
    payload.push_back(platform::Value(day.toDictionary()));
  return payload;
}

void UserProfileManager::markDailyTagsSynced(const std::vector<UserDailyTags>& sent) {
  UserDailyTags::markSynced(sent);
}

void UserProfileManager::storeDownloadedDailyTags(const platform::Dictionary& response) {
  if (const platform::Array* days = response.get("data").asArray())
    UserDailyTags::saveDownloaded(*days);
}

}  // namespace vantaline
