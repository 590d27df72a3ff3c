// CustomShareSheet: the share sheet of the app's report files. It closes itself, animated, when
// the app is about to leave the foreground (a call, a switch to another app), so that the user
// comes back to the screen under it; it observes that notice from its loading until it is
// destroyed. Main thread only.
//
// Screens present it with an empty text and the file's address as items, the "Subject" value
// filled from "share_report_offline_mail_subject", only "add to reading list" left out, on a
// tablet anchored at the middle of the presenting view without an arrow, animated.
#pragma once

#include "platform/ui/ActivityViewController.h"
#include "ui/CustomPreviewItem.h"

namespace platform {
struct Notification;
}

namespace vantaline {

class CustomShareSheet : public platform::ui::ActivityViewController {
 public:
  using ActivityViewController::ActivityViewController;
  ~CustomShareSheet() override;

  void viewDidLoad() override;
  // Dismisses the sheet, animated.
  void applicationWillResignActive(const platform::Notification& notification);
};

}  // namespace vantaline
