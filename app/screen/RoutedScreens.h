// The screens the base screen's routing opens that the app shows as plain scenes for now: each is
// a base screen of its own class (its storyboard identifier is its class name) holding the values
// the routing gives it. registerRoutedScreens() registers them by class name.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Date.h"
#include "screen/BaseViewController.h"

namespace vantaline {

class PairDeviceModel;

// The vital a shared report covers.
enum class ShareType { BP, Activity, Weight, Sleep, All, Temperature, Oxygen };
// Where the partner health-record sharing screen was opened from.
enum class ZLTShareViewType { settings, notification, manager, introductionScreen };

class ShareReportViewController : public BaseViewController {
 public:
  ShareType selectedShareType = ShareType::BP;
  std::optional<platform::Date> startDate;
  std::optional<platform::Date> endDate;
  bool showHistory = false;
};

class ShareReportOptionsViewController : public BaseViewController {
 public:
  int viewType = 0;
  std::optional<platform::Date> startDate;
  std::optional<platform::Date> endDate;
};

class TDMigratedDevicesListViewController : public BaseViewController {
 public:
  int viewType = 0;
};

class HistoryDataMigrateViewController : public BaseViewController {};

class ZLTIntroductionViewController : public BaseViewController {};

void registerRoutedScreens();

}  // namespace vantaline
