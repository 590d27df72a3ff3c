/*
 * Builds and lays out the two views shown before and during a recording whose trace stays hidden.
 * Both take their wording from the device type in the configuration and hand a vertical list of
 * labels, pictures and gaps to the linear layout. The instructions view creates its purchase and
 * help parts only when the device is not the combined monitor. The recording view starts with its
 * progress strip hidden, and its caller turns the strip on and off.
 */
#include <algorithm>

#include "interface/KVQLocalizedString.h"
#include "interface/KVQStringFormat.h"
#include "interface/ZQCurrentDevice.h"
#include "platform/ui/ImageAsset.h"
#include "screens/VXQUnlockOverreadRecordingView.h"
#include "screens/ZQUnlockOverreadInstructionsView.h"
#include "ui/PRJLinearLayout.h"
#include "ui/ZQButton.h"
#include "ui/ZQImage.h"
#include "ui/ZQLabel.h"

namespace ritmova {

namespace {

// Below this height both views use their compact arrangement.
constexpr double kCompactHeight = 206;

// The combined monitor's name: the configuration's, else the kit's.
std::string displayName(const std::shared_ptr<KVQEcgRecordingConfig>& config) {
  // Falls back when the configuration or its name is missing; a name that is set is used as it is,
  // even if empty.
  return config && config->deviceDisplayName ? *config->deviceDisplayName
                                             : std::string(ZQCurrentDeviceNameTessaroOne);
}

bool isCombinedMonitor(const std::shared_ptr<KVQEcgRecordingConfig>& config) {
  // A null configuration is not a combined monitor, so both views then use the wording for the
  // other device.
  return config && config->deviceType == KVQDeviceTypeTessaroOne;
}

}  // namespace

// The instructions before recording.

std::shared_ptr<ZQUnlockOverreadInstructionsView> ZQUnlockOverreadInstructionsView::create(
    const std::shared_ptr<KVQEcgRecordingConfig>& config,
    std::weak_ptr<ZQUnlockOverreadInstructionsViewDelegate> delegate) {
  auto view =
      std::shared_ptr<ZQUnlockOverreadInstructionsView>(new ZQUnlockOverreadInstructionsView());
  view->setBackgroundColor(Color::whiteColor());
  view->deviceType = config ? config->deviceType : "";
  // Copied, not moved, because the button closures below capture the parameter too.
  view->delegate = delegate;
  view->recordingInstructionsLabel = ZQLabel::h2Dark();
  view->recordingInstructionsLabel->setNumberOfLines(0);
  view->addSubview(view->recordingInstructionsLabel);
  if (isCombinedMonitor(config)) {
    // Makes mappingInBounds use the compact arrangement at any height.
    view->forceLandscape = true;
    view->recordingInstructionsLabel->setText(kvqFormat(
        KVQLocalizedString::toStartRecordingV2PlacePhoneOnDuetraCradle(), {displayName(config)}));
    // Leaves the information picture, its label and both buttons null. The list in mappingInBounds
    // still names them, so for this device the layout receives null entries.
    return view;
  }
  view->recordingInstructionsLabel->setText(
      KVQLocalizedString::toStartRecordingPlaceFingersOnPads());
  view->buyPulsorMobileImageView =
      std::make_shared<platform::ui::ImageView>(platform::ui::imageNamed("information_point"));
  view->addSubview(view->buyPulsorMobileImageView);
  view->buyPulsorMobileLabel = ZQLabel::bDark();
  view->buyPulsorMobileLabel->setNumberOfLines(0);
  view->buyPulsorMobileLabel->setText(KVQLocalizedString::youWillNeedAPulsorMobile());
  view->addSubview(view->buyPulsorMobileLabel);
  // The buttons keep the delegate as it is now.
  view->buyPulsorMobileButton =
      ZQButton::secondaryButtonStyle(0, std::nullopt, [delegate](platform::ui::Control&) {
        if (auto d = delegate.lock())
          d->unlockOverreadInstructionsViewDidPressBuyPulsorMobileButton();
      });
  view->buyPulsorMobileButton->setTitle(KVQLocalizedString::getPulsorMobile());
  view->addSubview(view->buyPulsorMobileButton);
  view->needHelpButton =
      ZQButton::tertiaryButtonWithImage(std::nullopt, [delegate](platform::ui::Control&) {
        if (auto d = delegate.lock())
          d->unlockOverreadInstructionsViewDidPressNeedHelpButton();
      });
  view->needHelpButton->setTitle(KVQLocalizedString::needHelp());
  view->addSubview(view->needHelpButton);
  return view;
}

std::shared_ptr<PRJMapping> ZQUnlockOverreadInstructionsView::mappingInBounds(const Rect& b) const {
  auto mapping = PRJMapping::mappingWithBounds(b);
  if (!mapping)
    return nullptr;
  // The comparison is strict: 205 points is compact, 206 is not.
  const bool compact = b.height() < kCompactHeight || forceLandscape;
  PRJRect run;
  // Compact margins are 16 on every side; otherwise 40 at the sides and 24 above and below. A view
  // 300 high thus leaves 252 for the list, or 268 when landscape is forced.
  run.setFrame(compact ? b.insetBy(16, 16) : b.insetBy(40, 24));
  // The order here is the order on screen. The gap below the instructions drops from 48 to 16 in
  // the compact arrangement, while the gaps of 8 stay.
  PRJLinearLayout::layoutElements(
      {"-", recordingInstructionsLabel, compact ? 16 : 48, buyPulsorMobileImageView, 8,
       buyPulsorMobileLabel, 8, buyPulsorMobileButton, "-", needHelpButton},
      mapping.get(), run, PRJLayoutDirectionVertical, PRJLayoutJustifyCenter);
  return mapping;
}

// The view while recording.

std::shared_ptr<VXQUnlockOverreadRecordingView> VXQUnlockOverreadRecordingView::create(
    const std::shared_ptr<KVQEcgRecordingConfig>& config) {
  auto view = std::shared_ptr<VXQUnlockOverreadRecordingView>(new VXQUnlockOverreadRecordingView());
  view->setBackgroundColor(Color::whiteColor());
  view->horizontalSpinnerImageView = std::make_shared<platform::ui::ImageView>();
  // The images are numbered 1 to 7 and their order is the order of the animation. One that cannot
  // be loaded is skipped and the others are still used.
  for (int frame = 1; frame <= 7; ++frame)
    if (auto image = kvq_imageNamed("horizontal_spinner-" + std::to_string(frame)))
      view->horizontalSpinnerImageView->animationImages.push_back(*image);
  view->horizontalSpinnerImageView->animationDuration = 0.5;
  // The strip is mapped even while hidden, so it already has its frame when it is shown.
  view->horizontalSpinnerImageView->setHidden(true);
  view->addSubview(view->horizontalSpinnerImageView);

  view->recordingInProgressLabel = ZQLabel::mDark();
  view->recordingInProgressLabel->setText(KVQLocalizedString::recordingInProgress());
  view->recordingInProgressLabel->setHidden(true);
  view->addSubview(view->recordingInProgressLabel);

  view->keepFingersOnLabel = ZQLabel::h2Dark();
  view->keepFingersOnLabel->setNumberOfLines(0);
  // The white matches the view's own background.
  view->keepFingersOnLabel->setBackgroundColor(Color::whiteColor());
  view->keepFingersOnLabel->setText(
      isCombinedMonitor(config)
          ? kvqFormat(KVQLocalizedString::keepYourFingersOnDuetrasElectrodes(),
                      {displayName(config)})
          : KVQLocalizedString::keepYourFingersOnPulsorMobilesPads());
  view->addSubview(view->keepFingersOnLabel);

  view->infoImageView =
      std::make_shared<platform::ui::ImageView>(platform::ui::imageNamed("information_point"));
  view->infoImageView->setBackgroundColor(Color::whiteColor());
  view->addSubview(view->infoImageView);

  view->noDisplayUntilReviewLabel = ZQLabel::bDark();
  view->noDisplayUntilReviewLabel->setNumberOfLines(0);
  view->noDisplayUntilReviewLabel->setBackgroundColor(Color::whiteColor());
  view->noDisplayUntilReviewLabel->setText(KVQLocalizedString::yourEKGTracingCannotBeDisplayed());
  view->addSubview(view->noDisplayUntilReviewLabel);
  return view;
}

void VXQUnlockOverreadRecordingView::showRecordingInProgressView() {
  // Starts before the strip becomes visible, and the hiding method stops it only after hiding, so
  // a still strip is not seen in either direction.
  horizontalSpinnerImageView->startAnimating();
  horizontalSpinnerImageView->setHidden(false);
  recordingInProgressLabel->setHidden(false);
}

// Does not check whether the strip was shown; it sets the hidden state regardless.
void VXQUnlockOverreadRecordingView::hideUnlockRecordingInProgressViewIfNecessary() {
  horizontalSpinnerImageView->setHidden(true);
  recordingInProgressLabel->setHidden(true);
  horizontalSpinnerImageView->stopAnimating();
}

void VXQUnlockOverreadRecordingView::layoutSubviews() {
  View::layoutSubviews();
  // mappingInBounds only computes frames, and apply() puts them on the subviews. A null mapping
  // leaves the frames untouched.
  if (auto mapping = mappingInBounds(safeAreaInsetsFrame(*this)))
    mapping->apply();
}

// Asking for a mapping has a side effect: the information picture is taken out or put back at
// once, before apply() and even if the result is never applied.
std::shared_ptr<PRJMapping> VXQUnlockOverreadRecordingView::mappingInBounds(const Rect& b) const {
  auto mapping = PRJMapping::mappingWithBounds(b);
  if (!mapping)
    return nullptr;
  PRJRect& spinner = (*mapping)[horizontalSpinnerImageView];
  spinner.setTop(b.minY());
  spinner.setLeft(b.minX());
  spinner.setRight(b.maxX());
  // The same 24 is used in the text area below, so the two must change together.
  spinner.setHeight(24);
  // The texts run below the progress strip.
  PRJRect run;
  // Leaves 4 points below the strip and 4 at the bottom: for bounds 300 high at y 0 the texts run
  // from 28 to 296, a height of 268. The clamps keep small bounds from giving negative sizes.
  run.setFrame(Rect(b.minX() + 16, b.minY() + 24 + 4, std::max(0.0, b.width() - 32),
                    std::max(0.0, b.height() - 24 - 8)));
  // Needed because addSubview changes the view and this method is const. Removing the picture
  // works without it, as that call goes through the picture's own pointer.
  auto* self = const_cast<VXQUnlockOverreadRecordingView*>(this);
  if (b.height() < kCompactHeight) {
    // Leaving the picture out of the list would not be enough, since it would keep its old frame
    // and stay visible among the texts. The member still owns it, so it can return later.
    infoImageView->removeFromSuperview();
    PRJLinearLayout::layoutElements(
        {recordingInProgressLabel, "-", keepFingersOnLabel, 16, noDisplayUntilReviewLabel, "-"},
        mapping.get(), run, PRJLayoutDirectionVertical, PRJLayoutJustifyCenter);
  } else {
    // Adds the picture only if it was taken out earlier, not on every layout pass.
    if (infoImageView->superview().get() != this)
      self->addSubview(infoImageView);
    // The picture sits 32 below the instructions and 8 above the explanation; the compact list
    // replaces both gaps with a single one of 16.
    PRJLinearLayout::layoutElements({recordingInProgressLabel, "-", keepFingersOnLabel, 32,
                                     infoImageView, 8, noDisplayUntilReviewLabel, "-"},
                                    mapping.get(), run, PRJLayoutDirectionVertical,
                                    PRJLayoutJustifyCenter);
  }
  return mapping;
}

}  // namespace ritmova
