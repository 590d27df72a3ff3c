// PulsorMobileViewModel: an ECG recorder's introduction as its screens show it: the steps of a
// recording, the disclaimer and the address of the instruction manual.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "ecg/recording/PulsorMobileIntroductionCell.h"

namespace vantaline {

class PulsorMobileViewModel {
 public:
  std::vector<EKGDeviceIntroductionMessageModel> ekgDeviceIntroMessageList;
  std::string disclaimerMessage;
  std::string instructionManualUrl;

  // One step per dictionary of a device model's introduction messages, appended in order.
  void loadIntroductionMessages(const std::vector<std::map<std::string, std::string>>& messages);
};

}  // namespace vantaline
