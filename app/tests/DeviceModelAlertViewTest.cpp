// The device information dialog over the signed-in user's registered devices: its lines, the own
// name of one of two scales of a model, the lettered user of a 279 device, the close button; one
// dialog drawn to build/app/gallery/DeviceModelAlertView.png.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "data/Weight.h"
#include "devices/registry/DeviceModelAlertView.h"
#include "devices/registry/PairDeviceModel.h"
#include "platform/db/Database.h"
#include "platform/dispatch/Clock.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/TimeZone.h"
#include "platform/graphics/Image.h"
#include "platform/ui/AppHarness.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "tests/AppTestSupport.h"
#include "tests/DeviceRegistryTestSupport.h"
#include "tests/ScreenCrawl.h"
#include "vitals/weight/HistoryWeightExtendedTableCell.h"
#include "vitals/weight/HistoryWeightExtendedViewController.h"

namespace apptest {
namespace {

using vantaline::DeviceModelAlertView;
using vantaline::DeviceReadingKind;

// The registry test's user and catalogue inside a screen harness.
class DeviceDialogTest : public DataTest {
 protected:
  // The order matters: the harness comes first, then the signed-in user and the database, then the
  // picture, and the fake services last, once their strings are filled in.
  void SetUp() override {
    harness_.emplace("phone");
    signInCloud("dialog-user", "client-d");
    ASSERT_TRUE(manager().openDatabaseSynchronously());
    database_ = openDefault();
    ASSERT_TRUE(database_);
    // The scale's picture as the device catalogue gives it, from the app's pictures.
    picture_ = platform::ui::imageNamed("VSC400Device");
    ASSERT_TRUE(picture_);
    // Moved only after the picture is loaded, because that comes from the app's own resources and
    // not from the registry fixtures.
    platform::Bundle::setResourceRoot(platform::testing::fixturesFolder() / "registry");
    services_ = std::make_shared<FakeRegistryServices>();
    // The pair with 279 is there for the lettered user, whose test looks for models of that
    // included group.
    services_->supported = {{"0", "512"}, {"1", "272"}, {"1", "279"}};
    // The tests compare whole texts, so the strings are fixed here. This pattern, for example,
    // joins "Weight scale" and "Scale 272" into "Weight scale: Scale 272".
    services_->strings["device_model_icon_label"] = "%@: %@";
    services_->strings["device_connected_weight_scale_title"] = "Weight scale";
    services_->strings["device_dialog_model_label"] = "Model %@";
    services_->strings["def_name"] = "Name";
    services_->strings["connected_devices_user_number"] = "User";
    services_->strings["def_quorel"] = "Averaged reading";
    services_->strings["def_close_button"] = "Close";
    overrides_.deviceRegistry = services_;
    installServices();
  }
  std::optional<platform::graphics::Image> picture_;
  void TearDown() override {
    // Released in the reverse order of SetUp, so the database handle is gone before the harness.
    database_.reset();
    harness_.reset();
  }
  static vantaline::ConnectedDeviceManager& registry() {
    return vantaline::ConnectedDeviceManager::shared();
  }
  // Adds one connected device to the user's database. The local name is stored in lower case,
  // while the UUID is built from the name as given, so two different names make two separate
  // records. How many records share a model code decides whether the dialog shows an own name.
  void store(const std::string& localName, const std::string& displayName) {
    vantaline::ConnectedDevice record;
    record.setDeviceLocalName(vantaline::ConnectedDevice::lowercasedLocalName(localName));
    record.setUuid("UUID-" + localName);
    record.setApp("TDM");
    record.setDisplayName(displayName);
    ASSERT_TRUE(database_->write([&] { database_->add(record); }));
  }
  // Falls back to an empty image, so that configure always gets a picture from here, unlike the
  // std::nullopt some dialogs are given on purpose.
  platform::graphics::Image scalePicture() const {
    return picture_ ? *picture_ : platform::graphics::Image();
  }

  // Optional so that SetUp can build it and TearDown can end it at a chosen moment, before the
  // fixture itself is destroyed.
  std::optional<platform::ui::AppHarness> harness_;
  std::shared_ptr<platform::db::Database> database_;
  std::shared_ptr<FakeRegistryServices> services_;
};

TEST_F(DeviceDialogTest, LinesOfTheDialog) {
  // One scale of the model: no own-name line; a single-user monitor hides user 1.
  store(kScale272, "Kitchen scale");
  auto single = DeviceModelAlertView::create();
  // User 0, no reading kind and no picture: the reading line and the picture have nothing to show
  // and must be hidden.
  single->configure(kScale272, 0, DeviceReadingKind::none, std::nullopt, "weight");
  // The model name comes from the catalogue; the stored "Kitchen scale" plays no part in this
  // line.
  EXPECT_EQ(single->modelNameLabel->text(), "Weight scale: Scale 272");
  EXPECT_TRUE(single->displayNameLabel->isHidden());
  EXPECT_TRUE(single->readingLabel->isHidden());
  EXPECT_TRUE(single->modelImageView->isHidden());
  EXPECT_TRUE(single->accessibilityElements.empty());
  auto monitor = DeviceModelAlertView::create();
  // No record was stored for the monitor, so this also shows that the dialog can be filled from
  // the catalogue alone.
  monitor->configure(kSampleMonitor, 1, DeviceReadingKind::quorel, std::nullopt, "bp");
  // U+2066 and U+2069 isolate the model name as left-to-right text, so that "VBP-200" keeps its
  // order inside a right-to-left sentence.
  EXPECT_EQ(monitor->modelNameLabel->text(), "Model \u2066VBP-200\u2069");
  EXPECT_FALSE(monitor->userLabel->isHidden()) << "the sample monitor has two users";
  EXPECT_EQ(monitor->readingLabel->text(), "Averaged reading");

  // Two scales of one model code: the own name of the one that took the reading.
  store("Nodarvix_00010110S2", "Hall scale");
  auto twin = DeviceModelAlertView::create();
  twin->configure(kScale272, 0, DeviceReadingKind::none, scalePicture(), "weight");
  EXPECT_FALSE(twin->displayNameLabel->isHidden());
  // Both scales are stored by now, so the name must be picked by local name: "Kitchen scale"
  // belongs to kScale272 and "Hall scale" to the other.
  EXPECT_EQ(twin->displayNameLabel->text(), "Name: Kitchen scale");
  EXPECT_EQ(twin->closeButton->accessibilityLabel, "Close");
  EXPECT_EQ(twin->accessibilityElements.size(), 6u);

  // User 2 of a multi-user device of included group 279 is "B".
  auto models = registry().deviceConfigList();
  // Every catalogue model of the group gets two users, which makes the device a multi-user one
  // before the dialog is configured.
  for (auto& model : models)
    if (model->deviceGroupIncludedGroupIDKey == "279")
      model->noOfUsers = 2;
  // The edited list is handed back before configure runs, because the dialog takes the number of
  // users from the registry.
  registry().setDeviceConfigList(models);
  store(kLetterScale, "Letter scale");
  auto lettered = DeviceModelAlertView::create();
  lettered->configure(kLetterScale, 2, DeviceReadingKind::none, scalePicture(), "weight");
  // User 2 appears as the letter "B", where other groups would keep a number.
  EXPECT_EQ(lettered->userLabel->text(), "User: B");
  EXPECT_FALSE(lettered->userLabel->isHidden());
}

TEST_F(DeviceDialogTest, ShownCentredAndClosedByItsButton) {
  // Two scales of one model, so that the drawn dialog includes the own-name line.
  store(kScale272, "Kitchen scale");
  store("Nodarvix_00010110S2", "Hall scale");
  auto screen = std::make_shared<platform::ui::ViewController>();
  harness_->show(screen);
  screen->view()->setBackgroundColor(platform::graphics::Color::whiteColor());
  auto dialog = DeviceModelAlertView::create();
  dialog->configure(kScale272, 3, DeviceReadingKind::none, scalePicture(), "weight");
  bool dismissed = false;
  // Set before the dialog is shown, so the flag can only turn true through the close button tapped
  // below.
  dialog->dismissButtonAction = [&] { dismissed = true; };
  platform::ui::MessagePresenter::shared().show(dialog, dialog->config);
  // Moves the harness's clock on so that the dialog is in its window before the level is checked
  // and the picture is drawn.
  harness_->advance(1);
  ASSERT_TRUE(dialog->window());
  // The dialog stands above ordinary alerts, by 1.2 levels.
  EXPECT_DOUBLE_EQ(dialog->window()->windowLevel(), platform::ui::WindowLevel::alert + 1.2);

  auto folder = platform::testing::fixturesFolder().parent_path() / "gallery";
  ASSERT_TRUE(platform::files::createDirectories(folder));
  auto written = platform::ui::snapshot(folder / "DeviceModelAlertView.png");
  ASSERT_TRUE(written) << written.error();

  // The tap goes through the harness and not straight to the button's action, so a covered or
  // misplaced button would fail here.
  ASSERT_TRUE(harness_->tap(dialog->closeButton).has_value());
  harness_->advance(1);
  EXPECT_TRUE(dismissed);
  // The callback alone isn't enough: the dialog must also have left its window.
  EXPECT_FALSE(dialog->window());
}

// The weight history of the app as `vantaline` starts it on the tablet in Arabic, for a user
// with two scales of one model whose readings of today it lists (past the list's two tours): the
// device button of the second scale's reading opens the dialog over the whole pad, its card centred
// with every line inside it, the close cross in the card's top left corner as in the other Arabic
// pop-ups; drawn to build/app/gallery/DeviceModelAlertView-TabletRightToLeft.png.
TEST(DeviceDialogRoadTest, FromTheWeightHistoryOnTheArabicTablet) {
  auto start = screencrawl::startNamed("cloud-tablet-ar");
  ASSERT_TRUE(start);
  // Set before visit is called, so the records are there when the history screen reads them. Only
  // the second scale is added; the first reading names "scale_00010110_bb", which the named start
  // has to bring.
  start->phone = [](platform::db::Database& database) {
    // Cut to whole seconds first and then turned into milliseconds, the unit of the start dates
    // below.
    const int64_t now = static_cast<int64_t>(platform::Clock::now().timeIntervalSince1970) * 1000;
    // The offset is in seconds and is stored with each weight as text.
    const int64_t offset = platform::TimeZone::current().secondsFromGMT(platform::Clock::now());
    vantaline::ConnectedDevice second;
    second.setDeviceLocalName("scale_00010110_cc");
    second.setUuid("crawl-second-scale");
    second.setIsActive(1);
    second.setApp("TDM");
    second.setName("VSC-400");
    second.setModelName("VSC-400");
    // The own name that the dialog is later searched for, which tells this scale from the first
    // one.
    second.setDisplayName("ميزان غرفة النوم");
    second.setUserNumberInDevice(2);
    ASSERT_TRUE(database.write([&] { database.add(second); }));
    struct Taken {
      const char* localName;
      int64_t user;
      int64_t hoursAgo;
    };
    // The first scale's reading is two hours old and the second's one hour, so the start dates
    // differ by 3,600,000 ms. Each reading names its scale and the user number on it.
    for (const Taken& taken :
         {Taken{"scale_00010110_bb", 1, 2}, Taken{"scale_00010110_cc", 2, 1}}) {
      vantaline::Weight weight;
      weight.setStartDate(now - taken.hoursAgo * 3'600'000);
      weight.setMeasurement(70.5);
      weight.setUserNumberInDevice(taken.user);
      weight.setDeviceLocalName(taken.localName);
      weight.setTimeZone(std::to_string(offset));
      // Called once the start date and time zone are set, since the local date is worked out from
      // them.
      weight.updateMeasurementLocalDate();
      ASSERT_TRUE(database.write([&] { database.add(weight); }));
    }
  };
  bool opened = false;
  // The steps are taken in order: the daily summary, the weight row and the trend button lead to
  // the history; the first skip ends one tour, the menu button opens the list, and the second skip
  // ends the list's own tour. The function then runs on the screen reached.
  auto visit = screencrawl::visit(
      *start,
      {"CustomTileButton \"الملخص اليومي\" in DashboardViewController",
       "row 3.0 \"الوزن\" in DashboardViewController",
       "CustomImageTextColorThemeButton \"  اعرض اتجاهك\" in DashboardViewController",
       "Button \"تخطي\" in window", "Button \"قائمة\" in HistoryWeightExtendedViewController",
       "Button \"تخطي\" in window"},
      [&](platform::ui::AppHarness& app) {
        auto history = std::dynamic_pointer_cast<vantaline::HistoryWeightExtendedViewController>(
            innermostAppScreen());
        ASSERT_TRUE(history);
        std::shared_ptr<platform::ui::Button> deviceButton;
        // The row is found by its reading's local name and a visible device button, not by its
        // position, so the order of the list doesn't matter. Only cells on screen are searched.
        for (const auto& cell : history->tableView->visibleCells())
          if (auto row = std::dynamic_pointer_cast<vantaline::HistoryWeightExtendedTableCell>(cell);
              row && row->weightReading &&
              row->weightReading->deviceLocalName() == "scale_00010110_cc" &&
              !row->modelIconButton->isHidden())
            deviceButton = row->modelIconButton;
        ASSERT_TRUE(deviceButton) << "the reading of the second scale offers its device";
        auto tapped = app.tap(deviceButton);
        ASSERT_TRUE(tapped.has_value()) << tapped.error().description();
        app.advance(1);
        auto dialog = std::dynamic_pointer_cast<DeviceModelAlertView>(
            platform::ui::MessagePresenter::shared().current());
        ASSERT_TRUE(dialog);
        // A fatal assertion leaves only this function, not the test. The flag lets the end of the
        // test tell whether the dialog was ever reached.
        opened = true;
        auto folder = platform::testing::fixturesFolder().parent_path() / "gallery";
        ASSERT_TRUE(platform::files::createDirectories(folder));
        auto written =
            platform::ui::snapshot(folder / "DeviceModelAlertView-TabletRightToLeft.png");
        ASSERT_TRUE(written) << written.error();

        ASSERT_TRUE(dialog->window());
        const auto screenBounds = dialog->window()->bounds();
        // Converting to nullptr gives window coordinates, so the card can be compared with the
        // window's bounds.
        const auto card = dialog->modelView->convertRectTo(dialog->modelView->bounds(), nullptr);
        // One point of tolerance allows for rounding in the layout.
        EXPECT_NEAR(card.midX(), screenBounds.midX(), 1) << "the card stands in the middle";
        EXPECT_NEAR(card.midY(), screenBounds.midY(), 1);
        EXPECT_FALSE(dialog->displayNameLabel->isHidden()) << "two scales of one model";
        EXPECT_NE(dialog->displayNameLabel->text().find("ميزان غرفة النوم"), std::string::npos)
            << dialog->displayNameLabel->text();
        for (const auto& label :
             {dialog->modelNameLabel, dialog->displayNameLabel, dialog->userLabel}) {
          // A hidden line takes no part in the layout checks.
          if (label->isHidden())
            continue;
          SCOPED_TRACE(label->text());
          const auto frame = label->convertRectTo(label->bounds(), nullptr);
          EXPECT_GE(frame.minX(), card.minX());
          EXPECT_LE(frame.maxX(), card.maxX());
          EXPECT_LE(frame.maxY(), card.maxY());
          // Compares the label's height with what its text needs at that width; 1000 is just a
          // generous upper limit. A text wrapping to two lines in a frame one line high would
          // fail.
          EXPECT_GE(frame.size.height, label->sizeThatFits({frame.size.width, 1000}).height)
              << "the whole text shows";
        }
        const auto close =
            dialog->closeButton->convertRectTo(dialog->closeButton->bounds(), nullptr);
        EXPECT_LT(close.midX(), card.midX()) << "right to left the cross stands on the left";
        // Closed while the harness is still at hand, so that the visit ends on the history screen
        // and not under a dialog.
        ASSERT_TRUE(app.tap(dialog->closeButton).has_value());
        app.advance(1);
        EXPECT_FALSE(platform::ui::MessagePresenter::shared().current());
      });
  // Steps that could not be taken are printed, which shows where the road broke off.
  EXPECT_TRUE(visit.leftOut.empty()) << ::testing::PrintToString(visit.leftOut);
  // Closing the dialog must leave the user on the history it was opened from.
  EXPECT_EQ(visit.screen, "HistoryWeightExtendedViewController");
  EXPECT_TRUE(opened);
}

}  // namespace
}  // namespace apptest
