// PopupManager: picks the one promotional or informational pop-up the dashboard offers now. It
// walks its ordered list and returns the screen of the first pop-up that applies; a pop-up bound
// by the daily limit is skipped when the signed-in user already saw such a pop-up today. The date
// of that pop-up is kept per user in the standard user defaults under "popupShownKey_" followed
// by the user's e-mail address. Main thread only.
// PopupShowable: one pop-up of the list: whether it ignores the daily limit, and its screen (none
// when it does not apply now).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/foundation/Date.h"

namespace platform::ui {
class ViewController;
}

namespace vantaline {

class PopupShowable {
 public:
  virtual ~PopupShowable() = default;
  virtual bool ignoresDailyLimit() const = 0;
  // The device promotion, which an unusable answer takes off the list for the run.
  virtual bool isUpsellPromotion() const { return false; }
  virtual std::shared_ptr<platform::ui::ViewController> makeViewController() = 0;
};

// A pop-up screen that tells when it was dismissed: the presenter sets the handler (which runs
// once the screen has gone) to offer the next pop-up.
class PopupDismissalReporting {
 public:
  virtual ~PopupDismissalReporting() = default;
  std::function<void()> dismissalHandler;
};

class PopupManager {
 public:
  // The daily report, the device promotion, then the heart-education introduction (the shell
  // lists them).
  static PopupManager& shared();

  explicit PopupManager(std::vector<std::shared_ptr<PopupShowable>> popups);

  std::vector<std::shared_ptr<PopupShowable>> showablePopups;

  // Asks each pop-up for its screen at most once, in order; returns the first screen that the
  // daily limit lets through, or none.
  std::shared_ptr<platform::ui::ViewController> nextPopup();
  // Takes every device promotion off the list.
  void removeUpsellPopups();
  // The current user's saved date; none when missing or not a date.
  static std::optional<platform::Date> popupShownDate();
  // Saves now as the current user's date.
  static void savePopupShownDate();
};

}  // namespace vantaline
