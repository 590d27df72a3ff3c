// The screens deep links open or look for that the app shows as plain scenes for now: each is a
// base screen of its own class (its storyboard identifier is its class name).
// registerDeepLinkScreens() registers them, the daily report screen (reports/) and the ECG
// history's screens, by class name.
#pragma once

#include "ecg/history/HistoryEKGViewController.h"
#include "reports/DailyReportViewController.h"
#include "screen/BaseViewController.h"

namespace vantaline {

void registerDeepLinkScreens();

}  // namespace vantaline
