// The extended report in the app as `vantaline` starts it. A signed-in user who keeps data in the
// cloud and has no questionnaire opens "Premium Reports" from the more menu: the information
// screen shows the web service's texts with the app's name, the mandatory questions follow, then
// the report period of the last 30 days; Show asks the web service for the report and confirms it,
// a period past 31 days greys Show out while E-mail still sends, and the bar button opens the
// history of extended reports. A user without cloud data reads the information from the bundle. A
// returning user whose questionnaire lacks the family status is asked for it on at most two new
// period screens.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "account/AllowCloudUploadsViewController.h"
#include "account/PremiumReportMandatoryFieldViewController.h"
#include "data/UserAppSettings.h"
#include "data/UserProfile.h"
#include "data/UserQuestionnaire.h"
#include "history/CalendarView.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/TimeZone.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/ActivityIndicatorOverlay.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/CalendarMonthView.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/ScreenAudit.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include "reports/EmailReportPopUpView.h"
#include "reports/NonMandatoryCells.h"
#include "reports/PremiumReportNonMandatoryFieldViewController.h"
#include "reports/PremiumReportViewControllers.h"
#include "reports/QuestionnaireAnswerCells.h"
#include "reports/RandomQuestionsViewController.h"
#include "reports/ReportHistoryViewController.h"
#include "shell/AppDelegate.h"
#include "tabs/DashboardTabBarRoot.h"
#include "tabs/DashboardTabBarViewController.h"
#include "tabs/MenuViewController.h"
#include "tests/ReportRoadSupport.h"
#include "ui/ColorHelpers.h"
#include "ui/CustomDropDownPickerView.h"
#include "ui/DateHelpers.h"
#include "ui/DateTextField.h"
#include "ui/ErrorView.h"
#include "ui/Localization.h"
#include "ui/ShellServices.h"
#include "ui/SmallControls.h"

namespace apptest::premiumreportroad {
namespace {

using platform::Dictionary;
using platform::Value;
using platform::ui::IndexPath;
using vantaline::localized;
using Info = vantaline::PremiumReportInfoViewController;
using Period = vantaline::PremiumReportSelectDateViewController;
using Mandatory = vantaline::PremiumReportMandatoryFieldViewController;
using Texts = std::vector<std::string>;

// The one account of all these tests: launch stores the profile and the settings under it, and the
// second test looks its settings up by it.
constexpr const char* kEmail = "premium.road@example.org";

class PremiumReportRoadTest : public ReportRoadTest {
 protected:
  void SetUp() override {
    startRoad();
    // 14 November 2023, 17:13 in New York.
    platform::TimeZone::setDefault(platform::TimeZone::create("America/New_York"));
  }
  void TearDown() override {
    platform::ui::MessagePresenter::shared().hideAll();
    platform::RunLoop::main().runUntilIdle();
    platform::ui::Application::shared().setDelegate(nullptr);
    platform::Bundle::setResourceRoot({});
    platform::TimeZone::setDefault(std::nullopt);
    standIn_.reset();
    harness_.reset();
  }
  platform::ui::AppHarness& app() { return *harness_; }

  // The user's profile answers every personal question; notifications on.
  void launch(bool cloud, const std::string& country = "US") {
    signInReportUser(kEmail, "Premium#Road-183", cloud, country);
    auto profile = vantaline::UserProfile::fetch(kEmail);
    ASSERT_TRUE(profile);
    // The edits are made on a detached copy and reach the store only through storeRecord.
    vantaline::UserProfile whole(profile->detachedCopy());
    // With these personal details known, the mandatory step has just three questions left, and
    // answerTheMandatoryQuestions counts on that.
    whole.setGender("female");
    whole.setDateOfBirth("19800101");
    whole.setHeight("170");
    whole.setWeight("65");
    whole.setHeightUnit("cms");
    whole.setWeightUnit("kg");
    storeRecord(whole);
    vantaline::UserAppSettings settings;
    settings.setEmailAddress(kEmail);
    // Decides which confirmation a delivery shows: the text for notifications on. The typed-dates
    // test replaces this record to get the other one.
    settings.setNotification(true);
    settings.setIsSynced(true);
    storeRecord(settings);
    platform::UserDefaults::standard()->setBool(true, "deviceSelectionSkipStatus");
    markTutorialsSeen();
    // Comes after all the records and flags are stored, so the application starts on finished data
    // and no first-run step stands in front of the dashboard.
    vantaline::launchApplication();
    settleRunLoop(app());
  }
  static std::shared_ptr<platform::ui::ViewController> topScreen() { return innermostAppScreen(); }
  template <class Screen>
  static std::shared_ptr<Screen> top() {
    // Gives null when another kind of screen is on top, so callers assert the result and print
    // topName to show where the road really led.
    return std::dynamic_pointer_cast<Screen>(topScreen());
  }
  static std::string topName() {
    auto shown = topScreen();
    return shown ? shown->className() : "no screen";
  }
  // The more menu's entry of that title, tapped.
  void openFromTheMoreMenu(const std::string& title) {
    auto tabs = vantaline::dashboardTabBarRoot();
    ASSERT_TRUE(tabs && tabs->moreMenuButton);
    ASSERT_TRUE(app().tapAt(tabs->moreMenuButton, {10, 10}));
    settleRunLoop(app(), 2);
    // The menu is presented by the tab bar, so it is taken from there and not from the innermost
    // screen.
    auto menu =
        std::dynamic_pointer_cast<vantaline::MenuViewController>(tabs->presentedViewController());
    ASSERT_TRUE(menu);
    std::shared_ptr<vantaline::MenuCollectionViewCell> entry;
    auto& grid = *menu->menuCollectionView;
    // Looks through every section, since the entry's place in the grid is not fixed here. A cell
    // that is null or of another class fails the cast and is passed over.
    for (int s = 0; s < grid.numberOfSections(); ++s)
      for (int i = 0; i < grid.numberOfItemsInSection(s); ++i)
        if (auto cell = std::dynamic_pointer_cast<vantaline::MenuCollectionViewCell>(
                grid.cellForItem(IndexPath{s, i}));
            cell && cell->menuLabel && cell->menuLabel->text() == title)
          entry = cell;
    ASSERT_TRUE(entry) << "the more menu offers " << title;
    ASSERT_TRUE(app().tap(entry));
    settleRunLoop(app(), 3);
  }
  // The JSON bodies posted to exactly this path, in the order of the journal. Other methods are
  // left out, and so is a body that does not parse or is no dictionary; the size of the result is
  // therefore the number of well-formed posts since the journal was last cleared.
  std::vector<Dictionary> bodies(const std::string& path) const {
    std::vector<Dictionary> out;
    for (const auto& entry : standIn_->journal())
      if (entry.method == "POST" && entry.path == path)
        if (auto body = platform::Json::parse(entry.body); body && body->isDictionary())
          out.push_back(*body->asDictionary());
    return out;
  }
  // Counts by method and path alone and never looks at the body, which suits GET requests.
  size_t requests(const std::string& method, const std::string& path) const {
    size_t count = 0;
    for (const auto& entry : standIn_->journal())
      count += entry.method == method && entry.path == path ? 1 : 0;
    return count;
  }
  // Turns the main loop until the condition holds or the seconds are over, and settles the screen
  // in both cases. The result says whether the condition was met, so a caller must assert it; the
  // limit is an upper bound, not a fixed wait.
  bool runUntil(const std::function<bool()>& done, int seconds) {
    const bool reached = platform::RunLoop::main().runUntil(done, std::chrono::seconds(seconds));
    app().settle();
    return reached;
  }

  // The information screen's texts from top to bottom: the title row, the feature lines, the
  // footer's description and hint. A row of another kind, or a text out of sight or out of that
  // order on screen, stands as "?".
  static Texts infoTexts(Info& screen) {
    auto& table = *screen.premiumReportTableView;
    std::vector<std::shared_ptr<platform::ui::Label>> labels;
    for (int row = 0; row < table.numberOfRowsInSection(0); ++row) {
      auto cell = table.cellForRow(IndexPath{0, row});
      auto title = std::dynamic_pointer_cast<vantaline::PremiumReportTitleCell>(cell);
      auto line = std::dynamic_pointer_cast<vantaline::PremiumListCell>(cell);
      // The row decides which kind of cell is right: the first must be the title cell, all later
      // ones feature lines. Any other kind puts a null label in the list, which keeps its place
      // and comes out as "?".
      labels.push_back(row == 0 ? (title ? title->titleLabel : nullptr)
                                : (line ? line->titleLabel : nullptr));
    }
    auto footer = std::dynamic_pointer_cast<vantaline::PremiumDescriptionAndHintCell>(
        table.footerViewForSection(0));
    labels.push_back(footer ? footer->descriptionLabel : nullptr);
    labels.push_back(footer ? footer->hintLabel : nullptr);
    Texts out;
    // Starts under zero so that a label at the very top still counts as in order.
    double below = -1;
    for (const auto& label : labels) {
      const auto frame =
          label ? label->convertRectTo(label->bounds(), screen.view().get()) : platform::ui::Rect{};
      // A missing label has an empty frame and fails on its height. Positions are in the screen's
      // coordinates, so cells and footer can be compared: after a label that ends at 120, one
      // starting at 118 overlaps it and is reported as "?".
      const bool shown = label && !label->isHidden() && frame.size.height > 0 &&
                         frame.minY() >= below && frame.maxY() <= screen.view()->bounds().maxY();
      out.push_back(shown ? label->text() : "?");
      // Only a label in sight moves the mark; one that failed must not make the labels after it
      // fail too.
      if (shown)
        below = frame.maxY();
    }
    return out;
  }

  // The mandatory questions a profile with every personal detail leaves: ethnicity, "No"
  // conditions and the relatives' answer; then Next.
  void answerTheMandatoryQuestions(Mandatory& screen) {
    // The questions are answered from top to bottom. Ethnicity and relatives are drop-downs,
    // whereas the conditions are rows with a button, hence the different handling in between.
    pick(screen, Mandatory::ethnicity, 0);
    auto& table = *screen.premiumReportMandatoryQuestion;
    // The row is brought to the middle before it is asked for, because a table has cells only for
    // rows in sight and the tap needs one that is laid out.
    table.scrollToRow(IndexPath{Mandatory::conditions, 0},
                      platform::ui::TableViewScrollPosition::middle, false);
    app().settle();
    auto no = std::dynamic_pointer_cast<vantaline::DiseasesSelectionWithoutTextCell>(
        table.cellForRow(IndexPath{Mandatory::conditions, 0}));
    ASSERT_TRUE(no);
    ASSERT_TRUE(app().tap(no->selectedButton));
    app().settle();
    pick(screen, Mandatory::relatives, 1);
    // Next is not a row but the footer of the last section, so it has to be scrolled to as a
    // footer.
    auto next = std::dynamic_pointer_cast<vantaline::MandatoryNextButtonTableViewCell>(
        bring(table, Mandatory::end, true));
    ASSERT_TRUE(next);
    ASSERT_TRUE(app().tap(next->nextButton));
    settleRunLoop(app(), 3);
  }
  // The optional step that follows the mandatory one, gone through without an answer.
  void skipTheOptionalQuestions() {
    // The assertion makes sure the mandatory step was really left; a question still open there
    // would keep the old screen on top.
    auto optional = top<vantaline::PremiumReportNonMandatoryFieldViewController>();
    ASSERT_TRUE(optional) << topName();
    auto next = std::dynamic_pointer_cast<vantaline::NonMandatoryButtonTableViewCell>(
        bring(*optional->nonMandatoryQuestionTableView,
              vantaline::PremiumReportNonMandatoryFieldViewController::otherComplaints, true));
    ASSERT_TRUE(next);
    ASSERT_TRUE(app().tap(next->nextButton));
    settleRunLoop(app(), 3);
  }
  // Scrolls until the header (or footer) of the section is wholly in sight.
  std::shared_ptr<platform::ui::View> bring(platform::ui::TableView& list,
                                            int section,
                                            bool footer = false) {
    const double visible = list.bounds().size.height;
    // The largest offset the list can take, held at zero for content shorter than the list.
    const double end = std::max(0.0, list.contentSize().height - visible);
    // Moves down in steps of 60 points and stops at the end exactly: with 1000 points of content
    // and 450 in sight the offsets are 0, 60 and so on to 540, then 550.
    for (double y = 0;; y = std::min(end, y + 60)) {
      list.setContentOffset({0, y}, false);
      app().settle();
      auto view = footer ? list.footerViewForSection(section) : list.headerViewForSection(section);
      // The view's frame is in content coordinates, so it is measured against the offset. Half a
      // point of tolerance at either edge absorbs rounding.
      if (view && view->frame().origin.y >= y - 0.5 &&
          view->frame().origin.y + view->frame().size.height <= y + visible + 0.5)
        return view;
      // At the end of the list a header is returned even if it is not wholly in sight, or null if
      // there is none; a footer must have passed the check above. Without this exit the loop would
      // stay at the last offset for good.
      if (y >= end)
        return footer ? nullptr : view;
    }
  }
  void pick(Mandatory& screen, int section, int at) {
    // The question itself is a section header made from a drop-down cell, so it is fetched with
    // bring and not as a row.
    auto header = std::dynamic_pointer_cast<vantaline::NonMandatoryDropDownCell>(
        bring(*screen.premiumReportMandatoryQuestion, section));
    ASSERT_TRUE(header) << "section " << section;
    choose(header->dropDownArrowButton, at);
  }
  // Opens a drop-down's picker, picks the row and closes it.
  void choose(const std::shared_ptr<platform::ui::Button>& arrow, int at) {
    ASSERT_TRUE(app().tap(arrow));
    // Lets the picker's opening run its course before the picker is looked up; the same pause
    // after closing lets it leave, so that it does not cover the next tap.
    app().advance(0.5);
    auto picker = std::dynamic_pointer_cast<vantaline::CustomDropDownPickerView>(
        platform::ui::MessagePresenter::shared().current());
    ASSERT_TRUE(picker);
    ASSERT_TRUE(app().pickRow(picker->customSelectionPicker, at));
    picker->closeButtonAction();
    app().advance(0.5);
  }

  // Runs the date through the application's own formatting on a throwaway field, so the expected
  // text follows the same format as the one on screen.
  static std::string shownDate(platform::Date date) {
    platform::ui::TextField field;
    vantaline::setDisplayedDate(field, date);
    return field.text();
  }
  // Counts calendar days, not spans of 86400 seconds. New York leaves summer time on 5 November
  // 2023, inside the periods used here, and fixed spans would shift the time of day by an hour.
  static platform::Date daysBeforeNow(int days) {
    return *platform::Calendar::current().dateByAdding(platform::Calendar::Component::day, -days,
                                                       platform::Date::now());
  }
  // Compares with the exact colour of a Show button that is ready, so grey and any other shade
  // give false.
  static bool isGreen(const platform::ui::Button& button) {
    return button.backgroundColor() == vantaline::colorFromHexString("#009E6A", 1);
  }
  std::filesystem::path picture(const std::string& name) const {
    return pictures_ / ("PremiumReport-" + name + ".png");
  }
};

TEST_F(PremiumReportRoadTest, ACloudUserGoesFromTheInformationToAShownAndAnEmailedReport) {
  // A fault with status 200 serves as a prepared answer. It is set before the launch so that it is
  // in place whenever the information screen asks.
  standIn_->addFault("/static-contents", sim::WebServiceStandIn::Fault::withStatus(200, R"({
    "success": true,
    "data": {"mainHeader": "Your VELMO {AppName} health report",
             "subHeader1": "A few questions first",
             "subHeader1Content": "They take two minutes",
             "features": ["All your vitals", "Trends", "For your doctor"]}})"));
  launch(true);
  openFromTheMoreMenu(localized("Premium Reports"));
  auto info = top<Info>();
  ASSERT_TRUE(info) << topName();
  // Reached from the more menu, the screen has nothing to go back to. Opened through
  // openPremiumReportInfo, as a later test does, it does show a back button.
  EXPECT_FALSE(info->isBackButtonVisible) << "the root of its tab";
  EXPECT_EQ(info->title(), localized("def_premium_reports"));
  // The title is the served header after replacement: the word in front of the placeholder
  // disappears together with it, and a single name stands in their place.
  EXPECT_EQ(infoTexts(*info),
            (Texts{"Your Tandry health report", "All your vitals", "Trends", "For your doctor",
                   "A few questions first", "They take two minutes"}));
  // The features are marked as what the report holds, not drawn as boxes to tick.
  const auto box = platform::ui::imageNamed("CheckboxSelected");
  ASSERT_TRUE(box);
  // Images of different size are unlike at once; otherwise the first differing pixel decides.
  // Comparing pixels catches the same drawing even if it is loaded as another image object.
  auto samePixels = [](const platform::graphics::Image& a, const platform::graphics::Image& b) {
    if (a.pixelWidth() != b.pixelWidth() || a.pixelHeight() != b.pixelHeight())
      return false;
    for (int y = 0; y < a.pixelHeight(); ++y)
      for (int x = 0; x < a.pixelWidth(); ++x)
        if (a.pixel(x, y) != b.pixel(x, y))
          return false;
    return true;
  };
  auto& features = *info->premiumReportTableView;
  // Starts at 1 because row 0 is the title and has no mark.
  for (int row = 1; row < features.numberOfRowsInSection(0); ++row) {
    auto line = std::dynamic_pointer_cast<vantaline::PremiumListCell>(
        features.cellForRow(IndexPath{0, row}));
    ASSERT_TRUE(line && line->tickImageView && line->tickImageView->image()) << row;
    EXPECT_FALSE(samePixels(*line->tickImageView->image(), *box)) << row;
  }
  // Exactly one request: opening the screen must not load the texts twice. The loop below then
  // checks that request's query.
  ASSERT_EQ(requests("GET", "/static-contents"), 1u);
  for (const auto& entry : standIn_->journal())
    if (entry.path == "/static-contents") {
      EXPECT_EQ(entry.queryItems.get("type"), Value("premiumReport"));
      EXPECT_EQ(entry.queryItems.get("locale"), Value("en-US"));
      EXPECT_EQ(entry.queryItems.get("app"), Value("TDM"));
    }
  EXPECT_FALSE(platform::ui::ActivityIndicatorOverlay::overlayOn(info->view()));
  ASSERT_TRUE(platform::ui::snapshot(picture("Information")));

  ASSERT_TRUE(app().tap(info->nextInformationButton));
  settleRunLoop(app(), 2);
  auto mandatory = top<Mandatory>();
  ASSERT_TRUE(mandatory) << topName();
  answerTheMandatoryQuestions(*mandatory);
  skipTheOptionalQuestions();
  auto period = top<Period>();
  ASSERT_TRUE(period) << topName();
  // This user came through the questions just now, so the screen is in its first-time form; the
  // family status test meets the returning one.
  EXPECT_EQ(period->viewType, vantaline::ReportsViewType::firstTime);
  ASSERT_TRUE(period->cell);

  // The last 30 days, Show green and taking taps.
  EXPECT_EQ(period->cell->fromDateField->text(), shownDate(daysBeforeNow(30)));
  EXPECT_EQ(period->cell->toDateField->text(), shownDate(platform::Date::now()));
  EXPECT_TRUE(isGreen(*period->showReportButton));
  EXPECT_TRUE(period->showReportButton->isUserInteractionEnabled());
  EXPECT_EQ(period->showReportButton->currentTitle(), localized("premium_report_show_report"));
  EXPECT_EQ(period->emailButton->currentTitle(), localized("premium_report_show_email_report"));
  auto header = std::dynamic_pointer_cast<vantaline::PremiumDescriptionAndHintCell>(
      period->premiumDateSelectionTableView->headerViewForSection(0));
  ASSERT_TRUE(header);
  EXPECT_EQ(header->descriptionLabel->text(), localized("premium_report_date_range_title"));
  EXPECT_TRUE(header->hintLabel->isHidden());

  // Show: whole days of the period, no e-mail; the confirmation follows the notification setting.
  standIn_->clearJournal();
  ASSERT_TRUE(app().tap(period->showReportButton));
  ASSERT_TRUE(runUntil([] { return alertMessage().has_value(); }, 30));
  auto shown = bodies("/generate-mobile-report");
  ASSERT_EQ(shown.size(), 1u);
  // The period covers whole local days: 1697342400000 is 15 October 00:00 in New York, still on
  // summer time, and 1700024399000 is 14 November 23:59:59 on standard time. The offset sent,
  // -18000 seconds, is that of the last day, five hours behind UTC.
  const auto golden = platform::Json::parse(R"({
    "fromDate": 1697342400000,
    "toDate": 1700024399000,
    "timeZone": "-18000",
    "timeZoneName": "America/New_York",
    "report": "PREMIUM",
    "timeFormat": "h:mm a",
    "sendMail": 0,
    "app": "TDM",
    "locale": "en-US"
  })");
  ASSERT_TRUE(golden);
  // The whole body is compared, so a surplus field, such as an address on a report that is not
  // mailed, fails as well as a wrong one. Pretty printing makes the difference readable line by
  // line.
  EXPECT_EQ(platform::Json::serialize(Value(shown[0]), {.prettyPrinted = true}),
            platform::Json::serialize(*golden, {.prettyPrinted = true}));
  EXPECT_EQ(alertMessage(), localized("share_report_success_message_when_notification_on"));
  EXPECT_FALSE(platform::ui::ActivityIndicatorOverlay::overlayOn(period->view()));
  EXPECT_EQ(period->buttonClickedValue, "");
  // The confirmation has to go, or the next wait for an alert would be satisfied at once by this
  // old one.
  platform::ui::MessagePresenter::shared().hideAll();
  app().settle();

  // 40 days: Show grey with the hint under the dates, taking no taps; E-mail sends.
  period->cell->fromDateField->setText("");
  ASSERT_TRUE(app().type(period->cell->fromDateField, shownDate(daysBeforeNow(39))));
  app().settle();
  // Both ends count: from 6 October, 39 days back, to 14 November makes 40.
  EXPECT_EQ(period->viewModel->numberOfDays, 40);
  EXPECT_EQ(period->showReportButton->backgroundColor(),
            vantaline::colorFromHexString("#A9B0BD", 1));
  // A period that is too long only stops Show from taking taps. E-mail stays enabled, because the
  // limit concerns showing the report and not sending it.
  EXPECT_FALSE(period->showReportButton->isUserInteractionEnabled());
  EXPECT_TRUE(period->emailButton->isEnabled());
  EXPECT_TRUE(app().isShowingText(localized("premium_report_date_range_exceed_text")));
  {
    auto footer = std::dynamic_pointer_cast<vantaline::PremiumDescriptionAndHintCell>(
        period->premiumDateSelectionTableView->footerViewForSection(0));
    ASSERT_TRUE(footer);
    EXPECT_EQ(footer->hintLabel->text(), localized("premium_report_date_range_exceed_text"));
    EXPECT_EQ(footer->descriptionLabel->text(), "");
    const auto* screen = period->view().get();
    // Hint, date field and button lie in different parents, so their frames are converted to the
    // screen before their heights are compared.
    const auto hint = footer->hintLabel->convertRectTo(footer->hintLabel->bounds(), screen);
    const auto dates =
        period->cell->toDateField->convertRectTo(period->cell->toDateField->bounds(), screen);
    const auto show =
        period->showReportButton->convertRectTo(period->showReportButton->bounds(), screen);
    EXPECT_GT(hint.size.height, 0);
    EXPECT_GE(hint.minY(), dates.maxY()) << "the hint stands under the dates";
    EXPECT_LE(hint.maxY(), show.minY()) << "and over the show button";
  }
  ASSERT_TRUE(platform::ui::snapshot(picture("PeriodGrey")));
  standIn_->clearJournal();
  (void)app().tap(period->showReportButton);
  // Gives a request sent by mistake the time to reach the journal; without it the check for none
  // could pass too early.
  settleRunLoop(app(), 2);
  EXPECT_TRUE(bodies("/generate-mobile-report").empty()) << "a grey Show sends nothing";

  ASSERT_TRUE(app().tap(period->emailButton));
  app().settle();
  // The pop-up is shown through the message presenter and is not a screen of its own, so top would
  // not find it.
  auto popUp = std::dynamic_pointer_cast<vantaline::EmailReportPopUpView>(
      platform::ui::MessagePresenter::shared().current());
  ASSERT_TRUE(popUp);
  EXPECT_EQ(popUp->id, "PremiumReport");
  EXPECT_EQ(popUp->popUpTitle->text(), localized("premium_report_show_email_report"));
  // Both fields are a full 40-point box a finger can hit, the note under the address, both above
  // the send button.
  for (const auto& field : {popUp->emailTextField, popUp->addNoteTextField})
    EXPECT_DOUBLE_EQ(field->frame().size.height, 40) << field->accessibilityIdentifier;
  // At least 8 points lie between the two fields, which keeps a finger from hitting the wrong one.
  EXPECT_GE(popUp->addNoteTextField->frame().minY(), popUp->emailTextField->frame().maxY() + 8);
  EXPECT_LE(popUp->addNoteTextField->frame().maxY(), popUp->positiveButton->frame().minY());
  ASSERT_TRUE(platform::ui::snapshot(picture("EmailPopUp")));
  // The address as a keyboard leaves it, with blanks around it; Send tapped twice before the
  // answer: one report goes, to the address alone.
  ASSERT_TRUE(app().type(popUp->emailTextField, " doctor@example.org "));
  // The note has no blanks around it; only the address tests that they are taken off before
  // sending.
  ASSERT_TRUE(app().type(popUp->addNoteTextField, "before Monday"));
  ASSERT_TRUE(app().tap(popUp->positiveButton));
  (void)app().tap(popUp->positiveButton);
  ASSERT_TRUE(runUntil([] { return alertMessage().has_value(); }, 30));
  const auto emailed = bodies("/generate-mobile-report");
  // The second tap on Send must not produce a second report, even though the answer to the first
  // had not arrived yet.
  ASSERT_EQ(emailed.size(), 1u);
  EXPECT_EQ(emailed[0].get("sendMail"), Value(int64_t{1}));
  EXPECT_EQ(emailed[0].get("sendTo"), Value("doctor@example.org"));
  EXPECT_EQ(emailed[0].get("notes"), Value("before Monday"));
  // The e-mailed report covers the 40 days that Show refused, from the typed first day at local
  // midnight.
  EXPECT_EQ(emailed[0].get("fromDate"), Value(int64_t{1696564800000})) << "6 October, midnight";
  // Compared with the pop-up and not with null, since the confirmation may by now be the
  // presenter's current message.
  EXPECT_NE(platform::ui::MessagePresenter::shared().current(), popUp) << "the pop-up is gone";
  EXPECT_EQ(alertMessage(), localized("share_report_success_message_when_notification_on"));
  platform::ui::MessagePresenter::shared().hideAll();
  app().settle();

  // The earlier extended reports.
  auto item = period->navigationItem().rightBarButtonItem();
  // The bar button is drawn by a custom view, and that view is what takes the tap.
  ASSERT_TRUE(item && item->customView);
  ASSERT_TRUE(app().tap(item->customView));
  settleRunLoop(app(), 2);
  auto history = top<vantaline::ReportHistoryViewController>();
  ASSERT_TRUE(history) << topName();
  // The history screen takes a report type, and from here it must be set to the extended one.
  EXPECT_EQ(history->reportType, vantaline::ReportNotificationInfo::ReportType::premium);
}

// Typed dates: ten characters naming no day, a year before 1980 or a day to come are refused with
// both buttons off; nine characters change nothing; an emptied field stops a delivery; a refusal
// of the web service is shown; notifications off give their confirmation.
TEST_F(PremiumReportRoadTest, TypedDatesAreCheckedAndAFailedRequestIsShown) {
  launch(true);
  auto settings = vantaline::UserAppSettings::find(kEmail);
  ASSERT_TRUE(settings);
  // launch has switched notifications on, so the stored settings are replaced by a copy with them
  // off before any report is asked for.
  vantaline::UserAppSettings quiet(settings->detachedCopy());
  quiet.setNotification(false);
  storeRecord(quiet);
  // Pushes the period screen straight from its storyboard, without the information and the
  // questions, which play no part in this test.
  vantaline::BaseViewController::pushOnTopScreen(
      platform::ui::Storyboard::named("PremiumReport")
          ->instantiateViewController("PremiumReportSelectDateViewController"),
      false);
  settleRunLoop(app(), 1);
  auto period = top<Period>();
  ASSERT_TRUE(period && period->cell) << topName();
  const auto typeFirstDay = [&](const std::string& text) {
    // The field is fetched through the cell at every call, so it belongs to the cell the screen
    // holds at that moment.
    auto field = period->cell->fromDateField;
    field->setText("");
    ASSERT_TRUE(app().type(field, text));
    app().settle();
  };
  // Looked up anew at each use for the same reason.
  const auto error = [&] { return period->cell->dateErrorView; };

  // A first day picked in the calendar, which opens on the current first day.
  ASSERT_TRUE(app().tap(period->cell->fromDateButton));
  app().settle();
  // The calendar is shown through SwiftCustomMessage and not through the message presenter that
  // carries the alerts.
  auto calendar =
      std::dynamic_pointer_cast<vantaline::CalendarView>(vantaline::SwiftCustomMessage::current());
  ASSERT_TRUE(calendar);
  EXPECT_EQ(calendar->selectedDate, period->viewModel->startDate);
  // The grid's dates are starts of days, so the wanted day is cut to its start; with a time of day
  // in it no cell would match. It is 25 October, in the month the calendar opens on, so no paging
  // is needed.
  const auto picked = vantaline::startOfDay(daysBeforeNow(20));
  std::shared_ptr<platform::ui::CalendarDayCell> day;
  // A month's grid may also show days of its neighbours. Only a cell that belongs to the shown
  // month is accepted.
  for (const auto& shown : calendar->calendarCollectionView->visibleCells())
    if (shown->gridState() && shown->gridState()->date == picked &&
        shown->gridState()->dateBelongsTo == platform::ui::CalendarDateOwner::thisMonth)
      day = shown;
  ASSERT_TRUE(day);
  ASSERT_TRUE(app().tap(day));
  app().settle();
  EXPECT_FALSE(vantaline::SwiftCustomMessage::current()) << "the calendar is gone";
  EXPECT_EQ(period->cell->fromDateField->text(), shownDate(picked));
  // 25 October to 14 November, both ends counted.
  EXPECT_EQ(period->viewModel->numberOfDays, 21);
  EXPECT_TRUE(isGreen(*period->showReportButton));
  // Kept as the yardstick for the typed dates: a refused or unfinished text must leave this first
  // day in force.
  const auto before = period->viewModel->startDate;

  // Digits as typed on the keyboard; the field puts in the separators, so seven digits make nine
  // characters and eight make ten.
  struct Case {
    const char* digits;
    bool refused;
  };
  // Nine characters first: nothing happens, from a clean state.
  for (const Case& c : {Case{"0101202", false}, Case{"02312023", true}, Case{"12311979", true},
                        Case{"12312023", true}}) {
    // After the unfinished 01/01/202 come 31 February, a day in 1979, and 31 December 2023, which
    // is still ahead of the test's 14 November.
    typeFirstDay(c.digits);
    EXPECT_EQ(!error()->isHidden(), c.refused) << c.digits;
    EXPECT_EQ(!period->emailButton->isEnabled(), c.refused) << c.digits;
    // A refused date disables both buttons through isEnabled. That is separate from the limit of
    // days, which acts on Show alone through its user interaction.
    EXPECT_EQ(!period->showReportButton->isEnabled(), c.refused) << c.digits;
    if (c.refused) {
      EXPECT_EQ(error()->errorLabel->text(),
                localized("add_reading_re_enter_date_validation_message"));
    }
    EXPECT_EQ(period->viewModel->startDate, before) << "the period is as it was: " << c.digits;
  }
  // The first day of 1980 is taken; the last day moves to a year after it.
  typeFirstDay("01011980");
  // Also shows that a valid date clears the error left by the refused one before it and switches
  // the buttons on again.
  EXPECT_TRUE(error()->isHidden());
  EXPECT_TRUE(period->emailButton->isEnabled());
  // 1980 is a leap year, so 365 days after 1 January is 31 December and not the first day of 1981.
  EXPECT_EQ(period->cell->toDateField->text(), "12/31/1980");
  // A period of a year is far past the limit, so Show refuses taps although the dates themselves
  // are accepted.
  EXPECT_FALSE(period->showReportButton->isUserInteractionEnabled());

  // Blanks alone count as an empty field. Here the error comes from the tap on E-mail, and its
  // text asks for a date instead of asking for it again.
  typeFirstDay("   ");
  standIn_->clearJournal();
  ASSERT_TRUE(app().tap(period->emailButton));
  EXPECT_FALSE(error()->isHidden());
  EXPECT_EQ(error()->errorLabel->text(), localized("add_reading_enter_date_validation_message"));
  EXPECT_FALSE(platform::ui::MessagePresenter::shared().current()) << "no pop-up";

  // The last day stood at the end of 1980. Show takes taps again after this entry, so the last day
  // has moved along with the first and the period is short once more.
  typeFirstDay(shownDate(daysBeforeNow(5)));
  EXPECT_TRUE(period->showReportButton->isUserInteractionEnabled());
  // The fault serves a single request: the second tap further down gets the normal answer without
  // anything being taken back.
  standIn_->addFault("/generate-mobile-report",
                     sim::WebServiceStandIn::Fault::withErrorCode("PROCESSING_ERROR"));
  ASSERT_TRUE(app().tap(period->showReportButton));
  ASSERT_TRUE(runUntil([] { return alertMessage().has_value(); }, 30));
  // The wording of the refusal is left open; it only has to be some text and not the confirmation.
  EXPECT_NE(alertMessage(), localized("share_report_success_message_when_notification_off"));
  EXPECT_FALSE(alertMessage()->empty());
  // A failed request must take the activity overlay down too, or the screen would stay covered and
  // the second try could not be tapped.
  EXPECT_FALSE(platform::ui::ActivityIndicatorOverlay::overlayOn(period->view()));
  platform::ui::MessagePresenter::shared().hideAll();
  app().settle();
  // The same period is sent again with nothing typed in between, so a failure leaves the screen
  // ready for another try.
  ASSERT_TRUE(app().tap(period->showReportButton));
  ASSERT_TRUE(runUntil([] { return alertMessage().has_value(); }, 30));
  EXPECT_EQ(alertMessage(), localized("share_report_success_message_when_notification_off"));
}

TEST_F(PremiumReportRoadTest, AUserWithoutCloudDataReadsTheInformationFromTheBundle) {
  launch(false);
  vantaline::BaseViewController::openPremiumReportInfo();
  settleRunLoop(app(), 2);
  // The user is asked to allow cloud uploads on top of the information.
  EXPECT_EQ(topName(), "AllowCloudUploadsViewController");
  std::shared_ptr<Info> info;
  ASSERT_TRUE(topScreen()->navigationController());
  // The information screen lies under the request for cloud uploads on the same navigation stack,
  // so it is searched for there; top would give null.
  for (const auto& screen : topScreen()->navigationController()->viewControllers())
    if (auto found = std::dynamic_pointer_cast<Info>(screen))
      info = found;
  ASSERT_TRUE(info);
  EXPECT_TRUE(info->isBackButtonVisible);
  const std::string header = infoTexts(*info).front();
  // These texts come from the localized strings, and only the title carries the placeholder for
  // the application's name.
  EXPECT_EQ(
      infoTexts(*info),
      (Texts{vantaline::replacingAppNamePlaceholder(localized("premium_report_info_title")),
             localized("premium_report_feature_trends"),
             localized("premium_report_feature_summary"),
             localized("premium_report_feature_doctor"),
             localized("premium_report_info_description"), localized("premium_report_info_hint")}));
  EXPECT_NE(header.find("Tandry"), std::string::npos) << header;
  // Without cloud data the web service must not be asked at all, not merely have its answer
  // ignored.
  EXPECT_EQ(requests("GET", "/static-contents"), 0u);
  // Each feature stands in its box with the space a one-line feature has above and below it,
  // the one that wraps to two lines as well.
  auto& table = *info->premiumReportTableView;
  std::vector<double> above, below, heights;
  for (int row = 1; row < table.numberOfRowsInSection(0); ++row) {
    auto line =
        std::dynamic_pointer_cast<vantaline::PremiumListCell>(table.cellForRow(IndexPath{0, row}));
    ASSERT_TRUE(line && line->titleLabel && line->backView) << row;
    // Measures the text as drawn and not the label's bounds, because a label can be taller than
    // its text and would hide uneven space. The result is relative to the box behind the feature.
    const auto text =
        line->titleLabel->convertRectTo(line->titleLabel->drawnTextRect(), line->backView.get());
    above.push_back(text.minY());
    below.push_back(line->backView->bounds().size.height - text.maxY());
    heights.push_back(text.height());
  }
  ASSERT_FALSE(heights.empty());
  // Makes sure one feature really wraps: two lines are about twice as high as one, so 1.5
  // separates them clearly. If no feature wrapped, the check of the spaces would prove nothing
  // about two lines.
  EXPECT_GT(*std::max_element(heights.begin(), heights.end()),
            1.5 * *std::min_element(heights.begin(), heights.end()))
      << "a feature of two lines";
  for (size_t i = 0; i < heights.size(); ++i) {
    // The first feature gives the measure, and one point of difference is allowed for rounding.
    EXPECT_NEAR(above[i], above.front(), 1) << i;
    EXPECT_NEAR(below[i], below.front(), 1) << i;
  }
}

// The information opened from the dashboard, before the user chose any tab or side-menu entry:
// allowing cloud uploads rebuilds the tab bar on the dashboard's tab and opens no menu entry.
TEST_F(PremiumReportRoadTest, AllowingCloudUploadsBeforeAnyChoiceReturnsToTheDashboard) {
  launch(false);
  auto before = vantaline::dashboardTabBarRoot();
  ASSERT_TRUE(before);
  // Fixes the starting point: nothing has been chosen, so the dashboard's tab is still the
  // selected one.
  ASSERT_EQ(before->selectedIndex(), 0u);
  vantaline::BaseViewController::openPremiumReportInfo();
  settleRunLoop(app(), 2);
  auto allow = top<vantaline::AllowCloudUploadsViewController>();
  ASSERT_TRUE(allow) << topName();
  // The consent is given on the screen that came up by itself over the information.
  ASSERT_TRUE(app().tap(allow->allowCloudButton));
  settleRunLoop(app(), 5);
  ASSERT_FALSE(bodies("/user").empty());
  // The choice must also reach the web service, in the first upload of the user after the tap.
  EXPECT_EQ(bodies("/user").front()["cloudOpt"], Value(true));
  auto tabs = vantaline::dashboardTabBarRoot();
  ASSERT_TRUE(tabs);
  // The old tab bar is still held by `before`, so its address cannot be used again and unequal
  // pointers really mean a new object.
  EXPECT_NE(tabs, before) << "the tab bar is rebuilt";
  EXPECT_EQ(tabs->selectedIndex(), 0u);
  EXPECT_EQ(topName(), "DashboardViewController") << "no side-menu entry is opened";
}

// The family status asked on a new period screen: a skip keeps that screen from asking again, the
// next new screen asks once more and Done sends and stores the answer, and no screen asks after.
TEST_F(PremiumReportRoadTest, AReturningUserIsAskedTheFamilyStatusOnAtMostTwoScreens) {
  // A questionnaire complete except for familyStatus, the gap that makes the period screen ask.
  const Dictionary answered{{"ethnicity", Value("2")},
                            {"recommendedBloodPressure", Value("Don't know")},
                            {"geneticCvd", Value("no")},
                            {"cvdDisease", Value(platform::Array{Value("No")})},
                            {"education", Value("questionnaire_education_primary")},
                            {"jobDescription", Value("questionnaire_job_employed")},
                            {"chronicDisease", Value(platform::Array{Value("Gout")})}};
  launch(true);
  // Saved after the launch, when the user is signed in, and before the first period screen opens,
  // which looks at the stored questionnaire.
  ASSERT_TRUE(vantaline::UserQuestionnaire::save(answered));
  auto defaults = platform::UserDefaults::standard();
  // Each call opens a new period screen, and the limit of two questions is counted over such
  // screens.
  const auto openPeriod = [&] {
    vantaline::BaseViewController::openPremiumReport();
    settleRunLoop(app(), 2);
  };
  const auto question = [&] { return top<vantaline::RandomQuestionsViewController>(); };

  openPeriod();
  auto asked = question();
  ASSERT_TRUE(asked) << topName();
  EXPECT_EQ(asked->viewType, 1) << "the family status";
  // randomQuestions stands at 0 during the first question and at 1 during the second, so it
  // carries the count from one screen to the next. It lives in the user defaults, not in the
  // screen.
  EXPECT_EQ(defaults->objectForKey("randomQuestions"), Value(int64_t{0}));
  EXPECT_EQ(defaults->objectForKey("randomQuestionsIndex"), Value(int64_t{1}));
  ASSERT_TRUE(platform::ui::snapshot(picture("FollowUpQuestion")));
  ASSERT_TRUE(app().tap(asked->skipButton));
  settleRunLoop(app(), 2);
  auto first = top<Period>();
  ASSERT_TRUE(first) << topName();
  EXPECT_EQ(first->viewType, vantaline::ReportsViewType::returning);
  EXPECT_EQ(first->buttonClickedValue, "") << "this screen asks no more";
  // The index exists only while a question is under way; the skip removes it, whereas the count
  // stays.
  EXPECT_FALSE(defaults->objectForKey("randomQuestionsIndex").isPresent());
  // The returning title stands under the navigation bar's, apart from it.
  auto header = std::dynamic_pointer_cast<vantaline::PremiumDescriptionAndHintCell>(
      first->premiumDateSelectionTableView->headerViewForSection(0));
  ASSERT_TRUE(header);
  EXPECT_EQ(header->descriptionLabel->text(), localized("premium_report_returning_title"));
  EXPECT_TRUE(app().isShowingText(localized("premium_report_returning_title")));
  // Goes through all findings of the audit and rejects only overlapping texts; other kinds are not
  // judged here.
  for (const auto& finding : platform::ui::auditScreen())
    EXPECT_NE(platform::ui::auditKindName(finding.kind), "overlapping-text") << finding.view;
  ASSERT_TRUE(platform::ui::snapshot(picture("PeriodReturning")));

  openPeriod();
  asked = question();
  ASSERT_TRUE(asked) << topName();
  EXPECT_EQ(defaults->objectForKey("randomQuestions"), Value(int64_t{1}));
  auto cell = std::dynamic_pointer_cast<vantaline::NonMandatoryDropDownCell>(
      asked->rendomQuestionsTableView->cellForRow(IndexPath{0, 0}));
  ASSERT_TRUE(cell);
  // Takes the second entry of the list. Its stored form is not spelled out here; the test compares
  // what was sent with what was saved.
  choose(cell->dropDownArrowButton, 1);
  standIn_->clearJournal();
  ASSERT_TRUE(app().tap(asked->doneButton));
  settleRunLoop(app(), 3);
  // Done sends one upload, and it carries the whole questionnaire: the earlier answers must come
  // along unchanged, not just the new one.
  const auto uploads = bodies("/user");
  ASSERT_EQ(uploads.size(), 1u);
  const Value sent = uploads[0].get("questionnaire");
  ASSERT_TRUE(sent.isDictionary());
  // A missing answer and one that is no text both turn into the empty string, so a single check
  // covers them.
  const std::string family = sent.asDictionary()->get("familyStatus").stringOr("");
  EXPECT_FALSE(family.empty());
  EXPECT_EQ(sent.asDictionary()->get("ethnicity"), Value("2"));
  EXPECT_EQ(sent.asDictionary()->get("education"), Value("questionnaire_education_primary"));
  auto stored = vantaline::UserQuestionnaire::latest();
  // Two things can fail: the lookup itself, and the lookup finding no questionnaire. Both are
  // checked before the record is read.
  ASSERT_TRUE(stored && *stored);
  EXPECT_EQ((*stored)->familyStatus(), family);
  EXPECT_TRUE(top<Period>()) << topName();

  // Still without a family status, a third new screen asks nothing.
  ASSERT_TRUE(vantaline::UserQuestionnaire::save(answered));
  // The gap is open again, so that no question comes can only be due to the two already asked.
  openPeriod();
  EXPECT_TRUE(top<Period>()) << topName();
}

// Where the ethnicity is not asked, a questionnaire stored without one has been answered: the more
// menu's entry opens the report period, not the questions once more.
TEST_F(PremiumReportRoadTest, WithoutTheEthnicityAskedAStoredQuestionnaireLeadsToThePeriod) {
  // The country is the one thing that differs from the other cloud launches, and it is what takes
  // the ethnicity out of the questions.
  launch(true, "DE");
  // Every other answer is given, the family status too, so no follow-up question can come between
  // the menu and the period screen.
  ASSERT_TRUE(vantaline::UserQuestionnaire::save(
      {{"ethnicity", Value("")},
       {"recommendedBloodPressure", Value("120/80")},
       {"geneticCvd", Value("no")},
       {"cvdDisease", Value(platform::Array{Value("No")})},
       {"familyStatus", Value(localized("questionnaire_family_status_single"))},
       {"education", Value(localized("questionnaire_education_primary"))},
       {"jobDescription", Value(localized("questionnaire_job_retired"))},
       {"chronicDisease", Value(platform::Array{Value("def_no")})}}));
  // Goes through the menu on purpose: the same entry led a user without a questionnaire to the
  // information screen in the first test, so the choice between the two roads is what is tested.
  openFromTheMoreMenu(localized("Premium Reports"));
  EXPECT_TRUE(top<Period>()) << topName();
}

}  // namespace
}  // namespace apptest::premiumreportroad
