// AppCardiogramScreenServices: the partner cardiogram screen's services answered by the cloud
// data manager, the view manager and the tab bar.
#pragma once

#include "ecg/cardiogram/CardiogramScreenServices.h"

namespace vantaline {

class AppCardiogramScreenServices : public CardiogramScreenServices {
 public:
  void requestSessionToken(ResponseCompletion completion) override;
  std::map<std::string, std::string> errorCodes() override;
  std::optional<std::string> errorMessage(const platform::Dictionary& response) override;
  void cloudOptInCompleted() override;
};

}  // namespace vantaline
