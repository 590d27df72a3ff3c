// The flows the base screen hands to the shell, because they reach into the tab bar and the
// features: each is an interface this folder owns and the shell implements, installed as the
// library loads. A flow nobody installed does nothing.
#pragma once

#include <cstddef>
#include <memory>

#include "base/ReminderNotificationModel.h"

namespace vantaline {

class BaseViewController;

// The shortcuts to the reminders, medication and dashboard screens, wherever the user's tab
// layout holds them.
class TabShortcutFlow {
 public:
  virtual ~TabShortcutFlow() = default;
  virtual void openReminders(BaseViewController& screen) = 0;
  virtual void openMedication(BaseViewController& screen, bool showToday) = 0;
  virtual void selectTab(size_t index) = 0;
  virtual void selectMedicationTab(size_t index, bool showToday) = 0;
  virtual void showDashboardTab(ReminderType forNotificationType) = 0;
};

struct ScreenFlows {
  std::shared_ptr<TabShortcutFlow> tabShortcuts;
};

ScreenFlows& screenFlows();

}  // namespace vantaline
