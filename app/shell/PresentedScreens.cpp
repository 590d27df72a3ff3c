/*
 * Ties six screen classes to string names in the shared class registry, so that a screen can be
 * looked up by its name instead of its C++ type.
 */
#include "shell/PresentedScreens.h"

#include "devices/oximeter/OxygenRecordingViewController.h"
#include "devices/telehealth/ZLTIntroductionViewController.h"
#include "devices/telehealth/ZLTShareDataViewController.h"
#include "devices/thermometer/EnablingYourThermometerDeviceViewController.h"
#include "devices/thermometer/TemperatureRecordingViewController.h"
#include "platform/ui/ClassRegistry.h"
#include "vitals/temperature/HowToTakeReadingInstructionsViewController.h"

namespace vantaline {

// Each name is typed by hand beside its type argument and the compiler does not compare the two,
// so renaming a class means changing its string as well.
void registerPresentedScreens() {
  auto& registry = platform::ui::ClassRegistry::shared();
  registry.registerClass<HowToTakeReadingInstructionsViewController>(
      "HowToTakeReadingInstructionsViewController");
  registry.registerClass<OxygenRecordingViewController>("OxygenRecordingViewController");
  registry.registerClass<ZLTShareDataViewController>("ZLTShareDataViewController");
  registry.registerClass<ZLTIntroductionViewController>("ZLTIntroductionViewController");
  registry.registerClass<TemperatureRecordingViewController>("TemperatureRecordingViewController");
  registry.registerClass<EnablingYourThermometerDeviceViewController>(
      "EnablingYourThermometerDeviceViewController");
}

}  // namespace vantaline
