// CareTeamTutorialViewController: the care-team walk-through (storyboard "CareTeam"), presented
// full screen from the care-team screen. A horizontally swiped row of pictures, one page each from
// "CareTeamTutorialScreen", with the page indicator and the title of the page at the centre of
// the view; a rotation keeps the current page in view. Cancel is the only way out. Without pages
// the screen shows none. Main thread only.
#pragma once

#include <memory>
#include <optional>

#include "platform/ui/CollectionView.h"
#include "reports/CareTeamTutorialModel.h"
#include "screen/BaseViewController.h"

namespace platform::ui {
class ImageView;
class PageControl;
}  // namespace platform::ui

namespace vantaline {

class CareTeamTutorialCollectionViewCell : public platform::ui::CollectionViewCell {
 public:
  static constexpr const char* reuseIdentifier = "CareTeamTutorialCollectionViewCell";
  CareTeamTutorialCollectionViewCell();
  std::shared_ptr<platform::ui::ImageView> tutorialImage;
};

class CareTeamTutorialViewController : public BaseViewController,
                                       public platform::ui::CollectionViewDataSource,
                                       public platform::ui::CollectionViewDelegate {
 public:
  static constexpr double pageIndicatorScale = 1.5;

  CareTeamTutorialViewController();

  // Made with the screen's view, behind the scene's labels.
  std::shared_ptr<platform::ui::CollectionView> collectionView;
  std::shared_ptr<platform::ui::PageControl> pageControl;
  std::shared_ptr<platform::ui::Label> tutorialTitleLabel;
  std::shared_ptr<platform::ui::Label> titleLabel;
  std::shared_ptr<platform::ui::Button> cancelButton;
  CareTeamTutorialViewModel careTeamTutorialViewModel;
  std::optional<platform::ui::IndexPath> currentIndex;

  void viewDidLoad() override;
  void viewWillTransition(platform::ui::Size size,
                          platform::ui::TransitionCoordinator& coordinator) override;

  void cancelButtonAction();
  // The indicator on the page and its title shown; nothing for a page that does not exist.
  void showPage(int page);
  // The page at the centre of the visible rectangle becomes the current one.
  void updateCurrentPage();
  // The origin of the current page, else the proposed offset.
  platform::ui::Point targetContentOffset(platform::ui::Point proposed);

  int numberOfItemsInSection(platform::ui::CollectionView&, int) override;
  std::shared_ptr<platform::ui::CollectionViewCell> cellForItemAt(
      platform::ui::CollectionView& view,
      platform::ui::IndexPath path) override;
  platform::ui::Size sizeForItemAt(platform::ui::CollectionView& view,
                                   platform::ui::IndexPath) override;
  void scrollViewDidScroll(platform::ui::ScrollView&) override { updateCurrentPage(); }
};

}  // namespace vantaline
