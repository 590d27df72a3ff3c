// The date field typed into as a person does: digits grouped as they are typed at the end, typing
// and pasting inside, the separator places, the eight-digit limit, symbols dropped; the listener;
// the placeholder and order of the region; report dates and the entry formatter.
#include <gtest/gtest.h>

#include "platform/dispatch/Clock.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/ui/ViewController.h"
#include "tests/AnalyticsTestSupport.h"
#include "ui/DateTextField.h"

namespace apptest::datetextfieldtest {
namespace {

using vantaline::DateTextField;

class RecordingDateListener : public vantaline::DateTextFieldDelegate {
 public:
  void dateTextFieldDidChange(DateTextField& field) override { texts.push_back(field.text()); }
  std::vector<std::string> texts;
};

class DateTextFieldTest : public AnalyticsAppTest {
 protected:
  void SetUp() override {
    AnalyticsAppTest::SetUp();
    selectCountry("DE");
    screen_ = std::make_shared<platform::ui::ViewController>();
    app().show(screen_);
  }
  // A new field on the screen, being edited, with a listener.
  std::shared_ptr<DateTextField> editedField() {
    auto field = std::make_shared<DateTextField>(platform::ui::Rect(20, 100, 300, 44));
    screen_->view()->addSubview(field);
    field->customDelegate = listener;
    EXPECT_TRUE(app().tap(field));
    return field;
  }
  std::shared_ptr<platform::ui::ViewController> screen_;
  std::shared_ptr<RecordingDateListener> listener = std::make_shared<RecordingDateListener>();
};

TEST_F(DateTextFieldTest, DigitsTypedAtTheEndAreGroupedTwoTwoFour) {
  auto field = editedField();
  ASSERT_TRUE(app().type("12052020"));
  EXPECT_EQ(listener->texts, (std::vector<std::string>{"1", "12/", "12/0", "12/05/", "12/05/2",
                                                       "12/05/20", "12/05/202", "12/05/2020"}));
  ASSERT_TRUE(app().type("1"));
  EXPECT_EQ(field->text(), "12/05/2020");
  EXPECT_EQ(listener->texts.size(), 8u);
  EXPECT_EQ(field->keyboardType, platform::ui::KeyboardType::asciiCapableNumberPad);
}

TEST_F(DateTextFieldTest, TypingPastingAndDeletingAtTheCaret) {
  enum class Act { type, paste, backspace };
  struct Case {
    const char* name;
    std::string before;
    size_t caret;
    Act act;
    std::string input;
    std::string after;
    size_t caretAfter;
  };
  const std::vector<Case> cases = {
      {"paste with dashes", "", 0, Act::paste, "12-05-2020", "12/05/2020", 10},
      {"digit at offset 1 puts a separator at 2", "12/", 1, Act::type, "3", "13/2/", 3},
      {"digit at offset 4 regroups", "12/05/", 4, Act::type, "3", "12/03/5", 7},
      {"a ninth digit inside is refused", "12/05/2020", 3, Act::type, "1", "12/05/2020", 3},
      {"a letter pasted inside stays", "12/05/20", 3, Act::paste, "a", "12/a05/20", 4},
      {"a letter typed at the end goes", "12/05/2", 7, Act::type, "a", "12/05/2", 7},
      {"an emoji pasted with digits goes", "", 0, Act::paste,
       "12\xF0\x9F\x98\x80"
       "05",
       "12/05/", 6},
      {"a symbol typed inside goes", "12/05/20", 3, Act::type, "\xE2\x98\x85", "12/05/20", 4},
      // The separator is removed first, then the deletion of the same range goes ahead.
      {"backspace over the separator", "12/05/2020", 3, Act::backspace, "", "125/2020", 2},
      {"backspace at the end", "12/05/2", 7, Act::backspace, "", "12/05/", 6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto field = editedField();
    field->setText(c.before);
    field->setSelectedRange({c.caret, 0});
    switch (c.act) {
      case Act::type:
        ASSERT_TRUE(app().type(c.input));
        break;
      case Act::paste:
        ASSERT_TRUE(app().paste(c.input));
        break;
      case Act::backspace:
        ASSERT_TRUE(app().deleteBackward());
        break;
    }
    EXPECT_EQ(field->text(), c.after);
    EXPECT_EQ(field->selectedRange().location, c.caretAfter);
    field->resignFirstResponder();
    field->removeFromSuperview();
  }
}

TEST_F(DateTextFieldTest, TheListenerHearsEveryChangeAndIsHeldWeakly) {
  auto field = editedField();
  ASSERT_TRUE(app().type("1"));
  field->setSelectedRange({0, 0});
  ASSERT_TRUE(app().type("2"));
  ASSERT_TRUE(app().deleteBackward());
  EXPECT_EQ(listener->texts, (std::vector<std::string>{"1", "21", "1"}));
  listener.reset();
  field->setSelectedRange({1, 0});
  ASSERT_TRUE(app().type("5"));
  EXPECT_EQ(field->text(), "15/");
}

TEST_F(DateTextFieldTest, TheRegionDecidesThePlaceholderAndTheOrder) {
  struct Case {
    const char* country;
    const char* placeholder;
    const char* entered;  // what "05/12/2020" means
  };
  platform::DateFormatter check;
  check.setDateFormat("yyyy-MM-dd");
  for (auto c : {Case{"US", "MM/DD/YYYY", "2020-05-12"}, Case{"DE", "DD/MM/YYYY", "2020-12-05"}}) {
    SCOPED_TRACE(c.country);
    selectCountry(c.country);
    DateTextField field;
    EXPECT_EQ(field.placeholder(), c.placeholder);
    auto parsed = DateTextField::parseEntryDate("05/12/2020");
    ASSERT_TRUE(parsed);
    EXPECT_EQ(check.string(*parsed), c.entered);
    EXPECT_FALSE(DateTextField::parseEntryDate("5 Dec 2020"));
  }
  EXPECT_EQ(DateTextField::entryFormatter(true, std::nullopt)->locale().identifier().rfind("en", 0),
            0u);
  EXPECT_EQ(DateTextField::entryFormatter(true, std::string("de_DE"))->dateFormat(), "MM/dd/yyyy");
  // An Arabic user reads and types the date in Western digits, as the time beside it.
  platform::DateFormatter check2;
  check2.setLocale(platform::Locale("en_US_POSIX"));
  check2.setDateFormat("yyyy-MM-dd");
  const auto eighth = check2.date("2025-01-08");
  ASSERT_TRUE(eighth);
  EXPECT_EQ(DateTextField::entryFormatter(false, std::string("ar"))->string(*eighth), "08/01/2025");
  auto typed = DateTextField::entryFormatter(false, std::string("ar"))->date("08/01/2025");
  ASSERT_TRUE(typed);
  EXPECT_EQ(check2.string(*typed), "2025-01-08");
}

TEST_F(DateTextFieldTest, ReportDatesFrom1980UpToTodayAreValid) {
  auto field = editedField();
  auto todayText =
      DateTextField::entryFormatter(false, std::nullopt)->string(platform::Clock::now());
  auto tomorrowText =
      DateTextField::entryFormatter(false, std::nullopt)
          ->string(platform::Date(platform::Clock::now().timeIntervalSince1970 + 86400));
  struct Case {
    std::string text;
    bool monthFirst;
    bool valid;
    std::string kept;
  };
  const std::vector<Case> cases = {
      {"31/12/1979", false, false, ""}, {"01/01/1980", false, true, "01/01/1980"},
      {tomorrowText, false, false, ""}, {todayText, false, true, todayText},
      {"31/02/2020", false, false, ""}, {" 05/12/2020\n", false, true, "05/12/2020"},
      {"12/31/2020", false, false, ""}, {"12/31/2020", true, true, "12/31/2020"},
      {"", false, false, ""},           {"   ", false, false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    field->setText(c.text);
    auto result = vantaline::validatedReportDate(*field, c.monthFirst);
    EXPECT_EQ(result.isValid, c.valid);
    EXPECT_EQ(result.text, c.kept);
    EXPECT_EQ(result.date.has_value(), c.valid);
  }
}

TEST_F(DateTextFieldTest, TheDateReadsAndWritesDayFirst) {
  selectCountry("US");
  DateTextField field;
  field.setText("05/12/2020");
  auto date = field.date();
  ASSERT_TRUE(date);
  platform::DateFormatter check;
  check.setDateFormat("yyyy-MM-dd");
  EXPECT_EQ(check.string(*date), "2020-12-05");
  field.setDate(std::nullopt);
  EXPECT_EQ(field.text(), "");
  field.setDate(*date);
  EXPECT_EQ(field.text(), "05/12/2020");
  field.setText("5/12");
  EXPECT_FALSE(field.date());
}

}  // namespace
}  // namespace apptest::datetextfieldtest
