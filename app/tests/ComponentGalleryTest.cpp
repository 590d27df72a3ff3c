// A gallery of the themed labels, buttons, bar buttons, small controls, page control, carousel,
// progress, header and decorative views on a phone, drawn to PNGs a person can look at:
// build/app/gallery/ComponentGallery.png (left to right) and ComponentGalleryRightToLeft.png.
#include <gtest/gtest.h>

#include "platform/foundation/Files.h"
#include "platform/testing/Fixtures.h"
#include "platform/ui/AppHarness.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScreenAudit.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/Storyboard.h"
#include "screen/BaseViewController.h"
#include "screen/ThemeUtility.h"
#include "ui/BarButtons.h"
#include "ui/CarouselFlowLayout.h"
#include "ui/ColorHelpers.h"
#include "ui/CustomPageControlView.h"
#include "ui/DecorativeViews.h"
#include "ui/HeaderViews.h"
#include "ui/ProgressViews.h"
#include "ui/SmallControls.h"
#include "ui/ThemedButtons.h"
#include "ui/ThemedLabels.h"
#include "ui/ViewClasses.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"

namespace apptest::componentgallerytest {
namespace {

using namespace vantaline;
using platform::graphics::Color;
using platform::ui::Rect;

Color hex(const char* text) {
  return colorFromHexString(text, 1);
}

// Shared by the data source, the page control and the test's check on the number of dots, so the
// three agree.
constexpr int kPages = 5;

// Right to left the pages are handed to the carousel from the last, as the welcome screen hands
// its own: the first page then stands at the right end and the next one to its left.
class GalleryPages : public platform::ui::CollectionViewDataSource {
 public:
  explicit GalleryPages(bool fromTheEnd) : fromTheEnd(fromTheEnd) {}
  // With five pages handed over from the end, item 4 shows page 0 and item 3 shows page 1. Both
  // numbers count from 0; the visible text adds 1.
  int pageOf(int item) const { return fromTheEnd ? kPages - 1 - item : item; }
  int numberOfItemsInSection(platform::ui::CollectionView&, int) override { return kPages; }
  // Builds a new label for the item each time and puts it into the dequeued cell's container. A
  // reused cell may still carry the label of an earlier page, so the container is emptied first.
  std::shared_ptr<platform::ui::CollectionViewCell> cellForItemAt(
      platform::ui::CollectionView& view,
      platform::ui::IndexPath ip) override {
    auto cell = std::dynamic_pointer_cast<CarouselCollectionViewCell>(
        view.dequeueReusableCell("CarouselCollectionViewCell", ip));
    auto page = std::make_shared<platform::ui::Label>(cell->bounds());
    page->setText("Page " + std::to_string(pageOf(ip.item()) + 1));
    page->setTextAlignment(platform::ui::TextAlignment::center);
    page->setFont(fontNamed("Lato-Bold", 15));
    page->setTextColor(Color::whiteColor());
    // Neighbouring pages differ in shade, so the edges between them can be told apart in the
    // picture.
    page->setBackgroundColor(hex(pageOf(ip.item()) % 2 ? "#00589A" : "#0168B5"));
    page->layer()->cornerRadius = 8;
    page->setClipsToBounds(true);
    if (auto container = cell->containerView.lock()) {
      // Walks a copy, because removeFromSuperview() takes entries out of the container's own list.
      for (auto& old : std::vector<std::shared_ptr<platform::ui::View>>(container->subviews()))
        old->removeFromSuperview();
      // Starts at the container's size and follows it from then on, so a later resize of the cell
      // is still filled.
      page->setFrame(container->bounds());
      page->setAutoresizingMask(platform::ui::flexibleWidth | platform::ui::flexibleHeight);
      container->addSubview(page);
    }
    cell->mainContentView = page;
    return cell;
  }

  bool fromTheEnd;
};

// What build() creates and the test measures afterwards. rightToLeft has to be set before build(),
// which reads it for the page order, the carousel's start position and the final mirroring.
struct Gallery {
  bool rightToLeft = false;
  std::shared_ptr<BaseViewController> screen;
  std::shared_ptr<GalleryPages> pages;
  std::shared_ptr<platform::ui::CollectionView> carousel;
  std::shared_ptr<CustomPageControlView> pageControl;
  std::shared_ptr<DayBlueNightGreyBackgroundLabel> banner;
};

// Adds a small heading to a view. The test finds two of these by their exact text, "Labels" and
// "Page control and carousel", to compare the columns.
std::shared_ptr<platform::ui::Label> caption(platform::ui::View& into,
                                             const std::string& text,
                                             Rect frame) {
  auto label = std::make_shared<platform::ui::Label>(frame);
  label->setFont(fontNamed("Lato-Bold", 9));
  label->setTextColor(hex("#7B92AA"));
  label->setText(text);
  into.addSubview(label);
  return label;
}

// Every component, in two columns of a phone screen. The components are placed by frame from the
// left; right to left every one is placed from the right instead, as a screen's leading and
// trailing constraints place them, so the columns and the rows within them read from the right.
void build(Gallery& g, platform::ui::AppHarness& harness) {
  g.pages = std::make_shared<GalleryPages>(g.rightToLeft);
  g.screen = std::make_shared<BaseViewController>();
  g.screen->loadViewIfNeeded();
  auto& root = *g.screen->view();
  root.setBackgroundColor(Color::whiteColor());
  auto add = [&](std::shared_ptr<platform::ui::View> v) {
    root.addSubview(v);
    return v;
  };
  caption(root, "Labels", Rect(8, 24, 170, 12));
  auto label = std::make_shared<DefaultLabel>(Rect(8, 38, 170, 18));
  label->setText("gallery_default_label");
  label->setFont(fontNamed("Lato-Regular", 13));
  add(label);
  label->setupLabel();
  auto padded = std::make_shared<PaddingLabel>(Rect(8, 58, 170, 18));
  padded->setText("PaddingLabel");
  padded->setFont(fontNamed("Lato-Regular", 13));
  add(padded);
  padded->setupLabel();
  auto link = std::make_shared<DayBlueNightGreyLabel>(Rect(8, 77, 170, 21));
  link->setText("DayBlueNightGrey");
  add(link);
  link->applyTheme(true);
  // A plain label on its themed background: a text a size smaller than its neighbours', centred,
  // leaves the blue showing on either side.
  auto banner = std::make_shared<DayBlueNightGreyBackgroundLabel>(Rect(8, 98, 170, 20));
  banner->setText("DayBlueNightGreyBackground");
  banner->setFont(fontNamed("Lato-Regular", 11));
  banner->setTextAlignment(platform::ui::TextAlignment::center);
  // Kept for the test, which samples the pixel at (170, 100). This frame spans x 8 to 178 and y 98
  // to 118, so the sample lies 8 points from its trailing end and 2 below its top, beside the
  // centred text. A new frame needs a new sample point.
  g.banner = banner;
  banner->setTextColor(Color::whiteColor());
  add(banner);
  banner->themeChangeAction();

  caption(root, "Buttons", Rect(8, 126, 170, 12));
  // Gets its title, picture and colour only after the screen is shown, further down.
  auto green = std::make_shared<DayGreenNightBlueButton>(Rect(8, 140, 150, 30));
  add(green);
  auto white = std::make_shared<DayWhiteNightBlueButton>(Rect(8, 176, 80, 28));
  white->setTitle("White");
  setBorderWidth(*white, 1);
  setBorderColor(*white, hex("#0168B5"));
  add(white);
  auto red = std::make_shared<DayBlueNightGreyTextColorButton>(Rect(94, 176, 84, 28));
  red->setTag(101);
  red->applyTheme();
  red->setTitle("Delete");
  setBorderWidth(*red, 1);
  add(red);
  auto grey = std::make_shared<EnableGreenDisableGreyButton>(Rect(8, 210, 80, 28));
  grey->setTitle("Disabled");
  grey->setEnabled(false);
  add(grey);
  auto underlined = std::make_shared<DashboardUnderlinedButton>(Rect(94, 210, 84, 28));
  underlined->setTitle("See more");
  underlined->applyTheme();
  add(underlined);

  caption(root, "Bar buttons", Rect(8, 246, 170, 12));
  auto bar = std::make_shared<CustomBarButton>(Rect(8, 260, 0, 0));
  bar->setImage(std::string("Share"));
  bar->setTitle("Share");
  add(bar);
  auto centred = std::make_shared<CustomBarButton>(Rect(8, 292, 0, 0));
  centred->setContentCenter(true);
  centred->setImage(std::string("SyncIcon"));
  centred->setTitle("Sync");
  add(centred);
  auto external = std::make_shared<CustomRightImageBarButton>(Rect(90, 292, 0, 0));
  external->setTitle("Website");
  external->applyTheme();
  add(external);

  caption(root, "Small controls", Rect(8, 326, 170, 12));
  auto addOrEdit = std::make_shared<CustomAddOrEditButton>(Rect(8, 340, 90, 24));
  addOrEdit->setAddTitle(std::string("Add goal"));
  add(addOrEdit);
  auto radioOn = std::make_shared<CustomRadioButton>(Rect(104, 340, 24, 24));
  radioOn->isSelect = true;
  add(radioOn);
  add(std::make_shared<CustomRadioButton>(Rect(130, 340, 24, 24)));
  auto toggle = std::make_shared<CustomSwitch>();
  toggle->setFrame(Rect(8, 370, 51, 31));
  add(toggle);
  add(std::make_shared<CollapsibleButton>(Rect(66, 374, 24, 24)));
  add(std::make_shared<UpAndDownArrowButton>(Rect(92, 374, 24, 24)));
  add(std::make_shared<PreviousButton>(Rect(118, 374, 24, 24)));
  add(std::make_shared<NextButton>(Rect(144, 374, 24, 24)));

  caption(root, "Decorative views", Rect(8, 408, 170, 12));
  auto vertical = std::make_shared<DashLineVerticalView>(Rect(12, 424, 2, 60));
  vertical->setStrokeColor(hex("#0168B5"));
  vertical->drawDashedLine();
  add(vertical);
  auto horizontal = std::make_shared<DashLineHorizontalView>(Rect(24, 426, 50, 2));
  horizontal->setStrokeColor(hex("#0168B5"));
  horizontal->setClipsToBounds(true);
  add(horizontal);
  auto blackLine = std::make_shared<DashBlackLineView>(Rect(24, 436, 50, 2));
  blackLine->setClipsToBounds(true);
  add(blackLine);
  add(std::make_shared<DashLineView>(Rect(76, 424, 20, 60)));
  auto gradient = std::make_shared<GradientView>();
  gradient->setFrame(Rect(100, 424, 78, 40));
  gradient->gradientStartColor = hex("#0168B5");
  gradient->gradientEndColor = hex("#E5EFF7");
  add(gradient);
  auto bordered = std::make_shared<CustomBorderView>(Rect(24, 446, 50, 38));
  setBorderWidth(*bordered, 2);
  bordered->setDayColor(hex("#009E6A"));
  bordered->setDayBackgroundColor(hex("#EFF5FA"));
  add(bordered);
  auto picture = std::make_shared<CustomImageView>(Rect(100, 466, 24, 24));
  picture->setDayImage(std::string("Share"));
  add(picture);
  auto line = std::make_shared<CustomLineView>(Rect(130, 476, 48, 2));
  line->setDayColor(hex("#CF1B1B"));
  add(line);

  // Second column.
  caption(root, "Page control and carousel", Rect(190, 24, 180, 12));
  auto strip = std::make_shared<platform::ui::View>(Rect(190, 38, 177, 24));
  strip->setBackgroundColor(hex("#0168B5"));
  add(strip);
  auto pageControl = std::make_shared<CustomPageControlView>(Rect(8, 0, 161, 24));
  strip->addSubview(pageControl);
  // These values go in before the layout and reloadPages(), because the views coloured below are
  // read once the pages have been built from them.
  pageControl->stackViewCellHeight = 3;
  pageControl->numberOfPages = kPages;
  // Counts from 0, so this is the second dot, matching the second page that the carousel centres.
  pageControl->currentPage = 1;
  strip->layoutIfNeeded();
  pageControl->reloadPages();
  // Colours the dots directly: index 1 takes the current-page tint and the other four the plain
  // one.
  for (size_t i = 0; i < pageControl->views.size(); ++i)
    pageControl->views[i]->setBackgroundColor(int(i) == pageControl->currentPage
                                                  ? pageControl->currentPageIndicatorTintColor
                                                  : pageControl->pageIndicatorTintColor);
  auto layout = std::make_shared<CarouselFlowLayout>("WelcomeViewController");
  layout->scrollDirection = platform::ui::ScrollDirection::horizontal;
  layout->itemSize = {110, 90};
  layout->animationMode = CarouselFlowLayoutAnimation::scale(0.8, 0.9, 0.4, 0.1);
  auto carousel = std::make_shared<platform::ui::CollectionView>(Rect(190, 66, 177, 110), layout);
  carousel->setBackgroundColor(hex("#EFF5FA"));
  // The first name has to equal the identifier that GalleryPages dequeues, and the cell must be a
  // CarouselCollectionViewCell, because the result of the cast there is used at once.
  carousel->registerCellClass("CarouselCollectionViewCell", "CarouselCollectionViewCell");
  carousel->setDataSource(g.pages);
  add(carousel);
  // Laid out before scrolling, so that the items have positions to scroll to.
  carousel->layoutIfNeeded();
  // The second page in the middle, whichever end the pages start from.
  layout->scrollToItem(g.rightToLeft ? kPages - 2 : 1, false);
  g.carousel = carousel;
  g.pageControl = pageControl;

  caption(root, "Progress views", Rect(190, 182, 180, 12));
  auto striped = std::make_shared<StrippedProgressBar>(Rect(190, 198, 177, 14));
  striped->setProgress(0.6);
  add(striped);
  auto messageProgress = std::make_shared<HorizontalProgressView>(Rect(190, 218, 177, 100));
  messageProgress->progressText->setText("Moving your readings");
  messageProgress->progressBar->setProgress(0.35);
  add(messageProgress);
  auto goal = std::make_shared<CustomProgressBarView>(Rect(190, 322, 177, 128));
  goal->setHeaderLabelString("Steps");
  goal->topLeftLabel->setText("0");
  goal->topRightLabel->setText("10,000");
  goal->setProgressType(1);
  goal->setProgressTintColor(hex("#009E6A"));
  goal->setTrackTintColor(hex("#E5EFF7"));
  goal->belowLabel->setText("6,500 steps");
  add(goal);
  goal->layoutIfNeeded();
  // 0.65 is the 6,500 steps of the label above out of 10,000. It is set after a layout pass, so
  // the bar has its size by then.
  goal->setProgress(0.65f);

  caption(root, "Section header and footer", Rect(190, 456, 180, 12));
  auto header = std::make_shared<CustomHeaderWithLabel>();
  header->setFrame(Rect(190, 470, 177, 36));
  // The nib has to yield a CustomHeaderContent, as the lines below use the result directly. The
  // content is both added as a subview and assigned to the header's content field; one does not
  // stand in for the other here.
  auto headerContent =
      std::dynamic_pointer_cast<CustomHeaderContent>(loadFromNib("CustomHeaderWithLabel"));
  headerContent->setFrame(header->bounds());
  headerContent->headerLabel->setText("Personal details");
  header->addSubview(headerContent);
  header->content = headerContent;
  add(header);
  auto footer = std::make_shared<CustomHeaderFooter>();
  footer->setFrame(Rect(190, 510, 177, 60));
  auto footerContent =
      std::dynamic_pointer_cast<HeaderFooterContent>(loadFromNib("CustomHeaderFooter"));
  footer->addSubview(footerContent);
  footer->content = footerContent;
  add(footer);
  footerContent->configureFooterButton("Next", 148);

  harness.show(g.screen);
  // Paired with removeThemeObservers() at the end of each run in the test.
  ThemeUtility::addThemeObservers(g.screen->view());
  harness.settle();
  // As a taken medication dose shows it once its row is filled in: "mark as not taken" with its
  // picture, on red.
  green->configure(std::string("Mark as not taken"), true, platform::ui::imageNamed("Unconsumed"),
                   hex("#BF1919"), nullptr);
  harness.settle();
  // Brings the goal bar up to date now that the shown screen has settled.
  goal->updateProgress();
  harness.settle();
  // Each direct subview keeps its size and its distance from the edge but changes sides: on a root
  // 400 wide, x 8 with width 170 becomes 400 - 178 = 222. The carousel moves as one piece, so the
  // order of its pages has to come from GalleryPages instead.
  if (g.rightToLeft) {
    const double width = root.bounds().width();
    for (auto& view : std::vector<std::shared_ptr<platform::ui::View>>(root.subviews())) {
      auto f = view->frame();
      view->setFrame(Rect(width - f.maxX(), f.minY(), f.width(), f.height()));
    }
    harness.settle();
  }
}

// Draws the gallery once per direction, each time in a new harness, writes the PNG and then
// measures the same screen. Settings made through static calls are not tied to the harness, so
// each run makes them before build() and takes them back at its end.
TEST(ComponentGalleryTest, EveryComponentDrawsOnAPhoneEitherWay) {
  auto folder = platform::testing::fixturesFolder().parent_path() / "gallery";
  ASSERT_TRUE(platform::files::createDirectories(folder));
  const std::pair<bool, const char*> runs[] = {{false, "ComponentGallery.png"},
                                               {true, "ComponentGalleryRightToLeft.png"}};
  for (auto [rtl, file] : runs) {
    platform::ui::AppHarness harness("phone");
    registerViewClasses(platform::ui::ClassRegistry::shared());
    // Translates the one key used by the first label and hands other keys back unchanged.
    platform::ui::Storyboard::setLocalizer([](const std::string& key) {
      return key == "gallery_default_label" ? std::string("DefaultLabel, translated") : key;
    });
    // Has to come before build(), so that the views are created under this direction.
    if (rtl)
      platform::ui::View::setDefaultSemanticContentAttribute(
          platform::ui::SemanticContentAttribute::forceRightToLeft);
    Gallery gallery;
    gallery.rightToLeft = rtl;
    build(gallery, harness);
    auto written = platform::ui::snapshot(folder / file);
    ASSERT_TRUE(written) << written.error();
    // Every text shows whole.
    for (const auto& finding : platform::ui::auditScreen())
      EXPECT_NE(finding.kind, platform::ui::AuditKind::clippedText)
          << finding.view << ": " << finding.detail;
    // Drawn at one pixel per point, so the frame coordinates from build() can serve as pixel
    // positions below.
    auto image = platform::ui::snapshotImage(1);
    ASSERT_TRUE(image);
    // The background label's day colour shows in the picture.
    auto pixel = image->pixel(rtl ? image->pixelWidth() - 1 - 170 : 170, 100);
    // Pixel columns count from 0, so the mirror of column 170 is width - 1 - 170, which still
    // falls inside the mirrored banner.
    ASSERT_TRUE(pixel);
    EXPECT_EQ(*pixel, (platform::graphics::Pixel{0x00, 0x58, 0x9A, 255}));
    // Its text stands clear of the background's ends.
    const auto text = gallery.banner->drawnTextRect();
    // In the banner's own coordinates: with a width of 170 the text has to lie between 4 and 166.
    EXPECT_GE(text.minX(), 4) << "text from " << text.minX();
    EXPECT_LE(text.maxX(), gallery.banner->bounds().width() - 4) << "text to " << text.maxX();
    // Read from the leading side, as its user reads: the first column before the second, the
    // first page of the carousel before the second one in its middle, and the second dot lit.
    auto root = gallery.screen->view();
    // Distance from the side where reading starts. On a root 400 wide, x 300 counts as 100 right
    // to left, so one less-than comparison serves both directions.
    auto leading = [&](double x) { return rtl ? root->bounds().width() - x : x; };
    // Dots and cells live in nested views with their own coordinates, so their bounds are
    // converted to the root's before they are compared.
    auto middle = [&](platform::ui::View& view) {
      return leading(view.convertRectTo(view.bounds(), root.get()).midX());
    };
    // Null when no label carries the text; the test asserts on that before measuring.
    auto captionNamed = [&](const std::string& text) -> std::shared_ptr<platform::ui::Label> {
      for (auto& label : root->descendants<platform::ui::Label>())
        if (label->text() == text)
          return label;
      return nullptr;
    };
    auto firstColumn = captionNamed("Labels");
    auto secondColumn = captionNamed("Page control and carousel");
    ASSERT_TRUE(firstColumn && secondColumn);
    EXPECT_LT(middle(*firstColumn), middle(*secondColumn));
    // Goes from page number to item number and asks the carousel for the cell showing it, in
    // section 0.
    auto pageShown = [&](int page) -> std::shared_ptr<platform::ui::View> {
      auto item = gallery.pages->pageOf(page);  // the mapping is its own inverse
      return gallery.carousel->cellForItem({0, item});
    };
    auto first = pageShown(0);
    auto second = pageShown(1);
    ASSERT_TRUE(first && second);
    EXPECT_NEAR(middle(*second), middle(*gallery.carousel), 1) << "the second page is centred";
    EXPECT_LT(middle(*first), middle(*second)) << "the first page comes before it";
    // Asserted before the first three dots are indexed.
    ASSERT_EQ(gallery.pageControl->views.size(), size_t(kPages));
    EXPECT_LT(middle(*gallery.pageControl->views[0]), middle(*gallery.pageControl->views[1]));
    EXPECT_LT(middle(*gallery.pageControl->views[1]), middle(*gallery.pageControl->views[2]));
    // The direction has to go back to unspecified here: the right-to-left run is the last one, and
    // tests that follow in the same process would otherwise inherit it.
    ThemeUtility::removeThemeObservers(gallery.screen->view());
    platform::ui::Storyboard::setLocalizer(nullptr);
    platform::ui::View::setDefaultSemanticContentAttribute(
        platform::ui::SemanticContentAttribute::unspecified);
  }
}

}  // namespace
}  // namespace apptest::componentgallerytest
