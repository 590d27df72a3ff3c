/*
 * Pairs name strings with C++ types in the shared class registry, so that a screen, result scene
 * or cell asked for by name can be created. The entries hold no state and do not refer to one
 * another. The function has to run before the first layout that uses one of these names is loaded.
 */
#include "ecg/recording/EKGRecordingClasses.h"

#include "ecg/EKGVelmoDuetraDisclaimerCell.h"
#include "ecg/dashboard/EKGReadingViewController.h"
#include "ecg/dashboard/PulsorMobileViewController.h"
#include "ecg/recording/EKGInstructionViewController.h"
#include "ecg/recording/EKGRecordingIntroViewController.h"
#include "ecg/recording/EKGResultScenes.h"
#include "ecg/recording/EKGVelmoDuetraIntroViewController.h"
#include "ecg/recording/PulsorMobileIntroductionCell.h"
#include "ecg/results/EKGResultClasses.h"
#include "ecg/results/EKGVelmoDuetraIntroCell.h"
#include "platform/ui/ClassRegistry.h"

namespace vantaline {

void registerEKGRecordingClasses() {
  auto& registry = platform::ui::ClassRegistry::shared();
  registry.registerClass<VelmoDuetraResultViewController>("VelmoDuetraResultViewController");
  registry.registerClass<EKGResultsViewController>("EKGResultsViewController");
  registry.registerClass<EKGVelmoDuetraIntroViewController>("EKGVelmoDuetraIntroViewController");
  registry.registerClass<EKGRecordingIntroViewController>("EKGRecordingIntroViewController");
  registry.registerClass<EKGInstructionViewController>("EKGInstructionViewController");
  registry.registerClass<EKGInstructionTableViewCell>("EKGInstructionTableViewCell");
  registry.registerClass<EKGVelmoDuetraIntroCell>("EKGVelmoDuetraIntroCell");
  registry.registerClass<EKGVelmoDuetraDisclaimerCell>("EKGVelmoDuetraDisclaimerCell");
  registry.registerClass<PulsorMobileIntroductionCell>("PulsorMobileIntroductionCell");
  registry.registerClass<EKGReadingViewController>("EKGReadingViewController");
  registry.registerClass<PulsorMobileViewController>("PulsorMobileViewController");
  // The result classes keep a list of their own; calling it here lets a caller register both lists
  // with one call.
  registerEKGResultClasses();
}

}  // namespace vantaline
