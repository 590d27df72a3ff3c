// Small pieces other screens build on: the reward category looks, the report period and the
// questionnaire's refused characters, the historic-insight average heights and the dashed line's
// stroke colour.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "insights/HistoricInsightTableViewCell.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/VirtualClock.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/DateComponents.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/TimeZone.h"
#include "platform/ui/AppHarness.h"
#include "reports/PremiumReportViewModel.h"
#include "rewards/RewardInfo.h"
#include "tests/AppTestSupport.h"
#include "ui/ColorHelpers.h"
#include "ui/DecorativeViews.h"

namespace apptest::legalpieces {
namespace {

using vantaline::RewardHistoryItem;
using vantaline::RewardInfo;

// Every case edits process-wide settings, namely the bundle's resource root or the default time
// zone, around its own app harness. Cases that need known rewards write a list and point the
// bundle at it before they ask for a look.
class LegalPiecesTest : public ::testing::Test {
 protected:
  // Both settings outlive the test object. Left in place, they would let the next case read this
  // one's reward list or count its days in Berlin time.
  void TearDown() override {
    platform::Bundle::setResourceRoot({});
    platform::TimeZone::setDefault(std::nullopt);
  }
  // The shipped resources with "RewardHistoryItems" replaced by the entries given (plist dicts).
  void rewardItems(const std::string& entries) {
    const auto folder = shippedResourcesWithRegion("rewards", [](platform::Dictionary&) {},
                                                   {"RewardHistoryItems.plist"});
    // The list is written before the root is switched, because the folder comes without the file
    // named above. A failed write ends only this helper, not the calling case, and leaves the root
    // as it was.
    ASSERT_TRUE(platform::files::writeTextAtomically(
        (folder / "RewardHistoryItems.plist").string(),
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><array>" + entries +
            "</array></plist>"));
    platform::Bundle::setResourceRoot(folder);
  }
  // A null colour leaves the key out instead of writing an empty one, which is how the cases make
  // an entry that is not full. Values go into the XML unescaped, so they must not contain "&" or
  // "<".
  static std::string entry(const std::string& id,
                           const std::string& image,
                           std::optional<std::string> color = "#0168B5") {
    std::string text = "<dict><key>id</key><string>" + id + "</string><key>image</key><string>" +
                       image + "</string>";
    if (color)
      text += "<key>color</key><string>" + *color + "</string>";
    return text +
           "<key>categoryName</key><string>name</string><key>progressTrackedName</key>"
           "<string>tracked</string></dict>";
  }
  platform::ui::AppHarness harness_;
};

TEST_F(LegalPiecesTest, RewardCategoriesFindTheirLookOrTheLastEntrysLook) {
  rewardItems(entry("bp", "first") + entry("bp", "second") +
              entry("weight", "scale", std::nullopt) + entry("default", "fallback"));
  // When two full entries share an id, the later one wins: "bp" is listed with "first" and then
  // "second", and the look found carries "second".
  EXPECT_EQ(RewardInfo{"bp"}.lookUpHistoryItem(),
            (RewardHistoryItem{"bp", "second", "#0168B5", "name", "tracked"}));
  // An unknown category, and one whose only entry lacks a colour, take the last entry's look
  // under their own id.
  EXPECT_EQ(RewardInfo{"steps"}.lookUpHistoryItem(),
            (RewardHistoryItem{"steps", "fallback", "#0168B5", "name", "tracked"}));
  EXPECT_EQ(RewardInfo{"weight"}.lookUpHistoryItem(),
            (RewardHistoryItem{"weight", "fallback", "#0168B5", "name", "tracked"}));

  // A last entry that is not full gives no default look; an empty list gives none at all.
  rewardItems(entry("bp", "first") + entry("default", "fallback", std::nullopt));
  EXPECT_TRUE(RewardInfo{"bp"}.lookUpHistoryItem());
  EXPECT_FALSE(RewardInfo{"steps"}.lookUpHistoryItem());
  rewardItems("");
  EXPECT_FALSE(RewardInfo{"bp"}.lookUpHistoryItem());
  // A value that is not text makes the list unreadable.
  rewardItems(entry("bp", "first") + "<dict><key>id</key><integer>3</integer></dict>");
  // "bp" is complete and stands first, yet its look is lost too: one integer id spoils the whole
  // list, not just its own entry.
  EXPECT_FALSE(RewardInfo{"bp"}.lookUpHistoryItem());
}

TEST_F(LegalPiecesTest, RewardCategoryIdsFollowTheListsOrder) {
  rewardItems(entry("bp", "first") + "<dict><key>image</key><string>none</string></dict>" +
              entry("weight", "scale") + entry("bp", "again"));
  // Collecting ids is looser than finding a look: the entry without an id is passed over and the
  // repeated "bp" is kept, so four entries give three ids.
  EXPECT_EQ(vantaline::rewardHistoryItemIds(), (std::vector<std::string>{"bp", "weight", "bp"}));
  rewardItems(entry("bp", "first") + "<dict><key>id</key><integer>3</integer></dict>");
  EXPECT_TRUE(vantaline::rewardHistoryItemIds().empty());
  // Here the list's file is absent altogether, which gives the same answers as an empty list.
  platform::Bundle::setResourceRoot(shippedResourcesWithRegion(
      "rewards-none", [](platform::Dictionary&) {}, {"RewardHistoryItems.plist"}));
  EXPECT_TRUE(vantaline::rewardHistoryItemIds().empty());
  EXPECT_FALSE(RewardInfo{"bp"}.lookUpHistoryItem());
}

TEST_F(LegalPiecesTest, TheShippedRewardListGivesEveryCategoryALook) {
  auto look = RewardInfo{"weight"}.lookUpHistoryItem();
  ASSERT_TRUE(look);
  EXPECT_EQ(look->image, "HistoryWeight");
  auto fallback = RewardInfo{"somethingNew"}.lookUpHistoryItem();
  ASSERT_TRUE(fallback);
  EXPECT_EQ(fallback->id, "somethingNew");
}

TEST_F(LegalPiecesTest, TheReportPeriodIsTheLastThirtyCalendarDays) {
  // Berlin moved its clocks forward on 30 March 2025, inside the period tested. The zone is set
  // before the calendar is asked for, so that 9:30 means Berlin time, and the clock before the
  // model is built, because the model takes its end date from it.
  platform::TimeZone::setDefault(platform::TimeZone::create("Europe/Berlin"));
  platform::DateComponents made;
  made.year = 2025;
  made.month = 3;
  made.day = 31;
  made.hour = 9;
  made.minute = 30;
  auto calendar = platform::Calendar::current();
  auto now = calendar.date(made);
  ASSERT_TRUE(now);
  platform::Clock::virtualClock()->setWallTime(*now);

  vantaline::PremiumReportViewModel model;
  EXPECT_EQ(model.endDate, *now);
  using Component = platform::Calendar::Component;
  // Thirty calendar days back from 31 March is 1 March, still in winter time.
  const auto start = calendar.dateComponents(
      {Component::month, Component::day, Component::hour, Component::minute}, *model.startDate);
  EXPECT_EQ(start.month, 3);
  EXPECT_EQ(start.day, 1);
  // Summer time began in between: the clock time is kept, so the period is an hour short of 30
  // whole days.
  EXPECT_EQ(start.hour, 9);
  EXPECT_EQ(start.minute, 30);
  // 30 * 86400 is 2,592,000 seconds; less the skipped hour that leaves 2,588,400.
  EXPECT_EQ(model.endDate.timeIntervalSince(*model.startDate), 30 * 86400.0 - 3600);
  EXPECT_EQ(model.textPadding, 10.0);
  EXPECT_EQ(model.numberOfDays, 0);
  EXPECT_TRUE(model.randomQuestions.empty());
}

TEST_F(LegalPiecesTest, TheQuestionnaireRefusesDigitsAndSymbols) {
  struct Case {
    const char* text;
    bool allowed;
  };
  // One refused character anywhere is enough: "a;b" fails for its semicolon. Accented letters, a
  // space and the empty text pass.
  for (const Case& c :
       {Case{"5", false}, Case{",", false}, Case{"'", false}, Case{"a;b", false},
        Case{"Anna Müller", true}, Case{"Zoë", true}, Case{" ", true}, Case{"", true}})
    EXPECT_EQ(vantaline::isAllowedQuestionnaireText(c.text), c.allowed) << c.text;
  // The size pins the whole refused set, so adding or dropping a character is noticed even if no
  // text above uses it.
  EXPECT_EQ(vantaline::questionnaireDisallowedCharacters().size(), 39u);
}

TEST_F(LegalPiecesTest, TheInsightAverageAreaAndTheDashedLine) {
  vantaline::HistoricInsightTableViewCell cell;
  cell.showAverage(true);
  ASSERT_TRUE(cell.averageViewHeightConstant);
  EXPECT_EQ(cell.averageViewHeightConstant->constant(), 200);
  // The same constraint has to return to 0, or the hidden average would still take up its 200
  // points.
  cell.showAverage(false);
  EXPECT_EQ(cell.averageViewHeightConstant->constant(), 0);

  vantaline::DashLineVerticalView line;
  line.setStrokeColor(vantaline::colorFromHexString("#0168B5", 1));
  ASSERT_TRUE(line.shapeLayer->strokeColor);
  // Clearing the colour must reach the shape layer as well as the view's own value, or the line
  // would still be stroked in the old one.
  line.setStrokeColor(std::nullopt);
  EXPECT_FALSE(line.strokeColor());
  EXPECT_FALSE(line.shapeLayer->strokeColor);
}

}  // namespace
}  // namespace apptest::legalpieces
