/*
 * Builds and runs the help page shown after a failed pairing attempt. viewDidLoad creates the
 * views, wires the buttons and calls configureView once, which picks the texts and hides the
 * options that do not apply. viewDidLayoutSubviews then stacks whatever is still visible, so
 * hiding a part is enough to close its gap. viewType and selectedDeviceModel have to be set before
 * the view loads, because titles and visible options are not worked out again. The same two fields
 * steer the taps later: back and restart return to an earlier pairing screen, while skip picks its
 * destination by flow.
 */
#include "devices/pairing/PairingErrorViewController.h"

#include <algorithm>
#include <cmath>

#include "analytics/WQAnalytics.h"
#include "analytics/WQNotifications.h"
#include "devices/catalogue/CatalogueScreens.h"
#include "devices/pairing/PairingIntroViewController.h"
#include "devices/pairing/PairingScenes.h"
#include "devices/pairing/PairingSupport.h"
#include "devices/registry/ConnectedDeviceManager.h"
#include "devices/registry/PairDeviceModel.h"
#include "logging/LogManager.h"
#include "network/ApplicationRequestTypes.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/Base64.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/Color.h"
#include "platform/net/NetworkReachabilityManager.h"
#include "platform/ui/ActivityIndicatorOverlay.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"
#include "region/RegionSettings.h"
#include "region/RegionSettingsManager.h"
#include "settings/YouTubeSettingsManager.h"
#include "sync/CloudDataManager.h"
#include "sync/LocalizedErrorMessage.h"
#include "sync/ViewManager.h"
#include "ui/ColorHelpers.h"
#include "ui/ControlActions.h"
#include "ui/Localization.h"
#include "ui/ShellServices.h"
#include "ui/ThemedButtons.h"
#include "ui/Utilities.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"
#include "user/UserProfileManager.h"

namespace vantaline {
namespace pairingerror {

// Screen name sent with each analytics event tracked here.
constexpr const char* kScreen = "PAIRING_ERROR_SCREEN";

// Zero lines means no line limit. The layout depends on it: it measures these labels with
// sizeThatFits and gives them as many lines as the text needs.
std::shared_ptr<platform::ui::Label> label() {
  auto made = std::make_shared<platform::ui::Label>();
  made->setNumberOfLines(0);
  made->setFont(appFont(FontStyle::regular, 15));
  return made;
}

std::shared_ptr<DayGreenNightBlueButton> button(const std::string& key) {
  auto made = std::make_shared<DayGreenNightBlueButton>();
  applyMainButtonLook(*made);
  made->setTitle(localized(key));
  made->contentEdgeInsets = {0, 5, 0, 5};
  return made;
}

}  // namespace pairingerror

namespace pe = pairingerror;

// The support settings are copied once, at construction. Without a selected region or its support
// section, supportConfig stays the one built from an empty dictionary, and the link buttons must
// cope with absent URLs.
PairingErrorViewController::PairingErrorViewController() {
  auto settings = RegionSettingsManager::shared().selectedRegionSettings();
  if (settings && settings->appSupportConfiguration)
    supportConfig = *settings->appSupportConfiguration;
}

// False without a model. The answer decides both the title of the share button and what a tap on
// it does, so the two must keep using this one test.
bool PairingErrorViewController::isVideoAvailable() const {
  return selectedDeviceModel &&
         YouTubeSettingsManager::shared().isPairingVideoAvailable(selectedDeviceModel->category);
}

void PairingErrorViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  view()->setBackgroundColor(platform::graphics::Color::whiteColor());
  errorHeadingLabel = pe::label();
  errorHeadingLabel->setFont(appFont(FontStyle::bold, 19));
  errorDescriptionLabel = pe::label();
  pairingErrorLabel = pe::label();
  deviceSupportErrorLabel = pe::label();
  appTroubleErrorLabel = pe::label();
  checkFAQsErrorLabel = pe::label();
  restartPairingOrLabel = pe::label();
  visitWebsiteOrLabel = pe::label();
  shareReportOrLabel = pe::label();
  // Each "or" stands centred between the two options it separates, as their titles do.
  for (const auto& separator : {restartPairingOrLabel, visitWebsiteOrLabel, shareReportOrLabel})
    separator->setTextAlignment(platform::graphics::TextAlignment::center);
  restartPairingButton = pe::button("pairing_restart_pairing");
  shareReportButton = pe::button("share_app_report_title");
  visitWebsiteButton = pe::button("visit_website_label");
  goToFAQsButton = pe::button("go_to_faqs_label");
  // These plain views wrap a label or button so that configureView can hide the option as a whole.
  // Frames of the wrapped parts are therefore relative to the wrapper, not to the scroll view.
  deviceSupportErrorView = std::make_shared<platform::ui::View>();
  visitWebsiteButtonView = std::make_shared<platform::ui::View>();
  shareReportStackView = std::make_shared<platform::ui::View>();
  shareReportButtonView = std::make_shared<platform::ui::View>();
  deviceImage = std::make_shared<platform::ui::ImageView>();
  deviceImage->setContentMode(platform::ui::ContentMode::scaleAspectFit);
  errorImage = std::make_shared<platform::ui::ImageView>();
  errorImage->setContentMode(platform::ui::ContentMode::scaleAspectFit);
  contentScrollView = std::make_shared<platform::ui::ScrollView>();
  contentScrollView->setBackgroundColor(platform::graphics::Color::whiteColor());
  view()->addSubview(contentScrollView);
  deviceSupportErrorView->addSubview(deviceSupportErrorLabel);
  visitWebsiteButtonView->addSubview(visitWebsiteButton);
  shareReportStackView->addSubview(appTroubleErrorLabel);
  shareReportButtonView->addSubview(shareReportButton);
  for (const std::shared_ptr<platform::ui::View>& child :
       std::vector<std::shared_ptr<platform::ui::View>>{
           deviceImage, errorImage, errorHeadingLabel, errorDescriptionLabel, pairingErrorLabel,
           restartPairingButton, restartPairingOrLabel, shareReportStackView, shareReportButtonView,
           shareReportOrLabel, deviceSupportErrorView, visitWebsiteButtonView, visitWebsiteOrLabel,
           checkFAQsErrorLabel, goToFAQsButton})
    contentScrollView->addSubview(child);
  // The bar button's handler is kept by the screen's own navigation item. A strong pointer in it
  // would form a cycle and the screen would never be freed.
  std::weak_ptr<PairingErrorViewController> weak = sharedOf(*this);
  auto me = sharedOf(*this);
  connectPairingAction(*restartPairingButton, me,
                       &PairingErrorViewController::restartPairingSelected,
                       "restartPairingSelected:");
  connectPairingAction(*shareReportButton, me, &PairingErrorViewController::shareReportSelected,
                       "shareReportSelected:");
  connectPairingAction(*visitWebsiteButton, me,
                       &PairingErrorViewController::visitWebsiteButtonAction,
                       "visitWebsiteButtonAction:");
  connectPairingAction(*goToFAQsButton, me, &PairingErrorViewController::goToFAQsButtonAction,
                       "goToFAQsButtonAction:");

  setBackButton(colorFromHexString("#7D94AB", 1));
  setTitle(localized("device_selection_device_pairing"));
  // Must come after the creation of the views, since it dereferences the labels, buttons and
  // wrappers without checks.
  configureView();
  // The title has to match what skipButtonAction does. A halvernEdit flow says "skip" only if
  // another device follows, and "cancel" if the tap will just dismiss. The index is tested for
  // presence, so a next index of 0 still counts as a following device.
  std::string skipKey = "def_cancel";
  if (viewType == PairingViewType::add || viewType == PairingViewType::migrateTDUser ||
      viewType == PairingViewType::halvernAdd)
    skipKey = "def_skip";
  else if (viewType == PairingViewType::halvernEdit && selectedDeviceModel &&
           ConnectedDeviceManager::shared().nextRPMDeviceIndex(selectedDeviceModel->identifier))
    skipKey = "def_skip";
  navigationItem().setRightBarButtonItem(barButtonItem(localized(skipKey), WQFonts::latoRegular15(),
                                                       colorFromHexString("#0A1F44", 1), [weak] {
                                                         if (auto screen = weak.lock())
                                                           screen->skipButtonAction();
                                                       }));
}

// Later blocks override earlier ones, so their order matters: first the video choice, then the
// category case, and last the full-offline user.
void PairingErrorViewController::configureView() {
  errorDescriptionLabel->setText(localized("pairing_this_may_happen_because"));
  const std::string orText = "-" + localized("pairing_or") + "-";
  for (const auto& separator : {restartPairingOrLabel, visitWebsiteOrLabel, shareReportOrLabel})
    separator->setText(orText);
  const bool video = isVideoAvailable();
  // With a video the whole website option goes, including its "or" line. What remains is restart,
  // or, watch video, or, FAQs, with no separator left doubled.
  deviceSupportErrorView->setHidden(video);
  visitWebsiteOrLabel->setHidden(video);
  visitWebsiteButtonView->setHidden(video);
  appTroubleErrorLabel->setText(
      localized(video ? "watch_video_error_message" : "pairing_error_app"));
  shareReportButton->setTitle(
      localized(video ? "watch_video_button_title" : "share_app_report_title"));
  restartPairingButton->setTitle(localized("pairing_restart_pairing"));
  const auto youtube = YouTubeSettingsManager::shared().configuration();
  // A missing configuration and an empty video id are treated alike.
  const bool noVideoId = !youtube || youtube->devicePairingVideoId.empty();
  if (video) {
    visitWebsiteButton->setHidden(true);
    visitWebsiteOrLabel->setHidden(true);
    // For category 0 without a video id, the website and the log report are both withdrawn
    // together with their separators. Only restart, one "or" line and the FAQs are left to choose
    // from.
    deviceSupportErrorLabel->setHidden(true);
  } else if (selectedDeviceModel && selectedDeviceModel->category == 0 && noVideoId) {
    for (const auto& part : std::vector<std::shared_ptr<platform::ui::View>>{
             deviceSupportErrorView, visitWebsiteOrLabel, visitWebsiteButtonView,
             visitWebsiteButton, deviceSupportErrorLabel, shareReportStackView,
             shareReportButtonView, shareReportOrLabel})
      part->setHidden(true);
  } else {
    visitWebsiteButton->setHidden(false);
    visitWebsiteOrLabel->setHidden(false);
    deviceSupportErrorLabel->setHidden(false);
    deviceSupportErrorLabel->setText(localized("pairing_error_device"));
    visitWebsiteButton->setTitle(localized("visit_website_label"));
  }
  // Runs last so that no branch above can bring the report option back. The same views carry the
  // video option when there is one, so for this user that option is hidden as well.
  if (UserProfileManager::isFullOfflineUser()) {
    shareReportStackView->setHidden(true);
    shareReportButtonView->setHidden(true);
    shareReportOrLabel->setHidden(true);
  }
  checkFAQsErrorLabel->setText(localized("pairing_error_message_faq"));
  goToFAQsButton->setTitle(localized("go_to_faqs_label"));
  // A model with an empty name is handled as no model at all. returnToPairingStart uses the same
  // test, which keeps the text and the way back consistent.
  if (selectedDeviceModel && !selectedDeviceModel->name.empty()) {
    const PairDeviceModel& model = *selectedDeviceModel;
    deviceImage->setHidden(false);
    deviceImage->setImage(platform::ui::imageNamed(model.image));
    std::string name = model.name;
    // displayName replaces name in two cases: an EMEA country with a category other than 1, or a
    // model in a watch group. A category 1 model in an EMEA country thus keeps name unless its
    // group is a watch group.
    if (UserProfileManager::isEMEACountry(RegionSettingsManager::shared().selectedCountry()) &&
        model.category != 1)
      name = model.displayName;
    else if (isWatchIncludedGroup(model.deviceGroupIncludedGroupIDKey))
      name = model.displayName;
    errorHeadingLabel->setText(Utilities::formatted(
        localized("pairing_error_message_with_device_name"), {nameInSentence(name)}));
    pairingErrorLabel->setText(localized("pairing_error_pairing_mode"));
  } else {
    errorHeadingLabel->setText(localized("pairing_unable_to_pair_device"));
    // Hiding the image also frees its place, so the heading moves up to the top of the page.
    deviceImage->setHidden(true);
    pairingErrorLabel->setText(localized("pairing_error_message"));
  }
}

// Recomputes the page from the top on each layout pass, so a rotation or a changed text needs no
// extra bookkeeping. With spaceConstraint 0 and a view 390 wide, side is 16 and the parts are 358
// wide.
void PairingErrorViewController::viewDidLayoutSubviews() {
  BaseViewController::viewDidLayoutSubviews();
  spaceConstraint = padHorizontalMargin(0.67, 0);
  const auto size = view()->bounds().size;
  const double side = spaceConstraint + 16;
  const double width = size.width - 2 * side;
  double y = view()->safeAreaInsets().top + 16;
  // Stacks one part below the previous one, so the order of the calls is the order on screen.
  // Hidden parts leave y untouched. With a top inset of 47, y starts at 63; a visible image of 96
  // puts the heading at 63 + 96 + 8 = 167, a hidden one leaves it at 63.
  auto place = [&](const std::shared_ptr<platform::ui::View>& part, double height) {
    if (part->isHidden())
      return;
    part->setFrame({side, y, width, height});
    y += height + 8;
  };
  // A text takes the lines it needs (German reasons run to three), at least its usual height.
  auto fitted = [width](const platform::ui::Label& label, double least) {
    // Rounding up keeps a fractional height from cutting off the last line: 60.3 becomes 61. The
    // height of 10000 merely stands for "no limit" when measuring.
    return std::max(least, std::ceil(label.sizeThatFits({width, 10000}).height));
  };
  place(deviceImage, 96);
  place(errorHeadingLabel, fitted(*errorHeadingLabel, 52));
  place(errorDescriptionLabel, fitted(*errorDescriptionLabel, 22));
  place(pairingErrorLabel, fitted(*pairingErrorLabel, 44));
  place(restartPairingButton, 44);
  place(restartPairingOrLabel, 20);
  // The label is measured before its wrapper is placed because both take the same height. The
  // label itself starts at 0, 0 inside the wrapper, which already carries the side margin.
  const double appTrouble = fitted(*appTroubleErrorLabel, 44);
  place(shareReportStackView, appTrouble);
  appTroubleErrorLabel->setFrame({0, 0, width, appTrouble});
  place(shareReportButtonView, 44);
  shareReportButton->setFrame({0, 0, width, 44});
  place(shareReportOrLabel, 20);
  const double deviceSupport = fitted(*deviceSupportErrorLabel, 44);
  place(deviceSupportErrorView, deviceSupport);
  deviceSupportErrorLabel->setFrame({0, 0, width, deviceSupport});
  place(visitWebsiteButtonView, 44);
  visitWebsiteButton->setFrame({0, 0, width, 44});
  place(visitWebsiteOrLabel, 20);
  place(checkFAQsErrorLabel, fitted(*checkFAQsErrorLabel, 44));
  place(goToFAQsButton, 44);
  contentScrollView->setFrame(view()->bounds());
  // y already contains the 8 points after the last part. If the FAQ button ends at 700, y is 708,
  // and with a bottom inset of 34 the content is 750 high, so the button can be scrolled clear of
  // the inset.
  contentScrollView->setContentSize({size.width, y + 8 + view()->safeAreaInsets().bottom});
}

// Tells popToTopmost which screens count as a start. Intro and instruction screens qualify in
// either case; the compatible-devices list only with a named model, the telehealth step only
// without one. dynamic_cast also accepts subclasses, so a new screen derived from one of these
// becomes a valid target.
void PairingErrorViewController::returnToPairingStart() {
  const bool withModel = selectedDeviceModel && !selectedDeviceModel->name.empty();
  popToTopmost(navigationController(), [withModel](platform::ui::ViewController& screen) {
    // The legacy instructions are instruction screens too.
    return dynamic_cast<PairingIntroViewController*>(&screen) ||
           dynamic_cast<OtherDevicesPairingInstructionViewController*>(&screen) ||
           (withModel && dynamic_cast<CompatibleDevicesViewController*>(&screen)) ||
           (!withModel && dynamic_cast<TeleHealthInstructionsStep1ViewController*>(&screen));
  });
}

// Takes the same way as the restart button, but without logging a restart.
void PairingErrorViewController::backAction() {
  returnToPairingStart();
}

void PairingErrorViewController::restartPairingSelected() {
  WQAnalytics::shared().trackAction("PAIRING_RESTART_ACTION", pe::kScreen,
                                    pairingModelProperties(selectedDeviceModel));
  returnToPairingStart();
}

// The flag is stored before the dashboard becomes the root, so code that runs during that change
// already reads it as true.
void PairingErrorViewController::leaveFlowForDashboard() {
  platform::UserDefaults::standard()->setBool(true, "isPairFlowToDashboard");
  platform::UserDefaults::standard()->synchronize();
  ViewManager::shared().refreshAvailableTabs(false);
  showDashboardAsRoot();
}

// Each flow has its own exit, and the two special groups return early so that leaveFailedPairing
// sees only the remaining flows.
void PairingErrorViewController::skipButtonAction() {
  WQAnalytics::shared().trackAction("DEVICE_PAIRING_SKIP_ACTION", pe::kScreen,
                                    pairingModelProperties(selectedDeviceModel));
  auto& devices = ConnectedDeviceManager::shared();
  if (viewType == PairingViewType::halvernAdd || viewType == PairingViewType::halvernEdit) {
    // Without a model there is no position to continue from, so next is empty and the flow ends:
    // halvernEdit closes the modal screen, halvernAdd goes to the dashboard.
    auto next = selectedDeviceModel ? devices.nextRPMDeviceIndex(selectedDeviceModel->identifier)
                                    : std::nullopt;
    if (next)
      showHalvernDevicesList(PairingFromView::SignIn, viewType, static_cast<int>(*next));
    else if (viewType == PairingViewType::halvernEdit)
      dismiss(true);
    else
      leaveFlowForDashboard();
    return;
  }
  if (viewType == PairingViewType::migrateTDUser) {
    // The skip is recorded before the remaining legacy devices are asked for, so that the answer
    // can take it into account. A missing list and an empty one both end the migration on the
    // dashboard.
    if (migratedTDDevice)
      devices.skippedMigratedDevices.push_back(migratedTDDevice->deviceLocalName());
    auto legacy = devices.legacyDevicesToMigrate();
    if (legacy && !legacy->empty())
      showMigratedDevicesList();
    else
      leaveFlowForDashboard();
    return;
  }
  leaveFailedPairing(*this, selectedDeviceModel, viewType == PairingViewType::edit,
                     isVideoAvailable());
}

// One button with two jobs. The availability is asked again at the tap, with the test that chose
// the title.
void PairingErrorViewController::shareReportSelected() {
  if (isVideoAvailable()) {
    WQAnalytics::shared().trackAction("WATCH_PAIRING_VIDEO_ACTION", pe::kScreen, {});
    YouTubeSettingsManager::shared().openDevicePairingVideo();
    return;
  }
  WQAnalytics::shared().trackAction("DEVICE_PAIRING_SHARE_REPORT_ACTION", pe::kScreen,
                                    pairingModelProperties(selectedDeviceModel));
  sharePairingLogs(*this);
}

void PairingErrorViewController::visitWebsiteButtonAction() {
  WQAnalytics::shared().trackAction("DEVICE_LINK_TAP_ACTION", pe::kScreen,
                                    pairingModelProperties(selectedDeviceModel));
  // The tap is already logged at this point; without a support URL nothing further happens.
  if (!supportConfig.deviceSupportURL)
    return;
  auto monitor = platform::net::NetworkReachabilityManager::create();
  // A monitor that could not be created counts as no connection, so the user gets the alert and no
  // page is opened.
  if (monitor && monitor->isReachable()) {
    WQAnalytics::shared().trackAction("DEVICE_PAIRING_WEBVIEW_ACTION", pe::kScreen,
                                      pairingModelProperties(selectedDeviceModel));
    openExternalURL(*supportConfig.deviceSupportURL);
    return;
  }
  const auto codes = CloudDataManager::loadErrorCodes();
  // The code may be absent from the table, so the end iterator is checked before its text is used.
  auto found = codes.find("NO_INTERNET_CONNECTION_NOT_LOGGEDIN_USER");
  showAlert(localized(found == codes.end() ? std::string() : found->second));
}

void PairingErrorViewController::goToFAQsButtonAction() {
  WQAnalytics::shared().trackAction("FAQ_PAIRING_ACTION", pe::kScreen,
                                    pairingModelProperties(selectedDeviceModel));
  // The URL is optional: if the region supplies none, the tap is only logged.
  if (auto url = supportConfig.faqPairingURL())
    openExternalURL(*url);
}

}  // namespace vantaline
