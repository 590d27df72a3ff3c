/*
 * Runs the rewards introduction: a container screen with dots and previous/next buttons around an
 * embedded page controller that holds the pages. When the container appears it either shows the
 * pages at once or first fetches their data into the carousel's view model, which is then handed
 * to a page before it is displayed. The carousel reports the page on display back to the container
 * through a weak delegate, and the buttons are derived from the page control's count and current
 * index. Leaving goes through openRewardsScreen, which closes a presented introduction or pushes
 * the rewards screen. Two notifications lead to the same exit while the container is on screen.
 */
#include "rewards/RewardsBenefitsViewController.h"

#include <algorithm>

#include "analytics/WQAnalytics.h"
#include "base/AppLanguage.h"
#include "network/ErrorCodeTable.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/ActivityIndicatorOverlay.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/Storyboard.h"
#include "rewards/RewardsBenefitsPages.h"
#include "rewards/RewardsViewController.h"
#include "ui/ColorHelpers.h"
#include "ui/Localization.h"
#include "ui/WQFonts.h"
#include "user/UserProfileManager.h"

namespace vantaline {

namespace rewardsbenefitscarousel {

constexpr const char* kGoToRewards = "goToRewards";
constexpr const char* kGoToRewardsWithSegmentIndex = "goToRewardsWithSegmentIndex";
// User defaults key, set to true when the rewards screen is opened from here other than by the
// segment notification.
constexpr const char* kIntroductionDone = "rewardsBenefitsIntroduction";

struct PageEntry {
  const char* identifier;
  const char* screen;
};
// The order here is the order of swiping, and an entry's position is the index used by the dots
// and by screenOfPage. The upper bound in screenOfPage and the initial count of 4 in viewDidLoad
// have to change with the number of entries.
constexpr PageEntry kPages[] = {
    {"RewardsBenefitsIntroductionViewController", "REWARDS_INTRODUCTION_1_SCREEN"},
    {"RewardsBenefitsUnderstandingViewController", "REWARDS_INTRODUCTION_2_SCREEN"},
    {"RewardsBenefitsIntroductoryPointsViewController", "REWARDS_INTRODUCTION_3_SCREEN"},
    {"RewardsBenefitsHowToEarnViewController", "REWARDS_INTRODUCTION_4_SCREEN"}};

// Takes the page control's zero-based index, while the names count from one: page 2 gives
// REWARDS_INTRODUCTION_3_SCREEN. An index outside 0 to 3 falls back to the name for the whole
// introduction instead of reading past the table.
std::string screenOfPage(int page) {
  if (page < 0 || page > 3)
    return "REWARDS_INTRODUCTION_SCREENS";
  return kPages[page].screen;
}

std::shared_ptr<RewardsViewController> makeRewardsScreen() {
  return platform::ui::Storyboard::named("Rewards")->instantiate<RewardsViewController>(
      "RewardsViewController");
}

}  // namespace rewardsbenefitscarousel

using rewardsbenefitscarousel::kIntroductionDone;

// Returns a reference to one shared slot, so a caller can install the function through it. The
// slot is empty until then, and registerRewardsViewController does nothing while it is.
std::function<void(const std::shared_ptr<platform::ui::ViewController>&)>&
rewardsScreenRegistrar() {
  static std::function<void(const std::shared_ptr<platform::ui::ViewController>&)> registrar;
  return registrar;
}

void registerRewardsViewController(const std::shared_ptr<platform::ui::ViewController>& screen) {
  if (auto& registrar = rewardsScreenRegistrar())
    registrar(screen);
}

// --- The pages

const std::vector<std::shared_ptr<platform::ui::ViewController>>&
RewardsBenefitsPageViewController::pages() {
  // The pages are created on first use and then kept, so a page keeps its state when the user
  // swipes away and back. indexOf depends on this too, because it compares addresses.
  if (pages_.empty()) {
    auto storyboard = platform::ui::Storyboard::named("RewardsBenefits");
    for (const auto& entry : rewardsbenefitscarousel::kPages)
      pages_.push_back(storyboard->instantiateViewController(entry.identifier));
  }
  return pages_;
}

void RewardsBenefitsPageViewController::viewDidLoad() {
  PageViewController::viewDidLoad();
  // shared_from_this yields the base controller type, so the pointer is cast down to this class
  // first and from there to each of the two interfaces.
  auto self = std::static_pointer_cast<RewardsBenefitsPageViewController>(shared_from_this());
  dataSource = std::static_pointer_cast<platform::ui::PageViewControllerDataSource>(self);
  delegate = std::static_pointer_cast<platform::ui::PageViewControllerDelegate>(self);
  view()->setBackgroundColor(platform::graphics::Color::whiteColor());
}

std::optional<size_t> RewardsBenefitsPageViewController::indexOf(
    const platform::ui::ViewController& page) {
  const auto& all = pages();
  for (size_t i = 0; i < all.size(); ++i)
    if (all[i].get() == &page)
      return i;
  return std::nullopt;
}

// Shares the carousel's view model with the page rather than copying it, so it has to happen
// before the page is displayed. The introduction page is left out, and a controller that is not a
// RewardsBenefitsPage is ignored.
void RewardsBenefitsPageViewController::passViewModel(platform::ui::ViewController& page) {
  if (auto* shared = dynamic_cast<RewardsBenefitsPage*>(&page))
    if (!dynamic_cast<RewardsBenefitsIntroductionViewController*>(&page))
      shared->viewModel = viewModel;
}

void RewardsBenefitsPageViewController::showFirstPage() {
  if (!pages().empty()) {
    passViewModel(*pages().front());
    // The page is set before updatePageControl runs below, since that method works from the
    // controller currently on display.
    setViewControllers({pages().front()},
                       platform::ui::PageViewControllerNavigationDirection::forward, true);
  }
  if (auto owner = rewardsBenefitsDelegate.lock())
    if (auto* control = owner->rewardsBenefitsPageControl())
      control->setNumberOfPages(static_cast<int>(pages().size()));
  updatePageControl();
}

// Jumps straight to the earning page without animation. It leaves the number of dots alone, which
// is why the container calls showFirstPage before it.
void RewardsBenefitsPageViewController::showHowToEarnPage() {
  for (const auto& page : pages())
    if (std::dynamic_pointer_cast<RewardsBenefitsHowToEarnViewController>(page)) {
      passViewModel(*page);
      setViewControllers({page}, platform::ui::PageViewControllerNavigationDirection::forward,
                         false);
      break;
    }
  updatePageControl();
}

// Derives the index from the page on display instead of counting moves, so swipes, buttons and
// jumps all end in the same state. Nothing changes when no page is set, the page is unknown or the
// container is gone.
void RewardsBenefitsPageViewController::updatePageControl() {
  if (viewControllers().empty())
    return;
  auto index = indexOf(*viewControllers().front());
  auto owner = rewardsBenefitsDelegate.lock();
  if (!index || !owner)
    return;
  if (auto* control = owner->rewardsBenefitsPageControl())
    control->setCurrentPage(static_cast<int>(*index));
  owner->rewardsBenefitsPageShown();
}

std::shared_ptr<platform::ui::ViewController>
RewardsBenefitsPageViewController::viewControllerBefore(platform::ui::PageViewController&,
                                                        platform::ui::ViewController& page) {
  // The first page and an unknown page have no predecessor. The zero check also keeps the unsigned
  // index from wrapping around at the subtraction below.
  auto index = indexOf(page);
  if (!index || *index == 0)
    return nullptr;
  auto before = pages()[*index - 1];
  passViewModel(*before);
  return before;
}

std::shared_ptr<platform::ui::ViewController>
RewardsBenefitsPageViewController::viewControllerAfter(platform::ui::PageViewController&,
                                                       platform::ui::ViewController& page) {
  auto index = indexOf(page);
  // Adding one to the index, rather than subtracting one from the size, avoids unsigned
  // wrap-around. With four pages, index 3 gives 4 >= 4 and ends the carousel.
  if (!index || *index + 1 >= pages().size())
    return nullptr;
  auto after = pages()[*index + 1];
  passViewModel(*after);
  return after;
}

void RewardsBenefitsPageViewController::didFinishAnimating(
    platform::ui::PageViewController&,
    bool,
    const std::vector<std::shared_ptr<platform::ui::ViewController>>&,
    bool) {
  // The completion flags can be ignored: after an abandoned swipe the page on display is still the
  // old one, and its index is simply set again.
  updatePageControl();
}

void RewardsBenefitsPageViewController::showNextPage() {
  if (viewControllers().empty())
    return;
  // Uses the same lookup as a swipe, so the button stops at the same end and the next page
  // receives its view model on the way.
  auto next = viewControllerAfter(*this, *viewControllers().front());
  if (!next)
    return;
  std::weak_ptr<platform::ui::ViewController> weak = shared_from_this();
  setViewControllers(
      {next}, platform::ui::PageViewControllerNavigationDirection::forward, true, [weak](bool) {
        // The dots follow once the transition has ended. The weak pointer lets the carousel be
        // released while the animation is still running.
        if (auto self = std::static_pointer_cast<RewardsBenefitsPageViewController>(weak.lock()))
          self->updatePageControl();
      });
}

void RewardsBenefitsPageViewController::showPreviousPage() {
  if (viewControllers().empty())
    return;
  auto previous = viewControllerBefore(*this, *viewControllers().front());
  if (!previous)
    return;
  std::weak_ptr<platform::ui::ViewController> weak = shared_from_this();
  setViewControllers(
      {previous}, platform::ui::PageViewControllerNavigationDirection::reverse, true, [weak](bool) {
        if (auto self = std::static_pointer_cast<RewardsBenefitsPageViewController>(weak.lock()))
          self->updatePageControl();
      });
}

void RewardsBenefitsPageViewController::skipButtonAction() {
  // The screen is created before the introduction is marked as done, so a failed creation leaves
  // the flag untouched. Unlike the container's openRewardsScreen, this path passes no segment
  // indexes and doesn't look at the view type.
  auto rewards = rewardsbenefitscarousel::makeRewardsScreen();
  if (!rewards)
    return;
  registerRewardsViewController(rewards);
  platform::UserDefaults::standard()->setBool(true, kIntroductionDone);
  if (auto* navigation = navigationController())
    navigation->pushViewController(rewards, true);
}

// --- The container

RewardsBenefitsViewController::RewardsBenefitsViewController() {
  declareOutlet("pageControl", pageControl);
  declareOutlet("previousButton", previousButton);
  declareOutlet("nextButton", nextButton);
  declareOutlet("pagesContainerView", pagesContainerView);
  declareAction("previousButtonSelected:", [this](platform::Object*) { previousButtonSelected(); });
  declareAction("nextButtonSelected:", [this](platform::Object*) { nextButtonSelected(); });
}

RewardsBenefitsViewController::~RewardsBenefitsViewController() {
  stopObserving();
}

// Called before observers are added, when the screen disappears and on destruction. The
// registrations are keyed by this object's address, so none may outlive it.
void RewardsBenefitsViewController::stopObserving() {
  auto& center = platform::NotificationCenter::defaultCenter();
  center.removeObserver(this, rewardsbenefitscarousel::kGoToRewards);
  center.removeObserver(this, rewardsbenefitscarousel::kGoToRewardsWithSegmentIndex);
}

void RewardsBenefitsViewController::embedPages() {
  auto pages = std::make_shared<RewardsBenefitsPageViewController>();
  addChild(pages);
  // Without the container outlet the pages fill the whole view.
  auto host = pagesContainerView ? pagesContainerView : view();
  pages->view()->setFrame(host->bounds());
  pages->view()->setAutoresizingMask(platform::ui::flexibleWidth | platform::ui::flexibleHeight);
  host->addSubview(pages->view());
  rewardsBenefitsPageViewController = pages;
  // Set before any page is shown, because showFirstPage reaches the page control through this
  // delegate. The carousel has to lock it for each use, so it doesn't keep its container alive.
  pages->rewardsBenefitsDelegate =
      std::static_pointer_cast<RewardsBenefitsPageViewControllerDelegate>(
          std::static_pointer_cast<RewardsBenefitsViewController>(shared_from_this()));
}

void RewardsBenefitsViewController::setControlsHidden(bool hidden) {
  // Stored before updatePageButtons runs, which reads it, and kept so that later page changes
  // don't bring the buttons back while the controls are hidden.
  controlsHidden_ = hidden;
  pageControl->setHidden(hidden);
  updatePageButtons();
}

// Hides the button that would lead nowhere. With four pages, page 0 hides previous and page 3
// hides next, since 3 + 1 >= 4. The outlets must be connected before this is called.
void RewardsBenefitsViewController::updatePageButtons() {
  const int page = pageControl->currentPage();
  previousButton->setHidden(controlsHidden_ || page <= 0);
  nextButton->setHidden(controlsHidden_ || page + 1 >= pageControl->numberOfPages());
}

void RewardsBenefitsViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  // The dots run right to left for a full offline user with Arabic as the app language. In every
  // other case left to right is forced, even when the language is Arabic.
  const bool rightToLeft =
      UserProfileManager::isFullOfflineUser() && appLocalizedLanguage() == "ar";
  pageControl->setSemanticContentAttribute(
      rightToLeft ? platform::ui::SemanticContentAttribute::forceRightToLeft
                  : platform::ui::SemanticContentAttribute::forceLeftToRight);
  pageControl->pageIndicatorTintColor = colorFromHexString("#B0BECC", 1);
  pageControl->currentPageIndicatorTintColor = colorFromHexString("#0168B5", 1);
  pageControl->setNumberOfPages(4);
  // The dots only display the position; taps on them don't turn pages.
  pageControl->setUserInteractionEnabled(false);
  navigationItem().hidesBackButton = true;
  // The controls stay hidden until viewWillAppear has pages to show, which with the cloud feature
  // on means after a successful fetch.
  setControlsHidden(true);
  navigationItem().title = localized("menu_rewards_title");
  // The bar button belongs to this screen, so a strong pointer in its handler would form a cycle
  // and keep the screen alive.
  std::weak_ptr<platform::ui::ViewController> weak = shared_from_this();
  navigationItem().setRightBarButtonItem(barButtonItem(
      localized(viewType == IntroductionViewType::rewardsBalance ? "def_cancel" : "def_skip"),
      WQFonts::latoRegular15(), colorFromHexString("#0A1F44", 1), [weak] {
        if (auto self = std::static_pointer_cast<RewardsBenefitsViewController>(weak.lock()))
          self->skipButtonAction();
      }));
  embedPages();
}

void RewardsBenefitsViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  // With the cloud feature off the pages are shown at once, without a fetch and without observing
  // the two notifications.
  if (!UserProfileManager::isCloudFeatureEnabled()) {
    setControlsHidden(false);
    if (rewardsBenefitsPageViewController)
      rewardsBenefitsPageViewController->showFirstPage();
    showAllowCloudUploadsIfNeeded();
    return;
  }
  // Clears earlier registrations first, so that repeated appearances don't stack up observers and
  // open the rewards screen more than once per notification.
  stopObserving();
  std::weak_ptr<platform::ui::ViewController> weak = shared_from_this();
  auto& center = platform::NotificationCenter::defaultCenter();
  center.addObserver(
      this, rewardsbenefitscarousel::kGoToRewards, platform::Value(), nullptr,
      [weak](const platform::Notification& notification) {
        if (auto self = std::static_pointer_cast<RewardsBenefitsViewController>(weak.lock()))
          self->goToRewardsFromInAppMessage(notification);
      });
  center.addObserver(
      this, rewardsbenefitscarousel::kGoToRewardsWithSegmentIndex, platform::Value(), nullptr,
      [weak](const platform::Notification& notification) {
        if (auto self = std::static_pointer_cast<RewardsBenefitsViewController>(weak.lock()))
          self->updateRewardsSegmentIndexes(notification);
      });
  if (!rewardsBenefitsPageViewController)
    return;
  startLoadingIndicator();
  // The fetch runs on the carousel's view model, the same object passViewModel gives to the pages,
  // so they are shown after it has answered. An empty optional means success; a dictionary
  // describes the refusal.
  rewardsBenefitsPageViewController->viewModel->fetchRewardsBenefitsIntroduction(
      [weak](std::optional<platform::Dictionary> refused) {
        auto self = std::static_pointer_cast<RewardsBenefitsViewController>(weak.lock());
        if (!self)
          return;
        // The indicator goes away before the branches, so a refusal and a success both clear it.
        platform::ui::ActivityIndicatorOverlay::hide(self->view());
        if (refused) {
          self->setControlsHidden(true);
          self->showAlert(localizedServiceErrorMessage(*refused).value_or(
              localized("def_something_went_wrong")));
          return;
        }
        self->setControlsHidden(false);
        // Always runs first, even when the earning page is wanted, because it sets the number of
        // dots. The jump that may follow then moves to index 3, where the next button has nothing
        // to lead to.
        self->rewardsBenefitsPageViewController->showFirstPage();
        if (self->viewModel->shouldShowHowToEarnMorePage)
          self->rewardsBenefitsPageViewController->showHowToEarnPage();
      });
}

void RewardsBenefitsViewController::viewWillDisappear(bool animated) {
  BaseViewController::viewWillDisappear(animated);
  stopObserving();
}

void RewardsBenefitsViewController::skipButtonAction() {
  WQAnalytics::shared().trackAction("REWARDS_INTRODUCTION_SKIP_ACTION",
                                    "REWARDS_INTRODUCTION_SCREENS", {});
  openRewardsScreen(false);
}

void RewardsBenefitsViewController::previousButtonSelected() {
  // The page control still holds the page being left, so the action is reported for that page and
  // not for the one about to be shown.
  WQAnalytics::shared().trackAction(
      "REWARDS_INTRODUCTION_PREVIOUS_ACTION",
      rewardsbenefitscarousel::screenOfPage(pageControl->currentPage()), {});
  if (rewardsBenefitsPageViewController)
    rewardsBenefitsPageViewController->showPreviousPage();
}

void RewardsBenefitsViewController::nextButtonSelected() {
  WQAnalytics::shared().trackAction(
      "REWARDS_INTRODUCTION_NEXT_ACTION",
      rewardsbenefitscarousel::screenOfPage(pageControl->currentPage()), {});
  if (rewardsBenefitsPageViewController)
    rewardsBenefitsPageViewController->showNextPage();
}

void RewardsBenefitsViewController::goToRewardsFromInAppMessage(const platform::Notification&) {
  openRewardsScreen(false);
}

// Takes the list completely or not at all: one value that isn't an integer, as in [0, "a"],
// returns with selectedIndexes unchanged and no screen opened. An empty list is accepted and opens
// the rewards screen with no indexes.
void RewardsBenefitsViewController::updateRewardsSegmentIndexes(
    const platform::Notification& notification) {
  const platform::Array* list = notification.object.asArray();
  if (!list)
    return;
  std::vector<int64_t> indexes;
  for (const platform::Value& value : *list) {
    if (!value.isInteger())
      return;
    indexes.push_back(value.longLongValue());
  }
  selectedIndexes = std::move(indexes);
  openRewardsScreen(true);
}

void RewardsBenefitsViewController::openRewardsScreen(bool fromSegmentLink) {
  // Opened from the rewards balance, the introduction closes instead of pushing another rewards
  // screen, and the done flag isn't written. If its navigation controller was presented, that is
  // dismissed as a whole; otherwise this screen dismisses itself.
  if (viewType == IntroductionViewType::rewardsBalance) {
    if (auto* navigation = navigationController();
        navigation && navigation->presentingViewController())
      navigation->dismiss(true);
    else
      dismiss(true);
    return;
  }
  auto rewards = rewardsbenefitscarousel::makeRewardsScreen();
  if (!rewards)
    return;
  registerRewardsViewController(rewards);
  // A segment link bypasses the introduction, so it isn't recorded as done.
  if (!fromSegmentLink && rewardsBenefitsPageViewController)
    platform::UserDefaults::standard()->setBool(true, kIntroductionDone);
  // Handed over before the push, so the indexes are in place when the rewards screen appears. A
  // segment link also pushes without animation.
  rewards->selectedIndexes = selectedIndexes;
  if (auto* navigation = navigationController())
    navigation->pushViewController(rewards, !fromSegmentLink);
}

}  // namespace vantaline
