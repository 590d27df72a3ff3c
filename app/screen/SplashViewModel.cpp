/*
 * Applies a settings answer and reports through the completion, which is called once on either
 * path, before the method returns.
 */
#include "screen/SplashViewModel.h"

#include "ui/AppHost.h"

namespace vantaline {

void SplashViewModel::handleApplicationSettings(const platform::Dictionary& response,
                                                const std::function<void(bool)>& completion) {
  auto appDelegate = AppHost::current();
  const platform::Value data = response.get("data");
  const platform::Dictionary* settings = data.asDictionary();
  const platform::Value success = response.get("success");
  if (!appDelegate || !settings || !success.isBool() || !success.boolValue()) {
    completion(false);
    return;
  }
  appDelegate->applyApplicationSettings(*settings);
  // The settings are applied before either pop-up is considered, and the short circuit means the
  // update pop-up is not even asked for once the migration pop-up shows.
  const bool shown = appDelegate->showForceMigrateIfNeeded(*settings) ||
                     appDelegate->showForceUpdateIfNeeded(*settings);
  completion(shown);
}

}  // namespace vantaline
