// Progress views, list building blocks and decorative views: the message view's required height,
// the below label following the fill, the rounded fill, the striped bar's fixed look, the footer
// button, self-sizing lists, instruction steps, dashed lines that keep one line, the gradient
// layer, border and picture views, and the pop-up height.
#include <gtest/gtest.h>

#include "base/NotificationExtensions.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/AppHarness.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/ProgressView.h"
#include "platform/ui/Storyboard.h"
#include "screen/BaseViewController.h"
#include "screen/ThemeUtility.h"
#include "ui/AttributedTextBuilders.h"
#include "ui/ColorHelpers.h"
#include "ui/DecorativeViews.h"
#include "ui/HeaderViews.h"
#include "ui/ProgressViews.h"
#include "ui/ThemedLabels.h"
#include "ui/ThemedViewSupport.h"
#include "ui/ViewClasses.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"

namespace apptest::progressanddecorativeviewstest {
namespace {

using namespace vantaline;
using platform::graphics::Color;
using platform::ui::Rect;

// Builds views directly or from a nib, drives them through setters and layout passes, and reads
// back frames, constraint constants, layers and rendered pixels. Most checks are exact
// comparisons, so the inputs are sizes and fractions whose results can be worked out by hand. Each
// test makes its own views, but the string localizer and the default layout direction are set
// through static calls and shared by the whole process. The fixture sets the localizer before each
// test and resets both afterwards. Colour expectations go through this helper, which reads the
// text at full alpha.
Color hex(const char* text) {
  return colorFromHexString(text, 1);
}

class ProgressAndDecorativeViewsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Registration comes before a test body runs, so a view loaded by nib name can be cast to its
    // own class.
    registerViewClasses(platform::ui::ClassRegistry::shared());
    // Only "step_one" is translated and other keys come back unchanged, so a title that went
    // through the localizer can be told from one that was copied.
    platform::ui::Storyboard::setLocalizer(
        [](const std::string& key) { return key == "step_one" ? std::string("Step one") : key; });
  }
  // Runs even when an ASSERT ends a test early. Two tests finish with right-to-left still forced,
  // and without this reset the direction would carry over to later tests.
  void TearDown() override {
    platform::ui::Storyboard::setLocalizer(nullptr);
    platform::ui::View::setDefaultSemanticContentAttribute(
        platform::ui::SemanticContentAttribute::unspecified);
  }

  // As a fixture member it is constructed before SetUp and destroyed after TearDown, so it
  // outlives the views a test body creates.
  platform::ui::AppHarness harness;
};

TEST_F(ProgressAndDecorativeViewsTest, TheMessageProgressViewAsksForItsMessagesHeight) {
  auto view = std::make_shared<HorizontalProgressView>(Rect(0, 0, 300, 100));
  ASSERT_TRUE(view->progressText);
  ASSERT_TRUE(view->progressBar);
  EXPECT_EQ(view->requiredHeight(), 157);
  std::string message = "Moving your readings to the new format, this takes a while";
  view->progressText->setText(message);
  // The message is measured at the view's full width of 300 in the label's font, and 57 is added
  // whatever the number of lines. Changing the font or the side margins changes this sum.
  EXPECT_EQ(view->requiredHeight(), height(message, 300, fontNamed("Lato-Regular", 14)) + 57);

  auto& bar = *view->progressBar;
  EXPECT_EQ(bar.trackColor, hex("#EFF5FA"));
  EXPECT_EQ(bar.progressColor, hex("#0B6743"));
  EXPECT_EQ(bar.stripeColor, hex("#259569"));
  EXPECT_EQ(bar.stripeWidth, 15);
  EXPECT_TRUE(bar.hidesGloss);
  EXPECT_TRUE(bar.hidesInnerShadow);
  EXPECT_FALSE(bar.stripesAnimated);
  EXPECT_EQ(bar.barType, 1);
  EXPECT_EQ(bar.indicatorTextDisplayMode, 0);
  EXPECT_EQ(bar.layer()->cornerRadius, 5);
  // A corner radius alone does not cut off what subviews draw; clipping is what gives the fill and
  // stripes the rounded ends.
  EXPECT_TRUE(bar.clipsToBounds());
}

TEST_F(ProgressAndDecorativeViewsTest, TheBelowLabelFollowsTheEndOfTheFill) {
  auto view = std::make_shared<CustomProgressBarView>(Rect(0, 0, 300, 128));
  ASSERT_TRUE(view->progressBar && view->belowLabel && view->belowLabelLeadingConstraint &&
              view->belowLabelTrailingConstraint && view->topLabelView);
  // Layout has to run first, because the label offsets below are fractions of the bar's laid-out
  // width.
  view->layoutIfNeeded();
  double width = view->progressBar->frame().size.width;
  ASSERT_EQ(width, 300);
  // The fill is picked by position, as the second sublayer and second subview. Adding another
  // subview beneath it would make these two lines look at the wrong one.
  EXPECT_EQ(view->progressBar->layer()->sublayers()[1]->cornerRadius, 10);
  EXPECT_TRUE(view->progressBar->subviews()[1]->clipsToBounds());

  struct Case {
    float progress;
    bool rtl;
    platform::ui::TextAlignment alignment;
    double leading;
    double trailing;
  };
  using platform::ui::TextAlignment;
  // The offset is measured from whichever side the label hangs on: 0.5 of 300 gives leading 150,
  // while 0.75 leaves 300 - 225 = 75 as trailing. Exactly 0.5 still counts as the first side.
  // Right-to-left keeps the distances and swaps the alignments. The 0.2 row multiplies in float,
  // which rounds to 60; widening 0.2f to double first would give about 60.0000009 and fail the
  // exact comparison.
  const Case cases[] = {{0.5f, false, TextAlignment::left, 150, 0},
                        {0.75f, false, TextAlignment::right, 0, 75},
                        {0.2f, true, TextAlignment::right, 0.2f * 300.0f, 0},
                        {0.75f, true, TextAlignment::left, 0, 75}};
  // All rows reuse one view and alternate sides, so each zero after the first row also proves that
  // the constant set by the row before was cleared.
  for (const auto& c : cases) {
    platform::ui::View::setDefaultSemanticContentAttribute(
        c.rtl ? platform::ui::SemanticContentAttribute::forceRightToLeft
              : platform::ui::SemanticContentAttribute::unspecified);
    // The direction is already in place when the progress is set, and no layout pass follows, so
    // this call alone must update both the alignment and the constants.
    view->setProgress(c.progress);
    EXPECT_EQ(view->belowLabel->textAlignment(), c.alignment) << c.progress << c.rtl;
    EXPECT_EQ(view->belowLabelLeadingConstraint->constant(), c.leading);
    EXPECT_EQ(view->belowLabelTrailingConstraint->constant(), c.trailing);
  }
  view->setTrackTintColor(hex("#EFF5FA"));
  EXPECT_EQ(view->progressBar->trackTintColor, hex("#EFF5FA")) << "at once";

  view->setProgressType(1);
  EXPECT_FALSE(view->topLabelView->isHidden());
  // Hiding the row does not give back its space, since hidden views still take part in
  // constraints. The height constant therefore moves between 30 and 0 together with the hidden
  // flag.
  EXPECT_EQ(view->topLabelViewHeightConstraint->constant(), 30);
  view->setProgressType(0);
  EXPECT_TRUE(view->topLabelView->isHidden());
  EXPECT_EQ(view->topLabelViewHeightConstraint->constant(), 0);
  view->setProgressType(7);
  view->setHeaderLabelColor(hex("#123456"));
  EXPECT_TRUE(view->topLabelView->isHidden()) << "rows stay as they were";
  EXPECT_EQ(view->headerLabel->textColor(), hex("#123456"));
  EXPECT_EQ(view->topLeftLabel->font(), fontNamed("Lato-Regular", 13));
}

class FooterListener : public CustomHeaderFooterDelegate {
 public:
  int taps = 0;
  void footerButtonTapped() override { ++taps; }
};

TEST_F(ProgressAndDecorativeViewsTest, TheFooterButtonTellsItsDelegate) {
  auto footer = std::make_shared<CustomHeaderFooter>();
  footer->setFrame(Rect(0, 0, 375, 80));
  // The cast gives null if the nib's root is of another class, and the assertion then stops the
  // test before anything is dereferenced.
  auto content = std::dynamic_pointer_cast<HeaderFooterContent>(loadFromNib("CustomHeaderFooter"));
  ASSERT_TRUE(content && content->footerButton && content->footerButtonWidthConstraint);
  footer->addSubview(content);
  footer->content = content;
  content->configureFooterButton("Next", 148);
  EXPECT_EQ(content->footerButtonWidthConstraint->constant(), 148);
  EXPECT_EQ(content->footerButton->titleForState(platform::ui::ControlState::normal), "Next");
  EXPECT_EQ(content->footerButton->titleColorForState(platform::ui::ControlState::disabled),
            Color::white(1, 0.5));
  EXPECT_EQ(content->footerButton->layer()->cornerRadius, 4);
  // No layout pass is requested here, so the configured width must already show in the frame.
  EXPECT_EQ(content->footerButton->frame().size.width, 148);

  content->footerButton->sendActions(platform::ui::ControlEvent::touchUpInside);  // no delegate
  // The local pointer keeps the listener alive for the tap, however the content holds its
  // delegate.
  auto listener = std::make_shared<FooterListener>();
  content->delegate = listener;
  content->footerButton->sendActions(platform::ui::ControlEvent::touchUpInside);
  // One, not two: the tap sent before there was a delegate is dropped, not delivered later.
  EXPECT_EQ(listener->taps, 1);
}

class RowsSource : public platform::ui::TableViewDataSource {
 public:
  int rows = 2;
  int numberOfRowsInSection(platform::ui::TableView&, int) override { return rows; }
  std::shared_ptr<platform::ui::TableViewCell> cellForRowAt(platform::ui::TableView&,
                                                            platform::ui::IndexPath) override {
    return std::make_shared<platform::ui::TableViewCell>();
  }
};

class CountingTableView : public DynamicSizeTableView {
 public:
  using DynamicSizeTableView::DynamicSizeTableView;
  int invalidations = 0;
  // Counts, then forwards to the base; without forwarding the table would stop resizing and the
  // height checks would fail.
  void invalidateIntrinsicContentSize() override {
    ++invalidations;
    DynamicSizeTableView::invalidateIntrinsicContentSize();
  }
};

TEST_F(ProgressAndDecorativeViewsTest, ASelfSizingTableGrowsWithItsRows) {
  auto holder = std::make_shared<platform::ui::View>(Rect(0, 0, 320, 800));
  auto table = std::make_shared<CountingTableView>(Rect(0, 0, 320, 10));
  table->rowHeight = 44;
  auto rows = std::make_shared<RowsSource>();
  table->setDataSource(rows);
  // Otherwise the initial frame, 10 high, would be turned into constraints and fix the height.
  // Only top, leading and trailing are constrained below, which leaves the height to the table's
  // intrinsic content size.
  table->setTranslatesAutoresizingMaskIntoConstraints(false);
  holder->addSubview(table);
  platform::ui::LayoutConstraint::activate(
      {platform::ui::LayoutConstraint::create(table, platform::ui::LayoutAttribute::top,
                                              platform::ui::LayoutRelation::equal, holder,
                                              platform::ui::LayoutAttribute::top),
       platform::ui::LayoutConstraint::create(table, platform::ui::LayoutAttribute::leading,
                                              platform::ui::LayoutRelation::equal, holder,
                                              platform::ui::LayoutAttribute::leading),
       platform::ui::LayoutConstraint::create(table, platform::ui::LayoutAttribute::trailing,
                                              platform::ui::LayoutRelation::equal, holder,
                                              platform::ui::LayoutAttribute::trailing)});
  // Goes up and then down, so shrinking is covered too: 2 rows give 88, 5 give 220 and 1 gives 44.
  for (int rowCount : {2, 5, 1}) {
    rows->rows = rowCount;
    table->reloadData();
    // One pass may only discover the new content size and invalidate the intrinsic size; a later
    // pass then applies it to the frame.
    for (int pass = 0; pass < 3; ++pass)
      holder->layoutIfNeeded();
    EXPECT_EQ(table->frame().size.height, 44.0 * rowCount) << rowCount;
  }
  // Once the size has settled, a further layout must not invalidate again, or each layout would
  // ask for another.
  int before = table->invalidations;
  table->setNeedsLayout();
  holder->layoutIfNeeded();
  EXPECT_EQ(table->invalidations, before) << "bounds equal the content size";
}

TEST_F(ProgressAndDecorativeViewsTest, InstructionStepsReadTheirDictionary) {
  platform::Dictionary full;
  full.set("title", platform::Value("step_one"));
  full.set("image", platform::Value("SyncIcon"));
  full.set("id", platform::Value(int64_t(3)));
  InstructionsCollectionViewCellViewModel one(full);
  EXPECT_EQ(one.instructionTitle, "Step one");
  EXPECT_EQ(one.instructionImage, "SyncIcon");
  EXPECT_EQ(one.instructionNumber, 3);

  // Every value here has the wrong type, and none is converted: the text "3" does not become the
  // number 3. A bad title turns into an empty string, while a bad image or id is left unset.
  platform::Dictionary odd;
  odd.set("title", platform::Value(int64_t(4)));
  odd.set("image", platform::Value(true));
  odd.set("id", platform::Value("3"));
  InstructionsCollectionViewCellViewModel two(odd);
  EXPECT_EQ(two.instructionTitle, "");
  EXPECT_EQ(two.instructionImage, std::nullopt);
  EXPECT_EQ(two.instructionNumber, std::nullopt);
}

TEST_F(ProgressAndDecorativeViewsTest, DashedLinesKeepOneLineEach) {
  // Counts shape layers directly under the view's layer, so other sublayers do not disturb the
  // one-line checks.
  auto shapes = [](platform::ui::View& view) {
    size_t n = 0;
    for (auto& layer : view.layer()->sublayers())
      n += dynamic_cast<platform::ui::ShapeLayer*>(layer.get()) != nullptr;
    return n;
  };
  DashLineVerticalView vertical;
  EXPECT_TRUE(vertical.shapeLayer->path.bounds().size.height == 0) << "zero frame";
  vertical.setFrame(Rect(0, 0, 2, 60));
  vertical.drawDashedLine();
  EXPECT_EQ(vertical.shapeLayer->path.bounds().size.height, 60);
  EXPECT_EQ(shapes(vertical), 1u);
  EXPECT_EQ(vertical.shapeLayer->lineDashPattern, (std::vector<double>{4, 4}));

  DashLineHorizontalView horizontal(Rect(0, 0, 50, 1));
  // The path runs past the view's own edge: a width of 50 gives 3 x 50 = 150.
  EXPECT_EQ(horizontal.shapeLayer->path.bounds().size.width, 150) << "three widths";
  horizontal.setStrokeColor(std::nullopt);
  EXPECT_FALSE(horizontal.shapeLayer->strokeColor.has_value());

  DashBlackLineView black(Rect(0, 0, 10, 1));
  black.lineColor = hex("#FF0000");
  // This pointer keeps referring to the old layer after a redraw, so the sublayer is fetched
  // afresh below.
  auto first = std::dynamic_pointer_cast<platform::ui::ShapeLayer>(black.layer()->sublayers()[0]);
  EXPECT_EQ(first->strokeColor, hex("#000000")) << "setting the colour only stores it";
  black.setFrame(Rect(0, 0, 40, 1));
  // Redrawing picks up the stored colour and the new frame together: red, and 3 x 40 = 120 wide.
  black.drawDashedLine();
  ASSERT_EQ(shapes(black), 1u) << "the earlier line is replaced";
  auto line = std::dynamic_pointer_cast<platform::ui::ShapeLayer>(black.layer()->sublayers()[0]);
  EXPECT_EQ(line->strokeColor, hex("#FF0000"));
  EXPECT_EQ(line->path.bounds().size.width, 120);

  DashLineView centre(Rect(0, 0, 20, 30));
  centre.setFrame(Rect(0, 0, 40, 30));
  centre.drawDashedLine();
  ASSERT_EQ(shapes(centre), 1u);
  auto dash = std::dynamic_pointer_cast<platform::ui::ShapeLayer>(centre.layer()->sublayers()[0]);
  // Half of the new width of 40; a line left from the first frame would still be at 10.
  EXPECT_EQ(dash->path.bounds().origin.x, 20);
  EXPECT_EQ(dash->lineDashPattern, (std::vector<double>{2, 4}));
}

TEST_F(ProgressAndDecorativeViewsTest, GradientBorderAndPictureViews) {
  auto gradient = std::make_shared<GradientView>();
  gradient->setFrame(Rect(0, 0, 40, 40));
  gradient->gradientStartColor = hex("#FF0000");
  gradient->gradientEndColor = hex("#0000FF");
  // Rendering twice shows that drawing again does not stack a second gradient layer.
  for (int i = 0; i < 2; ++i)
    (void)asImage(*gradient);
  EXPECT_EQ(gradient->layer()->sublayers().size(), 1u) << "inserted once";
  auto picture = asImage(*gradient);
  auto topLeft = picture.pixel(0, 0);
  auto bottomRight = picture.pixel(picture.pixelWidth() - 1, picture.pixelHeight() - 1);
  ASSERT_TRUE(topLeft && bottomRight);
  // The corners only have to be close to the end colours, because the gradient is already blending
  // at the first and last pixel.
  EXPECT_GT(topLeft->red, 200);
  EXPECT_GT(bottomRight->blue, 200);

  auto screen = std::make_shared<BaseViewController>();
  screen->loadViewIfNeeded();
  auto border = std::make_shared<CustomBorderView>();
  border->setNightColor(hex("#FFFFFF"));
  auto image = std::make_shared<CustomImageView>();
  screen->view()->addSubview(border);
  screen->view()->addSubview(image);
  // Both views join the tree before observers are added from its root.
  ThemeUtility::addThemeObservers(screen->view());
  platform::NotificationCenter::defaultCenter().post(notificationname::themeChange());
  EXPECT_FALSE(borderColor(*border).has_value()) << "only a night colour";
  border->setDayColor(hex("#0168B5"));
  // No notification is posted after the day colour is set, so the setter itself must apply it.
  EXPECT_EQ(borderColor(*border), hex("#0168B5"));
  ThemeUtility::removeThemeObservers(screen->view());

  // Pictures are compared by their encoded bytes. A missing one becomes empty data, so it cannot
  // pass for a real picture.
  auto png = [](const std::optional<platform::graphics::Image>& shown) {
    return shown ? shown->pngData().value() : platform::Data();
  };
  auto share = platform::ui::imageNamed("Share");
  ASSERT_TRUE(share);
  image->setDayImage(std::string("Share"));
  EXPECT_EQ(png(image->image()), png(share));
  platform::ui::View::setDefaultSemanticContentAttribute(
      platform::ui::SemanticContentAttribute::forceRightToLeft);
  // The direction was changed without a notification, so the refresh is called by hand; it then
  // picks the mirrored picture.
  image->themeChangeAction();
  EXPECT_EQ(png(image->image()), png(themedviews::horizontallyFlipped(*share)));
  image->setDayImage(std::string("NoSuchPicture"));
  // An unknown name clears the picture shown before instead of leaving it in place.
  EXPECT_FALSE(image->image().has_value());
}

TEST_F(ProgressAndDecorativeViewsTest, ThePopupHeightFixesTheMessagesContainer) {
  auto message = std::make_shared<platform::ui::MessageView>();
  auto content = std::make_shared<platform::ui::Label>(Rect(0, 0, 200, 20));
  content->setText("Pick a time");
  message->backgroundView()->addSubview(content);
  setPopupHeight(*message, 300);
  platform::ui::MessagePresenter::shared().show(message, {});
  // The frames are read only after the presentation has been allowed to finish.
  harness.settle();
  EXPECT_EQ(message->backgroundView()->frame().size.height, 300);
  EXPECT_EQ(message->frame().size.height, 300);
  // A second call does not replace the first height constraint, so 300 and 320 now both sit on the
  // container. That is why the frames are checked before this call.
  setPopupHeight(*message, 320);
  size_t heights = 0;
  for (auto& c : message->backgroundView()->constraints())
    heights += c->firstAttribute() == platform::ui::LayoutAttribute::height;
  EXPECT_EQ(heights, 2u) << "each call adds one";
  // The presenter is shared, so the message is taken down before the next test.
  platform::ui::MessagePresenter::shared().hideAll();
}

}  // namespace
}  // namespace apptest::progressanddecorativeviewstest
