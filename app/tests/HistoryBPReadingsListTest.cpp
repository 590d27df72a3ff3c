// The readings list of the extended blood-pressure history screen in the launched app: days as
// sections, the single row of an empty range, one section in the COMPRESSED view type, paging by
// 50 on the list side only, swipe-to-delete on reading rows and the deletion after "yes".
#include <gtest/gtest.h>

#include "history/HistoryAddNotesViewController.h"
#include "history/HistoryViewController.h"
#include "platform/db/Database.h"
#include "platform/ui/Button.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/ScreenAudit.h"
#include "platform/ui/Storyboard.h"
#include "region/CloudUser.h"
#include "region/FeatureManager.h"
#include "screen/BaseNavigationController.h"
#include "tests/BloodPressureGraphTestSupport.h"
#include "tests/ImageTestSupport.h"
#include "tests/LanguageTestSupport.h"
#include "ui/CustomAlertView.h"
#include "vitals/bloodpressure/history/HistoryBPExtendedReadingTableHeaderView.h"
#include "vitals/bloodpressure/history/HistoryBPExtendedReadingTableViewCell.h"
#include "vitals/bloodpressure/history/HistoryBPExtendedViewController.h"
#include "vitals/bloodpressure/history/HistoryBloodPressureCompressedViewModel.h"

namespace apptest::historybpreadingslisttest {
namespace {

using vantaline::HistoryBPExtendedReadingTableViewCell;
using vantaline::HistoryBPExtendedViewController;
using RF = vantaline::ReadingFetchType;

class HistoryBPReadingsListTest : public BloodPressureGraphAppTest {
 protected:
  // The screen as the history tab's storyboard makes it, its view model loaded for `type`.
  void TearDown() override {
    speakArabicLaidOut(false);
    BloodPressureGraphAppTest::TearDown();
  }
  void open(const std::string& historyType, RF type = RF::all, double width = 375) {
    useHistoryType(historyType);
    auto made = platform::ui::Storyboard::named("History")->instantiateViewController(
        "HistoryBPExtendedViewController");
    screen_ = std::dynamic_pointer_cast<HistoryBPExtendedViewController>(made);
    ASSERT_TRUE(screen_);
    if (historyType == "COMPRESSED")
      screen_->viewModel = vantaline::HistoryBloodPressureCompressedViewModel::create();
    screen_->view()->setFrame({0, 0, width, 667});
    const int before = posts_;
    screen_->viewModel->selectFetchType(type);
    ASSERT_TRUE(platform::RunLoop::main().runUntil([&] { return posts_ > before; },
                                                   std::chrono::seconds(30)));
    screen_->graphView->setHidden(true);
    screen_->tableContainterView->setHidden(false);
    screen_->reloadList();
    screen_->readingsTableView->layoutIfNeeded();
  }
  int sections() { return screen_->readingsTableView->numberOfSections(); }
  int rows(int section) { return screen_->readingsTableView->numberOfRowsInSection(section); }

  std::shared_ptr<HistoryBPExtendedViewController> screen_;
};

TEST_F(HistoryBPReadingsListTest, DaysBecomeSectionsAndAnEmptyRangeShowsOneRow) {
  open("EXTENDED");
  EXPECT_EQ(sections(), 1);
  EXPECT_EQ(rows(0), 1);
  auto empty = std::dynamic_pointer_cast<HistoryBPExtendedReadingTableViewCell>(
      screen_->readingsTableView->cellForRow({0, 0}));
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->rightButtons().empty()) << "an empty row cannot be swiped open";
  EXPECT_FALSE(empty->bloodPressureReading);

  storeReadings(
      {{kNow - kHour}, {kNow - kDay - kHour}, {kNow - kDay - 2 * kHour}, {kNow - 2 * kDay}});
  open("EXTENDED");
  EXPECT_EQ(sections(), 3);
  EXPECT_EQ(rows(0), 1);
  EXPECT_EQ(rows(1), 2);
  EXPECT_EQ(rows(2), 1);
  EXPECT_EQ(screen_->heightForHeaderInSection(*screen_->readingsTableView, 1), 0);
  auto cell = std::dynamic_pointer_cast<HistoryBPExtendedReadingTableViewCell>(
      screen_->readingsTableView->cellForRow({1, 1}));
  ASSERT_TRUE(cell);
  ASSERT_EQ(cell->rightButtons().size(), 1u) << "one Delete button on a reading row";

  open("COMPRESSED");
  EXPECT_EQ(sections(), 1);
}

TEST_F(HistoryBPReadingsListTest, AScrollPastTheEndLoadsTheNextFiftyOnTheListSideOnly) {
  std::vector<Reading> list;
  for (int i = 0; i < 120; ++i)
    list.push_back({kNow - kHour * (i + 1)});
  storeReadings(list);
  open("EXTENDED");
  auto& table = *screen_->readingsTableView;
  ASSERT_EQ(screen_->viewModel->readings.size(), 50u);
  auto scrollPastEnd = [&] {
    table.setContentOffset({0, table.contentSize().height + 10});
    screen_->scrollViewDidScroll(table);
  };
  screen_->graphView->setHidden(false);
  scrollPastEnd();
  EXPECT_EQ(screen_->viewModel->readings.size(), 50u) << "the chart side loads nothing";
  screen_->graphView->setHidden(true);
  screen_->tableContainterView->setHidden(false);
  scrollPastEnd();
  EXPECT_EQ(screen_->viewModel->readings.size(), 100u);
  scrollPastEnd();
  EXPECT_EQ(screen_->viewModel->readings.size(), 120u);
  scrollPastEnd();
  EXPECT_EQ(screen_->viewModel->readings.size(), 120u) << "all loaded";
}

TEST_F(HistoryBPReadingsListTest, DeleteYesMarksTheReadingAndTakesItOffTheList) {
  storeReadings({{kNow - kHour}, {kNow - 2 * kHour}});
  open("EXTENDED");
  ASSERT_EQ(rows(0), 2);
  auto cell = std::dynamic_pointer_cast<HistoryBPExtendedReadingTableViewCell>(
      screen_->readingsTableView->cellForRow({0, 1}));
  ASSERT_TRUE(cell && cell->bloodPressureReading);
  const int64_t start = cell->bloodPressureReading->startDate();
  ASSERT_TRUE(cell->swipe(platform::ui::SwipeDirection::rightToLeft));
  EXPECT_EQ(screen_->swipedCell.lock(), cell);
  cell->rightButtons().front()->sendActions(platform::ui::ControlEvent::touchUpInside);
  app().settle();
  auto alert = std::dynamic_pointer_cast<vantaline::CustomAlertView>(
      platform::ui::MessagePresenter::shared().current());
  ASSERT_TRUE(alert);
  EXPECT_EQ(screen_->selectedBPData->startDate(), start);
  alert->delegate->positiveButtonActionInView(*alert);
  platform::ui::MessagePresenter::shared().hideAll();
  app().settle();
  EXPECT_FALSE(screen_->selectedBPData);
  auto database = platform::db::Database::open();
  ASSERT_TRUE(database);
  (*database)->refresh();
  auto stored = (*database)->object<vantaline::BloodPressure>(platform::Value(start));
  ASSERT_TRUE(stored);
  EXPECT_TRUE(stored->isDeleted());
  EXPECT_EQ(rows(0), 1);
  auto left = std::dynamic_pointer_cast<HistoryBPExtendedReadingTableViewCell>(
      screen_->readingsTableView->cellForRow({0, 0}));
  ASSERT_TRUE(left && left->bloodPressureReading);
  EXPECT_NE(left->bloodPressureReading->startDate(), start);
}

TEST_F(HistoryBPReadingsListTest, NotesTogglesAndLongPressesActOnTheirOwnRow) {
  auto feature = std::dynamic_pointer_cast<vantaline::CloudUser>(
      vantaline::FeatureManager::shared().feature<vantaline::CloudUser>());
  ASSERT_TRUE(feature);
  feature->isRegionCloudCapable = true;
  feature->cloudUserFromProfile = true;
  storeReadings({{kNow - kHour}, {kNow - 2 * kHour}, {kNow - kDay}});
  {
    auto database = platform::db::Database::open();
    ASSERT_TRUE(database);
    ASSERT_TRUE((*database)->write([&] {
      auto noted =
          (*database)->object<vantaline::BloodPressure>(platform::Value((kNow - 2 * kHour) * 1000));
      ASSERT_TRUE(noted);
      noted->setNotes("after the walk");
      noted->setSyncTimestamp(-1);
    }));
  }
  open("EXTENDED");
  auto cellAt = [&](platform::ui::IndexPath p) {
    return std::dynamic_pointer_cast<HistoryBPExtendedReadingTableViewCell>(
        screen_->readingsTableView->cellForRow(p));
  };
  // The noted reading (row 1 of the first day) opens and closes its notes.
  ASSERT_TRUE(cellAt({0, 1}));
  cellAt({0, 1})->actionNotesCollapse();
  EXPECT_EQ(screen_->viewModel->expandedNotesCellIndexPaths,
            (std::vector<platform::ui::IndexPath>{{0, 1}}));
  EXPECT_EQ(cellAt({0, 1})->notesLabel->text(), "after the walk");
  // A note-less row's notes stay open, and it opens the note editor for its reading (tile 101).
  app().show(screen_);
  app().settle();
  screen_->reloadList();
  const int64_t noteless = cellAt({1, 0})->bloodPressureReading->startDate();
  for (int tap = 0; tap < 2; ++tap) {
    cellAt({1, 0})->actionNotesCollapse();
    app().settle();
    auto navigation = std::dynamic_pointer_cast<platform::ui::NavigationController>(
        screen_->presentedViewController());
    ASSERT_TRUE(navigation && !navigation->viewControllers().empty());
    auto editor = std::dynamic_pointer_cast<vantaline::HistoryAddNotesViewController>(
        navigation->viewControllers().front());
    ASSERT_TRUE(editor && editor->reading);
    EXPECT_EQ(editor->reading->startDate, noteless);
    EXPECT_EQ(editor->currentTileIndex, 101);
    navigation->dismiss(false);
    app().settle();
  }
  EXPECT_EQ(screen_->viewModel->expandedNotesCellIndexPaths,
            (std::vector<platform::ui::IndexPath>{{0, 1}, {1, 0}}));
  cellAt({0, 1})->actionNotesCollapse();
  EXPECT_EQ(screen_->viewModel->expandedNotesCellIndexPaths,
            (std::vector<platform::ui::IndexPath>{{1, 0}}));

  // Long presses: a reading in step with the cloud still gets the prompt; -1 gets none.
  app().show(screen_);
  app().settle();
  screen_->readingsTableView->layoutIfNeeded();
  for (const auto& [path, prompt] :
       std::vector<std::pair<platform::ui::IndexPath, bool>>{{{0, 0}, true}, {{0, 1}, false}}) {
    SCOPED_TRACE(path.row);
    platform::ui::MessagePresenter::shared().hideAll();
    app().settle();
    auto pressed = app().longPress(cellAt(path));
    ASSERT_TRUE(pressed) << pressed.error().description();
    app().settle();
    auto alert = std::dynamic_pointer_cast<vantaline::CustomAlertView>(
        platform::ui::MessagePresenter::shared().current());
    EXPECT_EQ(screen_->selectedIndexPath, path);
    EXPECT_EQ(alert != nullptr, prompt);
    if (alert) {
      EXPECT_EQ(alert->tag(), HistoryBPExtendedViewController::syncPromptTag);
    }
  }
  platform::ui::MessagePresenter::shared().hideAll();
  app().settle();
  picture(*screen_->view(), "ExtendedReadingsList");
  // "Show all notes" stands beside its box, which shows whether all notes are shown.
  {
    auto header = screen_->headerView;
    ASSERT_TRUE(header && header->allNotesLabel && header->allNotesToggleButton);
    ASSERT_FALSE(header->allNotesLabel->isHidden());
    auto& toggle = *header->allNotesToggleButton;
    EXPECT_FALSE(toggle.isHidden());
    const auto off = toggle.imageForState(platform::ui::ControlState::normal);
    const auto on = toggle.imageForState(platform::ui::ControlState::selected);
    ASSERT_TRUE(off && on);
    EXPECT_FALSE(off->isEmpty());
    EXPECT_FALSE(on->isEmpty());
  }
  // Each row's note link and sync line stand right under its reading, not next to the row below;
  // the rows' texts and the column titles start on the page's margin, with the filter above.
  screen_->readingsTableView->layoutIfNeeded();
  const auto inScreen = [&](const platform::ui::View& view) {
    return view.convertRectTo(view.bounds(), screen_->view().get());
  };
  for (const auto& [path, below] :
       std::vector<std::pair<platform::ui::IndexPath, platform::ui::IndexPath>>{{{0, 0}, {0, 1}},
                                                                                {{0, 1}, {1, 0}}}) {
    SCOPED_TRACE(path.row);
    auto row = cellAt(path);
    ASSERT_TRUE(row);
    ASSERT_TRUE(row->cuffWrapImageView->isHidden() && row->manualReadingLabel->isHidden())
        << "a reading with nothing on its icons' line";
    const auto category = inScreen(*row->ahaLabel);
    const auto link = inScreen(*row->notesButton);
    EXPECT_LE(link.minY() - category.maxY(), 8) << row->notesButton->currentTitle();
    const auto next = cellAt(below);
    ASSERT_TRUE(next);
    if (!row->syncBtnView->isHidden()) {
      EXPECT_GE(inScreen(*next->timeLabel).minY() - inScreen(*row->syncBtnView).maxY(),
                inScreen(*row->syncBtnView).minY() - link.maxY() + 8)
          << "the sync line is nearer its own reading than the next";
    }
    EXPECT_NEAR(inScreen(*row->timeLabel).minX(), 16, 0.5);
  }
  EXPECT_NEAR(inScreen(*screen_->headerView->systolicDiastolicLabel).minX(), 16, 0.5);
  // The list header's AFib and range rows, closed, show nothing over the column titles.
  for (const auto& finding : platform::ui::auditViews({screen_->headerView}))
    EXPECT_NE(finding.kind, platform::ui::AuditKind::overlappingText)
        << finding.view << ": " << finding.detail;
}

TEST_F(HistoryBPReadingsListTest, RowHeightsFollowTheOpenNotes) {
  const std::string longNote(400, 'w');
  storeReadings({{kNow - kHour}, {kNow - 2 * kHour}, {kNow - 3 * kHour}});
  {
    auto database = platform::db::Database::open();
    ASSERT_TRUE(database);
    ASSERT_TRUE((*database)->write([&] {
      for (const auto& [hours, note] :
           std::vector<std::pair<int64_t, std::string>>{{1, "short"}, {2, longNote}}) {
        auto noted = (*database)->object<vantaline::BloodPressure>(
            platform::Value((kNow - hours * kHour) * 1000));
        ASSERT_TRUE(noted);
        noted->setNotes(note);
      }
    }));
  }
  open("EXTENDED");
  auto height = [&](platform::ui::IndexPath p) {
    return screen_->readingsTableView->rectForRow(p).height();
  };
  // Closed notes: every reading row has the same height, whatever its note, and ends under its
  // notes link, the last line it shows.
  const double closed = height({0, 0});
  for (int row = 0; row < 3; ++row) {
    EXPECT_EQ(height({0, row}), closed) << row;
    auto cell = std::dynamic_pointer_cast<HistoryBPExtendedReadingTableViewCell>(
        screen_->readingsTableView->cellForRow({0, row}));
    ASSERT_TRUE(cell);
    cell->layoutIfNeeded();
    const double link =
        cell->notesButton->convertRectTo(cell->notesButton->bounds(), cell.get()).maxY();
    EXPECT_LE(link, closed) << row;
    EXPECT_LE(closed - link, 8) << row << ": no empty band under the row's last line";
  }
  screen_->viewModel->expandedNotesCellIndexPaths = {{0, 0}, {0, 1}, {0, 2}};
  screen_->reloadList();
  screen_->readingsTableView->layoutIfNeeded();
  // A short note adds its line; a long note grows the row by its lines; a note-less row stays.
  EXPECT_EQ(height({0, 0}), closed + 18);
  EXPECT_GT(height({0, 1}), closed + 2 * 18);
  EXPECT_EQ(height({0, 2}), closed);
  // The long note's cell lays its text out in full, the sync row below it.
  auto cell = std::dynamic_pointer_cast<HistoryBPExtendedReadingTableViewCell>(
      screen_->readingsTableView->cellForRow({0, 1}));
  ASSERT_TRUE(cell);
  cell->layoutIfNeeded();
  const auto notes = cell->notesLabel->frame();
  EXPECT_GE(notes.height(), cell->notesLabel->sizeThatFits({notes.width(), 1e9}).height - 0.5);
  EXPECT_GE(cell->syncBtnView->frame().minY(), notes.maxY());
  EXPECT_LE(notes.maxY(), height({0, 1}));
}

TEST_F(HistoryBPReadingsListTest, TheHistoryTabOpensTheScreenWithItsReadingsList) {
  storeReadings({{kNow - kHour}, {kNow - kDay - kHour}});
  useHistoryType("EXTENDED");
  auto tab =
      platform::ui::Storyboard::named("History")->instantiate<vantaline::HistoryViewController>(
          "HistoryViewController");
  ASSERT_TRUE(tab);
  auto navigation = std::make_shared<vantaline::BaseNavigationController>();
  navigation->setViewControllers({tab}, false);
  app().show(navigation);
  app().settle();
  auto shipped = vantaline::VitalsFeatureManager::loadPlistArray("HistoryOptions");
  ASSERT_TRUE(shipped);
  tab->historyOptions.clear();
  for (const auto& item : *shipped)
    if (*item.find("key")->asString() == "bp")
      tab->historyOptions.push_back(item);
  ASSERT_EQ(tab->historyOptions.size(), 1u);
  tab->historyCollectionView->reloadData();
  app().settle();
  tab->historyCollectionView->userSelectItem({0, 0});
  app().advance(1);
  auto screen =
      std::dynamic_pointer_cast<HistoryBPExtendedViewController>(app().topViewController());
  ASSERT_TRUE(screen) << "the tab's blood-pressure option opens the extended screen";
  // The date bar's "all" filter loads the view model; the list follows its notification.
  screen->viewModel->selectFetchType(RF::all);
  ASSERT_TRUE(platform::RunLoop::main().runUntil(
      [&] { return screen->readingsTableView->numberOfSections() == 2; },
      std::chrono::seconds(30)));
  EXPECT_EQ(screen->readingsTableView->numberOfRowsInSection(0), 1);
}

// A reading's row stands under the list's column titles in each language, on the phone and the
// tablet: its pressure under the pressure's title and its pulse under the pulse's, each text
// starting with its title in English and ending with it in Arabic, where the whole row is
// mirrored (the pressure's column on the right, the pulse left of it, the date and the status on
// the pressure's side, the notes link leading and the edit link trailing).
TEST_F(HistoryBPReadingsListTest, ARowsColumnsStandUnderTheirTitlesInEachLanguage) {
  storeReadings({{kNow - kHour, 131, 84, 70}});
  {
    auto database = platform::db::Database::open();
    ASSERT_TRUE(database);
    ASSERT_TRUE((*database)->write([&] {
      auto noted =
          (*database)->object<vantaline::BloodPressure>(platform::Value((kNow - kHour) * 1000));
      ASSERT_TRUE(noted);
      noted->setNotes("after the walk");
    }));
  }
  for (const bool arabic : {false, true})
    for (const double width : {375.0, 768.0}) {
      const std::string name =
          std::string(arabic ? "ar" : "en") + "-" + std::to_string(static_cast<int>(width));
      SCOPED_TRACE(name);
      speakArabicLaidOut(arabic);
      open("EXTENDED", RF::all, width);
      app().show(screen_);
      screen_->view()->setFrame({0, 0, width, 667});
      screen_->reloadList();
      app().settle();
      auto& list = *screen_->readingsTableView;
      auto row =
          std::dynamic_pointer_cast<HistoryBPExtendedReadingTableViewCell>(list.cellForRow({0, 0}));
      ASSERT_TRUE(row && screen_->headerView);
      auto& root = *screen_->view();
      // Where a label's text is drawn, in the screen's points.
      const auto text = [&](const platform::ui::Label& label) {
        return label.convertRectTo(label.drawnTextRect(), &root);
      };
      const auto place = [&](const platform::ui::View& view) {
        return view.convertRectTo(view.bounds(), &root);
      };
      auto& header = *screen_->headerView;
      const auto pressureTitle = text(*header.systolicDiastolicLabel);
      const auto pulseTitle = text(*header.pulseLabel);
      const auto pressure = text(*row->systolicDiastolicValueLabel);
      const auto pulse = text(*row->pulseValueLabel);
      const auto status = text(*row->ahaLabel);
      const auto date = text(*row->timeLabel);
      // The edge each column's texts keep: their start, or their end in Arabic.
      const auto edge = [&](const platform::ui::Rect& r) { return arabic ? r.maxX() : r.minX(); };
      EXPECT_NEAR(edge(pressure), edge(pressureTitle), 1) << "the pressure under its title";
      EXPECT_NEAR(edge(pulse), edge(pulseTitle), 1) << "the pulse under its title";
      EXPECT_NEAR(edge(status), edge(pressure), 1) << "the status under its value";
      EXPECT_NEAR(edge(date), edge(pressure), 1) << "the date over the pressure";
      EXPECT_EQ(pressure.midX() > pulse.midX(), arabic) << "the pressure leads the pulse";
      EXPECT_EQ(pressureTitle.midX() > pulseTitle.midX(), arabic);
      EXPECT_NEAR(arabic ? width - pressure.maxX() : pressure.minX(), 16, 1)
          << "the pressure on the page's leading margin";
      // The notes link opens the note (the window is a phone's: a tablet's row runs past it).
      row->actionNotesCollapse();
      app().settle();
      row =
          std::dynamic_pointer_cast<HistoryBPExtendedReadingTableViewCell>(list.cellForRow({0, 0}));
      ASSERT_TRUE(row && !row->editNotesButton->isHidden()) << "the note is open";
      const auto notesLink = text(*row->notesButton->titleLabel());
      const auto editLink = text(*row->editNotesButton->titleLabel());
      EXPECT_NEAR(edge(notesLink), edge(pressure), 1) << "the notes link on the leading side";
      EXPECT_EQ(editLink.midX() < notesLink.midX(), arabic) << "the edit link trailing";
      EXPECT_TRUE(place(*row->editNotesButton).minX() >= 0 &&
                  place(*row->editNotesButton).maxX() <= width);
      writeGalleryPicture(root, "BPReadingsListColumns-" + name + ".png", 1);
    }
}

}  // namespace
}  // namespace apptest::historybpreadingslisttest
