// The help tutorials in the app as `vantaline` starts it: the grid of the shipped options (two
// columns on a phone, a centred grid on a tablet that never has fewer than one column), the
// manual-reading tutorial left out where the region has no manual entry, and the pager: opened
// at the chosen tutorial, every option on its own page (an empty one without a picture), skip
// hidden on the last page, next following the page shown and closing on the last. Each slide
// carries its tutorial's title, in the app's language, at its top.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Files.h"
#include "platform/testing/Fixtures.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "region/RegionSettingsManager.h"
#include "screen/BaseViewController.h"
#include "settings/TutorialItemCollectionViewCell.h"
#include "settings/TutorialsViewControllers.h"
#include "shell/AppDelegate.h"
#include "shell/CompositionRoot.h"
#include "tests/HelpScreensTestSupport.h"
#include "tests/LanguageTestSupport.h"
#include "ui/Localization.h"

namespace apptest {
namespace {

using platform::Dictionary;
using platform::Value;
using vantaline::localized;
using vantaline::TutorialDetailsViewController;
using vantaline::TutorialItemCollectionViewCell;
using vantaline::TutorialsViewController;

class HelpTutorialScreensTest : public HelpScreensTest {
 protected:
  // The shipped resources with the region's manual entry switched, and a tutorial list of the
  // test's own when given.
  void useResources(bool manualEntry, const std::string& options = "") {
    folder_ = shippedResourcesWithRegion(
        "tutorials",
        [&](Dictionary& region) {
          Dictionary display = region.get("DISPLAY_CONFIGURATION").asDictionary()
                                   ? *region.get("DISPLAY_CONFIGURATION").asDictionary()
                                   : Dictionary();
          display.set("BLOODPRESSURE_ADD", Value(manualEntry));
          region.set("DISPLAY_CONFIGURATION", Value(display));
        },
        options.empty() ? std::set<std::string>{} : std::set<std::string>{"TutorialOptions.plist"});
    if (!options.empty()) {
      ASSERT_TRUE(platform::files::writeTextAtomically(folder_ / "TutorialOptions.plist", options));
    }
    platform::Bundle::setResourceRoot(folder_);
  }
  // The started app with a signed-in user; the grid pushed on its navigation.
  std::shared_ptr<TutorialsViewController> open() {
    launchSignedIn("US", "tutorials@example.com");
    auto grid = platform::ui::Storyboard::named("Tutorials")
                    ->instantiate<TutorialsViewController>("TutorialsViewController");
    EXPECT_TRUE(grid);
    if (!grid)
      return nullptr;
    show(grid);
    return grid;
  }
  // The picture of the pager's current slide.
  static platform::Data slideShown(TutorialDetailsViewController& pager) {
    const auto page = static_cast<size_t>(pager.pageControl->currentPage());
    EXPECT_LT(page, pager.tutorialSlideImages.size());
    if (page >= pager.tutorialSlideImages.size() || !pager.tutorialSlideImages[page]->image())
      return {};
    return pager.tutorialSlideImages[page]->image()->pngData().value_or(platform::Data());
  }
  static std::vector<std::string> names(const std::vector<Dictionary>& options) {
    std::vector<std::string> shown;
    for (const auto& option : options)
      shown.push_back(option.get("name").stringOr(""));
    return shown;
  }
  // The horizontal extent of the white ink in the screen's picture between the status bar and a
  // fifth of the way down, where a slide's title stands; nullopt when nothing white is there.
  static std::optional<std::pair<double, double>> titleInk() {
    auto picture = platform::ui::snapshotImage(1);
    EXPECT_TRUE(picture);
    if (!picture)
      return std::nullopt;
    const int width = picture->pixelWidth();
    double left = width, right = -1;
    for (int y = 30; y < picture->pixelHeight() / 5; ++y)
      for (int x = 0; x < width; ++x) {
        auto pixel = *picture->pixel(x, y);
        if (pixel.red > 235 && pixel.green > 235 && pixel.blue > 235) {
          left = std::min<double>(left, x);
          right = std::max<double>(right, x + 1);
        }
      }
    if (right < left)
      return std::nullopt;
    return std::make_pair(left, width - right);  // in from the left edge, in from the right
  }
  std::shared_ptr<TutorialDetailsViewController> choose(TutorialsViewController& grid, int index) {
    auto cell = grid.tutorialCollectionView->cellForItem(platform::ui::IndexPath{0, index});
    EXPECT_TRUE(cell);
    if (!cell || !app().tap(cell))
      return nullptr;
    settleRunLoop(app(), 1);
    return std::dynamic_pointer_cast<TutorialDetailsViewController>(
        navigation_->presentedViewController());
  }
};

TEST_F(HelpTutorialScreensTest, ThePhoneGridShowsTheShippedTutorialsInTwoColumns) {
  useResources(true);
  auto grid = open();
  ASSERT_TRUE(grid);
  EXPECT_EQ(grid->navigationItem().title, localized("tutorial_screen_title"));
  const std::vector<std::string> shipped{"tutorial_pairing_device",
                                         "Blood pressure - Manual reading",
                                         "tutorial_reading_history", "tutorial_sharing_reports"};
  EXPECT_EQ(names(grid->tutorialOptions), shipped);
  auto& collection = *grid->tutorialCollectionView;
  const auto size = grid->sizeForItemAt(collection, {0, 0});
  EXPECT_DOUBLE_EQ(size.width, (collection.bounds().size.width - 50) / 2);
  EXPECT_DOUBLE_EQ(size.height, 182);
  EXPECT_EQ(grid->insetForSectionAt(collection, 0), (platform::ui::EdgeInsets{20, 20, 20, 20}));
  for (int i = 0; i < 4; ++i) {
    auto cell = std::dynamic_pointer_cast<TutorialItemCollectionViewCell>(
        collection.cellForItem(platform::ui::IndexPath{0, i}));
    ASSERT_TRUE(cell) << i;
    EXPECT_EQ(cell->titleLabel->text(), localized(shipped[static_cast<size_t>(i)]));
    EXPECT_TRUE(cell->iconImageView->image()) << i;
    EXPECT_EQ(cell->iconImageView->layer()->cornerRadius, 10);
  }
  // Every tutorial has an icon of its own in the grid: no two look alike.
  const auto pictureOf = [](const std::optional<platform::graphics::Image>& image) {
    return image ? image->pngData().value_or(platform::Data()) : platform::Data();
  };
  for (int i = 0; i < 4; ++i)
    for (int j = i + 1; j < 4; ++j) {
      SCOPED_TRACE(shipped[static_cast<size_t>(i)] + " and " + shipped[static_cast<size_t>(j)]);
      auto one = std::dynamic_pointer_cast<TutorialItemCollectionViewCell>(
          collection.cellForItem(platform::ui::IndexPath{0, i}));
      auto other = std::dynamic_pointer_cast<TutorialItemCollectionViewCell>(
          collection.cellForItem(platform::ui::IndexPath{0, j}));
      ASSERT_TRUE(one && other);
      EXPECT_FALSE(pictureOf(one->iconImageView->image()) ==
                   pictureOf(other->iconImageView->image()));
    }
  EXPECT_TRUE(platform::ui::snapshot(gallery("HelpTutorials-Grid")));

  // Choosing the second opens the pager there, recorded from 1.
  auto pager = choose(*grid, 1);
  ASSERT_TRUE(pager);
  const auto events = eventNames();
  EXPECT_NE(std::find(events.begin(), events.end(), "HELP_TUTORIAL_ACTION_2"), events.end());
  EXPECT_EQ(pager->selectedTutorialIndex, 1);
  EXPECT_EQ(pager->pageControl->numberOfPages(), 4);
  EXPECT_EQ(pager->pageControl->currentPage(), 1);
  EXPECT_EQ(pager->skipButton->currentTitle(), localized("def_skip"));
  EXPECT_TRUE(platform::ui::snapshot(gallery("HelpTutorials-Pager")));
  // The slide's title at its top, starting at the left as English reads.
  const auto title = titleInk();
  ASSERT_TRUE(title) << "the slide shows its title";
  EXPECT_LT(title->first, title->second);
}

// The pager's controls read in the language's order: Skip on the leading side (the left in
// English, the right in Arabic), Next on the trailing one, each as far in from its edge.
TEST_F(HelpTutorialScreensTest, SkipLeadsThePagersControlsInTheLanguagesOrder) {
  useResources(true);
  auto grid = open();
  ASSERT_TRUE(grid);
  double skipInFromLeft = 0;
  platform::Data englishSlide;
  for (const bool arabic : {false, true}) {
    SCOPED_TRACE(arabic ? "Arabic" : "English");
    apptest::speakArabic(arabic);
    auto pager = choose(*grid, 0);
    ASSERT_TRUE(pager);
    pager->view()->layoutIfNeeded();
    const double width = pager->view()->bounds().width();
    const auto skip = pager->skipButton->frame();
    const auto next = pager->nextButton->frame();
    EXPECT_DOUBLE_EQ(skip.minY(), next.minY());
    if (arabic) {
      EXPECT_GE(skip.minX(), next.maxX());
      EXPECT_DOUBLE_EQ(width - skip.maxX(), skipInFromLeft);
      EXPECT_DOUBLE_EQ(next.minX(), skipInFromLeft);
      EXPECT_TRUE(platform::ui::snapshot(gallery("HelpTutorials-Pager-ar")));
      // The slide is the app language's own: its Arabic title starts at the right.
      const auto title = titleInk();
      ASSERT_TRUE(title) << "the slide shows its title";
      EXPECT_LT(title->second, title->first);
      EXPECT_FALSE(slideShown(*pager) == englishSlide) << "not the English slide";
    } else {
      EXPECT_GE(next.minX(), skip.maxX());
      skipInFromLeft = skip.minX();
      englishSlide = slideShown(*pager);
    }
    pager->dismiss(false);
    settleRunLoop(app(), 1);
  }
  platform::ui::View::setDefaultSemanticContentAttribute(
      platform::ui::SemanticContentAttribute::unspecified);
  vantaline::RegionSettingsManager::shared().setAppLanguage("en-US");
}

// A tablet held across shows the wide slide, its title at the top and clear of the edges.
TEST_F(HelpTutorialScreensTest, ATabletAcrossShowsTheWideSlideWithItsTitle) {
  auto& screen = platform::ui::Screen::main();
  screen.apply(*platform::ui::DeviceProfile::named("tablet"));
  screen.setOrientation(platform::ui::InterfaceOrientation::landscapeLeft);
  useResources(true);
  auto grid = open();
  ASSERT_TRUE(grid);
  auto pager = choose(*grid, 2);
  ASSERT_TRUE(pager);
  const auto slide = pager->tutorialSlideImages[2]->image();
  ASSERT_TRUE(slide);
  EXPECT_EQ(slide->size(), (platform::ui::Size{1024, 768}));
  EXPECT_TRUE(platform::ui::snapshot(gallery("HelpTutorials-Pager-tablet-landscape")));
  const auto title = titleInk();
  ASSERT_TRUE(title) << "the slide shows its title";
  EXPECT_LT(title->first, title->second);
  EXPECT_GT(title->first, 24) << "clear of the edge";
}

TEST_F(HelpTutorialScreensTest, WithoutManualEntryTheManualReadingTutorialIsLeftOut) {
  useResources(false);
  auto grid = open();
  ASSERT_TRUE(grid);
  EXPECT_EQ(names(grid->tutorialOptions),
            (std::vector<std::string>{"tutorial_pairing_device", "tutorial_reading_history",
                                      "tutorial_sharing_reports"}));
  auto pager = choose(*grid, 0);
  ASSERT_TRUE(pager);
  EXPECT_EQ(pager->pageControl->numberOfPages(), 3);
  EXPECT_EQ(names(pager->tutorialOptions), names(grid->tutorialOptions));
}

TEST_F(HelpTutorialScreensTest, TheTabletGridIsCentredWithAtLeastOneColumn) {
  struct Case {
    const char* what;
    double width, height;
    int columns, count;
    platform::ui::EdgeInsets expected;
  };
  const platform::ui::Size item{200, 215};
  const std::vector<Case> cases = {
      {"three fit in landscape", 1024, 700, 3, 4, {130, 202, 0, 202}},
      {"two in portrait, taller than the view", 768, 400, 2, 6, {0, 179, 0, 179}},
      {"three do not fit: one fewer than fit", 500, 1000, 3, 4, {55, 150, 0, 150}},
      {"a narrow view still gets one column", 150, 1000, 2, 2, {280, -25, 0, -25}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(vantaline::centredGridInsets({c.width, c.height}, item, c.columns, c.count, 10),
              c.expected)
        << c.what;
}

TEST_F(HelpTutorialScreensTest, ThePagerKeepsEveryOptionsPageAndFollowsThePageShown) {
  useResources(true, R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><array>
<dict><key>name</key><string>tutorial_pairing_device</string><key>description</key><string>d</string><key>image</key><string>TutorialPairingSlide</string></dict>
<dict><key>name</key><string>no picture</string><key>description</key><string>d</string><key>image</key><string>NoSuchPicture</string></dict>
<dict><key>name</key><string>tutorial_reading_history</string><key>description</key><string>d</string><key>image</key><string>TutorialHistorySlide</string></dict>
</array></plist>)");
  auto grid = open();
  ASSERT_TRUE(grid);
  ASSERT_EQ(grid->tutorialOptions.size(), 3u);
  auto pager = choose(*grid, 0);
  ASSERT_TRUE(pager);
  ASSERT_EQ(pager->tutorialSlideImages.size(), 3u) << "one page per option";
  EXPECT_FALSE(pager->tutorialSlideImages[1]->image()) << "an empty page without its picture";
  const double width = platform::ui::Screen::main().bounds().size.width;
  EXPECT_EQ(pager->tutorialSlideImages[2]->frame().minX(), 2 * width)
      << "the third option's slide stays on the third page";
  EXPECT_TRUE(pager->tutorialSlideImages[2]->image());
  EXPECT_FALSE(pager->skipButton->isHidden());

  // Swiped to the last page: skip hides; next closes the pager.
  pager->tutorialScrollView->setContentOffset({2 * width, 0});
  pager->scrollViewDidEndDecelerating(*pager->tutorialScrollView);
  EXPECT_EQ(pager->pageControl->currentPage(), 2);
  EXPECT_TRUE(pager->skipButton->isHidden());
  // Back to the first by hand; next goes on from there, to the second.
  pager->tutorialScrollView->setContentOffset({0, 0});
  pager->scrollViewDidEndDecelerating(*pager->tutorialScrollView);
  ASSERT_TRUE(app().tap(pager->nextButton));
  settleRunLoop(app(), 1);
  EXPECT_EQ(pager->pageControl->currentPage(), 1);
  EXPECT_EQ(pager->tutorialScrollView->contentOffset().x, width);
  ASSERT_TRUE(app().tap(pager->nextButton));
  ASSERT_TRUE(app().tap(pager->nextButton));
  settleRunLoop(app(), 1);
  EXPECT_FALSE(navigation_->presentedViewController()) << "next on the last page closes";
  const auto events = eventNames();
  EXPECT_EQ(std::count(events.begin(), events.end(), "HELP_TUTORIAL_NEXT_ACTION"), 3);

  // Opened at the last tutorial: skip is hidden at once; skip elsewhere closes.
  auto last = choose(*grid, 2);
  ASSERT_TRUE(last);
  EXPECT_TRUE(last->skipButton->isHidden());
  last->dismiss(false);
  settleRunLoop(app(), 1);
  auto first = choose(*grid, 0);
  ASSERT_TRUE(first);
  ASSERT_TRUE(app().tap(first->skipButton));
  settleRunLoop(app(), 1);
  EXPECT_FALSE(navigation_->presentedViewController());
}

}  // namespace
}  // namespace apptest
