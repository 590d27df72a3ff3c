/*
 * Builds the banner from its nib and funnels the ways of closing it into one dismissal. The
 * constructor names the outlets and actions, create() sizes the view and setUp() loads the nib
 * that fills those outlets, so this order has to hold. dismissing_ goes from false to true once
 * and is never reset, so a banner cannot be shown a second time after its dismissal.
 */
#include "screen/InsightNotificationSectionView.h"

#include "platform/dispatch/DispatchQueue.h"
#include "platform/dispatch/Timer.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/TextCase.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "ui/Localization.h"
#include "ui/ViewExtensions.h"

namespace vantaline {

InsightNotificationSectionView::InsightNotificationSectionView() {
  declareOutlet("titleLabel", titleLabel);
  declareOutlet("descriptionLabel", descriptionLabel);
  declareOutlet("contentView", contentView);
  declareOutlet("dismissButton", dismissButton);
  declareOutlet("learnMoreButton", learnMoreButton);
  declareAction("dismissAction:", [this](platform::Object*) { dismissAction(); });
  declareAction("learnMoreAction:", [this](platform::Object*) { learnMoreAction(); });
}

// A timer still waiting is stopped here, as a banner can be released without any dismissal having
// run.
InsightNotificationSectionView::~InsightNotificationSectionView() {
  if (insightTimer)
    insightTimer->invalidate();
}

std::shared_ptr<InsightNotificationSectionView> InsightNotificationSectionView::create(
    platform::ui::Rect frame) {
  auto view = std::make_shared<InsightNotificationSectionView>();
  view->setFrame(frame);
  view->setUp();
  return view;
}

void InsightNotificationSectionView::setUp() {
  auto content = loadViewFromNib(*this, "InsightNotificationSectionView");
  if (!content || !titleLabel || !descriptionLabel || !dismissButton || !learnMoreButton)
    throw platform::Exception("NSInternalInconsistencyException",
                              "InsightNotificationSectionView: the nib lacks its outlets");
  content->setFrame(bounds());
  content->setAutoresizingMask(platform::ui::flexibleWidth | platform::ui::flexibleHeight);
  addSubview(content);
  dismissButton->setTitle(platform::uppercased(localized("def_dismiss")));
  // The handler captures a bare this: the view owns tap_, so a shared pointer in it would make the
  // banner keep itself alive.
  tap_ = std::make_shared<platform::ui::TapGestureRecognizer>(
      [this](platform::ui::GestureRecognizer&) { tapGestureRecogniser(); });
  addGestureRecognizer(tap_);
  layoutIfNeeded();
}

void InsightNotificationSectionView::dismissAction() {
  if (dismissing_)
    return;
  // Set before the block is queued, so a second request in the same turn, or one made by the
  // delegate from its tap callback, returns at the top.
  dismissing_ = true;
  std::weak_ptr<platform::ui::View> weak = weak_from_this();
  // The block holds the banner weakly: one released before its turn comes is neither animated nor
  // reported.
  platform::DispatchQueue::main()->async([weak] {
    auto self = std::static_pointer_cast<InsightNotificationSectionView>(weak.lock());
    if (!self)
      return;
    const double width = platform::ui::Screen::main().bounds().size.width;
    platform::ui::View::animate(0.6, [self, width] {
      self->setFrame(platform::ui::Rect(0, -bannerHeight, width, bannerHeight));
    });
    if (self->insightTimer)
      self->insightTimer->invalidate();
    // Taken off the window meanwhile: the screen ran the dismissal steps already.
    if (!self->superview())
      return;
    auto receiver = self->delegate.lock();
    if (!receiver)
      return;
    receiver->notificationSectionDidDismiss();
    if (platform::UserDefaults::standard()->boolForKey("pairingUnmatchedNotificationSent"))
      receiver->notificationSectionDidDismissPairingUnmatched();
  });
}

void InsightNotificationSectionView::tapGestureRecogniser() {
  if (dismissing_)
    return;
  // The dismissal only queues its block, so the delegate hears of the tap first and of the
  // dismissal on a later main-queue turn.
  dismissAction();
  if (auto receiver = delegate.lock())
    receiver->notificationSectionDidTap();
}

void InsightNotificationSectionView::learnMoreAction() {
  if (auto receiver = delegate.lock())
    receiver->notificationSectionDidTapLearnMore();
}

}  // namespace vantaline
