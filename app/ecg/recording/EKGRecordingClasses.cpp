#include "ecg/recording/EKGRecordingClasses.h"

#include "ecg/recording/EKGResultScenes.h"
#include "platform/ui/ClassRegistry.h"

namespace vantaline {

void registerEKGRecordingClasses() {
  auto& registry = platform::ui::ClassRegistry::shared();
  registry.registerClass<VelmoDuetraResultViewController>("VelmoDuetraResultViewController");
  registry.registerClass<EKGResultsViewController>("EKGResultsViewController");
}

}  // namespace vantaline
