/*
 * Enters the result screens' view, cell and controller classes in the shared class registry under
 * string names, then hands on to the symptoms registration.
 */
#include "ecg/results/EKGResultClasses.h"

#include "ecg/reading/EKGAlgorithmAnalysisView.h"
#include "ecg/reading/EKGMenuOptionView.h"
#include "ecg/results/EKGResultTraceView.h"
#include "ecg/results/LumetricViewController.h"
#include "ecg/symptoms/EKGSymptomsAndOtherOptionsViewController.h"
#include "ecg/symptoms/EKGSymptomsClasses.h"
#include "platform/ui/ClassRegistry.h"

namespace vantaline {

void registerEKGResultClasses() {
  auto& registry = platform::ui::ClassRegistry::shared();
  // Each string has to match the class name written in a scene or nib, which the compiler cannot
  // check, so renaming a class means changing both.
  registry.registerClass<EKGAlgorithmAnalysisView>("EKGAlgorithmAnalysisView");
  registry.registerClass<EKGMenuOptionView>("EKGMenuOptionView");
  registry.registerClass<EKGResultTraceView>("EKGResultTraceView");
  registry.registerClass<LumetricViewController>("LumetricViewController");
  registry.registerClass<LumetricCell>("LumetricCell");
  registry.registerClass<EKGSymptomsAndOtherOptionsViewController>(
      "EKGSymptomsAndOtherOptionsViewController");
  registerEKGSymptomsClasses();
}

}  // namespace vantaline
