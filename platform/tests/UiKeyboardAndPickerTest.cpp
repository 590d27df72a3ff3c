// The keyboard's notifications from text fields, styled picker rows and a date picker in a fixed
// locale.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/AppHarness.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"

using namespace platform::ui;

namespace {

class KeyboardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {keyboardWillShowNotification, keyboardWillHideNotification})
      tokens_.push_back(platform::NotificationCenter::defaultCenter().addObserver(
          name, [this](const platform::Notification& n) { posts.push_back(n); }));
  }
  void TearDown() override {
    for (auto& token : tokens_)
      platform::NotificationCenter::defaultCenter().removeObserver(token);
  }
  AppHarness app;
  std::vector<platform::Notification> posts;

 private:
  std::vector<platform::NotificationCenter::Token> tokens_;
};

TEST_F(KeyboardTest, KeyboardFieldsPostWillShowAndWillHideWithTheBeginFrame) {
  auto screen = std::make_shared<ViewController>();
  app.show(screen);
  auto typed = std::make_shared<TextField>(Rect(0, 100, 200, 40));
  auto picked = std::make_shared<TextField>(Rect(0, 200, 200, 40));
  picked->inputView = std::make_shared<PickerView>();
  screen->view()->addSubview(typed);
  screen->view()->addSubview(picked);

  ASSERT_TRUE(typed->becomeFirstResponder());
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(posts[0].name, keyboardWillShowNotification);
  const double height = Screen::main().bounds().size.height;
  auto begin = keyboardFrame(posts[0].userInfo, keyboardFrameBeginUserInfoKey);
  ASSERT_TRUE(begin);
  EXPECT_EQ(begin->origin.y, height);  // below the screen before it slides in
  EXPECT_EQ(begin->size.height, keyboardHeight());
  EXPECT_EQ(keyboardFrame(posts[0].userInfo, keyboardFrameEndUserInfoKey)->origin.y,
            height - keyboardHeight());

  ASSERT_TRUE(typed->resignFirstResponder());
  ASSERT_EQ(posts.size(), 2u);
  EXPECT_EQ(posts[1].name, keyboardWillHideNotification);
  EXPECT_EQ(keyboardFrame(posts[1].userInfo, keyboardFrameBeginUserInfoKey)->origin.y,
            height - keyboardHeight());

  // A field with a picker for input brings no keyboard.
  ASSERT_TRUE(picked->becomeFirstResponder());
  ASSERT_TRUE(picked->resignFirstResponder());
  EXPECT_EQ(posts.size(), 2u);
  EXPECT_FALSE(keyboardFrame(platform::Value(), keyboardFrameBeginUserInfoKey));
  EXPECT_FALSE(keyboardFrame(platform::Value(platform::Dictionary{
                                 {"UIKeyboardFrameBeginUserInfoKey", platform::Value("x")}}),
                             keyboardFrameBeginUserInfoKey));
}

class Rows : public PickerViewDataSource, public PickerViewDelegate {
 public:
  int numberOfComponents(PickerView&) override { return 2; }
  int numberOfRowsInComponent(PickerView&, int) override { return 3; }
  std::string titleForRow(PickerView&, int row, int) override { return std::to_string(row); }
  std::optional<AttributedString> attributedTitleForRow(PickerView&,
                                                        int row,
                                                        int component) override {
    if (component == 1)
      return std::nullopt;
    return AttributedString(std::to_string(row) + " ft", {std::nullopt, Color::black()});
  }
};

TEST(PickerRowsTest, StyledTitlesComeFromTheDelegateAndPlainOnesStay) {
  auto rows = std::make_shared<Rows>();
  auto picker = std::make_shared<PickerView>(Rect(0, 0, 320, 216));
  picker->setDataSource(rows);
  picker->setDelegate(rows);
  EXPECT_EQ(picker->attributedTitleForRow(2, 0)->string(), "2 ft");
  EXPECT_FALSE(picker->attributedTitleForRow(2, 1));
  EXPECT_EQ(picker->titleForRow(2, 1), "2");
  PickerView bare;
  EXPECT_FALSE(bare.attributedTitleForRow(0, 0));
}

TEST(DatePickerLocaleTest, AFixedLocaleWritesTheDateItsWay) {
  DatePicker picker;
  picker.datePickerMode = DatePickerMode::date;
  picker.locale = platform::Locale("en_US_POSIX");
  picker.setDate(platform::Date(0));
  EXPECT_NE(picker.shownText().find("1970"), std::string::npos) << picker.shownText();
}

}  // namespace
