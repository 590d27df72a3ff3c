// DailyReportPopup: the daily report offered as the dashboard's pop-up, whatever the daily limit
// says. It applies when the daily report is due; no daily report is produced yet, so it never
// applies.
#pragma once

#include "screen/PopupManager.h"

namespace vantaline {

class DailyReportPopup : public PopupShowable {
 public:
  bool ignoresDailyLimit() const override { return true; }
  std::shared_ptr<platform::ui::ViewController> makeViewController() override { return nullptr; }
};

}  // namespace vantaline
