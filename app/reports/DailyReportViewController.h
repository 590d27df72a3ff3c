// DailyReportViewController: the daily report screen, shown as a plain scene for now (storyboard
// "DailyReport", identifier its class name).
#pragma once

#include "shell/BaseViewController.h"

namespace vantaline {

class DailyReportViewController : public BaseViewController {};

}  // namespace vantaline
