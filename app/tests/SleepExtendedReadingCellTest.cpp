// The extended sleep history's night row: its texts, the open and closed drop-down, the analysis
// button and the help pop-ups' keys.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "platform/foundation/Files.h"
#include "platform/testing/Fixtures.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/Snapshot.h"
#include "region/RegionSettingsManager.h"
#include "tests/ImageTestSupport.h"
#include "tests/SleepHistoryTestSupport.h"
#include "ui/ColorHelpers.h"
#include "ui/CustomInfoAlertView.h"
#include "ui/Localization.h"
#include "vitals/sleep/history/HistorySleepExtendedReadingTableViewCell.h"

namespace apptest {
namespace {

using vantaline::HistorySleepExtendedReadingTableViewCell;
using vantaline::localized;
using vantaline::SingleSleepViewModel;

// 05:40 in Tokyo on 9 December 2026.
constexpr int64_t kSleepExtendedRowEndMs = 1'796'762'400'000;

// The row model of a stored night of 7 h 10 min, 10:30 PM to 5:40 AM in Tokyo, against an
// 8-hour goal.
std::shared_ptr<SingleSleepViewModel> fullNight() {
  // The second argument is the minutes slept: 430 minutes back from 5:40 AM is 10:30 PM of the
  // evening before. The clock texts and the "7h 10min" checked below follow from these two
  // numbers.
  auto night = std::make_shared<SingleSleepViewModel>(sleeperNight(kSleepExtendedRowEndMs, 430));
  vantaline::UserGoals goals;
  goals.setSleepGoal(480);
  // The goal stands in the model twice, as the goals record and as plain minutes. The night
  // without goals further down resets just the record, and that is enough to turn its goal text
  // into "--".
  night->userGoals = goals;
  night->userGoalTotalTime = 480;
  return night;
}

// Builds a row as a list would: frame, model, configure(), layout. The height is taken from the
// night before the pointer is moved into the cell, because a moved-from shared_ptr is null and
// could no longer be asked for isCollapseOpen.
std::shared_ptr<HistorySleepExtendedReadingTableViewCell> cellFor(
    std::shared_ptr<SingleSleepViewModel> night) {
  auto cell = std::make_shared<HistorySleepExtendedReadingTableViewCell>();
  cell->setFrame(platform::ui::Rect(
      0, 0, 375, HistorySleepExtendedReadingTableViewCell::rowHeight(night->isCollapseOpen)));
  cell->viewModel = std::move(night);
  // configure() fills the labels from viewModel, so it has to come after the assignment; a cell
  // configured without a model keeps its texts empty, as the bare cell below shows.
  cell->configure();
  cell->layoutIfNeeded();
  return cell;
}

TEST_F(SleepHistoryTest, ExtendedRowSplitsClockTextsAndSpellsDurations) {
  using vantaline::SleepClockParts;
  // A text without a blank has no marker part, and a missing text gives "--" as its time with an
  // empty marker. The row hides the marker label in both cases.
  const std::pair<std::optional<std::string>, SleepClockParts> clocks[] = {
      {"10:30 PM", {"10:30", "PM"}},
      {"22:30", {"22:30", ""}},
      {std::nullopt, {"--", ""}},
      {"10:30  PM", {"10:30", "PM"}}};  // split at every blank: the last part is the marker
  for (const auto& [text, parts] : clocks)
    EXPECT_EQ(vantaline::sleepClockParts(text), parts) << text.value_or("none");

  // Durations as every duration is written: hours and minutes, no blank before a unit.
  const std::pair<std::optional<int64_t>, std::string> durations[] = {
      {65, "1h 5min"}, {60, "1h"}, {45, "45min"}, {0, "0min"}, {std::nullopt, "--"}};
  // Zero minutes and no minutes are different things: 0 reads "0min", a missing value "--". The -1
  // is used for the failure message alone.
  for (const auto& [minutes, text] : durations)
    EXPECT_EQ(vantaline::sleepDurationText(minutes), text) << minutes.value_or(-1);
}

TEST_F(SleepHistoryTest, ExtendedRowShowsANightAndThePlaceholder) {
  auto cell = cellFor(fullNight());
  EXPECT_EQ(cell->sleepDateValueLabel->text(), "Dec 09, 2026");
  EXPECT_EQ(cell->sleepDateValueLabel->font().name(), "Lato-Bold");
  EXPECT_EQ(cell->sleepStartTimeLabel->text(), "10:30");
  EXPECT_EQ(cell->sleepStartTimeFormatLabel->text(), "PM");
  EXPECT_FALSE(cell->sleepStartTimeFormatLabel->isHidden());
  EXPECT_EQ(cell->sleepEndTimeLabel->text(), "5:40");
  EXPECT_EQ(cell->sleepEndTimeFormatLabel->text(), "AM");
  // The goal text is optional, and the checks after it dereference it, so its absence has to end
  // the test here.
  const auto goal = cell->viewModel->goalAchievedText();
  ASSERT_TRUE(goal);
  // Compares the number of styled runs and then the whole string; the fonts and colours of the
  // single runs are not compared here.
  EXPECT_EQ(cell->goalAchievedValueLabel->attributedText().runs().size(),
            vantaline::goalAchievedAttributedText(*goal).runs().size());
  EXPECT_EQ(cell->goalAchievedValueLabel->attributedText().string(), *goal);
  EXPECT_EQ(cell->totalSleepTimeLabel->text(), cell->viewModel->totalSleepTimeText());
  // The line above compares the label with the model's own text, which would pass even if both
  // were wrong. This one pins the duration itself: 430 = 7 × 60 + 10.
  EXPECT_NE(cell->totalSleepTimeLabel->text().find("7h 10min"), std::string::npos);
  // The phases add up to the night's 430 minutes.
  EXPECT_EQ(cell->asleepTimeValueLabel->text(), "5h 25min");
  // With the 5 h 25 min asleep, 35 min of high and 1 h 10 min of low movement make 325 + 35 + 70 =
  // 430 minutes.
  EXPECT_EQ(cell->highMovementValueLabel->text(), "35" + localized("def_min"));
  EXPECT_EQ(cell->lowMovementValueLabel->text(), "1h 10" + localized("def_min"));
  EXPECT_EQ(cell->asleepTimeTitleLabel->text(), localized("asleep_time_label") + ":");
  EXPECT_EQ(cell->sleepAnalysisButton->titleForState(platform::ui::ControlState::normal),
            localized("def_sleep_analysis"));

  // A 24-hour night hides its markers.
  auto night24 = fullNight();
  // Replaces just the start text. Without a blank in it there is no marker part, so the start's
  // marker label must hide.
  night24->sleepStartTimeDisplayString = "22:30";
  EXPECT_TRUE(cellFor(night24)->sleepStartTimeFormatLabel->isHidden());

  // The placeholder of an empty period, and a night whose goal text is "--" (no goals).
  for (auto night : {std::make_shared<SingleSleepViewModel>(), [] {
                       // Each call of fullNight() makes a new model, so taking the goals away here
                       // leaves the other nights of this test as they were.
                       auto noGoals = fullNight();
                       noGoals->userGoals.reset();
                       return noGoals;
                     }()}) {
    auto empty = cellFor(night);
    const auto runs = empty->goalAchievedValueLabel->attributedText().runs();
    // Must stop on a wrong count, since the next lines read runs[0].
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].text, "--");
    ASSERT_TRUE(runs[0].attributes.font);
    EXPECT_EQ(runs[0].attributes.font->name(), "Lato-Black");
    EXPECT_EQ(runs[0].attributes.font->pointSize(), 28);
    EXPECT_EQ(runs[0].attributes.foregroundColor, vantaline::colorFromHexString("#0A1F44", 1));
  }
  auto placeholder = cellFor(std::make_shared<SingleSleepViewModel>());
  EXPECT_EQ(placeholder->sleepDateValueLabel->text(), "--");
  EXPECT_EQ(placeholder->sleepDateValueLabel->font().name(), "Lato-Black");
  EXPECT_EQ(placeholder->sleepDateValueLabel->font().pointSize(), 28);
  EXPECT_EQ(placeholder->sleepStartTimeLabel->text(), "--");
  EXPECT_TRUE(placeholder->sleepStartTimeFormatLabel->isHidden());
  EXPECT_TRUE(placeholder->sleepEndTimeFormatLabel->isHidden());
  EXPECT_EQ(placeholder->highMovementValueLabel->text(), "--");
}

TEST_F(SleepHistoryTest, ExtendedRowOpensClosesAndOffersItsAnalysis) {
  // No view model is set on this cell: configure() and both buttons have to cope with a null night
  // and must not reach the blocks.
  HistorySleepExtendedReadingTableViewCell bare;
  int reloads = 0, analyses = 0;
  bare.collapseClickActionBlock = [&] { ++reloads; };
  bare.sleepAnalysisButtonClickActionBlock = [&] { ++analyses; };
  bare.configure();
  bare.collapseButton->sendActions(platform::ui::ControlEvent::touchUpInside);
  bare.sleepAnalysisButton->sendActions(platform::ui::ControlEvent::touchUpInside);
  EXPECT_EQ(bare.sleepDateValueLabel->text(), "") << "no night: nothing";
  // Neither counter can go below zero, so a sum of 0 proves that neither block ran.
  EXPECT_EQ(reloads + analyses, 0);

  auto night = fullNight();
  // The cell and the test hold the same night. What a tap changes in the model is therefore
  // visible through this pointer, and what the test changes is seen by the cell.
  auto cell = cellFor(night);
  cell->collapseClickActionBlock = [&] { ++reloads; };
  cell->sleepAnalysisButtonClickActionBlock = [&] { ++analyses; };
  EXPECT_TRUE(cell->dropDownView->isHidden());
  EXPECT_EQ(cell->dropDownHeightConstraint, 0);
  writeGalleryPicture(*cell, "SleepExtendedRow-closed.png");
  {
    // The row draws nothing in its corner; its picture shows the white page there, whatever
    // backdrop the viewer puts behind a transparent pixel.
    auto written = platform::files::readFile(galleryFolder() / "SleepExtendedRow-closed.png");
    ASSERT_TRUE(written);
    auto drawn = platform::graphics::Image::decode(*written);
    ASSERT_TRUE(drawn);
    // The snapshot of the row alone keeps its transparency, while the written picture has to be
    // opaque at the same pixel. Together they show that the white comes from the writing of the
    // picture and not from the row.
    EXPECT_EQ(platform::ui::snapshotImage(*cell, 2)->pixel(1, 1)->alpha, 0)
        << "the row alone is clear there";
    const auto corner = drawn->pixel(1, 1);
    ASSERT_TRUE(corner);
    EXPECT_EQ(corner->alpha, 255);
    // A channel holds at most 255, so the sum 765 is reached only when red, green and blue are all
    // full.
    EXPECT_EQ(corner->red + corner->green + corner->blue, 3 * 255);
  }

  cell->collapseButton->sendActions(platform::ui::ControlEvent::touchUpInside);
  EXPECT_TRUE(night->isCollapseOpen);
  EXPECT_EQ(reloads, 1);
  // The test plays the list's part: the tap flips the flag and reports it, then the row gets its
  // taller frame and is configured again before the drop-down is checked.
  cell->setFrame(
      platform::ui::Rect(0, 0, 375, HistorySleepExtendedReadingTableViewCell::rowHeight(true)));
  cell->configure();  // as the list reloads
  EXPECT_FALSE(cell->dropDownView->isHidden());
  EXPECT_EQ(cell->dropDownHeightConstraint, 160);
  const auto turn = cell->collapseButton->transform();
  // atan2 of b and a gives the rotation angle in radians. It lies just short of pi, a little less
  // than half a turn.
  EXPECT_NEAR(std::atan2(turn.b, turn.a), 3.1384510609362035, 1e-9);
  writeGalleryPicture(*cell, "SleepExtendedRow-open.png");
  {
    // The link's text starts in line with the texts of the rows above it and the night's date.
    cell->layoutIfNeeded();
    auto& link = *cell->sleepAnalysisButton->titleLabel();
    // The label's bounds are converted to the cell's coordinates, because the link and the titles
    // sit in different parents and their own x values could not be compared.
    const double linkX = link.convertRectTo(link.bounds(), cell.get()).minX();
    for (const auto& label : {cell->asleepTimeTitleLabel, cell->highMovementTitleLabel,
                              cell->lowMovementTitleLabel, cell->sleepDateValueLabel})
      EXPECT_NEAR(label->convertRectTo(label->bounds(), cell.get()).minX(), linkX, 1)
          << label->text();
  }

  ASSERT_FALSE(night->sleepDataChartEntries.empty());
  cell->sleepAnalysisButton->sendActions(platform::ui::ControlEvent::touchUpInside);
  EXPECT_EQ(analyses, 1);
  // The entries are emptied without another configure(), so the button has to look at them at the
  // moment of the tap.
  night->sleepDataChartEntries.clear();
  cell->sleepAnalysisButton->sendActions(platform::ui::ControlEvent::touchUpInside);
  EXPECT_EQ(analyses, 1) << "a night without chart entries has no analysis";

  cell->toggleExpanded();
  cell->configure();
  EXPECT_TRUE(cell->dropDownView->isHidden());
  EXPECT_EQ(cell->dropDownHeightConstraint, 0);
  // a = 1 and b = 0 are the cosine and sine of no rotation: the arrow is back in its first
  // position.
  EXPECT_EQ(cell->collapseButton->transform().a, 1);
  EXPECT_EQ(cell->collapseButton->transform().b, 0);
}

TEST_F(SleepHistoryTest, ExtendedRowHelpUsesTheLevelTextsInTheASRegionOnly) {
  const std::pair<std::optional<std::string>, bool> countries[] = {
      {"JP", true}, {"US", false}, {std::nullopt, false}, {"ZZ", false}};
  // The index picks the button and, in the two arrays below, the matching title and hint: asleep
  // time, high movement, low movement. The three lists have to keep the same order.
  const std::pair<size_t, const char*> buttons[] = {
      {0, "No movement corresponds to Restless level \"0\""},
      {1, "High movement corresponds to Restless level \"2\""},
      {2, "Low movement corresponds to Restless level \"1\""}};
  const char* hints[] = {"asleep_time_hint_message", "high_movement_hint_message",
                         "low_movement_hint_message"};
  const char* titles[] = {"asleep_time_label", "high_movement_label", "low_movement_label"};
  // One cell serves all the countries and is not configured again after a change, so the region
  // has to be read when a help button is tapped.
  auto cell = cellFor(fullNight());
  auto& presenter = platform::ui::MessagePresenter::shared();
  for (const auto& [country, levelTexts] : countries) {
    vantaline::RegionSettingsManager::shared().setSelectedCountry(country);
    for (const auto& [index, levelText] : buttons) {
      SCOPED_TRACE(country.value_or("none") + " " + std::to_string(index));
      cell->questionMarkButtons[index]->sendActions(platform::ui::ControlEvent::touchUpInside);
      auto alert = std::dynamic_pointer_cast<vantaline::CustomInfoAlertView>(presenter.current());
      ASSERT_TRUE(alert);
      EXPECT_EQ(alert->titleTextLabel->text(), localized(titles[index]));
      const std::string message = alert->messageLabel->text();
      // rfind with position 0 can match only at the start, so this means "begins with". What
      // follows the level sentence in the message is left open.
      if (levelTexts)
        EXPECT_EQ(message.rfind(levelText, 0), 0u) << message;
      else
        EXPECT_EQ(message, localized(hints[index]));
      // Clears the alert so that the next round's current() cannot return this one and hide a
      // button that opened nothing.
      presenter.hideAll();
    }
  }
}

}  // namespace
}  // namespace apptest
