/*
 * Saves a new systolic and diastolic goal by changing just those two fields of the user's goals
 * record and handing the whole record to the profile manager.
 */
#include "shell/AppBloodPressureGoalStore.h"

#include "data/UserGoals.h"
#include "platform/db/Database.h"
#include "platform/foundation/Log.h"
#include "user/UserProfileManager.h"

namespace vantaline {

bool AppBloodPressureGoalStore::saveBloodPressureGoal(int64_t systolic, int64_t diastolic) {
  const std::string email = UserProfileManager::currentUserEmail();
  UserGoals goals;
  if (auto database = platform::db::Database::open()) {
    // Starting from the stored record keeps the other goals; without one, an empty record is used.
    if (auto stored = UserGoals::fetch(email, **database))
      goals = UserGoals(stored->detachedCopy());
  } else {
    platform::Log::write(platform::LogLevel::Error, "goals",
                         "goals not read: " + database.error().description());
    // Going on would hand over a record holding just the two new goals.
    return false;
  }
  goals.set(UserGoals::kSystolic, platform::Value(systolic));
  goals.set(UserGoals::kDiastolic, platform::Value(diastolic));
  auto saved = UserProfileManager::saveUserGoals(std::move(goals));
  if (!saved)
    platform::Log::write(platform::LogLevel::Error, "goals",
                         "goals not stored: " + saved.error().description());
  return saved.has_value();
}

}  // namespace vantaline
