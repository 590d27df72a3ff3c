// The dashboard's panel for a switched-off vital (image, size and text per vital, the overview
// keeping the last look, the side spacing, the way to the app settings) and the values of a
// medication intake of the day, and the dashboard's ECG recording requests. The panel is drawn to
// build/app/gallery/DisabledView.png.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "analytics/WQAnalytics.h"
#include "dashboard/DashboardViewController.h"
#include "dashboard/DisabledView.h"
#include "data/UserEKGSettings.h"
#include "devices/connectivity/ConnectivityManager.h"
#include "medication/MyDayMedicationCellViewModel.h"
#include "platform/testing/Fixtures.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Snapshot.h"
#include "screen/BaseNavigationController.h"
#include "screen/BaseViewController.h"
#include "tests/FixedTimeZone.h"
#include "tests/ImageTestSupport.h"
#include "tests/VitalsTestSupport.h"
#include "ui/Localization.h"

namespace apptest::dashboardpanelstest {
namespace {

using platform::Dictionary;
using platform::Value;
using vantaline::DisabledView;
using Type = vantaline::DisabledView::ViewType;

// Stands in for the screen behind the panel. It notes each request to go to the settings and
// navigates nowhere, so a test can check both the identifier and the number of requests.
class RecordingSettingsScreen : public vantaline::BaseViewController {
 public:
  void navigateToProfileScreen(const std::string& identifier) override {
    opened.push_back(identifier);
  }
  std::vector<std::string> opened;
};

class DisabledViewTest : public VitalsAppTest {
 protected:
  // Puts the panel on a screen that is already shown and makes that screen its delegate. `screen_`
  // holds on to the screen for the whole test, so a tap on the button has a live receiver until a
  // test takes the delegate away.
  std::shared_ptr<DisabledView> showPanel() {
    screen_ = std::make_shared<RecordingSettingsScreen>();
    app().show(screen_);
    auto panel = DisabledView::create(platform::ui::Rect(0, 100, 375, 300));
    screen_->view()->addSubview(panel);
    panel->delegate = std::static_pointer_cast<vantaline::BaseViewController>(screen_);
    return panel;
  }
  // Reads the size from the constraints and not from the image's frame, so it is right as soon as
  // the panel is configured, before a layout pass.
  static std::pair<double, double> imageSize(const DisabledView& panel) {
    return {panel.imageViewWidthConstraint->constant(),
            panel.imageViewHeightConstraint->constant()};
  }
  std::shared_ptr<RecordingSettingsScreen> screen_;
};

// The rows are in a deliberate order, because the overview has no text of its own and shows the
// one that was there before it.
TEST_F(DisabledViewTest, EachVitalHasItsTextAndSizeAndTheOverviewKeepsTheLastLook) {
  auto panel = showPanel();
  // What a panel shows before it is configured: the look of the activity tile.
  EXPECT_EQ(panel->viewType, Type::activity);
  EXPECT_EQ(panel->descriptionLabel->text(), vantaline::localized("dashboard_activity_disabled"));
  EXPECT_EQ(panel->goToSettingsButton->currentTitle(), "  Go to settings  ");
  struct Case {
    Type type;
    const char* text;
    std::pair<double, double> size;
  };
  // The overview appears twice to separate text from size. After ECG both stay the same, which
  // alone would not tell keeping from resetting. After temperature the text stays, while the size
  // goes from 72 by 76 back to 38 by 38.
  const std::vector<Case> cases = {
      {Type::weight, "dashboard_weight_disabled", {38, 38}},
      {Type::temperature, "dashboard_temperature_disabled", {72, 76}},
      {Type::sleep, "dashboard_sleep_disabled", {38, 38}},
      {Type::ekg, "dashboard_ekg_disabled", {38, 38}},
      {Type::overview, "dashboard_ekg_disabled", {38, 38}},
      {Type::temperature, "dashboard_temperature_disabled", {72, 76}},
      {Type::overview, "dashboard_temperature_disabled", {38, 38}},
      {Type::cardiogram, "dashboard_cardiogram_disabled", {38, 38}},
      {Type::bloodPressure, "dashboard_bp_disabled", {38, 38}},
      {Type::muscleFat, "dashboard_muscle_disabled", {38, 38}},
      {Type::oxygen, "dashboard_oxygen_disabled", {38, 38}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    panel->configure(c.type);
    EXPECT_EQ(panel->descriptionLabel->text(), vantaline::localized(c.text));
    // If a text were missing and the lookup gave back its key, the comparison above would still
    // pass with the key on both sides. This check catches that.
    EXPECT_NE(panel->descriptionLabel->text(), c.text);
    EXPECT_EQ(imageSize(*panel), c.size);
    // Its picture is there, and sharp at the size it is shown.
    panel->layoutIfNeeded();
    EXPECT_TRUE(panel->imageView->image().has_value());
    EXPECT_EQ(upscaledImages(*panel), std::vector<std::string>{});
  }
  // Configuring changes the look but not this field: after the whole table it still holds the
  // initial value, so it cannot be used to learn what the panel shows at the moment.
  EXPECT_EQ(panel->viewType, Type::activity);

  // The table ended on oxygen, so the panel is set to temperature again for the measurement and
  // the picture, and the app is settled to give the button its final width.
  panel->configure(Type::temperature);
  app().settle();
  // The button keeps a phone button's room at both sides of its words.
  {
    auto& button = *panel->goToSettingsButton;
    platform::ui::Label words;
    words.setFont(button.titleLabel()->font());
    words.setText(vantaline::localized("dashboard_go_to_settings"));
    // The words are measured in a separate label with the button's own font, and the rest of the
    // width is split in two: a button 160 wide around words 120 wide leaves 20 on each side,
    // enough for the limit of 16.
    const double side = (button.bounds().width() - words.intrinsicContentSize().width) / 2;
    EXPECT_GE(side, 16) << "room either side of \"Go to settings\"";
  }
  auto folder = platform::testing::fixturesFolder().parent_path() / "gallery";
  std::filesystem::create_directories(folder);
  EXPECT_TRUE(platform::ui::snapshot(folder / "DisabledView.png"));
}

// The button has rounded corners like the app's other buttons: in a picture of the panel, each
// corner pixel of the button shows the panel's white while its edges between them are blue.
TEST_F(DisabledViewTest, TheButtonHasRoundedCorners) {
  auto panel = showPanel();
  panel->configure(Type::temperature);
  app().settle();
  auto picture = platform::ui::snapshotImage(*panel, 2);
  ASSERT_TRUE(picture) << picture.error().description();
  const auto& button = *panel->goToSettingsButton;
  // The picture is drawn from the panel and not from the window, so the button's frame has to be
  // in the panel's coordinates too.
  const auto frame = button.convertRectTo(button.bounds(), panel.get());
  // The picture has two pixels to a point. The right and bottom edges of a frame are exclusive,
  // hence the one taken off: a button from 100 to 220 points covers pixels 200 to 439.
  const int left = static_cast<int>(std::lround(frame.minX() * 2));
  const int right = static_cast<int>(std::lround(frame.maxX() * 2)) - 1;
  const int top = static_cast<int>(std::lround(frame.minY() * 2));
  const int bottom = static_cast<int>(std::lround(frame.maxY() * 2)) - 1;
  // A range and not an exact colour, so that small differences in shade do not matter. A pixel
  // that cannot be read is neither blue nor white and fails either check.
  const auto isBlue = [&](int x, int y) {
    const auto pixel = picture->pixel(x, y);
    return pixel && pixel->blue > 150 && pixel->red < 60;
  };
  const auto isWhite = [&](int x, int y) {
    const auto pixel = picture->pixel(x, y);
    return pixel && pixel->red > 240 && pixel->green > 240 && pixel->blue > 240;
  };
  for (const auto& [x, y] : {std::pair{left, top}, std::pair{right, top}, std::pair{left, bottom},
                             std::pair{right, bottom}}) {
    SCOPED_TRACE(::testing::Message() << "corner at " << x << "," << y);
    EXPECT_TRUE(isWhite(x, y));
  }
  // Half-way along the edges, far from the rounding. These blue pixels show that the computed
  // frame really is the button's edge; without them, white corners could just mean that the frame
  // was too large.
  const int middleX = (left + right) / 2;
  const int middleY = (top + bottom) / 2;
  for (const auto& [x, y] : {std::pair{middleX, top}, std::pair{middleX, bottom},
                             std::pair{left, middleY}, std::pair{right, middleY}}) {
    SCOPED_TRACE(::testing::Message() << "edge at " << x << "," << y);
    EXPECT_TRUE(isBlue(x, y));
  }
}

TEST_F(DisabledViewTest, TheButtonOpensTheAppSettingsWhileTheScreenIsThere) {
  auto panel = showPanel();
  // The tap goes through the harness to the button on screen, so it covers the button's wiring to
  // its action as well as the identifier that the delegate receives.
  ASSERT_TRUE(app().tap(panel->goToSettingsButton));
  EXPECT_EQ(screen_->opened, std::vector<std::string>{"canMoveToAppSettings"});
  // Without a delegate the button can still be tapped, but the request goes nowhere: the list
  // keeps its one entry from the first tap.
  panel->delegate.reset();
  ASSERT_TRUE(app().tap(panel->goToSettingsButton));
  EXPECT_EQ(screen_->opened.size(), 1u);
}

// Not on the fixture, because each device needs an app harness of its own. The harness is created
// inside the loop and goes away at the end of each pass.
TEST(DisabledViewSpacingTest, PhonesGetThirtyPointsAndTabletsFifteenPercentOfTheWidth) {
  for (const char* device : {"phone", "tablet"}) {
    SCOPED_TRACE(device);
    platform::ui::AppHarness app(device);
    vantaline::registerApplicationClassesAndRecords();
    // Turned before the panel is created, since the tablet's spacing depends on the width of the
    // screen at that time.
    app.rotate(platform::ui::InterfaceOrientation::landscapeLeft);
    auto panel = DisabledView::create(platform::ui::Rect(0, 0, 600, 300));
    panel->layoutIfNeeded();
    // 153.6 is 15 percent of 1024, the tablet's width in landscape. The panel itself is 600 wide,
    // and 15 percent of that would be 90, so the number also shows which of the two widths is
    // used.
    const double expected = std::string(device) == "tablet" ? 153.6 : 30;
    ASSERT_EQ(panel->spaceConstraints.size(), 2u);
    for (const auto& constraint : panel->spaceConstraints)
      EXPECT_NEAR(constraint->constant(), expected, 1e-9);
    // Clears the shared test state before the next device's harness is built, as there is no
    // fixture to do it.
    platform::testing::resetAll();
  }
}

TEST(MyDayMedicationCellViewModelTest, AbsentOrMistypedValuesKeepTheDefaults) {
  // The reminder time's clock asks the app's database whether a watch is paired.
  platform::ui::AppHarness app;
  vantaline::registerApplicationClassesAndRecords();
  // Set before the first model is made, because the default time zone is that of the device, as
  // text in seconds: 5 hours and 30 minutes ahead of UTC is 5 * 3600 + 30 * 60 = 19800.
  vantaline::testing::useTimeZone("Asia/Kolkata");
  const vantaline::MyDayMedicationCellViewModel blank;
  EXPECT_EQ(blank.timeZone, "19800");
  // Made without arguments, a model has no picture at all. Made from an absent dictionary, as
  // below, it has an empty one. Code that tests for a picture has to allow for both.
  EXPECT_FALSE(blank.medicinePicture.has_value());
  EXPECT_EQ(blank.status, "unconsumed");

  const vantaline::MyDayMedicationCellViewModel none(std::nullopt);
  EXPECT_EQ(none.medicineID, "");
  EXPECT_EQ(none.medicineName, "");
  EXPECT_EQ(none.medicinePicture, std::optional<std::string>(""));
  EXPECT_EQ(none.medicineDosage, "");
  EXPECT_EQ(none.consumedTime, 0);
  EXPECT_EQ(none.reminderTime, "");
  EXPECT_EQ(none.status, "unconsumed");
  EXPECT_EQ(none.timeZone, "19800");

  // Each value here has the wrong type: a number for the id, text for the consumed time and for
  // the reminder time, a bool for the status and a number for the zone. None of them is converted;
  // each field keeps the same default as with no dictionary.
  const vantaline::MyDayMedicationCellViewModel mistyped(
      Dictionary{{"id", Value(int64_t{7})},
                 {"consumedTime", Value("1700000000000")},
                 {"reminderTime", Value("08:00")},
                 {"status", Value(true)},
                 {"timeZone", Value(int64_t{3600})}});
  EXPECT_EQ(mistyped.medicineID, "");
  EXPECT_EQ(mistyped.consumedTime, 0);
  EXPECT_EQ(mistyped.reminderTime, "");
  EXPECT_EQ(mistyped.status, "unconsumed");
  EXPECT_EQ(mistyped.timeZone, "19800");

  // The reminder time has to be a `ReminderTime` object, and the zone has to be text. Given so,
  // the zone replaces the device's default of 19800 with -18000, five hours behind UTC.
  const vantaline::MyDayMedicationCellViewModel full(
      Dictionary{{"id", Value("m-1")},
                 {"medicineName", Value("Lisinopril")},
                 {"medicationPicture", Value("pill.png")},
                 {"dosage", Value("10 mg")},
                 {"consumedTime", Value(int64_t{1700000000000})},
                 {"reminderTime", Value(std::make_shared<vantaline::ReminderTime>(20, 5))},
                 {"status", Value("consumed")},
                 {"timeZone", Value("-18000")}});
  EXPECT_EQ(full.medicineID, "m-1");
  EXPECT_EQ(full.medicineName, "Lisinopril");
  EXPECT_EQ(full.medicinePicture, std::optional<std::string>("pill.png"));
  EXPECT_EQ(full.medicineDosage, "10 mg");
  EXPECT_EQ(full.consumedTime, 1700000000000);
  // Hour 20 and minute 5 in the twelve-hour form: 20 - 12 = 8, and the minute is padded to two
  // digits.
  EXPECT_EQ(full.reminderTime, "8:05 PM");
  EXPECT_EQ(full.status, "consumed");
  EXPECT_EQ(full.timeZone, "-18000");
  platform::testing::resetAll();
}

}  // namespace
}  // namespace apptest::dashboardpanelstest

namespace apptest::dashboardekgtest {
namespace {

using platform::Value;

// An empty screen registered under the device list's class name, so that the dashboard can open
// the list without the real screen's behaviour.
class TestDeviceListScreen : public vantaline::BaseViewController {};

class DashboardEKGTest : public VitalsAppTest {
 protected:
  void SetUp() override {
    VitalsAppTest::SetUp();
    auto& registry = platform::ui::ClassRegistry::shared();
    registry.registerClass<TestDeviceListScreen>("EKGReadingViewController");
    // The region stays as it is; what is replaced is the storyboard, with two scenes that hold a
    // bare view each. The device list and the ECG settings can then be created by name and told
    // apart by their class.
    useRegion([](platform::Dictionary&) {}, {{"EKGRecording.storyboard", R"({"scenes": {
                  "EKGReadingViewController": {"class": "EKGReadingViewController",
                                               "view": {"class": "View", "frame": [0, 0, 375, 667]}},
                  "EKGSettingViewController": {"class": "EKGSettingViewController",
                                               "view": {"class": "View", "frame": [0, 0, 375, 667]}}}})"}});
    optIn();
    vantaline::WQAnalytics::configure();
    dashboard_ = std::make_shared<vantaline::DashboardViewController>();
    // The dashboard is wrapped in a navigation controller because `presentedAndDismiss()` looks
    // for the presented screen there.
    app().show(vantaline::BaseNavigationController::make(dashboard_));
    app().settle();
  }
  static void chooseRecorder(const std::optional<std::string>& type) {
    auto database = platform::db::Database::open();
    ASSERT_TRUE(database);
    // Earlier settings are removed first, so a case starts with one record at most. With no type
    // given, none is stored, which is a different case from a stored type that says unknown: the
    // first starts a recording, the second opens the device list.
    ASSERT_TRUE((*database)->write([&] { (*database)->removeAll("UserEKGSettings"); }));
    if (!type)
      return;
    vantaline::UserEKGSettings settings;
    settings.setEmailAddress("vitals@example.com");
    settings.setDeviceType(*type);
    store(settings);
  }
  // The class of the screen presented over the dashboard ("" for none), then dismissed.
  std::string presentedAndDismiss() {
    // Settling comes first because the screen may be presented later than the call that asked for
    // it, and again after the dismissal, so that the next request finds nothing on top.
    app().settle();
    auto presented = dashboard_->navigationController()->presentedViewController();
    if (!presented)
      return "";
    // A screen may come wrapped in a navigation controller. The name wanted is that of the first
    // screen inside it; a bare screen, or an empty wrapper, reports its own class.
    auto wrapper = std::dynamic_pointer_cast<platform::ui::NavigationController>(presented);
    std::string name = wrapper && !wrapper->viewControllers().empty()
                           ? wrapper->viewControllers().front()->className()
                           : presented->className();
    dashboard_->navigationController()->dismiss(false);
    app().settle();
    return name;
  }
  // Counts from the whole event log, which grows during a test. Callers take a count before and
  // after an action and compare the difference.
  static int count(const std::string& name) {
    auto names = eventNames();
    return static_cast<int>(std::count(names.begin(), names.end(), name));
  }
  std::shared_ptr<vantaline::DashboardViewController> dashboard_;
};

TEST_F(DashboardEKGTest, TheRecorderChoiceDecidesBetweenRecordingAndDeviceList) {
  struct Case {
    const char* name;
    std::optional<std::string> type;
    bool monitor;
    bool transfer;
    std::string screen;
    int recordingEvents;
  };
  // The order matters: pairing the combined monitor is not undone between rows, so the row that
  // needs the combined recorder without its monitor has to come before the two that pair it.
  const std::vector<Case> cases = {
      {"no recorder chosen", "KVQDeviceTypeUnknown", false, false, "EKGReadingViewController", 0},
      {"no settings", std::nullopt, false, false, "EKGBaseKVQEcgMonitorViewController", 1},
      {"separate recorder", "KVQDeviceTypeMobile", false, false,
       "EKGBaseKVQEcgMonitorViewController", 1},
      {"combined recorder without its monitor", "KVQDeviceTypeTessaroOne", false, false,
       "EKGReadingViewController", 0},
      {"combined recorder during a transfer", "KVQDeviceTypeTessaroOne", true, true, "", 0},
      {"combined recorder", "KVQDeviceTypeTessaroOne", true, false,
       "EKGBaseKVQEcgMonitorViewController", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    chooseRecorder(c.type);
    if (c.monitor)
      pair(kPairedDuetra337);
    vantaline::ConnectivityManager::shared().setIsSyncingStatus(c.transfer);
    // Cleared for each row, so that the check after the loop speaks of the last row, the recording
    // with the combined monitor, and not of an earlier one.
    dashboard_->forceChangeOrientation = false;
    const int before = count("SHOW_EKG_RECORDING_ACTION");
    dashboard_->takeEKGReading();
    // During a transfer the user is asked to wait. The row's empty screen name and its count of 0
    // then show that neither a recording nor the device list was opened behind the message.
    if (c.transfer) {
      EXPECT_EQ(alertMessage(), vantaline::localized("def_readings_transfer_wait"));
    }
    EXPECT_EQ(presentedAndDismiss(), c.screen);
    EXPECT_EQ(count("SHOW_EKG_RECORDING_ACTION") - before, c.recordingEvents);
  }
  vantaline::ConnectivityManager::shared().setIsSyncingStatus(false);
  // The combined monitor's recording turns the phone to landscape.
  EXPECT_TRUE(dashboard_->forceChangeOrientation);
  EXPECT_TRUE(platform::ui::Screen::main().isLandscape());
}

// The ECG recording is opened and closed twice before the switch. If each opening left a handler
// of its own behind, one request would be logged twice, and the count below would rise by 2
// instead of 1.
TEST_F(DashboardEKGTest, TheRecordingSwitchesToTheDeviceListOrSettingsOnce) {
  chooseRecorder("KVQDeviceTypeMobile");
  dashboard_->takeEKGReading();
  EXPECT_EQ(presentedAndDismiss(), "EKGBaseKVQEcgMonitorViewController");
  dashboard_->takeEKGReading();
  EXPECT_EQ(presentedAndDismiss(), "EKGBaseKVQEcgMonitorViewController");
  const int lists = count("SHOW_EKG_DEVICE_LIST_ACTION");
  dashboard_->ekgDeviceListAction();
  // The switch is delayed: nothing may be logged 0.2 seconds after the request, and the event has
  // to be there after 0.4. A changed delay has to stay between the two, or these steps must change
  // with it.
  app().advance(0.2);
  EXPECT_EQ(count("SHOW_EKG_DEVICE_LIST_ACTION"), lists);
  app().advance(0.2);
  EXPECT_EQ(count("SHOW_EKG_DEVICE_LIST_ACTION"), lists + 1);
  EXPECT_EQ(presentedAndDismiss(), "EKGReadingViewController");
  dashboard_->ekgSettingsOptionsAction();
  // The settings are given the same 0.4 seconds in one step, since the delay itself was checked
  // above.
  app().advance(0.4);
  EXPECT_EQ(presentedAndDismiss(), "EKGSettingViewController");
}

}  // namespace
}  // namespace apptest::dashboardekgtest
