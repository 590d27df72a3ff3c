// A share report screen that keeps the period its opener handed it: loading puts the screen's own
// default period in place of the start, so a test of the routing reads the handed dates here.
#pragma once

#include <optional>

#include "platform/foundation/Date.h"
#include "platform/ui/ClassRegistry.h"
#include "reports/ShareReportViewController.h"

namespace apptest {

class HandedShareReportScreen : public vantaline::ShareReportViewController {
 public:
  std::optional<platform::Date> handedStartDate;
  platform::Date handedEndDate;
  void viewDidLoad() override {
    handedStartDate = startDate;
    handedEndDate = endDate;
    ShareReportViewController::viewDidLoad();
  }
};

// The storyboard's share report scene then makes a HandedShareReportScreen.
inline void recordHandedSharePeriods() {
  platform::ui::ClassRegistry::shared().registerClass<HandedShareReportScreen>(
      "ShareReportViewController");
}

}  // namespace apptest
