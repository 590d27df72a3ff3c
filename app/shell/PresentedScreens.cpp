#include "shell/PresentedScreens.h"

#include "platform/ui/ClassRegistry.h"
#include "vitals/oxygen/OxygenRecordingViewController.h"
#include "vitals/temperature/HowToTakeReadingInstructionsViewController.h"

namespace vantaline {

void registerPresentedScreens() {
  auto& registry = platform::ui::ClassRegistry::shared();
  registry.registerClass<HowToTakeReadingInstructionsViewController>(
      "HowToTakeReadingInstructionsViewController");
  registry.registerClass<OxygenRecordingViewController>("OxygenRecordingViewController");
}

}  // namespace vantaline
