/*
 * Fills the ECG half of the result screen from the view model and drives the blood-pressure panel
 * from the outcome of a transfer. Loading checks the outlets, sets up the analysis and menu parts,
 * then starts the transfer. Its outcome comes back through the listener callbacks or through the
 * sync notification, which onSyncStatus turns into the same success and failure handlers. Success
 * first links a stored reading to the recording, then looks it up by that link and shows it;
 * failure either retries or shows the error view. The view model's scanStartTimeStamp and
 * transferStarted_ carry state between attempts, and the layout methods place the parts by hand
 * for wide and tall bounds.
 */
#include "ecg/results/VelmoDuetraResultViewController.h"

#include <algorithm>
#include <cmath>

#include "analytics/WQAnalytics.h"
#include "base/Milliseconds.h"
#include "base/VitalDataCategory.h"
#include "ecg/EKGDeviceModel.h"
#include "history/HistoryNotesServices.h"
#include "logging/LogManager.h"
#include "platform/db/Database.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Storyboard.h"
#include "region/AppStoreReviewManager.h"
#include "region/RegionSettings.h"
#include "region/RegionSettingsManager.h"
#include "ui/AppHost.h"
#include "ui/ColorHelpers.h"
#include "ui/Localization.h"
#include "ui/WQFonts.h"
#include "user/NorthAmericaRegion.h"
#include "user/UserProfileManager.h"
#include "vitals/bloodpressure/BloodPressure.h"
#include "vitals/bloodpressure/BloodPressureDataManager.h"

namespace vantaline {

namespace duetraresult {

// The blood-pressure panel's height in the scene's stack.
constexpr double kStackedPanelHeight = 215;
// The strip keeps at least this height when the analysis texts need room.
constexpr double kLeastTraceHeight = 150;

bool isPad() {
  return platform::ui::Screen::main().userInterfaceIdiom() == platform::ui::UserInterfaceIdiom::pad;
}

void log(const std::string& text) {
  LogManager::addLog("", text);
}

}  // namespace duetraresult

// Binds the members to the names the scene uses, so a renamed outlet or action has to change here
// as well. An outlet left unconnected is not noticed here but in viewDidLoad, which throws.
VelmoDuetraResultViewController::VelmoDuetraResultViewController() {
  declareOutlet("menuOptionView", menuOptionView);
  declareOutlet("ekgTitleLabel", ekgTitleLabel);
  declareOutlet("ekgAlgorithmAnalysisView", ekgAlgorithmAnalysisView);
  declareOutlet("ekgGraphView", ekgGraphView);
  declareOutlet("bpTitleLabel", bpTitleLabel);
  declareOutlet("bpReadingLoadingView", bpReadingLoadingView);
  declareOutlet("loadingIndication", loadingIndication);
  declareOutlet("transferBpReadingLabel", transferBpReadingLabel);
  declareOutlet("loadingViewTryAgainBtn", loadingViewTryAgainBtn);
  declareOutlet("bpReadingErrorView", bpReadingErrorView);
  declareOutlet("errorTitleLabel", errorTitleLabel);
  declareOutlet("errorDescriptionLabel", errorDescriptionLabel);
  declareOutlet("bpReadingView", bpReadingView);
  declareOutlet("bpStageLevelLabel", bpStageLevelLabel);
  declareOutlet("diaValueLabel", diaValueLabel);
  declareOutlet("sysValueLabel", sysValueLabel);
  declareOutlet("systolicUnitLabel", systolicUnitLabel);
  declareOutlet("systolicTitleLabel", systolicTitleLabel);
  declareOutlet("diastolicUnitLabel", diastolicUnitLabel);
  declareOutlet("diastolicTitleLabel", diastolicTitleLabel);
  declareOutlet("tryAgainButton", tryAgainButton);
  declareOutlet("algorithmAnalysisViewHeightConstraint", algorithmAnalysisViewHeightConstraint);
  declareOutlet("bpCategoryTipLabel", bpCategoryTipLabel);
  declareAction("loadingViewTryAgainBtnAction:",
                [this](platform::Object*) { loadingViewTryAgainBtnAction(); });
  declareAction("errorViewTryAgainBtnAction:",
                [this](platform::Object*) { errorViewTryAgainBtnAction(); });
}

// Covers a screen destroyed while still registered. viewWillDisappear resets the token after
// removing it, so the same token is not removed twice.
VelmoDuetraResultViewController::~VelmoDuetraResultViewController() {
  if (syncStatusObserver_)
    platform::NotificationCenter::defaultCenter().removeObserver(*syncStatusObserver_);
}

void VelmoDuetraResultViewController::track(const std::string& action) const {
  trackAction(action, kScreenName);
}

// Reads the selected country on every call. The result decides both an argument of the transfer
// and which category tip is shown, so the two follow the same region rule.
bool VelmoDuetraResultViewController::isEMEA() const {
  return UserProfileManager::isEMEACountry(RegionSettingsManager::shared().selectedCountry());
}

// The outlet check has to stay ahead of the rest: the show functions and configureStaticContent
// dereference the outlets without testing them.
void VelmoDuetraResultViewController::viewDidLoad() {
  EKGResultBaseViewController::viewDidLoad();
  if (!menuOptionView || !ekgTitleLabel || !ekgAlgorithmAnalysisView || !ekgGraphView ||
      !bpTitleLabel || !bpReadingLoadingView || !loadingIndication || !transferBpReadingLabel ||
      !loadingViewTryAgainBtn || !bpReadingErrorView || !errorTitleLabel ||
      !errorDescriptionLabel || !bpReadingView || !bpStageLevelLabel || !diaValueLabel ||
      !sysValueLabel || !systolicUnitLabel || !systolicTitleLabel || !diastolicUnitLabel ||
      !diastolicTitleLabel || !tryAgainButton || !algorithmAnalysisViewHeightConstraint ||
      !bpCategoryTipLabel)
    throw platform::Exception("NSInternalInconsistencyException",
                              "VelmoDuetraResultViewController: an outlet is not connected");
  // Delegates need a shared pointer to this class, while shared_from_this yields a base pointer,
  // hence the cast. The controller must already be owned by a shared_ptr when its view loads.
  auto self = std::dynamic_pointer_cast<VelmoDuetraResultViewController>(shared_from_this());
  if (menuOptionView->topSeperatopLineView)
    menuOptionView->topSeperatopLineView->setHidden(true);
  menuOptionView->viewModel = viewModel;
  menuOptionView->delegate = std::static_pointer_cast<EKGMenuOptionViewDelegate>(self);

  auto& analysis = *ekgAlgorithmAnalysisView;
  // Without a view model, or without a text in it, the label is emptied, so no placeholder from
  // the scene stays visible.
  if (analysis.algorithmAnalysisLabel)
    analysis.algorithmAnalysisLabel->setText(
        viewModel ? viewModel->analysisDescription().value_or("") : std::string());
  if (analysis.algorithmDisclaimerTextLabel)
    analysis.algorithmDisclaimerTextLabel->setText(viewModel ? viewModel->disclaimer().value_or("")
                                                             : std::string());
  // Applies only with a view model and outside North America; with no view model both the analysis
  // label and the button stay in place.
  if (viewModel && !isNorthAmericaRegion()) {
    // Only the disclaimer stays, over the whole scroll area.
    if (analysis.algorithmAnalysisLabel)
      analysis.algorithmAnalysisLabel->removeFromSuperview();
    if (analysis.learnMoreBtn)
      analysis.learnMoreBtn->removeFromSuperview();
    // Dropping the pointers as well as the views makes the later null test on learnMoreBtn skip
    // the removed button.
    analysis.algorithmAnalysisLabel.reset();
    analysis.learnMoreBtn.reset();
    // The disclaimer moves to the top of the scroll area and takes its full visible height,
    // keeping its own x position and width.
    if (auto disclaimer = analysis.algorithmDisclaimerTextLabel;
        disclaimer && analysis.ekgScrollView)
      disclaimer->setFrame({disclaimer->frame().origin.x, 0, disclaimer->frame().size.width,
                            analysis.ekgScrollView->bounds().size.height});
  }
  // The button shows only when there is a link to open; a missing view model hides it too.
  if (analysis.learnMoreBtn)
    analysis.learnMoreBtn->setHidden(!(viewModel && viewModel->learnMoreLink()));
  analysis.delegate = std::static_pointer_cast<EKGAlgorithmAnalysisViewDelegate>(self);

  // This can end at once in the error panel, for example with Bluetooth off. The static content
  // set afterwards does not touch the panel's visibility or its status texts, so that result stays
  // on display.
  startBloodPressureTransfer();
  configureStaticContent();
}

void VelmoDuetraResultViewController::configureStaticContent() {
  if (viewModel)
    ekgTitleLabel->setAttributedText(viewModel->guestLabelText(false));
  bpTitleLabel->setText(localized("ekg_reading_result_blood_pressure"));
  // Without a view model the trace is configured with no record instead of being skipped.
  ekgGraphView->configure(viewModel ? viewModel->ekgRecord : std::nullopt, 100, graphYScale, false);
  ekgGraphView->delegate = std::static_pointer_cast<EKGResultTraceViewDelegate>(
      std::dynamic_pointer_cast<VelmoDuetraResultViewController>(shared_from_this()));
  systolicTitleLabel->setText(localized("def_systolic"));
  systolicUnitLabel->setText(localized("def_mm_hg"));
  diastolicTitleLabel->setText(localized("def_diastolic"));
  diastolicUnitLabel->setText(localized("def_mm_hg"));
  tryAgainButton->setTitle(localized("def_try_again"));
  loadingViewTryAgainBtn->setTitle(localized("def_try_again"));
}

// Does nothing unless a Tessaro device is selected. It is called both on appearing and on every
// autorotation query, so the lock is put back if something else has changed it in between.
void VelmoDuetraResultViewController::lockLandscapeForTessaro() const {
  if (!EKGDeviceManager::shared().isTessaroDeviceSelected())
    return;
  if (auto host = AppHost::current())
    host->setOrientationLock(platform::ui::InterfaceOrientationMask::landscape);
}

void VelmoDuetraResultViewController::viewWillAppear(bool animated) {
  EKGResultBaseViewController::viewWillAppear(animated);
  // The token doubles as the "already registered" flag: appearing twice without a disappearance in
  // between must not add a second observer, or one notification would be handled twice.
  if (!syncStatusObserver_) {
    std::weak_ptr<platform::ui::ViewController> weak = weak_from_this();
    // The closure holds the screen weakly, so the notification centre does not keep it alive and a
    // late notification for a destroyed screen is dropped.
    syncStatusObserver_ = platform::NotificationCenter::defaultCenter().addObserver(
        "dataTransferSyncStatusNotifyAction", [weak](const platform::Notification& n) {
          if (auto self = std::dynamic_pointer_cast<VelmoDuetraResultViewController>(weak.lock()))
            self->onSyncStatus(n);
        });
  }
  shouldHideStatusBar = true;
  view()->setBackgroundColor(colorFromHexString("#F3F5F3", 1.0));
  std::weak_ptr<platform::ui::ViewController> weak = weak_from_this();
  // The button is kept by this screen's navigation item, so a strong capture here would make the
  // screen own itself and never be freed.
  navigationItem().setRightBarButtonItem(barButtonItem(
      localized("def_done"), WQFonts::latoRegular15(), colorFromHexString("#0168B5", 1.0), [weak] {
        if (auto self = std::dynamic_pointer_cast<VelmoDuetraResultViewController>(weak.lock()))
          self->doneButtonAction();
      }));
  navigationItem().hidesBackButton = true;
  configureNavigationBarAppearance();
  showNavigationLogo();
  lockLandscapeForTessaro();
}

// Sync notifications posted while the screen is away are not handled. Clearing the token lets the
// next viewWillAppear register again; the transfer listener given to the services is not affected.
void VelmoDuetraResultViewController::viewWillDisappear(bool animated) {
  EKGResultBaseViewController::viewWillDisappear(animated);
  if (syncStatusObserver_)
    platform::NotificationCenter::defaultCenter().removeObserver(*syncStatusObserver_);
  syncStatusObserver_.reset();
}

// On iPad the analysis area is given half the view's height, so a view 1024 high sets the
// constraint to 512. viewDidLayoutSubviews later reads that constant as the area's least height,
// so this has to run before it.
void VelmoDuetraResultViewController::viewWillLayoutSubviews() {
  EKGResultBaseViewController::viewWillLayoutSubviews();
  if (!duetraresult::isPad() || !algorithmAnalysisViewHeightConstraint)
    return;
  algorithmAnalysisViewHeightConstraint->setConstant(view()->frame().size.height / 2);
  view()->layoutIfNeeded();
}

// The parts are placed here in both orientations: the scene's constraints tie the analysis area
// to the strip's foot, which takes the strip out of the scene's sizing rules, so the strip would
// keep its designed height and push the analysis area under the blood-pressure panel.
void VelmoDuetraResultViewController::viewDidLayoutSubviews() {
  EKGResultBaseViewController::viewDidLayoutSubviews();
  const auto bounds = view()->bounds();
  const double width = bounds.size.width;
  const double height = bounds.size.height;
  // The blood-pressure panel has no outlet of its own; it is found as the view that holds its
  // title. Moving the title into another container in the scene would make this code place the
  // wrong view.
  auto panel = bpTitleLabel ? bpTitleLabel->superview() : nullptr;
  if (!panel || !ekgTitleLabel || !ekgGraphView || !ekgAlgorithmAnalysisView || !menuOptionView)
    return;
  // A square view counts as tall, because the comparison is strict.
  const bool wide = width > height;
  const double top = ekgTitleLabel->frame().maxY() + 2;
  // The constraint's constant is preferred to the current frame, since this method itself changes
  // the frame and would otherwise take its last result as the new minimum.
  const double analysisHeight = algorithmAnalysisViewHeightConstraint
                                    ? algorithmAnalysisViewHeightConstraint->constant()
                                    : ekgAlgorithmAnalysisView->frame().size.height;
  const double menuHeight = menuOptionView->frame().size.height;
  const double panelHeight = panel->frame().size.height;
  // The analysis area under the strip grows until its texts (the safety disclaimer among them)
  // show whole without scrolling, as long as the strip keeps a readable height in `room` (the
  // height from the strip's top to the area's foot).
  const auto analysisRoom = [&](double areaWidth, double room) {
    // The area gets its future width before its text height is asked for, so that the answer fits
    // the width it will really have.
    auto& texts = *ekgAlgorithmAnalysisView;
    auto frame = texts.frame();
    frame.size.width = areaWidth;
    texts.setFrame(frame);
    // With a room of 400, 250 can be spared for texts. Texts needing 180 get 180 and leave the
    // strip 220; texts needing 300 get 250 and leave it 150. The area's own least height still
    // wins: if that is 300, the strip is left with 100.
    const double spare = std::max(0.0, room - duetraresult::kLeastTraceHeight);
    return std::max(analysisHeight, std::min(texts.heightShowingWholeTexts(), spare));
  };
  platform::ui::Rect trace, analysis, bp, menu;
  if (wide) {
    // Rounding puts the dividing edge on a whole number, and the right half takes the remainder,
    // so no gap opens: a width of 845 splits into 423 and 422.
    const double half = std::round(width / 2);
    const double texts = analysisRoom(half, height - top);
    // With height 390, top 60, a least analysis height of 100 and texts needing 250, the room is
    // 330 and 180 of it can be spared. The strip gets 150 and the analysis area runs from 210 down
    // to 390.
    trace = {0, top, half, std::max(0.0, height - top - texts)};
    analysis = {0, trace.maxY(), half, height - trace.maxY()};
    // The clamp to 0 matters in a very low view: the panel then vanishes and the menu starts right
    // at the top edge instead of above it.
    bp = {half, top, width - half, std::max(0.0, height - top - menuHeight)};
    menu = {half, bp.maxY(), width - half, menuHeight};
  } else {
    // Built from the bottom up: menu, panel, then the rest for strip and analysis. With height
    // 844, menu 60, panel 200 and top 100, the menu starts at 784 and the panel, raised to 215, at
    // 569. Of the 469 left, texts needing 260 get it all, so the strip is 209 high and the
    // analysis area starts at 309.
    const double stacked = std::max(duetraresult::kStackedPanelHeight, panelHeight);
    menu = {0, height - menuHeight, width, menuHeight};
    bp = {0, menu.minY() - stacked, width, stacked};
    const double texts = analysisRoom(width, bp.minY() - top);
    trace = {0, top, width, std::max(0.0, bp.minY() - texts - top)};
    analysis = {0, trace.maxY(), width, bp.minY() - trace.maxY()};
  }
  // Frames that have not changed are not assigned again, so that a layout pass which moves nothing
  // does not ask for another one.
  if (ekgGraphView->frame() != trace)
    ekgGraphView->setFrame(trace);
  if (ekgAlgorithmAnalysisView->frame() != analysis)
    ekgAlgorithmAnalysisView->setFrame(analysis);
  if (panel->frame() != bp)
    panel->setFrame(bp);
  if (menuOptionView->frame() != menu)
    menuOptionView->setFrame(menu);
}

// The answer is true for every device; for a Tessaro device it is the host's orientation lock,
// renewed here first, that does the restricting.
bool VelmoDuetraResultViewController::shouldAutorotate() {
  lockLandscapeForTessaro();
  return true;
}

// --- Panel ---

void VelmoDuetraResultViewController::showLoadingState() {
  // Each of the four show functions sets the visibility of all three panel views, leaving one
  // visible, so they can follow each other in any order. Loading and "no new reading" share the
  // loading view and differ in its spinner, text and button.
  panelState_ = PanelState::loading;
  bpReadingLoadingView->setHidden(false);
  loadingIndication->setHidden(false);
  loadingIndication->startAnimating();
  transferBpReadingLabel->setText(localized("ekg_transferring_in_progress_message"));
  // With the button hidden the user cannot start a second transfer from the panel while one is
  // running.
  loadingViewTryAgainBtn->setHidden(true);
  bpReadingErrorView->setHidden(true);
  bpReadingView->setHidden(true);
}

void VelmoDuetraResultViewController::showNoNewReadingState() {
  panelState_ = PanelState::noNewReading;
  bpReadingLoadingView->setHidden(false);
  // The spinner is only hidden, not stopped; showLoadingState shows it again and restarts it for
  // the next attempt.
  loadingIndication->setHidden(true);
  transferBpReadingLabel->setText(localized("def_refresh_success_popup_description"));
  loadingViewTryAgainBtn->setHidden(false);
  bpReadingErrorView->setHidden(true);
  bpReadingView->setHidden(true);
}

void VelmoDuetraResultViewController::showReading(const BloodPressure& reading) {
  panelState_ = PanelState::reading;
  // Tells the menu that a reading exists. The other panel states leave the flag as it is, so it
  // outlasts a later attempt that fails.
  menuOptionView->hasBpData = true;
  bpReadingLoadingView->setHidden(true);
  bpReadingErrorView->setHidden(true);
  bpReadingView->setHidden(false);
  bpStageLevelLabel->setBackgroundColor(
      reading.classificationColor(reading.systolic(), reading.diastolic()));
  bpStageLevelLabel->setText(BloodPressureDataManager::shared().categoryText(reading));
  sysValueLabel->setText(std::to_string(reading.systolic()));
  diaValueLabel->setText(std::to_string(reading.diastolic()));
  updateCategoryTip();
  // This function can run again after a further attempt, so the recogniser is created once and
  // kept; a second one would push the guidelines screen twice for one tap.
  if (!guidelinesTap_) {
    std::weak_ptr<platform::ui::ViewController> weak = weak_from_this();
    guidelinesTap_ = std::make_shared<platform::ui::TapGestureRecognizer>(
        [weak](platform::ui::GestureRecognizer&) {
          if (auto self = std::dynamic_pointer_cast<VelmoDuetraResultViewController>(weak.lock()))
            self->showGuidelinesView();
        });
    bpStageLevelLabel->addGestureRecognizer(guidelinesTap_);
  }
  bpStageLevelLabel->setUserInteractionEnabled(true);
}

void VelmoDuetraResultViewController::updateCategoryTip() {
  bpCategoryTipLabel->setText(
      localized(isEMEA() ? "esh_categories_tip_message" : "aha_categories_tip_message"));
}

void VelmoDuetraResultViewController::showTransferError(bool isBluetoothError) {
  // With a Bluetooth error, state 3 stands for missing permission: it raises an alert on top of
  // the panel's text and chooses the wording. This screen is the alert's delegate, and its
  // positive handler opens the app settings for alerts tagged kBluetoothAlertTag.
  if (isBluetoothError) {
    auto services = DuetraTransferServices::shared();
    const bool unauthorised = services->bluetoothState() == 3;
    if (unauthorised)
      services->showBluetoothUnauthorizedAlert(
          std::dynamic_pointer_cast<CustomAlertViewActionDelegate>(shared_from_this()), *this);
    errorTitleLabel->setText(localized("could_not_transfer_message"));
    errorDescriptionLabel->setText(bluetoothStatusMessage(unauthorised));
  } else {
    errorTitleLabel->setText(localized("ekg_bp_transfer_failed_title"));
    errorDescriptionLabel->setText(localized("ekg_bp_transfer_failed_message"));
  }
  panelState_ = PanelState::error;
  bpReadingLoadingView->setHidden(true);
  bpReadingErrorView->setHidden(false);
  bpReadingView->setHidden(true);
}

// --- Transfer ---

void VelmoDuetraResultViewController::startBloodPressureTransfer(bool isRetry) {
  // The panel goes to loading before any check, so each early return below has to replace it with
  // an error. Otherwise the spinner would stay.
  showLoadingState();
  auto services = DuetraTransferServices::shared();
  if (services->bluetoothState() != 2) {
    // The state is read anew for tracking, so it can have turned to 2 since the check above; the
    // error is shown even then.
    const int64_t state = services->bluetoothState();
    track(state == 2 ? "BLUETOOTH_ON" : state == 3 ? "BLUETOOTH_UNAUTHORIZED" : "BLUETOOTH_OFF");
    showTransferError(true);
    return;
  }
  // The old time is kept so that it can be put back. The new one is set before the transfer
  // starts, so a callback that comes early already finds the window open.
  const auto previousStamp = viewModel ? viewModel->scanStartTimeStamp : std::nullopt;
  if (viewModel)
    viewModel->scanStartTimeStamp = currentTimeMilliseconds();
  const bool started = services->startTransfer(
      isEMEA(), std::dynamic_pointer_cast<DuetraTransferListener>(shared_from_this()));
  if (!started) {
    // No paired monitor: the previous attempt's time stays.
    if (viewModel)
      viewModel->scanStartTimeStamp = previousStamp;
    showTransferError(false);
    return;
  }
  // Once set, this stays set for the life of the screen. linkTransferredReading requires it, so a
  // sync that merely happens to finish while the screen is open does not link a reading by itself.
  transferStarted_ = true;
  // A retry stays inside the window its first attempt opened.
  if (isRetry && viewModel)
    viewModel->scanStartTimeStamp = previousStamp;
}

// The flag `opened` tells "no reading" from "could not look". It stays true when there is no
// recording, because the database was then not needed.
std::optional<BloodPressure> VelmoDuetraResultViewController::linkedReading(bool& opened) const {
  opened = true;
  if (!viewModel || !viewModel->ekgRecord)
    return std::nullopt;
  auto database = platform::db::Database::open();
  if (!database) {
    opened = false;
    platform::Log::write(
        platform::LogLevel::Error, "EKGResult",
        "The database could not be opened: " + database.error().localizedDescription());
    return std::nullopt;
  }
  return BloodPressure::fetchReading(viewModel->ekgRecord->uuid(), **database);
}

void VelmoDuetraResultViewController::linkTransferredReading() const {
  if (!viewModel || !viewModel->ekgRecord || !transferStarted_)
    return;
  const EKGRecord& record = *viewModel->ekgRecord;
  // The window reaches from the recording's date less its duration to one minute after the date,
  // both ends included. A date of 1000000 and a duration of 30000 give 970000 to 1060000. A
  // negative duration counts as 0, so it cannot move the start past the date.
  const int64_t from = record.measurementDate() - std::max<int64_t>(record.duration(), 0);
  const int64_t to = record.measurementDate() + kRetryWindowMilliseconds;
  auto database = platform::db::Database::open();
  if (!database)
    return;
  auto services = DuetraTransferServices::shared();
  auto written = (*database)->write([&] {
    // The loop runs over a vector taken from the query, so storing a reading inside it does not
    // disturb the iteration.
    for (auto& reading : (*database)->objects<BloodPressure>().toVector()) {
      // An empty id counts as no link. A reading that already belongs to a recording is passed
      // over, so an existing link is not overwritten.
      if (reading.ekgID() && !reading.ekgID()->empty())
        continue;
      if (reading.startDate() < from || reading.startDate() > to ||
          !services->isDuetraDevice(reading.deviceLocalName()))
        continue;
      // At most one reading is linked per call: the first that fits in the order the database
      // returns them.
      reading.setEkgID(record.uuid());
      (*database)->add(reading, platform::db::UpdatePolicy::modified);
      break;
    }
  });
  // A failed write is only logged. The lookup that follows in onTransferSuccess then decides the
  // panel from what is really stored.
  if (!written)
    platform::Log::write(platform::LogLevel::Error, "EKGResult",
                         "The reading was not linked: " + written.error().localizedDescription());
}

void VelmoDuetraResultViewController::onTransferSuccess() {
  track("RESULT_VELMO_DUETRA_TRANSFER_SUCCESS");
  duetraresult::log("VelmoDuetraResult screen: Transfer success");
  // Linking has to come before the lookup, because linkedReading finds a reading by the
  // recording's uuid, which a freshly transferred one does not carry yet.
  linkTransferredReading();
  bool opened = true;
  auto reading = linkedReading(opened);
  if (!opened)
    return;
  if (reading)
    showReading(*reading);
  else
    showNoNewReadingState();
}

void VelmoDuetraResultViewController::onTransferFailureWithError(
    const std::optional<platform::Error>& error) {
  track("RESULT_VELMO_DUETRA_TRANSFER_FAILURE");
  if (!error) {
    showTransferError(false);
    return;
  }
  // A retry puts back the time of the attempt that opened the window, so retries cannot extend it.
  // If the first attempt began at 0 s and failed at 20 s, a second failure at 61 s goes on to the
  // error panel.
  if (error->code() == 6019 && viewModel && viewModel->isWithinScanWindow()) {
    WQAnalytics::shared().trackEvent("VELMO_DUETRA_TRANSFER_DATA_FAILED", {});
    platform::Log::write(platform::LogLevel::Debug, "EKGResult",
                         "Disconnect error - " + error->description());
    startBloodPressureTransfer(true);
    return;
  }
  showTransferError(false);
  // The stored count goes back to 0 only for accounts at least 30 days old, and not for codes 6030
  // and 6029. Silent retries return earlier and so do not touch it.
  if (error->code() != 6030 && error->code() != 6029 &&
      AppStoreReviewManager::daysSinceAccountCreation() > 29)
    platform::UserDefaults::standard()->setInteger(0, "successfullDataTransferCount");
}

void VelmoDuetraResultViewController::onDuetraPairingFailure() {
  showTransferError(false);
}

void VelmoDuetraResultViewController::onSyncStatus(const platform::Notification& notification) {
  // The details may come as the notification's userInfo or as its object; userInfo is preferred
  // when it is a dictionary.
  const platform::Value& info =
      notification.userInfo.isDictionary() ? notification.userInfo : notification.object;
  const platform::Value errors = info.isDictionary() ? info["error"] : platform::Value();
  const auto* entries = errors.asDictionary();
  // Anything without a filled "error" dictionary counts as success, including a notification that
  // carries no details.
  if (!entries || entries->empty()) {
    onTransferSuccess();
    return;
  }
  // Only the first entry is examined. If no text can be drawn from it, the notification is ignored
  // and the panel keeps its state.
  const auto text = DuetraTransferServices::shared()->errorInfoText(entries->begin()->second);
  if (!text)
    return;
  // Any text other than these two becomes 6019, the code that is retried inside the window. The
  // two named ones go straight to the error panel.
  const int64_t code = *text == "0x0000000200000016"   ? 6128
                       : *text == "0x0000000200000008" ? 6021
                                                       : 6019;
  onTransferFailureWithError(platform::Error(platform::Bundle::main().bundleIdentifier(), code));
}

void VelmoDuetraResultViewController::loadingViewTryAgainBtnAction() {
  track("RESULT_VELMO_DUETRA_BP_LOADING_TRY_AGAIN_ACTION");
  // Called without the retry flag, so a try-again opens a new 60 s window instead of using up the
  // old one.
  startBloodPressureTransfer();
}

void VelmoDuetraResultViewController::errorViewTryAgainBtnAction() {
  track("RESULT_VELMO_DUETRA_BP_ERROR_TRY_AGAIN_ACTION");
  startBloodPressureTransfer();
}

void VelmoDuetraResultViewController::showGuidelinesView() {
  track("RESULT_VELMO_DUETRA_SHOW_BP_GUIDELINES_ACTION");
  auto settings = RegionSettingsManager::shared().selectedRegionSettings();
  // Missing settings, a missing configuration and an unknown guideline name all end at the AHA
  // screen.
  const std::string guideline =
      settings && settings->bpConfiguration ? settings->bpConfiguration->bpGuidelines : "AHA";
  const char* identifier = guideline == "ESH"   ? "UnderstandESHBPReadingsViewController"
                           : guideline == "JSH" ? "UnderstandJSHBPReadingsViewController"
                                                : "UnderstandAHABPReadingsViewController";
  auto screen = platform::ui::Storyboard::named("History")->instantiateViewController(identifier);
  if (auto* navigation = navigationController(); screen && navigation)
    navigation->pushViewController(screen, true);
}

// --- ECG result ---

void VelmoDuetraResultViewController::didPressAlgorithmInfo() {
  track("RESULT_VELMO_DUETRA_ALGORITHM_INFO_ACTION");
  showAlgorithmInfo();
}

void VelmoDuetraResultViewController::didPressInvertEcg() {
  storeInvertedTrace();
}

void VelmoDuetraResultViewController::didSelectMenuOption(EKGRecordingAssociatesTypes option,
                                                          const std::string& recordUUID) {
  // Tracked before the options part ways, so a share that stops for want of a recording is still
  // counted.
  track(menuAction(option));
  if (option != EKGRecordingAssociatesTypes::SharePDF) {
    openOptionEditor(option, recordUUID);
    return;
  }
  if (!viewModel || !viewModel->ekgRecord)
    return;
  bool opened = true;
  // `opened` is deliberately of no account here: if the database cannot be opened, the report is
  // still made, only without blood-pressure values.
  auto reading = linkedReading(opened);
  std::optional<EKGPairedReading> paired;
  if (reading)
    paired = EKGPairedReading{reading->systolic(), reading->diastolic()};
  generatePDFReport(*viewModel->ekgRecord, paired, true);
}

void VelmoDuetraResultViewController::didTapLearnMore() {
  track("RESULT_VELMO_DUETRA_LEARN_MORE_ACTION");
  openLearnMoreLink();
}

void VelmoDuetraResultViewController::positiveButtonActionInView(CustomAlertView& alert) {
  // The tag separates the two alerts this screen answers. An alert with another tag is taken as
  // the guest question, so a further kind of alert needs its own tag and a test here.
  if (alert.tag() == kBluetoothAlertTag) {
    openAppSettings();
    return;
  }
  track("RESULT_VELMO_DUETRA_CONFIRM_USER_ME_YES_ACTION");
  storeGuestUser(false);
}

void VelmoDuetraResultViewController::destructiveButtonActionInView(CustomAlertView& alert) {
  if (alert.tag() == kBluetoothAlertTag)
    return;
  track("RESULT_VELMO_DUETRA_CONFIRM_USER_ME_NO_ACTION");
  storeGuestUser(true);
  // The title was set for a non-guest in configureStaticContent, so it is replaced once the
  // recording is marked as a guest's.
  if (viewModel)
    ekgTitleLabel->setAttributedText(viewModel->guestLabelText(true));
}

void VelmoDuetraResultViewController::doneButtonAction() {
  track("RESULT_EKG_DONE_ACTION");
  HistoryNotesServices::shared()->syncVitalData(
      {VitalDataCategory::bloodPressure, VitalDataCategory::ekg}, "POST");
  // The block captures nothing of the screen, so it still runs when the screen has been closed and
  // destroyed in the meantime.
  platform::DispatchQueue::main()->asyncAfter(0.5, [] {
    platform::NotificationCenter::defaultCenter().post("dashboardResetOrientation",
                                                       platform::Value(kDashboardTileTag));
  });
  auto services = DuetraTransferServices::shared();
  services->resetConnectivityMode();
  // The transfer delegate is cleared only when the dismissal has finished, and the closure holds
  // the services so they last until then. Without a navigation controller no completion would
  // come, so it is cleared directly.
  if (auto* navigation = navigationController())
    navigation->dismiss(false, [services] { services->clearTransferDelegate(); });
  else
    services->clearTransferDelegate();
}

}  // namespace vantaline
