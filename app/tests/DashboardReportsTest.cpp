// Report-ready notices on the launched app's dashboard (composition root, web-service stand-in on
// loopback, virtual clock): a tapped notice for a standard PDF brings the dashboard up, which
// fetches the file from the stand-in into Documents/StandardReport (emptying PremiumReport),
// clears the notice and previews it; Done resets the orientation lock; a second report replaces
// the first; other file types open the share-report screen or the period selection and keep the
// notice; addresses that are neither https nor the web service's are ignored; a failed download
// shows an error instead of a preview; the spreadsheet share sheet (subject, left-out activity,
// tablet anchor, StandardReport emptied when it finishes); the report-history answers.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analytics/WQNotifications.h"
#include "dashboard/DashboardViewController.h"
#include "data/DataManager.h"
#include "platform/app/ApplicationState.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/ActivityIndicatorOverlay.h"
#include "platform/ui/ActivityViewController.h"
#include "platform/ui/AppHarness.h"
#include "platform/ui/Application.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PreviewController.h"
#include "platform/ui/Screen.h"
#include "region/RegionSettingsManager.h"
#include "reports/CustomShareSheet.h"
#include "reports/PremiumReportViewModel.h"
#include "reports/ShareReportViewController.h"
#include "screen/RoutedScreens.h"
#include "shell/AppDelegate.h"
#include "shell/CompositionRoot.h"
#include "tabs/DashboardTabBarViewController.h"
#include "tests/AppTestSupport.h"
#include "ui/Localization.h"

namespace apptest {
namespace {

namespace fs = std::filesystem;
using vantaline::DashboardViewController;
using vantaline::localized;
using vantaline::ReportNotificationInfo;

// Drives the launched app through its dashboard and checks what report notices leave behind in
// files, on screen and in shared state. The fixture starts the app afresh for each test with a
// signed-in user, and the helpers look the dashboard up from the window's root at every call
// rather than caching it. Most tests send a notice through `handle`, which first makes it pending
// and then passes it on; others call the dashboard's download or response callbacks directly. The
// pending notice, the message presenter, the screen profile and the app delegate are process-wide,
// so teardown resets them. Assertions follow a run-loop settle wherever the result arrives later.
constexpr int64_t kReportFrom = 1'699'920'000'000;  // 2023-11-14
// Both bounds are milliseconds since 1970 at midnight UTC: the difference, 518'400'000, is exactly
// six days.
constexpr int64_t kReportTo = 1'700'438'400'000;    // 2023-11-20
constexpr const char* kStandardPdf = "%PDF-1.4\n% standard report\n";

class DashboardReportsTest : public ::testing::Test {
 protected:
  static constexpr const char* kEmail = "rhea.reports@example.org";

  void SetUp() override {
    harness_.emplace();
    // Fixes the language, since tests compare localized texts and look for month-first dates such
    // as 11/14/2023 in the share subject.
    platform::Locale::setPreferredLanguages(std::vector<std::string>{"en-US"});
    standIn_ = startStandIn();
    standIn_->setPicture("/reports/standard-7.pdf", kStandardPdf);
    standIn_->setPicture("/reports/premium-8.pdf", "%PDF-1.4\n% premium\n");
    signInAtStandIn(*standIn_, kEmail, "Report#Ready-38");
    markUserSignedIn(kEmail);
    vantaline::RegionSettingsManager::shared().saveCountrySelection(std::string("US"));
    vantaline::launchApplication();
    settleRunLoop(app());
    ASSERT_TRUE(vantaline::DataManager::shared().openDatabaseSynchronously());
    ASSERT_TRUE(dashboard());
  }
  void TearDown() override {
    platform::ui::Screen::main().apply(*platform::ui::DeviceProfile::named("phone"));
    platform::ui::MessagePresenter::shared().hideAll();
    vantaline::WQNotifications::shared().showPremiumReportHistoryScreen.reset();
    platform::RunLoop::main().runUntilIdle();
    platform::ui::Application::shared().setDelegate(nullptr);
    platform::Bundle::setResourceRoot({});
    standIn_.reset();
    harness_.reset();
  }
  platform::ui::AppHarness& app() { return *harness_; }

  // Gives the tab bar at the window's root. When the root is another screen, the dashboard is
  // first made the root and the run loop settled, so calling this can change what is on screen.
  // Null when there is no delegate or window, or when the root is still no tab bar.
  std::shared_ptr<vantaline::DashboardTabBarViewController> tabs() {
    auto delegate = vantaline::AppDelegate::current();
    if (!delegate || !delegate->window())
      return nullptr;
    if (!std::dynamic_pointer_cast<vantaline::DashboardTabBarViewController>(
            delegate->window()->rootViewController())) {
      vantaline::BaseViewController::showDashboardAsRoot();
      settleRunLoop(app(), 2);
    }
    return std::dynamic_pointer_cast<vantaline::DashboardTabBarViewController>(
        delegate->window()->rootViewController());
  }
  // Takes the first tab's navigation controller whichever tab is selected, so it still finds the
  // dashboard while another tab is in front.
  std::shared_ptr<platform::ui::NavigationController> dashboardNavigation() {
    auto bar = tabs();
    return bar ? std::dynamic_pointer_cast<platform::ui::NavigationController>(
                     bar->viewControllers().front())
               : nullptr;
  }
  // The dashboard is the bottom of the navigation stack, so it is found even with report screens
  // pushed on top of it.
  std::shared_ptr<DashboardViewController> dashboard() {
    auto navigation = dashboardNavigation();
    if (!navigation || navigation->viewControllers().empty())
      return nullptr;
    return std::dynamic_pointer_cast<DashboardViewController>(
        navigation->viewControllers().front());
  }
  ReportNotificationInfo notice(const std::string& path,
                                const std::string& fileType = "pdf",
                                const std::string& type = "600") const {
    ReportNotificationInfo info;
    info.reportEventType = ReportNotificationInfo::ReportType::standard;
    info.type = type;
    info.reportType = fileType;
    info.fromDate = kReportFrom;
    info.toDate = kReportTo;
    info.reportURL = standIn_->pictureURL(path);
    return info;
  }
  // The notice pending, then handled by the dashboard; the run loop settles with the download.
  void handle(const ReportNotificationInfo& info) {
    // The order matters: the dashboard does nothing with a notice while none is pending, so
    // handling it before this assignment would test nothing.
    vantaline::WQNotifications::shared().showPremiumReportHistoryScreen = info;
    dashboard()->handleReportReady(info);
    settleRunLoop(app(), 3);
  }
  std::shared_ptr<platform::ui::ViewController> presented() {
    return dashboard()->presentedViewController();
  }
  // Names only, in whatever order the directory yields them, so comparisons hold for at most one
  // file. The error code keeps a missing folder from throwing: it gives an empty list, the same as
  // an empty folder.
  static std::vector<std::string> filesIn(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ignored;
    for (const auto& entry :
         fs::directory_iterator(platform::Sandbox::documents() / folder, ignored))
      names.push_back(entry.path().filename().string());
    return names;
  }
  // Puts an old file in place so that a test can tell whether the folder was emptied. The
  // assertion ends only this helper on failure, not the calling test.
  static void putFile(const std::string& folder, const std::string& name) {
    ASSERT_TRUE(platform::files::writeTextAtomically(platform::Sandbox::documents() / folder / name,
                                                     "old"));
  }
  static vantaline::AppDelegate& delegate() { return *vantaline::AppDelegate::current(); }

  std::optional<platform::ui::AppHarness> harness_;
  std::unique_ptr<sim::WebServiceStandIn> standIn_;
};

TEST_F(DashboardReportsTest, ATappedNoticeFetchesTheStandardPdfAndPreviewsItUntilDone) {
  putFile("PremiumReport", "last-month.pdf");
  auto bar = tabs();
  ASSERT_TRUE(bar);
  // Leaves the dashboard tab first; otherwise the later check for index 0 would pass without the
  // notice having switched tabs.
  bar->setSelectedIndex(1);
  app().settle();
  const auto info = notice("/reports/standard-7.pdf");
  // Enters through the notification singleton, as a tap does, and leaves it to make the notice
  // pending, unlike `handle`, which calls the dashboard itself.
  vantaline::WQNotifications::shared().handleReportNotification(true, "Report ready", "", info);
  settleRunLoop(app(), 3);
  EXPECT_EQ(bar->selectedIndex(), 0u);

  // The expected name comes from the app's own function, so this checks that the download uses it
  // for the notice's period, not how the name is spelled.
  const std::string name =
      vantaline::PremiumReportViewModel::reportFileName(kReportFrom, kReportTo) + ".pdf";
  EXPECT_EQ(filesIn("StandardReport"), std::vector<std::string>{name});
  EXPECT_TRUE(filesIn("PremiumReport").empty()) << "emptied at every PDF download";
  auto bytes = platform::files::readText(platform::Sandbox::documents() / "StandardReport" / name);
  ASSERT_TRUE(bytes);
  EXPECT_EQ(*bytes, kStandardPdf);
  EXPECT_FALSE(vantaline::WQNotifications::shared().showPremiumReportHistoryScreen);
  EXPECT_FALSE(platform::ui::ActivityIndicatorOverlay::overlayOn(dashboard()->view()))
      << "the indicator stopped";

  auto navigation = std::dynamic_pointer_cast<platform::ui::NavigationController>(presented());
  ASSERT_TRUE(navigation);
  EXPECT_EQ(navigation->modalPresentationStyle, platform::ui::ModalPresentationStyle::fullScreen);
  auto preview = dashboard()->previewController;
  EXPECT_EQ(navigation->topViewController(), preview);
  EXPECT_EQ(preview->title(), localized("share_report_standard_report"));
  ASSERT_EQ(preview->previewItems().size(), 1u);
  EXPECT_EQ(preview->previewItems()[0].filename(), name);
  EXPECT_EQ(preview->items()[0]->previewItemTitle(), localized("share_report_standard_report"));
  EXPECT_EQ(dashboard()->previewURL,
            platform::ui::fileURLForPath(platform::Sandbox::documents() / "StandardReport" / name));

  // Landscape is set on purpose: only a lock that differs from portrait beforehand shows that Done
  // reset it.
  delegate().setOrientationLock(platform::ui::InterfaceOrientationMask::landscape);
  auto done = preview->navigationItem().leftBarButtonItem();
  ASSERT_TRUE(done);
  EXPECT_EQ(done->title, localized("def_done"));
  done->action(*done);
  settleRunLoop(app(), 1);
  EXPECT_FALSE(presented());
  EXPECT_EQ(delegate().orientationLock(), platform::ui::InterfaceOrientationMask::portrait);
}

// Both rounds run on the same launched app, so the second proves that the preview, its title and
// its folder are not left over from the first.
TEST_F(DashboardReportsTest, ASecondReportReplacesTheFirstAndDoneResetsTheLockEachTime) {
  for (const auto& [path, premium] : std::vector<std::pair<std::string, bool>>{
           {"/reports/standard-7.pdf", false}, {"/reports/premium-8.pdf", true}}) {
    SCOPED_TRACE(path);
    auto info = notice(path);
    // Only the event type changes; file type and `type` stay the same, so title and folder must
    // follow from this field alone.
    if (premium)
      info.reportEventType = ReportNotificationInfo::ReportType::premium;
    handle(info);
    auto preview = dashboard()->previewController;
    auto navigation = std::dynamic_pointer_cast<platform::ui::NavigationController>(presented());
    ASSERT_TRUE(navigation);
    EXPECT_EQ(navigation->topViewController(), preview);
    EXPECT_EQ(preview->title(),
              localized(premium ? "def_premium_reports" : "share_report_standard_report"));
    ASSERT_EQ(preview->previewItems().size(), 1u);
    EXPECT_EQ(preview->previewItems()[0].parent_path().filename(),
              premium ? "PremiumReport" : "StandardReport");
    delegate().setOrientationLock(platform::ui::InterfaceOrientationMask::landscape);
    // Calls the callback directly instead of pressing the bar button, which the previous test
    // covers.
    dashboard()->previewControllerWillDone();
    settleRunLoop(app(), 1);
    EXPECT_FALSE(presented());
    EXPECT_EQ(delegate().orientationLock(), platform::ui::InterfaceOrientationMask::portrait);
  }
}

TEST_F(DashboardReportsTest, OtherFileTypesOpenTheReportScreensOnTheirHistory) {
  // Pairs the notice's `type` with the class name of the screen expected directly above the
  // dashboard.
  struct Case {
    const char* type;
    const char* screen;
  };
  for (const Case& c : {Case{"600", "ShareReportViewController"},
                        Case{"400", "PremiumReportSelectDateViewController"}}) {
    SCOPED_TRACE(c.type);
    handle(notice("/reports/standard-7.pdf", "xls", c.type));
    auto navigation = dashboardNavigation();
    ASSERT_TRUE(navigation->topViewController());
    // Both screens open their report history on top at once.
    const auto& stack = navigation->viewControllers();
    // The dashboard is at index 0, the report screen at 1 and its history above that, which makes
    // at least three; the check also guards the access to `stack[1]`.
    ASSERT_GE(stack.size(), 3u);
    EXPECT_EQ(stack[1]->className(), c.screen);
    EXPECT_EQ(navigation->topViewController()->className(), "ReportHistoryViewController");
    // The cast succeeds only for type 600; for 400 the other screen is in this place and these two
    // checks are skipped.
    if (auto share = std::dynamic_pointer_cast<vantaline::ShareReportViewController>(stack[1])) {
      EXPECT_EQ(share->selectedShareType, vantaline::ShareType::All);
      EXPECT_TRUE(share->showHistory);
    }
    // The screen lets the dashboard's notice go one second after its report history opened.
    EXPECT_FALSE(vantaline::WQNotifications::shared().showPremiumReportHistoryScreen.has_value());
    EXPECT_FALSE(presented());
    EXPECT_TRUE(filesIn("StandardReport").empty()) << "nothing fetched";
    // Back to the dashboard alone, so that in the next round `stack[1]` is the newly opened screen
    // and not the one from this round.
    navigation->popToRootViewController(false);
    app().settle();
  }
}

TEST_F(DashboardReportsTest, OnlyHttpsOrTheWebServicesAddressIsFetched) {
  // Serves as a tripwire: a PDF download empties PremiumReport, so this file surviving shows that
  // no download was begun, not merely that no preview appeared.
  putFile("PremiumReport", "keep.pdf");
  for (const std::optional<std::string>& address :
       {std::optional<std::string>("ftp://x/r.pdf"),
        std::optional<std::string>("http://reports.example.org/r.pdf"),
        std::optional<std::string>("file:///etc/passwd"), std::optional<std::string>("not a url"),
        std::optional<std::string>()}) {
    SCOPED_TRACE(address.value_or("(none)"));
    auto info = notice("/reports/standard-7.pdf");
    // Replaces only the address of an otherwise valid notice, so the address is the sole reason
    // for it being ignored; the last case has none at all.
    info.reportURL = address;
    handle(info);
    EXPECT_FALSE(presented());
    EXPECT_TRUE(vantaline::WQNotifications::shared().showPremiumReportHistoryScreen);
    EXPECT_EQ(filesIn("PremiumReport"), std::vector<std::string>{"keep.pdf"});
    EXPECT_EQ(dashboardNavigation()->viewControllers().size(), 1u);
  }
  // Without a pending notice nothing happens either.
  vantaline::WQNotifications::shared().showPremiumReportHistoryScreen.reset();
  // The address here is one the dashboard would fetch, so the missing pending notice alone must
  // stop it. `handle` can't be used, because it would set one.
  dashboard()->handleReportReady(notice("/reports/standard-7.pdf"));
  settleRunLoop(app(), 3);
  EXPECT_FALSE(presented());
  EXPECT_EQ(filesIn("PremiumReport"), std::vector<std::string>{"keep.pdf"});
}

TEST_F(DashboardReportsTest, AFailedDownloadShowsAnErrorInsteadOfTheTemporaryFolder) {
  // No file was registered under this path in `SetUp`, which is what makes the download fail.
  handle(notice("/reports/missing.pdf"));
  EXPECT_FALSE(presented());
  EXPECT_EQ(alertMessage(), localized("def_something_went_wrong"));
  EXPECT_FALSE(platform::ui::ActivityIndicatorOverlay::overlayOn(dashboard()->view()));
  EXPECT_TRUE(filesIn("StandardReport").empty());
}

TEST_F(DashboardReportsTest, ASpreadsheetGoesToTheShareSheetWhichEmptiesStandardReport) {
  for (bool tablet : {false, true}) {
    SCOPED_TRACE(tablet ? "tablet" : "phone");
    // The profile must be applied before the sheet is presented, since the popover anchor is
    // expected only on the tablet.
    platform::ui::Screen::main().apply(
        *platform::ui::DeviceProfile::named(tablet ? "tablet" : "phone"));
    // Written anew in each round, because finishing the sheet empties the folder.
    putFile("StandardReport", "readings.xls");
    vantaline::DownloadedReportStatus status;
    status.fileType = "xls";
    status.folderName = "StandardReport";
    status.fromDate = kReportFrom;
    status.toDate = kReportTo;
    status.downloadedURL = platform::ui::fileURLForPath(platform::Sandbox::documents() /
                                                        "StandardReport" / "readings.xls");
    // Hands over a finished download directly; nothing is fetched, so the status must name a file
    // that already exists.
    dashboard()->reportDownloaded(status);
    settleRunLoop(app(), 1);
    auto sheet = std::dynamic_pointer_cast<vantaline::CustomShareSheet>(presented());
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->activityItems(), (std::vector<platform::ui::ActivityItem>{
                                          platform::ui::ActivityItem::text(""),
                                          platform::ui::ActivityItem::url(status.downloadedURL)}));
    EXPECT_TRUE(sheet->applicationActivities().empty());
    const auto subject = sheet->valueForKey("Subject");
    ASSERT_TRUE(subject);
    EXPECT_NE(subject->find("11/14/2023"), std::string::npos) << *subject;
    EXPECT_NE(subject->find("11/20/2023"), std::string::npos) << *subject;
    EXPECT_EQ(sheet->excludedActivityTypes,
              std::vector<std::string>{platform::ui::ActivityType::addToReadingList});
    if (tablet) {
      ASSERT_TRUE(sheet->popoverAnchor);
      const auto bounds = platform::ui::Screen::main().bounds();
      EXPECT_EQ(sheet->popoverAnchor->sourceView.lock(), dashboard()->view());
      // An empty rectangle at the middle of the screen: bounds of 800 by 600 would give the point
      // 400, 300. With no arrow directions permitted, the popover points at nothing.
      EXPECT_EQ(sheet->popoverAnchor->sourceRect,
                platform::ui::Rect(bounds.size.width / 2, bounds.size.height / 2, 0, 0));
      EXPECT_EQ(sheet->popoverAnchor->permittedArrowDirections, 0u);
    } else {
      EXPECT_FALSE(sheet->popoverAnchor);
    }
    // Reports a sheet closed with no activity chosen and nothing completed, so the folder must be
    // emptied even when the user cancels.
    sheet->finish(std::nullopt, false);
    settleRunLoop(app(), 1);
    EXPECT_FALSE(presented());
    EXPECT_TRUE(filesIn("StandardReport").empty());
  }
}

// A call or a switch to another app takes the share sheet down; the dashboard stays as it was,
// and a sheet that is gone observes nothing.
TEST_F(DashboardReportsTest, TheShareSheetClosesWhenTheAppResignsActive) {
  putFile("StandardReport", "readings.xls");
  vantaline::DownloadedReportStatus status;
  status.fileType = "xls";
  status.folderName = "StandardReport";
  status.fromDate = kReportFrom;
  status.toDate = kReportTo;
  status.downloadedURL = platform::ui::fileURLForPath(platform::Sandbox::documents() /
                                                      "StandardReport" / "readings.xls");
  dashboard()->reportDownloaded(status);
  settleRunLoop(app(), 1);
  auto sheet = std::dynamic_pointer_cast<vantaline::CustomShareSheet>(presented());
  ASSERT_TRUE(sheet);
  // A raw address keeps the sheet's identity for the observer lookup after it is destroyed,
  // without keeping the sheet alive. It must not be dereferenced later.
  const void* address = sheet.get();
  const char* notice = platform::ApplicationState::willResignActiveNotification;
  EXPECT_TRUE(platform::NotificationCenter::defaultCenter().isObserving(address, notice));

  platform::ApplicationState::shared().resignActive();
  settleRunLoop(app(), 1);
  platform::ApplicationState::shared().becomeActive();
  settleRunLoop(app(), 1);
  EXPECT_FALSE(presented());
  EXPECT_EQ(dashboardNavigation()->topViewController(), dashboard());

  std::weak_ptr<vantaline::CustomShareSheet> weak = sheet;
  // Drops the test's own strong reference, without which the sheet could not expire. Expiry is
  // asserted before the observer check, so that check really concerns a destroyed sheet.
  sheet.reset();
  settleRunLoop(app(), 1);
  ASSERT_TRUE(weak.expired());
  EXPECT_FALSE(platform::NotificationCenter::defaultCenter().isObserving(address, notice));
}

TEST_F(DashboardReportsTest, HistoryPagesAreSortedLatestFirstAndFailuresShowTheirText) {
  using platform::Array;
  using platform::Dictionary;
  using platform::Value;
  // Held across all the responses below, so the pages are expected to build up in this one model.
  auto model = dashboard()->reportHistoryViewModel;
  auto report = [](int64_t created) {
    return Value(Dictionary{{"createdDate", Value(created)}, {"name", Value("r")}});
  };
  // The first page arrives oldest first, 10 then 30, and the second brings 20. The expected 30,
  // 20, 10 therefore requires sorting across pages, not just appending or reversing.
  dashboard()->didReceiveReportList(Dictionary{{"success", Value(true)},
                                               {"nextpaginationKey", Value("page-2")},
                                               {"data", Value(Array{report(10), report(30)})}});
  EXPECT_EQ(model->nextPaginationKey, "page-2");
  dashboard()->didReceiveReportList(
      Dictionary{{"success", Value(true)}, {"data", Value(Array{report(20)})}});
  EXPECT_EQ(model->nextPaginationKey, "") << "a missing key means no further page";
  std::vector<int64_t> order;
  for (const auto& entry : model->premiumHistoryReportsList)
    order.push_back(entry.asDictionary()->get("createdDate").longLongValue());
  EXPECT_EQ(order, (std::vector<int64_t>{30, 20, 10}));

  // The failed response carries an entry on purpose: the count staying at 3 shows that its data is
  // ignored, not that there was none to add.
  dashboard()->didReceiveReportList(
      Dictionary{{"success", Value(false)}, {"data", Value(Array{report(40)})}});
  app().settle();
  EXPECT_EQ(model->premiumHistoryReportsList.size(), 3u) << "a failed page changes nothing";
  EXPECT_EQ(alertMessage(), localized("def_something_went_wrong"));
  // Clears the error, so that the next message read can only come from the resend response.
  platform::ui::MessagePresenter::shared().hideAll();

  dashboard()->didReceiveResendResponse(Dictionary{{"success", Value(true)}});
  app().settle();
  EXPECT_EQ(alertMessage(), localized("share_report_success_message"));
}

}  // namespace
}  // namespace apptest
