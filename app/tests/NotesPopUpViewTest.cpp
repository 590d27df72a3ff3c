// The reading-notes pop-ups in the launched app (composition root, web-service stand-in on
// loopback, virtual clock): the notes chooser (texts, markers read by VoiceOver, a chosen section
// calls its closure 0.3 s after going down, close calls nothing, the window above alerts), the
// note editor's counter and limits as a table of cases, the trimmed confirm, cancel and close,
// the keyboard moving it, its analytics; and the deletion mark of a blood-pressure reading
// (sync-time rule by cloud user, observers told). Pictures go to build/app/gallery.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/AnalyticsEvents.h"
#include "data/DataManager.h"
#include "data/UserProfile.h"
#include "devices/connectivity/ConnectedDevice.h"
#include "platform/db/Database.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/testing/Fixtures.h"
#include "platform/ui/Accessibility.h"
#include "platform/ui/AppHarness.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Window.h"
#include "region/RegionSettingsManager.h"
#include "shell/CompositionRoot.h"
#include "tests/AppTestSupport.h"
#include "tests/CloudSyncTestSupport.h"
#include "tests/GalleryBackdrop.h"
#include "tests/VitalsTestSupport.h"
#include "ui/DashboardAddNotesView.h"
#include "ui/Localization.h"
#include "ui/NotesPopUpView.h"
#include "vitals/bloodpressure/BloodPressure.h"
#include "vitals/bloodpressure/BloodPressureSyncTimeModifierCase.h"

namespace apptest {
namespace {

using vantaline::DashboardAddNotesView;
using vantaline::localized;
using vantaline::NotesPopUpView;
using vantaline::PopUpViewType;

// Each test starts from a freshly launched app with a signed-in US user, and works on pop-ups it
// builds itself and hands to the shared message presenter. Time moves only when a test advances
// the harness, so delays such as the chooser's 0.3 seconds can be checked on both sides.
class NotesPopUpViewTest : public ::testing::Test {
 protected:
  // The order matters: the harness comes first, the languages are set before anything is
  // localized, and the account and stored profile are in place before the launch, which would
  // otherwise find no signed-in user.
  void SetUp() override {
    harness_.emplace();
    platform::Locale::setPreferredLanguages(std::vector<std::string>{"en-US"});
    platform::Locale::setCurrent(platform::Locale("en_US"));
    standIn_ = startStandIn();
    signInAtStandIn(*standIn_, kEmail, "Notes#Pass-51");
    markUserSignedIn(kEmail);
    vantaline::RegionSettingsManager::shared().saveCountrySelection(std::string("US"));
    // A user with a profile and a monitor paired earlier: the pop-ups stand over the dashboard,
    // where readings are, not over the first start's set-up.
    ASSERT_TRUE(storeDashboardUser(kEmail, "Nora", "US", "en-US", {kPairedMonitor}));
    vantaline::launchApplication();
    settleRunLoop(app());
    ASSERT_TRUE(vantaline::DataManager::shared().openDatabaseSynchronously());
    // The analytics layer's handlers stay; these record what the pop-ups report.
    saved_ = vantaline::analyticsEvents();
    // The recorders go in after the launch, so what the launch itself reports is not in
    // `tracked_`. An action is kept as "action@screen" and a screen view as the bare screen name,
    // which lets one list check both kinds and their order.
    vantaline::analyticsEvents().action = [this](const std::string& action,
                                                 const std::string& screen) {
      tracked_.push_back(action + "@" + screen);
    };
    vantaline::analyticsEvents().screen = [this](const std::string& screen) {
      tracked_.push_back(screen);
    };
  }
  void TearDown() override {
    vantaline::analyticsEvents() = saved_;
    platform::ui::MessagePresenter::shared().hideAll();
    platform::ui::Accessibility::setVoiceOverRunning(false);
    platform::Locale::setCurrent(std::nullopt);
    platform::RunLoop::main().runUntilIdle();
    platform::ui::Application::shared().setDelegate(nullptr);
    platform::Bundle::setResourceRoot({});
    standIn_.reset();
    harness_.reset();
  }
  platform::ui::AppHarness& app() { return *harness_; }
  // Null when no pop-up is up. The tests rely on this turning null right at the tap, without
  // advancing the clock.
  static std::shared_ptr<platform::ui::MessageView> shown() {
    return platform::ui::MessagePresenter::shared().current();
  }
  // The folder is created on demand beside the fixtures folder, so a first run needs no
  // preparation.
  static void picture(const std::string& name) {
    const auto folder = platform::testing::fixturesFolder().parent_path() / "gallery";
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(platform::ui::snapshot(folder / (name + ".png")).has_value());
  }
  // An editor as the callers make it: the note, then the kind's limit.
  static std::shared_ptr<DashboardAddNotesView> editor(std::optional<std::string> note,
                                                       PopUpViewType type) {
    // Both calls are needed. `refreshNoteText` puts the note into the text view and writes the
    // first counter, which is the only one `other` gets; `setNoteLimit` then rewrites the counter
    // for a kind with its own limit.
    auto view = std::make_shared<DashboardAddNotesView>();
    view->noteText = std::move(note);
    view->refreshNoteText();
    view->setNoteLimit(type);
    return view;
  }

  static constexpr const char* kEmail = "nora.notes@example.org";
  // Optional so that `SetUp` and `TearDown` decide when the harness begins and ends, rather than
  // the fixture's constructor and destructor.
  std::optional<platform::ui::AppHarness> harness_;
  std::unique_ptr<sim::WebServiceStandIn> standIn_;
  vantaline::AnalyticsEvents saved_;
  std::vector<std::string> tracked_;
};

TEST_F(NotesPopUpViewTest, TheChooserShowsBothNotesAndCallsTheChosenSectionAfterItWentDown) {
  auto chooser = std::make_shared<NotesPopUpView>();
  chooser->ekgNotesCount = "Felt a flutter after coffee";
  // The two `NotesCount` fields hold the note's text, not a number; this call copies them into the
  // labels, so it has to follow every change of them.
  chooser->refreshCounts();
  EXPECT_EQ(chooser->bpNotesCountLabel->text(), "") << "an absent note leaves the label empty";
  EXPECT_EQ(chooser->ekgNotesCountLabel->text(), "Felt a flutter after coffee");
  EXPECT_EQ(chooser->bpNotesLabel->text(), localized("def_blood_pressure"));
  EXPECT_EQ(chooser->ekgNotesLabel->text(), localized("def_ekg"));
  EXPECT_EQ(chooser->cancelBtn->currentTitle(), localized("def_cancel"));
  EXPECT_EQ(chooser->closeButton->accessibilityLabel,
            localized("def_close_button") + localized("def_button"));
  // An accessibility element hides its children from VoiceOver, so the holder must not be one or
  // the buttons inside it could not be reached.
  EXPECT_FALSE(chooser->holderView->isAccessibilityElement);
  // The markers are saved because the next lines overwrite them to try both spoken labels.
  const std::string bpMarker = chooser->bpNotesAvailableButton->text();
  const std::string ekgMarker = chooser->ekgNotesAvailableButton->text();
  chooser->bpNotesAvailableButton->setText("(N)");
  chooser->ekgNotesAvailableButton->setText("");
  // The spoken labels are derived from the marker texts during layout, so a changed marker needs a
  // layout pass: "(N)" is read as no, an empty marker as yes.
  chooser->layoutSubviews();
  EXPECT_EQ(chooser->bpNotesAvailableButton->accessibilityLabel, localized("def_no"));
  EXPECT_EQ(chooser->ekgNotesAvailableButton->accessibilityLabel, localized("def_yes"));
  // The picture shows the markers as the app leaves them.
  chooser->bpNotesAvailableButton->setText(bpMarker);
  chooser->ekgNotesAvailableButton->setText(ekgMarker);
  EXPECT_EQ(chooser->popupConfig.position, platform::ui::MessagePosition::center);
  // Without a duration, and with swipe and dim taps off, the chooser stays up until one of its own
  // buttons is tapped.
  EXPECT_FALSE(chooser->popupConfig.duration);
  EXPECT_FALSE(chooser->popupConfig.swipeToHide);
  EXPECT_FALSE(chooser->popupConfig.dimTapHides) << "VoiceOver is off";
  EXPECT_DOUBLE_EQ(chooser->popupConfig.dimAlpha, 0.7);

  std::vector<std::string> calls;
  chooser->didBpSectionClicked = [&] { calls.push_back("bp"); };
  chooser->didEKGSectionClicked = [&] { calls.push_back("ekg"); };
  platform::ui::MessagePresenter::shared().show(chooser, chooser->popupConfig);
  app().advance(0.25);
  EXPECT_DOUBLE_EQ(chooser->window()->windowLevel(), platform::ui::WindowLevel::alert + 1.2);
  // The note changes while the chooser is on screen, so the refresh has to work on a visible
  // pop-up as well as before showing.
  chooser->bpNotesCount = "Left arm";
  chooser->refreshCounts();
  app().settle();
  EXPECT_FALSE(app().isShowingText("(N)"));
  picture("notes-chooser");
  // Each section reads as a row to tap: a blue chevron at least 10 points tall stands at its
  // trailing end, in the section's own height.
  {
    // The chevron is looked for in the rendered pixels, so a glyph that is laid out but not drawn
    // would fail here. Rectangles are in points and pixels are points times the scale, hence the
    // multiplications and the division at the end.
    auto screen = platform::ui::snapshotImage();
    ASSERT_TRUE(screen);
    const double scale = screen->scale();
    for (const auto* section : {chooser->bpSectionButton.get(), chooser->ekgSectionButton.get()}) {
      const auto box = section->convertRectTo(section->bounds(), nullptr);
      // -1 means no blue row was found. In that case the height below comes out as (-1 + 1 + 1) /
      // scale, one pixel row, which still fails the 10-point check.
      int top = -1, bottom = -1;
      for (int y = int(box.minY() * scale); y < int(box.maxY() * scale); ++y)
        for (int x = int((box.maxX() - 32) * scale); x < int(box.maxX() * scale); ++x) {
          const auto p = screen->pixel(x, y).value_or(platform::graphics::Pixel{});
          // Blue must exceed red by more than 60, so white, grey and black do not count: white
          // would need 255 > 315. The first matching row stays as the top, while the bottom moves
          // on with each later match. At scale 2, rows 100 to 123 give 24 / 2 = 12 points.
          if (p.alpha > 128 && p.blue > p.red + 60) {
            top = top < 0 ? y : top;
            bottom = y;
          }
        }
      EXPECT_GE((bottom - top + 1) / scale, 10) << section->accessibilityIdentifier;
    }
  }

  ASSERT_TRUE(app().tap(chooser->ekgSectionButton));
  EXPECT_FALSE(shown()) << "the chooser goes down first";
  // 0.29 and then 0.02 seconds step across the 0.3-second delay: nothing may be called at 0.29,
  // and the closure must have run by 0.31.
  app().advance(0.29);
  EXPECT_TRUE(calls.empty());
  app().advance(0.02);
  EXPECT_EQ(calls, std::vector<std::string>{"ekg"});

  // Close and cancel only take it down.
  for (bool viaCross : {true, false}) {
    platform::ui::MessagePresenter::shared().show(chooser, chooser->popupConfig);
    app().settle();
    ASSERT_TRUE(app().tap(viaCross ? chooser->closeButton : chooser->cancelBtn));
    EXPECT_FALSE(shown());
    // A full second is well past the 0.3-second delay, so a section call wrongly scheduled by
    // close or cancel would show up in `calls`.
    app().advance(1);
  }
  EXPECT_EQ(calls, std::vector<std::string>{"ekg"});

  platform::ui::Accessibility::setVoiceOverRunning(true);
  // A new chooser is made because `dimTapHides` is settled at construction; with VoiceOver on, a
  // tap on the dimmed area also closes it.
  EXPECT_TRUE(std::make_shared<NotesPopUpView>()->popupConfig.dimTapHides);
}

TEST_F(NotesPopUpViewTest, TheCounterAndTheLimitFollowTheKindOfNote) {
  const std::string long250(250, 'a');
  const std::string long198(198, 'b');
  // Replaces `length` characters from `location`; a length of 0 is an insertion and an empty
  // replacement a deletion.
  struct Edit {
    size_t location, length;
    std::string replacement;
  };
  // `shown` is the counter before the edit. Without an edit, `accepted` and `after` are not looked
  // at.
  struct Case {
    const char* name;
    std::optional<std::string> note;
    PopUpViewType type;
    std::string shown;
    std::optional<Edit> edit;
    bool accepted;
    std::string after;
  };
  // An edit is refused only if it makes the note longer and the result exceeds the limit. So 250
  // to 251 is refused, while 250 to 249 and 250 to 250 pass although both stay above 200. The
  // limit itself is allowed: 198 + 2 = 200 passes, but 198 + 5 = 203 is refused whole, not cut to
  // fit. Characters are counted as the reader sees them: the 11 bytes of the last note count as 2,
  // and the 8 inserted bytes add 1.
  const std::vector<Case> cases{
      {"250 under bp shows as it is", long250, PopUpViewType::bp, "250/200", std::nullopt, false,
       "250/200"},
      {"growth past the limit is refused", long250, PopUpViewType::bp, "250/200", Edit{250, 0, "x"},
       false, "250/200"},
      {"shrinking is accepted", long250, PopUpViewType::bp, "250/200", Edit{249, 1, ""}, true,
       "249/200"},
      {"a long paste is refused whole", long198, PopUpViewType::bp, "198/200",
       Edit{198, 0, "12345"}, false, "198/200"},
      {"a same-size change above the limit", long250, PopUpViewType::bp, "250/200", Edit{0, 1, "z"},
       true, "250/200"},
      {"a paste that fits", long198, PopUpViewType::bp, "198/200", Edit{198, 0, "12"}, true,
       "200/200"},
      {"empty ECG note", std::nullopt, PopUpViewType::ekg, "0/10,000", std::nullopt, false,
       "0/10,000"},
      {"other keeps 300", std::string("abc"), PopUpViewType::other, "3/300", std::nullopt, false,
       "3/300"},
      {"a range past the text is refused", std::string("abc"), PopUpViewType::bp, "3/200",
       Edit{5, 1, "x"}, false, "3/200"},
      {"combined marks and emoji count once",
       std::string("e\xCC\x81\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD"), PopUpViewType::bp, "2/200",
       Edit{0, 0, "\xF0\x9F\x87\xAF\xF0\x9F\x87\xB5"}, true, "3/200"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto view = editor(c.note, c.type);
    EXPECT_EQ(view->textLimitLabel->text(), c.shown);
    if (!c.edit)
      continue;
    const std::string before = view->notesTextView->text();
    EXPECT_EQ(view->notesTextView->replaceCharacters({c.edit->location, c.edit->length},
                                                     c.edit->replacement),
              c.accepted);
    EXPECT_EQ(view->textLimitLabel->text(), c.after);
    if (!c.accepted) {
      EXPECT_EQ(view->notesTextView->text(), before) << "nothing of it was inserted";
    }
  }

  // `other` does not even refresh the counter; a kind with a limit does.
  auto view = editor(std::string("abc"), PopUpViewType::other);
  // Setting the text in code leaves the counter alone, so it still says 3 for six characters until
  // a kind with its own limit is set.
  view->notesTextView->setText("abcdef");
  view->setNoteLimit(PopUpViewType::other);
  EXPECT_EQ(view->noteCharactersLimit, 300);
  EXPECT_EQ(view->textLimitLabel->text(), "3/300");
  view->setNoteLimit(PopUpViewType::bp);
  EXPECT_EQ(view->textLimitLabel->text(), "6/200");
}

TEST_F(NotesPopUpViewTest, ConfirmHandsTheTrimmedNoteAndCancelAndCloseReportTheirAction) {
  const std::string screen = DashboardAddNotesView::screenName;
  auto view = editor(std::string("Left arm, seated"), PopUpViewType::bp);
  // The screen view is reported once when the editor is made, not when it is shown; the list at
  // the end of this test has no second one despite four showings.
  EXPECT_EQ(tracked_, std::vector<std::string>{screen}) << "one screen view per editor made";
  EXPECT_EQ(view->titleTextLabel->text(), localized("def_add_note"));
  EXPECT_TRUE(view->endEditingForLayoutSubviews);
  // `setNoteLimit` was called with `bp`, yet `viewType` keeps its default: the limit and the view
  // type are separate settings.
  EXPECT_EQ(view->viewType, PopUpViewType::other);
  view->titleTextLabel->setText(localized("def_edit_note"));
  view->positiveButton->setTitle(localized("def_save"));
  view->destructiveButton->setTitle(localized("def_cancel"));
  std::vector<std::string> added;
  int cancelled = 0;
  view->didAddNotes = [&](const std::string& text) {
    // The check sits inside the closure because only there can the order be seen. Unlike the
    // chooser, the editor calls back within the tap, so no time is advanced before the results are
    // read.
    EXPECT_FALSE(shown()) << "the editor went down first";
    added.push_back(text);
  };
  view->didCancelNotes = [&] { ++cancelled; };
  platform::ui::MessagePresenter::shared().show(view, view->popupConfig);
  app().advance(0.25);
  picture("notes-editor");

  // A note of nothing but white space still reaches the closure, as an empty string; confirming is
  // not blocked.
  view->notesTextView->setText("  \n\t \n");
  ASSERT_TRUE(app().tap(view->positiveButton));
  EXPECT_EQ(added, std::vector<std::string>{""});
  platform::ui::MessagePresenter::shared().show(view, view->popupConfig);
  app().settle();
  view->notesTextView->setText("\n  after the walk \n");
  ASSERT_TRUE(app().tap(view->positiveButton));
  EXPECT_EQ(added, (std::vector<std::string>{"", "after the walk"}));

  // Both buttons end in `didCancelNotes`, hence the count of 2; only the analytics action tells
  // cancel from close.
  for (const auto& button : {view->destructiveButton, view->closeButton}) {
    platform::ui::MessagePresenter::shared().show(view, view->popupConfig);
    app().settle();
    ASSERT_TRUE(app().tap(button));
    EXPECT_FALSE(shown());
  }
  EXPECT_EQ(cancelled, 2);
  EXPECT_EQ(tracked_, (std::vector<std::string>{screen, "CUSTOM_ALERT_CONFIRM_ACTION@" + screen,
                                                "CUSTOM_ALERT_CONFIRM_ACTION@" + screen,
                                                "CUSTOM_ALERT_CANCEL_ACTION@" + screen,
                                                "CUSTOM_ALERT_CLOSE_ACTION@" + screen}));
}

TEST_F(NotesPopUpViewTest, TheKeyboardLiftsTheEditorButNeverAbove20PointsAndHidingCentresIt) {
  auto view = editor(std::string("note"), PopUpViewType::bp);
  platform::ui::MessagePresenter::shared().show(view, view->popupConfig);
  app().settle();
  const double screen = platform::ui::Screen::main().bounds().size.height;
  const double height = view->frame().size.height;
  // Posts the keyboard notification by hand with the frame the keyboard will end at, then waits
  // 0.3 seconds for the editor to move.
  auto keyboard = [&](bool show, double keyboardHeight) {
    platform::Dictionary info{{platform::ui::keyboardFrameEndUserInfoKey,
                               platform::ui::keyboardFrameValue(platform::ui::Rect(
                                   0, screen - keyboardHeight, 375, keyboardHeight))}};
    platform::NotificationCenter::defaultCenter().post(
        show ? platform::ui::keyboardWillShowNotification
             : platform::ui::keyboardWillHideNotification,
        platform::Value(), platform::Value(info));
    app().advance(0.3);
  };
  // A low keyboard leaves room: nothing moves.
  const double centredTop = view->frame().origin.y;
  // This height puts the keyboard's top exactly 70 points below the editor, the smallest gap that
  // needs no move.
  keyboard(true, screen - centredTop - height - 70);
  EXPECT_DOUBLE_EQ(view->frame().origin.y, centredTop);
  // A higher one lifts it to 70 points above the keyboard.
  keyboard(true, screen - centredTop - height - 60);
  EXPECT_DOUBLE_EQ(view->frame().origin.y, centredTop - 10);
  // One over most of the screen stops it at 20 points.
  keyboard(true, screen - 100);
  EXPECT_DOUBLE_EQ(view->frame().origin.y, 20);
  keyboard(false, 0);
  EXPECT_DOUBLE_EQ(view->center().y, screen / 2);
}

TEST_F(NotesPopUpViewTest, TheDeletionMarkKeepsTheSyncTimeRuleAndTellsObservers) {
  auto database = platform::db::Database::open();
  ASSERT_TRUE(database);
  // The sync time of 5 and the set Health flag are starting values picked to differ from what
  // marking may write, so a change can be told from a value left alone.
  auto reading = [](int64_t start) {
    vantaline::BloodPressure r;
    r.setStartDate(start);
    r.setSystolic(128);
    r.setDiastolic(82);
    r.setSyncTimestamp(5);
    r.setIsHealthAppSynced(true);
    return r;
  };
  // Readings are looked up by their start date, after a refresh so that the latest write is seen.
  auto stored = [&](int64_t start) {
    (*database)->refresh();
    return (*database)->object<vantaline::BloodPressure>(platform::Value(start));
  };
  int reports = 0;
  auto token = (*database)->objects<vantaline::BloodPressure>().observe(
      [&](const platform::db::CollectionChange&) { ++reports; }, platform::DispatchQueue::main());
  platform::RunLoop::main().runUntilIdle();
  // Whatever the observer reports on being registered is delivered and counted here, so only later
  // reports enter the final difference.
  const int initial = reports;

  struct Case {
    const char* name;
    bool cloudUser;
    bool storedBefore;
    int64_t syncTimestamp;
  };
  // Only a new reading of a non-cloud user gets the sync time -1. A cloud user's reading, or one
  // that was already stored, keeps its 5.
  const std::vector<Case> cases{{"non-cloud user, new reading", false, false, -1},
                                {"cloud user, new reading", true, false, 5},
                                {"non-cloud user, stored reading", false, true, 5}};
  int64_t start = 1'700'000'000'000;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own start date, one minute on, so it cannot find the reading an earlier
    // case stored.
    start += 60'000;
    if (c.storedBefore) {
      auto first = reading(start);
      ASSERT_TRUE(
          (*database)->write([&] { (*database)->add(first, platform::db::UpdatePolicy::all); }));
    }
    // The feature is switched before the modifier is made, so the rule sees this case's kind of
    // user.
    setCloudUserFeature(c.cloudUser);
    auto modifier = vantaline::BloodPressureSyncTimeModifierCase::make(*database);
    // The reading passed in is a fresh object, even when one with the same start date is stored.
    // Marking does not remove anything: a new reading is stored already marked, and a known one is
    // updated in place.
    ASSERT_TRUE(vantaline::BloodPressure::markDeleted(reading(start), modifier, **database));
    auto after = stored(start);
    ASSERT_TRUE(after);
    EXPECT_TRUE(after->isDeleted());
    EXPECT_FALSE(after->isHealthAppSynced());
    EXPECT_GT(after->updatedTimestamp(), 0);
    EXPECT_EQ(after->syncTimestamp(), c.syncTimestamp);
  }
  // Reports come through the main queue, so the run loop has to be drained before they are
  // counted. Each write gives one: 1 for the reading stored beforehand plus 3 marks makes 4.
  platform::RunLoop::main().runUntilIdle();
  EXPECT_EQ(reports - initial, 4) << "one stored reading and three deletion marks";
}

}  // namespace
}  // namespace apptest
