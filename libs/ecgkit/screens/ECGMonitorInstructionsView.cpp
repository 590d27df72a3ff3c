/*
 * Builds the waiting view and the live trace area of the recording screen. The waiting view fills
 * one of two pointers in create, the overlay card or the instruction view, and mappingInBounds
 * picks its layout by which one is set. The trace area holds one or two traces that must stay in
 * step, so calls go to both and the second copies its settings from the first. Rotation only asks
 * for a layout pass, and layoutSubviews reads the sensor itself.
 */
#include "screens/ECGMonitorInstructionsView.h"

#include "interface/KVQLocalizedString.h"
#include "interface/KVQManager.h"
#include "interface/KVQStringFormat.h"
#include "interface/KVQWebLinks.h"
#include "interface/ZQAssert.h"
#include "interface/ZQCurrentDevice.h"
#include "screens/ECGBackground.h"
#include "screens/KVQVideoInstructionsView.h"
#include "screens/ZQPulsorMobileLeadView.h"
#include "ui/KVQPresentation.h"
#include "ui/PRJLinearLayout.h"
#include "ui/ZQLabel.h"

namespace ritmova {

using platform::graphics::Color;

namespace {

// Below this height, and always for the combined monitor, the instructions keep 16-point margins.
constexpr double kCompactHeight = 206;

// The combined monitor's instructions: the configuration's text unless it is empty.
std::string combinedMonitorInstructions(const KVQEcgRecordingConfig& config) {
  if (config.instructionsMessage && !config.instructionsMessage->empty())
    return *config.instructionsMessage;
  const std::string name = config.deviceDisplayName.value_or(ZQCurrentDeviceNameTessaroOne);
  // The built-in steps name no device: the format leaves them as they are.
  return kvqFormat(KVQLocalizedString::toStartRecordingV2PlacePhoneOnDuetraCradle(), {name});
}

}  // namespace

// The instructions.

std::shared_ptr<ECGMonitorInstructionsView> ECGMonitorInstructionsView::create(
    const std::shared_ptr<KVQEcgRecordingConfig>& config,
    std::weak_ptr<ECGMonitorInstructionViewDelegate> delegate) {
  // A null configuration is compared as an empty device type instead of being dereferenced here.
  // The combined monitor's branch further down uses config without another check and relies on
  // this test having returned first.
  const std::string deviceType = config ? config->deviceType : "";
  if (deviceType != KVQDeviceTypeMobile && deviceType != KVQDeviceTypeTessaroOne) {
    ZQAssert::assertForFalseCondition(false, __PRETTY_FUNCTION__, __LINE__, "Unhandled source!");
    return nullptr;
  }
  // The constructor is private, so std::make_shared cannot reach it.
  auto view = std::shared_ptr<ECGMonitorInstructionsView>(new ECGMonitorInstructionsView());
  // ECGMonitorView gives this view the same frame as the trace area. A clear background leaves the
  // ECG paper visible round the card, while the combined monitor's text gets a plain white ground.
  view->setBackgroundColor(deviceType == KVQDeviceTypeTessaroOne ? Color::whiteColor()
                                                                 : Color::clear());
  view->delegate = std::move(delegate);
  if (deviceType == KVQDeviceTypeMobile) {
    // The view owns the card and the card is given this handler, so a strong pointer here would
    // tie the two in a cycle.
    std::weak_ptr<ECGMonitorInstructionsView> weak = view;
    view->hudView = ZQEcgMonitorHUDView::createWithLink(
        KVQLocalizedString::touchTheElectrodesToStartRecording(),
        KVQLocalizedString::yourRecordingWillStartOnceContactOnElectrodes(),
        ZQPulsorMobileLeadView::create(), KVQLocalizedString::iNeedHelp(), [weak] {
          auto self = weak.lock();
          if (!self)
            return;
          // The view passes itself as the browser's delegate, which is how closing the help page
          // arrives at browserViewControllerDidFinish.
          ZQSafariViewController::showViewControllerForURLString(
              KVQManager::sharedInstance().helpLink(&KVQWebLinks::pulsorMobileSingleLead), true,
              std::weak_ptr<platform::ui::BrowserViewControllerDelegate>(self));
        });
    view->addSubview(view->hudView);
    view->forceLandscape = false;
    return view;
  }
  const std::string text = combinedMonitorInstructions(*config);
  if (config->instructionsURL) {
    view->instructionsView = KVQVideoInstructionsView::create(text, *config->instructionsURL);
  } else {
    auto label = ZQLabel::h2Dark();
    label->setNumberOfLines(0);
    label->setText(text);
    view->instructionsView = label;
  }
  view->addSubview(view->instructionsView);
  view->forceLandscape = true;
  return view;
}

void ECGMonitorInstructionsView::didPressBuyPulsorMobileButton() {
  if (auto d = delegate.lock())
    d->ecgMonitorInstructionViewDidPressBuyPulsorMobileButton(*this);
}

void ECGMonitorInstructionsView::didPressNeedHelpButton() {
  if (auto d = delegate.lock())
    d->ecgMonitorInstructionViewDidPressNeedHelpButton(*this);
}

// Passes the closing of the help page on to the delegate. ECGMonitorView implements that call by
// informing its own delegate in turn.
void ECGMonitorInstructionsView::browserViewControllerDidFinish(
    platform::ui::BrowserViewController&) {
  if (auto d = delegate.lock())
    d->ecgMonitorInstructionViewSafariDidPop(*this);
}

std::shared_ptr<PRJMapping> ECGMonitorInstructionsView::mappingInBounds(const Rect& b) const {
  auto mapping = PRJMapping::mappingWithBounds(b);
  if (!mapping)
    return nullptr;
  if (instructionsView) {
    // The conditional binds last, so either test alone selects the 16-point margins. Bounds of 400
    // by 200 are under 206 high and leave 368 by 168. At 400 by 300 without forceLandscape the
    // margins are 40 and 24, which leaves 320 by 252.
    PRJRect run;
    run.setFrame(b.height() < kCompactHeight || forceLandscape ? b.insetBy(16, 16)
                                                               : b.insetBy(40, 24));
    PRJLinearLayout::layoutElements({"-", instructionsView, "-"}, mapping.get(), run,
                                    PRJLayoutDirectionVertical, PRJLayoutJustifyCenter);
  } else if (hudView) {
    PRJRect& card = (*mapping)[hudView];
    // In bounds 400 wide starting at 0, the card runs from 16 to 384, centred vertically at its
    // fitted height.
    card.setLeft(b.minX() + 16);
    card.setRight(b.maxX() - 16);
    card.setHeight(hudView->sizeThatFits(b.size).height);
    card.setCenterY(b.midY());
  }
  return mapping;
}

// The live trace area.

int32_t ECGMonitorRecordingView::recordingModeForConfig(
    const std::shared_ptr<KVQEcgRecordingConfig>& config) {
  // Mode 1 needs only a leadsConfig other than 1, while the second trace needs exactly 2. A
  // leadsConfig of 0 therefore gives mode 1 with a single trace.
  return config && config->deviceType == KVQDeviceTypeQuillon && config->leadsConfig != 1 ? 1 : 0;
}

bool ECGMonitorRecordingView::isQuillonDualLeadWithDevice(
    const std::shared_ptr<KVQEcgRecordingConfig>& config) {
  return config && config->deviceType == KVQDeviceTypeQuillon && config->leadsConfig == 2;
}

std::shared_ptr<ECGMonitorRecordingView> ECGMonitorRecordingView::create(
    const std::shared_ptr<KVQEcgRecordingConfig>& config) {
  auto view = std::shared_ptr<ECGMonitorRecordingView>(new ECGMonitorRecordingView());
  view->setBackgroundColor(ECGBackground::ecgBackgroundWithStandardGrid()->color());
  // Gives layoutSubviews an orientation to fall back on if the phone is lying flat at the first
  // layout.
  view->lastOrientation = platform::DeviceOrientationSensor::orientation();
  // Without a configuration the trace runs at 300 samples a second in mode 0.
  view->ecgView = ECGView::create(view->bounds(), config ? config->sampleRate : 300,
                                  recordingModeForConfig(config), false);
  view->ecgView->setXScalePercent(100);
  view->ecgView->setYScalePercent(100);
  view->ecgView->setBackgroundColor(Color::clear());
  view->ecgView->setAntialiasing(true);
  view->addSubview(view->ecgView);
  if (isQuillonDualLeadWithDevice(config))
    view->createEcgViewRightWithEcgViewAttributes(*view->ecgView);

  // Paired with the end call in the destructor; a change to one needs the same change to the
  // other.
  platform::DeviceOrientationSensor::beginGeneratingDeviceOrientationNotifications();
  std::weak_ptr<ECGMonitorRecordingView> weak = view;
  // The notification centre holds this block until the observer is removed, and that happens in
  // the destructor. A strong pointer would keep the view alive, so the destructor would not run.
  view->orientationObserver_ = platform::NotificationCenter::defaultCenter().addObserver(
      platform::DeviceOrientationDidChangeNotification, [weak](const platform::Notification&) {
        if (auto self = weak.lock())
          self->orientationDidChange();
      });
  return view;
}

ECGMonitorRecordingView::~ECGMonitorRecordingView() {
  platform::NotificationCenter::defaultCenter().removeObserver(orientationObserver_);
  platform::DeviceOrientationSensor::endGeneratingDeviceOrientationNotifications();
  stopRenderingEcg();
}

// Takes its settings from the first trace so that both draw at the same rate, scale and mode. The
// last argument of create is true here and false for the first trace. The new trace stays hidden
// until layoutSubviews finds the phone in landscape.
void ECGMonitorRecordingView::createEcgViewRightWithEcgViewAttributes(const ECGView& attributes) {
  ecgViewRight = ECGView::create(attributes.frame(), attributes.ecgSampleRateHz(),
                                 attributes.recordingMode(), true);
  ecgViewRight->setXScalePercent(attributes.xScalePercent());
  ecgViewRight->setYScalePercent(attributes.yScalePercent());
  ecgViewRight->setBackgroundColor(attributes.backgroundColor());
  ecgViewRight->setAntialiasing(attributes.getAntialiasing());
  ecgViewRight->setHidden(true);
  insertSubviewAbove(ecgViewRight, ecgView.get());
}

void ECGMonitorRecordingView::setModeWithRecording(
    const std::shared_ptr<KVQEcgRecordingConfig>& config) {
  const int32_t mode = recordingModeForConfig(config);
  // The first trace gets its mode before the second is made, because a new second trace copies it.
  ecgView->setRecordingMode(mode);
  if (isQuillonDualLeadWithDevice(config)) {
    if (!ecgViewRight)
      createEcgViewRightWithEcgViewAttributes(*ecgView);
    ecgViewRight->setRecordingMode(mode);
  } else if (ecgViewRight) {
    ecgViewRight->removeFromSuperview();
    ecgViewRight.reset();
  }
  setNeedsLayout();
}

void ECGMonitorRecordingView::startRenderingEcg() {
  ecgView->startRenderingEcg();
  if (ecgViewRight)
    ecgViewRight->startRenderingEcg();
}

void ECGMonitorRecordingView::stopRenderingEcg() {
  if (ecgView)
    ecgView->stopRenderingEcg();
  if (ecgViewRight)
    ecgViewRight->stopRenderingEcg();
}

void ECGMonitorRecordingView::showNormalBeatWithSampleCountDelay(int64_t samples) {
  ecgView->showNormalBeatWithSampleCountDelay(samples);
  if (ecgViewRight)
    ecgViewRight->showNormalBeatWithSampleCountDelay(samples);
}

void ECGMonitorRecordingView::orientationDidChange() {
  setNeedsLayout();
}

void ECGMonitorRecordingView::layoutSubviews() {
  View::layoutSubviews();
  platform::DeviceOrientation orientation = platform::DeviceOrientationSensor::orientation();
  // A flat phone says nothing about portrait or landscape, so the last upright answer is used. It
  // is stored again at the end after this replacement, so a flat reading does not overwrite it.
  if (platform::isFlat(orientation))
    orientation = lastOrientation;
  const bool sideBySide = ecgViewRight && platform::isLandscape(orientation);
  if (ecgViewRight)
    ecgViewRight->setHidden(!sideBySide);
  const Rect b = bounds();
  const Rect safe = safeAreaInsetsFrame(*this);
  if (sideBySide) {
    // The traces share the safe width with an 8-point gap. From 0 to 800 the middle is 400, so the
    // first runs from 0 to 396 and the second from 404 to 800. Vertically they fill the whole
    // bounds, not just the safe area.
    ecgView->setFrame(Rect(safe.minX(), b.minY(), safe.midX() - 4 - safe.minX(), b.height()));
    ecgViewRight->setFrame(
        Rect(safe.midX() + 4, b.minY(), safe.maxX() - safe.midX() - 4, b.height()));
  } else {
    ecgView->setFrame(Rect(safe.minX(), b.minY(), safe.width(), b.height()));
  }
  lastOrientation = orientation;
}

}  // namespace ritmova
