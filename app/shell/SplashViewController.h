// SplashViewController: the first screen of every launch and of every return to the start after
// signing out (storyboard "Account", identifier "SplashViewController"). Behind the loading
// overlay it opens the database, starts what needs the database or the language (analytics, the
// language, the communication library, the Bluetooth central holder) and decides where the user
// goes: the welcome screen on a first launch; for a signed-in user with network, the server's
// application settings ("/force-update") and, when they ask for one, a blocking forced-migration
// or forced-update pop-up; on the splash made by the launch with biometric unlock on, the
// fingerprint or face check, whose failure leads to the sign-in screen; then the auto-login with
// the current user's account. Every path ends: a check that fails in any way, an answer that is
// no settings and an offline start all go on. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "account/UserAccount.h"
#include "platform/foundation/Value.h"
#include "screen/BaseViewController.h"
#include "screen/SplashViewModel.h"
#include "shell/AutoLoginManagerDelegate.h"

namespace platform::ui {
class View;
class Window;
}  // namespace platform::ui

namespace vantaline {

// Applies the server application settings of a signed-in start.
class SplashViewController : public BaseViewController, public AutoLoginManagerDelegate {
 public:
  SplashViewController();

  std::shared_ptr<SplashViewModel> splashViewModel;
  // The user turned biometric unlock on ("enabledBiometric", read when the screen is made).
  bool enabledBioMetric = false;
  // Made by the launch rather than by a sign-out.
  bool isLoadedFromDidFinishLaunch = false;

  // Makes a new splash screen from the storyboard, inside a new BaseNavigationController, the
  // window's root, and shows the window.
  static void setSplashAsRoot(const std::shared_ptr<platform::ui::Window>& window, bool fromLaunch);

  platform::ui::StatusBarStyle preferredStatusBarStyle() override;
  void viewWillAppear(bool animated) override;

  // The steps of the start, in order.
  virtual void continueAfterDatabaseOpened(bool userDatabaseOpened);
  void applicationSettingsChecked(bool popupShown,
                                  bool userDatabaseOpened,
                                  const UserAccount& account);
  void unlockOrContinue(bool userDatabaseOpened, const UserAccount& account);
  void unlockWithBiometrics(bool userDatabaseOpened, const UserAccount& account);
  void biometricCheckFinished(const std::optional<std::string>& errorMessage,
                              bool userDatabaseOpened,
                              const UserAccount& account);
  void continueStart(bool userDatabaseOpened, const UserAccount& account);

  // The hand-over to the base screens' auto-login: a signed-out start ends on the sign-in
  // screen, a signed-in one on its first route.
  void autoLogin(const UserAccount& account) override;

  // Makes the screen the root of the window the splash screen is in (or of the key window).
  void show(const std::shared_ptr<platform::ui::ViewController>& next);

 private:
  std::shared_ptr<platform::ui::Window> startWindow() const;
  std::shared_ptr<platform::ui::View> indicatorHost();
  void startSplashIndicator();
  void stopSplashIndicator();
};

}  // namespace vantaline
