// The ECG history screen in the app as `vantaline` starts it (stand-in on loopback, virtual
// clock): titles and analytics names, the date-range tabs and custom ranges, a screen opened for
// a blood-pressure reading, row deletion and its uploads, voice notes, notes, the filter bar, the
// tutorial steps, and the ECG cell of the dashboard and the daily snapshot.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analytics/AnalyticsClient.h"
#include "base/Milliseconds.h"
#include "devices/connectivity/ConnectedDevice.h"
#include "devices/registry/DeviceModelAlertView.h"
#include "ecg/EKGDevice.h"
#include "ecg/EKGFileObject.h"
#include "ecg/EKGRecordParts.h"
#include "ecg/history/EKGFiltersSelectionView.h"
#include "ecg/history/EKGHistoryTutorialManager.h"
#include "ecg/history/HistoryEKGLaterScreens.h"
#include "ecg/history/HistoryEKGViewController.h"
#include "ecg/reading/EKGCell.h"
#include "ecg/reading/EKGReadingGraphViewController.h"
#include "ecg/recording/EKGRecordingViewModel.h"
#include "ecg/symptoms/EKGSymptomsAndOtherOptionsViewController.h"
#include "history/CustomHistoryDateSelectionView.h"
#include "history/CustomReadingsDateSelectionView.h"
#include "history/HistoryViewController.h"
#include "platform/foundation/TimeZone.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/testing/Fixtures.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScreenAudit.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/Storyboard.h"
#include "region/FeatureManager.h"
#include "region/OptInTracking.h"
#include "settings/TutorialOverlayView.h"
#include "tests/AppTestSupport.h"
#include "tests/EcgRecordingTestSupport.h"
#include "tests/TutorialOverlayFitSupport.h"
#include "ui/ColorHelpers.h"
#include "ui/CustomAlertView.h"
#include "ui/DashboardAddNotesView.h"
#include "ui/Localization.h"
#include "ui/ThemedButtons.h"
#include "ui/Utilities.h"
#include "vitals/bloodpressure/BloodPressure.h"
#include "vitals/bloodpressure/history/HistoryEkgBPTableViewCell.h"

namespace apptest::ecghistoryscreentest {
namespace {

using vantaline::BloodPressure;
using vantaline::EKGViewType;
using vantaline::HistoryEKGViewController;

// One hour in milliseconds, the unit of the stored start and measurement dates. The tests write
// their times as offsets, for example now_ - 3 * kHour for three hours ago.
constexpr int64_t kHour = 3600000;
constexpr const char* kEkgPath = "/v2/sync/ekg-readings";
constexpr const char* kBpPath = "/v2/sync/bp";

// Stands in for the screen that opened the history. It notes the start date of a reading reported
// as deleted, so a test can compare the list with the readings it removed and also see that an
// ECG-only deletion reports nothing.
class DeletionListener : public vantaline::HistoryEKGViewControllerDelegate {
 public:
  std::vector<int64_t> deleted;
  void didDeleteBloodPressureReading(const BloodPressure& reading) override {
    deleted.push_back(reading.startDate());
  }
};

// Keeps one reference time and one position in the analytics events for a test. A test usually
// stores its records first, then opens the screen with open(), acts on it, and reads the outcome
// back through uuids(), actions() and posts(), which give plain lists that can be compared whole.
class EcgHistoryScreenTest : public EcgRecordingAppTest {
 protected:
  void SetUp() override {
    EcgRecordingAppTest::SetUp();
    startSignedIn(std::nullopt);
    // The cast gives null when the feature is absent or has another type, and the flags are then
    // left alone. It runs after the sign-in, so the user's state exists before tracking is marked
    // as agreed to.
    auto tracking = std::dynamic_pointer_cast<vantaline::OptInTracking>(
        vantaline::FeatureManager::shared().feature<vantaline::OptInTracking>());
    if (tracking) {
      tracking->isUserLogin = true;
      tracking->optInAnalyticsFromFromProfile = true;
    }
    // Read once, after the sign-in, and not read again in a test. Expected values such as "bp@"
    // plus a start date can therefore be compared exactly with what was stored, however far the
    // clock moves on meanwhile.
    now_ = vantaline::currentTimeMilliseconds();
  }

  // A recording of the combined monitor (or of a stand-alone recorder) at the time.
  EKGRecord recording(const std::string& uuid,
                      int64_t measured,
                      bool combinedMonitor = true,
                      const std::string& voiceNotes = "",
                      const std::string& notes = "",
                      bool pendingUpload = false) {
    // Builds a recording, stores it and returns it. The uuid does more than identify it: it picks
    // the result, and with traces switched on it also names the two files and seeds their beats.
    // Uuids in a test must therefore be distinct, and their wording matters.
    EKGRecord record;
    record.setUuid(uuid);
    vantaline::EKGDevice device;
    // The device type decides which list shows the recording: the combined view lists those of the
    // combined monitor, the stand-alone view lists the others. A test that opens EKGViewType::ekg
    // and expects rows has to pass false for combinedMonitor.
    device.setDeviceType(combinedMonitor ? vantaline::KVQDeviceTypeTessaroOne
                                         : "KVQDeviceTypeMobile");
    record.setDevice(device);
    // The zone is an offset from UTC in seconds written as text, so "0" is UTC and "32400" is nine
    // hours ahead. With an offset of zero the local date equals the measurement date, which is why
    // both are set to the same value here.
    record.setTimeZone("0");
    record.setMeasurementDate(measured);
    record.setMeasurementLocalDate(measured);
    record.setDuration(30000);
    // A sync stamp of 0 marks the recording as still to be uploaded. Otherwise the stamp equals
    // the update stamp, and leaving the screen sends nothing for it.
    record.setSyncTimestamp(pendingUpload ? 0 : measured);
    record.setUpdatedTimestamp(measured);
    vantaline::EKGEvaluation evaluation;
    evaluation.setPaiVersion("1");
    // The uuid names the result: "afib", "short" (too short) or else normal.
    evaluation.setPaiResult(uuid.find("afib") != std::string::npos    ? "afib"
                            : uuid.find("short") != std::string::npos ? "too_short"
                                                                      : "normal");
    evaluation.setAverageHeartRate(71.6);
    record.setEvaluationResult(evaluation);
    if (!voiceNotes.empty()) {
      // The address is stored twice, as the plain voice-note value and as the URL of the audio
      // file. Both are left unset when no voice note is given.
      record.set(EKGRecord::kVoiceNotes, platform::Value(voiceNotes));
      vantaline::EKGFileObject audio;
      audio.setUrl(voiceNotes);
      record.setAudioFile(audio);
    }
    record.setNotes(notes);
    if (withTraces_) {
      const auto files = platform::Sandbox::documents() / "ecgfiles";
      // Each recording its own beats: the seed follows its name.
      uint64_t seed = 1;
      // Folds the name into a number, character by character. For "a" the seed is 1 * 31 + 97 =
      // 128, for "b" it is 129. The arithmetic is unsigned and simply wraps on long names, and the
      // cast keeps a byte above 127 from being added as a negative number.
      for (const char c : uuid)
        seed = seed * 31 + static_cast<unsigned char>(c);
      // The original and the enhanced file get the same seed and the same rate of 72, so both hold
      // the same beats and only their names differ.
      record.setOriginalPath(
          writeSyntheticRecording(files / ("ecg-" + uuid + ".jkw"), 72, false, seed));
      record.setEnhancedPath(
          writeSyntheticRecording(files / ("ecg-enhanced-" + uuid + ".jkw"), 72, false, seed));
    }
    storeRecord(record);
    // Tests that go on to change a returned recording take a detachedCopy() of it first, change
    // the copy and store that under the same uuid.
    return record;
  }

  // Stores a reading of the combined monitor. With an ekgID equal to a recording's uuid the two
  // appear as one row, in whichever order they were stored; with nullopt the reading is a row of
  // its own. The local name tells one monitor from another.
  BloodPressure combined(int64_t start,
                         std::optional<std::string> ekgID,
                         const std::string& localName = "Nodarvix_00000151D1") {
    BloodPressure reading;
    reading.setStartDate(start);
    reading.setTimeZone("0");
    // The local date is worked out from the start date and the zone, so this call has to follow
    // both setters. A test that changes the zone later has to call it again: with "32400" the
    // result is the start plus 32400000 ms.
    reading.updateMeasurementLocalDate();
    reading.setSystolic(121);
    reading.setDiastolic(79);
    reading.setDeviceModel("RQ-4410T_E3");
    reading.setDeviceLocalName(localName);
    reading.setEkgID(ekgID);
    storeRecord(reading);
    return reading;
  }

  // Stores the combined monitor as an active connected device, which changes the title and the
  // reported screen name of the combined view. Nothing in a test removes it again, so whatever
  // needs the unpaired state has to run before this call.
  static void pairCombinedMonitor() {
    vantaline::ConnectedDevice device;
    // The connected device keeps its local name in lower case, whereas the readings made by
    // combined() carry the mixed-case form of the same name.
    device.setDeviceLocalName(
        vantaline::ConnectedDevice::lowercasedLocalName("Nodarvix_00000151D1"));
    device.setUuid("UUID-duetra");
    device.setApp("TDM");
    device.setIsActive(1);
    storeRecord(device);
  }

  // Creates the screen from its storyboard, pushes it onto the opener's navigation controller and
  // lets the app settle, so that callers find the rows loaded. Returns null when the storyboard
  // gives no such screen, which is why tests assert the result before using it.
  std::shared_ptr<HistoryEKGViewController> open(
      EKGViewType type,
      const std::function<void(HistoryEKGViewController&)>& before = {}) {
    auto screen = platform::ui::Storyboard::named("History")->instantiate<HistoryEKGViewController>(
        "HistoryEKGViewController");
    if (!screen)
      return nullptr;
    // The view type and the caller's hook have to come before the push, since the screen reads its
    // view type, preselected reading and delegate while it opens. The hook runs second, so it
    // could also replace the type.
    screen->viewType = type;
    if (before)
      before(*screen);
    opener_->navigationController()->pushViewController(screen, true);
    app().settle();
    return screen;
  }

  // Pops the top screen, which triggers what the history does on leaving: sending pending records,
  // releasing the player, dropping the ranges of a screen opened for a reading. A test that opens
  // the screen several times calls this between the openings.
  void leave() {
    opener_->navigationController()->popViewController(true);
    app().settle();
  }

  // The analytics actions of that screen name since the last call.
  std::vector<std::string> actions(const std::string& screen) {
    // Reading starts at seen_, which this method leaves where it is. Two calls in a row therefore
    // return the same names, plus those of events logged in between; forgetActions() is what moves
    // the start forward.
    std::vector<std::string> names;
    const auto events = vantaline::AnalyticsClient::shared().events();
    for (size_t i = seen_; i < events.size(); ++i)
      if (events[i].properties["Screen Name"] == platform::Value(screen))
        names.push_back(events[i].name);
    return names;
  }
  // Moves the starting point to the present end of the event list. Called just before the step
  // under test, it keeps earlier events, such as those of opening the screen, out of the next
  // actions().
  void forgetActions() { seen_ = vantaline::AnalyticsClient::shared().events().size(); }
  // Walks back from the newest event to the latest navigation event whose name begins with
  // "HISTORY_"; rfind with position 0 is a test for that prefix. It does not look at seen_, so
  // older events count too, and it gives an empty string when there is none.
  std::string lastScreenView() {
    const auto events = vantaline::AnalyticsClient::shared().events();
    for (auto event = events.rbegin(); event != events.rend(); ++event)
      if (event->properties["eventType"] == platform::Value("navigation") &&
          event->name.rfind("HISTORY_", 0) == 0)
        return event->name;
    return "";
  }

  // The sync paths POSTed since the journal was cleared, in order, after the uploads ran.
  std::vector<std::string> posts() {
    // Uploads do not run at once, so the clock has to be moved on and the app settled before the
    // journal is read. Without this a list of posts could be empty merely because it was read too
    // early.
    app().advance(5);
    app().settle();
    std::vector<std::string> paths;
    // Other requests in the journal are passed over, so only the two sync paths matter to a
    // comparison. The journal itself is kept: a test clears it before the step whose uploads it
    // wants to count.
    for (const auto& entry : standIn_->journal())
      if (entry.method == "POST" && (entry.path == kEkgPath || entry.path == kBpPath))
        paths.push_back(entry.path);
    return paths;
  }

  // Names the rows in the order the list holds them, so one comparison covers both content and
  // order. A row without a uuid is a reading on its own and becomes "bp@" plus its start date;
  // such a row must have a bpReading, as it is dereferenced here.
  static std::vector<std::string> uuids(const HistoryEKGViewController& screen) {
    std::vector<std::string> out;
    for (const auto& row : screen.viewModel->ekgAndBpReadingsList)
      out.push_back(row->uuid.empty() ? "bp@" + std::to_string(row->bpReading->startDate())
                                      : row->uuid);
    return out;
  }

  std::shared_ptr<vantaline::HistoryEKGAndBPCell> ekgCell(HistoryEKGViewController& screen,
                                                          int row) {
    // The result is null when the row is not drawn or holds another kind of cell, as a row with a
    // reading but no recording does. Tests therefore assert it before looking inside.
    return std::dynamic_pointer_cast<vantaline::HistoryEKGAndBPCell>(
        screen.ekgTableView->cellForRow(platform::ui::IndexPath{0, row}));
  }

  // Writes a file and returns its address in the form the player takes. The content is a synthetic
  // ECG recording, not sound, which is enough here because the tests look at the player's state
  // and not at what is heard.
  std::string voiceNoteFile(const std::string& name) {
    const auto path = platform::Sandbox::documents() / name;
    writeSyntheticRecording(path);
    return "file://" + path.string();
  }

  int64_t now_ = 0;
  // Index of the first analytics event that actions() looks at. It starts at 0, so without a
  // forgetActions() the events of the sign-in are included.
  size_t seen_ = 0;
  // Recordings made from now on have their trace files, so their rows draw a trace.
  bool withTraces_ = false;
};

TEST_F(EcgHistoryScreenTest, TitlesAndScreenNamesFollowTheViewTypeAndThePairedMonitor) {
  recording("duo-1", now_ - kHour);
  // The screen view and the actions are expected separately because they can differ: in the first
  // case, combined but unpaired, the view is reported as the ECG screen while a tap on it carries
  // the combined screen's name.
  struct Case {
    EKGViewType type;
    bool paired;
    std::string titleEnd;
    std::string screenView;
    std::string actionScreen;
  };
  // The unpaired cases must stay ahead of the paired ones. Pairing stores a device that remains
  // for the rest of the test, so an unpaired case placed later would find the monitor and get the
  // other title.
  const std::vector<Case> cases{
      {EKGViewType::bpAndEKG, false, vantaline::localized("def_ekg"), "HISTORY_EKG_SCREEN",
       "HISTORY_BP_EKG_SCREEN"},
      {EKGViewType::ekg, false, vantaline::localized("def_ekg"), "HISTORY_EKG_SCREEN",
       "HISTORY_EKG_SCREEN"},
      {EKGViewType::bpAndEKG, true, vantaline::localized("ekg_history_with_bp_title"),
       "HISTORY_BP_EKG_SCREEN", "HISTORY_BP_EKG_SCREEN"},
      {EKGViewType::ekg, true, vantaline::localized("def_ekg"), "HISTORY_EKG_SCREEN",
       "HISTORY_EKG_SCREEN"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.type)) + (c.paired ? " paired" : ""));
    if (c.paired)
      pairCombinedMonitor();
    forgetActions();
    auto screen = open(c.type);
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->title(), vantaline::localized("menu_history_title") + " - " + c.titleEnd);
    EXPECT_EQ(lastScreenView(), c.screenView);
    screen->shareAction();
    app().settle();
    EXPECT_EQ(actions(c.actionScreen), std::vector<std::string>{"EKG_REPORT_PREVIEW_SHARE_ACTION"});
    // Whatever the share action put over the history is closed first, so that the pop in leave()
    // acts on the history itself and the next case starts with nothing presented.
    platform::ui::MessagePresenter::shared().hideAll();
    if (auto presented = app().presented())
      presented->dismiss(false);
    app().settle();
    leave();
  }
}

TEST_F(EcgHistoryScreenTest, TheSavedTabIsChosenAgainOnlyForKnownValues) {
  recording("duo-1", now_ - kHour);
  auto defaults = platform::UserDefaults::standard();
  // Of these saved values 3 is the monthly tab. 0 and 8 match no tab, so the screen falls back to
  // all readings, logs no tab action and leaves the saved number as it was.
  for (int64_t saved : {0, 8, 3}) {
    SCOPED_TRACE(saved);
    defaults->setInteger(saved, HistoryEKGViewController::selectedChoiceKey);
    forgetActions();
    auto screen = open(EKGViewType::bpAndEKG);
    ASSERT_TRUE(screen);
    const auto tabs = actions("HISTORY_BP_EKG_SCREEN");
    if (saved == 3) {
      EXPECT_EQ(tabs, std::vector<std::string>{"HISTORY_EKG_MONTHLY_TAB_ACTION"});
      EXPECT_EQ(screen->viewModel->selectedDateSelectionType,
                vantaline::DateSelectionType::monthly);
      EXPECT_TRUE(screen->viewModel->selectedStartDate.has_value());
      // The date area is 95 high when a period or range line is shown and 50 when the tabs stand
      // alone, so the height tells which form the screen has taken.
      EXPECT_EQ(screen->customDatePickerViewHeightConstraint->constant(), 95);
    } else {
      EXPECT_TRUE(tabs.empty());
      EXPECT_EQ(screen->viewModel->selectedDateSelectionType, vantaline::DateSelectionType::all);
      EXPECT_EQ(screen->customDatePickerViewHeightConstraint->constant(), 50);
      EXPECT_EQ(defaults->integerForKey(HistoryEKGViewController::selectedChoiceKey), saved);
    }
    leave();
  }
}

// Every recording of the view's device group and the tab's window is listed at any count, newest
// first, in the combined and the stand-alone view, in each tab a user taps (all, the week, the
// month, a custom range typed into the picker) and under a saved yearly or half-yearly choice,
// whose tabs this screen hides (the list then keeps every recording, or the current month of the
// six-month strip); scrolled to its end the list shows the oldest.
TEST_F(EcgHistoryScreenTest, EveryCountOfRecordingsIsListedAndTheEndShowsTheOldest) {
  using vantaline::DateSelectionType;
  auto defaults = platform::UserDefaults::standard();
  // Two hours apart, the newest two hours ago.
  const auto measured = [&](int i) { return now_ - (int64_t{i} + 1) * 2 * kHour; };
  // The typed days are 30 and 2 days before the present. now_ is divided down to whole seconds
  // first, because Date counts in seconds while the recordings count in milliseconds.
  const platform::Date typedFirst(static_cast<double>(now_ / 1000 - 30 * 24 * 3600));
  const platform::Date typedLast(static_cast<double>(now_ / 1000 - 2 * 24 * 3600));
  // Every third recording from a stand-alone recorder, the others from the combined monitor: each
  // view lists its own device group.
  const auto standAlone = [](int i) { return i % 3 == 2; };
  // Counts how many recordings exist already. The loop adds only the difference, for example ten
  // more when going from 11 to 21, so the counts have to rise. With 2000 of them, two hours apart,
  // the oldest is 4000 hours or about 166 days old, well outside the week, the month and the typed
  // range.
  int stored = 0;
  for (const int count : {0, 1, 9, 10, 11, 21, 2000}) {
    for (; stored < count; ++stored)
      recording("count-" + std::to_string(stored), measured(stored), !standAlone(stored));
    // The saved choice the screen opens with: none, yearly (6) and half-yearly (7), in the
    // combined view; none in the stand-alone one.
    for (const auto& [viewType, saved] :
         {std::pair{EKGViewType::bpAndEKG, int64_t{0}},
          std::pair{EKGViewType::bpAndEKG, int64_t{6}},
          std::pair{EKGViewType::bpAndEKG, int64_t{7}}, std::pair{EKGViewType::ekg, int64_t{0}}}) {
      // Both lines have to run before the screen opens, since it reads them then. The previous
      // pass ended on the custom tab, which leaves a chosen tab and a range behind; with that
      // range still saved the custom tab would apply it at once and the picker expected below
      // would stay hidden.
      defaults->setInteger(saved, HistoryEKGViewController::selectedChoiceKey);
      vantaline::HistoryViewController::clearCustomDateRanges();
      auto screen = open(viewType);
      ASSERT_TRUE(screen);
      auto& bar = *screen->customDateSelectionView;
      EXPECT_TRUE(bar.yearlyButton->isHidden());
      EXPECT_TRUE(bar.halfYearlyButton->isHidden());
      // The first entry has no button: it checks the list as the screen opened it, before a tap.
      // The custom tab comes last, after the tabs that need no typing.
      const struct {
        const char* name;
        std::shared_ptr<platform::ui::Button> button;
        DateSelectionType type;
      } tabs[] = {{"opened", nullptr, DateSelectionType::all},
                  {"all", bar.allButton, DateSelectionType::all},
                  {"week", bar.weeklyButton, DateSelectionType::weekly},
                  {"month", bar.monthlyButton, DateSelectionType::monthly},
                  {"custom", bar.customButton, DateSelectionType::custom}};
      for (const auto& tab : tabs) {
        SCOPED_TRACE(std::to_string(count) +
                     (viewType == EKGViewType::ekg ? " stand-alone" : " combined") + " saved " +
                     std::to_string(saved) + " tab " + tab.name);
        if (tab.button) {
          ASSERT_TRUE(app().tap(tab.button));
          app().settle();
        }
        auto& model = *screen->viewModel;
        if (tab.type == DateSelectionType::custom) {
          // The tap alone opens the entry over the list, and the range takes effect once both days
          // are typed. The entry has to be hidden again afterwards, because the next steps scroll
          // the table beneath it.
          ASSERT_FALSE(screen->customReadingsDateSelectionView->isHidden());
          ASSERT_TRUE(enterCustomRange(app(), *screen->customReadingsDateSelectionView, typedFirst,
                                       typedLast));
          ASSERT_TRUE(screen->customReadingsDateSelectionView->isHidden());
          ASSERT_TRUE(model.selectedStartDate && model.selectedEndDate);
          // The first typed day from its start, the last to its end.
          EXPECT_LE(*model.selectedStartDate, typedFirst);
          EXPECT_GT(model.selectedStartDate->timeIntervalSince1970 + 24 * 3600,
                    typedFirst.timeIntervalSince1970);
          EXPECT_GE(*model.selectedEndDate, typedLast);
          EXPECT_LT(model.selectedEndDate->timeIntervalSince1970,
                    typedLast.timeIntervalSince1970 + 24 * 3600);
        }
        // Start and end in milliseconds, both included. It stays empty when the list has no
        // limits, and the expected rows below are then cut by device group alone.
        std::optional<std::pair<int64_t, int64_t>> window;
        // A saved half-yearly choice selects the hidden six-month filter, whose strip reports
        // the current month: the list keeps that month.
        const bool openedOnSixMonths = !tab.button && saved == 7;
        if (tab.type == DateSelectionType::all && !openedOnSixMonths) {
          EXPECT_FALSE(model.selectedStartDate) << "every recording";
        } else {
          ASSERT_TRUE(model.selectedStartDate && model.selectedEndDate);
          window = {static_cast<int64_t>(model.selectedStartDate->timeIntervalSince1970 * 1000),
                    static_cast<int64_t>(model.selectedEndDate->timeIntervalSince1970 * 1000)};
          // The weekly, monthly and six-month choices start on the period that contains the
          // present. The typed range ends about two days ago and need not contain it, so it is
          // left out of this check.
          if (tab.type != DateSelectionType::custom) {
            EXPECT_LE(window->first, now_) << "the current period";
            EXPECT_GE(window->second, now_) << "the current period";
          }
        }
        // Counting i upwards runs from the newest recording to the oldest, the order the list must
        // have. With nine recordings and no window the combined view expects 0, 1, 3, 4, 6 and 7,
        // and the stand-alone view expects 2, 5 and 8.
        std::vector<std::string> expected;
        for (int i = 0; i < count; ++i)
          if (standAlone(i) == (viewType == EKGViewType::ekg) &&
              (!window || (measured(i) >= window->first && measured(i) <= window->second)))
            expected.push_back("count-" + std::to_string(i));
        auto& table = *screen->ekgTableView;
        EXPECT_EQ(uuids(*screen), expected);
        // With none, one row tells there is nothing.
        ASSERT_EQ(screen->numberOfRowsInSection(table, 0),
                  std::max(static_cast<int>(expected.size()), 1));
        if (!expected.empty()) {
          // Checking the number of rows does not show that the last one can be reached. Here the
          // table is really scrolled, and the last visible row must be the last expected one and
          // must have a cell.
          const auto visible = scrollTableToItsEnd(app(), table);
          ASSERT_FALSE(visible.empty());
          EXPECT_EQ(visible.back().row, static_cast<int>(expected.size()) - 1);
          EXPECT_TRUE(ekgCell(*screen, visible.back().row));
          // Back to the top, so the next tab does not begin from the end of the list shown before.
          table.setContentOffset({0, 0});
          app().settle();
        }
      }
      leave();
    }
  }
}

// A recording made in the last second of a week or a month (its stamp has milliseconds) is
// listed in that period and not in the next; one made at the next period's first moment is
// listed only there.
TEST_F(EcgHistoryScreenTest, ARecordingInAPeriodsLastSecondIsListedInThatPeriodOnly) {
  // With GMT as the app's zone the strip's weeks and months begin at the same instants as those of
  // the recordings, which carry the offset "0". In another zone the half second before a period's
  // start would be measured against a shifted boundary.
  platform::TimeZone::setDefault(platform::TimeZone::gmt());
  auto screen = open(EKGViewType::ekg);
  ASSERT_TRUE(screen);
  auto& bar = *screen->customDateSelectionView;
  auto& strip = *bar.calendarCollectionView;
  for (const bool month : {false, true}) {
    const std::string name = month ? "month" : "week";
    SCOPED_TRACE(name);
    ASSERT_TRUE(app().tap(month ? bar.monthlyButton : bar.weeklyButton));
    app().settle();
    // Finds the strip's item for the period now chosen. It stays -1 if no title matches, and the
    // assertion below also refuses 0, because the item before it is opened later and must exist.
    int current = -1;
    for (int item = 0; item < strip.numberOfItemsInSection(0); ++item)
      if (bar.dateString(item) == bar.selectedDateStringInFilter)
        current = item;
    ASSERT_GT(current, 0) << "the strip offers the period before the current one";
    const auto range = bar.rangeOfItem(current);
    ASSERT_TRUE(range);
    // The first instant of the current period in milliseconds. Half a second earlier is
    // 23:59:59.500 of the previous one, a stamp that would fall between the two periods if one
    // ended at 23:59:59 sharp and the next began at midnight.
    const int64_t start = vantaline::milliseconds(range->first);
    recording("last-second-" + name, start - 500, false);
    recording("first-moment-" + name, start, false);
    // Both recordings are stored while the screen is already open, so they appear once choosing an
    // item makes the list read again.
    const auto listed = [&](int item) {
      strip.userSelectItem({0, item});
      app().settle();
      EXPECT_EQ(bar.selectedDateStringInFilter, bar.dateString(item));
      std::vector<std::string> ours;
      // Keeps the recordings of this round. Those made in the week round are still stored in the
      // month round and may lie in the same month, so without the "-month" ending they would mix
      // into the result.
      for (const auto& uuid : uuids(*screen))
        if (uuid.find("-" + name) != std::string::npos)
          ours.push_back(uuid);
      return ours;
    };
    EXPECT_EQ(listed(current - 1), std::vector<std::string>{"last-second-" + name});
    EXPECT_EQ(listed(current), std::vector<std::string>{"first-moment-" + name});
  }
}

TEST_F(EcgHistoryScreenTest, CustomRangeOpensThePickerFirstAndAppliesASavedRangeAtOnce) {
  // Forty days is longer than any month, and longer than the seven-day range used further on, so
  // this recording must vanish whenever a limit is in force and show up when none is.
  recording("old", now_ - 40 * 24 * kHour);
  recording("new", now_ - kHour);
  auto screen = open(EKGViewType::bpAndEKG);
  ASSERT_TRUE(screen);
  forgetActions();
  // No range is saved yet, so choosing the custom tab merely opens the entry in place of the
  // filter bar. Until a range is given the list keeps both recordings and the date area stays at
  // its low height.
  screen->didSelectDateSelectionType(vantaline::DateSelectionType::custom);
  app().settle();
  EXPECT_FALSE(screen->customReadingsDateSelectionView->isHidden());
  EXPECT_TRUE(screen->filterSelectionView->isHidden());
  EXPECT_EQ(screen->customDatePickerViewHeightConstraint->constant(), 50);
  EXPECT_EQ(uuids(*screen), (std::vector<std::string>{"new", "old"}));
  EXPECT_EQ(actions("HISTORY_BP_EKG_SCREEN"),
            std::vector<std::string>{"HISTORY_EKG_CUSTOM_RANGE_TAB_ACTION"});
  screen->customReadingsDateSelectionView->didCancelDateSetView();
  EXPECT_TRUE(screen->customReadingsDateSelectionView->isHidden());
  EXPECT_FALSE(screen->filterSelectionView->isHidden());

  // A range of the last week, saved for the combined list only; one end alone counts as none.
  const platform::Date start(static_cast<double>(now_ - 7 * 24 * kHour) / 1000);
  const platform::Date end(static_cast<double>(now_) / 1000);
  // Just the start is stored, under ekgCustomStartKey, with no matching end. The combined list
  // opens its entry again, and the leftover start matters once more at the end of the test.
  vantaline::Utilities::saveTimestamp(start, HistoryEKGViewController::ekgCustomStartKey);
  forgetActions();
  screen->didSelectDateSelectionType(vantaline::DateSelectionType::custom);
  app().settle();
  EXPECT_FALSE(screen->customReadingsDateSelectionView->isHidden()) << "one end is no range";
  // Applying the range both filters the open list and saves it, which is what the next opening
  // relies on.
  screen->applyCustomRange(start, end);
  app().settle();
  EXPECT_EQ(uuids(*screen), std::vector<std::string>{"new"});
  EXPECT_EQ(screen->customDatePickerViewHeightConstraint->constant(), 95);
  leave();

  forgetActions();
  // 4 is the saved value of the custom tab. With a complete range stored, the screen applies it on
  // opening without showing the entry, and logs two actions, one for the tab and one for the
  // range.
  platform::UserDefaults::standard()->setInteger(4, HistoryEKGViewController::selectedChoiceKey);
  screen = open(EKGViewType::bpAndEKG);
  EXPECT_TRUE(screen->customReadingsDateSelectionView->isHidden());
  EXPECT_EQ(uuids(*screen), std::vector<std::string>{"new"});
  EXPECT_EQ(actions("HISTORY_BP_EKG_SCREEN"),
            (std::vector<std::string>{"HISTORY_EKG_CUSTOM_RANGE_TAB_ACTION",
                                      "HISTORY_EKG_CUSTOM_SET_CALENDAR_ACTION"}));
  EXPECT_EQ(screen->customDatePickerViewHeightConstraint->constant(), 95);
  forgetActions();
  screen->didTapCustomRange();
  // A tap on the range line is reported under the plain ECG screen name, although the combined
  // view is the one that is open.
  EXPECT_EQ(actions("HISTORY_EKG_SCREEN"),
            std::vector<std::string>{"HISTORY_EKG_CUSTOM_TAP_CALENDAR_ACTION"});
  leave();

  // The stand-alone list keeps its own (half-saved) range: the picker opens.
  screen = open(EKGViewType::ekg);
  // The chosen tab is saved once for both lists and is still the custom one here, whereas the
  // ranges are kept per list. The stand-alone list has a start and no end, so it has nothing to
  // apply and asks for a range.
  EXPECT_FALSE(screen->customReadingsDateSelectionView->isHidden());
}

// Custom tapped on the bar and its range entry cancelled: the month chosen before stays chosen,
// listed and kept for the next opening.
TEST_F(EcgHistoryScreenTest, CancellingTheCustomRangeEntryKeepsTheMonth) {
  recording("old", now_ - 40 * 24 * kHour);
  recording("new", now_ - kHour);
  auto screen = open(EKGViewType::bpAndEKG);
  ASSERT_TRUE(screen);
  auto& bar = *screen->customDateSelectionView;
  ASSERT_TRUE(app().tap(bar.monthlyButton));
  app().settle();
  // The period's title is kept to show that cancelling brings back the very same month and not
  // merely the monthly tab.
  const auto month = bar.selectedDateStringInFilter;
  ASSERT_EQ(uuids(*screen), std::vector<std::string>{"new"});
  ASSERT_TRUE(app().tap(bar.customButton));
  app().settle();
  auto& entry = *screen->customReadingsDateSelectionView;
  ASSERT_FALSE(entry.isHidden());
  ASSERT_TRUE(app().tap(entry.cancelButton));
  app().settle();
  EXPECT_TRUE(entry.isHidden());
  EXPECT_FALSE(screen->filterSelectionView->isHidden());
  EXPECT_EQ(bar.dateSelectionType, vantaline::DateSelectionType::monthly);
  EXPECT_EQ(bar.selectedDateStringInFilter, month);
  EXPECT_TRUE(bar.customDateRangeView->isHidden());
  EXPECT_EQ(uuids(*screen), std::vector<std::string>{"new"});
  EXPECT_EQ(screen->customDatePickerViewHeightConstraint->constant(), 95);
  // Tapping the custom tab must not leave its own value behind in the saved choice once the entry
  // is cancelled, or the next opening would start from the custom tab.
  EXPECT_EQ(platform::UserDefaults::standard()->integerForKey(
                HistoryEKGViewController::selectedChoiceKey),
            static_cast<int64_t>(vantaline::ReadingFetchType::monthly));
}

// The range line's calendar takes a finger's whole size about its picture: a tap a little beside
// or below the picture opens the range entry, and the screen audit finds the button big enough.
TEST_F(EcgHistoryScreenTest, TheRangeLinesCalendarTakesAFingersSize) {
  recording("new", now_ - kHour);
  auto screen = open(EKGViewType::ekg);
  ASSERT_TRUE(screen);
  // The calendar button sits on the range line, which is shown when a range is in force. Applying
  // one directly brings it up without going through the entry.
  screen->applyCustomRange(platform::Date(static_cast<double>(now_ - 7 * 24 * kHour) / 1000),
                           platform::Date(static_cast<double>(now_) / 1000));
  app().settle();
  auto bar = screen->customDateSelectionView;
  ASSERT_FALSE(bar->customDateRangeView->isHidden());
  bar->layoutIfNeeded();
  // The button and the line are compared, and later tapped, in the bar's coordinates. The layout
  // has to be settled first, or the frames would be those from before the line appeared.
  const auto picture = bar->calendarButton->convertRectTo(bar->calendarButton->bounds(), bar.get());
  const auto line = bar->customDateRangeView->frame();
  EXPECT_NEAR(picture.midY(), line.midY(), 0.5) << "beside the dates";
  EXPECT_NEAR(picture.midX(), bar->bounds().width() - 31, 0.5) << "where its picture stood";
  // One point lies 20 to the left of the picture's centre on the line, the other 20 below it.
  // Twenty in either direction is the reach of a target about 40 points across.
  for (const platform::ui::Point finger : {platform::ui::Point{picture.midX() - 20, line.midY()},
                                           platform::ui::Point{picture.midX(), line.midY() + 20}}) {
    // A round counts only if the entry was closed before the tap; otherwise one left open by the
    // first point would make the second pass. The cancel at the end of the loop sees to that.
    ASSERT_TRUE(screen->customReadingsDateSelectionView->isHidden());
    ASSERT_TRUE(app().tapAt(bar, finger)) << finger.x << "," << finger.y;
    app().settle();
    EXPECT_FALSE(screen->customReadingsDateSelectionView->isHidden())
        << "a tap at " << finger.x << "," << finger.y << " opens the range entry";
    screen->customReadingsDateSelectionView->didCancelDateSetView();
    app().settle();
  }
  // The audit looks at the whole screen. Only findings about touch size on a view named after the
  // calendar count here, so another remark does not fail this test.
  for (const auto& finding : platform::ui::auditScreen())
    EXPECT_FALSE(finding.kind == platform::ui::AuditKind::touchTarget &&
                 finding.view.find("Calendar") != std::string::npos)
        << finding.view << ": " << finding.detail;
}

TEST_F(EcgHistoryScreenTest, OpenedForAReadingShowsItsDayScrolledToItAndForgetsTheRanges) {
  const int64_t day = now_ - 3 * 24 * kHour;
  // Six recordings at one to six minutes after the chosen moment: the first lies 6 * 60000 ms
  // after it, the last 60000 ms. The linked pair lies a minute before it, which makes it the
  // oldest of the day and puts it at the bottom, where it has to be scrolled to.
  for (int i = 0; i < 6; ++i)
    recording("same-day-" + std::to_string(i), day + (6 - i) * 60000);
  recording("other-day", now_ - kHour);
  const auto linked = combined(day - 60000, std::string("duo-linked"));
  recording("duo-linked", day - 60000);
  // Two arbitrary dates stand for a range left over in the stand-alone list. They are there to be
  // removed when the screen is left.
  vantaline::Utilities::saveTimestamp(platform::Date(1),
                                      HistoryEKGViewController::ekgCustomStartKey);
  vantaline::Utilities::saveTimestamp(platform::Date(2), HistoryEKGViewController::ekgCustomEndKey);

  // Both have to be set before the screen loads: the selection type makes it use a range, and the
  // reading tells it which day that range is.
  auto screen = open(EKGViewType::bpAndEKG, [&](HistoryEKGViewController& s) {
    s.viewModel->selectedDateSelectionType = vantaline::DateSelectionType::custom;
    s.viewModel->selectedBpAndEKGReading = linked;
  });
  ASSERT_TRUE(screen);
  const auto rows = uuids(*screen);
  EXPECT_EQ(std::count(rows.begin(), rows.end(), "other-day"), 0);
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows.back(), "duo-linked");
  const auto visible = screen->ekgTableView->indexPathsForVisibleRows();
  ASSERT_FALSE(visible.empty());
  EXPECT_GT(screen->ekgTableView->contentOffset().y, 0) << "scrolled to the reading's row";
  // Opening for a reading saves its day as the combined list's range for as long as the screen is
  // up. Leaving must remove it together with the stand-alone list's, so that a later visit is not
  // confined to that day.
  EXPECT_TRUE(vantaline::savedDate(HistoryEKGViewController::bpEkgCustomStartKey).has_value());
  leave();
  for (const char* key :
       {HistoryEKGViewController::bpEkgCustomStartKey, HistoryEKGViewController::ekgCustomStartKey,
        HistoryEKGViewController::ekgCustomEndKey})
    EXPECT_FALSE(vantaline::savedDate(key).has_value()) << key;
}

// Measured in Tokyo on the morning of one day, opened in New York where that instant is still the
// evening before: the screen shows the day the reading carries, with the reading in it.
TEST_F(EcgHistoryScreenTest, OpenedForAReadingMeasuredInAnotherZoneShowsTheReadingsOwnDay) {
  const int64_t kDay = 24 * kHour;
  // The division drops the time of day and gives a UTC midnight, three days back; 23 hours are
  // then added. Nine more hours make 32, which is 08:00 on the following day in Tokyo, while in
  // New York the same instant is still early evening of the first day.
  const int64_t measured = (now_ / kDay - 3) * kDay + 23 * kHour;  // 23:00 UTC
  const int64_t tokyo = measured + 9 * kHour;                      // 08:00 the next day
  // The stored recording is copied, given the Tokyo offset of 32400 seconds and the matching local
  // date, and stored again. The instant of the measurement does not change, only the day it is
  // counted to.
  EKGRecord record(recording("duo-tokyo", measured).detachedCopy());
  record.setTimeZone("32400");
  record.setMeasurementLocalDate(tokyo);
  storeRecord(record);
  BloodPressure reading(combined(measured, std::string("duo-tokyo")).detachedCopy());
  reading.setTimeZone("32400");
  reading.updateMeasurementLocalDate();
  ASSERT_EQ(reading.measurementLocalDate(), tokyo);
  storeRecord(reading);
  // A recording of the evening before in New York, that is not of the reading's day.
  EKGRecord evening(recording("evening-before", measured - 2 * kHour).detachedCopy());
  // Five hours behind UTC, or 18000 seconds. The recording was made two hours before the Tokyo
  // one, so its local time is seven hours before that instant: 16:00 on the day before the
  // reading's own.
  evening.setTimeZone("-18000");
  evening.setMeasurementLocalDate(measured - 7 * kHour);
  storeRecord(evening);

  // The app's zone changes after the records are stored, as though the traveller had arrived
  // later. From here on "today" and midnight mean New York's.
  platform::TimeZone::setDefault(platform::TimeZone::create("America/New_York"));
  auto screen = open(EKGViewType::bpAndEKG, [&](HistoryEKGViewController& s) {
    s.viewModel->selectedDateSelectionType = vantaline::DateSelectionType::custom;
    s.viewModel->selectedBpAndEKGReading = reading;
  });
  // The findings are copied out while the New York zone is in force and judged after it has been
  // reset. An ASSERT leaves the test at once, so one placed in between could carry the zone over
  // into later tests.
  std::vector<std::string> rows;
  std::optional<int64_t> firstShown;
  if (screen) {
    rows = uuids(*screen);
    if (screen->viewModel->selectedStartDate)
      firstShown = vantaline::Utilities::localTimestamp(
          vantaline::milliseconds(*screen->viewModel->selectedStartDate));
    leave();
  }
  platform::TimeZone::setDefault(std::nullopt);
  ASSERT_TRUE(screen);
  EXPECT_EQ(rows, std::vector<std::string>{"duo-tokyo"});
  // The start of the range is an instant of New York midnight, so it is first turned into a local
  // timestamp. The right side cuts the Tokyo time from 08:00 down to 00:00 of its day; equal
  // values mean the same calendar day in both.
  EXPECT_EQ(firstShown, tokyo / kDay * kDay) << "the range starts at the Tokyo day's midnight";
}

// Symptoms saved in the editor a row opened are on that row when the editor closes.
TEST_F(EcgHistoryScreenTest, SymptomsSavedFromARowShowOnItsRowAfterTheEditorCloses) {
  recording("solo", now_ - kHour, false);
  auto screen = open(EKGViewType::ekg);
  ASSERT_TRUE(screen);
  ASSERT_EQ(uuids(*screen), std::vector<std::string>{"solo"});
  auto cell = ekgCell(*screen, 0);
  ASSERT_TRUE(cell);
  screen->showSymptomsAndOtherOptions(
      static_cast<int>(vantaline::EKGRecordingAssociatesTypes::Symptoms), "solo");
  app().settle();
  // The editor is presented inside a navigation controller of its own, so it is reached through
  // the wrapper. Either cast gives null if something else was opened.
  auto wrapper = std::dynamic_pointer_cast<platform::ui::NavigationController>(
      screen->navigationController()->presentedViewController());
  ASSERT_TRUE(wrapper);
  auto editor = std::dynamic_pointer_cast<vantaline::EKGSymptomsAndOtherOptionsViewController>(
      wrapper->topViewController());
  ASSERT_TRUE(editor);
  // The collection view is laid out before an item is chosen, so that its options are in place and
  // index 0 exists.
  editor->availableOptionsCollectionView->layoutIfNeeded();
  ASSERT_GT(editor->availableOptionsCollectionView->numberOfItemsInSection(0), 0);
  editor->availableOptionsCollectionView->userSelectItem(platform::ui::IndexPath(0, 0));
  app().settle();
  editor->saveButtonAction();
  app().settle();
  ASSERT_FALSE(screen->navigationController()->presentedViewController());
  auto database = platform::db::Database::open();
  ASSERT_TRUE(database);
  // Reads the recording afresh from the database, which separates the two halves of the claim: the
  // symptom was stored, and the row below shows it.
  auto stored = EKGRecord::find("solo", **database);
  ASSERT_TRUE(stored && stored->categories());
  ASSERT_EQ(stored->categories()->symptoms().size(), 1u);
  screen->view()->layoutIfNeeded();
  // The cell is asked for again instead of reusing the earlier one, since the list may have been
  // rebuilt after the editor closed. The number in brackets counts the chosen symptoms.
  auto shown = ekgCell(*screen, 0);
  ASSERT_TRUE(shown);
  EXPECT_EQ(*shown->symptomButton->titleForState(platform::ui::ControlState::normal),
            vantaline::localized("symptoms_title") + " (1)");
}

// The trace turned upside down on the full graph stays so when the row opens the graph again.
TEST_F(EcgHistoryScreenTest, AGraphChoiceIsWhatTheRowOpensNextTime) {
  recording("solo", now_ - kHour, false);
  auto screen = open(EKGViewType::ekg);
  ASSERT_TRUE(screen);
  // Opens the full graph from the current list entry, not from one kept from before, so that a
  // stored choice has to come through the list. Gives null when nothing, or something else, was
  // presented.
  auto openGraph = [&]() -> std::shared_ptr<vantaline::EKGReadingGraphViewController> {
    screen->showGraph(screen->viewModel->ekgAndBpReadingsList.at(0));
    app().settle();
    auto wrapper = std::dynamic_pointer_cast<platform::ui::NavigationController>(
        screen->navigationController()->presentedViewController());
    return wrapper ? std::dynamic_pointer_cast<vantaline::EKGReadingGraphViewController>(
                         wrapper->topViewController())
                   : nullptr;
  };
  auto graph = openGraph();
  ASSERT_TRUE(graph);
  // The button's tag holds the state: 0 for upright, 1 for inverted. Starting from 0 matters,
  // because the button is a toggle and would otherwise end upright.
  ASSERT_EQ(graph->graphInvertedButton->tag(), 0);
  graph->invertActionButton(*graph->graphInvertedButton);
  // Closing by cancel does not take the inversion back, since it was kept when the button was
  // pressed. The graph opened next is a new screen that has to read it from the record.
  graph->cancelAction();
  app().settle();
  ASSERT_FALSE(screen->navigationController()->presentedViewController());
  auto again = openGraph();
  ASSERT_TRUE(again);
  EXPECT_EQ(again->graphInvertedButton->tag(), 1) << "shown inverted, as stored";
  again->cancelAction();
  app().settle();
}

TEST_F(EcgHistoryScreenTest, DeletingRowsUploadsTheirKindsAndTellsTheOpener) {
  // Three kinds of row, an hour apart: a recording alone, a reading with its recording, and a
  // reading alone. Their order in the list is checked first because the deletions below go by
  // index.
  recording("solo", now_ - kHour);
  const auto pairReading = combined(now_ - 2 * kHour, std::string("duo"));
  recording("duo", now_ - 2 * kHour);
  const auto lone = combined(now_ - 3 * kHour, std::nullopt);
  auto listener = std::make_shared<DeletionListener>();
  auto screen =
      open(EKGViewType::bpAndEKG, [&](HistoryEKGViewController& s) { s.delegate = listener; });
  ASSERT_TRUE(screen);
  ASSERT_EQ(uuids(*screen),
            (std::vector<std::string>{"solo", "duo", "bp@" + std::to_string(lone.startDate())}));

  // The ECG half of a pair: both kinds, ECG first; the opener drops the reading too.
  standIn_->clearJournal();
  // confirmDelete() remembers the row and asks first; nothing is deleted until the positive answer
  // arrives. The paired row goes through the real alert here.
  screen->confirmDelete(screen->viewModel->ekgAndBpReadingsList[1]);
  auto alert = std::dynamic_pointer_cast<vantaline::CustomAlertView>(
      platform::ui::MessagePresenter::shared().current());
  ASSERT_TRUE(alert);
  screen->positiveButtonActionInView(*alert);
  // One deleted row gives two uploads because it stands for two stored records. The order is part
  // of the check.
  EXPECT_EQ(posts(), (std::vector<std::string>{kEkgPath, kBpPath}));
  EXPECT_EQ(listener->deleted, std::vector<int64_t>{pairReading.startDate()});
  EXPECT_EQ(uuids(*screen),
            (std::vector<std::string>{"solo", "bp@" + std::to_string(lone.startDate())}));

  // A cancelled swipe of the blood-pressure row, then the ECG-only row: only the recording goes.
  platform::ui::MessagePresenter::shared().hideAll();
  standIn_->clearJournal();
  // The second confirmDelete() must replace the row remembered by the first. If the dismissed one
  // were still pending, the reading would be deleted and uploaded as well and the opener told
  // about it.
  screen->confirmDelete(screen->viewModel->ekgAndBpReadingsList[1]);
  platform::ui::MessagePresenter::shared().hideAll();
  screen->confirmDelete(screen->viewModel->ekgAndBpReadingsList[0]);
  screen->deleteSelectedReadings();
  EXPECT_EQ(posts(), std::vector<std::string>{kEkgPath});
  // Still the one entry from the pair: a row without a reading tells the opener nothing.
  EXPECT_EQ(listener->deleted.size(), 1u);
  EXPECT_EQ(uuids(*screen), std::vector<std::string>{"bp@" + std::to_string(lone.startDate())});

  // Leaving with nothing pending sends nothing.
  standIn_->clearJournal();
  leave();
  EXPECT_TRUE(posts().empty());
}

TEST_F(EcgHistoryScreenTest, LeavingWithAPendingRecordingUploadsItOnce) {
  // The last argument leaves the sync stamp at 0, so the recording counts as not yet uploaded.
  recording("pending", now_ - kHour, false, "", "", true);
  open(EKGViewType::ekg);
  // Cleared after the opening and before the leaving, so the single path expected below can come
  // only from the leaving.
  standIn_->clearJournal();
  leave();
  EXPECT_EQ(posts(), std::vector<std::string>{kEkgPath});
}

TEST_F(EcgHistoryScreenTest, VoiceNotesPlayStopSwitchResumeAndFollowTheirRecording) {
  const auto first = voiceNoteFile("note-a.jkw");
  const auto second = voiceNoteFile("note-b.jkw");
  // Has no voice note and serves as the row above the others. Deleting it later moves the two with
  // notes up by one.
  recording("top", now_ - kHour, true);
  recording("a", now_ - 2 * kHour, true, first);
  recording("b", now_ - 3 * kHour, true, second);
  auto screen = open(EKGViewType::bpAndEKG);
  ASSERT_TRUE(screen);
  ASSERT_EQ(uuids(*screen), (std::vector<std::string>{"top", "a", "b"}));

  screen->toggleVoiceNote(1, true, first, "");
  ASSERT_TRUE(screen->player);
  // Holds on to the first player, so that later steps can tell a resumed player from a newly made
  // one and read its state after it was stopped.
  const auto player = screen->player;
  EXPECT_EQ(player->timeControlStatus(), platform::media::PlayerTimeControlStatus::playing);
  EXPECT_EQ(screen->voiceNoteSelectedRow(), 1);
  app().settle();
  auto cell = ekgCell(*screen, 1);
  ASSERT_TRUE(cell);
  EXPECT_TRUE(cell->recordingButton->isSelected());

  screen->toggleVoiceNote(1, false, first, "");  // the playing row again: stop
  // -1 means that no row is marked as playing. The player is paused and not dropped, which lets
  // the next tap go on with it.
  EXPECT_EQ(screen->voiceNoteSelectedRow(), -1);
  EXPECT_EQ(player->timeControlStatus(), platform::media::PlayerTimeControlStatus::paused);

  screen->toggleVoiceNote(1, true, first, "");  // the same file again: resumed, same player
  EXPECT_EQ(screen->player, player);
  EXPECT_EQ(player->timeControlStatus(), platform::media::PlayerTimeControlStatus::playing);

  screen->toggleVoiceNote(2, true, second, "");  // another row: switched
  // A different file needs a player of its own, and the mark moves over from row 1 to row 2.
  EXPECT_NE(screen->player, player);
  EXPECT_EQ(screen->voiceNoteSelectedRow(), 2);

  // A deletion above: the mark stays with recording "b", now on row 1.
  screen->confirmDelete(screen->viewModel->ekgAndBpReadingsList[0]);
  screen->deleteSelectedReadings();
  EXPECT_EQ(uuids(*screen), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(screen->voiceNoteSelectedRow(), 1);

  // An address that is not a file plays nothing, but the row is marked.
  screen->toggleVoiceNote(0, true, "", "");
  EXPECT_EQ(screen->voiceNoteSelectedRow(), 0);
  leave();
  // Leaving lets go of the player, so a voice note does not play on without its screen.
  EXPECT_FALSE(screen->player);
}

TEST_F(EcgHistoryScreenTest, NotesPopUpTitlesLimitAndSavedNotesUpload) {
  recording("plain", now_ - kHour, false, "", "");
  recording("noted", now_ - 2 * kHour, false, "", "Felt dizzy");
  auto screen = open(EKGViewType::ekg);
  ASSERT_TRUE(screen);
  ASSERT_EQ(uuids(*screen), (std::vector<std::string>{"plain", "noted"}));
  forgetActions();
  // The existing note decides the wording: an empty one gives the add title and button, "Felt
  // dizzy" gives the edit title and the save button. The titles are localization keys and are
  // looked up when compared.
  for (const auto& [row, title, positive] : std::vector<std::tuple<int, std::string, std::string>>{
           {0, "def_add_note", "def_add"}, {1, "def_edit_note", "def_save"}}) {
    SCOPED_TRACE(title);
    screen->showEKGNotesPopUp(
        *screen->viewModel->ekgAndBpReadingsList[static_cast<size_t>(row)]->ekgRecord);
    auto popUp = std::dynamic_pointer_cast<vantaline::DashboardAddNotesView>(
        platform::ui::MessagePresenter::shared().current());
    ASSERT_TRUE(popUp);
    EXPECT_EQ(popUp->titleTextLabel->text(), vantaline::localized(title));
    EXPECT_EQ(popUp->positiveButton->titleForState(platform::ui::ControlState::normal),
              vantaline::localized(positive));
    EXPECT_EQ(popUp->noteCharactersLimit, 10000);
    // One of the two pop-ups is answered and the other merely closed. That is why one upload
    // follows and, at the end of the test, one note action is logged although the pop-up was
    // opened twice.
    if (row == 0) {
      standIn_->clearJournal();
      popUp->didAddNotes("Chest felt tight");
      EXPECT_EQ(posts(), std::vector<std::string>{kEkgPath});
    }
    platform::ui::MessagePresenter::shared().hideAll();
  }
  auto database = platform::db::Database::open();
  ASSERT_TRUE(database);
  // The flag guards against an empty result: if no stored recording had this uuid, the comparison
  // in the loop would not run and the test would pass without having checked the note.
  bool found = false;
  for (const auto& record : (*database)->objects<EKGRecord>().toVector())
    if (record.uuid() == "plain") {
      found = true;
      EXPECT_EQ(record.notes(), "Chest felt tight");
    }
  EXPECT_TRUE(found);
  EXPECT_EQ(actions("HISTORY_EKG_SCREEN"), std::vector<std::string>{"HISTORY_EKG_NOTE_ACTION"});
}

// A file path and a cloud file stored in the background after the list was read stay with the
// recording through a note and a deletion from its row: only the named fields change.
TEST_F(EcgHistoryScreenTest, NotesAndDeletionKeepWhatWasStoredAfterTheListWasRead) {
  recording("noted", now_ - kHour, false);
  recording("deleted", now_ - 2 * kHour, false);
  auto screen = open(EKGViewType::ekg);
  ASSERT_TRUE(screen);
  ASSERT_EQ(uuids(*screen), (std::vector<std::string>{"noted", "deleted"}));
  auto database = platform::db::Database::open();
  ASSERT_TRUE(database);
  for (const char* uuid : {"noted", "deleted"})
    ASSERT_TRUE((*database)->write([&] {
      auto stored = EKGRecord::find(uuid, **database);
      ASSERT_TRUE(stored);
      stored->setOriginalPath(std::string("ecgfiles/") + uuid + ".ecg");
      vantaline::EKGFileObject file;
      file.setKey(std::string("cloud/") + uuid);
      file.setUrl(std::string("https://files.example.org/") + uuid);
      stored->setOriginalFile(file);
    }));

  // The row's older copy is handed in on purpose. Were it stored whole, it would put the old path
  // and file back over the new ones; saving the note has to touch the note and the sync state
  // alone.
  screen->saveEKGNotes("Felt dizzy", *screen->viewModel->ekgAndBpReadingsList[0]->ekgRecord);
  screen->confirmDelete(screen->viewModel->ekgAndBpReadingsList[1]);
  screen->deleteSelectedReadings();
  EXPECT_EQ(uuids(*screen), std::vector<std::string>{"noted"});

  (*database)->refresh();
  struct Case {
    const char* uuid;
    const char* notes;
    bool deleted;
  };
  // The deleted recording is still found: deletion sets a mark and clears the sync stamp, so that
  // the upload can carry the deletion, and the other fields stay.
  for (const Case& c : {Case{"noted", "Felt dizzy", false}, Case{"deleted", "", true}}) {
    SCOPED_TRACE(c.uuid);
    auto stored = EKGRecord::find(c.uuid, **database);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->notes(), c.notes);
    EXPECT_EQ(stored->isDeleted(), c.deleted);
    EXPECT_EQ(stored->syncTimestamp(), 0) << "to upload";
    EXPECT_EQ(stored->originalPath(), std::string("ecgfiles/") + c.uuid + ".ecg");
    ASSERT_TRUE(stored->originalFile());
    EXPECT_EQ(stored->originalFile()->key(), std::string("cloud/") + c.uuid);
  }
}

TEST_F(EcgHistoryScreenTest, TheFilterBarPicksTheOptionsRowAndTellsTheScreenFirst) {
  recording("ok", now_ - kHour);
  recording("afib-1", now_ - 2 * kHour);
  // A reading without a recording has no ECG result, so a filter by result has to drop it along
  // with the normal recording.
  combined(now_ - 3 * kHour, std::nullopt);
  auto screen = open(EKGViewType::bpAndEKG);
  ASSERT_TRUE(screen);
  auto& bar = *screen->filterSelectionView;
  ASSERT_GE(bar.filterOptions.size(), 3u);
  EXPECT_EQ(bar.selectedRow(), 0);
  EXPECT_EQ(bar.filterLabel->text(), vantaline::localized("ekg_filter_options_item_0_title"));
  // The box shows it opens a list: an arrow inside its trailing end, beyond the chosen option.
  bar.layoutIfNeeded();
  ASSERT_TRUE(bar.filterArrowImageView && bar.filterArrowImageView->image());
  // The rectangles are converted into the bar's coordinates, as the arrow, the box and the label
  // may lie in different parent views and their own frames could not be compared.
  const auto box =
      bar.filterBackgroundImageView->convertRectTo(bar.filterBackgroundImageView->bounds(), &bar);
  const auto arrow =
      bar.filterArrowImageView->convertRectTo(bar.filterArrowImageView->bounds(), &bar);
  EXPECT_GE(arrow.minX(), box.midX());
  EXPECT_LE(arrow.maxX(), box.maxX());
  EXPECT_GE(arrow.minY(), box.minY());
  EXPECT_LE(arrow.maxY(), box.maxY());
  EXPECT_LE(bar.filterLabel->convertRectTo(bar.filterLabel->bounds(), &bar).maxX(), arrow.minX());

  const auto afib = bar.filterOptions[2];
  EXPECT_EQ(afib.optionType, "EKGType");
  // The picker answers with the option's title. The bar finds the entry for it, and the list, the
  // label and the selected row all follow.
  bar.pickerView(afib.option);
  EXPECT_EQ(uuids(*screen), std::vector<std::string>{"afib-1"});
  EXPECT_EQ(bar.filterLabel->text(), afib.option);
  EXPECT_EQ(bar.selectedRow(), 2);

  // An option no longer listed: the picker starts on the first row; an unknown title is ignored.
  bar.selectedFilterOption = vantaline::EKGFilterOption{"Gone", "EKGType", 42};
  // The invented option is not in the list of choices, so there is no row for it and the first one
  // is used.
  EXPECT_EQ(bar.selectedRow(), 0);
  bar.pickerView("No such option");
  // The unknown title changes nothing: the rows are still those of the last valid choice.
  EXPECT_EQ(uuids(*screen), std::vector<std::string>{"afib-1"});
  auto picker = bar.filterDropdownAction();
  ASSERT_TRUE(picker);
  EXPECT_EQ(picker->pickerListArray.size(), bar.filterOptions.size());
  platform::ui::MessagePresenter::shared().hideAll();
}

TEST_F(EcgHistoryScreenTest, TutorialStepsRunOnceInOrderAndAllAgainFromHelp) {
  // Has to come before the screen is opened, because the steps are started by the opening.
  markTutorialsUnseen();
  recording("solo-1", now_ - kHour, false);
  auto defaults = platform::UserDefaults::standard();
  std::vector<std::string> shown;
  // Goes through the steps as a user would, dismissing one to bring up the next, and notes their
  // names. The limit ends the loop should a step keep coming back; ten is twice the number of
  // steps expected.
  auto runSteps = [&](HistoryEKGViewController& screen, size_t limit) {
    for (size_t i = 0; i < limit && screen.tutorialOverlayView; ++i) {
      if (!screen.currentTutorialOverlayItem)
        break;
      shown.push_back(screen.currentTutorialOverlayItem->name);
      expectTutorialStepFits(*screen.tutorialOverlayView, shown.back());
      expectTutorialTextReadable(*screen.tutorialOverlayView, shown.back());
      expectTutorialTextByItsArrow(*screen.tutorialOverlayView, shown.back());
      screen.didDismissOverlay();
      app().settle();
    }
  };
  auto screen = open(EKGViewType::ekg);
  ASSERT_TRUE(screen);
  runSteps(*screen, 10);
  const std::vector<std::string> all{"TUTORIAL_OVERLAY_DATE_SLIDER", "TUTORIAL_OVERLAY_EKG_FILTER",
                                     "TUTORIAL_OVERLAY_DELETE_READING",
                                     "TUTORIAL_OVERLAY_SHARE_READING",
                                     "TUTORIAL_OVERLAY_ADD_MORE_INFORMATION"};
  EXPECT_EQ(shown, all);
  // A step leaves its mark as a saved flag under its own name. These flags are what keeps the
  // second visit free of steps.
  for (const auto& key : all)
    EXPECT_TRUE(defaults->boolForKey(key)) << key;
  leave();

  shown.clear();
  screen = open(EKGViewType::ekg);
  EXPECT_FALSE(screen->currentTutorialOverlayItem) << "the next visit shows none";

  // Asked for from help, the steps run again in the same order although all their flags are set.
  screen->showTutorialOverlays(vantaline::TutorialFetchType::help);
  app().settle();
  runSteps(*screen, 10);
  EXPECT_EQ(shown, all);
}

TEST_F(EcgHistoryScreenTest, RightToLeftPointsTheShareStepRight) {
  markTutorialsUnseen();
  recording("solo-1", now_ - kHour, false);
  // Set before the screen is created, so that its views are built in the right-to-left direction.
  platform::ui::View::setDefaultSemanticContentAttribute(
      platform::ui::SemanticContentAttribute::forceRightToLeft);
  auto screen = open(EKGViewType::ekg);
  ASSERT_TRUE(screen);
  // Stays empty if the share step does not turn up, which the assertion at the end reports instead
  // of comparing a direction that was not seen.
  std::optional<vantaline::ArrowDirection> shareArrow;
  for (int i = 0; i < 10 && screen->currentTutorialOverlayItem; ++i) {
    ASSERT_TRUE(screen->tutorialOverlayView);
    expectTutorialStepFits(*screen->tutorialOverlayView, screen->currentTutorialOverlayItem->name);
    expectTutorialTextReadable(*screen->tutorialOverlayView,
                               screen->currentTutorialOverlayItem->name);
    expectTutorialTextByItsArrow(*screen->tutorialOverlayView,
                                 screen->currentTutorialOverlayItem->name);
    if (screen->currentTutorialOverlayItem->name == "TUTORIAL_OVERLAY_SHARE_READING") {
      ASSERT_TRUE(screen->tutorialOverlayView);
      shareArrow = screen->tutorialOverlayView->arrowDirection;
      // The overlay itself is laid out left to right even here. Its arrow is therefore not
      // mirrored along with the rest and has to be chosen to point right.
      EXPECT_EQ(screen->tutorialOverlayView->semanticContentAttribute(),
                platform::ui::SemanticContentAttribute::forceLeftToRight);
    }
    screen->didDismissOverlay();
    app().settle();
  }
  // The default direction is shared by all views, so it is put back before the final checks, which
  // may leave the test early.
  platform::ui::View::setDefaultSemanticContentAttribute(
      platform::ui::SemanticContentAttribute::unspecified);
  ASSERT_TRUE(shareArrow);
  EXPECT_EQ(*shareArrow, vantaline::ArrowDirection::right);
}

// The steps about one row follow the list: when a flick comes to rest, they point at the first
// recording then in sight.
TEST_F(EcgHistoryScreenTest, TheRowStepsFollowTheRecordingInSightWhenAFlickComesToRest) {
  markTutorialsUnseen();
  // Twelve rows are more than fit on the screen, so that scrolling to the end takes the first one
  // out of sight.
  for (int i = 0; i < 12; ++i)
    recording("solo-" + std::to_string(i), now_ - (i + 1) * kHour, false);
  auto screen = open(EKGViewType::ekg);
  ASSERT_TRUE(screen);
  const auto& rows = screen->viewModel->ekgAndBpReadingsList;
  ASSERT_EQ(rows.size(), 12u);
  auto& steps = vantaline::EKGHistoryTutorialManager::shared();
  ASSERT_TRUE(steps.currentReading);
  EXPECT_EQ(steps.currentReading->uuid, rows.front()->uuid) << "the first row at the start";

  auto& table = *screen->ekgTableView;
  // The greatest offset the table can have: the height of its content less the height it shows.
  table.setContentOffset({0, table.contentSize().height - table.bounds().size.height});
  app().settle();
  const auto visible = table.indexPathsForVisibleRows();
  ASSERT_FALSE(visible.empty());
  ASSERT_GT(visible.front().row, 0) << "the flick took the first row out of sight";
  // As the list tells its delegate.
  auto delegate = table.delegate();
  ASSERT_TRUE(delegate);
  // Setting the offset moves the table but is no flick, so the end of the movement is reported to
  // the delegate by hand. Until then the steps may still point at the row they began with.
  delegate->scrollViewDidEndDecelerating(table);
  app().settle();
  ASSERT_TRUE(steps.currentReading);
  EXPECT_EQ(steps.currentReading->uuid, rows[static_cast<size_t>(visible.front().row)]->uuid);
}

}  // namespace
}  // namespace apptest::ecghistoryscreentest

namespace apptest::ecghistoryscreentest {
namespace {

// A tablet whose screen is `height` points high.
void applyTablet(double height) {
  // Works on a copy of the named profile, so the shared one keeps its own size. The width is fixed
  // at 1024; a different height is all the callers need.
  platform::ui::DeviceProfile profile = *platform::ui::DeviceProfile::named("tablet");
  profile.size = platform::ui::Size(1024, height);
  platform::ui::Screen::main().apply(profile);
}

TEST_F(EcgHistoryScreenTest, TheECGCellGrowsOnTabletsAndKeepsItsMinimums) {
  recording("solo", now_ - kHour, false);
  // The heights are a seventh of the screen's, with lower limits of 267 for the card and 220 for
  // the trace. At 1366 a seventh is about 195, below both, so the limits apply; at 2000 it is
  // about 285.7, above both, so the two are equal.
  for (const auto& [height, back, trace] : std::vector<std::tuple<double, double, double>>{
           {1366, 267, 220}, {2000, 2000.0 / 7, 2000.0 / 7}}) {
    SCOPED_TRACE(height);
    applyTablet(height);
    auto cell = vantaline::EKGCell::create();
    ASSERT_TRUE(cell);
    cell->configureWithLatestReading();
    EXPECT_NEAR(cell->backViewHeightConstraint->constant(), back, 0.01);
    EXPECT_NEAR(cell->ekgGraphContainerViewHeightConstraint->constant(), trace, 0.01);
  }
  // Returns to the phone profile, both to check the cell there and because the screen is shared
  // with what runs afterwards.
  platform::ui::Screen::main().apply(*platform::ui::DeviceProfile::named("phone"));
  auto phone = vantaline::EKGCell::create();
  phone->configureWithLatestReading();
  EXPECT_EQ(phone->backViewHeightConstraint->constant(), 175) << "the nib's height on a phone";
}

TEST_F(EcgHistoryScreenTest, TheECGCellShowsTheLatestRecordingAndOpensTheHistory) {
  auto cell = vantaline::EKGCell::create();
  ASSERT_TRUE(cell);
  // A marker text: with no recording stored, configuring the cell must leave it alone, not blank
  // it.
  cell->ekgPaiResultLabel->setText("kept");
  cell->configureWithLatestReading();
  EXPECT_EQ(cell->ekgPaiResultLabel->text(), "kept") << "nothing to show: the texts stay";

  recording("short", now_ - kHour, false);
  cell->configureWithLatestReading();
  // The uuid "short" makes the result too short, so the stored average of 71.6 is not shown and
  // dashes take its place.
  EXPECT_EQ(cell->ekgAverageHeartRateLabel->text(), "--- " + vantaline::localized("def_bpm_title"));
  EXPECT_EQ(
      cell->readingDateLabel->text().rfind(vantaline::localized("def_last_reading") + ": ", 0), 0u);
  EXPECT_FALSE(cell->seeYourTrendButton->isHidden());
  EXPECT_EQ(cell->accessibilityElements.size(), 7u);
  // The card's two links side by side read in one style: the same font, colour and underline
  // under their words.
  const auto linkStyle = [](platform::ui::Button& button) {
    // Describes the visible words of a button as text, one entry per run of equal style. Runs made
    // of blanks are skipped, since their style cannot be seen, and a run without a font or colour
    // of its own takes the label's.
    const auto& label = *button.titleLabel();
    std::vector<std::string> styles;
    const auto text = label.attributedText();
    for (const auto& run : text.runs()) {
      if (run.text.find_first_not_of(' ') == std::string::npos)
        continue;
      const auto font = run.attributes.font.value_or(label.font());
      const auto colour = run.attributes.foregroundColor.value_or(label.textColor());
      const bool link = colour == *platform::graphics::Color::fromHex("#0168B5");
      styles.push_back(font.name() + " " + std::to_string(static_cast<int>(font.pointSize())) +
                       (link ? " link blue" : " another colour") +
                       (run.attributes.underline ? " underlined" : ""));
    }
    return styles;
  };
  cell->layoutIfNeeded();
  const auto trend = linkStyle(*cell->seeYourTrendButton);
  // Exactly one entry means that the words do not change style part of the way through. It also
  // makes the later use of front() valid.
  ASSERT_EQ(trend.size(), 1u);
  EXPECT_EQ(trend, linkStyle(*cell->howToRecordEKGBtn));
  EXPECT_EQ(trend.front(), "Lato-Regular 13 link blue underlined");

  // Without a navigation controller above it the button only records its action.
  forgetActions();
  cell->seeYourTrendAction();
  EXPECT_EQ(actions("DASHBOARD_EKG_SCREEN"),
            std::vector<std::string>{"EKG_HISTORY_TAP_FROM_DASHBOARD_ACTION"});
  // Once the cell lies in the opener's view it has a navigation controller above it, so the same
  // action now also opens the history.
  opener_->view()->addSubview(cell);
  cell->seeYourTrendAction();
  app().settle();
  auto history = std::dynamic_pointer_cast<HistoryEKGViewController>(app().topViewController());
  ASSERT_TRUE(history);
  EXPECT_EQ(history->viewType, EKGViewType::ekg);
  EXPECT_EQ(uuids(*history), std::vector<std::string>{"short"});

  // The snapshot's form: today's recording, no date line.
  auto today = vantaline::EKGCell::create();
  // The snapshot reuses the cell without the parts meant for the dashboard: the date line, the
  // link to the instructions and the side margin.
  today->configureWithTodaysReading();
  EXPECT_TRUE(today->readingDateLabel->isHidden());
  EXPECT_TRUE(today->howToRecordEKGBtn->isHidden());
  EXPECT_EQ(today->backViewLeadingConstraint->constant(), 0);
}

}  // namespace
}  // namespace apptest::ecghistoryscreentest

namespace apptest::ecghistoryscreentest {
namespace {

// build/app/gallery/EcgHistory-combined.png: a combined measurement, a recording of its own and a
// reading without a recording.
// The tag buttons of a row shrink their titles to one font size, so that a longer title does not
// leave its row's tags in mixed sizes; each title still fits its button.
TEST_F(EcgHistoryScreenTest, TheTagsOfARowShareOneFontSize) {
  recording("tagged", now_ - kHour, false);
  auto screen = open(EKGViewType::ekg);
  ASSERT_TRUE(screen);
  screen->view()->layoutIfNeeded();
  auto cell = ekgCell(*screen, 0);
  ASSERT_TRUE(cell);
  cell->layoutIfNeeded();
  std::vector<double> drawnSizes;
  for (const auto& button : {cell->symptomButton, cell->activityButton, cell->dietButton,
                             cell->otherButton, cell->noteButton}) {
    const auto& title = *button->titleLabel();
    // The width the title really has in its button after layout. A width of 0 would mean that the
    // button was not laid out, and the scale worked out from it would say nothing.
    const double width = title.bounds().size.width;
    ASSERT_GT(width, 0) << title.text();
    const double scale = title.fontScaleForWidth(width);
    // The size as drawn: the font's size times the shrinking needed for the width. A scale of 1
    // shows that the title fits as it is, so equal results mean that one smaller size was set for
    // the whole row.
    drawnSizes.push_back(title.font().pointSize() * scale);
    EXPECT_NEAR(scale, 1, 1e-6) << title.text() << " fits at the shared size";
  }
  for (double size : drawnSizes)
    EXPECT_NEAR(size, drawnSizes.front(), 1e-6);
}

// build/app/gallery/EcgHistory-reports.png: a recording with an analysis report shows its link
// inside its card, beside the e-mail button, and the cards below follow it at the list's one gap.
TEST_F(EcgHistoryScreenTest, ARecordingWithAReportKeepsTheListsGapUnderItsCard) {
  // Must be set before the recordings are made, as recording() looks at it when deciding whether
  // to write trace files.
  withTraces_ = true;
  recording("reported", now_ - kHour, false);
  {
    auto database = platform::db::Database::open();
    ASSERT_TRUE(database);
    ASSERT_TRUE((*database)->write([&] {
      auto stored = EKGRecord::find("reported", **database);
      ASSERT_TRUE(stored);
      // A single empty report is enough, because it is the presence of one that brings up the
      // link. The surrounding block gives up the database handle before the screen opens.
      stored->setOverReads({vantaline::EKGOverReads()});
    }));
  }
  recording("plain-1", now_ - 2 * kHour, false);
  recording("plain-2", now_ - 3 * kHour, false);
  // Marks the tutorial steps as seen, so that no overlay covers the list in the saved picture.
  for (const auto& name : {"TUTORIAL_OVERLAY_DATE_SLIDER", "TUTORIAL_OVERLAY_EKG_FILTER",
                           "TUTORIAL_OVERLAY_DELETE_READING", "TUTORIAL_OVERLAY_SHARE_READING",
                           "TUTORIAL_OVERLAY_ADD_MORE_INFORMATION"})
    platform::UserDefaults::standard()->setBool(true, name);
  auto screen = open(EKGViewType::ekg);
  ASSERT_TRUE(screen);
  screen->view()->layoutIfNeeded();
  // The cards where they lie in the list, each scrolled into sight in turn.
  auto& table = *screen->ekgTableView;
  std::vector<platform::ui::Rect> cards;
  // Goes from the last row up, so that row 0 is in sight when the loop ends and its cell can be
  // fetched again below. Adding at the front still leaves the cards in row order.
  for (int row = 2; row >= 0; --row) {
    table.scrollToRow({0, row}, platform::ui::TableViewScrollPosition::middle, false);
    app().settle();
    auto cell = ekgCell(*screen, row);
    ASSERT_TRUE(cell) << row;
    cell->layoutIfNeeded();
    // Measured in the table's coordinates, which makes cards comparable although the table was
    // scrolled between them.
    cards.insert(cards.begin(),
                 cell->borderView->convertRectTo(cell->borderView->bounds(), &table));
  }
  auto first = ekgCell(*screen, 0);
  ASSERT_FALSE(first->analysisReportButton->isHidden()) << "the report's link is shown";
  const auto link =
      first->analysisReportButton->convertRectTo(first->analysisReportButton->bounds(), &table);
  EXPECT_GE(link.minY(), cards[0].minY());
  EXPECT_LE(link.maxY(), cards[0].maxY()) << "the link lies in its card";
  // The gap under the reported card is held against the gap between two plain ones, not against a
  // fixed number, so the list's spacing may change without breaking the test.
  const double gapUnderTheReported = cards[1].minY() - cards[0].maxY();
  const double gapUnderAPlain = cards[2].minY() - cards[1].maxY();
  EXPECT_NEAR(gapUnderTheReported, gapUnderAPlain, 0.5)
      << "no blank band under the card with the report";
  const auto folder = platform::testing::fixturesFolder().parent_path() / "gallery";
  // Does nothing if the folder is already there.
  std::filesystem::create_directories(folder);
  auto written = platform::ui::snapshot(folder / "EcgHistory-reports.png");
  EXPECT_TRUE(written) << written.error().description();
}

TEST_F(EcgHistoryScreenTest, TheCombinedHistoryIsDrawn) {
  withTraces_ = true;
  pairCombinedMonitor();
  combined(now_ - kHour, std::string("duo-1"));
  recording("duo-1", now_ - kHour);
  recording("duo-2", now_ - 2 * kHour);
  combined(now_ - 3 * kHour, std::nullopt);
  for (const auto& name : {"TUTORIAL_OVERLAY_DATE_SLIDER", "TUTORIAL_OVERLAY_EKG_FILTER",
                           "TUTORIAL_OVERLAY_DELETE_READING", "TUTORIAL_OVERLAY_SHARE_READING",
                           "TUTORIAL_OVERLAY_ADD_MORE_INFORMATION"})
    platform::UserDefaults::standard()->setBool(true, name);
  auto screen = open(EKGViewType::bpAndEKG);
  ASSERT_TRUE(screen);
  // Four stored records give three rows, as "duo-1" is both a reading and a recording.
  ASSERT_EQ(screen->viewModel->ekgAndBpReadingsList.size(), 3u);
  const auto folder = platform::testing::fixturesFolder().parent_path() / "gallery";
  std::filesystem::create_directories(folder);
  auto written = platform::ui::snapshot(folder / "EcgHistory-combined.png");
  EXPECT_TRUE(written) << written.error().description();
}

}  // namespace
}  // namespace apptest::ecghistoryscreentest

namespace apptest::ecghistoryscreentest {
namespace {

// build/app/gallery/EcgHistory-tablet.png: on a tablet each card spans the list, 16 points in
// from either side, and its trace fills the card's strip without running past the card's edge.
TEST_F(EcgHistoryScreenTest, OnATabletTheCardsSpanTheListAndTheirTraceStaysInside) {
  withTraces_ = true;
  recording("wide-1", now_ - kHour, false);
  recording("wide-2", now_ - 2 * kHour, false);
  for (const auto& name : {"TUTORIAL_OVERLAY_DATE_SLIDER", "TUTORIAL_OVERLAY_EKG_FILTER",
                           "TUTORIAL_OVERLAY_DELETE_READING", "TUTORIAL_OVERLAY_SHARE_READING",
                           "TUTORIAL_OVERLAY_ADD_MORE_INFORMATION"})
    platform::UserDefaults::standard()->setBool(true, name);
  auto& main = platform::ui::Screen::main();
  main.apply(*platform::ui::DeviceProfile::named("tablet"));
  // The profile changes the screen but not the window that already exists, so the window is
  // resized by hand before the history is laid out in it.
  app().window()->setFrame(main.bounds());
  auto screen = open(EKGViewType::ekg);
  ASSERT_TRUE(screen);
  screen->view()->layoutIfNeeded();
  auto cell = ekgCell(*screen, 0);
  ASSERT_TRUE(cell);
  cell->layoutIfNeeded();
  const double width = screen->ekgTableView->bounds().size.width;
  ASSERT_GT(width, 700);
  // Without a target view the rectangles come in window coordinates, the same as those of the
  // picture taken below once they are multiplied by its scale.
  const auto card = cell->borderView->convertRectTo(cell->borderView->bounds(), nullptr);
  const auto strip = cell->ekgGraphView->convertRectTo(cell->ekgGraphView->bounds(), nullptr);
  EXPECT_NEAR(card.minX(), 16, 0.5);
  EXPECT_NEAR(card.maxX(), width - 16, 0.5);
  EXPECT_NEAR(strip.minX(), card.minX() + 12, 0.5);
  EXPECT_NEAR(strip.maxX(), card.maxX() - 12, 0.5);
  const auto pulse =
      cell->bpmPulseUnitLabel->convertRectTo(cell->bpmPulseUnitLabel->bounds(), nullptr);
  EXPECT_NEAR(pulse.maxX(), card.maxX() - 12, 0.5) << "the pulse stays at the card's right";

  auto image = platform::ui::snapshotImage();
  ASSERT_TRUE(image) << image.error().description();
  const double scale = image->scale();
  // The trace's blue, drawn anywhere in the strip's rows between the card's edge and the screen's.
  const auto blue = vantaline::colorFromHexString("#0168B5", 1);
  // Every pixel from the strip's left edge to the list's right edge is looked at, in steps of 1 /
  // scale points. Blue within 40 of 255 in each colour counts as trace, which lets in most of its
  // softened edges.
  int inside = 0, nearTheEnd = 0, outside = 0;
  for (double y = strip.minY(); y < strip.maxY(); y += 1 / scale)
    for (double x = strip.minX(); x < width; x += 1 / scale) {
      const auto p = image->pixel(int(x * scale), int(y * scale));
      if (!p || std::abs(p->red - blue.red * 255) > 40 ||
          std::abs(p->green - blue.green * 255) > 40 || std::abs(p->blue - blue.blue * 255) > 40)
        continue;
      (x < strip.maxX() ? inside : outside) += 1;
      // Counts the last 40 points of the strip separately. Without this a trace that stopped
      // halfway would satisfy the count for the whole strip.
      nearTheEnd += x >= strip.maxX() - 40 && x < strip.maxX();
    }
  EXPECT_GT(inside, 0) << "the trace is drawn in its strip";
  EXPECT_GT(nearTheEnd, 0) << "the trace runs on to the strip's end";
  EXPECT_EQ(outside, 0) << "no trace beyond the strip's end";

  // Without blood pressure the strip takes the card's height down to the buttons under it, and
  // the whole trace, its R peaks too, stays inside it: nothing of it on the strip's edges.
  const auto email = cell->emailButton->convertRectTo(cell->emailButton->bounds(), nullptr);
  const auto tags =
      cell->symptomsStackView->convertRectTo(cell->symptomsStackView->bounds(), nullptr);
  EXPECT_GE(strip.height(), 100);
  EXPECT_NEAR(email.minY() - strip.maxY(), 4, 0.5) << "the buttons follow the strip";
  EXPECT_NEAR(tags.minY() - email.maxY(), 4, 0.5) << "no blank band above the tags";
  // Both begin at the opposite ends, so the first pixel found sets them. If none were found, the
  // difference would be negative and the height check would fail.
  double top = strip.maxY(), bottom = strip.minY();
  int onTheEdges = 0;
  for (double y = strip.minY(); y < strip.maxY(); y += 1 / scale)
    for (double x = strip.minX(); x < strip.maxX(); x += 1 / scale) {
      const auto p = image->pixel(int(x * scale), int(y * scale));
      if (!p || std::abs(p->red - blue.red * 255) > 40 ||
          std::abs(p->green - blue.green * 255) > 40 || std::abs(p->blue - blue.blue * 255) > 40)
        continue;
      top = std::min(top, y);
      bottom = std::max(bottom, y);
      // A peak cut off by the strip would leave blue in its outermost 2 points at the top or
      // bottom, so a count of zero shows that the whole trace fits.
      onTheEdges += y < strip.minY() + 2 || y >= strip.maxY() - 2;
    }
  EXPECT_EQ(onTheEdges, 0) << "the peaks are not cut by the strip's edges";
  EXPECT_GT(bottom - top, strip.height() / 3) << "the trace is drawn at a readable height";

  const auto folder = platform::testing::fixturesFolder().parent_path() / "gallery";
  std::filesystem::create_directories(folder);
  auto written = platform::ui::snapshot(folder / "EcgHistory-tablet.png");
  EXPECT_TRUE(written) << written.error().description();
  leave();
  // The screen and the window go back to the phone's size together, as they were changed together.
  main.apply(*platform::ui::DeviceProfile::named("phone"));
  app().window()->setFrame(main.bounds());
}

// Readings from one monitor show no device icon; from two they do, and it opens the dialog.
TEST_F(EcgHistoryScreenTest, TheDeviceIconShowsForSeveralMonitorsAndOpensTheDeviceDialog) {
  combined(now_ - kHour, std::nullopt, "Nodarvix_00000151D1");
  combined(now_ - 2 * kHour, std::nullopt, "Nodarvix_00000151D1");
  auto screen = open(EKGViewType::bpAndEKG);
  ASSERT_TRUE(screen);
  // Captures the screen variable by reference, so after the second opening it looks at the new
  // screen. Gives null for a row that is drawn with another kind of cell.
  auto row = [&](int index) {
    return std::dynamic_pointer_cast<vantaline::HistoryEkgBPTableViewCell>(
        screen->ekgTableView->cellForRow(platform::ui::IndexPath{0, index}));
  };
  ASSERT_TRUE(row(0));
  EXPECT_TRUE(row(0)->modelIconButton->isHidden());
  leave();

  // A different local name makes this a second monitor, although the device model is the same. The
  // screen is opened again so that it counts the monitors anew.
  combined(now_ - 3 * kHour, std::nullopt, "Nodarvix_00000251D1");
  screen = open(EKGViewType::bpAndEKG);
  ASSERT_TRUE(row(0));
  EXPECT_FALSE(row(0)->modelIconButton->isHidden());
  row(0)->didPressDeviceModelIcon();
  EXPECT_TRUE(std::dynamic_pointer_cast<vantaline::DeviceModelAlertView>(
      platform::ui::MessagePresenter::shared().current()));
  platform::ui::MessagePresenter::shared().hideAll();
}

}  // namespace
}  // namespace apptest::ecghistoryscreentest

namespace apptest::ecghistoryscreentest {
namespace {

// The combined pop-up's notes are reported on the combined screen name in either view, and the
// recording's note is stored and uploaded.
TEST_F(EcgHistoryScreenTest, CombinedPopUpNotesAreReportedOnTheCombinedScreen) {
  combined(now_ - kHour, std::string("duo-1"));
  recording("duo-1", now_ - kHour);
  auto screen = open(EKGViewType::bpAndEKG);
  ASSERT_TRUE(screen);
  auto cell = ekgCell(*screen, 0);
  ASSERT_TRUE(cell);
  // The recording and the reading must already be joined in the cell, since the pop-up takes its
  // second half from the reading.
  ASSERT_TRUE(cell->viewModel && cell->viewModel->associatedBPValue);
  screen->showNotes(screen->viewModel->ekgAndBpReadingsList[0], *cell);
  // Showing the notes is what installs the two handlers. The pop-up is then closed and they are
  // called directly, as saving in it would do.
  ASSERT_TRUE(screen->ekgRecordingViewModel->noteEKGSectionReloadHandler);
  platform::ui::MessagePresenter::shared().hideAll();
  forgetActions();
  standIn_->clearJournal();
  screen->ekgRecordingViewModel->noteEKGSectionReloadHandler("After coffee");
  // Read before the blood-pressure note is given, so the list holds the recording's upload alone.
  EXPECT_EQ(posts(), std::vector<std::string>{kEkgPath});
  screen->ekgRecordingViewModel->noteBpSectionReloadHandler("Left arm");
  EXPECT_EQ(actions("HISTORY_BP_EKG_SCREEN"),
            (std::vector<std::string>{"HISTORY_EKG_EDIT_ADD_NOTE_POP_UP_ACTION",
                                      "HISTORY_BP_EDIT_ADD_NOTE_POP_UP_ACTION"}));
  auto database = platform::db::Database::open();
  ASSERT_TRUE(database);
  auto stored = vantaline::EKGRecord::find("duo-1", **database);
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->notes(), "After coffee");
}

}  // namespace
}  // namespace apptest::ecghistoryscreentest

namespace apptest::ecghistoryscreentest {
namespace {

// The rows' reading order keeps its views, and of those VoiceOver announces what the row shows:
// the date and values are announced, a hidden device icon and the row itself are not.
TEST_F(EcgHistoryScreenTest, TheRowsAnnounceWhatTheyShowAndNotWhatIsHidden) {
  combined(now_ - kHour, std::string("duo-1"));
  recording("duo-1", now_ - kHour);
  combined(now_ - 3 * kHour, std::nullopt);
  auto screen = open(EKGViewType::bpAndEKG);
  ASSERT_TRUE(screen);
  screen->view()->layoutIfNeeded();
  auto both = ekgCell(*screen, 0);
  auto bpOnly = std::dynamic_pointer_cast<vantaline::HistoryEkgBPTableViewCell>(
      screen->ekgTableView->cellForRow(platform::ui::IndexPath{0, 1}));
  ASSERT_TRUE(both && bpOnly);
  both->layoutIfNeeded();
  bpOnly->layoutIfNeeded();
  // Counts the views of a cell that are announced and checks each of them on the way. The cell
  // refers to its views weakly, so one that is gone is passed over, as is one that is not marked
  // for announcing.
  auto announced = [](const auto& cell) {
    size_t count = 0;
    for (const auto& element : cell.accessibilityElements) {
      auto view = element.lock();
      if (!view || !view->isAccessibilityElement)
        continue;
      ++count;
      // Climbs through the parents as well, because a view that is not hidden itself cannot be
      // seen when something around it is.
      for (auto at = view; at; at = at->superview())
        EXPECT_FALSE(at->isHidden()) << view->className() << " announced inside a hidden view";
    }
    return count;
  };

  // The reading order lists 15 views whether or not they are shown; the flags on them decide what
  // is spoken. That is why the hidden icon stays in the list with its flag off.
  EXPECT_EQ(bpOnly->accessibilityElements.size(), 15u);
  EXPECT_TRUE(bpOnly->dateLabel->isAccessibilityElement);
  EXPECT_TRUE(bpOnly->systolicValueLabel->isAccessibilityElement);
  EXPECT_TRUE(bpOnly->diastolicUnitLabel->isAccessibilityElement);
  ASSERT_TRUE(bpOnly->modelIconButton->isHidden()) << "one monitor: no device icon";
  EXPECT_FALSE(bpOnly->modelIconButton->isAccessibilityElement);
  EXPECT_FALSE(bpOnly->isAccessibilityElement);
  EXPECT_GE(announced(*bpOnly), 10u);

  // The combined row lists more views because it holds the recording's values and tag buttons as
  // well. The minimum below is lower than the 26 listed, since hidden ones are not announced.
  EXPECT_EQ(both->accessibilityElements.size(), 26u);
  EXPECT_TRUE(both->dateLabel->isAccessibilityElement);
  EXPECT_TRUE(both->pulseValueLabel->isAccessibilityElement);
  EXPECT_TRUE(both->symptomButton->isAccessibilityElement);
  EXPECT_FALSE(both->modelIconButton->isAccessibilityElement);
  EXPECT_FALSE(both->isAccessibilityElement);
  EXPECT_GE(announced(*both), 18u);
}

}  // namespace
}  // namespace apptest::ecghistoryscreentest
