#include "vitals/bloodpressure/education/BloodPressureEducationClasses.h"

#include "platform/ui/ClassRegistry.h"
#include "vitals/bloodpressure/IntroHeartEduPopup.h"

namespace vantaline {

void registerBloodPressureEducationClasses(platform::ui::ClassRegistry& registry) {
  registry.registerClass<IntroHeartEduViewController>("IntroHeartEduViewController");
}

}  // namespace vantaline
