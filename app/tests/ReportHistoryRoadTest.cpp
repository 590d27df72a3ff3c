// The report history in the whole app as `vantaline` starts it: the composition root, the app
// delegate and its window, the web-service stand-in on loopback with the user's reports, the
// simulated radio and the virtual clock (2023-11-14 22:13:20 UTC, the phone in GMT); no app
// service is installed here. A cloud user opens it from the History tab's Share, over the share
// report screen's "previous reports" button.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analytics/AnalyticsClient.h"
#include "base/Authentication.h"
#include "data/DataManager.h"
#include "data/UserAppSettings.h"
#include "data/UserProfile.h"
#include "history/HistoryViewController.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/TimeZone.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/FontRegistry.h"
#include "platform/graphics/PdfContext.h"
#include "platform/ui/ActivityIndicatorOverlay.h"
#include "platform/ui/AppHarness.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PreviewController.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TextField.h"
#include "region/RegionSettingsManager.h"
#include "reports/CustomShareSheet.h"
#include "reports/EmailReportPopUpView.h"
#include "reports/ReportHistoryCell.h"
#include "reports/ReportHistoryViewController.h"
#include "reports/ShareReportOptionsViewController.h"
#include "reports/ShareReportViewController.h"
#include "shell/AppDelegate.h"
#include "shell/CompositionRoot.h"
#include "sim/radio/SimulatedRadio.h"
#include "tabs/DashboardTabBarViewController.h"
#include "tests/AppTestSupport.h"
#include "tests/PairingRoadSupport.h"
#include "tests/ReportRoadSupport.h"
#include "ui/ColorHelpers.h"
#include "ui/Localization.h"
#include "ui/ThemedLabels.h"

namespace apptest {
namespace {

namespace fs = std::filesystem;
using platform::Array;
using platform::Dictionary;
using platform::Value;
using vantaline::localized;
using vantaline::ReportHistoryCell;
using vantaline::ReportHistoryViewController;

constexpr const char* kHistoryRoadEmail = "history.road@example.org";

// The standard report the service keeps for r1: a one-page PDF as a user would receive it (a title
// naming its kind, the period and a table of readings), so its preview shows a real document.
constexpr const char* kHistoryRoadPdfTitle = "Standard report";
const std::string& historyRoadPdf() {
  static const std::string bytes = [] {
    namespace g = platform::graphics;
    const fs::path path = fs::temp_directory_path() / "vantaline-history-road-report.pdf";
    auto pdf = g::PdfContext::create(path, g::PdfContext::letter);
    if (!pdf)
      return std::string();
    (*pdf)->beginPage();
    auto& page = **pdf;
    const g::Font title = g::FontRegistry::shared().systemFont(24, g::SystemFontWeight::bold);
    const g::Font body = g::FontRegistry::shared().systemFont(12);
    const g::Color ink = g::Color::rgba(0.04, 0.12, 0.27);
    page.drawText(g::AttributedString(kHistoryRoadPdfTitle, g::TextAttributes(title, ink)),
                  g::Rect(54, 54, 504, 32));
    page.drawText(
        g::AttributedString("November 07, 2023 - November 14, 2023", g::TextAttributes(body, ink)),
        g::Rect(54, 92, 504, 18));
    const std::vector<std::vector<std::string>> rows = {
        {"Date", "Time", "Systolic (mmHg)", "Diastolic (mmHg)", "Pulse (bpm)"},
        {"Nov 14, 2023", "8:30 AM", "128", "82", "68"},
        {"Nov 13, 2023", "7:02 AM", "122", "80", "71"},
        {"Nov 12, 2023", "7:05 AM", "131", "86", "66"},
        {"Nov 10, 2023", "8:15 AM", "126", "84", "70"}};
    // Each column as wide as its widest text and a clear gap, the spare width shared out, so
    // that no heading runs into the next one.
    constexpr double kGap = 18;
    std::vector<double> widths(rows[0].size(), kGap);
    for (const auto& row : rows)
      for (size_t c = 0; c < row.size(); ++c)
        widths[c] =
            std::max(widths[c],
                     g::AttributedString(row[c], g::TextAttributes(body, ink)).size().width + kGap);
    double used = 0;
    for (const double w : widths)
      used += w;
    for (double& w : widths)
      w += std::max(0.0, 504 - 12 - used) / static_cast<double>(widths.size());
    for (size_t r = 0; r < rows.size(); ++r) {
      const double y = 132 + 24.0 * static_cast<double>(r);
      page.setFillColor(g::Color::white(r == 0 ? 0.9 : 0.97));
      page.fillRect(g::Rect(54, y, 504, 22));
      double x = 60;
      for (size_t c = 0; c < rows[r].size(); ++c) {
        page.drawText(g::AttributedString(rows[r][c], g::TextAttributes(body, ink)),
                      g::Rect(x, y + 4, widths[c] - kGap / 2, 16));
        x += widths[c];
      }
    }
    if (!page.close())
      return std::string();
    auto data = platform::files::readFile(path);
    return data ? data->toString() : std::string();
  }();
  return bytes;
}

Value historyRecord(const char* id,
                    int64_t created,
                    const char* fileType,
                    std::optional<std::string> status = std::nullopt) {
  // The week up to the day the report was asked for, as the share screen offers it.
  constexpr int64_t kDayMillis = 86'400'000;
  const int64_t toDate = created - created % kDayMillis;
  Dictionary record{{"reportId", Value(id)},
                    {"fromDate", Value(toDate - 7 * kDayMillis)},
                    {"toDate", Value(toDate)},
                    {"createdDate", Value(created)},
                    {"fileType", Value(fileType)}};
  if (status)
    record.set("status", Value(*status));
  return Value(record);
}

class ReportHistoryRoadTest : public ReportRoadTest {
 protected:
  void SetUp() override {
    startRoad();
    platform::TimeZone::setDefault(platform::TimeZone::gmt());
    markTutorialsSeen();
    // Past the device selection of a user without a device.
    platform::UserDefaults::standard()->setBool(true, "deviceSelectionSkipStatus");
    signInReportUser(kHistoryRoadEmail, "History#Road-175", true);
  }
  void TearDown() override {
    platform::ui::MessagePresenter::shared().hideAll();
    platform::RunLoop::main().runUntil([] { return false; }, std::chrono::seconds(60));
    platform::ui::Application::shared().setDelegate(nullptr);
    platform::TimeZone::setDefault(std::nullopt);
    standIn_.reset();
    harness_.reset();
  }
  void launch() {
    vantaline::launchApplication();
    settleRunLoop(*harness_);
  }
  bool runUntil(const std::function<bool()>& done, int seconds) {
    const bool reached = platform::RunLoop::main().runUntil(done, std::chrono::seconds(seconds));
    harness_->settle();
    return reached;
  }
  bool tapBarButton(const std::string& title) {
    auto navigation = appNavigation();
    if (!navigation)
      return false;
    auto bar = navigation->navigationBar();
    for (const auto& list : {bar->leftButtons(), bar->rightButtons()})
      for (const auto& button : list)
        if ((button->currentTitle() == title || button->accessibilityLabel == title) &&
            button->window()) {
          auto tapped = harness_->tap(button);
          EXPECT_TRUE(tapped) << (tapped ? "" : tapped.error().description());
          harness_->settle();
          return static_cast<bool>(tapped);
        }
    ADD_FAILURE() << "no bar button " << title << " on screen";
    return false;
  }
  // The History tab's Share, the standard report when the options come first, then the share
  // screen's previous reports.
  std::shared_ptr<ReportHistoryViewController> openFromHistoryTab() {
    auto bar = std::dynamic_pointer_cast<vantaline::DashboardTabBarViewController>(
        vantaline::AppDelegate::current()->window()->rootViewController());
    if (!bar) {
      auto root = vantaline::AppDelegate::current()->window()->rootViewController();
      ADD_FAILURE() << "root " << (root ? root->className() : "none") << " top "
                    << (appTopScreen() ? appTopScreen()->className() : "none");
      return nullptr;
    }
    const auto& tabs = bar->viewControllers();
    for (size_t i = 0; i < tabs.size(); ++i) {
      auto navigation = std::dynamic_pointer_cast<platform::ui::NavigationController>(tabs[i]);
      if (navigation && !navigation->viewControllers().empty() &&
          std::dynamic_pointer_cast<vantaline::HistoryViewController>(
              navigation->viewControllers().front())) {
        EXPECT_TRUE(bar->userSelectTab(i));
        break;
      }
    }
    harness_->settle();
    if (!tapBarButton(localized("def_menu_share"))) {
      ADD_FAILURE() << "no Share on " << (appTopScreen() ? appTopScreen()->className() : "none");
      return nullptr;
    }
    if (auto options = std::dynamic_pointer_cast<vantaline::ShareReportOptionsViewController>(
            appTopScreen())) {
      EXPECT_TRUE(harness_->tap(options->standardReportButton));
    }
    harness_->settle();
    if (!std::dynamic_pointer_cast<vantaline::ShareReportViewController>(appTopScreen()) ||
        !tapBarButton(localized("previous_report_title"))) {
      ADD_FAILURE() << "no previous reports on "
                    << (appTopScreen() ? appTopScreen()->className() : "none");
      return nullptr;
    }
    return std::dynamic_pointer_cast<ReportHistoryViewController>(appTopScreen());
  }
  std::vector<std::string> listedIds(const ReportHistoryViewController& screen) const {
    std::vector<std::string> ids;
    for (const auto& entry : screen.viewModel->premiumHistoryReportsList)
      ids.push_back(vantaline::ReportHistoryViewModel::reportId(entry));
    return ids;
  }
  std::shared_ptr<ReportHistoryCell> row(ReportHistoryViewController& screen, int index) {
    screen.reportHistoryTableView->scrollToRow(
        {0, index}, platform::ui::TableViewScrollPosition::middle, false);
    harness_->settle();
    return std::dynamic_pointer_cast<ReportHistoryCell>(
        screen.reportHistoryTableView->cellForRow({0, index}));
  }
  // The share of an icon button's inked pixels (opaque and not the row's white) near `ink`.
  static double inkShare(ReportHistoryCell& cell,
                         const platform::ui::Button& button,
                         platform::graphics::Color ink) {
    constexpr double kScale = 2;
    auto image = platform::ui::snapshotImage(cell, kScale);
    if (!image)
      return -1;
    const auto frame = button.convertRectTo(button.bounds(), &cell);
    const auto near = [](uint8_t drawn, double wanted) {
      return std::abs(drawn - wanted * 255) < 40;
    };
    int drawn = 0, inked = 0;
    for (int y = static_cast<int>(frame.minY() * kScale); y < frame.maxY() * kScale; ++y)
      for (int x = static_cast<int>(frame.minX() * kScale); x < frame.maxX() * kScale; ++x) {
        const auto pixel = image->pixel(x, y);
        if (!pixel || pixel->alpha < 200 ||
            (pixel->red > 240 && pixel->green > 240 && pixel->blue > 240))
          continue;
        ++drawn;
        if (near(pixel->red, ink.red) && near(pixel->green, ink.green) &&
            near(pixel->blue, ink.blue))
          ++inked;
      }
    return drawn == 0 ? 0 : static_cast<double>(inked) / drawn;
  }
  std::vector<sim::WebServiceStandIn::JournalEntry> requests(const std::string& path) const {
    std::vector<sim::WebServiceStandIn::JournalEntry> out;
    for (const auto& entry : standIn_->journal())
      if (entry.path == path)
        out.push_back(entry);
    return out;
  }
  static size_t eventCount(const std::string& name) {
    const auto events = vantaline::AnalyticsClient::shared().events();
    return static_cast<size_t>(std::count_if(
        events.begin(), events.end(), [&](const auto& event) { return event.name == name; }));
  }
  static fs::path documents(const std::string& name) {
    return platform::Sandbox::documents() / name;
  }
  static bool folderIsEmpty(const std::string& name) {
    std::error_code ignored;
    return fs::is_empty(documents(name), ignored);
  }
  static void putFile(const std::string& folder) {
    fs::create_directories(documents(folder));
    ASSERT_TRUE(platform::files::writeTextAtomically(documents(folder) / "old.pdf", "x"));
  }
  std::string headerText(ReportHistoryViewController& screen) {
    auto header = screen.reportHistoryTableView->headerViewForSection(0);
    if (!header || header->subviews().empty())
      return {};
    auto label = std::dynamic_pointer_cast<platform::ui::Label>(header->subviews().front());
    return label ? label->text() : std::string();
  }
};

// Pages of 3 and 2, newest first; the rows' statuses; e-mailing a report again, retrying a failed
// one; opening a PDF (preview), a spreadsheet (share sheet), and what cannot be opened.
TEST_F(ReportHistoryRoadTest, TheShareScreensHistoryPagesSendsAgainAndOpensReports) {
  standIn_->setReportHistory(kHistoryRoadEmail, "standard",
                             {Array{historyRecord("r1", 1'699'990'000'000, "pdf"),
                                    historyRecord("r2", 1'699'995'000'000, "xls", "QUEUE"),
                                    historyRecord("r3", 1'699'900'000'000, "pdf", "FAILED")},
                              Array{historyRecord("r4", 1'699'800'000'000, "pdf", "NODATA"),
                                    historyRecord("r5", 1'699'999'000'000, "csv")}});
  standIn_->setPicture("/reports/r1.pdf", historyRoadPdf());
  standIn_->setPicture("/reports/r2.xls", "xls bytes");
  standIn_->setReportAddress(kHistoryRoadEmail, "r1", standIn_->pictureURL("/reports/r1.pdf"));
  standIn_->setReportAddress(kHistoryRoadEmail, "r2", standIn_->pictureURL("/reports/r2.xls"));
  standIn_->setReportAddress(kHistoryRoadEmail, "r4", "ftp://x/r.pdf");
  standIn_->setReportAddress(kHistoryRoadEmail, "r5", standIn_->pictureURL("/reports/missing.csv"));
  launch();
  auto screen = openFromHistoryTab();
  ASSERT_TRUE(screen) << "the share screen's previous reports";
  EXPECT_EQ(screen->reportType, vantaline::ReportNotificationInfo::ReportType::standard);
  EXPECT_EQ(screen->title(), localized("def_standard_reports"));
  EXPECT_EQ(eventCount("PREVIOUS_REPORTS_ACTION"), 1u);

  // Row 0 of the first three asks for the second page; all five newest first.
  ASSERT_TRUE(
      runUntil([&] { return screen->viewModel->premiumHistoryReportsList.size() == 5; }, 30));
  const auto pages = requests("/premium-report");
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[0].queryItems.get("nextpaginationKey"), Value(""));
  EXPECT_EQ(pages[1].queryItems.get("nextpaginationKey"), Value("2"));
  for (const auto& page : pages)
    EXPECT_EQ(page.queryItems.get("type"), Value("standard"));
  EXPECT_EQ(listedIds(*screen), (std::vector<std::string>{"r5", "r2", "r1", "r3", "r4"}));
  EXPECT_EQ(headerText(*screen), localized("report_history_title"));
  // Each listed report covers days before it was made, as every report a user asks for does.
  for (const auto& report : screen->viewModel->premiumHistoryReportsList) {
    EXPECT_LE(report["toDate"].longLongValue(), report["createdDate"].longLongValue())
        << report["reportId"].stringValue();
  }
  EXPECT_FALSE(platform::ui::ActivityIndicatorOverlay::overlayOn(screen->view()));

  // What each row shows.
  auto pending = row(*screen, 1);
  ASSERT_TRUE(pending);
  EXPECT_FALSE(pending->reportEmailPendingLabel->isHidden());
  EXPECT_EQ(pending->reportEmailPendingLabel->text(), localized("def_report_shared"));
  EXPECT_TRUE(pending->reportFailedView->isHidden());
  auto finished = row(*screen, 2);
  ASSERT_TRUE(finished);
  EXPECT_EQ(finished->reportTitle->text(), "Nov 07, 2023 - Nov 14, 2023");
  EXPECT_EQ(finished->generatedDateLabel->text(), "Nov 14, 2023, 7:26 PM");
  EXPECT_TRUE(finished->reportEmailPendingLabel->isHidden());
  EXPECT_TRUE(finished->reportFailedView->isHidden());
  EXPECT_TRUE(row(*screen, 0)->upperLineLabel->isHidden() == false);
  EXPECT_TRUE(finished->upperLineLabel->isHidden());
  auto failed = row(*screen, 3);
  ASSERT_TRUE(failed);
  EXPECT_FALSE(failed->reportFailedView->isHidden());
  EXPECT_EQ(row(*screen, 4)->reportEmailPendingLabel->text(), localized("no_readings_label"));
  // Only the finished reports offer their file to e-mail or open; the pending, failed and empty
  // ones offer neither.
  for (int index : {0, 1, 2, 3, 4}) {
    SCOPED_TRACE(index);
    const bool finished = index == 0 || index == 2;
    EXPECT_EQ(row(*screen, index)->reportShareButton->isHidden(), !finished);
    EXPECT_EQ(row(*screen, index)->reportViewButton->isHidden(), !finished);
  }
  // Both icons of a finished row are drawn in the link blue, the spreadsheet's "Share" picture
  // (row 0) as much as the PDF's glyph (row 2).
  const auto blue = vantaline::colorFromHexString("#0168B5", 1);
  for (int index : {0, 2}) {
    SCOPED_TRACE(index);
    auto cell = row(*screen, index);
    ASSERT_TRUE(cell);
    EXPECT_GT(inkShare(*cell, *cell->reportShareButton, blue), 0.6) << "e-mail icon";
    EXPECT_GT(inkShare(*cell, *cell->reportViewButton, blue), 0.6) << "view icon";
  }
  // Back at the top of the list, the title header stands above row 0 on screen.
  screen->reportHistoryTableView->setContentOffset({0, 0});
  harness_->settle();
  auto header = screen->reportHistoryTableView->headerViewForSection(0);
  ASSERT_TRUE(header) << "the header is laid out at the top";
  const auto table = screen->reportHistoryTableView;
  const auto shownHeader = header->convertRectTo(header->bounds(), table.get());
  const auto visible = table->bounds();
  EXPECT_GE(shownHeader.origin.y, visible.origin.y);
  EXPECT_LE(shownHeader.origin.y + shownHeader.size.height, visible.origin.y + visible.size.height);
  EXPECT_DOUBLE_EQ(shownHeader.size.height, 50);
  const auto firstRow = table->cellForRow({0, 0});
  ASSERT_TRUE(firstRow);
  EXPECT_GE(firstRow->frame().origin.y, shownHeader.origin.y + shownHeader.size.height);
  EXPECT_TRUE(platform::ui::snapshot(pictures_ / "ReportHistory-Rows.png"));
  // Each row is as tall as what its status shows: the dates alone, the wrapped pending text in
  // full, or the failed box.
  EXPECT_DOUBLE_EQ(row(*screen, 0)->frame().size.height, 70);
  EXPECT_DOUBLE_EQ(row(*screen, 3)->frame().size.height, 120);
  // The failed box stands clear of the row's date line and ends inside the row.
  const auto failedRow = row(*screen, 3);
  const auto box = failedRow->reportFailedView->frame();
  const auto dates = failedRow->generatedDateLabel->frame();
  EXPECT_GE(box.origin.y - (dates.origin.y + dates.size.height), 8);
  EXPECT_LE(box.origin.y + box.size.height, failedRow->frame().size.height);
  const auto pendingRow = row(*screen, 1);
  const auto pendingText = pendingRow->reportEmailPendingLabel->frame();
  EXPECT_LE(pendingText.origin.y + pendingText.size.height, pendingRow->frame().size.height);
  EXPECT_GE(
      pendingText.size.height,
      pendingRow->reportEmailPendingLabel->sizeThatFits({pendingText.size.width, 1000}).height);

  // E-mail r1 again: an invalid address stays in the pop-up; a valid one is sent with the note,
  // without the blanks the keyboard's suggestion left around it.
  standIn_->clearJournal();
  ASSERT_TRUE(harness_->tap(row(*screen, 2)->reportShareButton));
  auto popUp = std::dynamic_pointer_cast<vantaline::EmailReportPopUpView>(
      platform::ui::MessagePresenter::shared().current());
  ASSERT_TRUE(popUp);
  EXPECT_EQ(popUp->popUpTitle->text(), localized("def_share_report"));
  EXPECT_EQ(popUp->positiveButton->currentTitle(), localized("share_report_send"));
  {
    auto typed = harness_->type(popUp->emailTextField, "friend@example");
    ASSERT_TRUE(typed) << typed.error().description();
  }
  ASSERT_TRUE(harness_->tap(popUp->positiveButton));
  EXPECT_EQ(popUp->errorLabel->text(), localized("def_invalid_email"));
  EXPECT_TRUE(requests("/premium-report/resend").empty());
  popUp->emailTextField->setText("");
  ASSERT_TRUE(harness_->type(popUp->emailTextField, " friend@example.org "));
  ASSERT_TRUE(harness_->type(popUp->addNoteTextField, "for Dr. Q"));
  ASSERT_TRUE(harness_->tap(popUp->positiveButton));
  ASSERT_TRUE(runUntil([] { return alertMessage().has_value(); }, 30));
  EXPECT_EQ(alertMessage(), localized("share_report_success_message"));
  EXPECT_NE(platform::ui::MessagePresenter::shared().current(), popUp) << "the pop-up is gone";
  auto resent = requests("/premium-report/resend");
  ASSERT_EQ(resent.size(), 1u);
  auto body = platform::Json::parse(resent[0].body);
  ASSERT_TRUE(body && body->asDictionary());
  EXPECT_EQ(body->asDictionary()->get("reportId"), Value("r1"));
  EXPECT_EQ(body->asDictionary()->get("sendTo"), Value("friend@example.org"));
  EXPECT_EQ(body->asDictionary()->get("notes"), Value("for Dr. Q"));
  EXPECT_EQ(body->asDictionary()->get("timeZone"), Value("0"));
  platform::ui::MessagePresenter::shared().hideAll();
  harness_->settle();

  // Retry r3 while a refreshed page puts another report in front of it: r3 is the one marked.
  standIn_->clearJournal();
  failed = row(*screen, 3);
  ASSERT_TRUE(failed);
  failed->reportRetryButton->sendActions(platform::ui::ControlEvent::touchUpInside);
  screen->viewModel->premiumHistoryReportsList.insert(
      screen->viewModel->premiumHistoryReportsList.begin(),
      historyRecord("r6", 1'700'000'000'000, "pdf", "QUEUE"));
  harness_->settle();
  EXPECT_EQ(screen->viewModel->premiumHistoryReportsList[4].asDictionary()->get("status"),
            Value("INPROGRESS"));
  EXPECT_EQ(screen->viewModel->premiumHistoryReportsList[3].asDictionary()->get("status"), Value())
      << "r1 is left as it was";
  ASSERT_TRUE(runUntil([] { return alertMessage().has_value(); }, 30));
  EXPECT_EQ(alertMessage(), localized("share_report_success_message"));
  resent = requests("/premium-report/resend");
  ASSERT_EQ(resent.size(), 1u);
  body = platform::Json::parse(resent[0].body);
  ASSERT_TRUE(body && body->asDictionary());
  EXPECT_EQ(body->asDictionary()->get("reportId"), Value("r3"));
  EXPECT_EQ(body->asDictionary()->get("sendTo"), Value(""));
  EXPECT_EQ(body->asDictionary()->get("notes"), Value(""));
  platform::ui::MessagePresenter::shared().hideAll();
  screen->viewModel->premiumHistoryReportsList.erase(
      screen->viewModel->premiumHistoryReportsList.begin());
  // Later every report is finished, so each row offers its file.
  for (auto& record : screen->viewModel->premiumHistoryReportsList) {
    auto finishedRecord = *record.asDictionary();
    finishedRecord.erase("status");
    record = Value(finishedRecord);
  }
  screen->reportHistoryTableView->reloadData();
  harness_->settle();

  // The PDF: fetched into StandardReport (PremiumReport emptied) and previewed; Done.
  putFile("PremiumReport");
  ASSERT_TRUE(harness_->tap(row(*screen, 2)->reportViewButton));
  ASSERT_TRUE(runUntil([&] { return screen->presentedViewController() != nullptr; }, 30));
  EXPECT_TRUE(folderIsEmpty("PremiumReport"));
  ASSERT_TRUE(screen->previewURL);
  auto pdfPath = platform::ui::filePathFromURL(*screen->previewURL);
  ASSERT_TRUE(pdfPath);
  EXPECT_EQ(pdfPath->parent_path(), documents("StandardReport"));
  EXPECT_EQ(pdfPath->extension(), ".pdf");
  EXPECT_EQ(platform::files::readFile(*pdfPath)->toString(), historyRoadPdf());
  // The preview shows the report's first page, not a blank page.
  const auto document = screen->previewController->documentView();
  ASSERT_EQ(document->kind(), platform::ui::DocumentPreviewView::Kind::pdf);
  ASSERT_TRUE(document->page());
  EXPECT_EQ(document->page()->size(), platform::graphics::PdfContext::letter);
  EXPECT_EQ(screen->previewController->title(), localized("share_report_standard_report"));
  EXPECT_EQ(localized("share_report_standard_report"), kHistoryRoadPdfTitle)
      << "the preview's title names the report the page shows";
  const auto& tabTitle = screen->previewController->tabBarItem().titleTextAttributes;
  ASSERT_TRUE(tabTitle.count(platform::ui::ControlState::normal));
  const auto& normal = tabTitle.at(platform::ui::ControlState::normal);
  ASSERT_TRUE(normal.font && normal.foregroundColor);
  EXPECT_EQ(normal.font->name(), "Lato-Regular");
  EXPECT_EQ(normal.font->pointSize(), 15);
  EXPECT_EQ(*normal.foregroundColor, vantaline::colorFromHexString("#0A1F44", 1));
  // The preview's bars title the report in the app's ink, "Lato-Regular" 15.
  ASSERT_TRUE(screen->previewController->navigationController());
  // One bar, the navigation controller's, with the app's "Done" alone on the left.
  harness_->settle();
  EXPECT_TRUE(screen->previewController->navigationBar()->isHidden());
  const auto bar = screen->previewController->navigationController()->navigationBar();
  EXPECT_EQ(bar->titleLabel()->text(), localized("share_report_standard_report"));
  EXPECT_EQ(bar->titleLabel()->font().name(), "Lato-Regular");
  EXPECT_EQ(bar->titleLabel()->font().pointSize(), 15);
  EXPECT_EQ(bar->titleLabel()->textColor(), vantaline::colorFromHexString("#0A1F44", 1));
  ASSERT_EQ(bar->leftButtons().size(), 1u);
  EXPECT_EQ(bar->leftButtons()[0]->currentTitle(), localized("def_done"));
  EXPECT_TRUE(bar->rightButtons().empty());
  EXPECT_TRUE(platform::ui::snapshot(pictures_ / "ReportHistory-Preview.png"));
  vantaline::AppDelegate::current()->setOrientationLock(
      platform::ui::InterfaceOrientationMask::all);
  ASSERT_TRUE(tapBarButton(localized("def_done")));
  runUntil([&] { return screen->presentedViewController() == nullptr; }, 5);
  EXPECT_FALSE(screen->presentedViewController());
  EXPECT_EQ(vantaline::AppDelegate::current()->orientationLock(),
            platform::ui::InterfaceOrientationMask::portrait);

  // The spreadsheet: the share sheet; StandardReport emptied when it finishes.
  ASSERT_TRUE(harness_->tap(row(*screen, 1)->reportViewButton));
  ASSERT_TRUE(runUntil([&] { return screen->presentedViewController() != nullptr; }, 30));
  auto sheet =
      std::dynamic_pointer_cast<vantaline::CustomShareSheet>(screen->presentedViewController());
  ASSERT_TRUE(sheet);
  ASSERT_EQ(sheet->activityItems().size(), 2u);
  auto xlsPath = platform::ui::filePathFromURL(sheet->activityItems()[1].value);
  ASSERT_TRUE(xlsPath);
  EXPECT_EQ(xlsPath->extension(), ".xls");
  EXPECT_TRUE(fs::exists(*xlsPath));
  EXPECT_EQ(sheet->valueForKey("Subject"), "Your health report from 11/07/2023 to 11/14/2023");
  sheet->finish(std::nullopt, true);
  harness_->settle();
  EXPECT_TRUE(folderIsEmpty("StandardReport"));

  // A file the service does not have, and an address that is not fetched: the error, nothing
  // opened; a report without an address says nothing.
  for (int index : {0, 4}) {
    SCOPED_TRACE(index);
    ASSERT_TRUE(harness_->tap(row(*screen, index)->reportViewButton));
    ASSERT_TRUE(runUntil([] { return alertMessage().has_value(); }, 30));
    EXPECT_EQ(alertMessage(), localized("def_something_went_wrong"));
    EXPECT_FALSE(screen->presentedViewController());
    platform::ui::MessagePresenter::shared().hideAll();
    harness_->settle();
  }
  standIn_->clearJournal();
  ASSERT_TRUE(harness_->tap(row(*screen, 3)->reportViewButton));
  ASSERT_TRUE(runUntil([&] { return !requests("/view-report").empty(); }, 30));
  runUntil([] { return false; }, 3);
  EXPECT_FALSE(alertMessage());
  EXPECT_FALSE(platform::ui::ActivityIndicatorOverlay::overlayOn(screen->view()));
  EXPECT_EQ(eventCount("VIEW_HISTORY_REPORT_ACTION"), 5u);
  EXPECT_EQ(eventCount("EMAIL_HISTORY_REPORT_ACTION"), 1u);
}

// No reports: the text in the middle, nothing to scroll. A report that becomes ready reloads the
// list from its first page, where the new report stands, whatever page was asked for last.
TEST_F(ReportHistoryRoadTest, AReadyReportReloadsFromTheFirstPage) {
  launch();
  auto screen = openFromHistoryTab();
  ASSERT_TRUE(screen);
  ASSERT_TRUE(runUntil([&] { return !screen->placeholderString.empty(); }, 30));
  EXPECT_EQ(headerText(*screen), localized("report_history_no_reports_found"));
  EXPECT_FALSE(screen->reportHistoryTableView->isScrollEnabled);
  EXPECT_TRUE(platform::ui::snapshot(pictures_ / "ReportHistory-Empty.png"));

  // A first page of ten (the second is not asked for while row 7 is out of sight), then a ready
  // report that stands first on the first page.
  const auto firstPage = [](const char* newest) {
    Array page{historyRecord(newest, 1'699'999'900'000, "pdf", "QUEUE")};
    for (int i = 1; i < 10; ++i)
      page.push_back(
          historyRecord(("old" + std::to_string(i)).c_str(), 1'699'000'000'000 + i, "pdf"));
    return page;
  };
  const Array secondPage{historyRecord("older1", 1'600'000'000'000, "pdf"),
                         historyRecord("older2", 1'600'000'000'001, "pdf")};
  standIn_->setReportHistory(kHistoryRoadEmail, "standard", {firstPage("new1"), secondPage});
  platform::NotificationCenter::defaultCenter().post("PremiumReportReadyNotificationReceived");
  ASSERT_TRUE(
      runUntil([&] { return screen->viewModel->premiumHistoryReportsList.size() == 10; }, 30));
  EXPECT_EQ(screen->viewModel->nextPaginationKey, "2");
  EXPECT_TRUE(screen->reportHistoryTableView->isScrollEnabled);

  standIn_->setReportHistory(kHistoryRoadEmail, "standard", {firstPage("new2"), secondPage});
  platform::NotificationCenter::defaultCenter().post("PremiumReportReadyNotificationReceived");
  ASSERT_TRUE(runUntil(
      [&] {
        return !screen->viewModel->premiumHistoryReportsList.empty() &&
               !platform::ui::ActivityIndicatorOverlay::overlayOn(screen->view());
      },
      30));
  ASSERT_FALSE(listedIds(*screen).empty());
  EXPECT_EQ(listedIds(*screen).front(), "new2");
  EXPECT_EQ(row(*screen, 0)->reportEmailPendingLabel->text(), localized("def_report_shared"));

  // A refused list keeps what is shown and says why.
  standIn_->addFault("/premium-report",
                     sim::WebServiceStandIn::Fault::withErrorCode("INVALID_GRANT"));
  platform::NotificationCenter::defaultCenter().post("PremiumReportReadyNotificationReceived");
  ASSERT_TRUE(runUntil([] { return alertMessage().has_value(); }, 30));
  EXPECT_EQ(alertMessage(), localized("def_error_invalid_grant"));
}

// A retry that the web service refuses, or that cannot reach it, leaves the row as it was: the
// failed box with its retry button, not the text of a report on its way; one it takes shows
// that text.
TEST_F(ReportHistoryRoadTest, ARefusedRetryLeavesTheReportFailed) {
  standIn_->setReportHistory(kHistoryRoadEmail, "standard",
                             {Array{historyRecord("r1", 1'699'990'000'000, "pdf", "FAILED")}});
  launch();
  auto screen = openFromHistoryTab();
  ASSERT_TRUE(screen);
  ASSERT_TRUE(
      runUntil([&] { return screen->viewModel->premiumHistoryReportsList.size() == 1; }, 30));
  const auto status = [&] {
    return screen->viewModel->premiumHistoryReportsList.front().asDictionary()->get("status");
  };
  struct Attempt {
    const char* what;
    bool online;
    std::optional<std::string> refusal;
    std::string message;
    Value status;
  };
  const Attempt attempts[] = {
      {"refused", true, "INVALID_GRANT", localized("def_error_invalid_grant"), Value("FAILED")},
      {"no network", false, std::nullopt, "", Value("FAILED")},
      {"taken", true, std::nullopt, localized("share_report_success_message"), Value("INPROGRESS")},
  };
  for (const Attempt& attempt : attempts) {
    SCOPED_TRACE(attempt.what);
    setOnline(attempt.online);
    if (attempt.refusal)
      standIn_->addFault("/premium-report/resend",
                         sim::WebServiceStandIn::Fault::withErrorCode(*attempt.refusal));
    auto failed = row(*screen, 0);
    ASSERT_TRUE(failed);
    ASSERT_FALSE(failed->reportFailedView->isHidden());
    ASSERT_TRUE(harness_->tap(failed->reportRetryButton));
    ASSERT_TRUE(runUntil([] { return alertMessage().has_value(); }, 30));
    if (!attempt.message.empty()) {
      EXPECT_EQ(alertMessage(), attempt.message);
    }
    platform::ui::MessagePresenter::shared().hideAll();
    harness_->settle();
    EXPECT_EQ(status(), attempt.status);
    const auto shown = row(*screen, 0);
    ASSERT_TRUE(shown);
    const bool pending = attempt.status == Value("INPROGRESS");
    EXPECT_EQ(shown->reportFailedView->isHidden(), pending);
    EXPECT_EQ(shown->reportEmailPendingLabel->isHidden(), !pending);
  }
  setOnline(true);
}

// Send tapped twice while the first request is on its way: the report is e-mailed once.
TEST_F(ReportHistoryRoadTest, SendTappedTwiceEmailsTheReportOnce) {
  standIn_->setReportHistory(kHistoryRoadEmail, "standard",
                             {Array{historyRecord("r1", 1'699'990'000'000, "pdf")}});
  launch();
  auto screen = openFromHistoryTab();
  ASSERT_TRUE(screen);
  ASSERT_TRUE(
      runUntil([&] { return screen->viewModel->premiumHistoryReportsList.size() == 1; }, 30));
  ASSERT_TRUE(harness_->tap(row(*screen, 0)->reportShareButton));
  auto popUp = std::dynamic_pointer_cast<vantaline::EmailReportPopUpView>(
      platform::ui::MessagePresenter::shared().current());
  ASSERT_TRUE(popUp);
  ASSERT_TRUE(harness_->type(popUp->emailTextField, "friend@example.org"));
  standIn_->addFault("/premium-report/resend", sim::WebServiceStandIn::Fault::held());
  ASSERT_TRUE(harness_->tap(popUp->positiveButton));
  standIn_->waitForHeld(1);
  auto again = harness_->tap(popUp->positiveButton);
  harness_->settle();
  standIn_->releaseHeld();
  ASSERT_TRUE(runUntil([] { return alertMessage().has_value(); }, 30));
  runUntil([] { return false; }, 2);
  EXPECT_EQ(requests("/premium-report/resend").size(), 1u) << (again ? "tapped" : "not tapped");
}

// A standard report opened from the history lies in Documents until the user's data is cleared
// (here when the web service ends the session): the next user of the phone finds none of it.
TEST_F(ReportHistoryRoadTest, AnEndedSessionTakesTheOpenedReportsAway) {
  standIn_->setReportHistory(kHistoryRoadEmail, "standard",
                             {Array{historyRecord("r1", 1'699'990'000'000, "pdf")}});
  standIn_->setPicture("/reports/r1.pdf", historyRoadPdf());
  standIn_->setReportAddress(kHistoryRoadEmail, "r1", standIn_->pictureURL("/reports/r1.pdf"));
  launch();
  auto screen = openFromHistoryTab();
  ASSERT_TRUE(screen);
  ASSERT_TRUE(
      runUntil([&] { return screen->viewModel->premiumHistoryReportsList.size() == 1; }, 30));
  ASSERT_TRUE(harness_->tap(row(*screen, 0)->reportViewButton));
  ASSERT_TRUE(runUntil([&] { return screen->presentedViewController() != nullptr; }, 30));
  ASSERT_TRUE(screen->previewURL);
  const auto opened = platform::ui::filePathFromURL(*screen->previewURL);
  ASSERT_TRUE(opened);
  EXPECT_EQ(opened->parent_path(), documents("StandardReport"));
  screen->previewControllerWillDone();
  harness_->settle();
  EXPECT_TRUE(fs::exists(*opened)) << "kept while the user is signed in";
  // What the web client posts when the service no longer accepts the user's session.
  platform::NotificationCenter::defaultCenter().post("forceLogoutUser");
  settleRunLoop(*harness_, 5);
  EXPECT_FALSE(vantaline::Authentication::isUserLoggedIn());
  EXPECT_FALSE(fs::exists(*opened));
}

// A report becomes ready while the next page is still on its way: the list reloads from its first
// page, and the late answer of the page asked for before the reload adds nothing of its own, so
// that scrolled to its end the list holds every report once, newest first.
TEST_F(ReportHistoryRoadTest, AReadyReportWhileAPageIsOnItsWayListsEveryReportOnce) {
  Array firstPage;
  std::vector<std::string> expected;
  for (int i = 0; i < 20; ++i) {
    expected.push_back("r" + std::to_string(i));
    firstPage.push_back(
        historyRecord(expected.back().c_str(), 1'699'990'000'000 - int64_t{i} * 3'600'000, "pdf"));
  }
  const Array secondPage{historyRecord("r20", 1'699'000'000'000, "pdf"),
                         historyRecord("r21", 1'698'990'000'000, "pdf")};
  expected.push_back("r20");
  expected.push_back("r21");
  standIn_->setReportHistory(kHistoryRoadEmail, "standard", {firstPage, secondPage});
  launch();
  auto screen = openFromHistoryTab();
  ASSERT_TRUE(screen);
  ASSERT_TRUE(
      runUntil([&] { return screen->viewModel->premiumHistoryReportsList.size() == 20; }, 30))
      << screen->viewModel->premiumHistoryReportsList.size();
  auto& table = *screen->reportHistoryTableView;
  const auto scrollToEnd = [&] {
    table.layoutIfNeeded();
    table.setContentOffset(
        {0, std::max(table.contentSize().height - table.bounds().height(), 0.0)});
    harness_->settle();
  };
  // The second page is asked for and its answer held back.
  standIn_->addFault("/premium-report", sim::WebServiceStandIn::Fault::held());
  scrollToEnd();
  standIn_->waitForHeld(1);
  // A report is ready: the list starts again from the first page, and the user scrolls down
  // to the second page again.
  platform::NotificationCenter::defaultCenter().post("PremiumReportReadyNotificationReceived");
  for (int i = 0; i < 30 && screen->viewModel->premiumHistoryReportsList.size() < 22; ++i) {
    runUntil([] { return false; }, 1);
    scrollToEnd();
  }
  // Now the answer asked for before the reload arrives.
  standIn_->releaseHeld();
  for (int i = 0; i < 5; ++i) {
    runUntil([] { return false; }, 1);
    scrollToEnd();
  }
  EXPECT_EQ(listedIds(*screen), expected);
}

// However the service cuts the history into pages (pages shorter than three reports too), the
// list scrolled to its end holds every report once, newest first.
class ReportHistoryPagingTest : public ReportHistoryRoadTest,
                                public ::testing::WithParamInterface<std::vector<int>> {};

TEST_P(ReportHistoryPagingTest, TheListScrolledToItsEndHoldsEveryReport) {
  std::vector<Array> pages;
  std::vector<std::string> expected;
  int made = 0;
  for (int size : GetParam()) {
    Array page;
    for (int k = 0; k < size; ++k, ++made) {
      expected.push_back("p" + std::to_string(made));
      page.push_back(historyRecord(expected.back().c_str(),
                                   1'699'990'000'000 - int64_t{made} * 3'600'000, "pdf"));
    }
    pages.push_back(page);
  }
  standIn_->setReportHistory(kHistoryRoadEmail, "standard", pages);
  launch();
  auto screen = openFromHistoryTab();
  ASSERT_TRUE(screen);
  auto& table = *screen->reportHistoryTableView;
  for (int i = 0; i < 50; ++i) {
    runUntil([] { return false; }, 1);
    table.layoutIfNeeded();
    table.setContentOffset(
        {0, std::max(table.contentSize().height - table.bounds().height(), 0.0)});
    harness_->settle();
    if (screen->viewModel->premiumHistoryReportsList.size() == expected.size())
      break;
  }
  runUntil([] { return false; }, 1);
  EXPECT_EQ(listedIds(*screen), expected);
  EXPECT_EQ(requests("/premium-report").size(), pages.size()) << "each page asked for once";
}

INSTANTIATE_TEST_SUITE_P(PageCuts,
                         ReportHistoryPagingTest,
                         ::testing::Values(std::vector<int>{1},
                                           std::vector<int>{1, 1},
                                           std::vector<int>{2, 1},
                                           std::vector<int>{2, 2, 2},
                                           std::vector<int>{3, 2},
                                           std::vector<int>{10, 10, 1}));

}  // namespace
}  // namespace apptest
