/*
 * Holds the small helpers the overview's models share for number texts and database reads. The two
 * readers of user records open the database through the same logging helper, look the record up by
 * the current user's email, and treat a missing or invalidated record as none.
 */
#include "dashboard/overview/OverviewNumbers.h"

#include "data/UserAppSettings.h"
#include "data/UserGoals.h"
#include "platform/db/Database.h"
#include "platform/foundation/Log.h"
#include "user/UserProfileManager.h"
#include "vitals/weight/HistroyWeightCellViewModel.h"

namespace vantaline {

std::string withLocaleDecimalSeparator(std::string text) {
  if (!HistroyWeightCellViewModel::usesDecimalComma())
    return text;
  // "72.5" becomes "72,5"; a text without a point comes back unchanged.
  for (char& c : text)
    if (c == '.')
      c = ',';
  return text;
}

std::shared_ptr<platform::db::Database> openOverviewDatabase(const char* purpose) {
  auto database = platform::db::Database::open();
  if (!database) {
    // The purpose completes the sentence "could not be opened to ...", so callers pass a verb
    // phrase.
    platform::Log::write(platform::LogLevel::Error, "Vantaline/Overview",
                         std::string("The database could not be opened to ") + purpose + ": " +
                             database.error().description());
    return nullptr;
  }
  return *database;
}

void mergeStoredVitalTracking(std::map<std::string, bool>& tracking) {
  auto database = openOverviewDatabase("read the user's vital switches");
  if (!database)
    return;
  // Read while the database is open, so that a record deleted meanwhile counts as none.
  auto settings =
      database->object<UserAppSettings>(platform::Value(UserProfileManager::currentUserEmail()));
  if (!settings || settings->isInvalidated())
    return;
  // A stored switch wins over the caller's entry for the same key; keys without a stored switch
  // keep the caller's value.
  for (const auto& entry : settings->tracking())
    tracking[entry.key()] = entry.value();
}

std::optional<UserGoals> currentUserGoals() {
  auto database = openOverviewDatabase("read the user's goals");
  if (!database)
    return std::nullopt;
  auto goals = UserGoals::fetch(UserProfileManager::currentUserEmail(), *database);
  if (!goals || goals->isInvalidated())
    return std::nullopt;
  return goals;
}

}  // namespace vantaline
