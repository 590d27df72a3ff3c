// The selection pop-up: the proceed state, ticked entries reported in row order (also once cells
// are reused), cancel and close reporting nothing, entries appended on a second call.
#include <gtest/gtest.h>

#include "platform/ui/AppHarness.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ViewController.h"
#include "region/CustomSelectionAlertView.h"
#include "ui/CustomCheckBox.h"
#include "ui/ThemedButtons.h"

namespace apptest::customselectionalertviewtest {
namespace {

using vantaline::CustomSelectionAlertSource;
using vantaline::CustomSelectionAlertView;
using vantaline::SelectionAlertTableViewCell;

// Each call of the delegate adds one inner list of ids, so the tests see both how often the alert
// reported and in which order it named the entries.
class RecordingSelectionDelegate : public vantaline::CustomSelectionAlertViewDelegate {
 public:
  void didSelectSources(const std::vector<CustomSelectionAlertSource>& sources) override {
    std::vector<std::string> ids;
    for (const auto& source : sources)
      ids.push_back(source.id);
    reports.push_back(ids);
  }
  std::vector<std::vector<std::string>> reports;
};

class CustomSelectionAlertViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The harness sits in an optional so that it can be built here and torn down by hand in
    // TearDown, after the alert has been let go.
    harness_.emplace();
    harness_->show(std::make_shared<platform::ui::ViewController>());
    alert = CustomSelectionAlertView::create();
    alert->configure("Choose the apps", "Proceed", "Cancel");
    alert->setDataSources({{std::string("One"), std::string("SyncIcon"), "1"},
                           {std::string("Two"), std::nullopt, "2"},
                           {std::string("Three"), std::string(""), "3"}});
    // The texts, the entries and the delegate are in place before the presenter shows the alert,
    // so its first layout already has its rows.
    alert->selectionDelegate = delegate;
    platform::ui::MessagePresenter::shared().show(alert, alert->popupConfig);
    harness_->settle();
  }
  void TearDown() override {
    alert.reset();
    harness_.reset();
  }
  // The cell is looked up anew on each call, because a reload may hand a row another cell. The
  // result is null when the row has no cell of this type.
  std::shared_ptr<SelectionAlertTableViewCell> cell(int row) {
    return std::dynamic_pointer_cast<SelectionAlertTableViewCell>(
        alert->optionsTableView->cellForRow({0, row}));
  }
  platform::ui::AppHarness& app() { return *harness_; }

  std::optional<platform::ui::AppHarness> harness_;
  std::shared_ptr<CustomSelectionAlertView> alert;
  std::shared_ptr<RecordingSelectionDelegate> delegate =
      std::make_shared<RecordingSelectionDelegate>();
};

TEST_F(CustomSelectionAlertViewTest, ProceedIsEnabledExactlyWhileARowIsTicked) {
  EXPECT_FALSE(alert->proceedButton->isEnabled());
  EXPECT_EQ(alert->proceedButton->alpha(), 0.5);
  ASSERT_TRUE(app().tap(cell(1)->checkBoxView));
  EXPECT_TRUE(alert->proceedButton->isEnabled());
  EXPECT_EQ(alert->proceedButton->alpha(), 1);
  // The second tap on the same box unticks the only chosen row, which must bring back the
  // disabled, half-transparent button.
  ASSERT_TRUE(app().tap(cell(1)->checkBoxView));
  EXPECT_FALSE(alert->proceedButton->isEnabled());
  EXPECT_EQ(alert->proceedButton->alpha(), 0.5);
}

TEST_F(CustomSelectionAlertViewTest, RowsOneAndThreeReachTheDelegateInOrderAlsoAfterReuse) {
  // The third row is ticked before the first, yet the report must read 1, 3: the order follows the
  // rows, not the taps.
  ASSERT_TRUE(app().tap(cell(2)->checkBoxView));
  ASSERT_TRUE(app().tap(cell(0)->checkBoxView));
  // Reloading hands the cells out again, possibly to other rows: each box shows its own row.
  alert->optionsTableView->reloadData();
  app().settle();
  EXPECT_TRUE(cell(0)->checkBoxView->checked());
  EXPECT_FALSE(cell(1)->checkBoxView->checked());
  EXPECT_TRUE(cell(2)->checkBoxView->checked());
  ASSERT_TRUE(app().tap(alert->proceedButton));
  EXPECT_FALSE(platform::ui::MessagePresenter::shared().current());
  // One inner list means that the delegate was called once for the whole selection, not once per
  // ticked row.
  EXPECT_EQ(delegate->reports, (std::vector<std::vector<std::string>>{{"1", "3"}}));
}

TEST_F(CustomSelectionAlertViewTest, CancelAndCloseReportNothing) {
  // A ticked row gives the alert something it could report; without it an empty result would prove
  // little.
  ASSERT_TRUE(app().tap(cell(0)->checkBoxView));
  for (bool cancel : {true, false}) {
    // SetUp has already shown the alert for the first pass. Cancel closes it, so the second pass
    // must present it again before it can tap the cross.
    if (!platform::ui::MessagePresenter::shared().current())
      platform::ui::MessagePresenter::shared().show(alert, alert->popupConfig);
    app().settle();
    ASSERT_TRUE(app().tap(cancel ? alert->cancelButton : alert->crossButton));
    EXPECT_FALSE(platform::ui::MessagePresenter::shared().current());
  }
  EXPECT_TRUE(delegate->reports.empty());
}

TEST_F(CustomSelectionAlertViewTest, PicturesOnlyWhenNamedAndEntriesAppendedOnASecondCall) {
  EXPECT_TRUE(cell(0)->sourceImageView->image());
  EXPECT_FALSE(cell(1)->sourceImageView->image());
  EXPECT_FALSE(cell(2)->sourceImageView->image());
  alert->setDataSources({{std::string("Four"), std::nullopt, "4"}});
  // The three entries from SetUp stay and the new one is added: 3 + 1 = 4.
  EXPECT_EQ(alert->viewModel->sourceViewModels.size(), 4u);
}

}  // namespace
}  // namespace apptest::customselectionalertviewtest
