// AppHistoricInsightServices: the historic insights screen's request and texts answered by the
// cloud data manager, its flags by the view manager and the dashboard tab bar.
#pragma once

#include "insights/HistoricInsightServices.h"

namespace vantaline {

class AppHistoricInsightServices : public HistoricInsightServices {
 public:
  void performProfileRequest(const ProfileRequestType& request,
                             ResponseCompletion completion) override;
  std::optional<std::string> localizedErrorMessage(const platform::Dictionary& response) override;
  bool isInsightAvailable() override;
  bool isMenuOpenedFromDisabledTab() override;
};

}  // namespace vantaline
