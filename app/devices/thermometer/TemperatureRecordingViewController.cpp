/*
 * Links the connectivity manager's thermometer events to the recording screen. When the screen
 * appears it joins the view model to both ends and then starts the recording; from there the
 * manager calls the view model, which passes bars, results and failure codes on through a weak
 * delegate, so an event that comes after the screen has gone is dropped at that point. The view
 * model decides what counts as a reading and which text belongs to a code. The screen decides
 * between an alert, the Settings page and closing the flow. Back and Cancel stop the receiver and
 * the level timer before they leave.
 */
#include "devices/thermometer/TemperatureRecordingViewController.h"

#include <cinttypes>
#include <cstdio>

#include "analytics/WQAnalytics.h"
#include "base/VitalDataCategory.h"
#include "data/TemperatureVitalDataModel.h"
#include "data/TransferredModels.h"
#include "devices/connectivity/ConnectivityManager.h"
#include "devices/registry/ConnectedDeviceManager.h"
#include "logging/CrashReporter.h"
#include "logging/LogManager.h"
#include "platform/dispatch/Timer.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/StackView.h"
#include "region/VitalsFeatureManager.h"
#include "sonolink.h"
#include "sync/SynchronizationManager.h"
#include "ui/ColorHelpers.h"
#include "ui/ControlActions.h"
#include "ui/Localization.h"
#include "ui/MultiButtonCustomAlertView.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"
#include "vitals/temperature/ThermometerMicrophone.h"

namespace vantaline {

namespace temperaturerecording {

constexpr const char* screenName = "TEMPERATURE_MONITOR_SCREEN";

// The local keeps hold of the model while its raw pointer is read. With no thermometer in the
// catalogue that pointer is null.
WQAnalytics::PropertyList thermometerProperties() {
  auto model = ConnectedDeviceManager::shared().thermometerDeviceModel();
  return WQAnalytics::deviceModelProperties(model.get());
}

void log(const std::string& line) {
  LogManager::addLog("", line);
  CrashReporter::shared().log(line);
}

}  // namespace temperaturerecording

// --- View model

const std::vector<int>& TemperatureRecordingViewModel::barTags() {
  // The tags carry meaning: tag minus 100 is the bar's place, 1 to 5. loadView takes the bar's
  // height from it and updateSignalBars its threshold, so other numbers here would change both.
  // The vector is built on the first call and lives until the program ends, so the returned
  // reference stays valid.
  static const std::vector<int> tags{101, 102, 103, 104, 105};
  return tags;
}

void TemperatureRecordingViewModel::temperatureDataReceived(const platform::Dictionary& data) {
  // Tracked before the data is examined, so a delivery that turns out to hold no reading is
  // counted here too.
  WQAnalytics::shared().trackAction("TEMPERATURE_STOP_RECORDING_SUCCESS",
                                    temperaturerecording::screenName,
                                    temperaturerecording::thermometerProperties());
  // The model can be null, so it is tested before its optional is read. A model without a
  // deviceModel value counts as no reading as well, and the screen then shows the "no readings"
  // message.
  const auto* model =
      transferredModel<TemperatureVitalDataModel>(data.get("VELMOVitalDataTemperatureKey"));
  const bool hasReading = model && model->deviceModel.has_value();
  // The upload is asked for before the screen is told and does not depend on it: if the delegate
  // has expired, the reading is still sent.
  if (hasReading)
    SynchronizationManager::shared().syncVitalData({VitalDataCategory::temperature},
                                                   HTTPMethod::post);
  if (auto screen = delegate.lock())
    screen->temperatureTransferFinished(hasReading);
}

void TemperatureRecordingViewModel::signalStrengthChanged(int64_t bars) {
  if (auto screen = delegate.lock())
    screen->updateSignalBars(bars);
}

void TemperatureRecordingViewModel::temperatureTransferFailed(int64_t code) {
  if (auto screen = delegate.lock())
    screen->temperatureTransferFailed(code);
}

std::string TemperatureRecordingViewModel::codeText(int64_t code) {
  // 32 bits give at most 8 hexadecimal digits and the terminator, so 16 bytes are enough.
  char text[16];
  // The mask drops the upper half, which also gives negative codes a fixed form: 5 becomes "05",
  // 8193 becomes "2001" and -1 becomes "FFFFFFFF".
  std::snprintf(text, sizeof text, "%02" PRIX32, static_cast<uint32_t>(code & 0xFFFFFFFF));
  return text;
}

std::string TemperatureRecordingViewModel::transferErrorMessage(int64_t code) {
  // Compared as a whole 64-bit number, before the shortening to text; the codes below are compared
  // by their hexadecimal text, for example 4365 as "110D". The refused microphone, "110E", is
  // taken out by the screen before it calls this; passed in here, it would get the general audio
  // message.
  if (code == ConnectivityManager::kTemperatureSaveFailedCode)
    return localized("temperature_recording_transfer_failed_no_readings");
  const std::string text = codeText(code);
  if (text == "2001")
    return localized("pairing_device_not_found");
  if (text == "110D")
    return localized("temperature_recording_transfer_failed_interruption_error");
  return localized("temperature_recording_transfer_failed_audio_error");
}

// --- Screen

TemperatureRecordingViewController::TemperatureRecordingViewController()
    : viewModel(std::make_shared<TemperatureRecordingViewModel>()) {}

// Builds the views with provisional frames; viewWillLayoutSubviews sets the real ones for the
// labels and the stack.
void TemperatureRecordingViewController::loadView() {
  using platform::ui::Rect;
  auto root = std::make_shared<platform::ui::View>(Rect(0, 0, 375, 667));
  root->setBackgroundColor(platform::graphics::Color::whiteColor());
  descriptionLabel = std::make_shared<platform::ui::Label>();
  descriptionLabel->setNumberOfLines(0);
  descriptionLabel->setTextAlignment(platform::ui::TextAlignment::center);
  descriptionLabel->setFont(appFont(FontStyle::regular, 17));
  descriptionLabel->setTextColor(colorFromHexString("#0A1F44", 1));
  unableToTransferLabel = std::make_shared<platform::ui::Label>();
  unableToTransferLabel->setNumberOfLines(0);
  unableToTransferLabel->setTextAlignment(platform::ui::TextAlignment::center);
  signalBarStackView = std::make_shared<platform::ui::StackView>();
  signalBarStackView->distribution = platform::ui::StackViewDistribution::fillEqually;
  signalBarStackView->alignment = platform::ui::StackViewAlignment::bottom;
  signalBarStackView->spacing = 8;
  for (int tag : TemperatureRecordingViewModel::barTags()) {
    // Gives 16, 32, 48, 64 and 80 for the five tags. The tallest equals the stack's height of 80
    // in viewWillLayoutSubviews, and the bottom alignment turns the row into a staircase.
    const double height = 16.0 * (tag - 100);
    auto bar = std::make_shared<platform::ui::View>(Rect(0, 0, 24, height));
    bar->setTag(tag);
    bar->setBackgroundColor(colorFromHexString(inactiveBarColor, 1));
    bar->layer()->cornerRadius = 3;
    signalBarStackView->addArrangedSubview(bar);
  }
  for (const std::shared_ptr<platform::ui::View>& view :
       std::initializer_list<std::shared_ptr<platform::ui::View>>{
           descriptionLabel, signalBarStackView, unableToTransferLabel})
    root->addSubview(view);
  // Both constants start at 0 and receive the side margin on each layout pass.
  spaceConstraints = std::vector<std::shared_ptr<platform::ui::LayoutConstraint>>{
      platform::ui::LayoutConstraint::constant(root, platform::ui::LayoutAttribute::leading, 0),
      platform::ui::LayoutConstraint::constant(root, platform::ui::LayoutAttribute::trailing, 0)};
  setView(root);
}

void TemperatureRecordingViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  navigationItem().title = localized("def_start_transfer");
  // The screen owns the label and the label its recognizer, so a strong capture would close a
  // cycle and keep the screen alive.
  std::weak_ptr<TemperatureRecordingViewController> weak = sharedOf(*this);
  unableToTransferLabel->addGestureRecognizer(std::make_shared<platform::ui::TapGestureRecognizer>(
      [weak](platform::ui::GestureRecognizer&) {
        if (auto screen = weak.lock())
          screen->unableToTransferAction();
      }));
  unableToTransferLabel->setUserInteractionEnabled(true);
}

// Runs on each appearance, not once: coming back to the screen greys the bars, sets the delegates
// again and starts a new recording if there is a thermometer.
void TemperatureRecordingViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  setBackButton();
  std::weak_ptr<TemperatureRecordingViewController> weak = sharedOf(*this);
  navigationItem().setRightBarButtonItem(barButtonItem(
      localized("def_cancel"), WQFonts::latoRegular15(), colorFromHexString("#0A1F44", 1), [weak] {
        if (auto screen = weak.lock())
          screen->cancelAction();
      }));
  if (auto* navigation = navigationController())
    navigation->updateNavigationBar();
  descriptionLabel->setText(localized("temperature_recording_place_your_thermometer_message"));
  platform::graphics::TextAttributes link(appFont(FontStyle::regular, 15),
                                          colorFromHexString("#0A1F44", 1));
  unableToTransferLabel->setAttributedText(platform::graphics::AttributedString(
      localized("temperature_recording_unable_to_transfer_label"), link.withUnderline()));
  // Both links are made and the bars cleared before the recording starts, so that the first event
  // already finds its way to the screen and its level is not wiped by the reset.
  viewModel->delegate = sharedOf(*this);
  updateSignalBars(0);
  auto& manager = ConnectivityManager::shared();
  manager.temperatureTransferDelegate = viewModel;
  if (ConnectedDeviceManager::shared().thermometerDeviceModel())
    manager.startThermometerRecording();
}

void TemperatureRecordingViewController::viewWillLayoutSubviews() {
  BaseViewController::viewWillLayoutSubviews();
  const double margin = padHorizontalMargin(0.67, 0);
  if (spaceConstraints)
    for (const auto& constraint : *spaceConstraints)
      constraint->setConstant(margin);
  using platform::ui::Rect;
  const auto bounds = view()->bounds();
  const double width = bounds.width() - 2 * margin;
  descriptionLabel->setFrame(Rect(margin + 24, 40, width - 48, 100));
  // Centres the 160 wide stack between the margins: with a width of 375 and no margin it starts at
  // 107.5. Five equal bars with four gaps of 8 leave (160 - 32) / 5 = 25.6 for each bar.
  signalBarStackView->setFrame(Rect(margin + (width - 160) / 2, 200, 160, 80));
  unableToTransferLabel->setFrame(Rect(margin + 24, 320, width - 48, 40));
}

void TemperatureRecordingViewController::updateSignalBars(int64_t count) {
  const auto inactive = colorFromHexString(inactiveBarColor, 1);
  // Zero and negative counts grey the whole row at once, without animation.
  if (count < 1) {
    for (const auto& bar : signalBarStackView->subviews())
      bar->setBackgroundColor(inactive);
    return;
  }
  for (int tag : TemperatureRecordingViewModel::barTags()) {
    auto bar = signalBarStackView->viewWithTag(tag);
    if (!bar)
      continue;
    // With a count of 3 the limit is 103: bars 101 to 103 light up, 104 and 105 turn grey. A count
    // above 5 simply lights them all.
    if (tag > 100 + count) {
      bar->setBackgroundColor(inactive);
      continue;
    }
    // Only lighting up is animated. The block holds the bar itself, so it needs nothing from the
    // screen when it runs.
    platform::ui::View::animate(
        0.3, [bar] { bar->setBackgroundColor(colorFromHexString(activeBarColor, 1)); });
  }
}

void TemperatureRecordingViewController::temperatureTransferFinished(bool hasReading) {
  // Without a reading the flow stays open; the alert's button then leads back one page.
  if (!hasReading) {
    showErrorAlert(localized("temperature_recording_transfer_failed_no_readings"));
    return;
  }
  WQAnalytics::shared().trackAction("TEMPERATURE_MONITORING_SUCCESS",
                                    temperaturerecording::screenName, {});
  VitalsFeatureManager::shared().refreshAvailability(false);
  // The notification is posted from the dismissal's completion block. It captures nothing, so it
  // works whether or not the screen still exists by then.
  dismiss(true, [] {
    platform::NotificationCenter::defaultCenter().post("temperatureRecordingSuccess");
  });
}

void TemperatureRecordingViewController::temperatureTransferFailed(int64_t errorCode) {
  const std::string code = TemperatureRecordingViewModel::codeText(errorCode);
  temperaturerecording::log("Recevied thermometer transfer error: " + code);
  // The refused microphone (4366) gets its own alert and tag, so that the shared button callback
  // opens the Settings page instead of leaving the screen.
  if (code == "110E") {
    showMicrophonePermissionAlert(sharedOf(*this), localized("def_yes"), shouldAutorotate(),
                                  permissionAlertTag);
    return;
  }
  showErrorAlert(TemperatureRecordingViewModel::transferErrorMessage(errorCode));
}

void TemperatureRecordingViewController::showErrorAlert(const std::string& message) {
  auto alert = CustomAlertView::create();
  alert->configure(message, localized("def_ok"), "", CustomAlertButtons::positiveOnly);
  // The tag is the only thing the two button callbacks go by, so it and the delegate are set
  // before the alert is shown.
  alert->setTag(errorAlertTag);
  alert->delegate = sharedOf(*this);
  alert->popupConfig.shouldAutorotate = shouldAutorotate();
  platform::ui::MessagePresenter::shared().show(alert, alert->popupConfig);
}

// Serves both alerts. The permission alert leaves this screen in place, the error alert goes back
// one page, and another tag does nothing.
void TemperatureRecordingViewController::positiveButtonActionInView(CustomAlertView& view) {
  if (view.tag() == permissionAlertTag) {
    openAppSettings();
    return;
  }
  if (view.tag() == errorAlertTag)
    if (auto* navigation = navigationController())
      navigation->popViewController(true);
}

// Closing an error alert has the same effect as its OK button; closing the permission alert
// changes nothing here.
void TemperatureRecordingViewController::closeButtonActionInView(CustomAlertView& view) {
  if (view.tag() == errorAlertTag)
    if (auto* navigation = navigationController())
      navigation->popViewController(true);
}

// This pop-up gets neither a tag nor a delegate from the screen, and opening it leaves the
// recording as it is.
void TemperatureRecordingViewController::unableToTransferAction() {
  auto popUp = std::make_shared<CustomMultipleMessageAlertView>();
  popUp->configure(
      localized("temperature_recording_unable_to_transfer_title"), localized("def_close_button"),
      localized("temperature_recording_unable_to_transfer_instruction_message"),
      localized("temperature_recording_transfer_mode_message"),
      platform::ui::imageNamed("UnableToTransfer"), platform::ui::imageNamed("VelmoThermometer"));
  popUp->popupConfig.shouldAutorotate = shouldAutorotate();
  platform::ui::MessagePresenter::shared().show(popUp, popUp->popupConfig);
}

// Static because it touches only shared objects. The timer may be missing, hence the test; it is
// invalidated before the reset, since afterwards this holder has no handle left to stop it with.
void TemperatureRecordingViewController::stopRecording() {
  sonolink::SCThermometerReceiver::sharedManager().stop();
  auto& manager = ConnectivityManager::shared();
  if (manager.audioStrengthTimer)
    manager.audioStrengthTimer->invalidate();
  manager.audioStrengthTimer.reset();
}

// Goes back one page, while cancelAction dismisses the flow. Both stop the recording first, so
// that listening does not go on behind another screen.
void TemperatureRecordingViewController::backAction() {
  stopRecording();
  if (auto* navigation = navigationController())
    navigation->popViewController(true);
}

void TemperatureRecordingViewController::cancelAction() {
  WQAnalytics::shared().trackAction("TEMPERATURE_MONITOR_CANCEL_ACTION",
                                    temperaturerecording::screenName, {});
  stopRecording();
  dismiss(true);
}

}  // namespace vantaline
