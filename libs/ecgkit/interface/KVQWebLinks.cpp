/*
 * Builds the address of each help page from a configurable host and a fixed path. The macro below
 * defines one function per page, and they all go through kvqHelpLink, which asks for the host
 * setting on every call.
 */
#include "interface/KVQWebLinks.h"

#include "platform/foundation/RuntimeSetting.h"

namespace ritmova {

namespace {
std::string kvqHelpLink(const char* path) {
  std::string host =
      platform::runtimeSetting("VANTALINE_RITMOVA_HELP_HOST", "ritmova.settings", "help_host");
  // An empty setting counts as no setting.
  if (host.empty())
    host = "https://help.vantaline.invalid";
  // Each path starts with "/", so trailing slashes are removed to avoid a doubled one. The empty
  // test comes first because back() needs at least one character, and a host made of slashes alone
  // is stripped to nothing.
  while (!host.empty() && host.back() == '/')
    host.pop_back();
  return host + path;
}
}  // namespace

// Every page is a function without arguments that returns a string, the form KVQManager::helpLink
// needs for its table. A path given here must start with "/", since nothing is put between host
// and path.
#define KVQ_HELP_PAGE(name, path) \
  std::string name() {            \
    return kvqHelpLink(path);     \
  }

// This general page is also what helpLink falls back to. The learn-more, clean-recording and shop
// pages have no field in KVQWebLinks, so an app cannot replace them there.
KVQ_HELP_PAGE(VXQURLHelp, "/need-help")
KVQ_HELP_PAGE(VXQURLHelpBluetoothError, "/app-redirect/i-need-help-bluetooth-error")
KVQ_HELP_PAGE(VXQURLHelpBluetoothNotAuthorized,
              "/app-redirect/i-need-help-pairing-error-bt-not-authorized")
KVQ_HELP_PAGE(VXQURLHelpElectricalInterference, "/app-redirect/i-need-help-electrical-interference")
KVQ_HELP_PAGE(VXQURLHelpPulsorMobileSingleLead, "/app-redirect/i-need-help-recording-pm")
KVQ_HELP_PAGE(VXQURLHelpMicAccess, "/app-redirect/i-need-help-mic-error-ios")
KVQ_HELP_PAGE(VXQURLHelpReplaceBattery, "/app-redirect/i-need-help-battery-critical")
KVQ_HELP_PAGE(VXQURLHelpTooShort, "/app-redirect/i-need-help-too-short")
KVQ_HELP_PAGE(VXQURLHelpQuillonNotFound,
              "/app-redirect/i-need-help-pre-recording-error-device-not-found")
KVQ_HELP_PAGE(VXQURLHelpQuillonSingleLead, "/app-redirect/i-need-help-recording-6l-single-lead")
KVQ_HELP_PAGE(VXQURLHelpQuillonSixLead, "/app-redirect/i-need-help-recording-6l-six-lead")
KVQ_HELP_PAGE(VXQURLHelpUnreadable, "/app-redirect/i-need-help-unreadable")
KVQ_HELP_PAGE(VXQURLLearnMoreNormal, "/app-redirect/learnmore_normal")
KVQ_HELP_PAGE(VXQURLLearnMoreBradycardia, "/app-redirect/learnmore_bradycardia")
KVQ_HELP_PAGE(VXQURLLearnMoreTachycardia, "/app-redirect/learnmore_tachycardia")
KVQ_HELP_PAGE(VXQURLLearnMorePossibleAtrialFibrillation, "/app-redirect/learnmore_possafib")
KVQ_HELP_PAGE(VXQURLLearnMoreUnclassified, "/app-redirect/learnmore_unclassified")
KVQ_HELP_PAGE(VXQURLLearnMoreUnreadable, "/app-redirect/learnmore_unreadable")
KVQ_HELP_PAGE(VXQURLRecordACleanEkg, "/app-redirect/clean_ekg_signal")
KVQ_HELP_PAGE(VXQURLShop, "/app-redirect/app_buy_device-ios-pulsor")

#undef KVQ_HELP_PAGE

}  // namespace ritmova
