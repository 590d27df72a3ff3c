// The help tutorials (storyboard "Tutorials"): TutorialsViewController shows the picture guides of
// the property list "TutorialOptions" as a grid of thumbnails; choosing one presents
// TutorialDetailsViewController (segue "TutorialDetailsViewController"), a full-screen pager of
// every tutorial's slide that starts at the chosen one, with a page indicator, a skip button and
// a next button that closes it on the last page. In a region without manual blood-pressure
// entry the manual-reading tutorial is left out of both. Every option keeps its page in the
// pager; an option without a slide picture gets an empty page. Main thread only.
#pragma once

#include <memory>
#include <vector>

#include "platform/foundation/Value.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/ScrollView.h"
#include "screen/BaseViewController.h"

namespace platform::ui {
class Button;
class ImageView;
class PageControl;
}  // namespace platform::ui

namespace vantaline {

// The offered options of "TutorialOptions", in the file's order; empty when the file is missing
// or is not a list of dictionaries.
std::vector<platform::Dictionary> loadTutorialOptions();

// The insets that centre a grid of `count` items of `item` size, `spacing` apart, in a view of
// `bounds`, in `columns` columns or, when those do not fit, in as many as fit less one (at least
// one).
platform::ui::EdgeInsets centredGridInsets(platform::ui::Size bounds,
                                           platform::ui::Size item,
                                           int columns,
                                           int count,
                                           double spacing);

class TutorialsViewController : public BaseViewController,
                                public platform::ui::CollectionViewDataSource,
                                public platform::ui::CollectionViewDelegate {
 public:
  static constexpr double spacing = 10;
  static constexpr const char* detailsSegue = "TutorialDetailsViewController";

  TutorialsViewController();

  platform::ui::Size itemSizeiPhone;
  platform::ui::Size itemSizeiPad;
  platform::ui::EdgeInsets minimumInsetForSection{20, 20, 20, 20};
  platform::ui::Size itemSize;
  std::vector<platform::Dictionary> tutorialOptions;
  int selectedTutorialIndex = 0;
  std::shared_ptr<platform::ui::CollectionView> tutorialCollectionView;

  void viewDidLoad() override;
  void viewWillLayoutSubviews() override;
  void loadTutorialOptions();
  void showTutorial(int index);
  void prepareForSegue(platform::ui::StoryboardSegue& segue, platform::Object* sender) override;

  int numberOfItemsInSection(platform::ui::CollectionView&, int section) override;
  std::shared_ptr<platform::ui::CollectionViewCell> cellForItemAt(
      platform::ui::CollectionView& collection,
      platform::ui::IndexPath ip) override;
  void didSelectItemAt(platform::ui::CollectionView&, platform::ui::IndexPath ip) override;
  platform::ui::Size sizeForItemAt(platform::ui::CollectionView& collection,
                                   platform::ui::IndexPath) override;
  std::optional<platform::ui::EdgeInsets> insetForSectionAt(
      platform::ui::CollectionView& collection,
      int section) override;
};

class TutorialDetailsViewController : public BaseViewController,
                                      public platform::ui::ScrollViewDelegate {
 public:
  TutorialDetailsViewController();

  std::shared_ptr<platform::ui::Button> skipButton;
  std::shared_ptr<platform::ui::Button> nextButton;
  std::shared_ptr<platform::ui::ScrollView> tutorialScrollView;
  std::shared_ptr<platform::ui::PageControl> pageControl;
  std::vector<platform::Dictionary> tutorialOptions;
  // One per option, in order; empty for an option without a slide picture.
  std::vector<std::shared_ptr<platform::ui::ImageView>> tutorialSlideImages;
  int selectedTutorialIndex = 0;

  void viewDidLoad() override;
  platform::ui::StatusBarStyle preferredStatusBarStyle() override {
    return platform::ui::StatusBarStyle::lightContent;
  }
  void viewWillTransition(platform::ui::Size size,
                          platform::ui::TransitionCoordinator& coordinator) override;

  void configureView();
  void loadTutorialSlides();
  void layoutSlides();
  void updatePage(bool animated);
  void showNextPage();
  void skipButtonPressed();
  void nextButtonPressed() { showNextPage(); }
  // The page nearest to the offset becomes the current one.
  void scrollViewDidEndDecelerating(platform::ui::ScrollView& scrollView) override;
  void scrollViewWillEndDragging(platform::ui::ScrollView& scrollView,
                                 platform::ui::Point velocity,
                                 platform::ui::Point& target) override;
};

void registerTutorialScreens();

}  // namespace vantaline
