/*
 * Binds each care-team screen, row and section view type to the string naming it, in one function
 * that only fills the registry passed in and keeps no state of its own.
 */
#include "reports/CareTeamClasses.h"

#include "platform/ui/ClassRegistry.h"
#include "reports/AddCareTeamMemberViewController.h"
#include "reports/CareTeamCells.h"
#include "reports/CareTeamSendReportViewController.h"
#include "reports/CareTeamTutorialViewController.h"
#include "reports/CareTeamViewController.h"
#include "reports/SelectRecipientsViewController.h"

namespace vantaline {

// The compiler does not check a string against the type beside it, so a renamed class still builds
// with its old name here; change both together, along with the nib or storyboard that uses the
// name.
void registerCareTeamClasses(platform::ui::ClassRegistry& registry) {
  registry.registerClass<CareTeamViewController>("CareTeamViewController");
  // From here to CareTeamReportFrequencyType, each string has the same text as the type's
  // reuseIdentifier in CareTeamCells.h, but is written out separately and must be kept equal by
  // hand.
  registry.registerClass<MemberListingTableViewCell>("MemberListingTableViewCell");
  registry.registerClass<FeatureTableViewCell>("FeatureTableViewCell");
  registry.registerClass<CareTeamFeatureSection>("CareTeamFeatureSection");
  registry.registerClass<AddMemberButtonSection>("AddMemberButtonSection");
  registry.registerClass<CareTeamVitalFooterView>("CareTeamVitalFooterView");
  registry.registerClass<CareTeamReportFrequencyType>("CareTeamReportFrequencyType");
  registry.registerClass<CareTeamSendReportViewController>("CareTeamSendReportViewController");
  registry.registerClass<SelectRecipientsViewController>("SelectRecipientsViewController");
  // This row type, like the tutorial's and add-member form's cells below, is not declared in
  // CareTeamCells.h; its declaration comes in through the included controller headers.
  registry.registerClass<RecipientsSelectionCell>("RecipientsSelectionCell");
  registry.registerClass<AddCareTeamMemberViewController>("AddCareTeamMemberViewController");
  registry.registerClass<AddTeamMemberTableViewCell>("AddTeamMemberTableViewCell");
  registry.registerClass<CareTeamTutorialViewController>("CareTeamTutorialViewController");
  registry.registerClass<CareTeamTutorialCollectionViewCell>("CareTeamTutorialCollectionViewCell");
}

}  // namespace vantaline
