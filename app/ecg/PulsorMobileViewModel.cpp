/*
 * Turns each step dictionary into a model behind those already listed, so repeated calls
 * accumulate steps.
 */
#include "ecg/PulsorMobileViewModel.h"

namespace vantaline {

void PulsorMobileViewModel::loadIntroductionMessages(
    const std::vector<std::map<std::string, std::string>>& messages) {
  for (const auto& step : messages)
    ekgDeviceIntroMessageList.push_back(EKGDeviceIntroductionMessageModel::fromStep(step));
}

}  // namespace vantaline
