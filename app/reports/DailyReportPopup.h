// DailyReportPopup: the daily report as the first pop-up of the dashboard's list. It applies when
// the daily report is due (DailyReportManager::shouldShowDailyReport) and is shown whatever the
// list's daily limit says: the daily report keeps its own record of the day it was shown.
#pragma once

#include <memory>

#include "screen/PopupManager.h"

namespace vantaline {

class DailyReportPopup : public PopupShowable,
                         public std::enable_shared_from_this<DailyReportPopup> {
 public:
  bool ignoresDailyLimit() const override { return true; }
  // The daily report screen, its dailyReportpopUp this pop-up, when the report is due; none
  // otherwise or when the storyboard has no such screen.
  std::shared_ptr<platform::ui::ViewController> makeViewController() override;
};

}  // namespace vantaline
