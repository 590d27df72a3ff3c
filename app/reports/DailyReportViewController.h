// DailyReportViewController: the daily report screen (storyboard "DailyReport"), a summary of the
// user's previous day. dailyReportpopUp is the pop-up of the dashboard's list that opened it, when
// one did.
#pragma once

#include <memory>

#include "screen/BaseViewController.h"

namespace vantaline {

class DailyReportPopup;

class DailyReportViewController : public BaseViewController {
 public:
  std::weak_ptr<DailyReportPopup> dailyReportpopUp;
};

}  // namespace vantaline
