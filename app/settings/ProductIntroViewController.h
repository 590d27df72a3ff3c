// ProductIntroViewController: the watch line's introduction, four video pages turned by a swipe,
// by the next control or when a page's video ends, with a bottom bar of page dots (they take no
// touches), a skip control (hidden on the last page) and the next control. Skip, or next on the
// last page, pushes the sign-in screen on the pager's navigation controller. The content never
// scrolls past the first or the last page. It records no analytics.
#pragma once

#include <memory>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/PageViewController.h"
#include "settings/ProductIntroVideoViewController.h"

namespace vantaline {

class ProductIntroViewController : public platform::ui::PageViewController,
                                   public platform::ui::PageViewControllerDataSource,
                                   public platform::ui::PageViewControllerDelegate,
                                   public ProductIntroVideoViewControllerProtocol {
 public:
  // The bottom bar's views, by tag.
  static constexpr int containerTag = 100;
  static constexpr int pageControlTag = 101;
  static constexpr int skipLabelTag = 102;
  static constexpr int skipButtonTag = 103;
  static constexpr int nextButtonTag = 104;
  static constexpr int nextImageTag = 105;
  static constexpr int pageCount = 4;

  int currentPage = 0;
  std::shared_ptr<platform::ui::Label> skipLabel = std::make_shared<platform::ui::Label>();
  std::shared_ptr<platform::ui::Button> skipButton = std::make_shared<platform::ui::Button>();
  std::shared_ptr<platform::ui::PageControl> pageControl =
      std::make_shared<platform::ui::PageControl>();

  // The four pages, made on first use and kept.
  const std::vector<std::shared_ptr<ProductIntroVideoViewController>>& pages();
  std::shared_ptr<ProductIntroVideoViewController> makePage();

  void viewDidLoad() override;
  void viewDidLayoutSubviews() override;
  bool shouldAutorotate() override;

  void setUpViews();
  void updateSkipVisibility();
  void showNextPage();
  void showSignIn();
  void videoDidFinish() override { showNextPage(); }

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
  void scrollViewDidScroll(platform::ui::ScrollView& scroll) override;
  void scrollViewWillEndDragging(platform::ui::ScrollView& scroll,
                                 platform::ui::Point velocity,
                                 platform::ui::Point& target) override;

  std::shared_ptr<platform::ui::View> container;
  std::shared_ptr<platform::ui::Button> nextButton;
  std::shared_ptr<platform::ui::ImageView> nextImage;

 private:
  int indexOf(const platform::ui::ViewController& page);
  std::vector<std::shared_ptr<ProductIntroVideoViewController>> pages_;
};

}  // namespace vantaline
