#include "reports/CareTeamClasses.h"

#include "platform/ui/ClassRegistry.h"
#include "reports/CareTeamCells.h"
#include "reports/CareTeamViewController.h"

namespace vantaline {

void registerCareTeamClasses(platform::ui::ClassRegistry& registry) {
  registry.registerClass<CareTeamViewController>("CareTeamViewController");
  registry.registerClass<MemberListingTableViewCell>("MemberListingTableViewCell");
  registry.registerClass<FeatureTableViewCell>("FeatureTableViewCell");
  registry.registerClass<CareTeamFeatureSection>("CareTeamFeatureSection");
  registry.registerClass<AddMemberButtonSection>("AddMemberButtonSection");
  registry.registerClass<CareTeamVitalFooterView>("CareTeamVitalFooterView");
}

}  // namespace vantaline
