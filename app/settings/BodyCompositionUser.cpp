/*
 * Tries three sources in turn and returns at the first yes, so the database is opened only after
 * the device check and the profile have both said no.
 */
#include "settings/BodyCompositionUser.h"

#include "data/UserProfile.h"
#include "data/Weight.h"
#include "platform/db/Database.h"
#include "platform/foundation/Log.h"
#include "user/UserProfileManager.h"

namespace vantaline {

// Hands out the stored function itself, so assigning to the result replaces the check for later
// calls.
std::function<bool()>& bodyCompositionDevicePaired() {
  static std::function<bool()> check = [] { return false; };
  return check;
}

bool isBodyCompositionUser() {
  if (bodyCompositionDevicePaired()())
    return true;
  const auto profile = UserProfile::fetch(UserProfileManager::currentUserEmail());
  if (profile && profile->isBCMUser())
    return true;
  auto database = platform::db::Database::open();
  if (!database) {
    platform::Log::write(platform::LogLevel::Error, "settings",
                         "body-composition readings not read: " + database.error().description());
    return false;
  }
  using platform::db::field;
  // Either percentage is enough: muscle 0 with fat 21.5 counts, both at 0 do not.
  return (*database)
      ->objects<Weight>()
      .filter(field("isDeleted") != platform::Value(true) &&
              (field("skeletalMusclePercentage") > platform::Value(0.0) ||
               field("bodyFatPercentage") > platform::Value(0.0)))
      .first()
      .has_value();
}

}  // namespace vantaline
