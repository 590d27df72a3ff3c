// The morning and evening windows pop-up in the started app: the labels from the defaults and
// from a stored record, the picker's starting time, Set without a move, a refused Save with its
// message, an accepted Save that stores, tells the blood-pressure and overview screens and uploads
// the profile, Cancel after picks, and a database that cannot be opened.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/db/Configuration.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Label.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/Storyboard.h"
#include "region/RegionSettingsManager.h"
#include "screen/BaseViewController.h"
#include "tests/BloodPressureDashboardTestSupport.h"
#include "tests/LanguageTestSupport.h"
#include "ui/CustomAlertView.h"
#include "ui/CustomMessageOverlay.h"
#include "ui/ErrorView.h"
#include "ui/Localization.h"
#include "vitals/bloodpressure/UserTimePref.h"
#include "vitals/bloodpressure/dashboard/MorningEveningPopUpViewController.h"
#include "vitals/bloodpressure/dashboard/MorningEveningViewModel.h"

namespace apptest::morningeveningpopup {
namespace {

using vantaline::localized;
using vantaline::MorningEveningPopUpViewController;
using vantaline::MorningEveningType;

class MorningEveningPopUpTest : public BPDashboardAppTest {
 protected:
  void TearDown() override {
    popUp_.reset();
    BPDashboardAppTest::TearDown();
  }
  void open() {
    popUp_ =
        platform::ui::Storyboard::named("MorningEveningPopUpViewController")
            ->instantiate<MorningEveningPopUpViewController>("MorningEveningPopUpViewController");
    ASSERT_TRUE(popUp_);
    popUp_->modalPresentationStyle = platform::ui::ModalPresentationStyle::overFullScreen;
    host_->present(popUp_, false);
    app().settle();
  }
  static platform::Date at(int hour, int minute) {
    return *vantaline::dateForTime(hour, minute, platform::Date(kNow), false);
  }
  // The box tapped, the wheel moved to the time and Set tapped.
  void pick(MorningEveningType type, int hour, int minute) {
    ASSERT_TRUE(app().tap(popUp_->label(type)->superview()));
    app().settle();
    ASSERT_TRUE(popUp_->timePickerView);
    popUp_->timePickerView->timePicker->setDate(at(hour, minute));
    popUp_->timePickerView->timePicker->sendActions(platform::ui::ControlEvent::valueChanged);
    popUp_->timePickerView->setAction();
    app().settle();
  }
  std::vector<std::string> labels() const {
    std::vector<std::string> texts;
    for (auto type : {MorningEveningType::morningStartTime, MorningEveningType::morningEndTime,
                      MorningEveningType::eveningStartTime, MorningEveningType::eveningEndTime})
      texts.push_back(popUp_->label(type)->text());
    return texts;
  }
  static void storeWindows(int ms, int me, int es, int ee) {
    vantaline::UserTimePref windows;
    windows.setMorningStartHours(ms);
    windows.setMorningEndHours(me);
    windows.setEveningStartHours(es);
    windows.setEveningEndHours(ee);
    ASSERT_TRUE(windows.save(kEmail));
  }

  std::shared_ptr<MorningEveningPopUpViewController> popUp_;
};

TEST_F(MorningEveningPopUpTest, WithoutARecordTheDefaultsShowAndThePickerStartsThere) {
  launch("GB");
  open();
  EXPECT_EQ(labels(), (std::vector<std::string>{"12:00 AM", "11:59 AM", "12:00 PM", "11:59 PM"}));
  EXPECT_EQ(popUp_->titleMessage->text(),
            localized("preferred_morning_and_evening_time_period_message"));
  EXPECT_EQ(popUp_->view()->backgroundColor(), platform::graphics::Color::black().withAlpha(0.7));
  pick(MorningEveningType::morningStartTime, 6, 0);
  EXPECT_EQ(labels()[0], "6:00 AM");
  EXPECT_TRUE(popUp_->isDateSelectedFromPicker);
  // Opened again, the picker starts at the default, not at the pick.
  ASSERT_TRUE(app().tap(popUp_->morningStartTimeView));
  app().settle();
  EXPECT_EQ(popUp_->timePickerView->time(), at(0, 0));
  // Set without a move changes nothing.
  popUp_->timePickerView->setAction();
  app().settle();
  EXPECT_EQ(labels()[0], "6:00 AM");
  EXPECT_EQ(popUp_->viewModel.morningStartTime, at(6, 0));
  // Cancel after the pick stores nothing.
  popUp_->destructiveButton();
  app().settle();
  EXPECT_FALSE(host_->presentedViewController());
  EXPECT_FALSE(vantaline::UserTimePref::fetch(kEmail));
}

// Each window reads "start to end" in the reading order of the language: the start box on the
// left in English, on the right in Arabic, with "to" between them. Cancel and Save follow the
// same order: Cancel on the leading side.
TEST_F(MorningEveningPopUpTest, EachWindowAndTheButtonsReadInTheLanguagesOrder) {
  launch("GB");
  for (const bool arabic : {false, true}) {
    SCOPED_TRACE(arabic ? "Arabic" : "English");
    if (arabic)
      apptest::speakArabicLaidOut(true);
    open();
    auto frameOf = [](const std::shared_ptr<platform::ui::View>& view) {
      return view->convertRectTo(view->bounds(), nullptr);
    };
    const std::shared_ptr<platform::ui::View> rows[2][3] = {
        {popUp_->morningStartTimeView, popUp_->morningToLabel, popUp_->morningEndTimeView},
        {popUp_->eveningStartTimeView, popUp_->eveningToLabel, popUp_->eveningEndTimeView}};
    const auto card = frameOf(popUp_->popupView);
    for (const auto& row : rows) {
      const auto start = frameOf(row[0]);
      const auto to = frameOf(row[1]);
      const auto end = frameOf(row[2]);
      const auto& leftmost = arabic ? end : start;
      const auto& rightmost = arabic ? start : end;
      EXPECT_GE(to.minX() + 0.5, leftmost.maxX());
      EXPECT_GE(rightmost.minX() + 0.5, to.maxX());
      // Both boxes inside the card, 16 points from its edges.
      EXPECT_NEAR(leftmost.minX(), card.minX() + 16, 0.5);
      EXPECT_NEAR(rightmost.maxX(), card.maxX() - 16, 0.5);
    }
    const auto cancel = frameOf(popUp_->cancelButton);
    const auto save = frameOf(popUp_->saveButton);
    const auto& leftButton = arabic ? save : cancel;
    const auto& rightButton = arabic ? cancel : save;
    EXPECT_GE(rightButton.minX(), leftButton.maxX());
    EXPECT_NEAR(leftButton.minX(), card.minX() + 16, 0.5);
    EXPECT_NEAR(rightButton.maxX(), card.maxX() - 16, 0.5);
    draw(arabic ? "MorningEveningPopUp-ar" : "MorningEveningPopUp-en");
    popUp_->destructiveButton();
    app().settle();
  }
  apptest::speakArabicLaidOut(false);
}

TEST_F(MorningEveningPopUpTest, ARefusedSaveShowsItsMessageAndStoresNothing) {
  launch("GB");
  open();
  // Morning end equal to evening start.
  pick(MorningEveningType::morningEndTime, 15, 0);
  popUp_->positiveButton();
  app().settle();
  EXPECT_FALSE(popUp_->timeErrorView->isHidden());
  EXPECT_EQ(popUp_->timeErrorView->errorLabel->text(), localized("def_invalid_time_label"));
  EXPECT_FALSE(popUp_->timeErrorView->errorLabel->textIsCut()) << "every line of the message";
  EXPECT_TRUE(host_->presentedViewController()) << "the pop-up stays";
  EXPECT_FALSE(vantaline::UserTimePref::fetch(kEmail));
  draw("WindowsError");
  // A tap on a box takes the message away.
  ASSERT_TRUE(app().tap(popUp_->eveningEndTimeView));
  app().settle();
  EXPECT_TRUE(popUp_->timeErrorView->isHidden());
}

TEST_F(MorningEveningPopUpTest, AnAcceptedSaveStoresTellsTheScreensAndUploadsTheProfile) {
  launch("GB");
  storeWindows(5, 10, 17, 23);
  open();
  EXPECT_EQ(labels(), (std::vector<std::string>{"5:00 AM", "10:00 AM", "5:00 PM", "11:00 PM"}));
  // With a record the picker opens at the stored time.
  ASSERT_TRUE(app().tap(popUp_->eveningStartTimeView));
  app().settle();
  EXPECT_EQ(popUp_->timePickerView->time(), at(17, 0));
  popUp_->timePickerView->cancelAction();
  app().settle();
  std::vector<std::string> posted;
  auto& center = platform::NotificationCenter::defaultCenter();
  auto bp = center.addObserver("reloadBPData", [&](const auto&) { posted.push_back("bp"); });
  auto overview =
      center.addObserver("reloadOverviewData", [&](const auto&) { posted.push_back("overview"); });
  pick(MorningEveningType::morningStartTime, 0, 0);
  pick(MorningEveningType::morningEndTime, 6, 0);
  pick(MorningEveningType::eveningStartTime, 18, 0);
  pick(MorningEveningType::eveningEndTime, 23, 59);
  const size_t sentBefore = standIn_->journal().size();
  popUp_->positiveButton();
  settleRunLoop(app(), 3);
  center.removeObserver(bp);
  center.removeObserver(overview);
  EXPECT_FALSE(host_->presentedViewController());
  EXPECT_EQ(posted, (std::vector<std::string>{"bp", "overview"}));
  auto stored = vantaline::UserTimePref::fetch(kEmail);
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->morningStartHours(), 0);
  EXPECT_EQ(stored->morningEndHours(), 6);
  EXPECT_EQ(stored->eveningStartHours(), 18);
  EXPECT_EQ(stored->eveningEndHours(), 23);
  EXPECT_EQ(stored->eveningEndMinutes(), 59);
  bool uploaded = false;
  for (size_t i = sentBefore; i < standIn_->journal().size(); ++i)
    uploaded |= standIn_->journal()[i].method == "POST" && standIn_->journal()[i].path == "/user";
  EXPECT_TRUE(uploaded) << "the profile went up";
}

// The profile upload's answer: an accepted one shows nothing; a refused one shows its code's text
// (the generic text without a known code) on the screen on top, when that is one of the app's
// screens.
TEST_F(MorningEveningPopUpTest, AnUploadAnswerShowsItsTextOnTheAppScreenOnTop) {
  using Fault = sim::WebServiceStandIn::Fault;
  struct Case {
    const char* name;
    std::optional<Fault> answer;
    bool appScreenOnTop;
    std::optional<std::string> shownKey;
  };
  const Case cases[] = {
      {"accepted", std::nullopt, true, std::nullopt},
      {"refused with a known code", Fault::withErrorCode("NO_INTERNET_CONNECTION"), true,
       "def_error_no_internet"},
      {"refused with an unknown code", Fault::withErrorCode("PROFILE_LOCKED"), true,
       "def_something_went_wrong"},
      {"refused without a code", Fault::withBody(R"({"success":false})"), true,
       "def_something_went_wrong"},
      {"refused under a plain screen", Fault::withErrorCode("NO_INTERNET_CONNECTION"), false,
       std::nullopt},
  };
  launch("GB");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    platform::ui::MessagePresenter::shared().hideAll();
    app().settle();
    std::shared_ptr<platform::ui::ViewController> top =
        c.appScreenOnTop ? std::make_shared<vantaline::BaseViewController>()
                         : std::make_shared<platform::ui::ViewController>();
    delegate_->window()->setRootViewController(top);
    app().settle();
    standIn_->clearFaults();
    if (c.answer)
      standIn_->addFault("/user", sim::WebServiceStandIn::Fault(*c.answer).onlyFor("POST"));
    const size_t sentBefore = standIn_->journal().size();
    auto record = vantaline::UserTimePref();
    record.setMorningStartHours(6);
    record.setMorningEndHours(10);
    record.setEveningStartHours(18);
    record.setEveningEndHours(23);
    ASSERT_TRUE(vantaline::MorningEveningViewModel().saveTimePreferences(record));
    settleRunLoop(app(), 3);
    int posts = 0;
    for (size_t i = sentBefore; i < standIn_->journal().size(); ++i)
      posts += standIn_->journal()[i].method == "POST" && standIn_->journal()[i].path == "/user";
    EXPECT_EQ(posts, 1);
    auto alert = shownAlert();
    if (!c.shownKey) {
      EXPECT_FALSE(alert);
      continue;
    }
    ASSERT_TRUE(alert);
    ASSERT_TRUE(alert->messageLabel);
    EXPECT_EQ(alert->messageLabel->text(), localized(*c.shownKey));
  }
  standIn_->clearFaults();
}

TEST_F(MorningEveningPopUpTest, AnEveningPastMidnightIsSavedOnceAndReopensOnTheNextDay) {
  launch("GB");
  open();
  std::vector<std::string> posted;
  auto& center = platform::NotificationCenter::defaultCenter();
  auto bp = center.addObserver("reloadBPData", [&](const auto&) { posted.push_back("bp"); });
  auto overview =
      center.addObserver("reloadOverviewData", [&](const auto&) { posted.push_back("overview"); });
  // A morning from 03:00 leaves room for an evening until 02:00.
  pick(MorningEveningType::morningStartTime, 3, 0);
  pick(MorningEveningType::eveningStartTime, 18, 0);
  pick(MorningEveningType::eveningEndTime, 2, 0);
  const size_t sentBefore = standIn_->journal().size();
  popUp_->positiveButton();
  settleRunLoop(app(), 5);
  center.removeObserver(bp);
  center.removeObserver(overview);
  EXPECT_FALSE(host_->presentedViewController());
  EXPECT_EQ(posted, (std::vector<std::string>{"bp", "overview"}));
  int profilePosts = 0;
  for (size_t i = sentBefore; i < standIn_->journal().size(); ++i)
    profilePosts +=
        standIn_->journal()[i].method == "POST" && standIn_->journal()[i].path == "/user";
  EXPECT_EQ(profilePosts, 1);

  // Opened again: the evening ends at 02:00 of the next day.
  open();
  EXPECT_EQ(labels()[2], "6:00 PM");
  EXPECT_EQ(labels()[3], "2:00 AM");
  ASSERT_TRUE(popUp_->viewModel.eveningEndTime);
  const auto tomorrow = vantaline::dateForTime(2, 0, platform::Date(kNow + 86400), false);
  EXPECT_EQ(popUp_->viewModel.eveningEndTime, tomorrow);
}

TEST_F(MorningEveningPopUpTest, ADatabaseThatCannotBeOpenedShowsTheDefaultsAndKeepsThePopUp) {
  launch("GB");
  storeWindows(5, 10, 17, 23);
  auto configuration = platform::db::Configuration::defaultConfiguration();
  const auto kept = configuration;
  configuration.encryptionKey = platform::Data(std::vector<uint8_t>(64, 0x3C));
  platform::db::Configuration::setDefaultConfiguration(configuration);
  open();
  EXPECT_EQ(labels(), (std::vector<std::string>{"12:00 AM", "11:59 AM", "12:00 PM", "11:59 PM"}));
  popUp_->positiveButton();
  app().settle();
  EXPECT_TRUE(host_->presentedViewController()) << "nothing was stored: the pop-up stays";
  platform::db::Configuration::setDefaultConfiguration(kept);
  auto stored = vantaline::UserTimePref::fetch(kEmail);
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->morningStartHours(), 5);
}

// The windows are times of the day on the wall clock: on the days the clocks go back or forward
// they are judged as on any other day.
TEST_F(MorningEveningPopUpTest, OnTheDaysTheClocksChangeTheWindowsAreJudgedByTheWallClock) {
  using Windows = std::vector<int>;  // hour and minute of each of the four times
  struct Case {
    const char* what;
    double now;  // 10:00 in Berlin
    Windows picked;
    bool accepted;
  };
  const double clocksBack = 1'792'918'800;     // 25 October 2026
  const double clocksForward = 1'774'771'200;  // 29 March 2026
  const std::vector<Case> cases{
      {"a whole day but a minute on the day the clocks go back", clocksBack,
       Windows{0, 0, 11, 59, 12, 0, 23, 59}, true},
      {"an evening ending at midnight makes a whole day on the day the clocks go forward",
       clocksForward, Windows{0, 0, 11, 59, 12, 0, 0, 0}, false},
      {"a morning within the skipped hour", clocksForward, Windows{2, 15, 2, 45, 15, 0, 23, 0},
       true},
  };
  const auto kTypes = {MorningEveningType::morningStartTime, MorningEveningType::morningEndTime,
                       MorningEveningType::eveningStartTime, MorningEveningType::eveningEndTime};
  launch("GB");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    storeWindows(1, 2, 3, 4);
    setWallTime(c.now);
    open();
    size_t i = 0;
    for (const auto type : kTypes) {
      pick(type, c.picked[i], c.picked[i + 1]);
      i += 2;
    }
    popUp_->positiveButton();
    app().settle();
    EXPECT_EQ(popUp_->timeErrorView->isHidden(), c.accepted);
    EXPECT_EQ(static_cast<bool>(host_->presentedViewController()), !c.accepted);
    const auto stored = vantaline::UserTimePref::fetch(kEmail);
    ASSERT_TRUE(stored);
    const Windows kept{static_cast<int>(stored->morningStartHours()),
                       static_cast<int>(stored->morningStartMinutes()),
                       static_cast<int>(stored->morningEndHours()),
                       static_cast<int>(stored->morningEndMinutes()),
                       static_cast<int>(stored->eveningStartHours()),
                       static_cast<int>(stored->eveningStartMinutes()),
                       static_cast<int>(stored->eveningEndHours()),
                       static_cast<int>(stored->eveningEndMinutes())};
    EXPECT_EQ(kept, c.accepted ? c.picked : (Windows{1, 0, 2, 0, 3, 0, 4, 0}));
    if (host_->presentedViewController())
      popUp_->destructiveButton();
    app().settle();
  }
}

}  // namespace
}  // namespace apptest::morningeveningpopup
