#include "ecg/symptoms/EKGSymptomsAndOtherOptionsViewController.h"

namespace vantaline {

EKGSymptomsAndOtherOptionsViewController::EKGSymptomsAndOtherOptionsViewController()
    : viewModel(std::make_shared<EKGSymptomsAndOtherOptionsViewModel>()) {
  viewModel->loadPredefinedOptions();
}

}  // namespace vantaline
