/*
 * Ties four class-name strings to the screen types they stand for, so that the registry can build
 * a screen from its name. The strings are separate from the C++ names: renaming a type does not
 * change its string, and the string has to stay equal to the name the scenes use.
 */
#include "vitals/bloodpressure/education/BloodPressureEducationClasses.h"

#include "platform/ui/ClassRegistry.h"
#include "vitals/bloodpressure/IntroHeartEduPopup.h"
#include "vitals/bloodpressure/education/AfibLearnMoreViewController.h"
#include "vitals/bloodpressure/education/EditBPGoalPopUpViewController.h"
#include "vitals/bloodpressure/education/UnderstandAHABPReadingsViewController.h"

namespace vantaline {

void registerBloodPressureEducationClasses(platform::ui::ClassRegistry& registry) {
  registry.registerClass<IntroHeartEduViewController>("IntroHeartEduViewController");
  registry.registerClass<UnderstandAHABPReadingsViewController>(
      "UnderstandAHABPReadingsViewController");
  registry.registerClass<EditBPGoalPopUpViewController>("EditBPGoalPopUpViewController");
  registry.registerClass<AfibLearnMoreViewController>("AfibLearnMoreViewController");
}

}  // namespace vantaline
