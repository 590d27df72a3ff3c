// The reading actions of the extended blood-pressure history screen in the launched app, with a
// user signed in at the web-service stand-in: deletion (marked first, one upload), the notes
// pop-up, the single-reading upload with its prompt and result, the ECG history, the device
// pop-up and the share dates.
#include <gtest/gtest.h>

#include <algorithm>

#include "base/AnalyticsEvents.h"
#include "base/Milliseconds.h"
#include "base/NotificationExtensions.h"
#include "data/Symptoms.h"
#include "devices/registry/DeviceModelAlertView.h"
#include "history/CustomReadingsDateSelectionView.h"
#include "history/HistoryExtendedHeaderView.h"
#include "history/HistoryViewController.h"
#include "platform/charts/ChartData.h"
#include "platform/charts/ChartDataSet.h"
#include "platform/db/Configuration.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/ActivityIndicatorOverlay.h"
#include "platform/ui/Label.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScreenAudit.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/StackView.h"
#include "platform/ui/Storyboard.h"
#include "region/CloudUser.h"
#include "region/FeatureManager.h"
#include "reports/ShareReportOptionsViewController.h"
#include "screen/BaseNavigationController.h"
#include "screen/RoutedScreens.h"
#include "shell/DeepLinkScreens.h"
#include "sync/SynchronizationManager.h"
#include "tests/AppTestSupport.h"
#include "tests/BloodPressureGraphTestSupport.h"
#include "tests/ChartDragSupport.h"
#include "tests/DatabaseTestSupport.h"
#include "tests/LanguageTestSupport.h"
#include "ui/CustomAlertView.h"
#include "ui/CustomMessageOverlay.h"
#include "ui/CustomSegmentedControl.h"
#include "ui/DashboardAddNotesView.h"
#include "ui/Localization.h"
#include "ui/ShellServices.h"
#include "ui/Utilities.h"
#include "vitals/bloodpressure/BloodPressureWithQuorel.h"
#include "vitals/bloodpressure/QuorelView.h"
#include "vitals/bloodpressure/dashboard/BloodPressureGraphView.h"
#include "vitals/bloodpressure/diary/BPSymptomsView.h"
#include "vitals/bloodpressure/diary/CustomAccessoryView.h"
#include "vitals/bloodpressure/history/DateTypeSelectionView.h"
#include "vitals/bloodpressure/history/HistoryBPExtendedReadingTableHeaderView.h"
#include "vitals/bloodpressure/history/HistoryBPExtendedReadingTableViewCell.h"
#include "vitals/bloodpressure/history/HistoryBPExtendedViewController.h"
#include "vitals/bloodpressure/history/HistoryBPGraphView.h"
#include "vitals/bloodpressure/history/HistoryBPTableViewCell.h"
#include "vitals/bloodpressure/history/HistoryBPViewController.h"
#include "vitals/bloodpressure/history/HistoryBloodPressureCompressedViewModel.h"

namespace apptest::historybpreadingactionstest {
namespace {

using vantaline::BloodPressure;
using vantaline::HistoryBPExtendedViewController;
using RF = vantaline::ReadingFetchType;

class HistoryBPReadingActionsTest : public BloodPressureGraphAppTest {
 protected:
  // The helpers that count uploads, read bodies, add faults and look up cloud records share this
  // one path. A fault or a record under another path would leave the blood-pressure uploads
  // untouched and the tests would look at the wrong traffic.
  static constexpr const char* kBpPath = "/v2/sync/bp";

  void SetUp() override {
    BloodPressureGraphAppTest::SetUp();
    standIn_ = startStandIn();
    signInAtStandIn(*standIn_, "vitals@example.com", "Vitals#Pass-7");
    // The lookup gives a general feature type, and the cast yields null when the region has no
    // cloud user. The two flags below are set on the shared object the app itself uses, so from
    // here on the app sees a cloud-capable region and a cloud user.
    auto feature = std::dynamic_pointer_cast<vantaline::CloudUser>(
        vantaline::FeatureManager::shared().feature<vantaline::CloudUser>());
    ASSERT_TRUE(feature);
    feature->isRegionCloudCapable = true;
    feature->cloudUserFromProfile = true;
    log_ = std::make_shared<platform::RecordingLogSink>();
    platform::Log::addSink(log_);
    // The analytics hook is one shared function. The previous one is kept here and put back in
    // TearDown, because the replacement captures this fixture and must not be called once the
    // fixture is gone.
    savedAction_ = vantaline::analyticsEvents().action;
    // Records the action names alone, in the order they are sent; the second argument is dropped.
    // Tests compare the whole list, so an extra, missing or swapped action fails them.
    vantaline::analyticsEvents().action = [this](const std::string& name, const std::string&) {
      actions_.push_back(name);
    };
  }
  void TearDown() override {
    platform::ui::MessagePresenter::shared().hideAll();
    vantaline::CustomMessageOverlay::shared().reset();
    platform::Log::removeSink(log_);
    vantaline::analyticsEvents().action = savedAction_;
    BloodPressureGraphAppTest::TearDown();
    standIn_.reset();
  }

  // The screen in a navigation controller on the window, its view model loaded for `all`.
  void open(const std::string& historyType) {
    useHistoryType(historyType);
    screen_ = std::dynamic_pointer_cast<HistoryBPExtendedViewController>(
        platform::ui::Storyboard::named("History")->instantiateViewController(
            "HistoryBPExtendedViewController"));
    ASSERT_TRUE(screen_);
    // The storyboard's screen comes with a view model of its own. For the compressed look it is
    // replaced before the screen is put into the navigation controller and shown, so the first
    // load already goes through the replacement. Tests that need the morning and evening filter
    // cast the model back to this type.
    if (historyType == "COMPRESSED")
      screen_->viewModel = vantaline::HistoryBloodPressureCompressedViewModel::create();
    navigation_ = std::make_shared<vantaline::BaseNavigationController>();
    navigation_->setViewControllers({screen_}, false);
    app().show(navigation_);
    app().settle();
    load();
    // The list side, chosen as the user does: through the header's chart/list button.
    // The side is saved: a screen opened after one left on the list starts on it.
    if (!screen_->graphView->isHidden())
      screen_->bloodPressureHeaderView->actionChangeSelectionView(nullptr);
    app().settle();
    ASSERT_TRUE(screen_->graphView->isHidden());
    screen_->readingsTableView->layoutIfNeeded();
    // Journal and action list are emptied as the last step, after the opening, the load and the
    // switch to the list side have settled. Each test can then expect exact numbers, such as one
    // upload, without subtracting what the opening caused.
    standIn_->clearJournal();
    actions_.clear();  // the opening period's choice; the tests look at their own actions
  }
  // Chooses the all period and waits until the list has been loaded. The counter is read before
  // the choice, so a load that ends at once is noticed as well as one that ends later; the wait
  // gives up after 30 seconds and fails. The final settle lets the views catch up with the loaded
  // model.
  void load() {
    const int before = posts_;
    screen_->viewModel->selectFetchType(RF::all);
    ASSERT_TRUE(platform::RunLoop::main().runUntil([&] { return posts_ > before; },
                                                   std::chrono::seconds(30)));
    app().settle();
  }
  // Gives the reading by value, so a test can keep it and ask for its start date after the row has
  // moved or gone. The path must name a reading: an item of the list may also be a day's symptoms,
  // and then std::get throws after the expectation has failed.
  BloodPressure readingAt(platform::ui::IndexPath path) {
    const auto item = screen_->viewModel->reading(path);
    EXPECT_TRUE(item && std::holds_alternative<BloodPressure>(*item));
    return std::get<BloodPressure>(*item);
  }
  // Counts the uploads since the journal was last cleared. Downloads from the same path use
  // another method and are left out, so a sync that both sends and fetches still counts as one.
  int bpPosts() const {
    // The journal is held in a local so that both iterators given to count_if belong to the same
    // container.
    const auto journal = standIn_->journal();
    return static_cast<int>(std::count_if(journal.begin(), journal.end(), [](const auto& e) {
      return e.method == "POST" && e.path == kBpPath;
    }));
  }
  // Walks the journal in order and lets each match overwrite the one before, so the newest upload
  // remains. Without an upload the text is empty, and a test that parses it as JSON with a
  // measurements array fails there.
  std::string lastBpBody() const {
    std::string body;
    for (const auto& e : standIn_->journal())
      if (e.method == "POST" && e.path == kBpPath)
        body = e.body;
    return body;
  }
  // Null has two meanings here: no pop-up is shown, or the one shown is of another kind. The
  // notes, diary and device pop-ups are such other kinds, so their tests cast the presenter's
  // current view themselves.
  static std::shared_ptr<vantaline::CustomAlertView> presented() {
    return std::dynamic_pointer_cast<vantaline::CustomAlertView>(
        platform::ui::MessagePresenter::shared().current());
  }
  bool indicatorShown() {
    return platform::ui::ActivityIndicatorOverlay::overlayOn(screen_->view()) != nullptr;
  }
  // The systolic values of the list's reading rows, top to bottom, as their cells show them.
  std::vector<int64_t> listedSystolics() {
    // The cells are requested from the screen for each path instead of being taken from the table,
    // so rows scrolled out of view are included. The systolic value is read back from the label:
    // stoll takes the leading digits and stops at the first other character, so a text like 128/80
    // gives 128. Rows without a reading are skipped.
    auto& table = *screen_->readingsTableView;
    std::vector<int64_t> out;
    for (int s = 0; s < table.numberOfSections(); ++s)
      for (int r = 0; r < table.numberOfRowsInSection(s); ++r)
        if (auto cell = std::dynamic_pointer_cast<vantaline::HistoryBPExtendedReadingTableViewCell>(
                screen_->cellForRowAt(table, {s, r}));
            cell && cell->bloodPressureReading)
          out.push_back(std::stoll(cell->systolicDiastolicValueLabel->text()));
    return out;
  }
  // Every stored reading has been up once: nothing of this phone waits for upload.
  static void markAllUploaded() {
    // Puts the sync time of each reading one millisecond past its update time. The tests below
    // take a sync time that is not older than the update time as uploaded, so afterwards this
    // phone has nothing to send and a test sees the effect of the download alone.
    auto database = platform::db::Database::open();
    ASSERT_TRUE(database);
    ASSERT_TRUE((*database)->write([&] {
      for (auto reading : (*database)->objects<BloodPressure>().toVector())
        reading.setSyncTimestamp(reading.updatedTimestamp() + 1);
    }));
  }
  // The account's other phone uploads a new reading (seconds `addedAt`, systolic `systolic`) and
  // the deletion of this phone's reading at `deletedAt`; this phone then downloads.
  void downloadTheOtherPhonesChange(int64_t addedAt, int64_t systolic, int64_t deletedAt) {
    // Callers pass seconds, while the records keep milliseconds, hence the factor of 1000 on each
    // time. The new reading is built as an object and never saved here: it reaches this phone's
    // database through the download, which is what the assertions at the end check.
    BloodPressure theirs;
    theirs.setStartDate(addedAt * 1000);
    theirs.setTransferDate(addedAt * 1000);
    theirs.setTimeZone("0");
    // Called once the start date and the time zone are in place, since the local date follows from
    // both.
    theirs.updateMeasurementLocalDate();
    theirs.setSystolic(systolic);
    theirs.setDiastolic(91);
    theirs.setPulse(70);
    theirs.setIsManual(true);
    auto deleted = stored(deletedAt * 1000);
    ASSERT_TRUE(deleted);
    // The deletion is this phone's own record in dictionary form with two fields changed. The
    // start date stays the same, so the download meets the stored reading instead of adding
    // another one.
    platform::Dictionary gone = deleted->toDictionary();
    gone.set("deleteFlag", platform::Value("1"));
    // The change is dated one minute after the fixture's present, in milliseconds, which makes the
    // other phone's version of the record a later one.
    gone.set("modifiedDate", platform::Value((kNow + 60) * 1000));
    standIn_->storeRecords("vitals@example.com", kBpPath, {theirs.toDictionary(), gone});
    // The get method asks for a download alone. The screen is not told anything by the test:
    // whatever the list shows afterwards, it has taken over from the sync by itself.
    vantaline::SynchronizationManager::shared().syncVitalData(
        {vantaline::VitalDataCategory::bloodPressure}, vantaline::HTTPMethod::get);
    settleRunLoop(app(), 10);
    ASSERT_TRUE(stored(addedAt * 1000)) << "the download stored the other phone's reading";
    ASSERT_TRUE(stored(deletedAt * 1000)->isDeleted()) << "and its deletion";
  }
  // Looks a reading up by its key, the start time in milliseconds; callers that have seconds
  // multiply by 1000 first. The refresh makes writes through other handles visible. A deleted
  // reading is still found, with its mark set, because deletion keeps the record. Nothing under
  // the key gives an empty optional.
  static std::optional<BloodPressure> stored(int64_t startMs) {
    auto database = platform::db::Database::open();
    EXPECT_TRUE(database);
    (*database)->refresh();
    auto reading = (*database)->object<BloodPressure>(platform::Value(startMs));
    return reading ? std::optional<BloodPressure>(*reading) : std::nullopt;
  }
  // The result pop-up of the single upload, shown through the overlay.
  static std::shared_ptr<vantaline::CustomAlertView> resultPopup() {
    // The overlay holds the alert as the child of its own view controller, so the result has to be
    // fetched from there and not through presented(). It is null while no overlay is up.
    auto overlay = vantaline::CustomMessageOverlay::shared().viewController;
    return overlay ? std::dynamic_pointer_cast<vantaline::CustomAlertView>(overlay->childView)
                   : nullptr;
  }
  // Runs `body` while the default database cannot be opened (another key than its file's).
  void withUnopenableDatabase(const std::function<void()>& body) {
    apptest::withUnopenableDatabase(app().sandbox(), body);
  }
  // Shows the sync prompt for the row and answers it with yes.
  void promptAndConfirm(platform::ui::IndexPath path, const std::function<void()>& beforeYes = {}) {
    // The path is used to open the prompt and not again. What beforeYes does in between, such as
    // loading a list with more rows, therefore shows whether the screen remembers the reading or
    // the row.
    screen_->syncButtonTapped(path);
    app().settle();
    auto prompt = presented();
    ASSERT_TRUE(prompt);
    // The screen answers several pop-ups through the same positive action and tells them apart by
    // their tag. Checking the tag first makes sure that the yes below confirms an upload and not,
    // say, a deletion.
    ASSERT_EQ(prompt->tag(), HistoryBPExtendedViewController::syncPromptTag);
    if (beforeYes)
      beforeYes();
    screen_->positiveButtonActionInView(*prompt);
    platform::ui::MessagePresenter::shared().hideAll();
  }

  std::unique_ptr<sim::WebServiceStandIn> standIn_;
  std::shared_ptr<platform::RecordingLogSink> log_;
  // Names of the analytics actions in the order they arrived since open() or the test last cleared
  // them.
  std::vector<std::string> actions_;
  std::function<void(const std::string&, const std::string&)> savedAction_;
  // Filled by open(). Tests of the compact screen open theirs with openCompact() and leave this
  // one empty, so load(), readingAt(), listedSystolics(), indicatorShown() and promptAndConfirm(),
  // which go through it, belong to the extended screen's tests.
  std::shared_ptr<HistoryBPExtendedViewController> screen_;
  std::shared_ptr<vantaline::BaseNavigationController> navigation_;
};

TEST_F(HistoryBPReadingActionsTest, DeletionIsMarkedFirstThenUploadedOnceAndAveragesFollow) {
  storeReadings(
      {{kNow - kHour, 150, 90}, {kNow - 2 * kHour, 110, 70}, {kNow - 3 * kHour, 130, 80}});
  open("EXTENDED");
  // 150, 110 and 130 average to 130. Once the 150 is deleted, 110 and 130 remain and the average
  // falls to 120, so the second check fails if the deleted reading is still counted.
  ASSERT_EQ(screen_->viewModel->bpSysAverage, 130);
  const BloodPressure first = readingAt({0, 0});
  EXPECT_TRUE(screen_->deleteButtonTapped({0, 0}, first));
  auto confirmation = presented();
  ASSERT_TRUE(confirmation);
  // "def_no" keeps the request.
  confirmation->delegate->destructiveButtonActionInView(*confirmation);
  // The no leaves the selection in place, which is why the same confirmation can be answered with
  // yes right after it and still delete this reading.
  ASSERT_TRUE(screen_->selectedBPData);
  EXPECT_EQ(screen_->selectedBPData->startDate(), first.startDate());
  confirmation->delegate->positiveButtonActionInView(*confirmation);
  platform::ui::MessagePresenter::shared().hideAll();
  settleRunLoop(app());
  EXPECT_FALSE(screen_->selectedBPData);
  // The record must still exist after the deletion and carry the mark. Were it removed from the
  // database at once, nothing would be left to tell the cloud about it.
  ASSERT_TRUE(stored(first.startDate()));
  EXPECT_TRUE(stored(first.startDate())->isDeleted());
  EXPECT_EQ(bpPosts(), 1);
  // The one upload carries the deletion, and the cloud keeps the reading as deleted.
  const auto sentDeletion = [&](const std::vector<platform::Dictionary>& readings) {
    for (const auto& reading : readings)
      if (reading.get("measurementDate") == platform::Value(first.startDate()))
        return reading.get("deleteFlag") == platform::Value("1");
    return false;
  };
  {
    auto body = platform::Json::parse(lastBpBody());
    ASSERT_TRUE(body && (*body)["measurements"].isArray()) << lastBpBody();
    std::vector<platform::Dictionary> sent;
    for (const auto& item : *(*body)["measurements"].asArray())
      if (const auto* reading = item.asDictionary())
        sent.push_back(*reading);
    EXPECT_TRUE(sentDeletion(sent)) << lastBpBody();
  }
  EXPECT_TRUE(sentDeletion(standIn_->records("vitals@example.com", kBpPath)));
  EXPECT_EQ(screen_->readingsTableView->numberOfRowsInSection(0), 2);
  EXPECT_EQ(screen_->viewModel->bpSysAverage, 120) << "averages without the deleted reading";

  // A mark the database refuses: the reading stays listed and selected and nothing is sent.
  standIn_->clearJournal();
  const BloodPressure kept = readingAt({0, 0});
  // The reading is selected by hand and the deletion called directly, which skips the confirmation
  // already covered above.
  screen_->selectedBPData = kept;
  // The wait is part of the block, so work that the deletion hands to the run loop also meets the
  // database that cannot be opened. The stored state is read after the block, when opening works
  // again.
  withUnopenableDatabase([&] {
    screen_->deleteSelectedReading();
    settleRunLoop(app());
  });
  ASSERT_TRUE(screen_->selectedBPData);
  EXPECT_EQ(screen_->selectedBPData->startDate(), kept.startDate());
  EXPECT_EQ(readingAt({0, 0}).startDate(), kept.startDate());
  EXPECT_EQ(screen_->readingsTableView->numberOfRowsInSection(0), 2);
  EXPECT_FALSE(stored(kept.startDate())->isDeleted());
  EXPECT_EQ(bpPosts(), 0);
  EXPECT_TRUE(log_->contains("delete: "));
}

// The same on the extended screen's list, both view types: the download's reading and deletion
// show at once.
TEST_F(HistoryBPReadingActionsTest, TheOtherPhonesReadingAndDeletionComeIntoTheOpenList) {
  storeReadings({{kNow - 3 * kHour, 131}, {kNow - 2 * kHour, 128}});
  // Without this the two readings would still wait for upload, and the test could not tell a list
  // changed by the download from one changed by an upload of its own.
  markAllUploaded();
  open("EXTENDED");
  // The rows run from newest to oldest: 128 was measured two hours ago and 131 three hours ago,
  // although 131 is stored first.
  ASSERT_EQ(listedSystolics(), (std::vector<int64_t>{128, 131}));
  // A fatal failure inside a helper ends the helper and not the test. The wrapper passes it on, so
  // the list is not compared when the download itself has failed.
  ASSERT_NO_FATAL_FAILURE(downloadTheOtherPhonesChange(kNow - kHour, 144, kNow - 3 * kHour));
  // 144, one hour old, comes in at the top, and 131 disappears because its deletion came with the
  // same download.
  EXPECT_EQ(listedSystolics(), (std::vector<int64_t>{144, 128}));
}

// Repeats the download with the compressed view model that open() puts in. The two list looks are
// fed by different models, so each has to take in the change.
TEST_F(HistoryBPReadingActionsTest, TheOtherPhonesReadingAndDeletionComeIntoTheCompressedList) {
  storeReadings({{kNow - 3 * kHour, 131}, {kNow - 2 * kHour, 128}});
  markAllUploaded();
  open("COMPRESSED");
  ASSERT_EQ(listedSystolics(), (std::vector<int64_t>{128, 131}));
  ASSERT_NO_FATAL_FAILURE(downloadTheOtherPhonesChange(kNow - kHour, 144, kNow - 3 * kHour));
  EXPECT_EQ(listedSystolics(), (std::vector<int64_t>{144, 128}));
}

// The three posts build on each other: one with unusable content, one that names a reading, and
// one without content, which has to fall back on the reading of the second.
TEST_F(HistoryBPReadingActionsTest, TheDeleteNotificationAsksAgainForTheSameReading) {
  storeReadings({{kNow - kHour}, {kNow - 2 * kHour}});
  open("EXTENDED");
  const BloodPressure second = readingAt({0, 1});
  auto post = [](platform::Value userInfo) {
    platform::NotificationCenter::defaultCenter().post(
        vantaline::notificationname::deleteReadingAction(), platform::Value(), userInfo);
  };
  // The key is right but its value is a text. The screen has to check the kind of object before it
  // uses it; no pop-up may appear.
  post(platform::Value(platform::Dictionary{{"selectedItem", platform::Value("reading")}}));
  app().settle();
  EXPECT_FALSE(presented()) << "no reading under selectedItem: no confirmation";
  post(platform::Value(platform::Dictionary{
      {"selectedItem", platform::Value(std::static_pointer_cast<platform::Object>(
                           std::make_shared<vantaline::BloodPressureItem>(second)))}}));
  app().settle();
  ASSERT_TRUE(presented());
  // Hiding the pop-up gives no answer, neither yes nor no, so the reading stays selected for the
  // next post.
  platform::ui::MessagePresenter::shared().hideAll();
  post(platform::Value());
  app().settle();
  auto again = presented();
  ASSERT_TRUE(again) << "without user info the earlier reading is asked for again";
  again->delegate->positiveButtonActionInView(*again);
  settleRunLoop(app());
  // The second row was chosen on purpose: had the screen fallen back on the first row instead of
  // the remembered reading, this record would carry no mark.
  EXPECT_TRUE(stored(second.startDate())->isDeleted());
}

// The compressed list under the header's morning filter: the confirmed deletion takes the
// reading out of the rows at once, and the evening readings stay out of them.
TEST_F(HistoryBPReadingActionsTest, ADeletionUnderTheMorningFilterKeepsTheFilteredList) {
  // Morning: 11:00 and 10:00; evening: 22:00 and 21:00 the day before (UTC).
  storeReadings({{kNow - kHour, 141},
                 {kNow - 2 * kHour, 142},
                 {kNow - 14 * kHour, 151},
                 {kNow - 15 * kHour, 152}});
  open("COMPRESSED");
  auto model = std::dynamic_pointer_cast<vantaline::HistoryBloodPressureCompressedViewModel>(
      screen_->viewModel);
  ASSERT_TRUE(model);
  {
    // The weekly period takes the place of the one open() loaded. The counter is read before the
    // choice, so the wait ends with this load and not with an earlier one. The four readings lie
    // within 15 hours on Tuesday and Wednesday, so the week holds them all.
    const int before = posts_;
    screen_->customDateSelectionView->select(vantaline::DateSelectionType::weekly);
    ASSERT_TRUE(platform::RunLoop::main().runUntil([&] { return posts_ > before; },
                                                   std::chrono::seconds(30)));
    settleRunLoop(app());
    ASSERT_EQ(model->fetchType, RF::weekly);
  }
  auto picker = screen_->headerView->morningEveningDropdownButton();
  ASSERT_TRUE(picker && picker->customSelectionPicker);
  app().settle();
  // Calls the picker's callback as a choice by the user would. Row 1 is the morning filter; the
  // sharing test below chooses row 2 for the evening one.
  picker->didSelectRow(*picker->customSelectionPicker, 1, 0);
  settleRunLoop(app(), 1);
  ASSERT_EQ(model->bpReadingsFilterSelectedIndex, 1);
  // Reads the row count anew on each call and then the model row by row, so the same lambda shows
  // the list before the deletion, right after the yes and after the upload.
  const auto shownSystolics = [&] {
    std::vector<int64_t> shown;
    const int rows = screen_->readingsTableView->numberOfRowsInSection(0);
    for (int row = 0; row < rows; ++row)
      shown.push_back(readingAt({0, row}).systolic());
    return shown;
  };
  ASSERT_EQ(shownSystolics(), (std::vector<int64_t>{141, 142}));

  const BloodPressure first = readingAt({0, 0});
  EXPECT_TRUE(screen_->deleteButtonTapped({0, 0}, first));
  auto confirmation = presented();
  ASSERT_TRUE(confirmation);
  confirmation->delegate->positiveButtonActionInView(*confirmation);
  // Compared before the run loop goes on, so the row has to leave as part of the yes and not with
  // a later reload. The second comparison, after the upload, catches a reload that forgets the
  // filter: 151 and 152 would then turn up.
  EXPECT_EQ(shownSystolics(), (std::vector<int64_t>{142})) << "the rows right after the yes";
  platform::ui::MessagePresenter::shared().hideAll();
  settleRunLoop(app());
  ASSERT_TRUE(stored(first.startDate()));
  EXPECT_TRUE(stored(first.startDate())->isDeleted());
  EXPECT_EQ(shownSystolics(), (std::vector<int64_t>{142})) << "the rows after the upload";
}

// The compressed list under the evening filter shows the evening readings alone: the shared
// report runs from the bottom row's reading to the top row's, not over readings the filter hides.
TEST_F(HistoryBPReadingActionsTest, SharingTheFilteredListReportsTheRowsShown) {
  // Morning: 11:00 and 10:00; evening: 22:00 and 21:00 the day before (UTC).
  storeReadings({{kNow - kHour, 141},
                 {kNow - 2 * kHour, 142},
                 {kNow - 14 * kHour, 151},
                 {kNow - 15 * kHour, 152}});
  open("COMPRESSED");
  auto model = std::dynamic_pointer_cast<vantaline::HistoryBloodPressureCompressedViewModel>(
      screen_->viewModel);
  ASSERT_TRUE(model);
  {
    const int before = posts_;
    screen_->customDateSelectionView->select(vantaline::DateSelectionType::weekly);
    ASSERT_TRUE(platform::RunLoop::main().runUntil([&] { return posts_ > before; },
                                                   std::chrono::seconds(30)));
    settleRunLoop(app());
    ASSERT_EQ(model->fetchType, RF::weekly);
  }
  auto picker = screen_->headerView->morningEveningDropdownButton();
  ASSERT_TRUE(picker && picker->customSelectionPicker);
  app().settle();
  picker->didSelectRow(*picker->customSelectionPicker, 2, 0);
  settleRunLoop(app(), 1);
  ASSERT_EQ(model->bpReadingsFilterSelectedIndex, 2);
  // The share takes its dates from the rows in view, and the table knows those after a layout. The
  // checks that follow make sure both evening rows are visible, since a row outside the view would
  // shift one of the dates.
  screen_->readingsTableView->layoutIfNeeded();
  ASSERT_EQ(screen_->readingsTableView->numberOfRowsInSection(0), 2);
  ASSERT_EQ(readingAt({0, 0}).systolic(), 151);
  ASSERT_EQ(readingAt({0, 1}).systolic(), 152);
  ASSERT_EQ(screen_->readingsTableView->indexPathsForVisibleRows().size(), 2u);

  screen_->shareAction();
  app().settle();
  auto options = std::dynamic_pointer_cast<vantaline::ShareReportOptionsViewController>(
      navigation_->topViewController());
  ASSERT_TRUE(options && options->startDate && options->endDate);
  // The list runs newest first, so the bottom row, 152 at 15 hours back, gives the start and the
  // top row, 151 at 14 hours back, gives the end. If the hidden morning readings counted, the end
  // would be one hour back.
  EXPECT_EQ(static_cast<int64_t>(options->startDate->timeIntervalSince1970), kNow - 15 * kHour)
      << "from the bottom row's reading";
  EXPECT_EQ(static_cast<int64_t>(options->endDate->timeIntervalSince1970), kNow - 14 * kHour)
      << "to the top row's reading";
  navigation_->popViewController(false);
  app().settle();
}

// The opened note belongs to its reading: deleting a row above it keeps that reading's note
// open and opens no other, in both list looks.
TEST_F(HistoryBPReadingActionsTest, ADeletionAboveAnOpenNoteKeepsItOnItsReading) {
  // Both looks run in one test on the same three start times. The second round stores them again
  // over the records the first round left marked as deleted, so it starts from three listed
  // readings too.
  for (const std::string look : {"EXTENDED", "COMPRESSED"}) {
    SCOPED_TRACE(look);
    storeReadings({{kNow - kHour, 131}, {kNow - 2 * kHour, 132}, {kNow - 3 * kHour, 133}});
    {
      auto database = platform::db::Database::open();
      ASSERT_TRUE(database);
      ASSERT_TRUE((*database)->write([&] {
        // Hour, systolic value and note go together: the reading h hours back has 130 + h and the
        // text note h. Row 1 therefore holds 132 with note 2, and a note shown on the wrong row
        // can be recognised by its number.
        for (int64_t h = 1; h <= 3; ++h)
          (*database)
              ->object<BloodPressure>(platform::Value((kNow - h * kHour) * 1000))
              ->setNotes("note " + std::to_string(h));
      }));
    }
    open(look);
    // Takes the cell from the table itself, after a layout, because the state of the opened note
    // is wanted as the list shows it. A row out of view gives null.
    const auto cellAt = [&](int row) {
      screen_->readingsTableView->layoutIfNeeded();
      return std::dynamic_pointer_cast<vantaline::HistoryBPExtendedReadingTableViewCell>(
          screen_->readingsTableView->cellForRow({0, row}));
    };
    auto second = cellAt(1);
    ASSERT_TRUE(second && second->bloodPressureReading);
    ASSERT_EQ(second->bloodPressureReading->systolic(), 132);
    screen_->toggleNotes(*second, {0, 1});
    screen_->reloadList();
    // A closed note leaves the label empty and an open one shows its text. The test tells the two
    // states apart by this, here and after the deletion.
    ASSERT_EQ(cellAt(1)->notesLabel->text(), "note 2");

    const BloodPressure first = readingAt({0, 0});
    EXPECT_TRUE(screen_->deleteButtonTapped({0, 0}, first));
    auto confirmation = presented();
    ASSERT_TRUE(confirmation);
    confirmation->delegate->positiveButtonActionInView(*confirmation);
    platform::ui::MessagePresenter::shared().hideAll();
    settleRunLoop(app());
    ASSERT_EQ(screen_->readingsTableView->numberOfRowsInSection(0), 2);
    auto top = cellAt(0);
    auto bottom = cellAt(1);
    // With 131 gone, 132 moves from row 1 to row 0 and 133 from row 2 to row 1. Were the open note
    // kept by row number, row 1 would now show note 3; kept by reading, note 2 travels up with
    // 132.
    ASSERT_TRUE(top && top->bloodPressureReading && bottom && bottom->bloodPressureReading);
    EXPECT_EQ(top->bloodPressureReading->systolic(), 132);
    EXPECT_EQ(top->notesLabel->text(), "note 2") << "its note stays open";
    EXPECT_EQ(bottom->bloodPressureReading->systolic(), 133);
    EXPECT_EQ(bottom->notesLabel->text(), "") << "the next reading's note stays closed";
    // The readings leave as deletions: the cloud has them by now, and the downloads after the
    // next uploads would bring back readings that were only dropped here.
    auto database = platform::db::Database::open();
    ASSERT_TRUE(database);
    // The update time moves along with the mark. A reading counts as uploaded as long as its sync
    // time is not older than its update time, so a mark without a newer update time could pass as
    // already sent.
    const int64_t now = vantaline::currentTimeMilliseconds();
    ASSERT_TRUE((*database)->write([&] {
      for (auto reading : (*database)->objects<BloodPressure>().toVector()) {
        reading.setIsDeleted(true);
        reading.setUpdatedTimestamp(now);
      }
    }));
  }

  // The days of the extended list: the only reading of a day goes, the next day moves up with
  // its opened note.
  storeReadings({{kNow - kHour, 131}, {kNow - kDay - kHour, 132}, {kNow - kDay - 2 * kHour, 133}});
  {
    auto database = platform::db::Database::open();
    ASSERT_TRUE(database);
    ASSERT_TRUE((*database)->write([&] {
      (*database)
          ->object<BloodPressure>(platform::Value((kNow - kDay - 2 * kHour) * 1000))
          ->setNotes("note of the day before");
    }));
  }
  open("EXTENDED");
  const auto dayCell = [&](platform::ui::IndexPath path) {
    screen_->readingsTableView->layoutIfNeeded();
    return std::dynamic_pointer_cast<vantaline::HistoryBPExtendedReadingTableViewCell>(
        screen_->readingsTableView->cellForRow(path));
  };
  // Section 0 holds today's single reading and section 1 yesterday's two. The note is opened at
  // section 1, row 1, on 133. Deleting today's reading removes a whole section, so the same
  // reading must then be found open at section 0, row 1.
  ASSERT_EQ(screen_->readingsTableView->numberOfSections(), 2);
  auto earlier = dayCell({1, 1});
  ASSERT_TRUE(earlier && earlier->bloodPressureReading);
  ASSERT_EQ(earlier->bloodPressureReading->systolic(), 133);
  screen_->toggleNotes(*earlier, {1, 1});
  screen_->reloadList();
  const BloodPressure today = readingAt({0, 0});
  EXPECT_TRUE(screen_->deleteButtonTapped({0, 0}, today));
  auto confirmation = presented();
  ASSERT_TRUE(confirmation);
  confirmation->delegate->positiveButtonActionInView(*confirmation);
  platform::ui::MessagePresenter::shared().hideAll();
  settleRunLoop(app());
  ASSERT_EQ(screen_->readingsTableView->numberOfSections(), 1);
  auto moved = dayCell({0, 1});
  ASSERT_TRUE(moved && moved->bloodPressureReading);
  EXPECT_EQ(moved->bloodPressureReading->systolic(), 133);
  EXPECT_EQ(moved->notesLabel->text(), "note of the day before");
}

// A reading that arrives while the delete confirmation is open moves the rows down: the yes
// takes off the list the reading that was swiped, and every other reading stays shown.
TEST_F(HistoryBPReadingActionsTest, AReadingArrivingBeforeTheYesLeavesTheOtherRowsShown) {
  storeReadings({{kNow - 2 * kHour, 131}, {kNow - 3 * kHour, 132}, {kNow - 4 * kHour, 133}});
  open("EXTENDED");
  const auto shownSystolics = [&] {
    std::vector<int64_t> shown;
    for (int section = 0; section < screen_->readingsTableView->numberOfSections(); ++section)
      for (int row = 0; row < screen_->readingsTableView->numberOfRowsInSection(section); ++row)
        shown.push_back(readingAt({section, row}).systolic());
    return shown;
  };
  ASSERT_EQ(shownSystolics(), (std::vector<int64_t>{131, 132, 133}));
  // The swiped reading is kept by value before the list changes. It sits in row 1 now, and after
  // the arrival of 130 at the top the same row holds 131.
  const BloodPressure swiped = readingAt({0, 1});
  ASSERT_EQ(swiped.systolic(), 132);
  EXPECT_TRUE(screen_->deleteButtonTapped({0, 1}, swiped));
  auto confirmation = presented();
  ASSERT_TRUE(confirmation);
  // A reading of the last hour comes in (a transfer or a download) and the screen reloads.
  storeReadings({{kNow - kHour, 130}});
  // The counter is read before the notification, which stands for a finished sync and makes the
  // screen load again. Waiting for the next load makes sure that the rows have really moved before
  // the yes is given.
  const int before = posts_;
  platform::NotificationCenter::defaultCenter().post(
      vantaline::notificationname::bloodPressureSyncCompleted());
  ASSERT_TRUE(platform::RunLoop::main().runUntil([&] { return posts_ > before; },
                                                 std::chrono::seconds(30)));
  app().settle();
  ASSERT_EQ(shownSystolics(), (std::vector<int64_t>{130, 131, 132, 133}));

  confirmation->delegate->positiveButtonActionInView(*confirmation);
  // A yes that went by the remembered row would take off 131, which now stands in row 1. The
  // stored records are checked as well: 132 carries the mark and the reading two hours back, 131,
  // does not.
  EXPECT_EQ(shownSystolics(), (std::vector<int64_t>{130, 131, 133})) << "right after the yes";
  platform::ui::MessagePresenter::shared().hideAll();
  settleRunLoop(app());
  EXPECT_TRUE(stored(swiped.startDate())->isDeleted());
  EXPECT_FALSE(stored((kNow - 2 * kHour) * 1000)->isDeleted());
  EXPECT_EQ(shownSystolics(), (std::vector<int64_t>{130, 131, 133})) << "after the upload";
}

TEST_F(HistoryBPReadingActionsTest, TheNotesPopUpStoresUploadsAndAFailedWriteSendsNothing) {
  storeReadings({{kNow - kHour}, {kNow - 2 * kHour}});
  open("EXTENDED");
  const BloodPressure first = readingAt({0, 0});
  // The graph's bubble asks for the note.
  auto bubble = vantaline::CustomAccessoryView::create();
  bubble->selectedItem = first;
  bubble->addNotesAction();
  app().settle();
  auto popup = std::dynamic_pointer_cast<vantaline::DashboardAddNotesView>(
      platform::ui::MessagePresenter::shared().current());
  ASSERT_TRUE(popup);
  EXPECT_EQ(popup->noteCharactersLimit, 200);
  EXPECT_EQ(popup->positiveButton->currentTitle(), vantaline::localized("def_add"));
  EXPECT_EQ(popup->destructiveButton->currentTitle(), vantaline::localized("def_cancel"));
  const int before = posts_;
  // Calls what the add button would call, with the typed text. Three effects are then checked
  // apart from each other: the stored record, one upload, and the reloaded list showing the note.
  popup->didAddNotes("after the walk");
  platform::ui::MessagePresenter::shared().hideAll();
  settleRunLoop(app());
  EXPECT_GT(posts_, before) << "the list is loaded again";
  EXPECT_EQ(stored(first.startDate())->notes(), "after the walk");
  EXPECT_EQ(bpPosts(), 1);
  EXPECT_EQ(readingAt({0, 0}).notes(), "after the walk");
  // The first name belongs to opening the pop-up and the second to adding the note. No further
  // action may be recorded on the way.
  EXPECT_EQ(actions_, (std::vector<std::string>{"HISTORY_BP_EDIT_ACTION",
                                                "HISTORY_BP_EDIT_ADD_POPUP_ACTION"}));

  // A failed write: nothing is sent, the list shows the stored note, one log line.
  standIn_->clearJournal();
  // Opened a second time, the pop-up has to start with the stored note, so the user edits it
  // instead of beginning with an empty field.
  screen_->showNotesPopup(readingAt({0, 0}));
  auto second = std::dynamic_pointer_cast<vantaline::DashboardAddNotesView>(
      platform::ui::MessagePresenter::shared().current());
  ASSERT_TRUE(second);
  EXPECT_EQ(second->noteText, "after the walk");
  // Storing comes before sending. When the write fails, the upload must not start, or the cloud
  // would hold a note this phone does not have. The log line is then the trace that remains.
  withUnopenableDatabase([&] {
    second->didAddNotes("lost?");
    platform::ui::MessagePresenter::shared().hideAll();
    settleRunLoop(app());
  });
  EXPECT_EQ(bpPosts(), 0);
  EXPECT_EQ(stored(first.startDate())->notes(), "after the walk");
  EXPECT_TRUE(log_->contains("notes: the note could not be stored"));
}

// Pull-to-refresh, then another screen opened on top before the upload ends: back on the
// history the control has stopped and the list shows the uploaded reading in step.
TEST_F(HistoryBPReadingActionsTest, AnUploadEndingBehindAnotherScreenStopsThePull) {
  storeReadings({{kNow - kHour}});
  open("EXTENDED");
  standIn_->addFault(kBpPath, sim::WebServiceStandIn::Fault::held());
  screen_->refreshControl->pull();
  app().settle();
  ASSERT_TRUE(screen_->refreshControl->isRefreshing());
  ASSERT_TRUE(platform::RunLoop::main().runUntil([&] { return standIn_->heldCount() >= 1; },
                                                 std::chrono::seconds(30)));
  // An empty view controller is enough to cover the history. The answer then arrives while the
  // history is out of sight, and the return has to bring both the pull control and the rows up to
  // date.
  navigation_->pushViewController(std::make_shared<platform::ui::ViewController>(), false);
  app().settle();
  standIn_->releaseHeld();
  settleRunLoop(app());
  navigation_->popViewController(false);
  settleRunLoop(app());
  EXPECT_FALSE(screen_->refreshControl->isRefreshing()) << "the upload has ended";
  const auto stored = BloodPressure::fetch((kNow - kHour) * 1000);
  ASSERT_TRUE(stored);
  // The sync time has caught up with the update time, which is how the tests recognise an accepted
  // upload.
  EXPECT_GE(stored->syncTimestamp(), stored->updatedTimestamp());
  screen_->readingsTableView->layoutIfNeeded();
  auto row = std::dynamic_pointer_cast<vantaline::HistoryBPExtendedReadingTableViewCell>(
      screen_->readingsTableView->cellForRow({0, 0}));
  ASSERT_TRUE(row && row->bloodPressureReading);
  EXPECT_TRUE(row->syncBtnView->isHidden()) << "the row no longer offers to upload it";
}

TEST_F(HistoryBPReadingActionsTest, OfflineConfirmationShowsTheOfflineAlertATenthLater) {
  storeReadings({{kNow - kHour}});
  open("EXTENDED");
  setOnline(false);
  promptAndConfirm({0, 0});
  // Settling finishes the work that is due but is not meant to reach the delayed alert, so nothing
  // may be shown yet. The clock is then moved on by 0.15 seconds, past the delay of a tenth.
  app().settle();
  EXPECT_FALSE(presented()) << "not before 0.1 s";
  app().advance(0.15);
  auto alert = presented();
  ASSERT_TRUE(alert);
  EXPECT_EQ(alertMessage(), vantaline::localized("def_error_no_internet"));
  EXPECT_FALSE(indicatorShown());
  settleRunLoop(app());
  // Checked after the run loop has had time to finish, so an attempt that starts late would be
  // noticed too.
  EXPECT_EQ(bpPosts(), 0);
  setOnline(true);
}

TEST_F(HistoryBPReadingActionsTest, TheConfirmedPromptUploadsThePromptedReadingAndReportsIt) {
  storeReadings({{kNow - 2 * kHour}, {kNow - 3 * kHour}});
  open("EXTENDED");
  // Row 1 holds the reading three hours back. When the one of the last hour arrives, the order is
  // one, two, three hours back, and row 1 becomes the reading two hours back.
  const BloodPressure prompted = readingAt({0, 1});
  // A newer reading arrives and the list reloads between prompt and yes: row 1 now names
  // another reading, the prompted one is still the one uploaded.
  promptAndConfirm({0, 1}, [&] {
    storeReadings({{kNow - kHour}});
    load();
    ASSERT_NE(readingAt({0, 1}).startDate(), prompted.startDate());
  });
  // Looked at straight after the yes, with no waiting in between, since the indicator goes away
  // again when the answer comes.
  EXPECT_TRUE(indicatorShown()) << "the indicator starts with the request";
  settleRunLoop(app());
  ASSERT_EQ(bpPosts(), 1);
  // The start time in milliseconds appears in the body as text, which identifies the uploaded
  // reading without parsing the whole message.
  EXPECT_NE(lastBpBody().find(std::to_string(prompted.startDate())), std::string::npos);
  EXPECT_FALSE(indicatorShown());
  auto result = resultPopup();
  ASSERT_TRUE(result);
  EXPECT_EQ(result->messageLabel->text(), vantaline::localized("sync_successful_message"));
  EXPECT_EQ(result->titleMessageLabel->text(), vantaline::localized("home_menu_sync"));
  EXPECT_TRUE(result->destructiveButton->isHidden()) << "one button";
  EXPECT_FALSE(result->delegate);
  {
    // The accepted reading is stored as uploaded: it leaves the readings waiting for upload.
    auto uploaded = BloodPressure::fetch(prompted.startDate());
    ASSERT_TRUE(uploaded);
    EXPECT_GE(uploaded->syncTimestamp(), uploaded->updatedTimestamp());
  }
  // The first result is taken away so that the next resultPopup() cannot return it and make the
  // refused upload look reported.
  vantaline::CustomMessageOverlay::shared().reset();

  // A refused upload: the failure text, the error code in the log, no indicator left.
  standIn_->addFault(kBpPath, sim::WebServiceStandIn::Fault::withErrorCode("E42"));
  promptAndConfirm({0, 0});
  settleRunLoop(app());
  result = resultPopup();
  ASSERT_TRUE(result);
  EXPECT_EQ(result->messageLabel->text(), vantaline::localized("sync_unsuccessful"));
  // The log keeps the answer's JSON text, so the search includes the quotation marks and the key.
  // When it fails, all recorded lines are printed to show what was logged instead.
  EXPECT_TRUE(log_->contains("\"errorCode\": \"E42\"")) << ::testing::PrintToString(log_->lines());
  EXPECT_FALSE(indicatorShown());
}

TEST_F(HistoryBPReadingActionsTest, ECGHistoryAndDevicePopUpOfAReading) {
  storeReadings({{kNow - kHour}});
  {
    auto database = platform::db::Database::open();
    ASSERT_TRUE(database);
    ASSERT_TRUE((*database)->write([&] {
      auto reading = (*database)->object<BloodPressure>(platform::Value((kNow - kHour) * 1000));
      ASSERT_TRUE(reading);
      // Three individual readings, numbered 1 to 3 and one minute apart, the first at the time of
      // the main reading. They make the reading one with Quorel data; the mode is set to 2
      // besides, to check that the pop-up still goes by those readings.
      std::vector<vantaline::BloodPressureWithQuorel> subs(3);
      for (size_t i = 0; i < subs.size(); ++i) {
        subs[i].setConsecutiveMeasurement(static_cast<int64_t>(i + 1));
        subs[i].setStartDate((kNow - kHour) * 1000 + static_cast<int64_t>(i) * 60'000);
      }
      reading->setQuorel(subs);
      reading->setMeasurementMode(2);
      reading->setDeviceLocalName("bp7450");
    }));
  }
  open("EXTENDED");
  const BloodPressure reading = readingAt({0, 0});
  screen_->showDeviceModel(reading);
  app().settle();
  auto popup = std::dynamic_pointer_cast<vantaline::DeviceModelAlertView>(
      platform::ui::MessagePresenter::shared().current());
  ASSERT_TRUE(popup);
  EXPECT_TRUE(popup->modelView->accessibilityViewIsModal);
  // A second pop-up is configured by hand with the Quorel kind and its text is compared with the
  // one shown. The test thus stays independent of the wording and of the language.
  auto expected = vantaline::DeviceModelAlertView::create();
  expected->configure("bp7450", reading.userNumberInDevice(), vantaline::DeviceReadingKind::quorel,
                      std::nullopt, "bp");
  EXPECT_EQ(popup->readingLabel->text(), expected->readingLabel->text())
      << "a Quorel reading is named as one, whatever its mode";
  platform::ui::MessagePresenter::shared().hideAll();

  screen_->openECGHistory(reading);
  app().settle();
  auto ecg = std::dynamic_pointer_cast<vantaline::HistoryEKGViewController>(
      navigation_->topViewController());
  ASSERT_TRUE(ecg);
  // The ECG history opens with the custom period and with this reading selected, so the user lands
  // on the recording that belongs to the row and not on a general list.
  EXPECT_EQ(ecg->viewModel->selectedDateSelectionType, vantaline::DateSelectionType::custom);
  ASSERT_TRUE(ecg->viewModel->selectedBpAndEKGReading);
  EXPECT_EQ(ecg->viewModel->selectedBpAndEKGReading->startDate(), reading.startDate());
}

TEST_F(HistoryBPReadingActionsTest, TheRowsDiaryButtonsOpenTheDiaryView) {
  storeReadings({{kNow - kHour}});
  open("EXTENDED");
  // The cell is requested from the screen so that it is connected to it. Its button actions are
  // then called directly, and the diary view has to appear through the screen.
  auto cell = std::dynamic_pointer_cast<vantaline::HistoryBPExtendedReadingTableViewCell>(
      screen_->cellForRowAt(*screen_->readingsTableView, {0, 0}));
  ASSERT_TRUE(cell && cell->bloodPressureReading);
  auto shownDiary = [] {
    return std::dynamic_pointer_cast<vantaline::BPSymptomsView>(
        platform::ui::MessagePresenter::shared().current());
  };
  cell->consumedButtonAction();
  app().settle();
  auto consumed = shownDiary();
  ASSERT_TRUE(consumed);
  EXPECT_EQ(consumed->diaryOptionType, vantaline::MyDiaryOptionType::consumed);
  EXPECT_EQ(consumed->bpReading.startDate(), cell->bloodPressureReading->startDate());
  platform::ui::MessagePresenter::shared().hideAll();
  // A reading without symptoms of its own shows its day's.
  cell->symptomsButtonAction();
  app().settle();
  auto symptoms = shownDiary();
  ASSERT_TRUE(symptoms);
  EXPECT_EQ(symptoms->diaryOptionType, vantaline::MyDiaryOptionType::symptoms);
  // The reading brings no symptoms, and the day has none stored either, so the view opens with a
  // count of zero instead of not opening at all.
  EXPECT_EQ(symptoms->bpReadingSymptomsCount, 0);
  EXPECT_EQ(actions_,
            (std::vector<std::string>{"HISTORY_BP_TAGS_ACTION", "HISTORY_BP_SYMPTOMS_ACTION"}));
}

TEST_F(HistoryBPReadingActionsTest, TheListWithQuorelAndNotesOpenAWithheldRowAndASwipeOpen) {
  // The three rows differ on purpose: the first can be expanded and has a note, the second has its
  // values withheld, and the third is plain and gets swiped.
  storeReadings({{kNow - kHour, 150, 95}, {kNow - 2 * kHour}, {kNow - 3 * kHour, 118, 76}});
  {
    auto database = platform::db::Database::open();
    ASSERT_TRUE(database);
    ASSERT_TRUE((*database)->write([&] {
      auto quorel = (*database)->object<BloodPressure>(platform::Value((kNow - kHour) * 1000));
      std::vector<vantaline::BloodPressureWithQuorel> subs(3);
      for (size_t i = 0; i < subs.size(); ++i) {
        subs[i].setConsecutiveMeasurement(static_cast<int64_t>(i + 1));
        subs[i].setStartDate((kNow - kHour) * 1000 + static_cast<int64_t>(i) * 60'000);
        // The three readings the monitor averages into the row's 150/95, pulse 60.
        subs[i].setSystolic(149 + static_cast<int64_t>(i));
        subs[i].setDiastolic(94 + static_cast<int64_t>(i));
        subs[i].setPulse(60);
      }
      quorel->setQuorel(subs);
      quorel->setNotes("Three readings after climbing the stairs");
      auto withheld =
          (*database)->object<BloodPressure>(platform::Value((kNow - 2 * kHour) * 1000));
      // Series and AFib result act together with the consent switch set further down. The reading
      // alone does not hide its values; the region's setting is needed as well.
      withheld->setDeviceSeries("ppw");
      withheld->setAtrialFibrillationDetection(1);
    }));
  }
  open("EXTENDED");
  // The region asks for the pulse-wave consent: AFib results of that series are withheld.
  useRegion([](platform::Dictionary& c) {
    c.set("IS_PPW_CONSENT_REQUIRED", platform::Value(true));
    setDisplay(c, "HISTORY_FEATURE",
               platform::Value(platform::Dictionary{{"BLOODPRESSURE", "EXTENDED"}}));
  });
  // The region has changed since the list was built. Expanding the row and toggling its note also
  // make the list take up its rows again under the new settings.
  screen_->setExpandedCell(platform::ui::IndexPath{0, 0});
  auto first = std::dynamic_pointer_cast<vantaline::HistoryBPExtendedReadingTableViewCell>(
      screen_->readingsTableView->cellForRow({0, 0}));
  ASSERT_TRUE(first);
  screen_->toggleNotes(*first, {0, 0});
  screen_->readingsTableView->layoutIfNeeded();
  // The opened first row shows whole, its individual readings under their column names.
  {
    // The cell is fetched again because the table may have replaced it when the row changed its
    // height.
    auto opened = std::dynamic_pointer_cast<vantaline::HistoryBPExtendedReadingTableViewCell>(
        screen_->readingsTableView->cellForRow({0, 0}));
    ASSERT_TRUE(opened);
    const auto& list = *screen_->readingsTableView;
    // Converting to null gives window coordinates. The list, the table of individual readings, the
    // link and the checkbox lie in different parents, and their edges can be compared in this
    // shared system alone.
    const auto shown = list.convertRectTo(list.bounds(), nullptr);
    const auto table = opened->quorelView->convertRectTo(opened->quorelView->bounds(), nullptr);
    EXPECT_GT(table.height(), 0);
    EXPECT_GE(table.minY(), shown.minY()) << "column names not cut at the list's top";
    EXPECT_LT(table.minY() + 60, shown.maxY()) << "heading and column names in view";
    // The list side's header offers the chart back, not the list and the chart's full screen.
    const auto& header = *screen_->bloodPressureHeaderView;
    EXPECT_EQ(header.selectionViewLabel->text(), vantaline::localized("def_chart"));
    EXPECT_TRUE(header.expandButton->isHidden()) << "no full-screen chart over the list";
    // The edit-notes link ends on the page's right margin, with the notes checkbox above it.
    const auto& box = *screen_->headerView->allNotesToggleButton->imageView();
    const auto edit =
        opened->editNotesButton->convertRectTo(opened->editNotesButton->bounds(), nullptr);
    EXPECT_FALSE(opened->editNotesButton->isHidden());
    EXPECT_NEAR(edit.maxX(), box.convertRectTo(box.bounds(), nullptr).maxX(), 0.5);
  }
  picture(*navigation_->view(), "ExtendedListOpen");
  // Under the date bar and the header the opened first row leaves little room: the list scrolls.
  screen_->readingsTableView->scrollToRow({0, 1}, platform::ui::TableViewScrollPosition::top,
                                          false);
  screen_->readingsTableView->layoutIfNeeded();
  auto withheld = std::dynamic_pointer_cast<vantaline::HistoryBPExtendedReadingTableViewCell>(
      screen_->readingsTableView->cellForRow({0, 1}));
  ASSERT_TRUE(withheld);
  EXPECT_TRUE(withheld->systolicDiastolicValueLabel->isHidden()) << "withheld AFib values";
  EXPECT_EQ(withheld->readingsNotDisplayedLabel->text(),
            vantaline::localized("no_reading_display_afib"));
  EXPECT_FALSE(withheld->readingsNotDisplayedLabel->textIsCut()) << "the reason is read whole";
  {
    // Its AFib mark, the only one shown, starts under the time, on the row's texts' column.
    const auto& afib = *withheld->afibDetectionImageView;
    ASSERT_FALSE(afib.isHidden());
    const auto mark = afib.convertRectTo(afib.bounds(), nullptr);
    const auto& time = *withheld->timeLabel;
    // The drawn text is measured and not the label's frame, which may be wider than its text. The
    // icon is compared with what the eye sees as the start of the column.
    const auto text = time.convertRectTo(time.drawnTextRect(), nullptr);
    EXPECT_NEAR(mark.minX(), text.minX(), 1.5);
  }
  auto last = std::dynamic_pointer_cast<vantaline::HistoryBPExtendedReadingTableViewCell>(
      screen_->readingsTableView->cellForRow({0, 2}));
  ASSERT_TRUE(last);
  // Closed again, the first row leaves room for all three under the list's header scrolled
  // away: the withheld row and the swiped last one show whole.
  screen_->toggleNotes(*first, {0, 0});
  screen_->setExpandedCell(std::nullopt);
  screen_->readingsTableView->layoutIfNeeded();
  screen_->readingsTableView->scrollToRow({0, 0}, platform::ui::TableViewScrollPosition::top,
                                          false);
  screen_->readingsTableView->layoutIfNeeded();
  // Taken again after the scroll and the change of heights, since the earlier cell may no longer
  // be the one in the table.
  last = std::dynamic_pointer_cast<vantaline::HistoryBPExtendedReadingTableViewCell>(
      screen_->readingsTableView->cellForRow({0, 2}));
  ASSERT_TRUE(last);
  // Swiped open, the row's delete action stands at its right edge and what the row shows slides
  // left by the action's width; closed, it stands back.
  auto onScreen = [](const std::shared_ptr<platform::ui::View>& v) {
    return v->convertRectTo(v->bounds(), nullptr);
  };
  const std::vector<std::shared_ptr<platform::ui::View>> shown{
      last->timeLabel, last->systolicDiastolicValueLabel, last->notesButton};
  // Positions before the swipe, in the order of the views above. They serve twice: each view has
  // to stand further left by the action's width, and after closing has to be back at exactly the
  // same place.
  std::vector<platform::ui::Rect> closed;
  for (const auto& view : shown)
    closed.push_back(onScreen(view));
  ASSERT_TRUE(last->swipe(platform::ui::SwipeDirection::rightToLeft));
  app().settle();
  ASSERT_EQ(last->rightButtons().size(), 1u);
  const auto action = onScreen(last->rightButtons()[0]);
  EXPECT_NEAR(action.maxX(), onScreen(last).maxX(), 0.5);
  for (size_t i = 0; i < shown.size(); ++i) {
    SCOPED_TRACE(i);
    // If the action is 80 points wide and the time label stood at 16, it has to stand at -64 now.
    // The check holds for each of the three views, so the row moves as a whole.
    EXPECT_NEAR(onScreen(shown[i]).minX(), closed[i].minX() - action.width(), 0.5);
  }
  picture(*navigation_->view(), "ExtendedListSwipeOpen");
  last->hideSwipe();
  app().settle();
  for (size_t i = 0; i < shown.size(); ++i)
    EXPECT_EQ(onScreen(shown[i]), closed[i]) << i;
}

// "Show all notes" opens the note of every reading of the list, on each of its days, in the
// extended list (a section per day) as in the compressed one (one section); unticked, the notes
// close again. A reading without a note keeps its add-note link.
TEST_F(HistoryBPReadingActionsTest, ShowAllNotesOpensTheNotesOfEveryDay) {
  storeReadings({{kNow - kHour, 131, 84}, {kNow - 2 * kHour, 124, 79}, {kNow - kDay - kHour}});
  // Keyed by start time in seconds. The reading of 124 has no note and is missing here, so the
  // comparison below also fails if its row shows one.
  const std::map<int64_t, std::string> notes{{kNow - kHour, "After the walk"},
                                             {kNow - kDay - kHour, "Before breakfast"}};
  {
    auto database = platform::db::Database::open();
    ASSERT_TRUE(database);
    ASSERT_TRUE((*database)->write([&] {
      for (const auto& [at, note] : notes)
        (*database)->object<BloodPressure>(platform::Value(at * 1000))->setNotes(note);
    }));
  }
  for (const char* type : {"EXTENDED", "COMPRESSED"}) {
    SCOPED_TRACE(type);
    open(type);
    auto& table = *screen_->readingsTableView;
    const auto shownNotes = [&] {
      std::map<int64_t, std::string> shown;
      for (int section = 0; section < table.numberOfSections(); ++section)
        for (int row = 0; row < table.numberOfRowsInSection(section); ++row) {
          // The table has cells only for the rows in view, so each row is scrolled to the top and
          // laid out before its cell is read. Otherwise the readings of the earlier day could be
          // passed over unseen.
          table.scrollToRow({section, row}, platform::ui::TableViewScrollPosition::top, false);
          table.layoutIfNeeded();
          auto cell = std::dynamic_pointer_cast<vantaline::HistoryBPExtendedReadingTableViewCell>(
              table.cellForRow({section, row}));
          if (cell && cell->bloodPressureReading && !cell->notesLabel->text().empty())
            shown[cell->bloodPressureReading->startDate() / 1000] = cell->notesLabel->text();
        }
      return shown;
    };
    EXPECT_TRUE(shownNotes().empty());
    screen_->headerView->allNotesToggleAction();
    app().settle();
    // Map equality compares readings and texts together: both days have to show their own note,
    // and no row more.
    EXPECT_EQ(shownNotes(), notes);
    screen_->headerView->allNotesToggleAction();
    app().settle();
    EXPECT_TRUE(shownNotes().empty());
  }
}

// The all filter chosen after an earlier week: the shared report still runs to the newest
// reading, not to the end of the week that was looked at before.
TEST_F(HistoryBPReadingActionsTest, SharingAllAfterAnEarlierWeekReachesTheNewestReading) {
  // Forty daily readings give the calendar earlier weeks to go back to. The reading of 141 one
  // hour back is added on top as the newest, which the shared report has to reach.
  storeReadings(daily(40));
  storeReadings({{kNow - kHour, 141}});
  open("EXTENDED");
  auto& bar = *screen_->customDateSelectionView;
  bar.selectAll();
  app().advance(1);
  bar.selectWeekly();
  app().advance(1);
  ASSERT_EQ(screen_->viewModel->fetchType, RF::weekly);
  // The first item of the calendar is taken as a tap on it would be. The assertion after it makes
  // sure that the week shown ended more than seven days ago, or the test would prove nothing about
  // a leftover end date.
  bar.didSelectItemAt(*bar.calendarCollectionView, {0, 0});
  app().advance(1);
  ASSERT_LT(screen_->viewModel->readingEndDate.timeIntervalSince1970, kNow - 7 * kDay)
      << "an earlier week is shown";
  // The all period is chosen a second time, now coming from the earlier week. The wait for a new
  // load keeps the share from using the model while it still holds that week.
  const int before = posts_;
  bar.selectAll();
  ASSERT_TRUE(platform::RunLoop::main().runUntil([&] { return posts_ > before; },
                                                 std::chrono::seconds(30)));
  app().settle();
  ASSERT_EQ(screen_->viewModel->fetchType, RF::all);
  ASSERT_EQ(readingAt({0, 0}).systolic(), 141) << "the list shows every reading";
  screen_->shareAction();
  app().settle();
  auto options = std::dynamic_pointer_cast<vantaline::ShareReportOptionsViewController>(
      navigation_->topViewController());
  ASSERT_TRUE(options);
  // The all period passes no start, and the end has to be at least the time of the newest reading.
  // An end left over from the earlier week would lie more than a week before it.
  EXPECT_FALSE(options->startDate);
  ASSERT_TRUE(options->endDate);
  EXPECT_GE(static_cast<int64_t>(options->endDate->timeIntervalSince1970), kNow - kHour)
      << "the report reaches the newest reading";
  navigation_->popViewController(false);
  app().settle();
}

TEST_F(HistoryBPReadingActionsTest, ShareDatesFollowTheViewTypeAndTheVisibleRows) {
  // Returns the options screen if the share has opened one, and pops it so that the history is on
  // top for the next share. Anything else on top is left alone and gives null.
  auto shared = [&]() -> std::shared_ptr<vantaline::ShareReportOptionsViewController> {
    app().settle();
    auto top = std::dynamic_pointer_cast<vantaline::ShareReportOptionsViewController>(
        navigation_->topViewController());
    if (top)
      navigation_->popViewController(false);
    app().settle();
    return top;
  };
  storeReadings(daily(40));
  open("EXTENDED");
  screen_->shareAction();
  auto options = shared();
  ASSERT_TRUE(options);
  EXPECT_FALSE(options->startDate) << "the all filter passes no start";
  EXPECT_EQ(options->viewType, vantaline::ShareType::BP);

  open("COMPRESSED");
  // The list side of 40 loaded readings, kept oldest first.
  auto& readings = screen_->viewModel->readings;
  readings = screen_->viewModel->bpReadingsList;
  ASSERT_EQ(readings.size(), 40u);
  std::sort(readings.begin(), readings.end(), [](const BloodPressure& a, const BloodPressure& b) {
    return a.startDate() < b.startDate();
  });
  auto& table = *screen_->readingsTableView;
  // The row height is taken from the distance between two rows, so the sums below hold for any
  // height the layout chooses.
  const double row = table.rectForRow({0, 1}).origin.y - table.rectForRow({0, 0}).origin.y;
  ASSERT_GT(row, 0);
  // Ten rows high less one point, with the top edge set on row 3 by the next line. Rows 3 to 12
  // are then in view, and the missing point keeps row 13 from counting as visible.
  table.setFrame({0, 0, 375, row * 10 - 1});
  table.setContentOffset({0, table.rectForRow({0, 3}).origin.y});
  table.layoutIfNeeded();
  const auto visible = table.indexPathsForVisibleRows();
  ASSERT_FALSE(visible.empty());
  ASSERT_EQ(visible.front().row, 3);
  ASSERT_EQ(visible.back().row, 12);
  screen_->shareAction();
  options = shared();
  ASSERT_TRUE(options && options->startDate && options->endDate);
  // With 40 readings the reading for a row is number 39 minus the row. The last visible row, 12,
  // gives 27 as the start, and the first visible row, 3, gives 36 as the end. Start and end would
  // be swapped if the rows were used in the order shown.
  EXPECT_EQ(static_cast<int64_t>(options->startDate->timeIntervalSince1970),
            readings[27].startDate() / 1000);
  EXPECT_EQ(static_cast<int64_t>(options->endDate->timeIntervalSince1970),
            readings[36].startDate() / 1000);
}

}  // namespace
}  // namespace apptest::historybpreadingactionstest

namespace apptest::historybpreadingactionstest {
namespace {

using vantaline::HistoryBPTableViewCell;
using vantaline::HistoryBPViewController;

// The compact screen of a STANDARD region, opened by the history tab.
class HistoryBPCompactScreenTest : public HistoryBPReadingActionsTest {
 protected:
  // Orientation and language are set back before the base classes tear the app down, as they
  // belong to the app and not to the screen. A failed assertion in a turned or Arabic test thus
  // leaves nothing for the next one.
  void TearDown() override {
    app().rotate(platform::ui::InterfaceOrientation::portrait);
    speakArabicLaidOut(false);
    HistoryBPReadingActionsTest::TearDown();
  }
  void openCompact() {
    // The compact screen is reached through the history tab and not built directly, so the tests
    // also cover the choice the tab makes from the region's history type.
    useHistoryType("STANDARD");
    auto tab =
        platform::ui::Storyboard::named("History")->instantiate<vantaline::HistoryViewController>(
            "HistoryViewController");
    ASSERT_TRUE(tab);
    navigation_ = std::make_shared<vantaline::BaseNavigationController>();
    navigation_->setViewControllers({tab}, false);
    app().show(navigation_);
    app().settle();
    auto shipped = vantaline::VitalsFeatureManager::loadPlistArray("HistoryOptions");
    ASSERT_TRUE(shipped);
    // The options shipped with the app are cut down to the blood-pressure entry. The item at
    // section 0, row 0 is then the right one, wherever it stands in the full list.
    tab->historyOptions.clear();
    for (const auto& item : *shipped)
      if (*item.find("key")->asString() == "bp")
        tab->historyOptions.push_back(item);
    tab->historyCollectionView->reloadData();
    app().settle();
    tab->historyCollectionView->userSelectItem({0, 0});
    // One second gives the push of the new screen time to finish before the top screen is looked
    // up.
    app().advance(1);
    compact_ = std::dynamic_pointer_cast<HistoryBPViewController>(app().topViewController());
    ASSERT_TRUE(compact_) << "a STANDARD region's tab opens the compact screen";
    settleRunLoop(app(), 1);
    standIn_->clearJournal();
  }
  // Has the screen fill a cell for the path, whether or not the row is in view. It need not be the
  // cell the table displays, so tests about positions or drawing use the table's own cellForRow()
  // or give this one a frame.
  std::shared_ptr<HistoryBPTableViewCell> row(platform::ui::IndexPath path) {
    return std::dynamic_pointer_cast<HistoryBPTableViewCell>(
        compact_->cellForRowAt(*compact_->readingsTableView, path));
  }
  // Builds one diary record for the day with the given number of entries. The running number in
  // each key keeps the entries apart; equal keys in the dictionary would overwrite each other and
  // lower the count.
  static void storeSymptoms(int64_t seconds, int manualCount) {
    platform::Dictionary manual;
    for (int i = 0; i < manualCount; ++i)
      manual.set("symptom " + std::to_string(i) + "_MANUAL_" + std::to_string(i),
                 platform::Value(int64_t{1}));
    vantaline::Symptoms record(platform::Dictionary{
        {"symptomDate", platform::Value(seconds * 1000)}, {"symptom", platform::Value(manual)}});
    storeRecord(record);
  }
  // The fetch type's number serves as the segment index. Setting the index in code does not run
  // the handler, so it is called here by hand. This also reaches types the control has no button
  // for, such as all and yearly.
  void choose(RF type) {
    compact_->fetchTypeSegmentedControl->selectedSegmentIndex = static_cast<int64_t>(type);
    compact_->didChangeHistoryReadingsOption(*compact_->fetchTypeSegmentedControl);
    app().settle();
  }

  std::shared_ptr<HistoryBPViewController> compact_;
};

TEST_F(HistoryBPCompactScreenTest, NoReadingsShowTheGraphAndOnePlaceholderRow) {
  openCompact();
  auto& table = *compact_->readingsTableView;
  ASSERT_EQ(table.numberOfSections(), 2);
  EXPECT_EQ(table.numberOfRowsInSection(0), 1);
  EXPECT_EQ(table.numberOfRowsInSection(1), 1);
  // With nothing stored there is no day to name, so the section of the placeholder row gets no
  // title height. The graph stays in section 0 and takes its height from the screen.
  EXPECT_EQ(compact_->heightForHeaderInSection(table, 1), 0);
  EXPECT_EQ(compact_->heightForRowAt(table, {0, 0}), compact_->graphHeight);
  auto graphRow = table.cellForRow({0, 0});
  ASSERT_TRUE(graphRow);
  EXPECT_TRUE(compact_->graphView->isDescendantOf(graphRow.get()));
  auto placeholder = row({1, 0});
  ASSERT_TRUE(placeholder);
  EXPECT_FALSE(placeholder->bloodPressureReading);
  EXPECT_TRUE(placeholder->rightButtons().empty());
  // The placeholder shows dashes where a value would stand, followed by a space, and the unit may
  // come after it. Comparing three characters keeps the check free of the unit's text.
  EXPECT_EQ(placeholder->systolicValueLabel->text().substr(0, 3), "-- ");
  picture(*navigation_->view(), "CompactEmpty");
}

TEST_F(HistoryBPCompactScreenTest, RowsOfDaysWithSymptomsAreHigherAndLookedUpOncePerDay) {
  // This week (Wednesday 2025-01-08): two readings on Tuesday, none on Monday but symptoms.
  storeReadings({{kNow - kDay}, {kNow - kDay - kHour}, {kNow}});
  storeSymptoms(kNow - kDay + 60, 2);
  storeSymptoms(kNow - 2 * kDay, 1);
  openCompact();
  auto& table = *compact_->readingsTableView;
  ASSERT_EQ(table.numberOfSections(), 4) << "graph, today, Tuesday, Monday";
  EXPECT_EQ(compact_->heightForHeaderInSection(table, 1), 30);
  // Rows of a day with symptoms are 130 points high, the symptoms-only day among them.
  EXPECT_EQ(compact_->heightForRowAt(table, {1, 0}), 90);
  for (const platform::ui::IndexPath path : {platform::ui::IndexPath{2, 0}, {2, 1}, {3, 0}})
    EXPECT_EQ(compact_->heightForRowAt(table, path), 130);
  auto symptomsOnly = row({3, 0});
  ASSERT_TRUE(symptomsOnly);
  EXPECT_FALSE(symptomsOnly->bloodPressureReading);
  EXPECT_TRUE(symptomsOnly->rightButtons().empty()) << "a symptoms-only day cannot be swiped";
  ASSERT_TRUE(symptomsOnly->symptomsView);
  EXPECT_FALSE(symptomsOnly->symptomsView->isHidden()) << "the day's symptoms marker shows";
  auto reading = row({2, 0});
  ASSERT_TRUE(reading && reading->bloodPressureReading);
  ASSERT_EQ(reading->rightButtons().size(), 2u) << "delete, then edit note";
  // The lookups are counted from here, so those of the opening do not matter. The loop then asks
  // for the height of all four list rows, and the count may still grow by one, which holds the
  // screen to reading the diary once per reload and reusing it for each row.
  const size_t before = compact_->daySymptoms.lookups();
  compact_->updateView();
  for (int s = 1; s < table.numberOfSections(); ++s)
    for (int r = 0; r < table.numberOfRowsInSection(s); ++r)
      compact_->heightForRowAt(table, {s, r});
  EXPECT_EQ(compact_->daySymptoms.lookups() - before, 1u) << "one read of the diary per reload";
  picture(*navigation_->view(), "CompactPortrait");

  // The rows' texts start on the page's margin, as the controls above do; the days' titles 10
  // points in.
  navigation_->view()->layoutIfNeeded();
  auto onScreen = [&](const platform::ui::Label& label) {
    return label.convertRectTo(label.drawnTextRect(), navigation_->view().get()).minX();
  };
  // The table's own cell is needed here, since its labels have to be in their final place in the
  // window for the margins to be measured.
  auto shown = std::dynamic_pointer_cast<HistoryBPTableViewCell>(table.cellForRow({1, 0}));
  ASSERT_TRUE(shown && shown->bloodPressureReading);
  for (const auto* label : {shown->timeLabel.get(), shown->systolicValueLabel.get()})
    EXPECT_NEAR(onScreen(*label), 16, 1.5) << label->text();
  auto header = table.headerViewForSection(1);
  ASSERT_TRUE(header && !header->subviews().empty());
  auto title = std::dynamic_pointer_cast<platform::ui::Label>(header->subviews().front());
  ASSERT_TRUE(title);
  EXPECT_EQ(title->text(), "Jan 08, 2025");
  EXPECT_NEAR(onScreen(*title), 10, 0.5);
}

// A row and its day's title start on the side the language reads from: in Arabic the time and
// the systolic value stand at the right, the pulse at the left, and the title is not cut off.
TEST_F(HistoryBPCompactScreenTest, RowsAndDayTitlesReadFromTheLanguagesSide) {
  storeReadings({{kNow - kHour, 188, 122, 101}});
  for (const bool arabic : {false, true}) {
    SCOPED_TRACE(arabic ? "Arabic" : "English");
    // The language is switched before the screen is opened, so that the screen is built and laid
    // out in it.
    speakArabicLaidOut(arabic);
    openCompact();
    auto& page = *navigation_->view();
    page.layoutIfNeeded();
    const double width = page.bounds().width();
    auto& table = *compact_->readingsTableView;
    auto shown = std::dynamic_pointer_cast<HistoryBPTableViewCell>(table.cellForRow({1, 0}));
    ASSERT_TRUE(shown && shown->bloodPressureReading);
    EXPECT_EQ(shown->systolicValueLabel->text().substr(0, 3), "188");
    const auto drawn = [&](const platform::ui::Label& label) {
      return label.convertRectTo(label.drawnTextRect(), &page);
    };
    // Distance of a text from the edge the language starts at.
    const auto fromStart = [&](const platform::ui::Rect& r) {
      return arabic ? width - r.maxX() : r.minX();
    };
    const auto systolic = drawn(*shown->systolicValueLabel);
    const auto diastolic = drawn(*shown->diastolicValueLabel);
    const auto pulse = drawn(*shown->pulseValueLabel);
    EXPECT_NEAR(fromStart(drawn(*shown->timeLabel)), 16, 1.5) << shown->timeLabel->text();
    EXPECT_NEAR(fromStart(systolic), 16, 1.5);
    EXPECT_LT(fromStart(systolic), fromStart(diastolic)) << "systolic first, then diastolic";
    EXPECT_LT(fromStart(diastolic), fromStart(pulse)) << "and the pulse last";
    // Both edges are checked, as a row laid out in the wrong direction can push the pulse off
    // either side of the page.
    EXPECT_GE(pulse.minX(), 0);
    EXPECT_LE(pulse.maxX(), width);
    auto header = table.headerViewForSection(1);
    ASSERT_TRUE(header && !header->subviews().empty());
    auto title = std::dynamic_pointer_cast<platform::ui::Label>(header->subviews().front());
    ASSERT_TRUE(title);
    EXPECT_FALSE(title->text().empty());
    const auto titleText = drawn(*title);
    EXPECT_NEAR(fromStart(titleText), 10, 0.5) << title->text();
    EXPECT_LE(titleText.maxX(), width) << "the whole title is on the page";
    EXPECT_GE(titleText.minX(), 0);
    picture(page, arabic ? "CompactRowArabic" : "CompactRowEnglish");
    // Both references to the old screen are dropped before the next round opens one in the other
    // language.
    navigation_.reset();
    compact_.reset();
  }
  speakArabicLaidOut(false);
}

// A row's indicator icons close up from the side the language starts at: a missing icon leaves
// no gap before the next one, in English and in Arabic.
TEST_F(HistoryBPCompactScreenTest, ARowsIconsCloseUpWhereOneIsMissing) {
  struct Marks {
    bool irregular, movement, heartZone, notes;
  };
  // The first row has all four marks and gives the full sequence. The others leave out one or more
  // at the start, in the middle or at the end, so each kind of gap occurs.
  const std::vector<Marks> rows = {{true, true, true, true},
                                   {false, true, true, false},
                                   {false, false, false, true},
                                   {true, false, true, true}};
  {
    auto database = platform::db::Database::open();
    ASSERT_TRUE(database);
    ASSERT_TRUE((*database)->write([&] {
      for (size_t i = 0; i < rows.size(); ++i) {
        vantaline::BloodPressure reading;
        reading.setStartDate((kNow - static_cast<int64_t>(i + 1) * kHour) * 1000);
        reading.setTimeZone("0");
        reading.updateMeasurementLocalDate();
        // The systolic value carries the index of the marks: 120 belongs to the first entry and
        // 123 to the last. The rows can then be matched with their marks whatever order the list
        // shows them in.
        reading.setSystolic(120 + static_cast<int64_t>(i));
        reading.setDiastolic(80);
        reading.setPulse(60);
        reading.setIrregularFlag(rows[i].irregular ? 1 : 0);
        reading.setMovementFlag(rows[i].movement ? 1 : 0);
        reading.setPositionDetection(rows[i].heartZone ? 1 : 0);
        if (rows[i].notes)
          reading.setNotes("note " + std::to_string(i));
        (*database)->add(reading, platform::db::UpdatePolicy::all);
      }
    }));
  }
  for (const bool arabic : {false, true}) {
    SCOPED_TRACE(arabic ? "Arabic" : "English");
    speakArabicLaidOut(arabic);
    openCompact();
    auto& page = *navigation_->view();
    page.layoutIfNeeded();
    auto& table = *compact_->readingsTableView;
    ASSERT_EQ(table.numberOfRowsInSection(1), static_cast<int>(rows.size()));
    // A value below zero means not yet known. The first row of each language sets it, and the
    // first icon of the rows after it must start at the same distance from the edge.
    double firstStart = -1;
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
      auto shown = row({1, r});
      ASSERT_TRUE(shown && shown->bloodPressureReading);
      // This cell was filled by the screen and has no place in the table, so it gets the width and
      // height it would have there. Without a frame the icon positions would mean nothing.
      shown->setFrame(platform::ui::Rect(0, 0, table.bounds().width(),
                                         compact_->heightForRowAt(table, {1, r})));
      const int64_t systolic = shown->bloodPressureReading->systolic();
      const Marks& marks = rows[static_cast<size_t>(systolic - 120)];
      SCOPED_TRACE("row of " + std::to_string(systolic));
      shown->layoutIfNeeded();
      const auto at = [&](platform::ui::View& view) {
        return view.convertRectTo(view.bounds(), shown.get());
      };
      // The shown icons in their order, each as wide as its slot.
      std::vector<platform::ui::Rect> slots;
      if (marks.irregular)
        slots.push_back(at(*shown->ihbErrorImageView));
      if (marks.movement)
        slots.push_back(at(*shown->movementErrorImageView));
      if (marks.heartZone)
        slots.push_back(at(*shown->heartZoneErrorView));
      if (marks.notes)
        slots.push_back(at(*shown->notesImageView));
      ASSERT_FALSE(slots.empty());
      const auto start = [&](const platform::ui::Rect& r) {
        return arabic ? shown->bounds().width() - r.maxX() : r.minX();
      };
      if (firstStart < 0)
        firstStart = start(slots.front());
      EXPECT_NEAR(start(slots.front()), firstStart, 0.5) << "the first icon at the row's start";
      for (size_t i = 0; i < slots.size(); ++i) {
        EXPECT_NEAR(slots[i].width(), 35, 0.5);
        if (i > 0) {
          EXPECT_NEAR(start(slots[i]), start(slots[i - 1]) + 35, 0.5) << "icon " << i;
        }
      }
      if (marks.notes) {
        // The button lying over the note icon is the last child of the icon's parent, so it is
        // found by position. It has to move with the icon when an earlier one is missing, or a tap
        // on the note would miss it.
        auto tap = std::dynamic_pointer_cast<platform::ui::Button>(
            shown->notesImageView->superview()->subviews().back());
        ASSERT_TRUE(tap);
        EXPECT_NEAR(at(*tap).minX(), at(*shown->notesImageView).minX(), 0.5)
            << "the note's tap is on its icon";
        EXPECT_NEAR(at(*tap).width(), 35, 0.5);
      }
    }
    picture(page, arabic ? "CompactIconsArabic" : "CompactIconsEnglish");
    navigation_.reset();
    compact_.reset();
  }
  speakArabicLaidOut(false);
}

// A reading deleted from the compact screen's row goes up as a deletion, with nothing else to
// carry it, and the cloud keeps it as deleted.
TEST_F(HistoryBPCompactScreenTest, ADeletedRowGoesUpAsADeletion) {
  storeReadings({{kNow - kHour}});
  openCompact();
  {
    // The reading has been up once: only the deletion is left to send.
    auto database = platform::db::Database::open();
    ASSERT_TRUE(database);
    ASSERT_TRUE((*database)->write([&] {
      for (auto reading : (*database)->objects<BloodPressure>().toVector())
        reading.setSyncTimestamp(reading.updatedTimestamp() + 1);
    }));
  }
  // The marks were written behind the screen's back, so the view is refreshed before the row is
  // taken.
  compact_->updateView();
  app().settle();
  auto shown = std::dynamic_pointer_cast<HistoryBPTableViewCell>(
      compact_->readingsTableView->cellForRow({1, 0}));
  ASSERT_TRUE(shown && shown->bloodPressureReading);
  const int64_t start = shown->bloodPressureReading->startDate();
  ASSERT_TRUE(shown->swipe(platform::ui::SwipeDirection::rightToLeft));
  app().settle();
  ASSERT_EQ(shown->rightButtons().size(), 2u);
  // The first button of a swiped row is delete and the second edits the note. The tap goes through
  // the app at the button's place, so the button also has to be reachable there.
  ASSERT_TRUE(app().tap(shown->rightButtons()[0]));
  app().settle();
  auto confirmation = presented();
  ASSERT_TRUE(confirmation);
  confirmation->delegate->positiveButtonActionInView(*confirmation);
  platform::ui::MessagePresenter::shared().hideAll();
  settleRunLoop(app());
  ASSERT_TRUE(stored(start));
  EXPECT_TRUE(stored(start)->isDeleted());
  auto body = platform::Json::parse(lastBpBody());
  ASSERT_TRUE(body && (*body)["measurements"].isArray()) << "the deletion is sent";
  const auto& sent = *(*body)["measurements"].asArray();
  // Exactly one reading may be in the upload, which shows that the deletion is enough by itself to
  // start one and that no other change went along.
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]["measurementDate"], platform::Value(start));
  EXPECT_EQ(sent[0]["deleteFlag"], platform::Value("1"));
  const auto kept = standIn_->records("vitals@example.com", kBpPath);
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0].get("deleteFlag"), platform::Value("1"));
}

// The period control reads as the other histories' do: its titles stand out from the white
// page and the chosen one from its selector, so it does not look disabled.
TEST_F(HistoryBPCompactScreenTest, ThePeriodControlsTitlesAreReadable) {
  openCompact();
  auto& control = *compact_->fetchTypeSegmentedControl;
  const auto white = platform::graphics::Color::whiteColor();
  EXPECT_GE(platform::ui::contrastRatio(control.textColor(), white), 4.5);
  EXPECT_GE(platform::ui::contrastRatio(control.textSelectedColor(), control.selectorColor()), 4.5);
  EXPECT_EQ(control.buttons.size(), 4u) << "day, week, month and custom";
}

TEST_F(HistoryBPCompactScreenTest, TheCustomTypeAppliesTheSavedRangeAtOnceElseShowsTheEntry) {
  openCompact();
  actions_.clear();
  // None of these three types has a button on the control, and choosing them by code must leave
  // the action list empty. The list was cleared above, as the opening records a choice of its own.
  for (RF type : {RF::all, RF::yearly, RF::halfYearly})
    choose(type);
  EXPECT_TRUE(actions_.empty()) << "all, yearly and half-yearly record nothing";

  // Both saved dates are removed, so no range is known and the screen has to show the entry
  // fields. Dates left by an earlier run would be applied at once and skip the entry.
  platform::UserDefaults::standard()->removeObjectForKey(
      HistoryBPViewController::customStartDateKey);
  platform::UserDefaults::standard()->removeObjectForKey(HistoryBPViewController::customEndDateKey);
  choose(RF::custom);
  EXPECT_EQ(actions_.back(), "HISTORY_BP_CUSTOM_RANGE_TAB_SEGMENT_ACTION");
  EXPECT_FALSE(compact_->customReadingsDateSetView->isHidden());
  EXPECT_TRUE(compact_->parentStackView->isHidden());
  EXPECT_FALSE(compact_->shouldAutorotate());
  compact_->customReadingsDateSetView->didCancelDateSetView();
  EXPECT_TRUE(compact_->customReadingsDateSetView->isHidden());
  EXPECT_FALSE(compact_->parentStackView->isHidden());
  // Cancelling closes the entry and brings the content back, but the period stays custom; it does
  // not return to the one chosen before.
  EXPECT_EQ(compact_->viewModel->fetchType, RF::custom);

  // A saved range wins over the one in memory and is applied without the entry.
  const platform::Date start(static_cast<double>(kNow - 20 * kDay));
  const platform::Date end(static_cast<double>(kNow - 10 * kDay));
  vantaline::Utilities::saveTimestamp(start, HistoryBPViewController::customStartDateKey);
  vantaline::Utilities::saveTimestamp(end, HistoryBPViewController::customEndDateKey);
  // The range in memory, the last five days, differs from the saved one of 20 to 10 days back, so
  // the dates in the view model show which of the two was used.
  compact_->customReadingStartDate = platform::Date(static_cast<double>(kNow - 5 * kDay));
  compact_->customReadingEndDate = platform::Date(static_cast<double>(kNow));
  // Another period is chosen in between, so that custom is chosen anew and not merely kept.
  choose(RF::weekly);
  choose(RF::custom);
  EXPECT_TRUE(compact_->customReadingsDateSetView->isHidden());
  EXPECT_EQ(compact_->viewModel->readingStartDate.timeIntervalSince1970,
            start.timeIntervalSince1970);
  EXPECT_EQ(compact_->viewModel->readingEndDate.timeIntervalSince1970, end.timeIntervalSince1970);
}

TEST_F(HistoryBPCompactScreenTest, ADaysSymptomsOpenInTheDiaryViewAndHoldTheRotation) {
  storeReadings({{kNow - kHour}, {kNow - kDay}, {kNow - 3 * kDay}});
  storeSymptoms(kNow - 2 * kDay, 1);
  openCompact();
  // Paths of the view model count days alone: 0 is today, 1 yesterday and 2 the day with the
  // symptoms. The table on the screen has the graph as its first section, so there the same day is
  // section 3.
  auto day = compact_->viewModel->reading({2, 0});
  ASSERT_TRUE(day && std::holds_alternative<vantaline::HistorySymptom>(*day));
  compact_->showSymptoms(std::get<vantaline::HistorySymptom>(*day));
  app().settle();
  auto diary = std::dynamic_pointer_cast<vantaline::BPSymptomsView>(
      platform::ui::MessagePresenter::shared().current());
  ASSERT_TRUE(diary);
  // The screen may not turn while the diary view lies over it, and may again once that is closed.
  // The close goes through the view's own button action, so its report back to the screen is
  // covered too.
  EXPECT_FALSE(compact_->shouldAutorotate());
  EXPECT_EQ(actions_.back(), "HISTORY_BP_SYMPTOMS_ACTION");
  diary->closeButtonPressed();
  app().settle();
  EXPECT_TRUE(compact_->shouldAutorotate());
}

TEST_F(HistoryBPCompactScreenTest, APhoneInLandscapeShowsTheGraphFullScreen) {
  storeReadings({{kNow - kHour}});
  openCompact();
  app().rotate(platform::ui::InterfaceOrientation::landscapeLeft);
  app().settle();
  EXPECT_TRUE(navigation_->isNavigationBarHidden());
  EXPECT_TRUE(compact_->readingsContentView->isHidden());
  EXPECT_TRUE(compact_->readingsTypeSelectionView->isHidden());
  // Upright, the graph is inside the first table row. Turned, it has to be moved into the stack
  // view, since the table's container is hidden and would take the graph with it.
  EXPECT_EQ(compact_->graphView->superview(), compact_->readingsStackView);
  // The date header with its period steps and the pulse switch stays above the graph.
  EXPECT_FALSE(compact_->selectionView->isHidden());
  EXPECT_GE(compact_->readingsStackView->frame().minY(), compact_->selectionView->frame().maxY());
  app().rotate(platform::ui::InterfaceOrientation::portrait);
  app().settle();
  EXPECT_FALSE(navigation_->isNavigationBarHidden());
  EXPECT_FALSE(compact_->readingsContentView->isHidden());
}

TEST_F(HistoryBPCompactScreenTest, APadInLandscapeShowsGraphAndListSideBySide) {
  auto& screen = platform::ui::Screen::main();
  // The screen profile is shared by all tests, so the phone's is kept here and applied again at
  // the end.
  const auto phone = screen.profile();
  screen.apply(*platform::ui::DeviceProfile::named("tablet"));
  storeReadings({{kNow - kHour}, {kNow - kDay}});
  openCompact();
  app().rotate(platform::ui::InterfaceOrientation::landscapeLeft);
  app().settle();
  EXPECT_FALSE(compact_->graphInTable);
  // Two days, today and yesterday, give two sections. With the graph still in the table there
  // would be three.
  EXPECT_EQ(compact_->readingsTableView->numberOfSections(), 2) << "no graph section";
  const double width = compact_->readingsStackView->bounds().width();
  // The stack is divided 65 to 35: a width of 1000 points gives the graph 650 and the list 350,
  // each within one point.
  EXPECT_NEAR(compact_->graphView->frame().width(), width * 0.65, 1)
      << compact_->graphView->frame().width() << " of " << width << " in "
      << (compact_->graphView->superview() == compact_->readingsStackView);
  EXPECT_NEAR(compact_->readingsContentView->frame().width(), width * 0.35, 1);
  picture(*navigation_->view(), "CompactPadLandscape");
  app().rotate(platform::ui::InterfaceOrientation::portrait);
  screen.apply(phone);
}

// The period control (day, week, month, custom) stands centred between the margins of the period
// row under it: the page's 16 points on a phone, a third of the screen's width halved on a pad,
// upright and turned; it stays above the period's text. The upright pad is drawn to
// build/app/gallery/BPGraph-CompactPadPortrait.png.
TEST_F(HistoryBPCompactScreenTest, ThePeriodControlKeepsThePeriodRowsMargins) {
  auto& screen = platform::ui::Screen::main();
  const auto phone = screen.profile();
  storeReadings({{kNow - kHour}, {kNow - kDay}});
  using O = platform::ui::InterfaceOrientation;
  struct Case {
    const char* device;
    O orientation;
  };
  for (const Case& c : {Case{"phone", O::portrait}, Case{"tablet", O::portrait},
                        Case{"tablet", O::landscapeLeft}}) {
    SCOPED_TRACE(std::string(c.device) + (c.orientation == O::portrait ? " upright" : " turned"));
    screen.apply(*platform::ui::DeviceProfile::named(c.device));
    // The window keeps the size of the former device unless it is set, and the margins below are
    // measured against the window's width.
    app().window()->setFrame(screen.bounds());
    openCompact();
    app().rotate(c.orientation);
    app().settle();
    const auto at = [](const platform::ui::View& view) {
      return view.convertRectTo(view.bounds(), nullptr);
    };
    const double width = app().window()->bounds().width();
    // On a pad a third of the width is shared by both sides. A width of 1000 gives a margin of 165
    // on each side and a control of 670 points; the phone has a fixed 16.
    const double margin = std::string(c.device) == "phone" ? 16 : width * 0.33 / 2;
    const auto control = at(*compact_->fetchTypeSegmentedControl);
    EXPECT_NEAR(control.minX(), margin, 1);
    EXPECT_NEAR(width - control.maxX(), margin, 1);
    const auto row = at(*compact_->selectionView->graphTypeSegmentedControl);
    EXPECT_NEAR(control.minX(), row.minX(), 1) << "as the period row";
    EXPECT_NEAR(control.maxX(), row.maxX(), 1);
    EXPECT_LE(control.maxY(), at(*compact_->selectionView->dateLabel).minY());
    // The control's outer frame can be right while its segments are not, so each button has to lie
    // inside it and show its title uncut, which is hardest on the narrow phone.
    for (const auto& segment : compact_->fetchTypeSegmentedControl->buttons) {
      const auto frame = at(*segment);
      EXPECT_GE(frame.minX(), control.minX() - 0.5);
      EXPECT_LE(frame.maxX(), control.maxX() + 0.5);
      EXPECT_FALSE(segment->titleLabel()->textIsCut()) << segment->currentTitle();
    }
    if (std::string(c.device) == "tablet" && c.orientation == O::portrait)
      picture(*navigation_->view(), "CompactPadPortrait");
    // Turned back before the screen is popped, so the next device starts upright.
    app().rotate(O::portrait);
    app().settle();
    navigation_->popViewController(false);
    app().settle();
  }
  screen.apply(phone);
  app().window()->setFrame(screen.bounds());
}

// A row marks a reading taken with the cuff off the heart zone with the heart-zone icon in its
// slot, and a row of a reading without that mark draws nothing there.
TEST_F(HistoryBPCompactScreenTest, TheHeartZoneIconShowsInTheRowsOfReadingsThatHaveIt) {
  {
    auto database = platform::db::Database::open();
    ASSERT_TRUE(database);
    ASSERT_TRUE((*database)->write([&] {
      // The value also sets the time: 0 is stored one hour back and 2 three hours back. That gives
      // two different start times, as the second reading would otherwise replace the first under
      // the same key.
      for (const int64_t positioning : {0, 2}) {
        vantaline::BloodPressure reading;
        reading.setStartDate((kNow - (positioning + 1) * kHour) * 1000);
        reading.setTimeZone("0");
        reading.updateMeasurementLocalDate();
        reading.setSystolic(124);
        reading.setDiastolic(79);
        reading.setPulse(66);
        reading.setPositioningIndicator(positioning);
        (*database)->add(reading, platform::db::UpdatePolicy::all);
      }
    }));
  }
  openCompact();
  ASSERT_EQ(compact_->readingsTableView->numberOfRowsInSection(1), 2);
  for (int r = 0; r < 2; ++r) {
    auto shown = std::dynamic_pointer_cast<HistoryBPTableViewCell>(
        compact_->readingsTableView->cellForRow({1, r}));
    ASSERT_TRUE(shown && shown->bloodPressureReading && shown->heartZoneErrorView);
    const bool marked = shown->bloodPressureReading->positioningIndicator() == 2;
    SCOPED_TRACE(marked ? "off the heart zone" : "in the heart zone");
    shown->layoutIfNeeded();
    // At scale 1 a pixel of the image is a point of the cell, so the slot's frame can be used
    // directly as pixel coordinates. The local name hides the fixture's picture() inside the loop;
    // it is used again after it.
    auto picture = platform::ui::snapshotImage(*shown, 1);
    ASSERT_TRUE(picture);
    // The slot as wide as the icon, where the row's icons stand.
    auto slot =
        shown->heartZoneErrorView->convertRectTo(shown->heartZoneErrorView->bounds(), shown.get());
    EXPECT_EQ(slot.width(), marked ? 35 : 0);
    int inked = 0;
    for (int y = int(slot.minY()); y < int(slot.maxY()); ++y)
      for (int x = int(slot.minX()); x < int(slot.minX()) + 35; ++x)
        if (auto p = picture->pixel(x, y); p && std::min({p->red, p->green, p->blue}) < 200)
          ++inked;
    if (marked)
      EXPECT_GT(inked, 20) << "the heart-zone icon is drawn in its slot";
    else
      EXPECT_EQ(inked, 0) << "nothing is drawn where the slot has no room";
  }
  picture(*navigation_->view(), "CompactHeartZone");
}

// A note written on a reading of a week the user went back to: the screen stays on that week
// and shows the note on the reading's row.
TEST_F(HistoryBPCompactScreenTest, ANoteOnAnEarlierWeeksReadingKeepsThatWeekShown) {
  storeReadings({{kNow - kHour, 131}, {kNow - 7 * kDay, 147}});
  openCompact();
  choose(RF::weekly);
  settleRunLoop(app());
  // The period's text serves as the sign of which week is shown. It is read before and after the
  // step back, and once more after the note has been stored.
  const std::string thisWeek = compact_->selectionView->dateLabel->text();
  compact_->selectionView->previousDateButton->sendActions(
      platform::ui::ControlEvent::touchUpInside);
  settleRunLoop(app());
  const std::string lastWeek = compact_->selectionView->dateLabel->text();
  ASSERT_NE(lastWeek, thisWeek);
  auto earlier = row({1, 0});
  ASSERT_TRUE(earlier && earlier->bloodPressureReading);
  // 147 was measured seven days before the present, so it belongs to the week before; finding it
  // in the first list row confirms that the step back has loaded that week.
  ASSERT_EQ(earlier->bloodPressureReading->systolic(), 147);
  const int64_t noted = earlier->bloodPressureReading->startDate();

  earlier->rightButtons()[1]->sendActions(platform::ui::ControlEvent::touchUpInside);
  app().settle();
  auto notes = std::dynamic_pointer_cast<vantaline::DashboardAddNotesView>(
      platform::ui::MessagePresenter::shared().current());
  ASSERT_TRUE(notes);
  notes->didAddNotes("after the walk");
  platform::ui::MessagePresenter::shared().hideAll();
  settleRunLoop(app());
  EXPECT_EQ(stored(noted)->notes(), "after the walk");
  // Storing the note makes the list load again, and that load has to keep the week chosen by the
  // user instead of jumping to the current one, where the noted reading would not be listed.
  EXPECT_EQ(compact_->selectionView->dateLabel->text(), lastWeek);
  auto shown = row({1, 0});
  ASSERT_TRUE(shown && shown->bloodPressureReading);
  EXPECT_EQ(shown->bloodPressureReading->startDate(), noted) << "the noted reading's row";
  EXPECT_EQ(shown->bloodPressureReading->notes(), "after the walk");
  EXPECT_FALSE(shown->notesImageView->isHidden());
}

// The other phone of the account adds a reading and deletes one while this phone shows the week:
// when the download brings both, the open list shows the new reading and drops the deleted one.
TEST_F(HistoryBPCompactScreenTest, TheOtherPhonesReadingAndDeletionComeIntoTheOpenList) {
  storeReadings({{kNow - 3 * kHour, 131}, {kNow - 2 * kHour, 128}});
  markAllUploaded();
  openCompact();
  auto& table = *compact_->readingsTableView;
  const auto shownSystolics = [&] {
    std::vector<int64_t> out;
    // Starts at section 1 because section 0 is the graph's row.
    for (int s = 1; s < table.numberOfSections(); ++s)
      for (int r = 0; r < table.numberOfRowsInSection(s); ++r)
        if (auto cell = row({s, r}); cell && cell->bloodPressureReading)
          out.push_back(cell->bloodPressureReading->systolic());
    return out;
  };
  ASSERT_EQ(shownSystolics(), (std::vector<int64_t>{128, 131}));

  ASSERT_NO_FATAL_FAILURE(downloadTheOtherPhonesChange(kNow - kHour, 144, kNow - 3 * kHour));
  EXPECT_EQ(shownSystolics(), (std::vector<int64_t>{144, 128}));
  // The graph keeps a view model of its own and can fall behind the list, so its readings are
  // compared as well. They run oldest first, the reverse of the rows: 128 from two hours back,
  // then 144.
  const auto& graphed = compact_->graphView->bloodPressureGraphView->bloodPressureViewModel;
  ASSERT_TRUE(graphed);
  std::vector<int64_t> points;
  for (const auto& reading : graphed->readings)
    points.push_back(reading.systolic());
  EXPECT_EQ(points, (std::vector<int64_t>{128, 144})) << "the graph, oldest first";
  picture(*navigation_->view(), "CompactAfterDownload");
}

TEST_F(HistoryBPCompactScreenTest, DeleteNoteSymptomsAndTheGuidelineExplanation) {
  storeReadings({{kNow - kHour}, {kNow - 2 * kHour}});
  openCompact();
  auto first = row({1, 0});
  ASSERT_TRUE(first && first->bloodPressureReading);
  const int64_t deleted = first->bloodPressureReading->startDate();
  ASSERT_TRUE(first->swipe(platform::ui::SwipeDirection::rightToLeft));
  // The screen keeps the swiped cell by a weak reference, so the cell is locked for the
  // comparison. It has to be the very cell that was swiped.
  EXPECT_EQ(compact_->swipedCell.lock(), first);
  first->rightButtons()[0]->sendActions(platform::ui::ControlEvent::touchUpInside);
  app().settle();
  auto confirmation = presented();
  ASSERT_TRUE(confirmation);
  // While the confirmation is open the screen must not turn, and after the answer it may again.
  // The note pop-up further down is held to the same rule, even when its write fails.
  EXPECT_FALSE(compact_->shouldAutorotate());
  confirmation->delegate->positiveButtonActionInView(*confirmation);
  platform::ui::MessagePresenter::shared().hideAll();
  settleRunLoop(app());
  EXPECT_TRUE(compact_->shouldAutorotate());
  EXPECT_TRUE(stored(deleted)->isDeleted());
  EXPECT_EQ(bpPosts(), 1);
  EXPECT_EQ(compact_->readingsTableView->numberOfRowsInSection(1), 1);

  // The edit-note button: stored, then uploaded; a failed write sends nothing.
  standIn_->clearJournal();
  auto kept = row({1, 0});
  ASSERT_TRUE(kept && kept->bloodPressureReading);
  const int64_t noted = kept->bloodPressureReading->startDate();
  kept->rightButtons()[1]->sendActions(platform::ui::ControlEvent::touchUpInside);
  app().settle();
  auto notes = std::dynamic_pointer_cast<vantaline::DashboardAddNotesView>(
      platform::ui::MessagePresenter::shared().current());
  ASSERT_TRUE(notes);
  EXPECT_EQ(notes->noteCharactersLimit, 200);
  notes->didAddNotes("morning");
  platform::ui::MessagePresenter::shared().hideAll();
  settleRunLoop(app());
  EXPECT_EQ(stored(noted)->notes(), "morning");
  EXPECT_EQ(bpPosts(), 1);
  standIn_->clearJournal();
  // Opens the note with the reading freshly read from the database, which carries the text stored
  // a moment ago.
  compact_->showEditNotes(*stored(noted));
  auto again = std::dynamic_pointer_cast<vantaline::DashboardAddNotesView>(
      platform::ui::MessagePresenter::shared().current());
  ASSERT_TRUE(again);
  withUnopenableDatabase([&] {
    again->didAddNotes("evening");
    platform::ui::MessagePresenter::shared().hideAll();
    settleRunLoop(app());
  });
  EXPECT_EQ(bpPosts(), 0);
  EXPECT_EQ(stored(noted)->notes(), "morning");
  EXPECT_TRUE(compact_->shouldAutorotate());

  // The region's guideline picks the explanation.
  useRegion([](platform::Dictionary& c) {
    c.set("BP_CONFIGURATION", platform::Value(platform::Dictionary{{"BP_GUIDELINES", "ESH"}}));
    setDisplay(c, "HISTORY_FEATURE",
               platform::Value(platform::Dictionary{{"BLOODPRESSURE", "STANDARD"}}));
  });
  compact_->showUnderstandReadings(nullptr);
  app().settle();
  // The screen that opens is recognised by its storyboard name, which shows that the choice was
  // made from the guideline set just above, without a restart of the screen.
  EXPECT_EQ(navigation_->topViewController()->storyboardIdentifier(),
            "UnderstandESHBPReadingsViewController");
}

// Every count of readings, in each period the compact screen's control offers (the day, the week,
// the month and a custom range the user types): the list shows every reading of the period once,
// newest first, its last row the oldest, and the graph, dragged to its left end, holds the same
// readings with the oldest point in view.
TEST_F(HistoryBPCompactScreenTest, EveryCountShowsEveryReadingOfThePeriodInTheListAndTheGraph) {
  // Two hours apart, the newest an hour before noon of Wednesday 2025-01-08.
  const int64_t customFirst = kNow - kNow % kDay - 30 * kDay;
  const int64_t customLast = kNow - kNow % kDay - 2 * kDay;
  // Both outlive the rounds: each count adds only the readings still missing, for example four
  // when the count goes from 1 to 5. The list of start times grows from newest to oldest, the
  // order the expectations need.
  int stored = 0;
  std::vector<int64_t> all;
  for (const int count : {0, 1, 5, 6, 7, 49, 50, 51, 101, 2000}) {
    std::vector<Reading> added;
    for (; stored < count; ++stored) {
      // Two hours between readings means that 12 fall on a full day and 2000 reach back more than
      // five months, far beyond each period, so the larger counts also check that older readings
      // are left out. The remainders keep the values within 110 to 139 and 70 to 79.
      added.push_back({kNow - kHour - 2 * kHour * stored, 110 + stored % 30, 70 + stored % 10});
      all.push_back(added.back().seconds * 1000);
    }
    storeReadings(added);
    openCompact();
    const struct {
      RF type;
      int64_t segment;
    } periods[] = {{RF::daily, 1}, {RF::weekly, 2}, {RF::monthly, 3}, {RF::custom, 4}};
    for (const auto& period : periods) {
      SCOPED_TRACE(std::to_string(count) + " readings, segment " + std::to_string(period.segment));
      auto& control = *compact_->fetchTypeSegmentedControl;
      // The segments are counted from 1 as the fetch types are, while the buttons start at 0.
      ASSERT_TRUE(app().tap(control.buttons[static_cast<size_t>(period.segment - 1)]));
      settleRunLoop(app(), 1);
      if (period.type == RF::custom) {
        // The range set at an earlier opening is applied at once: the calendar button opens
        // the entry again.
        if (compact_->customReadingsDateSetView->isHidden()) {
          ASSERT_TRUE(app().tap(compact_->selectionView->customReadingsCalendarButton));
          app().settle();
        }
        ASSERT_FALSE(compact_->customReadingsDateSetView->isHidden());
        ASSERT_TRUE(enterCustomRange(app(), *compact_->customReadingsDateSetView,
                                     platform::Date(customFirst), platform::Date(customLast)));
        settleRunLoop(app(), 1);
        ASSERT_TRUE(compact_->customReadingsDateSetView->isHidden());
      }
      auto& model = *compact_->viewModel;
      ASSERT_EQ(model.fetchType, period.type);
      // The period is taken as from its first moment up to but not including the end. The custom
      // range counts its last day whole, so the end is the midnight after it.
      int64_t from = customFirst * 1000, to = (customLast + kDay) * 1000;
      if (period.type != RF::custom) {
        from = static_cast<int64_t>(model.readingStartDate.timeIntervalSince1970) * 1000;
        // The model's end is the last second of the period. One second more gives the first moment
        // after it, which fits the comparison below that excludes the end.
        to = static_cast<int64_t>(model.readingEndDate.timeIntervalSince1970 + 1) * 1000;
        EXPECT_LE(from, kNow * 1000) << "the current period";
        EXPECT_GT(to, kNow * 1000) << "the current period";
      }
      std::vector<int64_t> expected;
      for (const int64_t start : all)
        if (start >= from && start < to)
          expected.push_back(start);

      // The list, newest first, each reading once; scrolled to its end the oldest is in view.
      auto& table = *compact_->readingsTableView;
      std::vector<int64_t> rows;
      for (const auto& day : model.historyReadings)
        for (const auto& item : day)
          if (const auto* reading = std::get_if<BloodPressure>(&item))
            rows.push_back(reading->startDate());
      // Equality of the two lists covers completeness, order and repetition in one check: a
      // reading missing, shown twice or out of place fails it. For a count of 0 both are empty.
      EXPECT_EQ(rows, expected);
      table.layoutIfNeeded();
      // The furthest offset is the content's height less the height of the view. A short list
      // would give a negative number, so it is held at 0.
      table.setContentOffset(
          {0, std::max(0.0, table.contentSize().height - table.bounds().height())});
      app().settle();
      const auto visible = table.indexPathsForVisibleRows();
      ASSERT_FALSE(visible.empty());
      const auto last = visible.back();
      // After scrolling to the end the last visible row must belong to the last section, which
      // also holds for the placeholder of an empty period. With readings, that row has to be the
      // oldest one.
      EXPECT_EQ(last.section, table.numberOfSections() - 1);
      if (!expected.empty()) {
        auto cell = row(last);
        ASSERT_TRUE(cell && cell->bloodPressureReading);
        EXPECT_EQ(cell->bloodPressureReading->startDate(), expected.back());
      }

      // The graph holds the same readings; dragged to its left end it shows the oldest.
      auto& graph = *compact_->graphView->bloodPressureGraphView;
      ASSERT_TRUE(graph.bloodPressureViewModel);
      std::vector<int64_t> graphed;
      for (const auto& r : graph.bloodPressureViewModel->readings)
        graphed.push_back(r.startDate());
      // Sorting through reverse iterators puts the newest first, the order of the expected list,
      // since the graph keeps its readings the other way round.
      std::sort(graphed.rbegin(), graphed.rend());
      EXPECT_EQ(graphed, expected);
      if (!expected.empty()) {
        // The graph is a row of the same table and was scrolled away by the check of the list, so
        // it has to be back in view before it can be dragged.
        table.setContentOffset({0, 0});
        app().settle();
        auto& chart = graph.chartView;
        ASSERT_TRUE(dragChartToItsOldestEnd(app(), chart, 3000));
        ASSERT_TRUE(chart->data());
        // The smallest x over all data sets is the oldest point, whichever line it belongs to. The
        // start value is larger than any x on the chart, so the first entry replaces it.
        double first = 1e18;
        for (const auto& set : chart->data()->dataSets())
          for (size_t k = 0; k < set->entryCount(); ++k)
            first = std::min(first, set->entryForIndex(k)->x);
        EXPECT_GE(first, chart->lowestVisibleX() - 0.5) << "the oldest point is in view";
        EXPECT_LE(first, chart->highestVisibleX() + 0.5) << "the oldest point is in view";
      }
    }
    // Back to the history tab before the next count opens the screen afresh, so each count is seen
    // by a newly built list and graph.
    navigation_->popViewController(false);
    app().settle();
  }
}

}  // namespace
}  // namespace apptest::historybpreadingactionstest
