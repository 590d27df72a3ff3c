// CardiogramViewController: the partner heart-rhythm app's screen: the cardiogram card and the
// hand-over to the partner. A new recording (the card's "TakeCardiogramReading") asks the web
// service for a one-time session token and opens the partner's invocation page with it and the
// app language; a user who does not keep data in the cloud is first asked to (the cloud-access
// pop-up, tag 53), and a yes opts the user in and asks for the token again. The two notifications
// are observed only while the screen is on screen. The token is never logged. Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Value.h"
#include "screen/BaseViewController.h"
#include "ui/CustomAlertView.h"

namespace vantaline {

class CardiogramDashboardBaseView;

class CardiogramViewModel {
 public:
  bool isNotificationAlreadyRegistered = false;
};

// The dashboard keeps one for its lifetime; it holds nothing.
class SivaroViewModel {};

// The cloud-access pop-up's tag.
inline constexpr int cloudAccessAlertTag = 53;

// The pop-up that asks a user without cloud storage to turn it on for the partner app (tag 53,
// "def_attention", two buttons, the "no" one underlined); the delegate gets its answers.
void showCloudAccessAlert(const std::shared_ptr<CustomAlertViewActionDelegate>& delegate);
// The partner page was opened: the fetch window of the partner manager starts now.
void sivaroPageOpened(bool opened);
// The partner's invocation page for the session: the region's address, "/?session_token=", the
// token and "&locale=" with the language, both values percent-encoded.
std::string sivaroInvocationAddress(const std::string& invocationUrl,
                                    const std::string& token,
                                    const std::string& language);
// The session answer of the partner-session request: whether it says "success" true, and its
// "data" → "sessionToken" text (none when missing or not a text).
bool sivaroSessionSucceeded(const platform::Dictionary& response);
std::optional<std::string> sivaroSessionToken(const platform::Dictionary& response);

class CardiogramViewController : public BaseViewController, public CustomAlertViewActionDelegate {
 public:
  CardiogramViewController();
  ~CardiogramViewController() override;

  std::shared_ptr<CardiogramDashboardBaseView> dashboardCardiogramView;
  CardiogramViewModel viewModel;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  platform::ui::StatusBarStyle preferredStatusBarStyle() override;

  void addCardiogramObservers();
  void removeCardiogramObservers();
  void reloadCardiogramViewWithNotification(const platform::Notification& notification);
  void takeCardiogramNotification();
  void handleSessionTokenResponse(const platform::Dictionary& response);
  void handleCloudOptInResponse(const platform::Dictionary& response);

  void positiveButtonActionInView(CustomAlertView& view) override;
  void closeButtonActionInView(CustomAlertView& view) override;
  void destructiveButtonActionInView(CustomAlertView& view) override;

 private:
  void startIndicator();
  void stopIndicator();
  void requestSessionToken();

  platform::NotificationCenter::Token takeReadingObserver_;
  platform::NotificationCenter::Token reloadObserver_;
};

void registerCardiogramClasses();

}  // namespace vantaline
