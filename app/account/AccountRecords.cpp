/*
 * Adds the account record schemas to the registry it is given; it keeps no state, and the registry
 * must outlive only the call itself.
 */
#include "account/AccountRecords.h"

#include "data/UserDataMigrate.h"
#include "data/UserProfile.h"
#include "platform/db/Registry.h"

namespace vantaline::account {

void registerRecords(platform::db::Registry& registry) {
  registry.add(UserPreference::schema());
  registry.add(PolicyVersion::schema());
  registry.add(StudyPolicy::schema());
  registry.add(UserProfile::schema());
  registry.add(MigrateObject::schema());
  registry.add(UserDataMigrate::schema());
}

}  // namespace vantaline::account
