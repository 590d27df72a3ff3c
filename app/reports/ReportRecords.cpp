#include "reports/ReportRecords.h"

#include "platform/db/Registry.h"
#include "reports/UserQuestionnaire.h"

namespace vantaline::reports {

void registerRecords(platform::db::Registry& registry) {
  registry.add(UserQuestionnaire::schema());
}

}  // namespace vantaline::reports
