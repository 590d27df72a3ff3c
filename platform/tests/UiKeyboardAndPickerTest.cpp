// The keyboard's notifications from text fields, styled picker rows and a date picker in a fixed
// locale.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/NotificationCenter.h"
#include "platform/graphics/FontRegistry.h"
#include "platform/ui/AppHarness.h"
#include "platform/ui/Button.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/KeyboardAvoidanceManager.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScreenAudit.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Snapshot.h"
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

// With the keyboard-avoidance manager on, a field that starts editing under the keyboard inside a
// scroll view is scrolled into sight above it, and the whole form can be scrolled out from under
// the keyboard (its foot's button too); when the editing ends the form's own inset and place come
// back. A form that keeps room for the keyboard keeps its inset; one whose screen makes room itself
// as the keyboard shows is left to it. With the manager off nothing moves.
TEST_F(KeyboardTest, AFieldUnderTheKeyboardIsScrolledIntoSightAboveIt) {
  struct Case {
    const char* name;
    bool on;
    double ownInset;
    bool screenMakesRoom = false;
  };
  auto& manager = KeyboardAvoidanceManager::shared();
  const bool wasOn = manager.enable;
  const double screenHeight = Screen::main().bounds().size.height;
  const double keyboardTop = screenHeight - keyboardHeight();
  for (const Case& c :
       {Case{"on", true, 0}, Case{"on, the form keeps room", true, 400},
        Case{"on, the screen makes room itself", true, 0, true}, Case{"off", false, 0}}) {
    SCOPED_TRACE(c.name);
    manager.enable = c.on;
    auto screen = std::make_shared<ViewController>();
    app.show(screen);
    auto form = std::make_shared<ScrollView>(screen->view()->bounds());
    form->setContentSize({form->bounds().width(), screenHeight + 100});
    form->contentInset.bottom = c.ownInset;
    auto field = std::make_shared<TextField>(Rect(16, screenHeight - 150, 200, 44));
    auto next = std::make_shared<Button>(Rect(16, screenHeight + 40, 200, 48));
    next->setTitle(std::string("Next"));
    next->addTarget(ControlEvent::touchUpInside, [](Control&) {});
    form->addSubview(field);
    form->addSubview(next);
    screen->view()->addSubview(form);
    app.settle();
    std::optional<platform::NotificationCenter::Token> ownRoom;
    if (c.screenMakesRoom)
      ownRoom = platform::NotificationCenter::defaultCenter().addObserver(
          keyboardWillShowNotification,
          [&form](const platform::Notification&) { form->contentInset.top = 80; });
    const bool moves = c.on && !c.screenMakesRoom;

    ASSERT_TRUE(field->becomeFirstResponder());
    const Rect shown = field->convertRectTo(field->bounds(), nullptr);
    if (moves) {
      EXPECT_LE(shown.maxY() + manager.keyboardDistanceFromTextField, keyboardTop + 0.5);
      EXPECT_GE(shown.minY(), 0);
      EXPECT_DOUBLE_EQ(form->contentInset.bottom, std::max(c.ownInset, keyboardHeight()));
    } else {
      EXPECT_GT(shown.maxY(), keyboardTop);
      EXPECT_DOUBLE_EQ(form->contentInset.bottom, 0);
    }
    std::vector<std::string> underKeyboard;
    for (const auto& f : auditViews({screen->view()}))
      if (f.kind == AuditKind::underBar)
        underKeyboard.push_back(f.view);
    if (moves)
      EXPECT_TRUE(underKeyboard.empty()) << ::testing::PrintToString(underKeyboard);
    else
      EXPECT_FALSE(underKeyboard.empty());

    ASSERT_TRUE(field->resignFirstResponder());
    EXPECT_DOUBLE_EQ(form->contentInset.bottom, c.ownInset);
    EXPECT_DOUBLE_EQ(form->contentOffset().y, 0) << "the form stands where it stood";
    if (ownRoom)
      platform::NotificationCenter::defaultCenter().removeObserver(*ownRoom);
  }
  manager.enable = wasOn;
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

class Countries : public PickerViewDataSource, public PickerViewDelegate {
 public:
  int numberOfComponents(PickerView&) override { return 1; }
  int numberOfRowsInComponent(PickerView&, int) override { return 9; }
  std::string titleForRow(PickerView&, int row, int) override {
    return "Country " + std::to_string(row);
  }
};

// Whether the band of the picture at `y` points high holds ink (dark text on the wheel's white).
bool inkAt(const platform::graphics::Image& image, double y, double height) {
  const double scale = image.scale();
  for (int py = int((y - height / 2) * scale); py < int((y + height / 2) * scale); ++py)
    for (int px = 0; px < image.pixelWidth(); ++px)
      if (auto p = image.pixel(px, py); p && p->alpha > 0 && p->red < 180)
        return true;
  return false;
}

// A wheel shows its choice in the middle with its neighbours above and below, as far as they
// fit, and nothing past the first and last rows.
TEST(PickerRowsTest, TheWheelShowsTheRowsAroundItsChoice) {
  AppHarness app;
  auto rows = std::make_shared<Countries>();
  auto picker = std::make_shared<PickerView>(Rect(0, 0, 320, 216));
  picker->setBackgroundColor(Color::white(1));
  picker->setDataSource(rows);
  picker->setDelegate(rows);
  picker->selectRow(4, 0);
  auto image = snapshotImage(*picker, 2);
  ASSERT_TRUE(image);
  const double h = picker->rowHeightForComponent(0);
  for (int d : {-2, -1, 0, 1, 2})
    EXPECT_TRUE(inkAt(*image, 108 + d * h, h * 0.6)) << "row " << 4 + d;
  picker->selectRow(0, 0);
  image = snapshotImage(*picker, 2);
  ASSERT_TRUE(image);
  EXPECT_TRUE(inkAt(*image, 108 + h, h * 0.6));
  EXPECT_FALSE(inkAt(*image, 108 - h, h * 0.6)) << "no row above the first";

  // A wheel too short for a whole row beside its choice shows its choice alone: no neighbour
  // sliced by its edges.
  auto shortWheel = std::make_shared<PickerView>(Rect(0, 0, 320, 2 * h));
  shortWheel->setBackgroundColor(Color::white(1));
  shortWheel->setDataSource(rows);
  shortWheel->setDelegate(rows);
  shortWheel->selectRow(4, 0);
  image = snapshotImage(*shortWheel, 2);
  ASSERT_TRUE(image);
  EXPECT_TRUE(inkAt(*image, h, h * 0.6)) << "the choice";
  EXPECT_FALSE(inkAt(*image, h / 4, h / 2)) << "no part of the row above";
  EXPECT_FALSE(inkAt(*image, 2 * h - h / 4, h / 2)) << "no part of the row below";

  // A time wheel shows the minutes around its choice, none past its latest date.
  auto clock = std::make_shared<DatePicker>();
  clock->setFrame(Rect(0, 0, 320, 216));
  clock->setBackgroundColor(Color::white(1));
  clock->datePickerMode = DatePickerMode::time;
  clock->setDate(platform::Date(1700000000));
  clock->maximumDate = platform::Date(1700000000);
  image = snapshotImage(*clock, 2);
  ASSERT_TRUE(image);
  const double row = 1.5 * platform::graphics::FontRegistry::shared().systemFont(21).lineHeight();
  EXPECT_TRUE(inkAt(*image, 108, row * 0.6));
  EXPECT_TRUE(inkAt(*image, 108 - row, row * 0.6)) << "the minute before";
  EXPECT_FALSE(inkAt(*image, 108 + row, row * 0.6)) << "nothing after the latest date";
}

TEST(DatePickerLocaleTest, AFixedLocaleWritesTheDateItsWay) {
  DatePicker picker;
  picker.datePickerMode = DatePickerMode::date;
  picker.locale = platform::Locale("en_US_POSIX");
  picker.setDate(platform::Date(0));
  EXPECT_NE(picker.shownText().find("1970"), std::string::npos) << picker.shownText();
}

}  // namespace
