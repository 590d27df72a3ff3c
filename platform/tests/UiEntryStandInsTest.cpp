// Row views and heights of a picker, the date picker's locale, typing and pasting at a text
// field's caret and the delete key, and the presenter letting each message go once.
#include <gtest/gtest.h>
#include <algorithm>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Locale.h"
#include "platform/foundation/TimeZone.h"
#include "platform/graphics/FontRegistry.h"
#include "platform/graphics/RecordingContext.h"
#include "platform/ui/AppHarness.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Label.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"

namespace platformtest::uientrystandins {
namespace {

using namespace platform::ui;

class LabelledRows : public PickerViewDataSource, public PickerViewDelegate {
 public:
  int numberOfComponents(PickerView&) override { return 2; }
  int numberOfRowsInComponent(PickerView&, int) override { return 3; }
  std::shared_ptr<View> viewForRow(PickerView&,
                                   int row,
                                   int component,
                                   std::shared_ptr<View> reusing) override {
    if (component == 1)
      return nullptr;
    offered.push_back(reusing);
    auto label = reusing ? std::static_pointer_cast<Label>(reusing) : std::make_shared<Label>();
    label->setText("row " + std::to_string(row));
    return label;
  }
  std::optional<double> rowHeightForComponent(PickerView&, int component) override {
    return component == 0 ? std::optional<double>(40) : std::nullopt;
  }
  std::vector<std::shared_ptr<View>> offered;
};

// Rows of labels that wrap by words and are sized to fit their text, reusing the label the
// wheel offers; each fitted size is kept.
class FittedRows : public PickerViewDataSource, public PickerViewDelegate {
 public:
  std::vector<std::string> texts;
  int components = 1;
  std::vector<Size> fitted;
  int numberOfComponents(PickerView&) override { return components; }
  int numberOfRowsInComponent(PickerView&, int) override { return static_cast<int>(texts.size()); }
  std::shared_ptr<View> viewForRow(PickerView& picker,
                                   int row,
                                   int,
                                   std::shared_ptr<View> reusing) override {
    auto label = std::dynamic_pointer_cast<Label>(reusing);
    if (!label)
      label = std::make_shared<Label>(Rect(0, 0, picker.bounds().size.width, 400));
    label->setFont(platform::graphics::FontRegistry::shared().systemFont(17));
    label->setNumberOfLines(0);
    label->setLineBreakMode(LineBreakMode::byWordWrapping);
    label->setText(texts.at(static_cast<size_t>(row)));
    label->sizeToFit();
    fitted.push_back(label->frame().size);
    return label;
  }
  std::optional<double> rowHeightForComponent(PickerView&, int) override { return 40; }
};

// Refuses a typed "x"; on "!" shortens the text itself and lets the change go ahead.
class Refusing : public TextFieldDelegate {
 public:
  bool textFieldShouldChangeCharactersIn(TextField& field,
                                         TextRange,
                                         const std::string& text) override {
    if (text == "!")
      field.setText(field.text().substr(0, 1));
    return text != "x";
  }
};

class CountingMessage : public MessageView {
 public:
  using MessageView::MessageView;
  void didEndPresentation() override { ++ended; }
  int ended = 0;
};

class UiEntryStandInsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = std::make_shared<ViewController>();
    app.show(root);
  }
  AppHarness app;
  std::shared_ptr<ViewController> root;
};

TEST_F(UiEntryStandInsTest, PickerRowsMayBeViewsOfTheirOwnWithTheirOwnHeight) {
  auto rows = std::make_shared<LabelledRows>();
  auto picker = std::make_shared<PickerView>(Rect(0, 400, 375, 216));
  picker->setDataSource(rows);
  picker->setDelegate(rows);
  auto first = picker->viewForRow(0, 0);
  auto second = picker->viewForRow(2, 0);
  ASSERT_TRUE(first);
  EXPECT_EQ(second, first) << "the view given last is offered again";
  EXPECT_EQ(rows->offered, (std::vector<std::shared_ptr<View>>{nullptr, first}));
  EXPECT_EQ(std::static_pointer_cast<Label>(first)->text(), "row 2");
  EXPECT_FALSE(picker->viewForRow(0, 1));
  EXPECT_DOUBLE_EQ(picker->rowHeightForComponent(0), 40);
  EXPECT_DOUBLE_EQ(picker->rowHeightForComponent(1), 32);
  PickerView bare;
  EXPECT_FALSE(bare.viewForRow(0, 0));
}

// A label offered again is laid across its column first, so a short row before a long one does
// not make the long one wrap: every row is one line, as wide as its text.
TEST_F(UiEntryStandInsTest, ReusedRowViewsSpanTheirColumnSoEveryRowIsOneLine) {
  const auto font = platform::graphics::FontRegistry::shared().systemFont(17);
  for (int components : {1, 2}) {
    SCOPED_TRACE(components);
    auto rows = std::make_shared<FittedRows>();
    rows->components = components;
    rows->texts = {"White", "Black or African American", "Asian", "30 seconds", "ECG"};
    auto picker = std::make_shared<PickerView>(Rect(0, 0, 420, 216));
    picker->setDataSource(rows);
    picker->setDelegate(rows);
    picker->selectRow(2, 0);
    for (int pass = 0; pass < 2; ++pass)
      ASSERT_TRUE(snapshotImage(*picker, 1));
    for (size_t row = 0; row < rows->texts.size(); ++row) {
      SCOPED_TRACE(rows->texts[row]);
      for (int c = 0; c < components; ++c) {
        auto label = std::dynamic_pointer_cast<Label>(picker->viewForRow(int(row), c));
        ASSERT_TRUE(label);
        EXPECT_NEAR(label->frame().height(), font.lineHeight(), 1.0) << "one line";
        EXPECT_NEAR(label->frame().width(),
                    platform::graphics::AttributedString(rows->texts[row], {font}).size().width,
                    1.0);
        EXPECT_DOUBLE_EQ(picker->componentWidth(c), 420.0 / components);
      }
    }
    // Each row as the wheel drew it.
    ASSERT_FALSE(rows->fitted.empty());
    for (const auto& size : rows->fitted)
      EXPECT_NEAR(size.height, font.lineHeight(), 1.0);
  }
}

class NumberedRows : public PickerViewDataSource, public PickerViewDelegate {
 public:
  int numberOfComponents(PickerView&) override { return 1; }
  int numberOfRowsInComponent(PickerView&, int) override { return 21; }
  std::string titleForRow(PickerView&, int row, int) override { return std::to_string(row); }
};

// A wheel shows its choice in the middle of its height and the rows whose titles fit wholly inside
// it, the same number above as below: no title is sliced by the wheel's top or bottom edge,
// whatever is left over stays empty, and the rows fade towards the edges.
TEST_F(UiEntryStandInsTest, TheWheelShowsWholeRowsOnlyAndAsManyAboveAsBelow) {
  auto rows = std::make_shared<NumberedRows>();
  struct Case {
    double height;
    int each;  // whole rows of 32 points on each side of the choice
  };
  // 260: the hour wheel under a 40-point heading in a 300-point pop-up (3.56 rows a side). The
  // last: the second rows' empty margins reach a point past the edges, their titles fit.
  const double title = platform::graphics::FontRegistry::shared().systemFont(21).lineHeight();
  const double margins = 2 * (2 * 32 + title / 2 + 1);
  for (const Case c : {Case{192, 2}, Case{216, 2}, Case{260, 3}, Case{64, 0}, Case{margins, 2}}) {
    SCOPED_TRACE(c.height);
    auto picker = std::make_shared<PickerView>(Rect(0, 0, 200, c.height));
    picker->setBackgroundColor(platform::graphics::Color::whiteColor());
    picker->setDataSource(rows);
    picker->setDelegate(rows);
    picker->selectRow(10, 0);
    auto image = snapshotImage(*picker, 1);
    ASSERT_TRUE(image);
    // The darkest red of the picture's rows from `top` to `bottom` (points at scale 1).
    auto darkest = [&](double top, double bottom) {
      int least = 255;
      for (int y = std::max(0, int(top)); y < std::min(image->pixelHeight(), int(bottom)); ++y)
        for (int x = 0; x < image->pixelWidth(); ++x)
          if (auto p = image->pixel(x, y))
            least = std::min<int>(least, p->red);
      return least;
    };
    const double h = 32, mid = c.height / 2;
    int previous = darkest(mid - h / 2, mid + h / 2);
    EXPECT_LT(previous, 100) << "the choice";
    for (int d = 1; d <= c.each; ++d) {
      const int above = darkest(mid - h / 2 - d * h, mid + h / 2 - d * h);
      const int below = darkest(mid - h / 2 + d * h, mid + h / 2 + d * h);
      EXPECT_LT(above, 235) << "row " << d << " above";
      EXPECT_LT(below, 235) << "row " << d << " below";
      EXPECT_NEAR(above, below, 8) << "row " << d << " shows alike on both sides";
      EXPECT_GT(above, previous) << "row " << d << " is fainter than the one nearer the middle";
      previous = above;
    }
    const double wholeTop = mid - h / 2 - c.each * h, wholeBottom = mid + h / 2 + c.each * h;
    EXPECT_EQ(darkest(0, wholeTop), 255) << "nothing between the top edge and the rows";
    EXPECT_EQ(darkest(wholeBottom, c.height), 255) << "nothing under the rows";
  }
}

TEST_F(UiEntryStandInsTest, TheDatePickerWritesTheTimeInItsLocale) {
  platform::TimeZone::setDefault(platform::TimeZone::gmt());
  DatePicker picker;
  picker.datePickerMode = DatePickerMode::time;
  picker.setDate(platform::Date(1700000000));  // 22:13 UTC
  picker.locale = platform::Locale("en_US_POSIX");
  EXPECT_EQ(picker.shownText(), "10:13\xE2\x80\xAFPM");  // a narrow no-break space
  picker.locale = platform::Locale("fr_FR");
  EXPECT_EQ(picker.shownText(), "22:13");
  platform::TimeZone::setDefault(std::nullopt);
}

// The texts a date picker draws, column by column from the left, each column's rows from the top
// (a column is the texts sharing one centre line).
struct DrawnRow {
  double y;
  std::string text;
  Color color;
};
std::vector<std::vector<DrawnRow>> drawnColumns(DatePicker& picker) {
  platform::graphics::RecordingContext ctx(picker.bounds().size);
  picker.draw(ctx, picker.bounds());
  std::vector<std::pair<double, std::vector<DrawnRow>>> columns;
  for (const auto& op : ctx.operations(platform::graphics::OperationKind::drawText)) {
    const double x = op.bounds.midX();
    auto it = std::find_if(columns.begin(), columns.end(),
                           [&](const auto& c) { return std::abs(c.first - x) < 0.5; });
    if (it == columns.end())
      it = columns.insert(columns.end(), {x, {}});
    it->second.push_back({op.bounds.midY(), op.text, op.color});
  }
  std::sort(columns.begin(), columns.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::vector<DrawnRow>> result;
  for (auto& [x, rows] : columns) {
    std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.y < b.y; });
    result.push_back(rows);
  }
  return result;
}

// The chosen texts, the row drawn across the wheel's middle in each column, left to right.
std::vector<std::string> chosenTexts(const std::vector<std::vector<DrawnRow>>& columns,
                                     double midY) {
  std::vector<std::string> chosen;
  for (const auto& column : columns)
    for (const auto& row : column)
      if (std::abs(row.y - midY) < 1)
        chosen.push_back(row.text);
  return chosen;
}

// A time wheel turns hours and minutes in columns of their own, with the half of the day beside
// them where the clock counts twelve hours; the hours column steps an hour a row, the minutes
// column a minute (or the picker's interval). A date wheel turns day, month and year apart; a
// date-and-time wheel turns the day before the time's columns.
TEST_F(UiEntryStandInsTest, TheDatePickerTurnsEachFieldInAColumnOfItsOwn) {
  platform::TimeZone::setDefault(platform::TimeZone::gmt());
  struct Case {
    const char* name;
    DatePickerMode mode;
    const char* locale;
    int minuteInterval;
    bool rightToLeft;
    std::vector<std::string> chosen;       // left to right
    std::vector<std::string> aboveChosen;  // the row above, left to right
  };
  const std::string pm = "PM", am = "AM";
  const std::string arabicPm = "\xD9\x85", arabicAm = "\xD8\xB5";  // م, ص
  const Case cases[] = {
      {"12-hour clock",
       DatePickerMode::time,
       "en_US_POSIX",
       1,
       false,
       {"10", "13", pm},
       {"9", "12", am}},
      {"24-hour clock", DatePickerMode::time, "fr_FR", 1, false, {"22", "13"}, {"21", "12"}},
      {"five-minute steps", DatePickerMode::time, "fr_FR", 5, false, {"22", "13"}, {"21", "08"}},
      {"right to left: the columns mirrored",
       DatePickerMode::time,
       "ar",
       1,
       true,
       {arabicPm, "\xD9\xA1\xD9\xA3", "\xD9\xA1\xD9\xA0"},  // ١٣, ١٠
       {arabicAm, "\xD9\xA1\xD9\xA2", "\xD9\xA9"}},         // ١٢, ٩
      {"date",
       DatePickerMode::date,
       "en_US_POSIX",
       1,
       false,
       {"Nov", "14", "2023"},
       {"Oct", "13", "2022"}},
      {"date and time",
       DatePickerMode::dateAndTime,
       "en_US_POSIX",
       1,
       false,
       {"Tue, Nov 14", "10", "13", pm},
       {"Mon, Nov 13", "9", "12", am}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto picker = std::make_shared<DatePicker>();
    picker->setFrame(Rect(0, 0, 320, 216));
    picker->datePickerMode = c.mode;
    picker->locale = platform::Locale(c.locale);
    picker->minuteInterval = c.minuteInterval;
    if (c.rightToLeft)
      picker->setSemanticContentAttribute(SemanticContentAttribute::forceRightToLeft);
    picker->setDate(platform::Date(1700000000));  // 14 November 2023, 22:13 UTC
    const auto columns = drawnColumns(*picker);
    EXPECT_EQ(chosenTexts(columns, 108), c.chosen);
    const double row = 1.5 * platform::graphics::FontRegistry::shared().systemFont(21).lineHeight();
    EXPECT_EQ(chosenTexts(columns, 108 - row), c.aboveChosen);
  }
  platform::TimeZone::setDefault(std::nullopt);
}

// A wheel with a latest time (now, for a reading taken today) still shows the minutes after it,
// below the chosen one, in the pale grey of rows that cannot be taken; those before it are
// drawn in ink. So does the hours column with the hours after it.
TEST_F(UiEntryStandInsTest, TheDatePickerDrawsRowsPastItsRangeGreyedNotBlank) {
  platform::TimeZone::setDefault(platform::TimeZone::gmt());
  auto picker = std::make_shared<DatePicker>();
  picker->setFrame(Rect(0, 0, 320, 216));
  picker->datePickerMode = DatePickerMode::time;
  picker->locale = platform::Locale("fr_FR");
  picker->maximumDate = platform::Date(1699956780);  // 10:13
  picker->setDate(platform::Date(1699956780));
  const auto columns = drawnColumns(*picker);
  ASSERT_EQ(columns.size(), 2u);
  struct Column {
    const char* name;
    std::vector<std::string> before, after;
  };
  const Column expected[] = {{"hours", {"08", "09"}, {"11", "12"}},
                             {"minutes", {"11", "12"}, {"14", "15"}}};
  for (size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(expected[i].name);
    std::vector<std::string> before, after;
    for (const auto& row : columns[i]) {
      SCOPED_TRACE(row.text);
      if (row.y < 108 - 1 && row.y > 108 - 100) {
        before.push_back(row.text);
        EXPECT_EQ(row.color.red, 0);
      } else if (row.y > 108 + 1 && row.y < 108 + 100) {
        after.push_back(row.text);
        EXPECT_EQ(row.color, DatePicker::outOfRangeColor());
      }
    }
    EXPECT_EQ(before, expected[i].before);
    EXPECT_EQ(after, expected[i].after);
  }
  platform::TimeZone::setDefault(std::nullopt);
}

// A label's or a field's natural alignment is the leading side of the view's direction, not of
// the text's script: under right-to-left a Latin dose stands at the right as the Arabic texts do,
// and an explicit left stays at the left.
TEST_F(UiEntryStandInsTest, NaturalTextStandsAtTheLeadingSideOfTheViewsDirection) {
  const std::string arabic = "\u0645\u064A\u0632\u0627\u0646";  // "scale"
  struct Case {
    const char* name;
    SemanticContentAttribute direction;
    std::string text;
    TextAlignment alignment;
    bool atRight;
  };
  const Case cases[] = {
      {"Latin, right-to-left", SemanticContentAttribute::forceRightToLeft, "10 mg",
       TextAlignment::natural, true},
      {"Arabic, right-to-left", SemanticContentAttribute::forceRightToLeft, arabic,
       TextAlignment::natural, true},
      {"Latin, left-to-right", SemanticContentAttribute::forceLeftToRight, "10 mg",
       TextAlignment::natural, false},
      {"Arabic, left-to-right", SemanticContentAttribute::forceLeftToRight, arabic,
       TextAlignment::natural, false},
      {"explicit left, right-to-left", SemanticContentAttribute::forceRightToLeft, "10 mg",
       TextAlignment::left, false},
  };
  const Rect box(0, 0, 300, 40);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto holder = std::make_shared<View>(Rect(0, 0, 300, 80));
    holder->setSemanticContentAttribute(c.direction);
    auto label = std::make_shared<Label>(box);
    label->setText(c.text);
    label->setTextAlignment(c.alignment);
    auto field = std::make_shared<TextField>(box);
    field->setText(c.text);
    field->textAlignment = c.alignment;
    holder->addSubview(label);
    holder->addSubview(field);
    for (View* view : {static_cast<View*>(label.get()), static_cast<View*>(field.get())}) {
      platform::graphics::RecordingContext ctx({300, 40});
      view->draw(ctx, view->bounds());
      const auto texts = ctx.operations(platform::graphics::OperationKind::drawText);
      ASSERT_EQ(texts.size(), 1u);
      // A field without a frame draws its text where a label of its width does.
      const double inset = 0;
      if (c.atRight)
        EXPECT_NEAR(texts[0].bounds.maxX(), 300 - inset, 1);
      else
        EXPECT_NEAR(texts[0].bounds.minX(), inset, 1);
    }
  }
}

// Where a field's text and placeholder stand: from the edges of a field without a frame (in line
// with a label above it), inside the frame of a bordered one, after a left view and before a
// right view that take the room at their side.
TEST_F(UiEntryStandInsTest, AFieldsTextStandsInsideItsFrameOrAfterItsSideViews) {
  struct Case {
    const char* name;
    double layerBorder;
    TextBorderStyle style;
    double leftView;
    double rightView;
    double left;
    double right;
    bool filled = false;
    bool rightToLeft = false;
  };
  const double framed = TextField::framedTextInset;
  const Case cases[] = {
      {"no frame", 0, TextBorderStyle::none, 0, 0, 0, 0},
      {"bordered layer", 1, TextBorderStyle::none, 0, 0, framed, framed},
      {"rounded border style", 0, TextBorderStyle::roundedRect, 0, 0, framed, framed},
      {"filled box", 0, TextBorderStyle::none, 0, 0, framed, framed, true},
      {"filled box, right to left", 0, TextBorderStyle::none, 0, 0, framed, framed, true, true},
      {"left padding view, no frame", 0, TextBorderStyle::none, 10, 0, 10, 0},
      {"left padding view in a frame", 1, TextBorderStyle::none, 10, 0, 10, framed},
      {"left padding view in a frame, right to left", 1, TextBorderStyle::none, 10, 0, framed, 10,
       false, true},
      {"right view in a frame", 1, TextBorderStyle::none, 0, 30, framed, 30},
      {"right view in a frame, right to left", 1, TextBorderStyle::none, 0, 30, 30, framed, false,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (bool placeholder : {false, true}) {
      for (TextAlignment alignment : {TextAlignment::left, TextAlignment::right}) {
        auto field = std::make_shared<TextField>(Rect(0, 0, 300, 44));
        field->layer()->borderWidth = c.layerBorder;
        field->borderStyle = c.style;
        if (c.filled)
          field->setBackgroundColor(platform::graphics::Color(0.95, 0.95, 0.97));
        if (c.rightToLeft)
          field->setSemanticContentAttribute(SemanticContentAttribute::forceRightToLeft);
        if (c.leftView > 0)
          field->leftView = std::make_shared<View>(Rect(0, 0, c.leftView, 44));
        if (c.rightView > 0)
          field->rightView = std::make_shared<View>(Rect(0, 0, c.rightView, 44));
        if (placeholder)
          field->setPlaceholder("cm");
        else
          field->setText("172");
        field->textAlignment = alignment;
        platform::graphics::RecordingContext ctx({300, 44});
        field->draw(ctx, field->bounds());
        const auto texts = ctx.operations(platform::graphics::OperationKind::drawText);
        ASSERT_EQ(texts.size(), 1u);
        if (alignment == TextAlignment::left)
          EXPECT_NEAR(texts[0].bounds.minX(), c.left, 1) << "placeholder " << placeholder;
        else
          EXPECT_NEAR(texts[0].bounds.maxX(), 300 - c.right, 1) << "placeholder " << placeholder;
      }
    }
  }
}

TEST_F(UiEntryStandInsTest, TypingAndPastingGoAtTheCaretAndDeleteTakesTheCharacterBefore) {
  auto field = std::make_shared<TextField>(Rect(20, 100, 300, 44));
  auto refusing = std::make_shared<Refusing>();
  field->setDelegate(refusing);
  root->view()->addSubview(field);
  ASSERT_TRUE(app.type(field, "abc"));
  EXPECT_EQ(field->selectedRange(), (TextRange{3, 0}));
  field->setSelectedRange({1, 0});
  ASSERT_TRUE(app.type("Zx"));
  EXPECT_EQ(field->text(), "aZbc");
  ASSERT_TRUE(app.paste("\xC3\xA9\xC3\xA9"));
  EXPECT_EQ(field->text(),
            "aZ\xC3\xA9\xC3\xA9"
            "bc");
  EXPECT_EQ(field->selectedRange(), (TextRange{6, 0}));
  ASSERT_TRUE(app.deleteBackward());
  EXPECT_EQ(field->text(),
            "aZ\xC3\xA9"
            "bc")
      << "one whole character";
  field->setSelectedRange({0, 2});
  ASSERT_TRUE(app.deleteBackward());
  EXPECT_EQ(field->text(),
            "\xC3\xA9"
            "bc");
  field->setSelectedRange({0, 99});
  EXPECT_EQ(field->selectedRange(), (TextRange{0, 4}));
  field->setText("hello");
  EXPECT_EQ(field->selectedRange(), (TextRange{5, 0}));
  // The delegate cut the text to "h": the change applies to what is left.
  ASSERT_TRUE(app.type("!"));
  EXPECT_EQ(field->text(), "h!");
  EXPECT_EQ(field->selectedRange(), (TextRange{2, 0}));
}

TEST_F(UiEntryStandInsTest, ThePresenterLetsEachMessageGoOnce) {
  auto& presenter = MessagePresenter::shared();
  MessageConfig forever;
  forever.duration = std::nullopt;
  auto shown = std::make_shared<CountingMessage>(Rect(0, 0, 0, 60));
  auto next = std::make_shared<CountingMessage>(Rect(0, 0, 0, 60));
  auto waiting = std::make_shared<CountingMessage>(Rect(0, 0, 0, 60));
  presenter.show(shown, forever);
  presenter.show(next, forever);
  presenter.show(waiting, forever);
  presenter.hide();
  EXPECT_EQ(shown->ended, 1);
  EXPECT_EQ(next->ended, 0);
  EXPECT_EQ(presenter.current(), next);
  presenter.hideAll();
  presenter.hide();
  EXPECT_EQ(shown->ended, 1);
  EXPECT_EQ(next->ended, 1);
  EXPECT_EQ(waiting->ended, 1) << "dropped from the waiting line";
}

}  // namespace
}  // namespace platformtest::uientrystandins
