// The AHA guideline explanation screen on the app as `vantaline` starts it (virtual clock, web
// service stand-in on loopback): the shipped five categories with the disclaimer row as built, a
// row's colours, joining word and two-line status, a hyphenated range read out with the "to"
// word, a two-line range with the number in bold and the word regular.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/graphics/Font.h"
#include "platform/testing/Fixtures.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/Window.h"
#include "shell/AppDelegate.h"
#include "shell/CompositionRoot.h"
#include "tests/AnalyticsTestSupport.h"
#include "tests/AppTestSupport.h"
#include "ui/ColorHelpers.h"
#include "ui/Localization.h"
#include "vitals/bloodpressure/dashboard/UnderstandReadingCells.h"
#include "vitals/bloodpressure/education/UnderstandAHABPReadingsViewController.h"

namespace apptest {
namespace {

using vantaline::localized;
using vantaline::UnderstandAHABPReadingsViewController;
using vantaline::UnderstandReadingCell;
using vantaline::UnderstandReadingInfoCell;

class UnderstandAHAReadingsScreenTest : public AnalyticsAppTest {
 protected:
  void SetUp() override {
    AnalyticsAppTest::SetUp();
    standIn_ = startStandIn();
    selectCountry("US");
    delegate_ = vantaline::launchApplication();
    settleRunLoop(app());
  }
  void TearDown() override {
    platform::RunLoop::main().runUntilIdle();
    platform::ui::Application::shared().setDelegate(nullptr);
    navigation_.reset();
    delegate_.reset();
    standIn_.reset();
    AnalyticsAppTest::TearDown();
  }
  // Builds the scene from the storyboard and makes it the window's content. It returns a value, so
  // gtest's ASSERT macros cannot be used here; callers check the returned pointer themselves.
  std::shared_ptr<UnderstandAHABPReadingsViewController> open() {
    auto screen = platform::ui::Storyboard::named("History")
                      ->instantiate<UnderstandAHABPReadingsViewController>(
                          "UnderstandAHABPReadingsViewController");
    EXPECT_TRUE(screen);
    navigation_ = std::make_shared<platform::ui::NavigationController>();
    // A plain controller lies below the screen, so the screen is the top of a stack of two and not
    // the root of its navigation controller.
    navigation_->setViewControllers({std::make_shared<vantaline::BaseViewController>(), screen},
                                    false);
    delegate_->window()->setRootViewController(navigation_);
    settleRunLoop(app(), 1);
    return screen;
  }
  std::shared_ptr<vantaline::AppDelegate> delegate_;
  std::shared_ptr<platform::ui::NavigationController> navigation_;
  std::unique_ptr<sim::WebServiceStandIn> standIn_;
};

TEST_F(UnderstandAHAReadingsScreenTest, ShowsTheFiveCategoriesMildestFirstThenTheDisclaimer) {
  auto screen = open();
  ASSERT_TRUE(screen && screen->tableViewUnderstandYourReadings);
  auto& table = *screen->tableViewUnderstandYourReadings;
  EXPECT_EQ(screen->title(), localized("def_understanding_your_reading"));
  ASSERT_EQ(screen->understandReadings.size(), 5u);
  // Five categories and one disclaimer row: indexes 0 to 4 are readings, index 5 is the
  // disclaimer.
  ASSERT_EQ(table.numberOfRowsInSection(0), 6);

  // What one category row must show. Rows 1 and 4 are not in the list, so a change to them fails
  // only through the row count.
  struct Row {
    int index;
    const char* colour;
    std::string status;
    std::string combination;
    std::string systolic;
  };
  const Row rows[] = {
      {0, "#008558", localized("understand_aha_bp_readings_status_normal"),
       localized("understand_aha_bp_readings_combination_and"), "<120"},
      {2, "#BD5B00",
       localized("understand_aha_bp_readings_status_high") + "\n" +
           localized("understand_aha_bp_readings_stage_1"),
       localized("understand_aha_bp_readings_combination_or"), "130-139"},
      {3, "#BF1919",
       localized("understand_aha_bp_readings_status_high") + "\n" +
           localized("understand_aha_bp_readings_stage_2"),
       localized("understand_aha_bp_readings_combination_or"), "140\nor higher"},
  };
  for (const auto& r : rows) {
    // Adds the row index to a failure message, since the expectations below are shared by the
    // three rows.
    SCOPED_TRACE(r.index);
    auto cell = std::dynamic_pointer_cast<UnderstandReadingCell>(table.cellForRow({0, r.index}));
    ASSERT_TRUE(cell);
    // One hex colour serves both halves of the row: at 1 behind the systolic number and at 0.15
    // behind the status.
    EXPECT_EQ(cell->systolicView->backgroundColor(), vantaline::colorFromHexString(r.colour, 1));
    EXPECT_EQ(cell->statusView->backgroundColor(), vantaline::colorFromHexString(r.colour, 0.15));
    EXPECT_EQ(cell->statusValueLabel->text(), r.status);
    EXPECT_EQ(cell->statusCombinationLabel->text(), r.combination);
    EXPECT_EQ(cell->systolicValueLabel->text(), r.systolic);
  }
  // A hyphenated range is read out with the "to" word.
  auto stage1 = std::dynamic_pointer_cast<UnderstandReadingCell>(table.cellForRow({0, 2}));
  ASSERT_TRUE(stage1);
  // The expected text adds no spaces of its own, so any space around the joining word has to come
  // from the localized string.
  EXPECT_EQ(stage1->systolicValueLabel->accessibilityLabel,
            "130" + localized("def_to_label") + "139");
  // A number over a word: the number bold, the word regular.
  auto stage2 = std::dynamic_pointer_cast<UnderstandReadingCell>(table.cellForRow({0, 3}));
  ASSERT_TRUE(stage2);
  // The text builder is asked directly with the string that row 3 shows, which gives access to the
  // runs and their fonts.
  const auto text = UnderstandReadingCell::valueText("140\nor higher");
  // With fewer than two runs, front and back would be the same run and could not differ in font.
  ASSERT_GE(text.runs().size(), 2u);
  EXPECT_EQ(text.runs().front().attributes.font->name(), "Lato-Bold");
  EXPECT_EQ(text.runs().back().attributes.font->name(), "Lato-Regular");
  // The disclaimer row is the last and keeps its prototype's text.
  EXPECT_TRUE(std::dynamic_pointer_cast<UnderstandReadingInfoCell>(table.cellForRow({0, 5})));

  // The gallery is a sibling of the fixtures folder. Creating it again when it already exists is
  // not an error.
  const auto folder = platform::testing::fixturesFolder().parent_path() / "gallery";
  std::filesystem::create_directories(folder);
  auto written = platform::ui::snapshot(folder / "BPDashboard-AHAGuidelines.png");
  // The error is read only when the snapshot failed, because gtest evaluates the streamed message
  // only for a failed expectation.
  EXPECT_TRUE(written) << written.error().description();
}

// On a tablet the table keeps two thirds of the width in the middle; under its last row the
// user sees the screen's own ground, as beside it, not a grey column running to the tab bar.
class UnderstandAHAReadingsTabletTest : public UnderstandAHAReadingsScreenTest {
 protected:
  // The window exists once the base SetUp has launched the app, so after the switch to the tablet
  // its frame is set by hand. open() runs later and lays the screen out at the new width.
  void SetUp() override {
    UnderstandAHAReadingsScreenTest::SetUp();
    platform::ui::Screen::main().apply(*platform::ui::DeviceProfile::named("tablet"));
    delegate_->window()->setFrame(platform::ui::Screen::main().bounds());
  }
  // The main screen is shared by the tests of the process, so the phone profile is put back for
  // the next one.
  void TearDown() override {
    UnderstandAHAReadingsScreenTest::TearDown();
    platform::ui::Screen::main().apply(*platform::ui::DeviceProfile::named("phone"));
  }
};

TEST_F(UnderstandAHAReadingsTabletTest, TheGroundUnderTheLastRowIsTheScreensOwn) {
  auto screen = open();
  ASSERT_TRUE(screen && screen->tableViewUnderstandYourReadings);
  auto& table = *screen->tableViewUnderstandYourReadings;
  auto window = delegate_->window();
  const int last = table.numberOfRowsInSection(0) - 1;
  // Row and table are both converted to window coordinates, which the sampled picture uses too.
  const auto row = table.convertRectTo(table.rectForRow({0, last}), window.get());
  const auto frame = table.convertRectTo(table.bounds(), window.get());
  // The margin is needed for the second sample, taken at half of minX: with a table starting at
  // 160, that point is x 80, clearly beside it.
  ASSERT_GT(frame.minX(), 40) << "the table stands in from the screen's sides "
                              << table.frame().minX() << " " << table.frame().width() << " "
                              << screen->view()->bounds().width() << " " << window->bounds().width()
                              << " " << frame.width() << " "
                              << platform::ui::Screen::main().bounds().width();
  // Sixty points under the last row must still be inside the table, or the sample would say
  // nothing about the table's empty part.
  const double y = row.maxY() + 60;
  ASSERT_LT(y, frame.maxY()) << "the table runs on under its last row";
  auto picture = platform::ui::snapshotImage();
  ASSERT_TRUE(picture);
  const double scale = picture->scale();
  // Turns points into pixels at the fixed height y. At a scale of 2, x 100 reads pixel column 200.
  const auto at = [&](double x) {
    return picture->pixel(static_cast<int>(x * scale), static_cast<int>(y * scale));
  };
  const auto under = at(frame.midX()), beside = at(frame.minX() / 2);
  ASSERT_TRUE(under && beside);
  // The channels are converted to int so that the message prints them as numbers.
  EXPECT_EQ(*under, *beside) << "under the rows: " << int(under->red) << "," << int(under->green)
                             << "," << int(under->blue) << "; beside: " << int(beside->red) << ","
                             << int(beside->green) << "," << int(beside->blue);
  const auto folder = platform::testing::fixturesFolder().parent_path() / "gallery";
  std::filesystem::create_directories(folder);
  EXPECT_TRUE(platform::ui::snapshot(folder / "BPDashboard-AHAGuidelines-tablet.png"));
}

}  // namespace
}  // namespace apptest
