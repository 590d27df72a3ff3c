// The notification banners of BaseViewController and the pairing-unmatched announcement.
#include <algorithm>
#include <cmath>
#include <optional>

#include "analytics/WQAnalytics.h"
#include "analytics/WQNotifications.h"
#include "base/NotificationExtensions.h"
#include "dashboard/DashboardViewController.h"
#include "insights/InsightsNavigation.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/dispatch/Timer.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/TextCase.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/HtmlReader.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "screen/BaseViewController.h"
#include "screen/InsightNotificationSectionView.h"
#include "screen/RoutedScreens.h"
#include "tabs/DashboardTabBarRoot.h"
#include "tabs/DashboardTabBarViewController.h"
#include "ui/ColorHelpers.h"
#include "ui/Localization.h"
#include "ui/TopViewController.h"

namespace vantaline {

namespace basebanners {

// These two user defaults flags carry the announcement's state: the sent flag alone means it is
// waiting to be shown, both together mean its banner has been put up, and both down means there is
// nothing to announce.
constexpr const char* kSentKey = "pairingUnmatchedNotificationSent";
constexpr const char* kShownKey = "pairingUnmatchedBannerShown";
// The longest description shown whole. At three lines the dismiss button stays; at four the
// learn-more button takes its place.
constexpr int kBannerTextLines = 3;

double bannerWidth() {
  return platform::ui::Screen::main().bounds().size.width;
}

// Only the vertical place varies. The width is read from the screen at each call, so a frame built
// later follows the screen's size at that time.
platform::ui::Rect bannerFrame(double y) {
  return platform::ui::Rect(0, y, bannerWidth(), InsightNotificationSectionView::bannerHeight);
}

// The height of the status bar over the key window (none in a turned phone).
double statusBarHeight() {
  return platform::ui::Screen::main().safeAreaInsets().top;
}

// Some banner is in the key window (on show or on its way out).
bool keyWindowHoldsBanner() {
  // Walks the window's own subviews rather than asking notificationBannerView, so a banner which
  // that field does not hold is found as well.
  auto window = platform::ui::Application::shared().keyWindow();
  if (!window)
    return false;
  for (const auto& subview : window->subviews())
    if (std::dynamic_pointer_cast<InsightNotificationSectionView>(subview))
      return true;
  return false;
}

// A banner leaving the window takes its timer with it, so the timer cannot dismiss a later one.
void stopBannerTimer(const std::shared_ptr<platform::ui::View>& view) {
  // The cast gives null for another kind of view and for a null pointer. A banner may also have no
  // timer, as showPairingUnmatchedBanner sets none, hence both checks.
  auto banner = std::dynamic_pointer_cast<InsightNotificationSectionView>(view);
  if (banner && banner->insightTimer)
    banner->insightTimer->invalidate();
}

// The banner's words and the button under them stand together in the middle of the strip,
// whatever the text's length (at least 8 points from its top): the nib stacks them from the
// title, whose distance from the top ("titleTop") is set here once the texts are in.
void centreBannerContent(InsightNotificationSectionView& banner) {
  banner.layoutIfNeeded();
  auto content = banner.contentView;
  if (!content || !banner.titleLabel || !banner.descriptionLabel)
    return;
  std::shared_ptr<platform::ui::LayoutConstraint> titleTop;
  // The constraint may be held by the content view or by the title label itself, so both lists are
  // searched. Without it the banner keeps the nib's layout.
  for (const auto& holder :
       {content, std::static_pointer_cast<platform::ui::View>(banner.titleLabel)})
    for (const auto& constraint : holder->constraints())
      if (constraint->identifier == "titleTop")
        titleTop = constraint;
  if (!titleTop)
    return;
  // The frames below are only meaningful once the new texts have been laid out, so a layout pass
  // is forced before measuring.
  content->setNeedsLayout();
  content->layoutIfNeeded();
  double bottom = banner.descriptionLabel->frame().maxY();
  // Hidden buttons are passed over, so the choice between dismiss and learn more must be made
  // before the banner is centred.
  for (const auto& button : {banner.dismissButton, banner.learnMoreButton})
    if (button && !button->isHidden())
      bottom = std::max(bottom, button->frame().maxY());
  const double block = bottom - banner.titleLabel->frame().minY();
  // With a content height of 120 and a block of 70 the title starts at floor(50 / 2) = 25. A block
  // of 110 would give 5, which is raised to 8, and so is the negative result of a block taller
  // than the strip.
  titleTop->setConstant(std::max(8.0, std::floor((content->bounds().height() - block) / 2)));
  content->setNeedsLayout();
  content->layoutIfNeeded();
}

}  // namespace basebanners

// Gives the top inset at which a banner comes to rest, or nullopt without a key window, which
// callers take as "show nothing". It also colours the status bar background, so it is more than a
// query.
std::optional<double> BaseViewController::notificationBannerTopInset() {
  auto window = platform::ui::Application::shared().keyWindow();
  if (!window)
    return std::nullopt;
  const auto insets = window->safeAreaInsets();
  // Only windows with a bottom inset get the coloured status bar; notificationSectionDidDismiss
  // clears it under the same condition, so the two checks must stay alike.
  if (insets.bottom > 0) {
    if (auto statusBar = statusBarBackgroundView())
      statusBar->setBackgroundColor(colorFromHexString("#0168B5", 1));
  }
  return insets.top > 0 ? insets.top : 0;
}

// Builds the timed banner, fills it, picks its button and hands it to presentNotificationBanner.
// Nothing happens while notificationBannerView holds a banner, so the second of two quick calls is
// dropped.
void BaseViewController::showNotificationBanner(const std::string& title,
                                                const std::string& description) {
  auto inset = notificationBannerTopInset();
  if (!inset || notificationBannerView)
    return;
  // The banner starts with its bottom edge on the top inset and slides down by its own height:
  // with an inset of 40 and a height of 100 it would go from -60 to 40.
  auto banner = InsightNotificationSectionView::create(
      basebanners::bannerFrame(*inset - InsightNotificationSectionView::bannerHeight));
  notificationBannerView = banner;
  std::weak_ptr<InsightNotificationSectionView> weakBanner = banner;
  // After eight seconds the banner dismisses itself. The banner holds the timer, so the timer's
  // block holds the banner weakly; a strong capture would make them keep each other alive.
  banner->insightTimer =
      platform::Timer::scheduledTimer(8.0, false, [weakBanner](platform::Timer&) {
        if (auto shown = weakBanner.lock())
          shown->dismissAction();
      });
  banner->delegate =
      std::dynamic_pointer_cast<InsightNotificationSectionViewDelegate>(weak_from_this().lock());
  banner->titleLabel->setText(title);
  // A description that cannot be read as HTML leaves the text empty; the banner still appears with
  // its title.
  auto html = platform::ui::attributedStringFromHTML(description);
  platform::graphics::AttributedString text = html ? *html : platform::graphics::AttributedString();
  // The colour is set over the whole text after parsing, replacing any colour the HTML brought
  // along.
  text.modifyAttributes(0, text.length(), [](platform::graphics::TextAttributes& attributes) {
    attributes.foregroundColor = platform::graphics::Color::whiteColor();
  });
  banner->descriptionLabel->setAttributedText(text);
  // This kind offers learn more instead of dismiss. Its dashboard flag is lowered here, while the
  // banner is being built, and does not wait for a tap or a dismissal.
  if (notificationBannerViewType == BannerViewType::zltView) {
    banner->dismissButton->setHidden(true);
    banner->learnMoreButton->setHidden(false);
    banner->learnMoreButton->setTitle(localized("halvern_learn_more"));
    platform::UserDefaults::standard()->setBool(false, "showZLTDashboardBanner");
  }
  const double labelWidth = banner->descriptionLabel->bounds().size.width;
  // This check comes after the zltView branch, so a long text replaces that branch's button title
  // with the read-more one too.
  if (text.lineCount(labelWidth) > basebanners::kBannerTextLines) {
    banner->dismissButton->setHidden(true);
    banner->learnMoreButton->setHidden(false);
    banner->learnMoreButton->setTitle(platform::uppercased(localized("read_more_label")));
  }
  presentNotificationBanner(banner, *inset);
}

// Expects a banner with its texts and buttons already set, since centring measures them. It is
// added to the window above the final place and then animated down to topInset.
void BaseViewController::presentNotificationBanner(
    const std::shared_ptr<InsightNotificationSectionView>& banner,
    double topInset) {
  auto window = platform::ui::Application::shared().keyWindow();
  if (!window || !banner)
    return;
  window->addSubview(banner);
  basebanners::centreBannerContent(*banner);
  window->setBackgroundColor(colorFromHexString("#ffffff", 1));
  platform::ui::View::animate(0.6, [this, banner, topInset] {
    banner->setFrame(basebanners::bannerFrame(topInset));
    shouldHideStatusBar = false;
    // The tab bar's content makes room for the banner: the margin is stored first, and
    // resetViewFrame then runs in an animation of the same length as the slide. The dismissal sets
    // the margin back to the status bar height.
    if (auto tabs = dashboardTabBarRoot()) {
      tabs->tabbarTopMargin =
          topInset + InsightNotificationSectionView::bannerHeight + basebanners::statusBarHeight();
      platform::ui::View::animate(0.6, [tabs] { tabs->resetViewFrame(); });
    }
  });
}

// Unlike showNotificationBanner this takes plain text and sets no timer, so the banner does not
// leave by itself after eight seconds.
void BaseViewController::showPairingUnmatchedBanner(const std::string& title,
                                                    const std::string& description) {
  auto inset = notificationBannerTopInset();
  // A banner on show stays alone: a second one would be left in the window without an owner.
  if (!inset || notificationBannerView)
    return;
  auto banner = InsightNotificationSectionView::create(
      basebanners::bannerFrame(*inset - InsightNotificationSectionView::bannerHeight));
  notificationBannerView = banner;
  banner->delegate =
      std::dynamic_pointer_cast<InsightNotificationSectionViewDelegate>(weak_from_this().lock());
  banner->titleLabel->setText(title);
  banner->descriptionLabel->setText(description);
  presentNotificationBanner(banner, *inset);
}

// The pairing announcement is exempt: a general request to hide banners leaves it on show.
void BaseViewController::hideNotificationBanner() {
  if (notificationBannerViewType == BannerViewType::pairingUnmatchedError)
    return;
  if (auto banner =
          std::dynamic_pointer_cast<InsightNotificationSectionView>(notificationBannerView))
    banner->dismissAction();
}

// Shows the waiting announcement only when the dashboard is the top screen and no other banner is
// up. Each early return leaves the flags as they were, so a later call can still show it.
void BaseViewController::showPairingUnmatchedBannerIfNeeded() {
  auto defaults = platform::UserDefaults::standard();
  if (!defaults->boolForKey(basebanners::kSentKey) || defaults->boolForKey(basebanners::kShownKey))
    return;
  if (!std::dynamic_pointer_cast<DashboardViewController>(
          topViewController(keyWindowRootViewController())))
    return;
  // Another banner on show keeps the announcement pending: its dismissal asks again.
  if (notificationBannerView || basebanners::keyWindowHoldsBanner())
    return;
  // The type is set before the banner goes up because the tap, hide and dismissal handlers decide
  // by it. The shown flag makes further requests return at the first check.
  notificationBannerViewType = BannerViewType::pairingUnmatchedError;
  defaults->setBool(true, basebanners::kShownKey);
  showPairingUnmatchedBanner("", localized("pairing_unmatched_banner_message"));
}

// Takes the banner down but keeps the announcement waiting, so showPairingUnmatchedBannerIfNeeded
// can bring it back later.
void BaseViewController::removePairingUnmatchedBanner() {
  auto defaults = platform::UserDefaults::standard();
  // The shown flag has to be down before notificationSectionDidDismiss runs below. That method
  // clears the sent flag only when both are raised, so this order lets the waiting mark survive.
  defaults->setBool(false, basebanners::kShownKey);
  defaults->setBool(true, basebanners::kSentKey);
  // Without a key window only the flags change; the dismissal steps are not run.
  auto window = platform::ui::Application::shared().keyWindow();
  if (!window)
    return;
  for (const auto& subview : window->subviews()) {
    auto banner = std::dynamic_pointer_cast<InsightNotificationSectionView>(subview);
    if (!banner)
      continue;
    basebanners::stopBannerTimer(banner);
    platform::DispatchQueue::main()->async([banner] {
      platform::ui::View::animate(0.6, [banner] {
        banner->setFrame(basebanners::bannerFrame(-InsightNotificationSectionView::bannerHeight));
      });
    });
    banner->removeFromSuperview();
    // Only the first banner found is taken out, and the walk ends right after the removal.
    break;
  }
  notificationSectionDidDismiss();
}

// The common clean-up after a banner: it frees the field for the next one, restores the status bar
// and tab bar, and settles the stored flags.
void BaseViewController::notificationSectionDidDismiss() {
  shouldHideStatusBar = false;
  if (notificationBannerView) {
    // The timer is stopped before the field lets go of the banner, so it cannot fire for one
    // already removed.
    basebanners::stopBannerTimer(notificationBannerView);
    notificationBannerView->removeFromSuperview();
    notificationBannerView.reset();
  }
  platform::ui::View::animate(0.5, [] {
    auto window = platform::ui::Application::shared().keyWindow();
    if (window && window->safeAreaInsets().bottom > 0) {
      if (auto statusBar = statusBarBackgroundView())
        statusBar->setBackgroundColor(platform::graphics::Color::clear());
    }
  });
  auto defaults = platform::UserDefaults::standard();
  platform::Value migrated = defaults->objectForKey("bannerForTDMigratedUser");
  // A missing key is not a bool, so this runs only for a stored true. Removing the key makes it
  // happen once.
  if (migrated.isBool() && migrated.boolValue()) {
    defaults->removeObjectForKey("bannerForTDMigratedUser");
    defaults->setBool(true, "isTDGlobalCloudUserMigrationBannerShown");
    defaults->synchronize();
    WQNotifications::postInsightsUpdated();
  }
  std::weak_ptr<platform::ui::ViewController> weak = weak_from_this();
  // The type is copied for the case that the screen is gone when the queued block runs. While the
  // screen lives, the block prefers its type at that time.
  const BannerViewType typeNow = notificationBannerViewType;
  platform::DispatchQueue::main()->async([weak, typeNow] {
    if (auto tabs = dashboardTabBarRoot()) {
      tabs->tabbarTopMargin = basebanners::statusBarHeight();
      platform::ui::View::animate(0.6, [tabs] { tabs->resetViewFrame(); });
    }
    auto self = std::dynamic_pointer_cast<BaseViewController>(weak.lock());
    const BannerViewType type = self ? self->notificationBannerViewType : typeNow;
    // For zltView the dismissal is not announced to the notification's observers; the tab bar has
    // already been put back by then.
    if (type == BannerViewType::zltView)
      return;
    auto defaults = platform::UserDefaults::standard();
    defaults->setBool(false, "showInsightDashboardBanner");
    defaults->synchronize();
    platform::NotificationCenter::defaultCenter().post(
        notificationname::notificationBannerDismissed());
  });
  defaults->setBool(false, "showInsightDashboardBanner");
  defaults->synchronize();
  // After an ordinary showing both flags are raised, so dismissing the banner clears both and the
  // announcement is finished. Coming from removePairingUnmatchedBanner the shown flag is down and
  // nothing is cleared.
  if (notificationBannerViewType == BannerViewType::pairingUnmatchedError &&
      defaults->boolForKey(basebanners::kSentKey) && defaults->boolForKey(basebanners::kShownKey)) {
    defaults->setBool(false, basebanners::kSentKey);
    defaults->setBool(false, basebanners::kShownKey);
  }
}

void BaseViewController::notificationSectionDidTap() {
  // Migration and zltView banners ignore taps on their body, and the pairing banner only posts its
  // notification. The remaining types are tracked below, before the insight and reminder types
  // open their screens.
  switch (notificationBannerViewType) {
    case BannerViewType::migrationView:
    case BannerViewType::zltView:
      return;
    case BannerViewType::pairingUnmatchedError:
      platform::NotificationCenter::defaultCenter().post(
          notificationname::pairingUnmatchedNotificationReceived());
      return;
    default:
      break;
  }
  WQAnalytics::shared().trackAction("INSIGHT_POP_UP_ACTION", "INSIGHT_POP_UP", {});
  if (notificationBannerViewType == BannerViewType::insightView)
    showHistoricInsights();
  else if (notificationBannerViewType == BannerViewType::reminderView)
    openMedicationTab(false);
}

void BaseViewController::notificationSectionDidTapLearnMore() {
  if (notificationBannerViewType == BannerViewType::insightView) {
    showHistoricInsights();
  } else if (notificationBannerViewType == BannerViewType::zltView) {
    std::weak_ptr<platform::ui::ViewController> weak = weak_from_this();
    // The weak hold means that a screen closed before the block runs is simply left alone.
    platform::DispatchQueue::main()->async([weak] {
      if (auto self = std::dynamic_pointer_cast<BaseViewController>(weak.lock()))
        self->showZLTShareData(ZLTShareViewType::notification);
    });
  }
}

void BaseViewController::notificationSectionDidDismissPairingUnmatched() {
  std::weak_ptr<platform::ui::ViewController> weak = weak_from_this();
  // The wait matches the 0.6 second banner animations. The new request does nothing unless the
  // announcement is still waiting.
  platform::DispatchQueue::main()->asyncAfter(0.6, [weak] {
    if (auto self = std::dynamic_pointer_cast<BaseViewController>(weak.lock()))
      self->showPairingUnmatchedBannerIfNeeded();
  });
}

}  // namespace vantaline
