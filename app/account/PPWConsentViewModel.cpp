/*
 * Answers whether the pulse-wave consent is given and fetches its text, from the consent service
 * where the region feature is enabled and otherwise from the paired devices and a fixed localized
 * text. Both questions go through the same feature test, so they agree on the source. Text reaches
 * the screen through deliver, which hops to the main queue.
 */
#include "account/PPWConsentViewModel.h"

#include "data/UserProfile.h"
#include "devices/registry/ConnectedDeviceManager.h"
#include "legal/ConsentManager.h"
#include "platform/dispatch/DispatchQueue.h"
#include "region/FeatureManager.h"
#include "region/PolicyAccepted.h"
#include "ui/Localization.h"
#include "user/UserProfileManager.h"

namespace vantaline {

namespace {

bool consentServiceHandlesPPW() {
  // A missing feature counts as not enabled, which selects the local fallback.
  auto feature = FeatureManager::shared().feature<PPWConsentAccepted>();
  return feature && feature->isEnabled();
}

void deliver(std::weak_ptr<PPWConsentTextReceiver> screen, std::string text) {
  platform::DispatchQueue::main()->async([screen = std::move(screen), text = std::move(text)] {
    // The weak reference is locked on the main queue, so a screen that closed in the meantime gets
    // no call and is not kept alive by the wait.
    if (auto target = screen.lock())
      target->showConsentText(text);
  });
}

}  // namespace

PPWConsentViewModel::PPWConsentViewModel() : termsViewModel(std::make_shared<TermsViewModel>()) {}

bool PPWConsentViewModel::isPPWConsentAccepted() {
  if (consentServiceHandlesPPW()) {
    auto accepted = FeatureManager::shared().acceptanceFeature<PPWConsentAccepted>();
    return accepted && accepted->isAccepted();
  }
  return ConnectedDeviceManager::shared().hasPairedPPWDevice(true, true);
}

void PPWConsentViewModel::loadConsentText(std::weak_ptr<PPWConsentTextReceiver> screen) {
  if (!consentServiceHandlesPPW()) {
    deliver(std::move(screen), localized("i_read_the_before_use_directions"));
    return;
  }
  const std::string email = UserProfileManager::currentUserEmail();
  auto profile = UserProfile::fetch(email);
  const std::string language = profile ? profile->locale() : "en-US";
  // Read before initialize is called, because the completion needs the state from before this
  // call: it picks between ppwConsentText and building the terms list first.
  const bool wasInitialized = ConsentManager::shared().isInitialized;
  std::weak_ptr<TermsViewModel> weak = termsViewModel;
  ConsentManager::shared().initialize(
      UserProfileManager::currentUserState(),
      ConsentManager::Completion(
          [weak, screen, language, wasInitialized](std::optional<ConsentErrorCode> code) {
            auto model = weak.lock();
            // Once the terms model is gone no text is sent, so the screen must keep this view
            // model until the text arrives.
            if (!model)
              return;
            auto send = [&screen](const std::string& text) { deliver(screen, text); };
            if (wasInitialized) {
              model->ppwConsentText(code, language, send);
              return;
            }
            model->makeConsentTermsInfo(
                code, language,
                [&send](TermsViewModel::TermsInfoList options, std::optional<ConsentErrorCode>) {
                  consentText(options, send);
                });
          }));
}

void PPWConsentViewModel::consentText(const TermsViewModel::TermsInfoList& options,
                                      const std::function<void(const std::string&)>& completion) {
  completion(TermsViewModel::ppwTitleOrDirections(options));
}

}  // namespace vantaline
