#include "reports/ReportRecords.h"

#include "data/UserQuestionnaire.h"
#include "platform/db/Registry.h"

namespace vantaline::reports {

void registerRecords(platform::db::Registry& registry) {
  registry.add(UserQuestionnaire::schema());
}

}  // namespace vantaline::reports
