// The terms screen's writes to the consent platform, the cloud opt-out confirmation and the
// deletion of the user's cloud data.
#include <stdexcept>

#include "account/AccountSettingsViewModel.h"
#include "account/TermsAndConditionsViewController.h"
#include "analytics/WQAnalytics.h"
#include "base/PendingCloudDeletion.h"
#include "legal/ConsentClient.h"
#include "legal/ConsentManager.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/ActivityIndicatorOverlay.h"
#include "platform/ui/MessagePresenter.h"
#include "region/RegionSettingsManager.h"
#include "ui/ControlActions.h"
#include "ui/Localization.h"
#include "user/UserProfileManager.h"

namespace vantaline {

namespace termsconsents {

// The interaction type the consent client records for choices saved from the terms screen.
constexpr int kSaveInteraction = 15;

// The search resumes behind the inserted text, so a replacement that contains the searched text is
// not replaced again. from must not be empty: an empty string is found at every position and the
// loop would never end.
void replaceAll(std::string& text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

}  // namespace termsconsents

// Hands the ticks to the consent manager first, then saves once. The test asks whether selected
// holds a value, not whether it is true: an option set to false is passed on as false, one without
// a value is left out. Without groups the save still runs. completion may be empty; it is called
// on the queue the consent client answers on, so it must move to the main queue itself before
// touching the screen.
void TermsAndConditionsViewController::submitConsentChoices(std::function<void()> completion) {
  auto& consents = ConsentManager::shared();
  if (viewModel->termsGroups)
    for (const auto& group : *viewModel->termsGroups)
      for (const auto& option : group->termsInfoList)
        if (option->purposeId && option->selected)
          consents.updateConsent(*option->purposeId, *option->selected);
  ConsentClient::shared()->saveConsent(termsconsents::kSaveInteraction, [completion = std::move(
                                                                             completion)] {
    // Queued before completion is called, so main-queue work that completion adds runs after this
    // update.
    platform::DispatchQueue::main()->async([] { WQAnalytics::shared().updateUserProperties(); });
    if (completion)
      completion();
  });
}

void TermsAndConditionsViewController::showNonCloudConfirmation() {
  std::string message = localized("by_opting_out_of_uploading_your_readings_to_cloud");
  if (UserProfileManager::isNorthAmericaCountry(RegionSettingsManager::shared().selectedCountry()))
    message += "\n\n" + localized("as_a_noncloud_user") + "\n\n" + localized("become_a_cloud_user");
  auto alert = CustomAlertView::create();
  // This screen is the delegate of both alerts, so the tag tells an answer to this one from an
  // answer to the deletion question.
  alert->setTag(nonCloudConfirmationTag);
  alert->popupConfig.shouldAutorotate = shouldAutorotate();
  alert->delegate = std::static_pointer_cast<CustomAlertViewActionDelegate>(sharedOf(*this));
  alert->configure(message, localized("def_proceed"), localized("def_cancel"),
                   CustomAlertButtons::positiveAndDestructive, std::nullopt, std::nullopt,
                   localized("def_alert"));
  platform::ui::MessagePresenter::shared().show(alert, alert->popupConfig);
}

std::string TermsAndConditionsViewController::deletePastReadingsMessage(
    const std::string& localizedMessage) {
  std::string message = localizedMessage;
  // The longer text has to go first. Were the bare placeholder replaced before it, the longer text
  // would no longer be found and its leading word would stay in front of the product name.
  termsconsents::replaceAll(message, "Velmo {AppName}", "Tandry");
  termsconsents::replaceAll(message, "{AppName}", "Tandry");
  return message;
}

void TermsAndConditionsViewController::showDeletePastReadingsQuestion() {
  auto alert = CustomAlertView::create();
  alert->setTag(deletePastReadingsTag);
  alert->popupConfig.shouldAutorotate = shouldAutorotate();
  alert->delegate = std::static_pointer_cast<CustomAlertViewActionDelegate>(sharedOf(*this));
  alert->configure(
      deletePastReadingsMessage(localized("delete_your_past_reading_from_cloud_message")),
      localized("def_yes"), localized("def_no"), CustomAlertButtons::positiveAndDestructive);
  platform::ui::MessagePresenter::shared().show(alert, alert->popupConfig);
}

// Offline, completion gets false before this method returns and no pending deletion is recorded.
// Otherwise it is called later, on the main queue, once the service has answered.
void TermsAndConditionsViewController::deleteCloudData(std::function<void(bool)> completion) {
  if (!isNetworkReachable()) {
    showAlert(noInternetConnectionText());
    if (completion)
      completion(false);
    return;
  }
  if (!accountViewModel)
    throw std::logic_error("The terms screen deletes cloud data before its view has loaded");
  startLoadingIndicator();
  std::weak_ptr<TermsAndConditionsViewController> weak = weakOf(*this);
  accountViewModel->deleteCloudUserData(
      [weak, completion = std::move(completion)](const platform::Dictionary& answer) {
        // Only the overlay needs the screen. If the screen is gone by now, the outcome is still
        // recorded and completion still runs.
        platform::DispatchQueue::main()->async([weak, completion, answer] {
          if (auto screen = weak.lock())
            platform::ui::ActivityIndicatorOverlay::hide(screen->view());
          const platform::Value success = answer["success"];
          // Only a boolean true counts as deleted; a missing entry, a number or a text counts as a
          // failure.
          const bool deleted = success.isBool() && success.boolValue();
          if (deleted)
            WQAnalytics::shared().trackAction("NON_CLOUD_USER_SELECT_YES_ACTION",
                                              "PROFILE_ACCOUNT_SETTINGS", {});
          // A failure records true and a success records false, which replaces the mark of an
          // earlier failed attempt. This comes before completion, so completion already finds the
          // new state.
          pendingclouddeletion::record(!deleted);
          if (completion)
            completion(deleted);
        });
      });
}

}  // namespace vantaline
