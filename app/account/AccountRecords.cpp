#include "account/AccountRecords.h"

#include "data/UserProfile.h"
#include "platform/db/Registry.h"

namespace vantaline::account {

void registerRecords(platform::db::Registry& registry) {
  registry.add(PolicyVersion::schema());
  registry.add(StudyPolicy::schema());
  registry.add(UserProfile::schema());
}

}  // namespace vantaline::account
