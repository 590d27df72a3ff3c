// What the pairing screens share and what they ask of the layers above them.
//
// PairingPersonalDetails: the user's personal details as far as pairing needs them (whether the
// details a model needs are complete). The account layer's view model answers through the
// factory the shell installs as the library loads; without one every model counts as complete.
// PPWConsentText: the pulse-wave consent's text and state, answered the same way.
//
// Free helpers: the watch models' included groups, the analytics properties of a model, the
// pulse-wave consent test and the opening of the consent screen, the Bluetooth-not-authorised
// pop-up, and a screen of a storyboard by its class name.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "analytics/WQAnalytics.h"
#include "platform/ui/Control.h"
#include "platform/ui/Storyboard.h"
#include "ui/WQFonts.h"

namespace platform::ui {
class Label;
class NavigationController;
class ViewController;
}  // namespace platform::ui

namespace vantaline {

class BaseViewController;
class CustomAlertViewActionDelegate;
class PairDeviceModel;
class UserProfile;
class PPWConsentViewControllerDelegate;
struct PPWConsentScreenCallbackObject;

class PairingPersonalDetails {
 public:
  virtual ~PairingPersonalDetails() = default;
  virtual void populate(const std::optional<UserProfile>& profile) = 0;
  virtual bool hasRequiredDetails(const PairDeviceModel& model) = 0;

  using Factory = std::function<std::shared_ptr<PairingPersonalDetails>()>;
  static void setFactory(Factory factory);
  // Empty personal details.
  static std::shared_ptr<PairingPersonalDetails> make();
  // Fills the details from the signed-in user's stored profile.
  static void populateFromSignedInUser(PairingPersonalDetails& details);
};

struct PPWConsentText {
  // Answers the consent text (none: no text) on the main queue.
  std::function<void(std::function<void(std::optional<std::string>)>)> fetchConsentText;
  // Whether the consent is already given.
  std::function<bool()> isConsentAccepted;
};
PPWConsentText& ppwConsentText();

// The included groups of the watch monitors.
bool isWatchIncludedGroup(const std::string& includedGroup);
WQAnalytics::PropertyList pairingModelProperties(const std::shared_ptr<PairDeviceModel>& model);
// Whether a stored device of the older app ("ZQ" in its app marker) of that device group and
// included group was paired with several users (its flag, or more than one user number); false,
// and logged, when the database cannot be opened.
bool isModelPairedWithMultipleUsers(const std::string& includedGroupID, const std::string& groupID);
// Whether the pulse-wave data consent must be asked before pairing a model of that series.
bool isPPWConsentNeeded(const std::optional<std::string>& deviceSeries);
// Pushes the consent screen (storyboard "Pairing") on the presenter's navigation controller,
// without animation.
void showPPWConsent(const PPWConsentScreenCallbackObject& object,
                    const std::shared_ptr<PPWConsentViewControllerDelegate>& delegate,
                    BaseViewController& presenter);
// The pop-up with tag 51: "bluetooth_unauthorized_message" with the app's name put in,
// "open_settings_button_title" and "def_cancel".
void showBluetoothUnauthorizedAlert(const std::shared_ptr<CustomAlertViewActionDelegate>& delegate,
                                    BaseViewController& presenter);
// Bluetooth is not on: the unauthorised pop-up above when access is refused, else the Bluetooth
// state message with "def_try_again" and "def_cancel" under the given tag.
void showBluetoothStateAlert(const std::shared_ptr<CustomAlertViewActionDelegate>& delegate,
                             BaseViewController& presenter,
                             int64_t state,
                             int64_t bluetoothOffTag);

// A CustomAlertView with the message and button titles looked up as keys (no destructive button
// for an empty key), the tag and the delegate, shown by the app's message presenter.
void showTaggedPairingAlert(const std::shared_ptr<CustomAlertViewActionDelegate>& delegate,
                            bool shouldAutorotate,
                            const std::string& message,
                            const std::string& positiveKey,
                            const std::string& negativeKey,
                            int tag);

// Sends the app's log files to support from the screen: without an archive
// "report_sharing_error_message"; else the archive as Base64 text without line breaks in the
// "/logs" request under the screen's loading overlay, then "share_report_success_message", the
// response's error text, or "def_something_went_wrong" on the main queue.
void sharePairingLogs(BaseViewController& screen);

// Leaves a pairing flow that failed: the pairing-help notification for the model once (when not
// sent before and a pairing video exists); then the edit flow dismisses the presentation and every
// other flow makes a new dashboard the root.
void leaveFailedPairing(BaseViewController& screen,
                        const std::shared_ptr<PairDeviceModel>& model,
                        bool isEditFlow,
                        bool videoAvailable);

// A label of several lines in the app's font, centred.
std::shared_ptr<platform::ui::Label> centredPairingLabel(FontStyle style, double size);
// The heading of a list of devices to pair: a bold 19 title, a bold 15 subtitle and a regular 15
// description, each of several lines in "#0A1F44"; the title and the description show the texts.
struct DeviceListHeading {
  std::shared_ptr<platform::ui::Label> title;
  std::shared_ptr<platform::ui::Label> subtitle;
  std::shared_ptr<platform::ui::Label> description;
};
DeviceListHeading makeDeviceListHeading(const std::string& title, const std::string& description);
// Pops (animated) to the topmost screen of the stack that `matches`; false, and nothing popped,
// without a navigation controller or such a screen.
bool popToTopmost(platform::ui::NavigationController* navigation,
                  const std::function<bool(platform::ui::ViewController&)>& matches);

// Calls the screen's action on each tap of the control while the screen lives.
template <class Screen>
void connectPairingAction(platform::ui::Control& control,
                          const std::shared_ptr<Screen>& screen,
                          void (Screen::*action)(),
                          const char* name) {
  std::weak_ptr<Screen> weak = screen;
  control.addTarget(
      platform::ui::ControlEvent::touchUpInside,
      [weak, action](platform::ui::Control&) {
        if (auto alive = weak.lock())
          ((*alive).*action)();
      },
      name);
}

template <class T>
std::shared_ptr<T> pairingScreen(const std::string& storyboard, const std::string& identifier) {
  auto board = platform::ui::Storyboard::named(storyboard);
  return board ? board->instantiate<T>(identifier) : nullptr;
}

}  // namespace vantaline
