// The report history's list model and row cell as tables: the statuses a row shows, the actions
// each offers (and what a reused row keeps of none of them), the file-address answer, the list
// answer's paging key and order, and marking a report in progress by its identifier.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/Storyboard.h"
#include "reports/ReportHistoryCell.h"
#include "reports/ReportHistoryViewModel.h"
#include "shell/AppClasses.h"
#include "tests/AnalyticsTestSupport.h"
#include "ui/Localization.h"
#include "ui/ThemedLabels.h"
#include "ui/ViewClasses.h"

namespace apptest {
namespace {

using platform::Array;
using platform::Dictionary;
using platform::Value;
using vantaline::localized;
using vantaline::ReportHistoryCell;
using vantaline::ReportHistoryViewModel;

// Exercises the history's row cell and view model directly, with no screen or table around them.
// The row tests load one cell from its nib, call configure with status strings and read the views
// back. The model tests pass in hand-built answer dictionaries and check what is returned, handed
// to the callback or kept in the list. The nib tests depend on SetUp having registered the app's
// classes first.
class ReportHistoryPartsTest : public AnalyticsAppTest {
 protected:
  void SetUp() override {
    AnalyticsAppTest::SetUp();
    vantaline::registerAppClasses();
    vantaline::registerViewClasses(platform::ui::ClassRegistry::shared());
  }
  static std::shared_ptr<ReportHistoryCell> cellFromNib() {
    auto cell = std::dynamic_pointer_cast<ReportHistoryCell>(
        platform::ui::Storyboard::nibNamed("ReportHistoryCell")
            ->instantiateNib("ReportHistoryCell", nullptr));
    // A nib that yields another class makes the cast null. EXPECT only records that, since ASSERT
    // cannot be used in a function returning a value, so each caller asserts the cell again before
    // using it.
    EXPECT_TRUE(cell);
    return cell;
  }
};

TEST_F(ReportHistoryPartsTest, TheRowShowsExactlyOneStatusAndAReusedRowKeepsNone) {
  auto cell = cellFromNib();
  ASSERT_TRUE(cell);
  EXPECT_EQ(cell->failedLabel->text(), localized("report_generation_failed"));
  EXPECT_EQ(cell->reportRetryButton->currentTitle(), localized("report_generation_retry"));
  EXPECT_TRUE(cell->reportFailedView->isHidden());
  EXPECT_TRUE(cell->reportEmailPendingLabel->isHidden());
  struct Case {
    // nullopt stands for a report that carries no status at all.
    std::optional<std::string> status;
    const char* pendingKey;  // nullptr: the pending label hidden
    bool failed;
  };
  // Statuses match by exact case: "FAILED" opens the failed box, while "failed" counts as
  // finished, just like "DONE" or no status.
  const Case cases[] = {
      {"QUEUE", "def_report_shared", false},
      {"INPROGRESS", "def_report_shared", false},
      {"NODATA", "no_readings_label", false},
      {"FAILED", nullptr, true},
      {"failed", nullptr, false},
      {"queue", nullptr, false},
      {"DONE", nullptr, false},
      {std::nullopt, nullptr, false},
  };
  // Every case on the same cell, after a failed report: a reused row shows only its own status.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status.value_or("none"));
    cell->configure("FAILED");
    cell->configure(c.status);
    EXPECT_EQ(cell->reportEmailPendingLabel->isHidden(), c.pendingKey == nullptr);
    // The text has to be emptied too, not just hidden: after "QUEUE", a row configured with "DONE"
    // must hold "".
    EXPECT_EQ(cell->reportEmailPendingLabel->text(), c.pendingKey ? localized(c.pendingKey) : "");
    EXPECT_EQ(cell->reportFailedView->isHidden(), !c.failed);
    EXPECT_EQ(cell->failedViewHeightConstraints->constant(), c.failed ? 0.9 : 0);
    // Only a finished report (neither text nor box) has a file to e-mail or open.
    const bool finished = c.pendingKey == nullptr && !c.failed;
    EXPECT_EQ(cell->reportShareButton->isHidden(), !finished);
    EXPECT_EQ(cell->reportViewButton->isHidden(), !finished);
  }

  // Taps go to the callbacks that are set; unset ones do nothing.
  std::vector<std::string> taps;
  // Sent before any callback is set, so this passes by not failing on an empty one.
  cell->reportShareButton->sendActions(platform::ui::ControlEvent::touchUpInside);
  // The callbacks capture the cell by reference; a captured shared_ptr copy would make the cell
  // own itself and never be freed.
  cell->reportShareButtonClickActionBlock = [&](ReportHistoryCell&, platform::ui::Button& b) {
    taps.push_back(&b == cell->reportShareButton.get() ? "email" : "?");
  };
  cell->reportViewButtonClickActionBlock = [&](ReportHistoryCell&, platform::ui::Button& b) {
    taps.push_back(&b == cell->reportViewButton.get() ? "view" : "?");
  };
  cell->reportRetryButtonClickActionBlock = [&] { taps.push_back("retry"); };
  // The last case left the failed box hidden, yet retry still reports: sendActions reaches the
  // button's handlers without needing it on screen.
  for (const auto& button :
       {cell->reportShareButton, cell->reportViewButton, cell->reportRetryButton})
    button->sendActions(platform::ui::ControlEvent::touchUpInside);
  EXPECT_EQ(taps, (std::vector<std::string>{"email", "view", "retry"}));
}

// The failed box's rounded corners are round on every side: nothing inside it (its red top line)
// pokes out square past them.
TEST_F(ReportHistoryPartsTest, TheFailedBoxKeepsItsRoundedCornersWhole) {
  auto cell = cellFromNib();
  ASSERT_TRUE(cell);
  cell->configure("FAILED");
  // The box's frame is read below, so the layout for the failed state has to be done by then.
  cell->layoutIfNeeded();
  const auto& box = *cell->reportFailedView;
  // The sampled pixel is 0.25 points wide. With a radius of 1 its inner corner lies 0.75 * sqrt(2)
  // = 1.06 from the curve's centre, just outside the rounding; a square or barely rounded box
  // would make the samples meaningless.
  ASSERT_GT(box.layer()->cornerRadius, 1);
  constexpr double kScale = 4;
  auto picture = platform::ui::snapshotImage(*cell, kScale);
  ASSERT_TRUE(picture) << picture.error();
  // Scaled straight into picture coordinates with no conversion, so the samples hit the corners
  // only while the box's superview shares the cell's origin.
  const auto frame = box.frame();
  // The pixel in each top corner, outside the rounding: the row's white shows there.
  for (const double x : {frame.minX(), frame.maxX() - 1 / kScale}) {
    SCOPED_TRACE(x);
    const auto p =
        picture->pixel(static_cast<int>(x * kScale), static_cast<int>(frame.minY() * kScale));
    ASSERT_TRUE(p);
    // Green tells the two apart: white and a red line are both high in red, but only white is high
    // in green. The int casts print numbers instead of characters.
    EXPECT_GT(p->green, 240) << "red " << int(p->red) << " green " << int(p->green);
  }
}

TEST_F(ReportHistoryPartsTest, TheFileAddressComesOnlyWithSuccessTrueAndAText) {
  struct Case {
    const char* label;
    Dictionary response;
    std::optional<std::string> address;
  };
  const Case cases[] = {
      {"success",
       {{"success", Value(true)}, {"reportURL", Value("https://x/r.pdf")}},
       "https://x/r.pdf"},
      {"no address", {{"success", Value(true)}}, std::nullopt},
      {"address not a text",
       {{"success", Value(true)}, {"reportURL", Value(int64_t{3})}},
       std::nullopt},
      {"success a text",
       {{"success", Value("true")}, {"reportURL", Value("https://x/r.pdf")}},
       std::nullopt},
      {"refused",
       {{"success", Value(false)}, {"reportURL", Value("https://x/r.pdf")}},
       std::nullopt},
      {"no success", {{"reportURL", Value("https://x/r.pdf")}}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    int calls = 0;
    // A starting value no case expects, so an address of nullopt must really come from the
    // callback.
    std::optional<std::string> got = "unset";
    ReportHistoryViewModel::reportURL(c.response, [&](std::optional<std::string> address) {
      ++calls;
      got = address;
    });
    // The callback has run by the time reportURL returns, and exactly once, for refusals as well
    // as successes.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(got, c.address);
  }
}

TEST_F(ReportHistoryPartsTest, ListAnswersKeepTheKeyAndEveryFieldAndMarkReportsById) {
  // One model goes through all the steps, so each answer meets the list and key left by the one
  // before.
  ReportHistoryViewModel model;
  auto record = [](const char* id, int64_t created) {
    return Value(Dictionary{
        {"reportId", Value(id)}, {"createdDate", Value(created)}, {"extra", Value("kept")}});
  };
  EXPECT_TRUE(
      model.takeReportListAnswer({{"success", Value(true)},
                                  {"nextpaginationKey", Value("2")},
                                  {"data", Value(Array{record("a", 10), record("b", 30)})}}));
  EXPECT_EQ(model.nextPaginationKey, "2");
  // An empty page is still a success: it adds nothing and clears the key "2".
  EXPECT_TRUE(model.takeReportListAnswer({{"success", Value(true)}, {"data", Value(Array{})}}));
  EXPECT_EQ(model.nextPaginationKey, "") << "no key: no further page";
  // A refused answer returns false and its record "c" stays out, though 50 would have put it
  // first.
  EXPECT_FALSE(model.takeReportListAnswer(
      {{"success", Value(false)}, {"data", Value(Array{record("c", 50)})}}));
  EXPECT_TRUE(model.takeReportListAnswer(
      {{"success", Value(true)}, {"data", Value(Array{record("d", 20), Value("not a report")})}}))
      << "a page holding something else than reports is not taken";
  // Only "a" and "b" remain: "d" is dropped along with the text beside it, although that call
  // returned true.
  ASSERT_EQ(model.premiumHistoryReportsList.size(), 2u);
  // "b" (30) stands before "a" (10), the reverse of the order in which they arrived.
  EXPECT_EQ(ReportHistoryViewModel::reportId(model.premiumHistoryReportsList[0]), "b");
  EXPECT_EQ(model.premiumHistoryReportsList[0].asDictionary()->get("extra"), Value("kept"));

  // "a" now sits at index 1, so marking by arrival position would have changed "b" instead.
  EXPECT_TRUE(model.markReportInProgress("a"));
  EXPECT_EQ(model.premiumHistoryReportsList[1].asDictionary()->get("status"), Value("INPROGRESS"));
  EXPECT_FALSE(model.premiumHistoryReportsList[0].asDictionary()->contains("status"));
  EXPECT_FALSE(model.markReportInProgress("gone")) << "a report no longer listed";
}

}  // namespace
}  // namespace apptest
