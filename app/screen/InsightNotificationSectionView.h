// InsightNotificationSectionView: the notification banner, a blue ("#0168B5") strip 140 points
// high across the top of the key window with a title, a description, a dismiss button (the
// upper-cased "def_dismiss") and a learn-more button (hidden until a screen shows it). Its content
// is the nib "InsightNotificationSectionView", loaded with the view as owner.
//
// Dismissal (the dismiss button, the timer a screen sets in insightTimer, a tap, or a screen's
// request through dismissAction()) runs on the next main-queue turn: the strip slides up to
// y -140 in 0.6 s, the timer is invalidated, the delegate hears notificationSectionDidDismiss()
// and then, while the user default "pairingUnmatchedNotificationSent" is true,
// notificationSectionDidDismissPairingUnmatched(); a banner that its screen took off the window
// meanwhile tells nothing (the screen has run its dismissal). One banner is dismissed once: later
// requests, and taps after the first, do nothing. A tap starts the dismissal and tells the delegate
// notificationSectionDidTap() at once; the learn-more button only tells
// notificationSectionDidTapLearnMore(). Main thread only.
#pragma once

#include <memory>

#include "platform/ui/View.h"

namespace platform {
class Timer;
}
namespace platform::ui {
class Button;
class Label;
class TapGestureRecognizer;
}  // namespace platform::ui

namespace vantaline {

// What a banner tells the screen that shows it.
class InsightNotificationSectionViewDelegate {
 public:
  virtual ~InsightNotificationSectionViewDelegate() = default;
  // The banner went away.
  virtual void notificationSectionDidDismiss() = 0;
  // The user tapped the banner.
  virtual void notificationSectionDidTap() = 0;
  // The user pressed the learn-more button.
  virtual void notificationSectionDidTapLearnMore() = 0;
  // The banner went away while a pairing-unmatched announcement is pending.
  virtual void notificationSectionDidDismissPairingUnmatched() = 0;
};

class InsightNotificationSectionView : public platform::ui::View {
 public:
  static constexpr double bannerHeight = 140;

  InsightNotificationSectionView();
  ~InsightNotificationSectionView() override;
  // A banner with its nib content over the frame.
  static std::shared_ptr<InsightNotificationSectionView> create(platform::ui::Rect frame);

  std::shared_ptr<platform::ui::Label> titleLabel;
  std::shared_ptr<platform::ui::Label> descriptionLabel;
  std::shared_ptr<platform::ui::View> contentView;
  std::shared_ptr<platform::ui::Button> dismissButton;
  std::shared_ptr<platform::ui::Button> learnMoreButton;
  std::weak_ptr<InsightNotificationSectionViewDelegate> delegate;
  std::shared_ptr<platform::Timer> insightTimer;

  // Starts the dismissal (the dismiss button's and the timer's action).
  void dismissAction();
  // The single tap on the banner.
  void tapGestureRecogniser();
  void learnMoreAction();
  // The dismissal has started (or run).
  bool isDismissing() const { return dismissing_; }

 private:
  void setUp();
  bool dismissing_ = false;
  std::shared_ptr<platform::ui::TapGestureRecognizer> tap_;
};

}  // namespace vantaline
