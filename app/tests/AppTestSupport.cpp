#include "tests/AppTestSupport.h"

#include "base/Authentication.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/NetworkReachabilityManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/MessagePresenter.h"
#include "user/UserProfileManager.h"

namespace apptest {

void setOnline(bool online) {
  using Status = platform::net::NetworkReachabilityManager::Status;
  platform::net::NetworkReachabilityManager::setTestingStatus(
      online ? Status::reachableViaEthernetOrWiFi : Status::notReachable);
}

void settleRunLoop(platform::ui::AppHarness& app, double seconds) {
  platform::RunLoop::main().runUntil([] { return false; }, platform::secondsToDuration(seconds));
  app.settle();
}

std::shared_ptr<vantaline::CustomAlertView> shownAlert() {
  return std::dynamic_pointer_cast<vantaline::CustomAlertView>(
      platform::ui::MessagePresenter::shared().current());
}

std::optional<std::string> alertMessage() {
  auto alert = shownAlert();
  if (!alert || !alert->messageLabel)
    return std::nullopt;
  return alert->messageLabel->text();
}

bool tapPopUpButton(platform::ui::AppHarness& app, const std::string& title, double runSeconds) {
  auto alert = shownAlert();
  if (!alert)
    return false;
  for (const auto& button : {alert->positiveButton, alert->destructiveButton}) {
    if (button && !button->isHidden() && button->currentTitle() == title) {
      auto tapped = app.tap(button);
      if (runSeconds > 0)
        settleRunLoop(app, runSeconds);
      else
        app.settle();
      return static_cast<bool>(tapped);
    }
  }
  return false;
}

void saveStandInTokens(const sim::WebServiceStandIn::Tokens& tokens) {
  vantaline::Authentication::saveTokens(platform::Dictionary{{"accessToken", tokens.accessToken},
                                                             {"refreshToken", tokens.refreshToken},
                                                             {"idToken", tokens.idToken},
                                                             {"expiresIn", tokens.expiresIn}});
}

sim::WebServiceStandIn::Tokens signInAtStandIn(sim::WebServiceStandIn& standIn,
                                               const std::string& email,
                                               const std::string& password) {
  standIn.addUser(email, password);
  auto tokens = standIn.issueTokens(email);
  saveStandInTokens(tokens);
  return tokens;
}

void markUserSignedIn(const std::string& email) {
  vantaline::Authentication::setUserLoggedIn();
  platform::UserDefaults::standard()->setBool(true, "isUserLoggedIn");
  vantaline::UserProfileManager::setCurrentUserEmail(email);
}

}  // namespace apptest
