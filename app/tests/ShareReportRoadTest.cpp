// The standard report's share screen in the whole app as `vantaline` starts it: the composition
// root, the app delegate and its window, the web-service stand-in on loopback, the simulated
// radio with a blood pressure monitor and the virtual clock (2023-11-14 22:13 UTC); no app service
// is installed here. A user who keeps no data in the cloud builds the report on the phone from
// the monitor's transferred readings; a cloud user asks the web service for it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "analytics/AnalyticsClient.h"
#include "data/BloodOxygen.h"
#include "data/DataManager.h"
#include "data/Temperature.h"
#include "data/UserAppSettings.h"
#include "data/UserProfile.h"
#include "data/UserQuestionnaire.h"
#include "data/Weight.h"
#include "devices/connectivity/ConnectedDevice.h"
#include "devices/pairing/PairingCompleteViewController.h"
#include "devices/pairing/PairingViewController.h"
#include "devices/registry/ConnectedDeviceManager.h"
#include "devices/registry/PairDeviceModel.h"
#include "history/CalendarView.h"
#include "history/HistoryViewController.h"
#include "platform/db/Database.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/TimeZone.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/testing/Fixtures.h"
#include "platform/ui/ActivityIndicatorOverlay.h"
#include "platform/ui/AppHarness.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PreviewController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TextView.h"
#include "region/RegionSettingsManager.h"
#include "region/VitalsFeatureManager.h"
#include "reports/CustomShareSheet.h"
#include "reports/ShareReportNotesPopUpView.h"
#include "reports/ShareReportOptionsViewController.h"
#include "reports/ShareReportViewController.h"
#include "shell/AppDelegate.h"
#include "shell/CompositionRoot.h"
#include "sim/linkdevice/JorvelLinkDevice.h"
#include "sim/linkdevice/LinkIdentifiers.h"
#include "sim/linkdevice/ProprietaryCommands.h"
#include "sim/memoryimage/MemoryImage.h"
#include "sim/radio/MakerAdvertiser.h"
#include "sim/radio/SimulatedRadio.h"
#include "tabs/DashboardTabBarViewController.h"
#include "tests/AppTestSupport.h"
#include "tests/PairingRoadSupport.h"
#include "tests/ReportRoadSupport.h"
#include "tests/WorkbookTestSupport.h"
#include "ui/ColorHelpers.h"
#include "ui/CustomAlertView.h"
#include "ui/CustomCheckBox.h"
#include "ui/DateTextField.h"
#include "ui/Localization.h"
#include "ui/ShellServices.h"
#include "user/UserProfileManager.h"
#include "vitals/bloodpressure/BloodPressure.h"

namespace apptest {
namespace {

namespace fs = std::filesystem;
using platform::Dictionary;
using platform::Value;
using vantaline::localized;
using vantaline::ShareReportViewController;

constexpr const char* kShareRoadEmail = "share.road@example.org";
constexpr uint16_t kShareRoadModel = 0x0200;
const platform::Data kShareRoadSerial{0x56, 0x42, 0x50, 0x32, 0x30, 0x30, 0x00,
                                      0x21, 0x43, 0x65, 0x87, 0xa9, 0xcb, 0xef};

class ShareReportRoadTest : public ReportRoadTest {
 protected:
  void SetUp() override { startRoad(); }
  void TearDown() override {
    platform::ui::MessagePresenter::shared().hideAll();
    platform::RunLoop::main().runUntil([] { return false; }, std::chrono::seconds(200));
    platform::ui::Application::shared().setDelegate(nullptr);
    platform::Bundle::setResourceRoot({});
    platform::TimeZone::setDefault(std::nullopt);
    setOnline(true);
    standIn_.reset();
    harness_.reset();
  }

  // The shipped catalogue with the sample monitor as a one-user model.
  void useOneUserCatalogue() {
    platform::Bundle::setResourceRoot({});
    platform::Array changed;
    for (const Value& entry : vantaline::ConnectedDeviceManager::readDeviceModelsList()) {
      Dictionary model = entry.asDictionary() ? *entry.asDictionary() : Dictionary();
      if (model.get("identifier") == Value("VBP-200"))
        model.set("noOfUsers", Value(int64_t{1}));
      changed.push_back(Value(model));
    }
    const fs::path folder =
        shippedResourcesWithRegion("share-road", [](Dictionary&) {}, {"DeviceModels.plist"});
    auto xml = platform::PropertyList::serializeXML(Value(changed));
    ASSERT_TRUE(xml);
    ASSERT_TRUE(platform::files::writeFileAtomically(folder / "DeviceModels.plist", *xml));
    platform::Bundle::setResourceRoot(folder);
  }

  // Signed in at the stand-in, from "US" in English unless named, agreeing to analytics, with
  // notifications on.
  void launchSignedIn(bool cloud,
                      const std::string& country = "US",
                      const std::string& language = "en-US") {
    signInReportUser(kShareRoadEmail, "Share#Road-168", cloud, country, language);
    vantaline::UserAppSettings settings;
    settings.setEmailAddress(kShareRoadEmail);
    settings.setNotification(true);
    settings.setIsSynced(true);
    storeRecord(settings);
    vantaline::launchApplication();
    settleRunLoop(*harness_);
    auto& devices = vantaline::ConnectedDeviceManager::shared();
    devices.setCompleteDeviceConfigList(vantaline::ConnectedDeviceManager::readDeviceModelsList());
    devices.setDeviceConfigList(devices.loadDeviceConfigList());
  }
  void relaunch() {
    platform::ui::MessagePresenter::shared().hideAll();
    platform::ui::Application::shared().terminate();
    platform::ui::Application::shared().setDelegate(nullptr);
    harness_->settle();
    vantaline::launchApplication();
    harness_->settle();
  }
  bool runUntil(const std::function<bool()>& done, int seconds) {
    const bool reached = platform::RunLoop::main().runUntil(done, std::chrono::seconds(seconds));
    harness_->settle();
    return reached;
  }

  // The sample monitor in pairing mode with one reading of user 1.
  void addMonitor() {
    monitor_ = sim::JorvelLinkDevice::create();
    commands_ = std::make_shared<sim::ProprietaryCommands>(
        sim::ProprietaryCommands::bloodPressureMonitorLayout());
    auto productIndex = sim::ProprietaryCommands::makeProductIndex(
        kShareRoadSerial, sim::ProprietaryCommands::ProductIndexKind::Valid);
    commands_->setProductIndex(productIndex);
    image_.productIndex = platform::Data(productIndex.bytes(), 11);
    image_.users[0].dateOfBirth = sim::Clock{1980, 5, 6};
    measure(sim::Clock{2023, 11, 10, 8, 15, 0}, 126, 84, 66);
    monitor_->setProprietaryCommands(commands_);
    advertiser_.setServiceUUIDs({sim::link::kService});
    advertiser_.setNameSuffix("B3");
    advertiser_.setFlags({.pairing = true});
    advertiser_.apply(*monitor_);
    radio_->addDevice(monitor_);
  }
  void measure(sim::Clock time, int systolic, int diastolic, int pulse) {
    image_.users[0].measure(time, systolic, diastolic, pulse);
    auto built = sim::buildBloodPressureMonitor(image_);
    for (const auto& [offset, bytes] : commands_->placements(built.settingIndex, built.records))
      monitor_->writeMemory(offset, bytes);
  }
  // Pairs the monitor through the pairing screens with automatic transfer, then three new
  // readings come over at the next start.
  void transferThreeReadings() {
    std::shared_ptr<vantaline::PairDeviceModel> model;
    for (const auto& entry : vantaline::ConnectedDeviceManager::shared().deviceConfigList())
      if (entry && entry->identifier == "VBP-200")
        model = entry;
    ASSERT_TRUE(model);
    auto navigation = appNavigation();
    ASSERT_TRUE(navigation);
    auto screen =
        platform::ui::Storyboard::named("Pairing")->instantiate<vantaline::PairingViewController>(
            "PairingViewController");
    screen->selectedDeviceModel = model;
    navigation->pushViewController(screen, false);
    harness_->settle();
    ASSERT_TRUE(runUntil(
        [] {
          return std::dynamic_pointer_cast<vantaline::PairingCompleteViewController>(
                     appTopScreen()) != nullptr;
        },
        300));
    auto complete =
        std::dynamic_pointer_cast<vantaline::PairingCompleteViewController>(appTopScreen());
    ASSERT_TRUE(complete && complete->connectedDevice);
    {
      auto database = platform::db::Database::open();
      ASSERT_TRUE(database && *database);
      auto stored = vantaline::ConnectedDevice::activeDevice(
          complete->connectedDevice->deviceLocalName(), true, **database);
      ASSERT_TRUE(stored);
      vantaline::ConnectedDevice device(stored->detachedCopy());
      device.setAutoSync(1);
      ASSERT_TRUE(
          (*database)->write([&] { (*database)->add(device, platform::db::UpdatePolicy::all); }));
    }
    measure(sim::Clock{2023, 11, 12, 7, 5, 12}, 131, 86, 74);
    measure(sim::Clock{2023, 11, 13, 7, 2, 40}, 122, 80, 68);
    measure(sim::Clock{2023, 11, 14, 8, 30, 3}, 128, 82, 70);
    advertiser_.setFlags({});
    advertiser_.setLatestSequenceNumber(1, static_cast<uint16_t>(image_.users[0].lastSequence));
    advertiser_.apply(*monitor_);
    relaunch();
    ASSERT_TRUE(runUntil([] { return storedSystolics().size() >= 4; }, 600));
    runUntil([] { return false; }, 5);
  }
  static std::vector<int64_t> storedSystolics() {
    std::vector<int64_t> out;
    auto database = platform::db::Database::open();
    if (!database || !*database)
      return out;
    (*database)->refresh();
    for (const auto& reading : (*database)->objects<vantaline::BloodPressure>())
      out.push_back(vantaline::BloodPressure(reading).systolic());
    return out;
  }

  static std::shared_ptr<vantaline::DashboardTabBarViewController> tabs() {
    auto delegate = vantaline::AppDelegate::current();
    return delegate && delegate->window()
               ? std::dynamic_pointer_cast<vantaline::DashboardTabBarViewController>(
                     delegate->window()->rootViewController())
               : nullptr;
  }
  // The History tab selected, its navigation at its root.
  std::shared_ptr<vantaline::HistoryViewController> historyTab() {
    auto bar = tabs();
    if (!bar)
      return nullptr;
    const auto& screens = bar->viewControllers();
    for (size_t i = 0; i < screens.size(); ++i) {
      auto navigation = std::dynamic_pointer_cast<platform::ui::NavigationController>(screens[i]);
      if (!navigation || navigation->viewControllers().empty())
        continue;
      if (auto tab = std::dynamic_pointer_cast<vantaline::HistoryViewController>(
              navigation->viewControllers().front())) {
        navigation->popToRootViewController(false);
        EXPECT_TRUE(bar->userSelectTab(i));
        harness_->settle();
        return tab;
      }
    }
    return nullptr;
  }
  static std::shared_ptr<ShareReportViewController> shareScreen() {
    return std::dynamic_pointer_cast<ShareReportViewController>(appTopScreen());
  }
  // The share screen of a standard report, by the History tab's Share (and, for a user offered the
  // health report too, the options' standard report); none when a tap cannot be made.
  std::shared_ptr<ShareReportViewController> openStandardShareScreen() {
    if (!tapBarButton(localized("def_menu_share")))
      return nullptr;
    if (auto options = std::dynamic_pointer_cast<vantaline::ShareReportOptionsViewController>(
            appTopScreen())) {
      if (!harness_->tap(options->standardReportButton))
        return nullptr;
      harness_->settle();
    }
    return shareScreen();
  }
  // A person's tap on the button of that title in the app's navigation bar on screen.
  bool tapBarButton(const std::string& title) {
    auto navigation = appNavigation();
    if (!navigation)
      return false;
    auto bar = navigation->navigationBar();
    for (const auto& list : {bar->leftButtons(), bar->rightButtons()})
      for (const auto& button : list)
        if (button->currentTitle() == title || button->accessibilityLabel == title) {
          const bool tapped = static_cast<bool>(harness_->tap(button));
          harness_->settle();
          return tapped;
        }
    return false;
  }
  static size_t eventCount(const std::string& name) {
    const auto events = vantaline::AnalyticsClient::shared().events();
    return static_cast<size_t>(std::count_if(
        events.begin(), events.end(), [&](const auto& event) { return event.name == name; }));
  }
  // The bodies posted to the path since the journal was last cleared.
  std::vector<Dictionary> bodies(const std::string& path) const {
    std::vector<Dictionary> out;
    for (const auto& entry : standIn_->journal()) {
      if (entry.method != "POST" || entry.path != path)
        continue;
      auto body = platform::Json::parse(entry.body);
      if (body && body->isDictionary())
        out.push_back(*body->asDictionary());
    }
    return out;
  }
  static fs::path documents(const std::string& name) {
    return platform::Sandbox::documents() / name;
  }
  // A leftover in the folder that sharing and previewing empty.
  static void leaveFileInCleanUpFolder() {
    fs::create_directories(documents("StandardReport"));
    ASSERT_TRUE(platform::files::writeTextAtomically(documents("StandardReport") / "old.pdf", "x"));
  }
  static bool cleanUpFolderIsEmpty() {
    std::error_code ignored;
    return fs::is_empty(documents("StandardReport"), ignored);
  }
  // The choices of "File format" and "Send to" stand in one grid: each group's second choice
  // starts where the other's does, and no two choices of a group overlap.
  static void expectChoicesInOneGrid(vantaline::ShareReportViewController& screen,
                                     const std::shared_ptr<platform::ui::View>& secondFormat) {
    auto at = [](const std::shared_ptr<platform::ui::View>& view) {
      return view->convertRectTo(view->bounds(), nullptr);
    };
    EXPECT_DOUBLE_EQ(at(screen.sendToMeView).minX(), at(screen.xlsView).minX());
    EXPECT_DOUBLE_EQ(at(screen.sendToOtherView).minX(), at(secondFormat).minX());
    EXPECT_LE(at(screen.sendToMeView).maxX(), at(screen.sendToOtherView).minX());
    EXPECT_LE(at(screen.xlsView).maxX(), at(secondFormat).minX());
  }
  // Types a date into a field as digits, in the region's order.
  void typeDate(const std::shared_ptr<vantaline::DateTextField>& field, const std::string& digits) {
    field->setText("");
    ASSERT_TRUE(harness_->type(field, digits));
    harness_->settle();
  }

  std::shared_ptr<sim::JorvelLinkDevice> monitor_;
  std::shared_ptr<sim::ProprietaryCommands> commands_;
  sim::BloodPressureMonitorImage image_;
  sim::MakerAdvertiser advertiser_{0, kShareRoadModel, sim::link::kCompanyIdentifier};
};

// A user without cloud storage: Excel by default, no PDF row, no send button; the workbook of the
// monitor's readings goes to the share sheet, the CSV file to the preview; an empty period says so.
TEST_F(ShareReportRoadTest, TheMonitorsReadingsAreSharedAsAWorkbookOrPreviewedAsCSV) {
  platform::TimeZone::setDefault(platform::TimeZone::gmt());
  useOneUserCatalogue();
  addMonitor();
  launchSignedIn(false);
  transferThreeReadings();

  auto tab = historyTab();
  ASSERT_TRUE(tab);
  ASSERT_TRUE(tapBarButton(localized("def_menu_share")));
  auto screen = shareScreen();
  ASSERT_TRUE(screen) << "the History tab's Share of a user without cloud storage";
  EXPECT_EQ(screen->selectedShareType, vantaline::ShareType::All);
  EXPECT_EQ(screen->fileType, vantaline::FileType::xls);
  EXPECT_EQ(eventCount("HISTORY_SHARE_REPORT_EXCEL_FORMAT_ACTION"), 1u);
  EXPECT_TRUE(screen->pdfView->isHidden());
  EXPECT_TRUE(screen->sendButton->isHidden());
  EXPECT_TRUE(screen->bloodPressureCheckBox->checked());
  EXPECT_EQ(screen->showReportButton->currentTitle(), localized("def_share_report"));
  EXPECT_TRUE(screen->showReportButton->isEnabled());
  expectChoicesInOneGrid(*screen, screen->csvView);
  EXPECT_TRUE(platform::ui::snapshot(pictures_ / "ShareReport-NotCloud.png"));
  {
    // With no date error shown, "File format" stands as far below the dates as "Send to" below
    // the formats.
    ASSERT_TRUE(screen->endDateErrorView->isHidden());
    const auto heading = [&](const char* key) -> std::shared_ptr<platform::ui::View> {
      for (const auto& view : screen->startDateField->superview()->subviews())
        if (auto label = std::dynamic_pointer_cast<platform::ui::Label>(view);
            label && label->text() == localized(key))
          return label;
      return nullptr;
    };
    const auto format = heading("share_report_file_format");
    const auto sendTo = heading("share_report_send_to");
    ASSERT_TRUE(format && sendTo);
    const double underDates = format->frame().minY() - screen->startDateField->frame().maxY();
    const double underFormats =
        sendTo->frame().minY() - screen->xlsView->superview()->frame().maxY();
    EXPECT_DOUBLE_EQ(underDates, underFormats);
  }

  // Show: the share sheet of the workbook, its subject with both days of the period.
  leaveFileInCleanUpFolder();
  ASSERT_TRUE(harness_->tap(screen->showReportButton));
  const auto presentedSheet = [&] {
    return std::dynamic_pointer_cast<vantaline::CustomShareSheet>(
        screen->presentedViewController());
  };
  ASSERT_TRUE(runUntil([&] { return presentedSheet() != nullptr; }, 30));
  auto sheet = presentedSheet();
  ASSERT_TRUE(sheet);
  EXPECT_TRUE(cleanUpFolderIsEmpty());
  ASSERT_EQ(sheet->activityItems().size(), 2u);
  const std::string url = sheet->activityItems()[1].value;
  auto path = platform::ui::filePathFromURL(url);
  ASSERT_TRUE(path) << url;
  EXPECT_EQ(path->extension(), ".xlsx");
  const auto sheets = readWorkbook(path->string());
  ASSERT_FALSE(sheets.empty());
  const auto& pressure = sheets.front();
  EXPECT_EQ(pressure.name, localized("share_report_offline_bp_readings_title"));
  std::vector<std::string> cells;
  for (const auto& [reference, text] : pressure.cells)
    cells.push_back(text);
  for (const char* systolic : {"131", "122", "128"})
    EXPECT_NE(std::find(cells.begin(), cells.end(), systolic), cells.end()) << systolic;
  EXPECT_EQ(sheet->valueForKey("Subject"), "Your health report from 05/13/2023 to 11/14/2023");
  leaveFileInCleanUpFolder();
  sheet->finish(std::nullopt, false);
  harness_->settle();
  EXPECT_TRUE(cleanUpFolderIsEmpty()) << "emptied when the sheet finished";
  EXPECT_TRUE(fs::exists(*path)) << "the report stays in Documents";

  // CSV: the preview titled "Standard Report"; Done gives the rotation back.
  ASSERT_TRUE(harness_->tap(screen->sendFormatButtons[2]));
  EXPECT_EQ(screen->fileType, vantaline::FileType::csv);
  EXPECT_EQ(screen->showReportButton->currentTitle(), localized("premium_report_show_report"));
  ASSERT_TRUE(harness_->tap(screen->showReportButton));
  ASSERT_TRUE(runUntil([&] { return screen->presentedViewController() != nullptr; }, 30));
  auto preview = screen->previewController;
  ASSERT_TRUE(preview);
  const auto items = preview->items();
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0]->previewItemTitle(), localized("Standard Report"));
  EXPECT_EQ(fs::path(items[0]->previewItemURL()).extension(), ".csv");
  // The preview titles the report in the app's ink, "Lato-Regular" 15: its bars and its tab item.
  const auto& tabTitle = preview->tabBarItem().titleTextAttributes;
  ASSERT_TRUE(tabTitle.count(platform::ui::ControlState::normal));
  const auto& normal = tabTitle.at(platform::ui::ControlState::normal);
  ASSERT_TRUE(normal.font && normal.foregroundColor);
  EXPECT_EQ(normal.font->name(), "Lato-Regular");
  EXPECT_EQ(normal.font->pointSize(), 15);
  EXPECT_EQ(*normal.foregroundColor, vantaline::colorFromHexString("#0A1F44", 1));
  ASSERT_TRUE(preview->navigationController());
  // One bar, the navigation controller's, with the app's "Done" alone on the left.
  harness_->settle();
  EXPECT_TRUE(preview->navigationBar()->isHidden());
  const auto bar = preview->navigationController()->navigationBar();
  EXPECT_EQ(bar->titleLabel()->text(), localized("Standard Report"));
  EXPECT_EQ(bar->titleLabel()->font().name(), "Lato-Regular");
  EXPECT_EQ(bar->titleLabel()->font().pointSize(), 15);
  EXPECT_EQ(bar->titleLabel()->textColor(), vantaline::colorFromHexString("#0A1F44", 1));
  ASSERT_EQ(bar->leftButtons().size(), 1u);
  EXPECT_EQ(bar->leftButtons()[0]->currentTitle(), localized("def_done"));
  EXPECT_TRUE(bar->rightButtons().empty());
  // The preview shows the file as a table: the readings' heading row and the newest reading.
  const auto document = preview->documentView();
  ASSERT_EQ(document->kind(), platform::ui::DocumentPreviewView::Kind::table);
  ASSERT_GE(document->table().rows.size(), 2u);
  EXPECT_EQ(document->table().rows[0].front(), localized("def_date_label"));
  EXPECT_TRUE(platform::ui::snapshot(pictures_ / "ShareReport-CsvPreview.png"));
  {
    // As a phone shows a sheet wider than itself: the page scrolls sideways, and every heading of
    // the readings can be brought into sight whole (its column below the width limit that clips a
    // text, its cell inside the screen and drawn).
    const auto& headings = document->table().rows[0];
    const auto& widths = document->columnWidths();
    ASSERT_GE(widths.size(), headings.size());
    EXPECT_NE(std::find(headings.begin(), headings.end(),
                        localized("share_report_offline_bp_diastolic_mmhg_title")),
              headings.end());
    auto page = preview->documentScrollView();
    ASSERT_GT(document->tableSize().width, page->bounds().size.width);
    const double screenWidth = platform::ui::Screen::main().bounds().size.width;
    double x = 0;
    for (size_t c = 0; c < headings.size(); ++c) {
      SCOPED_TRACE(headings[c]);
      const platform::ui::Rect heading(x, 0, widths[c], document->rowHeight());
      x += widths[c];
      EXPECT_LT(widths[c], platform::ui::DocumentPreviewView::maxColumnWidth) << "not clipped";
      // Scrolled into sight as a finger brings it there.
      page->scrollRectToVisible(heading, false);
      harness_->settle();
      const auto cell = document->convertRectTo(heading, nullptr);
      EXPECT_GE(cell.minX(), -0.5);
      EXPECT_LE(cell.maxX(), screenWidth + 0.5);
      auto picture = platform::ui::snapshotImage(1.0);
      ASSERT_TRUE(picture);
      int ink = 0;
      for (int py = static_cast<int>(cell.minY()) + 2; py < static_cast<int>(cell.maxY()) - 2; ++py)
        for (int px = static_cast<int>(cell.minX()) + 2; px < static_cast<int>(cell.maxX()) - 2;
             ++px)
          if (auto p = picture->pixel(px, py); p && p->red < 128 && p->green < 128 && p->blue < 128)
            ++ink;
      EXPECT_GT(ink, 10) << "the heading is drawn in its cell";
    }
    EXPECT_GT(page->contentOffset().x, 0) << "the last headings lie beyond the first page";
    EXPECT_TRUE(platform::ui::snapshot(pictures_ / "ShareReport-CsvPreview-ScrolledRight.png"));
  }
  vantaline::AppDelegate::current()->setOrientationLock(
      platform::ui::InterfaceOrientationMask::all);
  leaveFileInCleanUpFolder();
  ASSERT_TRUE(tapBarButton(localized("def_done")));
  EXPECT_FALSE(screen->presentedViewController());
  EXPECT_EQ(vantaline::AppDelegate::current()->orientationLock(),
            platform::ui::InterfaceOrientationMask::portrait);
  EXPECT_TRUE(cleanUpFolderIsEmpty());

  // Sending built on the phone (the button shows only for cloud users; the cloud state may change
  // while the screen is open) shares the file of the format built.
  screen->sendReport();
  ASSERT_TRUE(runUntil([&] { return presentedSheet() != nullptr; }, 30));
  auto csvPath = platform::ui::filePathFromURL(presentedSheet()->activityItems()[1].value);
  ASSERT_TRUE(csvPath);
  EXPECT_EQ(csvPath->extension(), ".csv");
  EXPECT_TRUE(fs::exists(*csvPath));
  presentedSheet()->finish(std::nullopt, true);
  harness_->settle();

  // A period without readings: the builder's no-data answer, nothing opens.
  typeDate(screen->startDateField, "01012023");
  typeDate(screen->endDateField, "01312023");
  ASSERT_TRUE(harness_->tap(screen->showReportButton));
  runUntil([] { return false; }, 5);
  EXPECT_EQ(alertMessage(), localized("share_report_offline_no_readings_dialog_error_message"));
  EXPECT_FALSE(screen->presentedViewController());
  EXPECT_FALSE(platform::ui::ActivityIndicatorOverlay::overlayOn(screen->view()));
  platform::ui::MessagePresenter::shared().hideAll();

  // The pressure history's share opens the screen for blood pressure alone.
  tab = historyTab();
  ASSERT_TRUE(tab);
  tab->historyCollectionView->userSelectItem({0, 0});
  runUntil([] { return false; }, 2);
  ASSERT_EQ(appTopScreen()->className(), "HistoryBPExtendedViewController");
  ASSERT_TRUE(tapBarButton(localized("def_menu_share")));
  auto pressureShare = shareScreen();
  ASSERT_TRUE(pressureShare);
  EXPECT_EQ(pressureShare->selectedShareType, vantaline::ShareType::BP);
  EXPECT_EQ(pressureShare->shareTypeList, std::vector<std::string>{"BP"});
  EXPECT_TRUE(pressureShare->bloodPressureCheckBox->checked());
  EXPECT_FALSE(pressureShare->weightCheckBox->checked());
  ASSERT_TRUE(harness_->tap(pressureShare->showReportButton));
  ASSERT_TRUE(runUntil(
      [&] {
        return std::dynamic_pointer_cast<vantaline::CustomShareSheet>(
                   pressureShare->presentedViewController()) != nullptr;
      },
      30));
  auto pressureSheet = std::dynamic_pointer_cast<vantaline::CustomShareSheet>(
      pressureShare->presentedViewController());
  auto pressurePath = platform::ui::filePathFromURL(pressureSheet->activityItems()[1].value);
  ASSERT_TRUE(pressurePath);
  const auto onlyPressure = readWorkbook(pressurePath->string());
  ASSERT_EQ(onlyPressure.size(), 1u);
  EXPECT_EQ(onlyPressure.front().name, localized("share_report_offline_bp_readings_title"));
  pressureSheet->finish(std::nullopt, false);
}

// The report of a period ends with its last day's last second, milliseconds included: a typed
// weight entered in that second (its seconds and milliseconds come from the phone's clock), a
// pressure reading moved a millisecond past a monitor's reading of the same second, a
// temperature and an oxygen reading at 23:59:59.500 are rows of the CSV file; the readings at the
// next day's midnight are not.
TEST_F(ShareReportRoadTest, TheReportKeepsTheReadingsOfItsLastDaysLastSecond) {
  platform::TimeZone::setDefault(platform::TimeZone::gmt());
  // A user who skipped the device choice opens on the dashboard.
  platform::UserDefaults::standard()->setBool(true, "deviceSelectionSkipStatus");
  launchSignedIn(false);
  // 12 November 2023, 23:59:59 UTC, and the next day's midnight.
  constexpr int64_t kLastSecond = 1699833599000;
  constexpr int64_t kMidnight = kLastSecond + 1000;
  struct Stored {
    int64_t at;
    int64_t systolic;
    double kilograms;
    double celsius;
    int64_t oxygen;
  };
  // A reading of the period's middle, two in its last second, one at the next day's midnight.
  const Stored stored[] = {{kLastSecond - 36 * 3600000, 121, 69.5, 36.5, 98},
                           {kLastSecond + 1, 131, 70.5, 36.6, 97},
                           {kLastSecond + 500, 132, 71.5, 36.7, 96},
                           {kMidnight, 141, 80.5, 38.1, 91}};
  for (const Stored& r : stored) {
    vantaline::BloodPressure pressure;
    pressure.setStartDate(r.at);
    pressure.setTimeZone("0");
    pressure.updateMeasurementLocalDate();
    pressure.setSystolic(r.systolic);
    pressure.setDiastolic(80);
    pressure.setPulse(64);
    // A note that a spreadsheet would take for a formula.
    if (r.systolic == 121)
      pressure.setNotes("=HYPERLINK(\"http://example.org\",\"after coffee\")");
    storeRecord(pressure);
    vantaline::Weight weight;
    weight.setStartDate(r.at);
    weight.setTimeZone("0");
    weight.setMeasurementLocalDate(r.at);
    weight.setMeasurement(r.kilograms);
    weight.setIsManual(true);
    storeRecord(weight);
    vantaline::Temperature temperature;
    temperature.setStartDate(r.at);
    temperature.setTimeZone("0");
    temperature.updateMeasurementLocalDate();
    temperature.setTemperatureInCelsius(r.celsius);
    storeRecord(temperature);
    vantaline::BloodOxygen oxygen;
    oxygen.setStartDate(r.at);
    oxygen.setTimeZone("0");
    oxygen.updateMeasurementLocalDate();
    oxygen.setOxygenLevel(r.oxygen);
    oxygen.setPulse(70);
    storeRecord(oxygen);
  }
  ASSERT_TRUE(historyTab());
  ASSERT_TRUE(tapBarButton(localized("def_menu_share")));
  auto screen = shareScreen();
  ASSERT_TRUE(screen);
  for (const char* vital : {"BP", "Weight", "Temperature", "Oxygen"})
    EXPECT_NE(std::find(screen->shareTypeList.begin(), screen->shareTypeList.end(), vital),
              screen->shareTypeList.end())
        << vital;
  typeDate(screen->startDateField, "11062023");
  typeDate(screen->endDateField, "11122023");
  EXPECT_EQ(screen->endDateField->text(), "11/12/2023");
  ASSERT_TRUE(harness_->tap(screen->sendFormatButtons[2]));
  ASSERT_EQ(screen->fileType, vantaline::FileType::csv);
  ASSERT_TRUE(harness_->tap(screen->showReportButton));
  ASSERT_TRUE(runUntil([&] { return screen->presentedViewController() != nullptr; }, 30));
  ASSERT_TRUE(screen->previewController);
  const auto document = screen->previewController->documentView();
  ASSERT_EQ(document->kind(), platform::ui::DocumentPreviewView::Kind::table);
  // The rows of readings (a date in the first cell), each as its date, time and value.
  std::vector<std::vector<std::string>> readings;
  for (const auto& row : document->table().rows)
    if (row.size() >= 3 && row[0].rfind("Nov ", 0) == 0)
      readings.push_back({row[0], row[1], row[2]});
  // Each sheet newest first; none of 13 November.
  std::vector<std::vector<std::string>> expected;
  for (const auto& [halfPast, justPast, middle] :
       {std::tuple{"132", "131", "121"}, std::tuple{"71.5", "70.5", "69.5"},
        std::tuple{"36.7", "36.6", "36.5"}, std::tuple{"96", "97", "98"}}) {
    expected.push_back({"Nov 12, 2023", "11:59 PM", halfPast});
    expected.push_back({"Nov 12, 2023", "11:59 PM", justPast});
    expected.push_back({"Nov 11, 2023", "11:59 AM", middle});
  }
  EXPECT_EQ(readings, expected);
  // The note stands in the file as text, marked so that no spreadsheet runs it.
  const auto noted = std::find_if(
      document->table().rows.begin(), document->table().rows.end(),
      [](const std::vector<std::string>& row) { return row.size() >= 6 && row[2] == "121"; });
  ASSERT_NE(noted, document->table().rows.end());
  EXPECT_EQ((*noted)[5], "'=HYPERLINK(\"http://example.org\",\"after coffee\")");
}

// A typed date with a slip (a day the month does not have) says so and holds the report back;
// the same date typed again as it should be gives the show-report button back, which shows the
// report at the first tap, without choosing the format again.
TEST_F(ShareReportRoadTest, ADateTypedAgainAfterASlipShowsTheReport) {
  platform::TimeZone::setDefault(platform::TimeZone::gmt());
  platform::UserDefaults::standard()->setBool(true, "deviceSelectionSkipStatus");
  launchSignedIn(false);
  vantaline::BloodPressure pressure;
  pressure.setStartDate(1699608900000);  // 10 November 2023, 09:35 UTC
  pressure.setTimeZone("0");
  pressure.updateMeasurementLocalDate();
  pressure.setSystolic(127);
  pressure.setDiastolic(83);
  pressure.setPulse(61);
  storeRecord(pressure);
  ASSERT_TRUE(historyTab());
  ASSERT_TRUE(tapBarButton(localized("def_menu_share")));
  auto screen = shareScreen();
  ASSERT_TRUE(screen);
  typeDate(screen->startDateField, "11312023");
  EXPECT_FALSE(screen->endDateErrorView->isHidden());
  EXPECT_EQ(screen->endDateErrorView->errorLabel->text(),
            localized("add_reading_re_enter_date_validation_message"));
  typeDate(screen->startDateField, "11062023");
  EXPECT_TRUE(screen->endDateErrorView->isHidden());
  EXPECT_EQ(screen->startDateField->text(), "11/06/2023");
  EXPECT_TRUE(screen->showReportButton->isEnabled());
  ASSERT_TRUE(harness_->tap(screen->showReportButton));
  ASSERT_TRUE(runUntil(
      [&] {
        return std::dynamic_pointer_cast<vantaline::CustomShareSheet>(
                   screen->presentedViewController()) != nullptr;
      },
      30));
  auto sheet =
      std::dynamic_pointer_cast<vantaline::CustomShareSheet>(screen->presentedViewController());
  ASSERT_EQ(sheet->activityItems().size(), 2u);
  auto path = platform::ui::filePathFromURL(sheet->activityItems()[1].value);
  ASSERT_TRUE(path);
  const auto sheets = readWorkbook(path->string());
  ASSERT_FALSE(sheets.empty());
  std::vector<std::string> cells;
  for (const auto& [reference, text] : sheets.front().cells)
    cells.push_back(text);
  EXPECT_NE(std::find(cells.begin(), cells.end(), "127"), cells.end());
  sheet->finish(std::nullopt, false);
}

// A cloud user in New York in winter: PDF by default, shown for at most 31 calendar days; showing
// asks the web service with the period and the phone's settings; e-mailing to another address
// takes a note first and keeps the address in the profile; a refusal and no network say why.
TEST_F(ShareReportRoadTest, ACloudUsersReportIsShownOrEmailedByTheWebService) {
  platform::TimeZone::setDefault(platform::TimeZone::create("America/New_York"));
  useOneUserCatalogue();
  addMonitor();
  launchSignedIn(true);
  transferThreeReadings();
  auto tab = historyTab();
  ASSERT_TRUE(tab);
  auto screen = openStandardShareScreen();
  ASSERT_TRUE(screen);
  EXPECT_EQ(screen->fileType, vantaline::FileType::pdf);
  EXPECT_EQ(eventCount("HISTORY_SHARE_REPORT_PDF_FORMAT_ACTION"), 1u);
  EXPECT_FALSE(screen->pdfView->isHidden());
  EXPECT_FALSE(screen->sendButton->isHidden());
  EXPECT_TRUE(screen->showReportButton->isEnabled()) << "31 calendar days";
  expectChoicesInOneGrid(*screen, screen->pdfView);
  EXPECT_TRUE(platform::ui::snapshot(pictures_ / "ShareReport-Cloud.png"));

  // One day more is 32 calendar days.
  typeDate(screen->startDateField, "10142023");
  EXPECT_FALSE(screen->showReportButton->isEnabled());
  typeDate(screen->startDateField, "10152023");
  EXPECT_TRUE(screen->showReportButton->isEnabled());

  // The start date's calendar opens on its month with that day marked white on blue, and only it.
  ASSERT_TRUE(harness_->tap(screen->startDateButton));
  harness_->settle();
  {
    auto calendar = std::dynamic_pointer_cast<vantaline::CalendarView>(
        platform::ui::MessagePresenter::shared().current());
    ASSERT_TRUE(calendar);
    EXPECT_EQ(calendar->monthLabel->text(), "October 2023");
    std::vector<std::string> marked;
    for (const auto& cell : calendar->calendarCollectionView->visibleCells()) {
      auto day = std::dynamic_pointer_cast<vantaline::DateCollectionCell>(cell);
      ASSERT_TRUE(day);
      if (day->dateLabel->backgroundColor() == vantaline::colorFromHexString("#0168B5", 1)) {
        marked.push_back(day->dateLabel->text());
        EXPECT_EQ(day->dateLabel->textColor(), vantaline::colorFromHexString("#FFFFFF", 1));
      }
    }
    EXPECT_EQ(marked, std::vector<std::string>{"15"});
    EXPECT_TRUE(platform::ui::snapshot(pictures_ / "ShareReport-StartDateCalendar.png"));
    platform::ui::MessagePresenter::shared().hideAll();
    harness_->settle();
  }

  // Show: the request as the service takes it, and the message that the report is on its way.
  standIn_->clearJournal();
  ASSERT_TRUE(harness_->tap(screen->showReportButton));
  ASSERT_TRUE(runUntil([] { return alertMessage().has_value(); }, 30));
  auto shown = bodies("/generate-mobile-report");
  ASSERT_EQ(shown.size(), 1u);
  // The New York winter offset, the paired monitor's name, no distance unit without watch
  // settings, no note and no recipient.
  auto golden = platform::files::readFile(platform::testing::fixturesFolder() /
                                          "ShareReportShowRequest.json");
  ASSERT_TRUE(golden);
  EXPECT_EQ(*platform::Json::serialize(Value(shown[0]), {.prettyPrinted = true}) + "\n",
            golden->toString());
  EXPECT_EQ(alertMessage(), localized("share_report_success_message_when_notification_on"));
  EXPECT_FALSE(platform::ui::ActivityIndicatorOverlay::overlayOn(screen->view()));
  platform::ui::MessagePresenter::shared().hideAll();
  auto settings = vantaline::UserAppSettings::find(kShareRoadEmail);
  ASSERT_TRUE(settings);
  vantaline::UserAppSettings quiet(settings->detachedCopy());
  quiet.setNotification(false);
  storeRecord(quiet);
  ASSERT_TRUE(harness_->tap(screen->showReportButton));
  ASSERT_TRUE(runUntil([] { return alertMessage().has_value(); }, 30));
  EXPECT_EQ(alertMessage(), localized("share_report_success_message_when_notification_off"));
  platform::ui::MessagePresenter::shared().hideAll();
  harness_->settle();

  // E-mailed to another address with a note: the note pop-up, 0.2 s, the request, 0.6 s, the
  // message; the address stays in the profile and goes up with it.
  // The recipient chosen, by its row or its button, is the one drawn chosen.
  {
    auto png = [](const std::optional<platform::graphics::Image>& image) {
      return image ? image->pngData().value() : platform::Data();
    };
    const auto chosen = png(platform::ui::imageNamed("RadioButtonSelect"));
    const auto notChosen = png(platform::ui::imageNamed("RadioButtonUnSelect"));
    const struct {
      std::shared_ptr<platform::ui::View> tapped;
      size_t drawnChosen;
    } choices[] = {{screen->sendToOtherView, 1},
                   {screen->sendToMeView, 0},
                   {screen->sendWhomButtons[0], 0},
                   {screen->sendWhomButtons[1], 1}};
    for (const auto& c : choices) {
      ASSERT_TRUE(harness_->tap(c.tapped));
      harness_->settle();
      for (size_t i = 0; i < 2; ++i)
        EXPECT_TRUE(png(screen->sendWhomButtons[i]->currentImage()) ==
                    (i == c.drawnChosen ? chosen : notChosen))
            << "after a tap on " << c.tapped->description() << ", recipient " << i
            << (i == c.drawnChosen ? " is not drawn chosen" : " is drawn chosen");
    }
  }
  EXPECT_FALSE(screen->emailField->isHidden());
  screen->emailField->setText("");
  {
    auto typed = harness_->type(screen->emailField, " friend@example.org ");
    ASSERT_TRUE(typed) << typed.error().description();
  }
  standIn_->clearJournal();
  // The note's Cancel closes it and sends nothing; the report can be e-mailed again.
  ASSERT_TRUE(harness_->tap(screen->sendButton));
  harness_->settle();
  {
    auto cancelled = std::dynamic_pointer_cast<vantaline::ShareReportNotesPopUpView>(
        platform::ui::MessagePresenter::shared().current());
    ASSERT_TRUE(cancelled && cancelled->cancelButton) << alertMessage().value_or("no alert");
    ASSERT_TRUE(harness_->tap(cancelled->cancelButton));
    harness_->settle();
    EXPECT_FALSE(platform::ui::MessagePresenter::shared().current()) << "the note is closed";
    EXPECT_TRUE(bodies("/generate-mobile-report").empty()) << "nothing sent";
  }
  ASSERT_TRUE(harness_->tap(screen->sendButton));
  harness_->settle();
  auto notes = std::dynamic_pointer_cast<vantaline::ShareReportNotesPopUpView>(
      platform::ui::MessagePresenter::shared().current());
  ASSERT_TRUE(notes) << alertMessage().value_or("no alert");
  EXPECT_EQ(notes->textLimitLabel->text(), "0/300");
  EXPECT_EQ(notes->messageTextLabel->text(),
            localized("registered_email_address") + "\n" + kShareRoadEmail);
  EXPECT_FALSE(notes->messageTextLabel->textIsCut());
  EXPECT_TRUE(platform::ui::snapshot(pictures_ / "ShareReport-NotesPopUp.png"));
  // A tap on the note takes the hint away.
  ASSERT_TRUE(harness_->tap(notes->notesTextView));
  EXPECT_TRUE(notes->messagePlaceholderLabel->isHidden());
  ASSERT_TRUE(notes->notesTextView->replaceCharacters({0, 0}, "  hi  "));
  EXPECT_EQ(notes->textLimitLabel->text(), "6/300");
  ASSERT_TRUE(harness_->tap(notes->positiveButton));
  harness_->advance(0.1);
  EXPECT_TRUE(bodies("/generate-mobile-report").empty()) << "not before 0.2 s";
  harness_->advance(0.2);
  ASSERT_TRUE(runUntil([this] { return !bodies("/generate-mobile-report").empty(); }, 10));
  const auto sent = bodies("/generate-mobile-report").front();
  EXPECT_EQ(sent.get("notes"), Value("hi"));
  EXPECT_EQ(sent.get("sendTo"), Value("friend@example.org"));
  EXPECT_FALSE(alertMessage()) << "the message waits 0.6 s";
  ASSERT_TRUE(runUntil([] { return alertMessage().has_value(); }, 5));
  EXPECT_EQ(alertMessage(), localized("share_report_success_message"));
  auto profile = vantaline::UserProfile::fetch(kShareRoadEmail);
  ASSERT_TRUE(profile);
  EXPECT_EQ(profile->shareEmail(), "friend@example.org");
  ASSERT_TRUE(runUntil(
      [this] {
        for (const auto& body : bodies("/user"))
          if (body.get("shareEmail") == Value("friend@example.org"))
            return true;
        return false;
      },
      60))
      << "the profile with the address goes up";
  platform::ui::MessagePresenter::shared().hideAll();
  harness_->settle();

  // Refused by the service: its error code's text; without a network: the no-connection text.
  standIn_->addFault("/generate-mobile-report",
                     sim::WebServiceStandIn::Fault::withStatus(
                         200, R"({"success":false,"errorCode":"INVALID_GRANT"})"));
  ASSERT_TRUE(harness_->tap(screen->showReportButton));
  ASSERT_TRUE(runUntil([] { return alertMessage().has_value(); }, 30));
  EXPECT_EQ(alertMessage(), localized("def_error_invalid_grant"));
  platform::ui::MessagePresenter::shared().hideAll();
  setOnline(false);
  ASSERT_TRUE(harness_->tap(screen->showReportButton));
  ASSERT_TRUE(runUntil([] { return alertMessage().has_value(); }, 30));
  EXPECT_EQ(alertMessage(), localized("def_error_no_internet"));
  EXPECT_FALSE(platform::ui::ActivityIndicatorOverlay::overlayOn(screen->view()));
  platform::ui::MessagePresenter::shared().hideAll();
  setOnline(true);
  harness_->settle();

  // Closing a success message leaves the screen 0.2 s later.
  ASSERT_TRUE(harness_->tap(screen->showReportButton));
  ASSERT_TRUE(runUntil([] { return alertMessage().has_value(); }, 30));
  auto alert = std::dynamic_pointer_cast<vantaline::CustomAlertView>(
      platform::ui::MessagePresenter::shared().current());
  ASSERT_TRUE(alert && alert->closeButton);
  ASSERT_TRUE(harness_->tap(alert->closeButton));
  runUntil([] { return false; }, 1);
  EXPECT_NE(appTopScreen(), screen);
}

// The options of a cloud user with health reports, from the History tab's Share: the standard
// report opens the share screen; the health report goes straight to its period only with a
// questionnaire, its family history and a condition, and a profile with a gender and a birth date.
TEST_F(ShareReportRoadTest, TheHealthReportAsksForWhatTheQuestionnaireLacks) {
  useOneUserCatalogue();
  addMonitor();
  launchSignedIn(true);
  transferThreeReadings();
  struct Case {
    const char* label;
    bool questionnaire;
    bool diseases;
    bool typedConditions;
    bool gender;
    bool birthDate;
    const char* shown;
  };
  const Case cases[] = {
      {"no questionnaire", false, true, false, true, true, "PremiumReportInfoViewController"},
      {"no condition", true, false, false, true, true, "PremiumReportInfoViewController"},
      {"no gender", true, true, false, false, true, "PremiumReportInfoViewController"},
      {"no birth date", true, true, false, true, false, "PremiumReportInfoViewController"},
      {"all answered", true, true, false, true, true, "PremiumReportSelectDateViewController"},
      {"only typed conditions", true, false, true, true, true,
       "PremiumReportSelectDateViewController"},
  };
  const auto openOptions = [&]() -> std::shared_ptr<vantaline::ShareReportOptionsViewController> {
    if (!historyTab() || !tapBarButton(localized("def_menu_share")))
      return nullptr;
    return std::dynamic_pointer_cast<vantaline::ShareReportOptionsViewController>(appTopScreen());
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    {
      auto database = platform::db::Database::open();
      ASSERT_TRUE(database && *database);
      ASSERT_TRUE((*database)->write([&] {
        for (const auto& stored : (*database)->objects<vantaline::UserQuestionnaire>())
          (*database)->remove(stored);
      }));
    }
    if (c.questionnaire) {
      vantaline::UserQuestionnaire questionnaire;
      questionnaire.setEmailAddress(kShareRoadEmail);
      questionnaire.set(vantaline::UserQuestionnaire::kGeneticCvd, Value("yes"));
      if (c.diseases)
        questionnaire.setListKeys(vantaline::UserQuestionnaire::kDiseasesList, {"diabetes"});
      if (c.typedConditions)
        questionnaire.setListKeys(vantaline::UserQuestionnaire::kOtherDiseasesList, {"Gout"});
      storeRecord(questionnaire);
    }
    auto profile = vantaline::UserProfile::fetch(kShareRoadEmail);
    ASSERT_TRUE(profile);
    vantaline::UserProfile changed(profile->detachedCopy());
    changed.setGender(c.gender ? "female" : "");
    changed.setDateOfBirth(c.birthDate ? "1980-05-06" : "");
    storeRecord(changed);
    auto options = openOptions();
    ASSERT_TRUE(options);
    EXPECT_EQ(options->standardReportButton->currentTitle(),
              localized("share_report_standard_report"));
    EXPECT_EQ(options->premiumReportButton->currentTitle(),
              localized("share_report_premium_report"));
    ASSERT_TRUE(harness_->tap(options->premiumReportButton));
    harness_->settle();
    EXPECT_EQ(appTopScreen()->className(), c.shown);
    EXPECT_EQ(eventCount("PREMIUM_REPORT_ACTION"), static_cast<size_t>(&c - cases + 1));
  }
  auto options = openOptions();
  ASSERT_TRUE(options);
  EXPECT_TRUE(platform::ui::snapshot(pictures_ / "ShareReportOptions.png"));
  EXPECT_EQ(options->spaceConstraints.front()->constant(), 24) << "a phone keeps the scene's";
  ASSERT_TRUE(harness_->tap(options->standardReportButton));
  harness_->settle();
  auto share = shareScreen();
  ASSERT_TRUE(share);
  EXPECT_EQ(share->selectedShareType, vantaline::ShareType::All);
  EXPECT_EQ(eventCount("STANDARD_REPORT_ACTION"), 1u);
}

// The choices of a cloud user's share screen on the phone and the tablet, in English, German
// (the longest format names) and Arabic: every vital, date, format and recipient on screen from
// the reading direction's leading side, each label whole, the formats and recipients in one grid;
// the PDF choice a tap away.
struct ShareReportLayoutCase {
  const char* profile;
  const char* language;
  double width;
  friend void PrintTo(const ShareReportLayoutCase& c, std::ostream* os) {
    *os << c.profile << ", " << c.language;
  }
};

class ShareReportLayoutTest : public ShareReportRoadTest,
                              public ::testing::WithParamInterface<ShareReportLayoutCase> {
 protected:
  void SetUp() override { startRoad(GetParam().profile); }
};

TEST_P(ShareReportLayoutTest, EveryChoiceStandsOnScreenFromTheLeadingSideAndReadsWhole) {
  const auto& c = GetParam();
  const bool rightToLeft = std::string(c.language) == "ar";
  platform::Locale::setPreferredLanguages(std::vector<std::string>{c.language});
  useOneUserCatalogue();
  addMonitor();
  launchSignedIn(true, c.language == std::string("en-US") ? "US" : "DE", c.language);
  transferThreeReadings();
  ASSERT_TRUE(historyTab());
  auto screen = openStandardShareScreen();
  ASSERT_TRUE(screen);
  ASSERT_EQ(screen->view()->bounds().width(), c.width);
  ASSERT_EQ(screen->xlsView->subviews().size(), 2u);
  const auto at = [](const std::shared_ptr<platform::ui::View>& view) {
    return view->convertRectTo(view->bounds(), nullptr);
  };
  // How far a view stands from the leading edge, and where its trailing edge is.
  const auto leading = [&](const std::shared_ptr<platform::ui::View>& view) {
    return rightToLeft ? c.width - at(view).maxX() : at(view).minX();
  };
  const auto trailing = [&](const std::shared_ptr<platform::ui::View>& view) {
    return rightToLeft ? c.width - at(view).minX() : at(view).maxX();
  };
  const auto expectWhole = [&](const std::shared_ptr<platform::ui::View>& row) {
    for (const auto& sub : row->subviews())
      if (auto label = std::dynamic_pointer_cast<platform::ui::Label>(sub)) {
        SCOPED_TRACE(label->text());
        EXPECT_FALSE(label->textIsCut());
        EXPECT_GE(at(label).minX(), at(row).minX());
        EXPECT_LE(at(label).maxX(), at(row).maxX());
      }
  };
  EXPECT_EQ(localized("share_report_format_excel"), rightToLeft ? "جدول Excel"
                                                    : c.language == std::string("de-DE")
                                                        ? "Excel-Tabelle"
                                                        : "Excel");
  for (const auto& row : {screen->bpView, screen->weightView}) {
    EXPECT_DOUBLE_EQ(leading(row), 16);
    EXPECT_DOUBLE_EQ(trailing(row), c.width - 16);
    EXPECT_DOUBLE_EQ(leading(row->subviews().front()), 16) << "the check box first";
    expectWhole(row);
  }
  const auto& dashes = screen->bloodPleasureDashView->layer()->sublayers();
  ASSERT_EQ(dashes.size(), 1u);
  EXPECT_DOUBLE_EQ(dashes.front()->frame.width(), c.width - 32) << "the dashes across the row";
  for (const auto& button : {screen->showReportButton, screen->sendButton}) {
    EXPECT_DOUBLE_EQ(leading(button), 16);
    EXPECT_DOUBLE_EQ(trailing(button), c.width - 16);
  }
  EXPECT_DOUBLE_EQ(leading(screen->startDateField), 16);
  EXPECT_DOUBLE_EQ(trailing(screen->endDateField), c.width - 16);
  EXPECT_DOUBLE_EQ(at(screen->startDateField).width(), at(screen->endDateField).width());
  EXPECT_DOUBLE_EQ(trailing(screen->startDateButton), trailing(screen->startDateField));
  EXPECT_DOUBLE_EQ(trailing(screen->endDateButton), trailing(screen->endDateField));

  const std::shared_ptr<platform::ui::View> formats[] = {screen->xlsView, screen->pdfView,
                                                         screen->csvView};
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const auto& row = formats[i];
    EXPECT_GE(leading(row), 16);
    EXPECT_LE(trailing(row), c.width - 16);
    if (i > 0) {
      EXPECT_GE(leading(row), trailing(formats[i - 1]) + 10) << "in reading order, apart";
    }
    EXPECT_DOUBLE_EQ(leading(row->subviews().front()), leading(row)) << "the radio button first";
    expectWhole(row);
  }
  EXPECT_DOUBLE_EQ(leading(screen->sendToMeView), leading(screen->xlsView));
  EXPECT_DOUBLE_EQ(leading(screen->sendToOtherView), leading(screen->pdfView));
  EXPECT_LE(trailing(screen->sendToMeView), leading(screen->sendToOtherView));
  expectWhole(screen->sendToMeView);
  expectWhole(screen->sendToOtherView);
  EXPECT_TRUE(platform::ui::snapshot(
      pictures_ / (std::string("ShareReport-Choices-") + c.profile + "-" + c.language + ".png")));

  // PDF is a cloud user's default: Excel, then PDF again, each by a tap on its radio button.
  ASSERT_TRUE(harness_->tap(screen->sendFormatButtons[0]));
  harness_->settle();
  EXPECT_EQ(screen->fileType, vantaline::FileType::xls);
  ASSERT_TRUE(harness_->tap(screen->sendFormatButtons[1]));
  harness_->settle();
  EXPECT_EQ(screen->fileType, vantaline::FileType::pdf);
}

INSTANTIATE_TEST_SUITE_P(ShareReport,
                         ShareReportLayoutTest,
                         ::testing::Values(ShareReportLayoutCase{"phone", "en-US", 375},
                                           ShareReportLayoutCase{"phone", "de-DE", 375},
                                           ShareReportLayoutCase{"phone", "ar", 375},
                                           ShareReportLayoutCase{"tablet", "en-US", 768},
                                           ShareReportLayoutCase{"tablet", "ar", 768}),
                         [](const auto& info) {
                           std::string name =
                               std::string(info.param.profile) + "_" + info.param.language;
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

}  // namespace
}  // namespace apptest
