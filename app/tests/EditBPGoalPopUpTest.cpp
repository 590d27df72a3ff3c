// The blood-pressure goal pop-up opened by the launched app's extended blood-pressure history
// (composition root, virtual clock, the app's database): stored goal pre-filled, the range checks
// as a table, a valid save stores the goal, closes and posts "updateHistoryBPGraphBackground"
// once; a failed write keeps the pop-up with its error, posts nothing and logs.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/NotificationExtensions.h"
#include "data/UserGoals.h"
#include "platform/db/Database.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"
#include "region/RegionSettingsManager.h"
#include "tests/HistoryBPExtendedScreenTestSupport.h"
#include "tests/LanguageTestSupport.h"
#include "ui/ErrorView.h"
#include "ui/Localization.h"
#include "user/UserProfileManager.h"
#include "vitals/bloodpressure/education/EditBPGoalPopUpViewController.h"

namespace apptest {
namespace {

using vantaline::EditBPGoalPopUpViewController;

struct FailingGoalStore : vantaline::BloodPressureGoalStore {
  bool saveBloodPressureGoal(int64_t, int64_t) override { return false; }
};

class EditBPGoalPopUpTest : public HistoryBPExtendedScreenAppTest {
 protected:
  void SetUp() override {
    HistoryBPExtendedScreenAppTest::SetUp();
    graphPosts_ = 0;
    graphToken_ = platform::NotificationCenter::defaultCenter().addObserver(
        vantaline::notificationname::updateHistoryBPGraphBackground(),
        [this](const platform::Notification&) { ++graphPosts_; });
  }
  void TearDown() override {
    platform::NotificationCenter::defaultCenter().removeObserver(graphToken_);
    HistoryBPExtendedScreenAppTest::TearDown();
  }

  std::shared_ptr<EditBPGoalPopUpViewController> openPopUp() {
    if (!history_)
      history_ = openLoaded();
    EXPECT_TRUE(history_);
    if (!history_)
      return nullptr;
    history_->pressEditBtn();
    app().settle();
    return std::dynamic_pointer_cast<EditBPGoalPopUpViewController>(app().topViewController());
  }
  static std::optional<std::pair<int64_t, int64_t>> storedGoal() {
    auto database = platform::db::Database::open();
    if (!database)
      return std::nullopt;
    auto goals =
        vantaline::UserGoals::fetch(vantaline::UserProfileManager::currentUserEmail(), **database);
    if (!goals)
      return std::nullopt;
    return std::make_pair(goals->value("systolic").longLongValue(),
                          goals->value("diastolic").longLongValue());
  }
  // Types into both fields; "-" leaves a field untouched.
  void type(EditBPGoalPopUpViewController& popUp, const std::string& sys, const std::string& dia) {
    if (sys != "-") {
      popUp.systolicTextField->setText(sys);
      popUp.textFieldDidChange(*popUp.systolicTextField);
    }
    if (dia != "-") {
      popUp.diastolicTextField->setText(dia);
      popUp.textFieldDidChange(*popUp.diastolicTextField);
    }
  }

  std::shared_ptr<vantaline::HistoryBPExtendedViewController> history_;
  int graphPosts_ = 0;
  platform::NotificationCenter::Token graphToken_;
};

TEST_F(EditBPGoalPopUpTest, RangeChecksAsATable) {
  struct Case {
    const char* sys;
    const char* dia;
    const char* error;  // nullptr: accepted
  };
  const Case cases[] = {
      {"-", "-", "bp_error_message_systolic"},
      {"120", "-", "bp_error_message_diastolic"},
      {"", "80", "bp_error_message_systolic"},
      {"120", "", "bp_error_message_diastolic"},
      {"59", "80", "bp_error_message_systolic"},
      {"231", "80", "bp_error_message_systolic"},
      {"120", "39", "bp_error_message_diastolic"},
      {"120", "161", "bp_error_message_diastolic"},
      {"60", "40", nullptr},
      {"230", "160", nullptr},
      {"120", "130", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.sys) + "/" + c.dia);
    auto popUp = openPopUp();
    ASSERT_TRUE(popUp);
    type(*popUp, c.sys, c.dia);
    const int before = graphPosts_;
    popUp->positiveButton();
    app().settle();
    if (c.error) {
      EXPECT_EQ(app().topViewController(), popUp);
      EXPECT_FALSE(popUp->bloodPressureErrorView->isHidden());
      EXPECT_EQ(popUp->bloodPressureErrorView->errorLabel->text(), vantaline::localized(c.error));
      EXPECT_EQ(graphPosts_, before);
      popUp->closeButton();
      app().settle();
    } else {
      EXPECT_NE(app().topViewController(), popUp);
      EXPECT_EQ(graphPosts_, before + 1);
      auto stored = storedGoal();
      ASSERT_TRUE(stored);
      EXPECT_EQ(stored->first, std::stoll(c.sys));
      EXPECT_EQ(stored->second, std::stoll(c.dia));
    }
  }
}

TEST_F(EditBPGoalPopUpTest, OpensWithTheStoredGoalAndTextsAndEditingHidesTheError) {
  auto popUp = openPopUp();
  ASSERT_TRUE(popUp);
  type(*popUp, "135", "85");
  popUp->positiveButton();
  app().settle();

  popUp = openPopUp();
  ASSERT_TRUE(popUp);
  EXPECT_EQ(popUp->systolicTextField->text(), "135");
  EXPECT_EQ(popUp->diastolicTextField->text(), "85");
  EXPECT_EQ(popUp->titleMessage->text(), vantaline::localized("bp_goals_title"));
  EXPECT_EQ(popUp->saveButton->currentTitle(), vantaline::localized("def_save"));
  EXPECT_EQ(popUp->systolicTextField->keyboardType, platform::ui::KeyboardType::numberPad);
  type(*popUp, "", "85");
  popUp->positiveButton();
  app().settle();
  EXPECT_FALSE(popUp->bloodPressureErrorView->isHidden());
  picture(*popUp->view(), "GoalPopUp-Error");
  ASSERT_TRUE(popUp->systolicTextField->delegate());
  popUp->systolicTextField->delegate()->textFieldShouldChangeCharactersIn(*popUp->systolicTextField,
                                                                          {0, 0}, "1");
  EXPECT_TRUE(popUp->bloodPressureErrorView->isHidden());
  EXPECT_EQ(storedGoal(), std::make_pair(int64_t{135}, int64_t{85}));

  // The keyboard lifts the card until it ends 16 points above the keyboard; hiding puts it back.
  platform::ui::postKeyboardNotification(true);
  app().settle();
  const auto card = popUp->popupView->convertRectTo(popUp->popupView->bounds(), nullptr);
  EXPECT_DOUBLE_EQ(card.maxY(), platform::ui::Screen::main().bounds().size.height -
                                    platform::ui::keyboardHeight() - 16);
  platform::ui::postKeyboardNotification(false);
  app().settle();
  EXPECT_DOUBLE_EQ(popUp->popviewXAxisConstraint->constant(), 0);
}

// Cancel and Save stand under the fields with no empty band between; a message of a failed check
// pushes them down to make room for itself, and they close up again when it goes. The card ends
// a margin under them.
TEST_F(EditBPGoalPopUpTest, TheButtonsStandUnderTheFieldsOrTheMessage) {
  auto popUp = openPopUp();
  ASSERT_TRUE(popUp);
  auto box = [](const platform::ui::View& view) {
    return view.convertRectTo(view.bounds(), nullptr);
  };
  auto expectUnder = [&](const platform::ui::View& above, const char* what) {
    SCOPED_TRACE(what);
    const auto buttons = box(*popUp->cancelButton);
    EXPECT_EQ(buttons.minY(), box(*popUp->saveButton).minY());
    EXPECT_GE(buttons.minY() - box(above).maxY(), 16);
    EXPECT_LE(buttons.minY() - box(above).maxY(), 24) << "no empty band over the buttons";
    const double margin = box(*popUp->popupView).maxY() - buttons.maxY();
    EXPECT_GE(margin, 16);
    EXPECT_LE(margin, 24);
  };
  expectUnder(*popUp->systolicTextField, "no message");
  popUp->positiveButton();
  app().settle();
  ASSERT_FALSE(popUp->bloodPressureErrorView->isHidden());
  EXPECT_GE(box(*popUp->bloodPressureErrorView).minY(), box(*popUp->systolicTextField).maxY());
  expectUnder(*popUp->bloodPressureErrorView, "the message");
  ASSERT_TRUE(popUp->systolicTextField->delegate());
  popUp->systolicTextField->delegate()->textFieldDidBeginEditing(*popUp->systolicTextField);
  app().settle();
  ASSERT_TRUE(popUp->bloodPressureErrorView->isHidden());
  expectUnder(*popUp->systolicTextField, "the message gone");
}

// In Arabic the card reads from the right: systolic before diastolic, Cancel before Save, and the
// close cross in the top left corner, each as far in from its edge as in English.
// Every text of the card reads whole in each language, a refused value's message included.
TEST_F(EditBPGoalPopUpTest, EveryTextReadsWholeInEachLanguage) {
  for (const std::string language : {"en-US", "de-DE", "ja", "ar"}) {
    SCOPED_TRACE(language);
    apptest::speakArabicLaidOut(language == "ar");
    vantaline::RegionSettingsManager::shared().setAppLanguage(language);
    auto popUp = openPopUp();
    ASSERT_TRUE(popUp);
    type(*popUp, "231", "80");
    popUp->positiveButton();
    app().settle();
    popUp->view()->layoutIfNeeded();
    EXPECT_EQ(popUp->titleMessage->text(), vantaline::localized("bp_goals_title"));
    ASSERT_FALSE(popUp->bloodPressureErrorView->isHidden());
    for (const auto* label :
         {popUp->titleMessage.get(), popUp->descriptionLabel.get(), popUp->systolicLabel.get(),
          popUp->diastolicToLabel.get(), popUp->bloodPressureErrorView->errorLabel.get()}) {
      EXPECT_FALSE(label->text().empty());
      EXPECT_FALSE(label->textIsCut()) << label->text();
    }
    if (language == "de-DE")
      writeGalleryPicture(*popUp->view(), "BPGraph-GoalPopUp-de-DE.png");
    popUp->closeButton();
    app().settle();
  }
  apptest::speakArabicLaidOut(false);
  vantaline::RegionSettingsManager::shared().setAppLanguage("en-US");
}

TEST_F(EditBPGoalPopUpTest, InArabicTheCardReadsFromTheRight) {
  std::vector<platform::ui::Rect> english;
  for (const bool arabic : {false, true}) {
    SCOPED_TRACE(arabic ? "Arabic" : "English");
    if (arabic)
      apptest::speakArabicLaidOut(true);
    auto popUp = openPopUp();
    ASSERT_TRUE(popUp);
    popUp->view()->layoutIfNeeded();
    const double width = popUp->popupView->bounds().width();
    std::shared_ptr<platform::ui::View> cross;
    for (const auto& sub : popUp->popupView->subviews())
      if (auto button = std::dynamic_pointer_cast<platform::ui::Button>(sub);
          button && button->currentTitle() == "\u2715")
        cross = button;
    ASSERT_TRUE(cross);
    const std::vector<std::shared_ptr<platform::ui::View>> views{
        popUp->systolicTextField, popUp->diastolicTextField, popUp->cancelButton, popUp->saveButton,
        cross};
    for (size_t i = 0; i < views.size(); ++i) {
      const auto at = views[i]->frame();
      if (!arabic) {
        english.push_back(at);
        continue;
      }
      EXPECT_DOUBLE_EQ(at.minX(), width - english[i].maxX()) << i;
      EXPECT_DOUBLE_EQ(at.minY(), english[i].minY()) << i;
    }
    if (arabic) {
      EXPECT_GE(popUp->systolicTextField->frame().minX(),
                popUp->diastolicTextField->frame().maxX());
      EXPECT_GE(popUp->cancelButton->frame().minX(), popUp->saveButton->frame().maxX());
      // The captions name the unit in Arabic, as the readings do, and show it whole.
      for (const auto& caption : {popUp->systolicLabel, popUp->diastolicToLabel}) {
        EXPECT_NE(caption->text().find(vantaline::localized("def_mm_hg")), std::string::npos)
            << caption->text();
        EXPECT_EQ(caption->text().find("mmHg"), std::string::npos) << caption->text();
        EXPECT_FALSE(caption->textIsCut()) << caption->text();
      }
      picture(*popUp->view(), "GoalPopUp-ar");
    }
    popUp->closeButton();
    app().settle();
  }
  apptest::speakArabicLaidOut(false);
}

// A tap beside the fields ends the typing; the keyboard lifts the card above itself (in a 0.2 s
// animation, laid out at once); the saved goal is announced by the pop-up itself.
TEST_F(EditBPGoalPopUpTest, ATapOutsideTheFieldsEndsTypingAndTheSaveIsAnnouncedByThePopUp) {
  auto popUp = openPopUp();
  ASSERT_TRUE(popUp);
  const double restingY = popUp->popupView->frame().origin.y;
  const double keyboardTop =
      platform::ui::Screen::main().bounds().size.height - platform::ui::keyboardHeight();
  ASSERT_GT(popUp->popupView->frame().origin.y + popUp->popupView->frame().size.height, keyboardTop)
      << "the keyboard would cover the card where it rests";

  // Typing brings the keyboard up: the card rises with it, laid out at once, so that the fields
  // and the buttons stay above it. A tap beside the fields ends the typing and the card returns.
  for (const auto& field : {popUp->systolicTextField, popUp->diastolicTextField}) {
    ASSERT_TRUE(app().tap(field));
    ASSERT_TRUE(field->isFirstResponder());
    EXPECT_LT(popUp->popupView->frame().origin.y, restingY);
    for (const auto& shown : {std::static_pointer_cast<platform::ui::View>(field),
                              std::static_pointer_cast<platform::ui::View>(popUp->saveButton)}) {
      const auto frame = shown->convertRectTo(shown->bounds(), nullptr);
      EXPECT_LE(frame.origin.y + frame.size.height, keyboardTop);
    }
    ASSERT_TRUE(
        app().tap(field == popUp->systolicTextField
                      ? std::static_pointer_cast<platform::ui::View>(popUp->descriptionLabel)
                      : popUp->view()));
    EXPECT_FALSE(field->isFirstResponder());
    EXPECT_DOUBLE_EQ(popUp->popupView->frame().origin.y, restingY);
  }

  std::vector<platform::Value> objects;
  auto token = platform::NotificationCenter::defaultCenter().addObserver(
      vantaline::notificationname::updateHistoryBPGraphBackground(),
      [&](const platform::Notification& note) { objects.push_back(note.object); });
  type(*popUp, "125", "82");
  ASSERT_TRUE(app().tap(popUp->saveButton));
  platform::NotificationCenter::defaultCenter().removeObserver(token);
  ASSERT_EQ(objects.size(), 1u);
  EXPECT_EQ(objects.front().asObject().get(), static_cast<platform::Object*>(popUp.get()));
}

// The presenting history is the pop-up's only owner: a save closes it and still announces the
// goal with the pop-up itself, without the pop-up being gone by then.
TEST_F(EditBPGoalPopUpTest, ASaveAnnouncesTheGoalWhenTheDismissalLetsGoOfThePopUp) {
  auto popUp = openPopUp();
  ASSERT_TRUE(popUp);
  type(*popUp, "128", "84");
  const std::weak_ptr<EditBPGoalPopUpViewController> held = popUp;
  const auto save = popUp->saveButton;
  popUp.reset();
  std::vector<bool> announcedByThePopUp;
  auto token = platform::NotificationCenter::defaultCenter().addObserver(
      vantaline::notificationname::updateHistoryBPGraphBackground(),
      [&](const platform::Notification& note) {
        auto shown = held.lock();
        announcedByThePopUp.push_back(shown && note.object.asObject().get() ==
                                                   static_cast<platform::Object*>(shown.get()));
      });
  const auto tapped = app().tap(save);
  app().settle();
  platform::NotificationCenter::defaultCenter().removeObserver(token);
  ASSERT_TRUE(tapped);
  EXPECT_EQ(announcedByThePopUp, std::vector<bool>{true});
  EXPECT_EQ(app().topViewController(), history_->navigationController()->topViewController());
  EXPECT_EQ(storedGoal(), std::make_pair(int64_t{128}, int64_t{84}));
}

TEST_F(EditBPGoalPopUpTest, AFailedWriteKeepsThePopUpPostsNothingAndLogs) {
  auto log = std::make_shared<platform::RecordingLogSink>();
  platform::Log::addSink(log);
  vantaline::BloodPressureGoalStore::install(std::make_shared<FailingGoalStore>());
  auto popUp = openPopUp();
  ASSERT_TRUE(popUp);
  type(*popUp, "120", "80");
  popUp->positiveButton();
  app().settle();
  platform::Log::removeSink(log);
  EXPECT_EQ(app().topViewController(), popUp);
  EXPECT_FALSE(popUp->bloodPressureErrorView->isHidden());
  EXPECT_EQ(graphPosts_, 0);
  EXPECT_TRUE(log->contains("could not be stored"));
  EXPECT_FALSE(storedGoal().has_value() && storedGoal()->first == 120);
}

}  // namespace
}  // namespace apptest
