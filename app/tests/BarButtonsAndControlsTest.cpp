// Bar buttons, small controls, the page control and the carousel layout: sizes from content,
// insets by direction, the wrapped navigation title, the add-or-edit modes, the radio picture,
// bars of the page control and taps on them, the carousel's side-item effect, spacing, resting
// place, scrolling and mirroring.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>

#include "platform/ui/AppHarness.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/Storyboard.h"
#include "screen/BaseViewController.h"
#include "ui/BarButtons.h"
#include "ui/CarouselFlowLayout.h"
#include "ui/ColorHelpers.h"
#include "ui/CustomPageControlView.h"
#include "ui/LabelTextHelpers.h"
#include "ui/SmallControls.h"
#include "ui/ThemedViewSupport.h"
#include "ui/ViewClasses.h"
#include "ui/WQFonts.h"

namespace apptest::barbuttonsandcontrolstest {
namespace {

using namespace vantaline;
using platform::graphics::Color;
using platform::ui::Rect;

// Gives each test a fresh harness and a known global state. Class registration, the localizer and
// the default direction are set through static calls or a shared registry, so they outlive a
// single test. SetUp puts the first two in place, and TearDown clears the localizer and the
// direction even when an ASSERT leaves a test early.
class BarButtonsAndControlsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    registerViewClasses(platform::ui::ClassRegistry::shared());
    // Only two keys have a translation and any other key comes back unchanged. This lets a test
    // pass literal text such as " Edit" as a title key and expect the same characters back.
    platform::ui::Storyboard::setLocalizer([](const std::string& key) {
      if (key == "add_goal")
        return std::string("Add goal");
      if (key == "edit_goal")
        return std::string("Edit goal");
      return key;
    });
  }
  void TearDown() override {
    platform::ui::Storyboard::setLocalizer(nullptr);
    platform::ui::View::setDefaultSemanticContentAttribute(
        platform::ui::SemanticContentAttribute::unspecified);
  }
  // Off means unspecified rather than forced left to right, the same value TearDown restores. The
  // setting is a default for views in general, so tests switch it before they build the button
  // they check.
  static void rightToLeft(bool on) {
    platform::ui::View::setDefaultSemanticContentAttribute(
        on ? platform::ui::SemanticContentAttribute::forceRightToLeft
           : platform::ui::SemanticContentAttribute::unspecified);
  }

  // googletest builds a new fixture object for each test, so no screen shown in one test is
  // carried over to the next through this member.
  platform::ui::AppHarness harness;
};

// The expected width is picture plus title plus a margin. The margin is 20 with the 5 point inset
// and 10 when the content is centred and the insets are 0. Right to left only changes the sign of
// the inset, never the width.
TEST_F(BarButtonsAndControlsTest, ABarButtonSizesItselfToImageAndTitle) {
  auto image = platform::ui::imageNamed("SyncIcon");
  ASSERT_TRUE(image);
  double w = image->size().width;
  struct Case {
    bool centred;
    bool rtl;
    double inset;
    double margin;
  };
  const Case cases[] = {
      {false, false, 5, 20}, {false, true, -5, 20}, {true, false, 0, 10}, {true, true, 0, 10}};
  for (const auto& c : cases) {
    rightToLeft(c.rtl);
    // The frame starts with no size at a non-zero origin, which shows that sizing sets the width
    // and the height of 28 but leaves the button where it was placed.
    CustomBarButton button(Rect(7, 3, 0, 0));
    button.setImage(std::string("SyncIcon"));
    button.setContentCenter(c.centred);
    button.setTitle("Report");
    // Measured with the font the button is expected to use. A change of the button's font or size
    // has to be repeated here, or the widths no longer agree.
    double t = themedviews::textWidth("Report", fontNamed("Lato-Bold", 12));
    EXPECT_DOUBLE_EQ(button.frame().size.width, w + t + c.margin) << c.centred << c.rtl;
    EXPECT_EQ(button.frame().size.height, 28);
    EXPECT_EQ(button.frame().origin, (platform::ui::Point{7, 3}));
    EXPECT_EQ(button.imageEdgeInsets.right, c.inset);
    EXPECT_EQ(button.titleEdgeInsets.left, c.inset);
    EXPECT_EQ(button.titleForState(platform::ui::ControlState::normal), "Report")
        << "shown as given";
  }
  rightToLeft(false);
  CustomBarButton titleOnly;
  // A name with no picture behind it adds nothing to the width: what remains is the text plus the
  // uncentred margin of 20.
  titleOnly.setImage(std::string("NoSuchPicture"));
  titleOnly.setTitle("Help");
  EXPECT_DOUBLE_EQ(titleOnly.frame().size.width,
                   themedviews::textWidth("Help", fontNamed("Lato-Bold", 12)) + 20);

  CustomBarButton mirrored;
  mirrored.setImage(std::string("SyncIcon"));
  mirrored.setContentRightToLeft(true);
  // The content is turned round by a transform that negates x, so the frame and insets are not
  // what this checks. The same call is followed by a 14 point title font in place of 12.
  EXPECT_EQ(mirrored.transform(), platform::ui::AffineTransform::scale(-1, 1));
  EXPECT_EQ(mirrored.titleLabel()->font(), fontNamed("Lato-Bold", 14));

  CustomRightImageBarButton link;
  link.setTitle("Website");
  EXPECT_DOUBLE_EQ(link.frame().size.width,
                   themedviews::textWidth("Website", fontNamed("Lato-Bold", 15)) + 20);
  // The theme's external-link picture takes its room beside the title, 5 points clear of it,
  // either way.
  auto externalLink = platform::ui::imageNamed("ExternalLink");
  ASSERT_TRUE(externalLink);
  // The picture's width joins the sum once the theme is applied, although the title was set first,
  // so applyTheme has to bring the size up to date as well.
  for (bool rtl : {false, true}) {
    rightToLeft(rtl);
    CustomRightImageBarButton themed;
    themed.setTitle("Website");
    themed.applyTheme();
    EXPECT_DOUBLE_EQ(themed.frame().size.width,
                     externalLink->size().width +
                         themedviews::textWidth("Website", fontNamed("Lato-Bold", 15)) + 20);
    themed.layoutIfNeeded();
    // These frames are in the button's own coordinates, before any transform. Left to right the
    // picture lies left of the title here, while on screen it appears on the right, as the test of
    // the drawn link button finds after converting to the root view.
    const auto title = themed.titleLabel()->frame(), picture = themed.imageView()->frame();
    EXPECT_NEAR(rtl ? picture.minX() - title.maxX() : title.minX() - picture.maxX(), 5, 0.5)
        << "rtl " << rtl;
  }
  rightToLeft(false);
}

TEST_F(BarButtonsAndControlsTest, OnlyTheSharePictureIsMirroredRightToLeft) {
  // Images are compared by their encoded bytes. No image becomes empty data, so a missing picture
  // shows up as a failed comparison instead of reading an empty optional.
  auto png = [](const std::optional<platform::graphics::Image>& image) {
    return image ? image->pngData().value() : platform::Data();
  };
  for (const char* name : {"Share", "SyncIcon"}) {
    auto picture = platform::ui::imageNamed(name);
    ASSERT_TRUE(picture);
    auto mirrored = themedviews::horizontallyFlipped(*picture);
    // Checks the flip helper itself before its result serves as the expected picture: column 0 of
    // the copy must be the last column of the source, taken on row 20.
    EXPECT_EQ(mirrored.pixel(0, 20), picture->pixel(picture->pixelWidth() - 1, 20));
    for (bool rtl : {false, true}) {
      rightToLeft(rtl);
      CustomBarButton button;
      button.setImage(std::string(name));
      // True for one of the four combinations only. The other three must show the source picture
      // unchanged, so a button that flipped every picture right to left would fail on SyncIcon.
      bool flips = rtl && std::string(name) == "Share";
      EXPECT_EQ(png(button.imageForState(platform::ui::ControlState::normal)),
                png(flips ? mirrored : *picture))
          << name << " rtl " << rtl;
      EXPECT_TRUE(button.imageView()->isTemplate);
    }
  }
}

TEST_F(BarButtonsAndControlsTest, TheLinkButtonDrawsAsItsOwnMirrorRightToLeft) {
  // As drawn: left to right the picture stands right of the title with its arrow up and to the
  // right; right to left it stands left of the title with its arrow up and to the left, the way
  // the share picture beside it points.
  for (bool rtl : {false, true}) {
    rightToLeft(rtl);
    auto screen = std::make_shared<BaseViewController>();
    screen->loadViewIfNeeded();
    // A plain white ground makes the ink count below meaningful, since anything clearly darker
    // than white inside the picture's rectangle then belongs to the picture.
    screen->view()->setBackgroundColor(Color::whiteColor());
    auto link = std::make_shared<CustomRightImageBarButton>(Rect(100, 200, 0, 0));
    link->setTitle("Website");
    link->applyTheme();
    screen->view()->addSubview(link);
    harness.show(screen);
    // Layout has to be finished before the rectangles are read, because the link starts at zero
    // size and both the positions and the snapshot depend on its final frame.
    harness.settle();
    const auto root = screen->view().get();
    // Converting to the root view takes in the transforms on the way, so these rectangles say
    // where title and picture really appear. Their plain frames would not.
    const auto title = link->titleLabel()->convertRectTo(link->titleLabel()->bounds(), root);
    const auto picture = link->imageView()->convertRectTo(link->imageView()->bounds(), root);
    if (rtl)
      EXPECT_LE(picture.maxX(), title.minX() + 0.5) << "picture left of the title";
    else
      EXPECT_GE(picture.minX(), title.maxX() - 0.5) << "picture right of the title";
    // Taken at scale 1 so that one pixel stands for one point, and the rectangles above can be
    // used directly as pixel indexes.
    auto image = platform::ui::snapshotImage(1);
    ASSERT_TRUE(image) << image.error();
    // Where the picture's upper third is inked: the arrow's head leans the way the title reads.
    double inked = 0, sumX = 0;
    const int x0 = static_cast<int>(picture.minX()), y0 = static_cast<int>(picture.minY());
    const int w = static_cast<int>(picture.width()), h = static_cast<int>(picture.height());
    // The lean must pass 1 point to either side of the middle, which a picture only a few pixels
    // wide could not show reliably.
    ASSERT_GT(w, 4);
    for (int y = y0; y < y0 + h / 3; ++y)
      for (int x = x0; x < x0 + w; ++x)
        if (auto p = image->pixel(x, y); p && p->red + p->green + p->blue < 3 * 160) {
          inked += 1;
          // Adding 0.5 takes the middle of the pixel, so ink spread evenly over the width averages
          // exactly w / 2 and gives a lean of 0.
          sumX += x - x0 + 0.5;
        }
    ASSERT_GT(inked, 0) << "rtl " << rtl;
    // Positive means the ink sits right of the middle. With a width of 12 and ink evenly in
    // columns 8 to 11, the mean is 10 and the lean is 4.
    const double lean = sumX / inked - w / 2.0;
    if (rtl)
      EXPECT_LT(lean, -1) << "the arrow points left";
    else
      EXPECT_GT(lean, 1) << "the arrow points right";
  }
  rightToLeft(false);
}

TEST_F(BarButtonsAndControlsTest, ANavigationColourWrapsTheTitleOnceBetweenWords) {
  const double screenWidth = platform::ui::Screen::main().bounds().size.width;
  // Sets the colour and the title width before the title, then reads back the title the button
  // stored. Two lines are allowed in each case, even when the title gets no break.
  auto wrapped = [&](const std::string& title, std::optional<double> titleWidth) {
    CustomBarButton button;
    button.navigationRightBarButtonColor = colorFromHexString("#FFFFFF", 1);
    button.navigationBarTitleWidth = titleWidth;
    button.setTitle(title);
    EXPECT_EQ(button.titleLabel()->numberOfLines(), 2);
    return button.titleForState(platform::ui::ControlState::normal).value_or("");
  };
  // A single word offers no place for a break, so it comes back as it was.
  EXPECT_EQ(wrapped("Add", screenWidth - 200), "Add");
  // The wrapping width is 30 + 20: the break falls before the word that no longer fits.
  EXPECT_EQ(wrapped("Add reminder", screenWidth - 60), "Add\n reminder");
  std::string longTitle = "Add care team member now";
  std::string shown = wrapped(longTitle, screenWidth - 60);
  size_t breakAt = shown.find('\n');
  ASSERT_NE(breakAt, std::string::npos);
  EXPECT_EQ(shown.find('\n', breakAt + 1), std::string::npos) << "one break";
  // Taking the break out must give the title back character for character, which proves that
  // nothing was dropped or swapped.
  EXPECT_EQ(shown.substr(0, breakAt) + shown.substr(breakAt + 1), longTitle);
  // Because the break is inserted before a blank, its index in the shown text is the index of that
  // blank in the original. If "Add care" were the part that fits, both would be 8.
  EXPECT_EQ(longTitle[breakAt], ' ') << "the break falls between words";
  // The words before the break fit the wrapping width; the next word does not.
  platform::ui::Label probe(Rect(0, 0, 50, 28));
  probe.setText(longTitle);
  // A label of the wrapping width serves as an independent measure: the count of characters it can
  // show on its line has to equal the position of the break.
  EXPECT_EQ(visibleTextLength(probe), breakAt);
  EXPECT_EQ(wrapped(longTitle, std::nullopt), longTitle) << "no title width: no wrapping";
}

TEST_F(BarButtonsAndControlsTest, AddOrEditModesAndTheRadioPicture) {
  CustomAddOrEditButton button;
  button.setTitle("From the scene");
  EXPECT_EQ(button.currentTitle(), "From the scene") << "no add title keeps the scene's";
  button.setAddTitle(std::string("add_goal"));
  auto title = button.attributedTitleForState(platform::ui::ControlState::normal);
  ASSERT_TRUE(title);
  EXPECT_EQ(title->string(), "Add goal");
  // From here on the button stays in edit mode, so each later setEditTitle shows up in the
  // attributed title at once.
  button.setIsAdd(false);
  EXPECT_EQ(button.attributedTitleForState(platform::ui::ControlState::normal)->string(),
            "Add goal")
      << "edit mode without an edit title leaves the add title";
  button.setEditTitle(std::string("edit_goal"));
  EXPECT_EQ(button.attributedTitleForState(platform::ui::ControlState::normal)->string(),
            "Edit goal");
  // Only the words are underlined: no line under the gap a title keeps beside its picture.
  struct Underlined {
    const char* title;
    std::string marks;  // per character: '_' underlined, ' ' not
  };
  // The cases cover a blank before, a blank after, blanks on both sides and nothing but blanks.
  // The blank inside "Sync all" is underlined like the letters; only the outer ones stay bare.
  for (const auto& c : {Underlined{" Edit", " ____"}, Underlined{"Edit ", "____ "},
                        Underlined{"  Sync all ", "  ________ "}, Underlined{"  ", "  "}}) {
    button.setEditTitle(std::string(c.title));
    auto drawn = button.attributedTitleForState(platform::ui::ControlState::normal);
    ASSERT_TRUE(drawn);
    EXPECT_EQ(drawn->string(), c.title) << "the title keeps its blanks";
    // Spreads the runs out to one mark per character, so the check doesn't depend on how the text
    // is split into runs. It counts bytes, which equals characters because these titles are plain
    // ASCII.
    std::string marks;
    for (const auto& run : drawn->runs())
      marks += std::string(run.text.size(), run.attributes.underline ? '_' : ' ');
    EXPECT_EQ(marks, c.marks) << "\"" << c.title << "\"";
  }
  button.setShowUnderline(false);
  button.setDefaultFont(false);
  // With underline and default font both off, the colour is still supplied, so the switches work
  // separately from it.
  auto attributes = button.titleAttributes();
  EXPECT_FALSE(attributes.underline);
  EXPECT_FALSE(attributes.font.has_value());
  EXPECT_EQ(attributes.foregroundColor, colorFromHexString("#0168B5", 1));

  auto radio = std::make_shared<CustomRadioButton>(Rect(0, 0, 24, 24));
  radio->setSelect(false);
  // The control's selected state and the isSelect field are two different things. After
  // setSelect(false) the state is still on, and the picture shows which value was passed.
  EXPECT_TRUE(radio->isSelected());
  auto png = [](const std::optional<platform::graphics::Image>& image) {
    return image ? image->pngData().value() : platform::Data();
  };
  EXPECT_EQ(png(radio->currentImage()), png(platform::ui::imageNamed("RadioButtonUnSelect")))
      << "selected state, unselected picture";
  // Writing the field alone is followed by a direct layoutSubviews call, because that is where the
  // picture is chosen again from isSelect.
  radio->isSelect = true;
  radio->layoutSubviews();
  EXPECT_EQ(png(radio->currentImage()), png(platform::ui::imageNamed("RadioButtonSelect")));
}

TEST_F(BarButtonsAndControlsTest, ThePageControlBuildsEqualBarsThatReportTheirPage) {
  auto screen = std::make_shared<BaseViewController>();
  screen->loadViewIfNeeded();
  auto control = std::make_shared<CustomPageControlView>(Rect(20, 300, 200, 20));
  screen->view()->addSubview(control);
  control->numberOfPages = 3;
  // Builds the bars once before the control is on screen, to show that an early call works and
  // leaves the corners square.
  control->reloadPages();
  EXPECT_EQ(control->stackView->arrangedSubviews()[0]->layer()->cornerRadius, 0)
      << "built before layout";
  harness.show(screen);
  // The second call must replace the first set of bars: the counts below expect 3, not 6.
  control->reloadPages();
  harness.settle();
  ASSERT_EQ(control->views.size(), 3u);
  EXPECT_EQ(control->stackView->arrangedSubviews().size(), 3u);
  // Two gaps of 32 leave 136 of the 200 points, so each bar is 45.33 wide. Bars therefore start
  // 45.33 + 32 = 77.33 apart, the third at 154.67.
  const double xs[] = {0, 77.33, 154.67};
  for (size_t i = 0; i < 3; ++i) {
    auto& bar = control->views[i];
    auto cell = bar->superview();
    // Each bar sits inside a cell of the stack, so its place in the control is the sum of both
    // origins. The bar is 1 point high and centred in the control's height of 20, hence a middle
    // of 10.
    Rect inControl(cell->frame().origin.x + bar->frame().origin.x,
                   cell->frame().origin.y + bar->frame().origin.y, bar->frame().size.width,
                   bar->frame().size.height);
    EXPECT_NEAR(inControl.origin.x, xs[i], 0.01) << i;
    EXPECT_NEAR(inControl.size.width, (200 - 2 * 32) / 3.0, 0.01);
    EXPECT_EQ(inControl.size.height, 1);
    EXPECT_NEAR(inControl.midY(), 10, 1e-9);
  }
  std::vector<int> tapped;
  control->tapEvent = [&](int page) { tapped.push_back(page); };
  // The tap goes to the third arranged view rather than to the thin bar inside it, and the page
  // reported counts from 0.
  ASSERT_TRUE(harness.tap(control->stackView->arrangedSubviews()[2]));
  EXPECT_EQ(tapped, std::vector<int>{2});
  control->numberOfPages = 0;
  control->reloadPages();
  EXPECT_TRUE(control->views.empty());
}

// A collection view of n items showing the carousel.
class CarouselItems : public platform::ui::CollectionViewDataSource {
 public:
  explicit CarouselItems(int n) : n_(n) {}
  int numberOfItemsInSection(platform::ui::CollectionView&, int) override { return n_; }
  std::shared_ptr<platform::ui::CollectionViewCell> cellForItemAt(
      platform::ui::CollectionView& view,
      platform::ui::IndexPath ip) override {
    // The identifier has to be registered with the view before its first layout asks for cells,
    // which carousel() and the interface file test both do.
    return view.dequeueReusableCell("CarouselCollectionViewCell", ip);
  }

 private:
  int n_;
};

// Holds shared ownership of all three objects, so the data source lives as long as the test uses
// the view, whatever kind of reference the view itself keeps.
struct Carousel {
  std::shared_ptr<CarouselFlowLayout> layout;
  std::shared_ptr<platform::ui::CollectionView> view;
  std::shared_ptr<CarouselItems> items;
};

// Builds a horizontal carousel of 200 by 300 items in a 300 by 400 view. Animation and item size
// are set before the first layout, since spacing and insets are worked out from them at that
// point.
Carousel carousel(int n,
                  std::string from = "WelcomeViewController",
                  std::optional<CarouselFlowLayoutAnimation> animation = std::nullopt) {
  Carousel c;
  c.layout = std::make_shared<CarouselFlowLayout>(std::move(from));
  if (animation)
    c.layout->animationMode = *animation;
  c.layout->scrollDirection = platform::ui::ScrollDirection::horizontal;
  c.layout->itemSize = {200, 300};
  c.view = std::make_shared<platform::ui::CollectionView>(Rect(0, 0, 300, 400), c.layout);
  c.view->registerCellClass("CarouselCollectionViewCell", "CarouselCollectionViewCell");
  c.items = std::make_shared<CarouselItems>(n);
  c.view->setDataSource(c.items);
  // Runs the first layout here, so callers can read the computed spacing, insets and page length
  // straight away.
  c.view->layoutIfNeeded();
  return c;
}

TEST_F(BarButtonsAndControlsTest, TheCarouselFadesShrinksAndLiftsItemsByDistance) {
  auto c = carousel(5);
  // An item shrunk to 0.7 loses 0.3 of its width, 0.15 on each side. For 200 points that is 30,
  // and the negative spacing pulls the neighbour in by as much.
  EXPECT_NEAR(c.layout->minimumLineSpacing, -0.15 * 200, 1e-9) << "fixed 0 with scale 0.7";
  // The insets centre the first item in the view: (300 - 200) / 2 = 50 across and (400 - 300) / 2
  // = 50 down.
  EXPECT_EQ(c.layout->sectionInset.left, 50);
  EXPECT_EQ(c.layout->sectionInset.top, 50);
  EXPECT_EQ(c.view->decelerationRate, platform::ui::ScrollView::decelerationRateFast);
  // The distance from one item's centre to the next, 200 - 30 = 170. The effect uses the same
  // length as the distance at which an item is fully faded.
  double page = c.layout->pageLength();
  EXPECT_EQ(page, 170);
  struct Case {
    double offset;
    int item;
    double alpha;
    double scale;
    int z;
  };
  // At offset 0 item 0 is in the middle, item 1 is 170 away and item 2 is 340, yet both side items
  // look alike because the distance is capped at one page. At offset 85 item 0 is half a page off,
  // so alpha is 0.6 + 0.5 * 0.4 = 0.8 and scale 0.85.
  const Case cases[] = {
      {0, 0, 1, 1, 10}, {0, 1, 0.6, 0.7, 6}, {0, 2, 0.6, 0.7, 6}, {85, 0, 0.8, 0.85, 8}};
  for (const auto& k : cases) {
    c.view->setContentOffset({k.offset, 0});
    auto all = c.layout->layoutAttributesForElementsInRect(Rect(0, 0, 2000, 400));
    ASSERT_GT(all.size(), size_t(k.item));
    auto& a = all[k.item];
    EXPECT_NEAR(a.alpha, k.alpha, 1e-9) << k.offset << " " << k.item;
    EXPECT_NEAR(a.transform.a, k.scale, 1e-9);
    EXPECT_NEAR(a.transform.d, k.scale, 1e-9);
    EXPECT_EQ(a.zIndex, k.z);
  }
  c.view->setContentOffset({0, 0});
  c.view->layoutIfNeeded();
  EXPECT_EQ(c.layout->centeredItemIndex(), 0);

  // No room between items: the ratio is 1 at the middle and 0 elsewhere, never NaN.
  c.layout->itemSize = {0, 0};
  c.layout->minimumLineSpacing = 0;
  platform::ui::CollectionViewLayoutAttributes middle, aside;
  // Frames without size have their centre at their origin. At offset 0 the view's middle is x =
  // 150, so one item lies exactly there and the other 110 points to the left.
  middle.frame = Rect(150, 200, 0, 0);
  aside.frame = Rect(40, 200, 0, 0);
  c.layout->applySideItemEffect(middle);
  c.layout->applySideItemEffect(aside);
  EXPECT_EQ(middle.alpha, 1);
  EXPECT_EQ(middle.zIndex, 10);
  EXPECT_EQ(aside.alpha, 0.6);
  EXPECT_EQ(aside.zIndex, 6);
}

// The turning side items: one page or more away an item is turned by the whole angle, drawn flat
// as half its width (the cosine of 60 degrees) at its full height; halfway by half the angle. The
// spacing counts a fully turned item as a fully shrunk one.
TEST_F(BarButtonsAndControlsTest, TheTurningCarouselTurnsItemsAwayByDistance) {
  auto c = carousel(5, "WelcomeViewController",
                    CarouselFlowLayoutAnimation::rotation(std::numbers::pi / 3, 0.5, 10));
  // Turned by 60 degrees an item shows half its width and so loses a quarter on each side: 0.25 *
  // 200 = 50. The page length becomes 200 - 50 = 150.
  EXPECT_NEAR(c.layout->minimumLineSpacing, -0.25 * 200, 1e-9) << "fixed 0, turned to half";
  EXPECT_EQ(c.layout->pageLength(), 150);
  struct Case {
    double offset;
    int item;
    double alpha;
    double width;
    int z;
    double shift;
  };
  // In the last case item 0 is half a page away: the angle is 30 degrees, the shift 5 and alpha
  // 0.75. The z index is ten times alpha cut to a whole number, so 7.5 gives 7.
  const Case cases[] = {{0, 0, 1, 1, 10, 0},
                        {0, 1, 0.5, 0.5, 5, 10},
                        {75, 0, 0.75, std::cos(std::numbers::pi / 6), 7, 5}};
  for (const auto& k : cases) {
    SCOPED_TRACE(testing::Message() << k.offset << " " << k.item);
    c.view->setContentOffset({k.offset, 0});
    // The qualified call runs the plain flow layout without the carousel's effect. Its frames are
    // the reference from which the vertical shift is measured.
    auto plain = c.layout->CollectionViewFlowLayout::layoutAttributesForElementsInRect(
        Rect(0, 0, 2000, 400));
    auto all = c.layout->layoutAttributesForElementsInRect(Rect(0, 0, 2000, 400));
    ASSERT_GT(all.size(), size_t(k.item));
    ASSERT_EQ(plain.size(), all.size());
    const auto& a = all[k.item];
    EXPECT_NEAR(a.alpha, k.alpha, 1e-9);
    EXPECT_NEAR(a.transform.a, k.width, 1e-9);
    EXPECT_NEAR(a.transform.d, 1, 1e-9) << "the height is kept";
    EXPECT_NEAR(a.transform.b, 0, 1e-9);
    EXPECT_EQ(a.zIndex, k.z);
    EXPECT_NEAR(a.frame.origin.y - plain[k.item].frame.origin.y, k.shift, 1e-9);
  }
}

TEST_F(BarButtonsAndControlsTest, TheCarouselRestsOnAnItemAndScrollsByPages) {
  auto c = carousel(5);
  // Only the scrolling axis is adjusted; the 7 must come back untouched. The goal's middle at 250
  // is 100 from item 0 and 70 from item 1.
  auto rest = c.layout->targetContentOffset({100, 7}, {0, 0});
  // Item 0's centre is at 150, item 1's at 150 + 170 = 320; the goal 100 + 150 lies nearest item 1.
  EXPECT_EQ(rest, (platform::ui::Point{320 - 150, 7}));
  // With the view's own paging on, the layout must leave the proposed offset alone.
  c.view->isPagingEnabled = true;
  EXPECT_EQ(c.layout->targetContentOffset({100, 7}, {0, 0}), (platform::ui::Point{100, 7}));
  c.view->isPagingEnabled = false;

  c.layout->scrollToItem(2, true);
  // Item 2 lies two pages along: 2 * 170 = 340.
  EXPECT_EQ(c.view->contentOffset().x, 340);
  EXPECT_TRUE(c.view->lastOffsetChangeAnimated());
  // Half a point short of the target, so the scroll is made without animation even though the
  // caller asks for it.
  c.view->setContentOffset({339.5, 0});
  c.layout->scrollToItem(2, true);
  EXPECT_FALSE(c.view->lastOffsetChangeAnimated()) << "a move of a point or less";

  // This is a separate default from the semantic attribute, and TearDown doesn't reset it. The
  // test has to set it back itself at the end, or later tests would run mirrored.
  platform::ui::View::setDefaultLayoutDirection(
      platform::ui::UserInterfaceLayoutDirection::rightToLeft);
  EXPECT_TRUE(c.layout->flipsHorizontallyInOppositeLayoutDirection());
  EXPECT_EQ(c.layout->developmentLayoutDirection(),
            platform::ui::UserInterfaceLayoutDirection::rightToLeft);
  // Created under the same right to left default, this layout still reports left to right and
  // doesn't flip, so the choice depends on how the layout was made and not on the default alone.
  auto other = CarouselFlowLayout::fromInterfaceFile();
  EXPECT_FALSE(other->flipsHorizontallyInOppositeLayoutDirection());
  EXPECT_EQ(other->developmentLayoutDirection(),
            platform::ui::UserInterfaceLayoutDirection::leftToRight);
  platform::ui::View::setDefaultLayoutDirection(
      platform::ui::UserInterfaceLayoutDirection::leftToRight);
}

// A carousel laid out in an interface file: the collection view gets the layout the file names,
// with the carousel's defaults under the file's own flow values, and it works as a carousel (the
// spacing worked out on the first layout, the centred item whole) that never mirrors.
TEST_F(BarButtonsAndControlsTest, ACarouselFromAnInterfaceFileTakesItsDefaultsThenTheFilesValues) {
  // The spacing of 12 and the uneven insets differ from anything the carousel would compute, so
  // the checks can tell the file's values from the computed ones.
  auto nib = platform::ui::Storyboard::parse(R"({"scenes": {"Cards": {"nib": true,
      "view": {"id": "root", "class": "View", "frame": [0, 0, 300, 400], "subviews": [
        {"id": "cards", "class": "CollectionView", "frame": [0, 0, 300, 400], "tag": 7,
         "layout": {"class": "CarouselFlowLayout", "scrollDirection": "horizontal",
                    "itemSize": [200, 300], "minimumLineSpacing": 12,
                    "minimumInteritemSpacing": 4, "sectionInset": [1, 2, 3, 4]}}]}}}})",
                                             "Cards");
  ASSERT_TRUE(nib) << nib.error().description();
  std::shared_ptr<platform::ui::View> root;
  ASSERT_NO_THROW(root = (*nib)->instantiateNib("Cards", nullptr));
  ASSERT_TRUE(root);
  // The view is found by the tag given in the file. The casts return null when the class is not
  // the one expected, and the ASSERTs then stop before anything is read through them.
  auto view = std::dynamic_pointer_cast<platform::ui::CollectionView>(root->viewWithTag(7));
  ASSERT_TRUE(view) << "the file's collection view";
  auto layout = std::dynamic_pointer_cast<CarouselFlowLayout>(view->collectionViewLayout());
  ASSERT_TRUE(layout) << "the layout the file names";
  EXPECT_TRUE(layout->from.empty());
  EXPECT_EQ(layout->state, LayoutState{});
  EXPECT_EQ(layout->spacingMode.kind, CarouselFlowLayoutSpacingMode::Kind::fixed);
  EXPECT_EQ(layout->spacingMode.value, 0);
  EXPECT_EQ(layout->animationMode.sideItemScaleX, 0.7);
  EXPECT_EQ(layout->animationMode.sideItemAlpha, 0.6);
  EXPECT_EQ(layout->scrollDirection, platform::ui::ScrollDirection::horizontal);
  EXPECT_EQ(layout->itemSize, (platform::ui::Size{200, 300}));
  EXPECT_EQ(layout->minimumLineSpacing, 12);
  EXPECT_EQ(layout->minimumInteritemSpacing, 4);
  EXPECT_EQ(layout->sectionInset, (platform::ui::EdgeInsets{1, 2, 3, 4}));

  view->registerCellClass("CarouselCollectionViewCell", "CarouselCollectionViewCell");
  auto items = std::make_shared<CarouselItems>(4);
  view->setDataSource(items);
  view->layoutIfNeeded();
  // The file's 12 held only until now: the first layout replaces it, and the file's insets, with
  // the computed values for items of 200 by 300.
  EXPECT_NEAR(layout->minimumLineSpacing, -0.15 * 200, 1e-9) << "worked out at the first layout";
  EXPECT_EQ(layout->sectionInset.left, 50);
  auto all = layout->layoutAttributesForElementsInRect(Rect(0, 0, 2000, 400));
  ASSERT_GE(all.size(), 2u);
  EXPECT_EQ(all[0].alpha, 1);
  EXPECT_NEAR(all[1].alpha, 0.6, 1e-9);
  platform::ui::View::setDefaultLayoutDirection(
      platform::ui::UserInterfaceLayoutDirection::rightToLeft);
  // Asked while the default is right to left, since the answer would prove nothing under left to
  // right. The default is put back just after, for the tests that follow.
  EXPECT_FALSE(layout->flipsHorizontallyInOppositeLayoutDirection());
  platform::ui::View::setDefaultLayoutDirection(
      platform::ui::UserInterfaceLayoutDirection::leftToRight);
}

// Uses plain TEST, because the defaults need neither a screen nor registered classes. No
// collection view is attached, so the remembered size is still 0 by 0.
TEST(CarouselDefaultsTest, AnInterfaceFilesLayoutStartsFromTheFixedDefaults) {
  auto layout = CarouselFlowLayout::fromInterfaceFile();
  EXPECT_TRUE(layout->from.empty());
  EXPECT_EQ(layout->state.size.width, 0);
  EXPECT_EQ(layout->state.size.height, 0);
  EXPECT_EQ(layout->state.direction, platform::ui::ScrollDirection::horizontal);
  EXPECT_EQ(layout->spacingMode.kind, vantaline::CarouselFlowLayoutSpacingMode::Kind::fixed);
  EXPECT_EQ(layout->spacingMode.value, 0);
  EXPECT_EQ(layout->animationMode.sideItemScaleX, 0.7);
  EXPECT_EQ(layout->animationMode.sideItemScaleY, 0.7);
  EXPECT_EQ(layout->animationMode.sideItemAlpha, 0.6);
  EXPECT_EQ(layout->animationMode.sideItemShift, 0);
}

}  // namespace
}  // namespace apptest::barbuttonsandcontrolstest
