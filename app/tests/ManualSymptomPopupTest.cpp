// The manual-entry pop-up in the app as `vantaline` starts it: names checked by mode (recorded
// options in mode 1, a reading's typed symptoms or consumed items in modes 0 and 2), blank names,
// the 35-character limit for typing and pasting, the error shown and cleared by the next edit,
// placeholders, analytics and the background tap.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "analytics/AnalyticsClient.h"
#include "data/DiaryEntries.h"
#include "data/Symptoms.h"
#include "platform/ui/Accessibility.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/TextField.h"
#include "tests/EcgRecordingTestSupport.h"
#include "ui/ErrorView.h"
#include "ui/Localization.h"
#include "ui/ThemedButtons.h"
#include "vitals/bloodpressure/ConsumedViewModel.h"
#include "vitals/bloodpressure/SymptomsViewModel.h"
#include "vitals/bloodpressure/diary/ManualSymptomView.h"

namespace apptest::manualsymptompopuptest {
namespace {

using vantaline::ManualSymptomView;

class Collector : public vantaline::AddSymptomDelegate {
 public:
  std::vector<std::string> names;
  void addSymptom(const std::string& name) override { names.push_back(name); }
};

class ManualSymptomPopupTest : public EcgRecordingAppTest {
 protected:
  void SetUp() override {
    EcgRecordingAppTest::SetUp();
    startSignedIn(std::nullopt);
    collector_ = std::make_shared<Collector>();
  }
  // A pop-up of the mode, configured and shown as its presenters do.
  std::shared_ptr<ManualSymptomView> show(int mode, const std::string& placeholder = "") {
    auto popup = ManualSymptomView::create();
    popup->textFieldPlaceholder = placeholder;
    popup->tagValue = mode;
    popup->configure("Title", vantaline::localized("def_save"), vantaline::localized("def_cancel"));
    popup->delegate = collector_;
    return popup;
  }
  void present(const std::shared_ptr<ManualSymptomView>& popup) {
    platform::ui::MessagePresenter::shared().show(popup, popup->popupConfig);
    app().settle();
  }
  // Types the name and taps save; true when the pop-up went down.
  bool save(const std::shared_ptr<ManualSymptomView>& popup, const std::string& name) {
    auto typed = app().type(popup->symptomNameTextField, name);
    EXPECT_TRUE(typed) << (typed ? "" : typed.error().description());
    EXPECT_TRUE(app().tap(popup->positiveButton));
    app().advance(0.5);
    return platform::ui::MessagePresenter::shared().current() != popup;
  }
  static size_t count(const std::string& action) {
    size_t n = 0;
    for (const auto& event : vantaline::AnalyticsClient::shared().events())
      n += event.name == action;
    return n;
  }
  static vantaline::BloodPressure readingWith(const std::string& symptomKey,
                                              const std::string& consumedKey) {
    vantaline::BloodPressure reading;
    vantaline::ManualSymptom symptom;
    symptom.setKey(symptomKey);
    reading.setManualSymptoms({symptom});
    vantaline::ManualConsumed consumed;
    consumed.setKey(consumedKey);
    reading.setManualConsumed({consumed});
    return reading;
  }

  std::shared_ptr<Collector> collector_;
};

TEST_F(ManualSymptomPopupTest, NamesAcceptedOrRefusedByMode) {
  auto symptoms =
      std::make_shared<vantaline::SymptomsViewModel>(vantaline::SymptomsViewModel::Empty{});
  symptoms->currentReading = readingWith("Headache_MANUAL_1700000000000", "Tea_MANUAL_1");
  // The shipped region keeps symptoms by day: the day's record is what the pop-up checks.
  vantaline::Symptoms day;
  vantaline::ManualSymptom headache;
  headache.setKey("Headache_MANUAL_1700000000000");
  headache.setIsSelected(true);
  day.setManualSymptoms({headache});
  symptoms->currentSymptoms = day;
  auto consumed =
      std::make_shared<vantaline::ConsumedViewModel>(vantaline::ConsumedViewModel::Empty{});
  consumed->currentConsumed = readingWith("Nausea_MANUAL_1", "Green tea_MANUAL_1700000000000");
  struct Case {
    int mode;
    const char* typed;
    bool accepted;
    std::string error;
  } cases[] = {
      {1, "  dizziness ", false,
       "\"dizziness\" is already recorded."},  // recorded, other case, trimmed
      {1, "Palpitations", true, ""},           // a predefined title not recorded
      {0, "HEADACHE", false, vantaline::localized("add_symptoms_error_message")},
      {0, "Dizziness", true, ""},  // catalogue names play no part
      {0, "Tea", true, ""},        // a consumed item, not a symptom
      {2, "green TEA", false, vantaline::localized("add_symptoms_error_message")},
      {2, "Nausea", true, ""},
      {7, "headache", false, vantaline::localized("add_symptoms_error_message")},  // as mode 0
  };
  for (const auto& c : cases) {
    collector_->names.clear();
    auto popup = show(c.mode);
    popup->symptomsOtherOptions = {"Dizziness"};
    popup->viewModel = symptoms;
    popup->consumedViewModel = consumed;
    present(popup);
    EXPECT_EQ(save(popup, c.typed), c.accepted) << c.mode << " " << c.typed;
    if (c.accepted) {
      ASSERT_EQ(collector_->names.size(), 1u) << c.typed;
      EXPECT_EQ(collector_->names.front(), std::string(c.typed));  // trimmed already
      continue;
    }
    EXPECT_TRUE(collector_->names.empty()) << c.typed;
    EXPECT_FALSE(popup->errorView->isHidden()) << c.typed;
    EXPECT_EQ(popup->errorView->errorLabel->text(), c.error) << c.typed;
    EXPECT_GT(popup->errorViewHeightConstraint->constant(), 0) << c.typed;
    // The next edit clears the error.
    ASSERT_TRUE(app().type("x"));
    EXPECT_TRUE(popup->errorView->isHidden());
    EXPECT_EQ(popup->errorViewHeightConstraint->constant(), 0);
    platform::ui::MessagePresenter::shared().hideAll();
    app().settle();
  }
  // Without a reading mode 2 accepts any name; without a view model mode 0 does too.
  for (int mode : {0, 2}) {
    collector_->names.clear();
    auto popup = show(mode);
    present(popup);
    EXPECT_TRUE(save(popup, "Headache"));
    EXPECT_EQ(collector_->names.size(), 1u);
  }
}

TEST_F(ManualSymptomPopupTest, BlankNamesCancelAndAnalyticsByMode) {
  struct Case {
    int mode;
    const char* screen;
    const char* save;
    const char* cancel;
  } cases[] = {
      {0, "DASHBOARD_SYMPTOMS_SCREEN", "SAVE_SYMPTOMS_NAME_POPUP_ACTION",
       "CANCEL_SYMPTOMS_NAME_POPUP_ACTION"},
      {1, "EKG_SYMPTOM_OTHER_OPTION_SCREEN", "SAVE_SYMPTOMS_NAME_POPUP_ACTION",
       "CANCEL_SYMPTOMS_NAME_POPUP_ACTION"},
      {2, "MY_DIARY_SCREEN", "SAVE_BP_TAGS_NAME_POPUP_ACTION", "CANCEL_BP_TAGS_NAME_POPUP_ACTION"}};
  for (const auto& c : cases) {
    const size_t saves = count(c.save);
    const size_t cancels = count(c.cancel);
    auto popup = show(c.mode);
    present(popup);
    // Only spaces: closes without adding and without an error; the save action still sent.
    EXPECT_TRUE(save(popup, "    "));
    EXPECT_TRUE(collector_->names.empty());
    EXPECT_TRUE(popup->errorView->isHidden());
    EXPECT_EQ(count(c.save), saves + 1) << c.mode;
    for (auto button : {popup->closeButton, popup->destructiveButton}) {
      auto again = show(c.mode);
      present(again);
      ASSERT_TRUE(app().tap(button == popup->closeButton
                                ? std::shared_ptr<platform::ui::View>(again->closeButton)
                                : again->destructiveButton));
      app().advance(0.5);
      EXPECT_FALSE(platform::ui::MessagePresenter::shared().current());
    }
    EXPECT_EQ(count(c.cancel), cancels + 2) << c.mode;
    EXPECT_TRUE(collector_->names.empty());
    const auto events = vantaline::AnalyticsClient::shared().events();
    ASSERT_FALSE(events.empty());
    bool screenNamed = false;
    for (const auto& [key, value] : events.back().properties)
      screenNamed |= value.isString() && value.stringValue() == c.screen;
    EXPECT_TRUE(screenNamed) << c.mode;
  }
}

TEST_F(ManualSymptomPopupTest, LengthLimitPlaceholdersAndBackgroundTap) {
  auto popup = show(1, "ekg_symptom_name");
  present(popup);
  EXPECT_EQ(popup->symptomNameTextField->placeholder(), vantaline::localized("ekg_symptom_name"));
  const std::string thirtyFive(35, 'a');
  ASSERT_TRUE(app().type(popup->symptomNameTextField, thirtyFive));
  EXPECT_EQ(popup->symptomNameTextField->text(), thirtyFive);
  ASSERT_TRUE(app().type("b"));  // the 36th character is refused
  EXPECT_EQ(popup->symptomNameTextField->text(), thirtyFive);
  // A paste that would make the name longer is refused whole, also into an empty field.
  popup->symptomNameTextField->setText("abc");
  ASSERT_TRUE(app().paste(std::string(33, 'c')));
  EXPECT_EQ(popup->symptomNameTextField->text(), "abc");
  popup->symptomNameTextField->setText("");
  ASSERT_TRUE(app().paste(std::string(40, 'c')));
  EXPECT_TRUE(popup->symptomNameTextField->text().empty());
  // User-perceived characters: 35 emoji fit.
  std::string emoji;
  for (int i = 0; i < 35; ++i)
    emoji += "\xF0\x9F\x98\x80";
  ASSERT_TRUE(app().paste(emoji));
  EXPECT_EQ(popup->symptomNameTextField->text(), emoji);

  // Placeholders: mode 1's own text unchanged when it has no entry; the other modes' keys.
  EXPECT_EQ(show(1, "No such key here")->symptomNameTextField->placeholder(), "No such key here");
  EXPECT_EQ(show(0)->symptomNameTextField->placeholder(),
            vantaline::localized("manual_symptoms_add"));
  EXPECT_EQ(show(2)->symptomNameTextField->placeholder(), vantaline::localized("def_add"));

  // The dimmed background closes the pop-up only under VoiceOver (read when it is made).
  EXPECT_FALSE(popup->popupConfig.dimTapHides);
  EXPECT_FALSE(popup->popupConfig.tapToHide);
  EXPECT_FALSE(popup->popupConfig.swipeToHide);
  EXPECT_FALSE(popup->popupConfig.duration.has_value());
  EXPECT_EQ(popup->popupConfig.dimAlpha, 0.7);
  platform::ui::Accessibility::setVoiceOverRunning(true);
  EXPECT_TRUE(show(0)->popupConfig.dimTapHides);
  platform::ui::Accessibility::setVoiceOverRunning(false);

  // Raised above the alerts 0.2 s after configuration.
  app().advance(0.5);
  ASSERT_TRUE(popup->window());
  EXPECT_DOUBLE_EQ(popup->window()->windowLevel(), platform::ui::WindowLevel::alert + 1.2);
  // The close button is a whole finger's target.
  EXPECT_GE(popup->closeButton->frame().size.width, 44);
  EXPECT_GE(popup->closeButton->frame().size.height, 44);
}

}  // namespace
}  // namespace apptest::manualsymptompopuptest
