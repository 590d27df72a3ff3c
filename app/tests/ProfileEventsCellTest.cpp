// The profile events row: what it shows with and without a note, the add-note pop-up with its
// character count, and a saved note reaching the event's stored record; the row's view model made
// from a record (date and time texts) and saving unchanged notes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AnalyticsTestSupport.h"
#include "account/EventsListCellViewModel.h"
#include "account/ProfileEventsListTableViewCell.h"
#include "base/AppLanguage.h"
#include "data/Record.h"
#include "platform/db/Database.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/TextView.h"
#include "ui/DashboardAddNotesView.h"
#include "ui/HistoryDates.h"
#include "ui/Localization.h"
#include "user/UserProfileManager.h"

namespace apptest::profileeventscelltest {
namespace {

using vantaline::localized;

// Tests share a cell built over a record that is already in the database, so that what the pop-up
// or the view model saves can be read back by the record's start date. The cell takes its texts
// from the view model, the pop-up takes its note from the cell, and its positive button leads back
// through the view model to the stored record.
class ProfileEventsCellTest : public AnalyticsAppTest {
 protected:
  std::shared_ptr<vantaline::ProfileEventsListTableViewCell> makeCell(const std::string& note) {
    auto cell = std::make_shared<vantaline::ProfileEventsListTableViewCell>();
    auto model = std::make_shared<vantaline::EventsListCellViewModel>();
    model->notesText = note;
    // The time is given as text, so the row's date label can be compared without the device's time
    // zone or clock format playing a part.
    model->notesTimeText = "08:15";
    vantaline::Record record;
    record.setStartDate(1699800000000);
    record.setNotes(note);
    // Stored before the model gets it, so a later save meets an existing row with this start date.
    store(record);
    model->record = record;
    // The model has to be in place before configure, which fills the row from it.
    cell->viewModel = model;
    cell->configure();
    return cell;
  }
};

TEST_F(ProfileEventsCellTest, TheRowShowsTheNoteAndTheMatchingButton) {
  struct RowCase {
    std::string note;
    const char* title;
    bool imageSelected;
    double dashedTop;
  };
  // The dashed line moves down from 0 to 20 points when there is a note above it to make room for,
  // and the button's title changes from adding to editing.
  for (const auto& c : {RowCase{"", "add_notes_events", false, 0},
                        RowCase{"Felt dizzy", "edit_notes_events", true, 20}}) {
    SCOPED_TRACE(c.title);
    auto cell = makeCell(c.note);
    EXPECT_EQ(cell->noteValueLabel->text(), c.note);
    EXPECT_EQ(cell->dateLabel->text(), "08:15");
    EXPECT_EQ(cell->addNoteImageButton->isSelected(), c.imageSelected);
    // The title is optional, so it is checked before the next statement dereferences it.
    ASSERT_TRUE(cell->addNoteButton->attributedTitleForState(platform::ui::ControlState::normal));
    EXPECT_EQ(
        cell->addNoteButton->attributedTitleForState(platform::ui::ControlState::normal)->string(),
        localized(c.title));
    EXPECT_EQ(cell->dashedViewTopConstraint->constant(), c.dashedTop);
  }
}

TEST_F(ProfileEventsCellTest, TheCountShowsTheNotesLengthAgainstTheLimit) {
  // The count is the note's length over 100: "twelve chars" has 12 characters with its space, and
  // 100 letters stand exactly at the limit.
  for (const auto& [note, count] : std::vector<std::pair<std::string, std::string>>{
           {"", "0/100"}, {"twelve chars", "12/100"}, {std::string(100, 'a'), "100/100"}}) {
    auto cell = makeCell(note);
    auto popup = cell->addNoteButtonAction();
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->titleTextLabel->text(), localized("def_add_note"));
    EXPECT_EQ(popup->notesTextView->text(), note);
    EXPECT_EQ(popup->textLimitLabel->text(), count);
    // The presenter is shared, so the pop-up is taken down before the next pass opens its own.
    platform::ui::MessagePresenter::shared().hideAll();
    app().settle();
  }
}

TEST_F(ProfileEventsCellTest, AnAddedNoteIsStoredAndReported) {
  auto cell = makeCell("");
  int updates = 0;
  cell->updateNoteActionBlock = [&updates] { ++updates; };
  auto popup = cell->addNoteButtonAction();
  ASSERT_TRUE(popup);
  // The pop-up has to be on screen and laid out before its button can be tapped.
  app().settle();
  popup->notesTextView->setText("After the run");
  ASSERT_TRUE(app().tap(popup->positiveButton));
  app().settle();
  // Exactly one call: a save that reported twice would fail as well as one that reported nothing.
  EXPECT_EQ(updates, 1);
  EXPECT_EQ(cell->viewModel->notesText, "After the run");
  // Reading through the database shows that the note was stored, which the view model's own text
  // above can't show.
  auto database = platform::db::Database::open();
  ASSERT_TRUE(database);
  auto stored = vantaline::Record::find(1699800000000, **database);
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->notes(), "After the run");
  EXPECT_EQ(stored->syncTimestamp(), 0);

  // Without a view model no pop-up opens.
  auto empty = std::make_shared<vantaline::ProfileEventsListTableViewCell>();
  // configure has to get through without a view model too.
  empty->configure();
  EXPECT_FALSE(empty->addNoteButtonAction());
}

TEST_F(ProfileEventsCellTest, TheViewModelDatesTheRecordAtItsOwnOffset) {
  vantaline::Record early;
  // 1999 milliseconds are 1.999 seconds, and the view model keeps the whole second, 1, without
  // rounding up to 2.
  early.setStartDate(1999);
  early.setTimeZone("not a number");
  vantaline::EventsListCellViewModel model(early);
  ASSERT_TRUE(model.notesDate);
  EXPECT_EQ(model.notesDate->timeIntervalSince1970, 1) << "milliseconds are dropped";
  // The expected text is made with offset 0 and the same clock format and language as the app
  // uses, so the check holds under either a 12-hour or a 24-hour setting.
  EXPECT_EQ(model.notesTimeText,
            vantaline::convertTimeString(vantaline::timeString(*model.notesDate, 0),
                                         vantaline::UserProfileManager::is24HourTime(),
                                         vantaline::appLocalizedLanguage()))
      << "a time zone that is no number formats at GMT";
  EXPECT_NE(model.notesDateText, "--");

  // A record without a start date gives no date, and both texts fall back to "--".
  vantaline::Record none;
  vantaline::EventsListCellViewModel empty(none);
  EXPECT_FALSE(empty.notesDate);
  EXPECT_EQ(empty.notesDateText, "--");
  EXPECT_EQ(empty.notesTimeText, "--");
  EXPECT_EQ(empty.notesButtonTitle().string(), localized("add_notes_events"));
  EXPECT_TRUE(vantaline::EventsListCellViewModel::linkTextAttributes().underline);
}

TEST_F(ProfileEventsCellTest, SavingUnchangedNotesStillMarksTheRecordForUpload) {
  vantaline::Record record;
  record.setStartDate(1699800000000);
  record.setNotes("Same");
  // A timestamp other than 0 is stored first, so the 0 found after saving must have been written
  // by saveNotes.
  record.setSyncTimestamp(1699800005000);
  store(record);
  vantaline::EventsListCellViewModel model(record);
  auto saved = model.saveNotes();
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->syncTimestamp(), 0);
  // Both the returned record and the stored row must carry the reset timestamp.
  auto database = platform::db::Database::open();
  ASSERT_TRUE(database);
  auto stored = vantaline::Record::find(1699800000000, **database);
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->syncTimestamp(), 0);
  EXPECT_EQ(stored->notes(), "Same");
  EXPECT_FALSE(vantaline::EventsListCellViewModel().saveNotes()) << "nothing without a record";
}

}  // namespace
}  // namespace apptest::profileeventscelltest
