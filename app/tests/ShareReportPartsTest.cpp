// The share report screen's rules as tables, on the screen made from its storyboard in a
// navigation of the harness (a user without cloud storage, the phone in GMT, "US"): the period
// rule for picked dates, typed dates, the two address tests (the screen's and the e-mail
// pop-up's), the note pop-up's limit and keyboard, the e-mail pop-up's error box, and the two
// report selection cells.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Calendar.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/TimeZone.h"
#include "platform/testing/Fixtures.h"
#include "platform/ui/ActivityIndicatorOverlay.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TextView.h"
#include "region/RegionSettingsManager.h"
#include "reports/EmailReportPopUpView.h"
#include "reports/ReportSelectionCells.h"
#include "reports/ShareReportNotesPopUpView.h"
#include "reports/ShareReportOptionsViewController.h"
#include "reports/ShareReportViewController.h"
#include "screen/BaseNavigationController.h"
#include "shell/AppClasses.h"
#include "shell/AppReportServices.h"
#include "shell/CompositionRoot.h"
#include "tests/AnalyticsTestSupport.h"
#include "ui/CustomCheckBox.h"
#include "ui/DateHelpers.h"
#include "ui/DateTextField.h"
#include "ui/ErrorView.h"
#include "ui/Localization.h"
#include "ui/TextValidation.h"
#include "ui/ViewClasses.h"

namespace apptest::sharereportpartstest {
namespace {

using platform::Date;
using vantaline::ShareReportViewController;
using Component = platform::Calendar::Component;

constexpr double kDay = 86400;
// 2023-11-14 22:13:20 UTC, the virtual clock's now.
const Date kNow(1700000000);

Date daysBefore(double days, Date from = kNow) {
  return Date(from.timeIntervalSince1970 - days * kDay);
}

class ShareReportPartsTest : public AnalyticsAppTest {
 protected:
  void SetUp() override {
    AnalyticsAppTest::SetUp();
    platform::TimeZone::setDefault(platform::TimeZone::gmt());
    vantaline::registerAppClasses();
    vantaline::registerViewClasses(platform::ui::ClassRegistry::shared());
    selectCountry("US");
    pictures_ = platform::testing::fixturesFolder().parent_path() / "gallery";
    std::filesystem::create_directories(pictures_);
  }
  void TearDown() override {
    platform::ui::MessagePresenter::shared().hideAll();
    platform::TimeZone::setDefault(std::nullopt);
    AnalyticsAppTest::TearDown();
  }
  std::shared_ptr<ShareReportViewController> openScreen() {
    auto screen =
        platform::ui::Storyboard::named("History")->instantiate<ShareReportViewController>(
            "ShareReportViewController");
    EXPECT_TRUE(screen);
    if (!screen)
      return nullptr;
    auto navigation = vantaline::BaseNavigationController::make(
        std::make_shared<vantaline::BaseViewController>());
    app().show(navigation);
    navigation->pushViewController(screen, false);
    app().settle();
    return screen;
  }
  static size_t eventCount(const std::string& name) {
    const auto names = eventNames();
    return static_cast<size_t>(std::count(names.begin(), names.end(), name));
  }
  std::filesystem::path pictures_;
};

// Picked dates keep the period at most 185 days long, the end date at the end of its day.
TEST_F(ShareReportPartsTest, APickedDateKeepsThePeriodWithin185Days) {
  struct Case {
    const char* label;
    std::optional<Date> start;
    Date end;
    Date picked;
    bool isStart;
    std::optional<Date> expectedStart;
    Date expectedEnd;
  };
  const Date jan1(1672531200);  // 2023-01-01 00:00 UTC
  const auto after = [jan1](double days) { return Date(jan1.timeIntervalSince1970 + days * kDay); };
  const Case cases[] = {
      {"a start 300 days back: the end follows it by 185 days", daysBefore(10), kNow,
       daysBefore(300), true, daysBefore(300), vantaline::endOfDay(daysBefore(115))},
      {"a start after the end, its 185 days in the past", daysBefore(310), daysBefore(300),
       daysBefore(250), true, daysBefore(250), vantaline::endOfDay(daysBefore(65))},
      {"a start after the end, its 185 days not yet past: now", daysBefore(30), daysBefore(20),
       daysBefore(10), true, daysBefore(10), vantaline::endOfDay(kNow)},
      {"185 whole days stay", std::nullopt, after(185), jan1, true, jan1,
       vantaline::endOfDay(after(185))},
      {"186 whole days are shortened", std::nullopt, after(186), jan1, true, jan1,
       vantaline::endOfDay(after(185))},
      {"an end before the start: the start goes 185 days before it", daysBefore(10), kNow,
       daysBefore(20), false, daysBefore(205), vantaline::endOfDay(daysBefore(20))},
      {"an end 186 days after the start: the start follows", daysBefore(200), daysBefore(190),
       daysBefore(14), false, daysBefore(199), vantaline::endOfDay(daysBefore(14))},
      {"an end without a start: now is the start", std::nullopt, kNow, daysBefore(1), false,
       daysBefore(186), vantaline::endOfDay(daysBefore(1))},
  };
  auto screen = openScreen();
  ASSERT_TRUE(screen);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    screen->startDate = c.start;
    screen->endDate = c.end;
    screen->applyDate(c.picked, c.isStart);
    EXPECT_EQ(screen->startDate, c.expectedStart);
    EXPECT_EQ(screen->endDate, c.expectedEnd);
  }
  EXPECT_EQ(screen->endDateField->text(), "11/13/2023") << "the fields show the period";
}

// A typed date is applied at its tenth character; one that does not parse, is from 1979 or
// earlier, or lies ahead shows the error under the end date and disables both buttons.
TEST_F(ShareReportPartsTest, TypedDatesApplyAtTenCharactersOrShowTheError) {
  auto screen = openScreen();
  ASSERT_TRUE(screen);
  struct Case {
    const char* text;
    bool applied;
    bool error;
  };
  const Case cases[] = {
      {"05/01/202", false, false},  // nine characters: nothing yet
      {"02/31/2023", false, true},  // no such day
      {"12/31/1979", false, true},  // 1979 and before
      {"01/01/2030", false, true},  // ahead of today
      {"05/01/2023", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    screen->endDateErrorView->setHidden(true);
    screen->showReportButton->setEnabled(true);
    screen->sendButton->setEnabled(true);
    screen->startDate = daysBefore(10);
    screen->startDateField->setText(c.text);
    screen->revalidateDates(*screen->startDateField);
    EXPECT_EQ(screen->endDateErrorView->isHidden(), !c.error);
    if (c.error) {
      EXPECT_EQ(screen->endDateErrorView->errorLabel->text(),
                vantaline::localized("add_reading_re_enter_date_validation_message"));
      EXPECT_FALSE(screen->showReportButton->isEnabled());
      EXPECT_FALSE(screen->sendButton->isEnabled());
    }
    if (c.applied) {
      EXPECT_EQ(screen->startDate, Date(1682899200));  // 2023-05-01 00:00 UTC
      EXPECT_TRUE(screen->sendButton->isEnabled());
    } else {
      EXPECT_EQ(screen->startDate, daysBefore(10));
    }
  }
  // A valid date after an invalid one enables send, and show by the rule of the format (always,
  // for a user without cloud storage).
  screen->startDateField->setText("02/31/2023");
  screen->revalidateDates(*screen->startDateField);
  EXPECT_FALSE(screen->showReportButton->isEnabled());
  screen->startDateField->setText("05/02/2023");
  screen->revalidateDates(*screen->startDateField);
  EXPECT_TRUE(screen->sendButton->isEnabled());
  EXPECT_TRUE(screen->showReportButton->isEnabled());
  EXPECT_TRUE(screen->endDateErrorView->isHidden());
}

// The screen's recipient test matches the whole address against "[^@ ]+@[^@ .]+\.[^@ ]{1,}"; the
// e-mail pop-up's is the app's e-mail check of the trimmed text.
TEST_F(ShareReportPartsTest, TheTwoAddressTestsAcceptAndRefuse) {
  struct Case {
    const char* address;
    bool screen;
    bool popUp;
  };
  const Case cases[] = {
      {"a@b.c", true, false},  // one-letter ending: the pop-up wants two
      {"a@b.c.d", true, false},
      {"ann@example.org", true, true},
      {"a@b", false, false},       // no dot after the domain
      {"a@.b.c", false, false},    // the domain begins with the dot
      {"a b@c.de", false, false},  // a space in the name
      {"", false, false},
      {"a..b@example.org", true, true},    // two dots before the "@"
      {"ann@example..org", true, false},   // two dots after it
      {"ann.@example.org", true, false},   // ".@"
      {" ann@example.org ", false, true},  // the pop-up trims
  };
  auto popUp = std::make_shared<vantaline::EmailReportPopUpView>();
  std::optional<std::string> handed;
  popUp->didAddEmail = [&](const std::string& email, const std::string&) { handed = email; };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    EXPECT_EQ(ShareReportViewController::isValidRecipient(c.address), c.screen);
    handed.reset();
    popUp->emailTextField->setText(c.address);
    popUp->positiveButtonAction();
    EXPECT_EQ(handed.has_value(), c.popUp);
    EXPECT_EQ(popUp->emailErrorView->isHidden(), c.popUp);
    if (c.popUp) {
      EXPECT_EQ(*handed, c.address) << "handed over as typed";
    }
  }
}

// The e-mail pop-up's error box: shown once however often a bad address is sent, the note moved
// down (50); typing hides it and moves the note back (33); every send is recorded.
TEST_F(ShareReportPartsTest, TheEmailPopUpsErrorBoxComesAndGoes) {
  optIn();
  auto popUp = std::make_shared<vantaline::EmailReportPopUpView>();
  popUp->popUpTitle->setText(vantaline::localized("def_share_report"));
  popUp->positiveButton->setTitle(vantaline::localized("share_report_send"));
  platform::ui::MessagePresenter::shared().show(popUp, popUp->popupConfig);
  app().settle();
  const size_t before = eventCount("EMAIL_REPORT_SEND_ACTION");
  popUp->emailTextField->setText("ann@example");
  ASSERT_TRUE(app().tap(popUp->positiveButton));
  ASSERT_TRUE(app().tap(popUp->positiveButton));
  EXPECT_FALSE(popUp->emailErrorView->isHidden());
  EXPECT_EQ(popUp->errorLabel->text(), vantaline::localized("def_invalid_email"));
  EXPECT_EQ(popUp->addNoteTopConstraint->constant(), 50);
  EXPECT_EQ(eventCount("EMAIL_REPORT_SEND_ACTION"), before + 2);
  EXPECT_TRUE(platform::ui::snapshot(pictures_ / "EmailReportPopUp-Error.png"));
  ASSERT_TRUE(
      popUp->emailTextField->replaceCharacters({popUp->emailTextField->text().size(), 0}, "x"));
  EXPECT_TRUE(popUp->emailErrorView->isHidden());
  EXPECT_EQ(popUp->addNoteTopConstraint->constant(), 33);
  EXPECT_EQ(popUp->errorLabel->text(), vantaline::localized("def_invalid_email"))
      << "the text stays in the hidden box";
  // Without a callback a valid send only hides the box.
  popUp->emailTextField->setText("ann@example.org");
  popUp->positiveButtonAction();
  EXPECT_TRUE(popUp->emailErrorView->isHidden());
  EXPECT_EQ(platform::ui::MessagePresenter::shared().current(), popUp);
}

// In German the message takes two lines: the box grows to show it whole and the note field moves
// down under it, whole above the send button.
TEST_F(ShareReportPartsTest, TheEmailPopUpsErrorBoxHoldsAWrappedMessage) {
  optIn();
  vantaline::RegionSettingsManager::shared().setAppLanguage("de-DE");
  auto popUp = std::make_shared<vantaline::EmailReportPopUpView>();
  popUp->popUpTitle->setText(vantaline::localized("def_share_report"));
  popUp->positiveButton->setTitle(vantaline::localized("share_report_send"));
  platform::ui::MessagePresenter::shared().show(popUp, popUp->popupConfig);
  app().settle();
  popUp->emailTextField->setText("ann@example");
  ASSERT_TRUE(app().tap(popUp->positiveButton));
  app().settle();
  const auto& box = *popUp->emailErrorView;
  const auto& label = *box.errorLabel;
  const double needed = label.sizeThatFits({label.frame().size.width, 10000}).height;
  EXPECT_GT(needed, 25) << "two lines";
  EXPECT_GE(label.frame().size.height + 0.5, needed) << label.text();
  EXPECT_GE(popUp->addNoteTextField->frame().minY(), box.frame().maxY() + 4);
  EXPECT_LE(popUp->addNoteTextField->frame().maxY(), popUp->positiveButton->frame().minY());
  EXPECT_TRUE(platform::ui::snapshot(pictures_ / "EmailReportPopUp-Error-de-DE.png"));
  platform::ui::MessagePresenter::shared().hideAll();
  vantaline::RegionSettingsManager::shared().setAppLanguage("en-US");
}

// The note pop-up counts characters as seen and refuses a change that would pass 300 whole.
TEST_F(ShareReportPartsTest, TheNotePopUpKeepsToThreeHundredCharacters) {
  auto popUp = std::make_shared<vantaline::ShareReportNotesPopUpView>();
  EXPECT_EQ(popUp->textLimitLabel->text(), "0/300");
  EXPECT_FALSE(popUp->messagePlaceholderLabel->isHidden());
  auto& text = *popUp->notesTextView;
  struct Case {
    const char* label;
    std::string before;
    std::string typed;
    bool allowed;
    const char* counter;
  };
  const Case cases[] = {
      {"up to 300", std::string(299, 'a'), "b", true, "300/300"},
      {"one more", std::string(300, 'a'), "b", false, "0/300"},
      {"a 50-character paste into 260", std::string(260, 'a'), std::string(50, 'c'), false,
       "0/300"},
      {"accents and emoji are one each", "", "e\u0301\U0001F469\u200D\U0001F4BB", true, "2/300"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    text.setText(c.before);
    popUp->textLimitLabel->setText("0/300");
    const bool allowed = popUp->textViewShouldChangeTextIn({c.before.size(), 0}, c.typed);
    EXPECT_EQ(allowed, c.allowed);
    EXPECT_EQ(popUp->textLimitLabel->text(), c.counter);
  }
  // Blanks and line breaks alone are sent as the empty note.
  std::optional<std::string> sent;
  popUp->didAddNotes = [&](const std::string& note) { sent = note; };
  text.setText(" \n  \n");
  popUp->positiveButtonAction();
  EXPECT_EQ(sent, std::string());
  // A tap beside an empty note brings the hint back; with text it stays hidden.
  popUp->textViewDidBeginEditing();
  EXPECT_TRUE(popUp->messagePlaceholderLabel->isHidden());
  text.setText("x");
  popUp->tappedOnView();
  EXPECT_TRUE(popUp->messagePlaceholderLabel->isHidden());
  text.setText("");
  popUp->tappedOnView();
  EXPECT_FALSE(popUp->messagePlaceholderLabel->isHidden());
}

// Both pop-ups move up over the keyboard only when it would come within 70 points, and never
// above 20.
TEST_F(ShareReportPartsTest, ThePopUpsMoveOverTheKeyboardWithin70AndNotAbove20) {
  const double screenHeight = platform::ui::Screen::main().bounds().size.height;
  struct Case {
    const char* label;
    double top;
    double height;
    double keyboard;
    double expectedTop;
  };
  const Case cases[] = {
      {"70 points left: stays", screenHeight - 300 - 100 - 70, 100, 300,
       screenHeight - 300 - 100 - 70},
      {"closer: moves up", 300, 200, 300, screenHeight - 300 - 200 - 70},
      {"tall on a small screen: stops at 20", 100, screenHeight - 100, 300, 20},
  };
  auto notes = std::make_shared<vantaline::ShareReportNotesPopUpView>();
  auto email = std::make_shared<vantaline::EmailReportPopUpView>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    platform::Notification shown;
    shown.userInfo = platform::Dictionary{
        {platform::ui::keyboardFrameEndUserInfoKey,
         platform::ui::keyboardFrameValue({0, screenHeight - c.keyboard, 375, c.keyboard})}};
    for (platform::ui::View* view : {static_cast<platform::ui::View*>(notes.get()),
                                     static_cast<platform::ui::View*>(email.get())}) {
      view->setFrame({20, c.top, 335, c.height});
      if (view == notes.get())
        notes->keyboardWillShow(shown);
      else
        email->keyboardWillShow(shown);
      app().advance(0.3);
      EXPECT_DOUBLE_EQ(view->frame().origin.y, c.expectedTop);
    }
  }
  // No frame in the notice: nothing moves; hiding the keyboard centres the pop-up again.
  notes->setFrame({20, 300, 335, 200});
  notes->keyboardWillShow(platform::Notification{});
  EXPECT_EQ(notes->frame().origin.y, 300);
  notes->keyboardWillHide(platform::Notification{});
  EXPECT_DOUBLE_EQ(notes->center().y, screenHeight / 2);
}

// The date cell hands each tap to its own callback, none set doing nothing; the vital cell's
// check box follows the row's selection and tells its didChecked.
TEST_F(ShareReportPartsTest, TheSelectionCellsPassTapsAndSelectionOn) {
  vantaline::SendReportDateSelectionCell dates;
  auto from = std::make_shared<platform::ui::Button>();
  auto to = std::make_shared<platform::ui::Button>();
  dates.fromButtonClicked(*from);
  dates.toButtonClicked(*to);
  std::vector<std::string> taps;
  dates.fromButtonClickActionBlock = [&](vantaline::SendReportDateSelectionCell& cell,
                                         platform::ui::Button& button) {
    taps.push_back(std::string("from") + (&cell == &dates && &button == from.get() ? "" : "?"));
  };
  dates.toButtonClickActionBlock = [&](vantaline::SendReportDateSelectionCell& cell,
                                       platform::ui::Button& button) {
    taps.push_back(std::string("to") + (&cell == &dates && &button == to.get() ? "" : "?"));
  };
  dates.fromButtonClicked(*from);
  dates.toButtonClicked(*to);
  EXPECT_EQ(taps, (std::vector<std::string>{"from", "to"}));

  vantaline::VitalTypeSelectionCell vital;
  vital.checkBox = std::make_shared<vantaline::CustomCheckBox>();
  std::vector<bool> told;
  vital.checkBox->didChecked = [&](vantaline::CustomCheckBox::CustomCheckBoxStatus status) {
    told.push_back(status == vantaline::CustomCheckBox::CustomCheckBoxStatus::checked);
  };
  vital.setSelected(true, false);
  EXPECT_TRUE(vital.isSelected());
  EXPECT_TRUE(vital.checkBox->checked());
  vital.setSelected(false, false);
  EXPECT_FALSE(vital.checkBox->checked());
  EXPECT_EQ(told, (std::vector<bool>{true, false}));
}

// The app's report answers on a phone whose database does not open.
// Any request it is asked to send would succeed.
class NoDatabaseReports : public vantaline::AppReportServices {
 public:
  std::optional<std::vector<std::string>> reportDeviceLocalNames() override { return std::nullopt; }
  void performVitalDataRequest(const vantaline::VitalDataRequestType&,
                               vantaline::ResponseCompletion completion) override {
    ++requests;
    completion(platform::Dictionary{{"success", platform::Value(true)}});
  }
  int requests = 0;
};

// A request whose device list cannot be read, and a preview without a Documents folder, stop the
// indicator and say that something went wrong; nothing is sent or shown.
TEST_F(ShareReportPartsTest, NoDatabaseOrNoDocumentsFolderIsAFailureTheUserSees) {
  auto reports = std::make_shared<NoDatabaseReports>();
  vantaline::installServices({.reports = reports});
  auto screen = openScreen();
  ASSERT_TRUE(screen);
  screen->shareTypeList = {"BP"};
  screen->requestReport(true);
  app().settle();
  EXPECT_EQ(reports->requests, 0);
  EXPECT_EQ(alertMessage(), vantaline::localized("def_something_went_wrong"));
  EXPECT_FALSE(platform::ui::ActivityIndicatorOverlay::overlayOn(screen->view()));
  platform::ui::MessagePresenter::shared().hideAll();

  std::error_code ignored;
  std::filesystem::remove_all(platform::Sandbox::documents(), ignored);
  screen->startLoadingIndicator();
  screen->presentOfflineReport(vantaline::FileType::csv, "report");
  app().settle();
  EXPECT_EQ(alertMessage(), vantaline::localized("def_something_went_wrong"));
  EXPECT_FALSE(platform::ui::ActivityIndicatorOverlay::overlayOn(screen->view()));
  EXPECT_FALSE(screen->presentedViewController());
  std::filesystem::create_directories(platform::Sandbox::documents());
  vantaline::installServices();
}

class ShareReportOptionsTabletTest : public AnalyticsAppTest {
 protected:
  void SetUp() override {
    deviceProfile = "tablet";
    AnalyticsAppTest::SetUp();
    vantaline::registerAppClasses();
    vantaline::registerViewClasses(platform::ui::ClassRegistry::shared());
  }
};

// On a tablet 1024 points wide each side spacing of the options becomes (1024 - 0.57 x 1024) / 2.
TEST_F(ShareReportOptionsTabletTest, TheSpacingLeavesTheButtons57PercentOfTheWidth) {
  app().rotate(platform::ui::InterfaceOrientation::landscapeLeft);
  ASSERT_EQ(platform::ui::Screen::main().bounds().size.width, 1024);
  auto options = platform::ui::Storyboard::named("PremiumReport")
                     ->instantiate<vantaline::ShareReportOptionsViewController>(
                         "ShareReportOptionsViewController");
  ASSERT_TRUE(options);
  app().show(vantaline::BaseNavigationController::make(options));
  app().settle();
  ASSERT_EQ(options->spaceConstraints.size(), 4u);
  for (const auto& constraint : options->spaceConstraints)
    EXPECT_NEAR(constraint->constant(), 220.16, 1e-9);
  // The two choices open the screen right under its bar, with no blank band above them.
  options->view()->layoutIfNeeded();
  const auto& bar = *options->navigationController()->navigationBar();
  const double barBottom = bar.convertRectTo(bar.bounds(), nullptr).maxY();
  const auto& first = *options->standardReportButton;
  const double firstTop = first.convertRectTo(first.bounds(), nullptr).minY();
  EXPECT_GE(firstTop - barBottom, 8) << "the first choice clear of the bar";
  EXPECT_LE(firstTop - barBottom, 32) << "the first choice right under the bar";
}

}  // namespace
}  // namespace apptest::sharereportpartstest
