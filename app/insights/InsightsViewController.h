// InsightsViewController (storyboard "Insights"): today's insights as a horizontally paged row of
// cards on a blue screen, with a page indicator (hidden below two cards), the disclaimer that the
// insights do not replace a doctor and, when presented on its own, a got-it button that closes
// it. Presented, it fetches the insights every time it is set up and shows a failed answer's
// text; pushed from the dashboard's strip, it fetches at most once a day and fails silently
// (offline and not fetched today: the refresh alert over the stored cards). A card's link opens
// with the system only when reachable and only for an http or https address; offline the
// no-internet text is shown. Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "insights/InsightsViewModel.h"
#include "platform/ui/CollectionView.h"
#include "screen/BaseViewController.h"

namespace platform::ui {
class Button;
class ImageView;
class Label;
class PageControl;
}  // namespace platform::ui

namespace vantaline {

class InsightsViewController : public BaseViewController,
                               public platform::ui::CollectionViewDataSource,
                               public platform::ui::CollectionViewDelegate {
 public:
  static constexpr double gotItButtonShownHeight = 40;

  std::shared_ptr<platform::ui::PageControl> pageControl;
  std::shared_ptr<platform::ui::CollectionView> insightsCollectionView;
  std::shared_ptr<platform::ui::Button> gotItButton;
  std::shared_ptr<platform::ui::ImageView> titleImageView;
  std::shared_ptr<platform::ui::Label> consultDoctorDisclaimerLabel;
  // The got-it button's height: 40 when shown, 0 when hidden.
  double gotItButtonHeight = 0;
  const std::shared_ptr<InsightsViewModel> viewModel = std::make_shared<InsightsViewModel>();

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void viewDidLayoutSubviews() override;
  platform::ui::StatusBarStyle preferredStatusBarStyle() override {
    return platform::ui::StatusBarStyle::lightContent;
  }

  // A presented screen dismisses its navigation stack; a pushed one pops itself.
  void gotItAction();
  // A card's link: see the class comment.
  void openLink(const std::optional<std::string>& address);

  int numberOfItemsInSection(platform::ui::CollectionView&, int section) override;
  std::shared_ptr<platform::ui::CollectionViewCell> cellForItemAt(
      platform::ui::CollectionView& collectionView,
      platform::ui::IndexPath indexPath) override;
  platform::ui::Size sizeForItemAt(platform::ui::CollectionView& collectionView,
                                   platform::ui::IndexPath) override;
  // The page the scroll settled on becomes the visible page (0 while the row has no width).
  void scrollViewDidEndDecelerating(platform::ui::ScrollView& scrollView) override;

 private:
  void buildViews();
  void setUpPresented();
  void setUpPushed();
  void showLoading();
  void showRefreshAlert();
  double laidOutWidth_ = -1;
};

}  // namespace vantaline
