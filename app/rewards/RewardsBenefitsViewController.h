// RewardsBenefitsViewController: the rewards programme's introduction (storyboard
// "RewardsBenefits"), a carousel of four pages with a page indicator, previous and next buttons and
// a bar button. In the initial mode it is the rewards entry's first screen until the user is done
// (skip, check rewards: the rewards screen is pushed and "rewardsBenefitsIntroduction" set); in
// the balance mode the rewards screen presents it on the page of how to earn more, and being done
// closes it. Every appearance fetches the pages' data again and starts over; a user whose data may
// not go to the cloud yet sees page 1 without data and is asked to allow uploads.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/PageViewController.h"
#include "rewards/RewardsBenefitsData.h"
#include "screen/BaseViewController.h"

namespace platform::ui {
class Button;
class PageControl;
}  // namespace platform::ui

namespace vantaline {

enum class IntroductionViewType { initial, rewardsBalance };

class RewardsBenefitsPageViewControllerDelegate {
 public:
  virtual ~RewardsBenefitsPageViewControllerDelegate() = default;
  virtual platform::ui::PageControl* rewardsBenefitsPageControl() = 0;
  // The page indicator now shows another page (or the same one again).
  virtual void rewardsBenefitsPageShown() {}
};

// The pages, built once from the storyboard and kept; the user can also swipe between them, with
// no wrapping around.
class RewardsBenefitsPageViewController : public platform::ui::PageViewController,
                                          public platform::ui::PageViewControllerDataSource,
                                          public platform::ui::PageViewControllerDelegate {
 public:
  std::weak_ptr<RewardsBenefitsPageViewControllerDelegate> rewardsBenefitsDelegate;
  std::shared_ptr<RewardsBenefitsPageViewModel> viewModel =
      std::make_shared<RewardsBenefitsPageViewModel>();

  // The four pages: introduction, worth of points, starting points, how to earn.
  const std::vector<std::shared_ptr<platform::ui::ViewController>>& pages();

  void viewDidLoad() override;
  void showFirstPage();
  void showHowToEarnPage();
  void showNextPage();
  void showPreviousPage();
  void updatePageControl();
  void passViewModel(platform::ui::ViewController& page);
  // Pushes the rewards screen and marks the introduction done.
  void skipButtonAction();

  std::shared_ptr<platform::ui::ViewController> viewControllerBefore(
      platform::ui::PageViewController&,
      platform::ui::ViewController& page) override;
  std::shared_ptr<platform::ui::ViewController> viewControllerAfter(
      platform::ui::PageViewController&,
      platform::ui::ViewController& page) override;
  void didFinishAnimating(
      platform::ui::PageViewController&,
      bool finished,
      const std::vector<std::shared_ptr<platform::ui::ViewController>>& previous,
      bool completed) override;

 private:
  std::optional<size_t> indexOf(const platform::ui::ViewController& page);
  std::vector<std::shared_ptr<platform::ui::ViewController>> pages_;
};

class RewardsBenefitsViewController : public BaseViewController,
                                      public RewardsBenefitsPageViewControllerDelegate {
 public:
  RewardsBenefitsViewController();
  ~RewardsBenefitsViewController() override;

  std::shared_ptr<platform::ui::PageControl> pageControl;
  IntroductionViewType viewType = IntroductionViewType::initial;
  std::shared_ptr<platform::ui::Button> previousButton;
  std::shared_ptr<platform::ui::Button> nextButton;
  // The view the pages are shown in.
  std::shared_ptr<platform::ui::View> pagesContainerView;
  std::shared_ptr<RewardsBenefitsPageViewController> rewardsBenefitsPageViewController;
  std::shared_ptr<RewardsBenefitsPageViewModel> viewModel =
      std::make_shared<RewardsBenefitsPageViewModel>();
  // The segments the rewards screen opens on afterwards.
  std::vector<int64_t> selectedIndexes{1, 1};

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void skipButtonAction();
  void previousButtonSelected();
  void nextButtonSelected();
  void goToRewardsFromInAppMessage(const platform::Notification& notification);
  void updateRewardsSegmentIndexes(const platform::Notification& notification);
  void openRewardsScreen(bool fromSegmentLink);
  platform::ui::PageControl* rewardsBenefitsPageControl() override { return pageControl.get(); }
  void rewardsBenefitsPageShown() override { updatePageButtons(); }

 private:
  void embedPages();
  void setControlsHidden(bool hidden);
  // With the controls shown: no previous button on the first page, no next one on the last.
  void updatePageButtons();
  bool controlsHidden_ = true;
  void stopObserving();
};

// Who takes a newly made rewards screen, so that the rewards entry shows that same screen later
// (the tab bar sets it); registerRewardsViewController hands the screen to it, when there is one.
std::function<void(const std::shared_ptr<platform::ui::ViewController>&)>& rewardsScreenRegistrar();
void registerRewardsViewController(const std::shared_ptr<platform::ui::ViewController>& screen);

}  // namespace vantaline
