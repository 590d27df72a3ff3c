// The screen audit's judgements of what a person reads on a screen: the language and shape of its
// texts, words broken between letters, labels without their fields, what a bar covers, empty
// screens, bars whose items do not line up, values out of their range and dates against the
// locale. Each fault on a small tree, and the same tree made right.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Locale.h"
#include "platform/graphics/FontRegistry.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/Path.h"
#include "platform/ui/AppHarness.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScreenAudit.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"

namespace {

using namespace platform::ui;
using platform::Locale;
using platform::graphics::FontRegistry;
using Views = std::vector<std::shared_ptr<View>>;

// Sets text, colour and font explicitly, so a tree's result does not hang on a label's own
// defaults. The other builders here get their labels from this one.
std::shared_ptr<Label> sightLabel(const std::string& text,
                                  Rect frame,
                                  Color colour = Color::black(),
                                  double size = 15) {
  auto l = std::make_shared<Label>(frame);
  l->setText(text);
  l->setTextColor(colour);
  l->setFont(FontRegistry::shared().systemFont(size));
  return l;
}

// A tab's title as the app draws it: 11 pt bold Lato (whose Arabic letters a taller font
// draws).
std::shared_ptr<Label> tabTitle(const std::string& text, Rect frame) {
  // sightLabel first sets the system font at 15 pt; the next line replaces it. Lato-Bold must be
  // in the shared registry, as the lookup's result is dereferenced at once.
  auto l = sightLabel(text, frame);
  l->setFont(*FontRegistry::shared().font("Lato-Bold", 11));
  return l;
}

// White on a solid blue fill, with a handler that does nothing but give the button an action. It
// is used in sound trees too, which must come out of the audit with no finding of any kind, so a
// change to its look or target touches many cases.
std::shared_ptr<Button> sightButton(const std::string& title, Rect frame) {
  auto b = std::make_shared<Button>(frame);
  b->setTitle(title);
  b->setTitleColor(Color::whiteColor());
  b->setBackgroundColor(Color(0.0, 0.41, 0.71));
  b->addTarget(ControlEvent::touchUpInside, [](Control&) {});
  return b;
}

// One flat blue, 48 by 48 pixels, twice the 24 pt side of the image view footBar puts it in. The
// colour equals #0168B5, the blue that marks a selected title in the cases below.
platform::graphics::Image sightIcon() {
  platform::graphics::Image icon(48, 48, 2);
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 48; ++x)
      icon.setPixel(x, y, {1, 104, 181, 255});
  return icon;
}

// A white bar across the screen's foot with an item per title: an icon over its title. `lower`:
// how much lower the last item's icon and title sit; `colours`: each title's colour (grey when
// not given).
std::shared_ptr<View> footBar(const std::vector<std::string>& titles,
                              double lower = 0,
                              std::vector<Color> colours = {}) {
  const Rect screen = Screen::main().bounds();
  auto bar = std::make_shared<View>(Rect(0, screen.maxY() - 51, screen.size.width, 51));
  bar->setBackgroundColor(Color::whiteColor());
  // The items share the width equally: four titles on a 375 pt screen give 93.75 pt each. With no
  // titles the loop never runs, and the bar comes back bare.
  const double width = screen.size.width / double(titles.size());
  for (size_t i = 0; i < titles.size(); ++i) {
    auto item = std::make_shared<View>(Rect(width * double(i), 0, width, 51));
    // Only the last item moves, and its icon and title move together. With `lower` 6 the icon
    // starts at 10 instead of 4 and the title at 36 instead of 30; the title then ends at 49,
    // still inside the 51 pt bar, so the shift does not also push it out of the bar.
    const double down = i + 1 == titles.size() ? lower : 0;
    auto icon = std::make_shared<ImageView>(Rect(width / 2 - 12, 4 + down, 24, 24));
    icon->setImage(sightIcon());
    item->addSubview(icon);
    // A list shorter than the titles is allowed: the items past its end fall back to grey. The
    // icons keep one blue whatever is passed, so a selected item differs from its neighbours by
    // its title alone.
    const Color colour = i < colours.size() ? colours[i] : *Color::fromHex("#5A6B7D");
    auto title = sightLabel(titles[i], Rect(0, 30 + down, width, 13), colour, 11);
    title->setTextAlignment(platform::graphics::TextAlignment::center);
    item->addSubview(title);
    bar->addSubview(item);
  }
  return bar;
}

// A white bar across the screen's foot laying its buttons in rows of three, 44 pt a row, as a
// results screen lays its six options. `lower`: how much lower the second button's title sits.
std::shared_ptr<View> gridBar(const std::vector<std::string>& titles, double lower = 0) {
  const Rect screen = Screen::main().bounds();
  // Rounds up to whole rows: 3 titles give 5 / 3 = 1 row, 4 give 6 / 3 = 2, and 6 give 8 / 3 = 2,
  // for a bar 88 pt high.
  const size_t rows = (titles.size() + 2) / 3;
  const double width = screen.size.width / 3;
  auto bar = std::make_shared<View>(
      Rect(0, screen.maxY() - 44.0 * double(rows), screen.size.width, 44.0 * double(rows)));
  bar->setBackgroundColor(Color::whiteColor());
  for (size_t i = 0; i < titles.size(); ++i) {
    // The remainder picks the column and the quotient the row, so index 4 lands in the middle of
    // the second row, at x = width and y = 44.
    auto button = sightButton(titles[i], {width * double(i % 3), 44.0 * double(i / 3), width, 44});
    // The inset moves the title while the button's frame stays in line with its row. A check that
    // compared frames alone would see nothing wrong here.
    if (i == 1)
      button->titleEdgeInsets = {lower, 0, 0, 0};
    bar->addSubview(button);
  }
  return bar;
}

// A view that draws its texts itself, as a chart draws its axis: each text right-aligned at
// x = 40, one every 40 pt down from y = 100, and a value marker.
class TickView : public View {
 public:
  // The frame starts at y = 80 and the first text is drawn 20 pt into it, which makes the 100 pt
  // on the screen. At 320 pt high it has room for eight ticks: the eighth starts at 20 + 280 = 300
  // and ends at 312.
  TickView(std::vector<std::string> ticks, std::string marker, Color colour = Color::black())
      : View(Rect(0, 80, 375, 320)),
        ticks_(std::move(ticks)),
        marker_(std::move(marker)),
        colour_(colour) {}
  // There are no label views behind these texts; they exist only as drawing calls, so the audit
  // has to learn them from what is drawn. The rectangle passed in is ignored and everything is
  // drawn each time.
  void draw(platform::graphics::GraphicsContext& ctx, const Rect&) override {
    const auto font = FontRegistry::shared().systemFont(10);
    for (size_t i = 0; i < ticks_.size(); ++i) {
      AttributedString text(ticks_[i], {font, colour_}, {platform::graphics::TextAlignment::right});
      // The box runs from x = 0 to 40 and the text is aligned right, so numbers of different
      // lengths share one right edge, as an axis has it.
      ctx.drawText(text, Rect(0, 20 + 40.0 * double(i), 40, 12));
    }
    // An empty marker draws nothing, which the contrast case uses to leave the ticks as the sole
    // texts. Otherwise the marker sits level with the second tick (20 + 40 = 60) but far to its
    // right, at x = 300, so it must not be read as part of the axis.
    if (!marker_.empty())
      ctx.drawText(AttributedString(marker_, {font, Color::black()}), Rect(300, 60, 60, 12));
  }

 private:
  std::vector<std::string> ticks_;
  std::string marker_;
  Color colour_;
};

// A wheel whose rows are label views of a given width, wrapping their words.
class NarrowRows : public PickerViewDataSource, public PickerViewDelegate {
 public:
  NarrowRows(std::vector<std::string> rows, double width) : rows_(std::move(rows)), width_(width) {}
  int numberOfComponents(PickerView&) override { return 1; }
  int numberOfRowsInComponent(PickerView&, int) override { return int(rows_.size()); }
  std::shared_ptr<View> viewForRow(PickerView&,
                                   int row,
                                   int,
                                   std::shared_ptr<View> reusing) override {
    // The cast gives null both when there is no view to reuse and when the view is not a label;
    // either way a new label is built below.
    auto label = std::dynamic_pointer_cast<Label>(reusing);
    if (!label) {
      label = sightLabel("", Rect(0, 0, width_, 36), Color::black(), 17);
      label->setNumberOfLines(0);
      label->setTextAlignment(platform::graphics::TextAlignment::center);
    }
    // Each row keeps the width given here, whatever the wheel laid it across.
    label->setFrame(Rect(0, 0, width_, 36));
    // Set on every call, since a reused label still holds the text of the row it showed before.
    label->setText(rows_[size_t(row)]);
    return label;
  }
  // Matches the height of the row labels, so a label fills its row and a text too tall for it has
  // no spare room.
  std::optional<double> rowHeightForComponent(PickerView&, int) override { return 36; }

 private:
  std::vector<std::string> rows_;
  double width_;
};

// Turns findings into plain lines, so that comparing them with an empty list makes a failing test
// print the kind, view and detail of each stray finding.
std::vector<std::string> sightFound(const std::vector<AuditFinding>& findings) {
  std::vector<std::string> kinds;
  for (const auto& f : findings)
    kinds.push_back(auditKindName(f.kind) + ": " + f.view + " (" + f.detail + ")");
  return kinds;
}

// Options for an Arabic screen with a small table of shipped texts. "Systolic" and "OFF" differ
// between the two languages and so can be told as English, while "OK" is the same in both and must
// pass. The language must match a key of the table, or there is no text of its own to compare
// with.
AuditOptions arabicScreen() {
  AuditOptions options;
  options.language = "ar";
  options.locale = Locale("ar");
  options.shippedTexts = std::make_shared<const ShippedTexts>(
      std::map<std::string, std::map<std::string, std::string>>{
          {"en-US", {{"systolic", "Systolic"}, {"ok", "OK"}, {"off", "OFF"}}},
          {"ar", {{"systolic", "الانقباضي"}, {"ok", "OK"}, {"off", "إيقاف"}}}});
  return options;
}

class ScreenAuditSightTest : public ::testing::Test {
 protected:
  // A white screen under a heading holding the views, audited as shown.
  std::vector<AuditFinding> audit(const Views& views,
                                  const AuditOptions& options = {},
                                  bool heading = true) {
    // The views go in after the heading and in the order given, so a later one lies over an
    // earlier one; the case of the covered button relies on this by passing the bar last. The
    // heading is English even on Arabic screens, but it is not among the shipped texts and so is
    // not taken for a foreign one.
    auto screen = std::make_shared<ViewController>();
    screen->view()->setBackgroundColor(Color::whiteColor());
    if (heading)
      screen->view()->addSubview(sightLabel("Heading", {20, 30, 200, 30}));
    for (const auto& v : views)
      screen->view()->addSubview(v);
    // The screen has to be shown before the audit, which is handed only the options and reads what
    // the harness has on display.
    harness_.show(screen);
    return auditScreen(options);
  }
  AppHarness harness_;
};

// The two halves are judged differently. A faulty tree must yield its kind among whatever else is
// found, while its sound twin must yield nothing at all, of any kind. A new case therefore needs a
// sound form that passes every check, not just the one it is about.
TEST_F(ScreenAuditSightTest, EachKindOfFaultIsFoundAndItsSoundFormPasses) {
  struct Case {
    const char* name;
    // The trees are functions, not views, so each is built when its case runs and no view is
    // shared between the faulty and the sound audit.
    std::function<Views()> faulty;
    std::function<Views()> sound;
    AuditKind kind;
    AuditOptions options = {};
    bool heading = true;
  };
  const Rect screen = Screen::main().bounds();
  // The wheels' rows, held while the wheels show them.
  std::vector<std::shared_ptr<NarrowRows>> wheelRows;
  // Returns a builder to be called later, from the loop. The width is copied because this lambda's
  // parameter is gone by then; the list of rows is taken by reference and must outlive the calls,
  // which it does as a local of the test.
  auto narrowWheel = [&wheelRows](double width) {
    return [&wheelRows, width] {
      auto rows = std::make_shared<NarrowRows>(
          std::vector<std::string>{"White", "Black or African American", "Asian"}, width);
      wheelRows.push_back(rows);
      auto picker = std::make_shared<PickerView>(Rect(8, 200, 359, 220));
      picker->setDataSource(rows);
      picker->setDelegate(rows);
      picker->selectRow(0, 0);
      return Views{picker};
    };
  };
  const std::vector<Case> cases{
      {"English heading on an Arabic screen",
       [] {
         return Views{sightLabel("Systolic", {20, 100, 200, 30})};
       },
       [] {
         // "OK" stands here on purpose: English ships the same word, yet it is Arabic's own text
         // for that key too, so it must not be reported.
         return Views{sightLabel("الانقباضي", {20, 100, 200, 30}),
                      sightLabel("OK", {20, 150, 200, 30})};
       },
       AuditKind::foreignText, arabicScreen()},
      {"a word wider than its label's lines",
       [] {
         // The label is 60 pt high and free to wrap, so height is not the trouble: at 17 pt the
         // single word "White" does not fit a 30 pt line and can only break between its letters.
         // The sound form changes nothing but the width, to 120.
         auto l = sightLabel("White", {20, 100, 30, 60}, Color::black(), 17);
         l->setNumberOfLines(0);
         return Views{l};
       },
       [] {
         auto l = sightLabel("White", {20, 100, 120, 60}, Color::black(), 17);
         l->setNumberOfLines(0);
         return Views{l};
       },
       AuditKind::brokenWord},
      {"a wheel of rows too narrow for their words", narrowWheel(40), narrowWheel(300),
       AuditKind::brokenWord},
      {"a label over a hidden field",
       [] {
         // The label ends at y = 16 and the field starts at 18, directly below. The field keeps
         // its full frame and is merely hidden, so its size alone would not give the fault away.
         auto form = std::make_shared<View>(Rect(0, 100, 375, 200));
         form->addSubview(sightLabel("E-mail address", {24, 0, 327, 16}));
         auto field = std::make_shared<TextField>(Rect(24, 18, 327, 36));
         field->setHidden(true);
         form->addSubview(field);
         return Views{form};
       },
       [] {
         auto form = std::make_shared<View>(Rect(0, 100, 375, 200));
         form->addSubview(sightLabel("E-mail address", {24, 0, 327, 16}));
         form->addSubview(std::make_shared<TextField>(Rect(24, 18, 327, 36)));
         // A heading beside a hidden choice that carries its own captions.
         form->addSubview(sightLabel("3. At what time each day?", {16, 80, 200, 28}));
         // The choice stands beside the heading, in the same band of the form: the heading spans y
         // 80 to 108 and the choice 72 to 116. Its switch is hidden along with its own "No" and
         // "Yes", so the heading must not be reported as having lost a field.
         auto choice = std::make_shared<View>(Rect(215, 72, 150, 44));
         choice->setHidden(true);
         choice->addSubview(sightLabel("No", {0, 0, 40, 44}));
         auto toggle = std::make_shared<Switch>();
         toggle->setFrame({48, 6, 51, 31});
         choice->addSubview(toggle);
         choice->addSubview(sightLabel("Yes", {107, 0, 43, 44}));
         form->addSubview(choice);
         return Views{form};
       },
       AuditKind::missingField},
      {"a label over a field of no height, a button between them in the view's order",
       [] {
         auto card = std::make_shared<View>(Rect(37, 200, 300, 230));
         card->addSubview(sightLabel("Symptom name", {20, 20, 226, 24}));
         card->addSubview(sightButton("X", {254, 6, 44, 44}));
         // Not hidden and still 260 pt wide, but with no height there is nothing to see or tap.
         // The button added before it means that looking at the very next sibling of the label
         // would miss the field.
         card->addSubview(std::make_shared<TextField>(Rect(20, 60, 260, 0)));
         return Views{card};
       },
       [] {
         auto card = std::make_shared<View>(Rect(37, 200, 300, 230));
         card->addSubview(sightLabel("Symptom name", {20, 20, 226, 24}));
         card->addSubview(sightButton("X", {254, 6, 44, 44}));
         card->addSubview(std::make_shared<TextField>(Rect(20, 60, 260, 36)));
         return Views{card};
       },
       AuditKind::missingField},
      {"a label over a switch of no size",
       [] {
         auto row = std::make_shared<View>(Rect(0, 100, 375, 60));
         row->addSubview(sightLabel("Reminders", {16, 20, 200, 20}));
         auto toggle = std::make_shared<Switch>();
         // A switch with an action but a frame of 0 by 0, so it takes up no space beside its
         // label.
         toggle->setFrame({300, 30, 0, 0});
         toggle->addTarget(ControlEvent::valueChanged, [](Control&) {});
         row->addSubview(toggle);
         return Views{row};
       },
       [] {
         auto row = std::make_shared<View>(Rect(0, 100, 375, 60));
         row->addSubview(sightLabel("Reminders", {16, 20, 200, 20}));
         auto toggle = std::make_shared<Switch>();
         // Runs from y = 8 to 52 in the 60 pt row, so its middle, 30, agrees with the middle of
         // the label at 20 + 10.
         toggle->setFrame({300, 8, 51, 44});
         toggle->addTarget(ControlEvent::valueChanged, [](Control&) {});
         row->addSubview(toggle);
         return Views{row};
       },
       AuditKind::missingField},
      {"a button half under the bar at the screen's foot",
       [screen] {
         // The button ends 29 pt above the screen's foot (73 - 44) and the bar begins 51 pt above
         // it, so 22 of its 44 pt are covered. In the sound form it ends at 59, which leaves 8 pt
         // clear.
         return Views{sightButton("Share report", {16, screen.maxY() - 73, 343, 44}),
                      footBar({"Dashboard", "History", "More"})};
       },
       [screen] {
         return Views{sightButton("Share report", {16, screen.maxY() - 103, 343, 44}),
                      footBar({"Dashboard", "History", "More"})};
       },
       AuditKind::underBar},
      {"a bar item 6 pt lower than the others",
       [] {
         return Views{footBar({"Dashboard", "Reminders", "History", "More"}, 6)};
       },
       [] {
         return Views{footBar({"Dashboard", "Reminders", "History", "More"})};
       },
       AuditKind::misalignedBar},
      {"a bar item lower than the others of its row, in a bar of two rows",
       [] {
         return Views{gridBar({"Share PDF", "Symptoms", "Activity", "Notes", "Others", "Diet"}, 8)};
       },
       [] {
         return Views{gridBar({"Share PDF", "Symptoms", "Activity", "Notes", "Others", "Diet"})};
       },
       AuditKind::misalignedBar},
      {"two bar items drawn as selected",
       [] {
         // The first and last titles are blue and the rest grey, so two items look selected. The
         // sound form keeps one blue title, which shows that a single odd colour in a bar is
         // accepted.
         const Color grey = *Color::fromHex("#5A6B7D"), blue = *Color::fromHex("#0168B5");
         return Views{footBar({"Dashboard", "Reminders", "Medication", "History", "More"}, 0,
                              {blue, grey, grey, grey, blue})};
       },
       [] {
         const Color grey = *Color::fromHex("#5A6B7D"), blue = *Color::fromHex("#0168B5");
         return Views{footBar({"Dashboard", "Reminders", "Medication", "History", "More"}, 0,
                              {blue, grey, grey, grey, grey})};
       },
       AuditKind::misalignedBar},
      {"a segment's title lower than its neighbours'",
       [] {
         // A row of three touching buttons high on the screen, not a bar at its foot: the check of
         // alignment covers such rows too. Only the last title is moved, by its inset; the three
         // frames stay level.
         auto row = std::make_shared<View>(Rect(60, 100, 240, 44));
         for (int i = 0; i < 3; ++i) {
           auto segment = sightButton(i == 0   ? "Day"
                                      : i == 1 ? "Week"
                                               : "Month",
                                      {80.0 * i, 0, 80, 44});
           if (i == 2)
             segment->titleEdgeInsets = {8, 0, 0, 0};
           row->addSubview(segment);
         }
         return Views{row};
       },
       [] {
         auto row = std::make_shared<View>(Rect(60, 100, 240, 44));
         for (int i = 0; i < 3; ++i)
           row->addSubview(sightButton(i == 0   ? "Day"
                                       : i == 1 ? "Week"
                                                : "Month",
                                       {80.0 * i, 0, 80, 44}));
         return Views{row};
       },
       AuditKind::misalignedBar},
      {"an oxygen axis to 103 % with uneven ticks",
       [] {
         // The steps are 3, 2, 3, 2 and 3, and the top lies above 100. The ticks carry no percent
         // sign; only the marker does. The sound axis runs from 100 to 90 in steps of 2.
         return Views{std::make_shared<TickView>(
             std::vector<std::string>{"103", "100", "98", "95", "93", "90"}, "96%")};
       },
       [] {
         return Views{std::make_shared<TickView>(
             std::vector<std::string>{"100", "98", "96", "94", "92", "90"}, "96%")};
       },
       AuditKind::valueRange},
      {"pale axis labels a chart draws",
       [] {
         // By the WCAG formula these greys on white give about 2.3 to 1 and, in the sound form,
         // 5.7 to 1, on either side of the 4.5 to 1 it asks of small text. The ticks are evenly
         // spaced round numbers, so the axis itself raises no fault.
         return Views{std::make_shared<TickView>(std::vector<std::string>{"30", "20", "10"}, "",
                                                 Color::white(0.667))};
       },
       [] {
         return Views{std::make_shared<TickView>(std::vector<std::string>{"30", "20", "10"}, "",
                                                 Color::white(0.4))};
       },
       AuditKind::contrast},
      {"a negative duration",
       [] {
         return Views{sightLabel("Asleep -35 min", {20, 100, 300, 30})};
       },
       [] {
         return Views{sightLabel("Asleep 35 min", {20, 100, 300, 30})};
       },
       AuditKind::valueRange},
      {"a date in day/month order on a US screen",
       [] {
         // 31 cannot be a month, so the order is beyond doubt. A date such as 04/03 would read
         // validly both ways and prove nothing.
         return Views{sightLabel("31/12/2023", {20, 100, 300, 30})};
       },
       [] {
         return Views{sightLabel("12/31/2023", {20, 100, 300, 30})};
       },
       AuditKind::dateFormat, AuditOptions{.locale = Locale("en_US")}},
      {"an Arabic tab title running past the screen's foot",
       [screen] {
         // The label's frame ends exactly at the screen's foot (-11 + 11 = 0), so by its frame it
         // fits; it is the taller Arabic letters that run past. The sound form ends 4 pt above the
         // foot (-19 + 15).
         return Views{tabTitle("المزيد", {300, screen.maxY() - 11, 40, 11})};
       },
       [screen] {
         return Views{tabTitle("المزيد", {300, screen.maxY() - 19, 40, 15})};
       },
       AuditKind::clippedText},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto faulty = audit(c.faulty(), c.options, c.heading);
    bool found = false;
    // One match is enough, and other kinds are tolerated here, since a broken tree may well break
    // more than one rule. They are listed in the message if the expected kind is missing.
    for (const auto& f : faulty)
      found = found || f.kind == c.kind;
    EXPECT_TRUE(found) << c.name << " is found as " << auditKindName(c.kind)
                       << "; found: " << ::testing::PrintToString(sightFound(faulty));
    EXPECT_EQ(sightFound(audit(c.sound(), c.options, c.heading)), std::vector<std::string>{})
        << c.name << ", mended";
  }
}

// A view that draws itself: a ring stroked inside its frame, or only its background filled.
class SightDrawnView : public View {
 public:
  SightDrawnView(Rect frame, bool ring) : View(frame), ring_(ring) {}
  void draw(platform::graphics::GraphicsContext& ctx, const Rect&) override {
    const Rect b = bounds();
    // Fills the whole frame with the same white as the screen behind it. The view has drawn
    // something, yet the person sees nothing new, so it must not count as content.
    if (!ring_) {
      ctx.setFillColor(Color::whiteColor());
      ctx.fill(platform::graphics::Path::rect(b));
      return;
    }
    ctx.setStrokeColor(*Color::fromHex("#80C029"));
    ctx.setLineWidth(5);
    // For the 240 pt frame used below this is a circle 220 pt across. The 5 pt line reaches 2.5 pt
    // to either side of it, from 7.5 to 232.5, and so stays within the frame.
    ctx.stroke(platform::graphics::Path::ellipse(Rect(10, 10, b.width() - 20, b.height() - 20)));
  }

 private:
  bool ring_;
};

// A screen pushed or opened as a navigation stack's root that holds only its buttons is empty
// (a view drawing only its background adds nothing); the same screen with a text or a drawn
// ring passes. A window's bare root screen is not judged.
TEST_F(ScreenAuditSightTest, AScreenOfNothingButButtonsIsEmpty) {
  struct Case {
    const char* name;
    bool pushed;
    bool withText;
    std::vector<std::string> found;
  };
  // The expected texts are compared whole, with the size of the content area in them, so a test
  // screen of another size needs new strings here. The last case passes: two buttons offer a
  // choice, and just a single one is reported as an empty screen.
  for (const auto& c :
       {Case{"pushed, only a button",
             true,
             false,
             {"empty-screen: ViewController (its content area (375 x 603 pt) holds no text, "
              "picture or field, only the button \"Continue\")"}},
        Case{"the stack's root, only a button",
             false,
             false,
             {"empty-screen: ViewController (its content area (375 x 603 pt) holds no text, "
              "picture or field, only the button \"Continue\")"}},
        Case{"pushed, a view drawing its background",
             true,
             false,
             {"empty-screen: ViewController (its content area (375 x 603 pt) holds no text, "
              "picture or field, only the button \"Continue\")"}},
        Case{"pushed, with a text", true, true, {}}, Case{"pushed, a drawn ring", true, false, {}},
        Case{"pushed, two choices", true, false, {}}}) {
    SCOPED_TRACE(c.name);
    auto first = std::make_shared<ViewController>();
    // The screen below the pushed one has a text of its own, and it is not the one on show.
    first->view()->addSubview(sightLabel("Menu", {20, 100, 200, 30}));
    auto screen = std::make_shared<ViewController>();
    screen->view()->setBackgroundColor(Color::whiteColor());
    screen->view()->addSubview(sightButton("Continue", {16, 520, 343, 48}));
    if (c.withText)
      screen->view()->addSubview(sightLabel("Health reports", {16, 100, 343, 30}));
    // The case's name decides which extra views are added, here and below, so a case renamed in
    // the table must be renamed in these comparisons too. The names are made into strings because
    // comparing the bare pointers would not compare their letters.
    if (std::string(c.name) == "pushed, two choices")
      screen->view()->addSubview(sightButton("Standard report", {16, 100, 343, 48}));
    if (std::string(c.name) == "pushed, a drawn ring" ||
        std::string(c.name) == "pushed, a view drawing its background")
      screen->view()->addSubview(std::make_shared<SightDrawnView>(
          Rect(68, 136, 240, 240), std::string(c.name) == "pushed, a drawn ring"));
    auto navigation = std::make_shared<NavigationController>();
    // The last controller in the list is the one on top. With two, the screen under test is pushed
    // over the menu; with one, it is the stack's root.
    navigation->setViewControllers(c.pushed
                                       ? std::vector<std::shared_ptr<ViewController>>{first, screen}
                                       : std::vector<std::shared_ptr<ViewController>>{screen},
                                   false);
    harness_.show(navigation);
    std::vector<std::string> found;
    // Findings of other kinds are passed over, as these small trees are built for this one
    // judgement.
    for (const auto& f : auditScreen())
      if (f.kind == AuditKind::emptyScreen)
        found.push_back(auditKindName(f.kind) + ": " + f.view + " (" + f.detail + ")");
    EXPECT_EQ(found, c.found);
  }
}

// Dates read against the screen's locale: the order of day, month and year, the separator, and
// the language of month names.
TEST(ScreenAuditTextTest, DatesAreJudgedAgainstTheScreensLocale) {
  struct Case {
    const char* locale;
    const char* text;
    bool fault;
  };
  // Besides plain dates the table holds texts that merely look like one and must pass: a
  // fraction-like "1/1", three numbers joined by slashes ("128/82/70") and a version number with
  // dots. "31/12/2023" fails in en_US because its first number cannot be a month, and "Dez"
  // because it is no English month name.
  for (const auto& c : {
           Case{"en_US", "12/31/2023", false},
           Case{"en_US", "31/12/2023", true},
           Case{"en_US", "2023/12/31", true},
           Case{"en_US", "Mar 04, 2024, 9:00 AM", false},
           Case{"en_US", "04 Mar 2024", true},
           Case{"en_US", "Dez 08, 2023", true},
           Case{"en_US", "Readings taken: 1/1", false},
           Case{"en_US", "128/82/70", false},
           Case{"de_DE", "31.12.2023", false},
           Case{"de_DE", "12/31/2023", true},
           Case{"de_DE", "4. M\xC3\xA4rz 2024", false},
           Case{"de_DE", "Mar 04, 2024", true},
           Case{
               "ar",
               "\xD9\xA0\xD9\xA4 \xD9\x85\xD8\xA7\xD8\xB1\xD8\xB3 \xD9\xA2\xD9\xA0\xD9\xA2\xD9\xA4",
               false},  // ٠٤ مارس ٢٠٢٤
           Case{"ar", "Dec 08, 2023", true},
           Case{"en_US", "Version 7.10.0", false},
       }) {
    // The function returns a text describing the fault, or nothing. It is called again for the
    // message, where an empty text stands in when there is no fault.
    EXPECT_EQ(dateFault(c.text, Locale(c.locale)).has_value(), c.fault)
        << c.locale << ": " << c.text << ": " << dateFault(c.text, Locale(c.locale)).value_or("");
  }
}

TEST(ScreenAuditTextTest, NegativeDurationsAndCountsAreFound) {
  struct Case {
    const char* text;
    bool fault;
  };
  // A minus counts as a fault before a duration or a count, not before a pressure or temperature,
  // nor as the dash of a range; "-0 min" passes since zero is not negative. Two literals are split
  // in the middle because a hex escape takes in every hex digit after it: without the break, the
  // "2" of "2 h" and the "C" of the degrees would be read as part of the escape.
  for (const auto& c :
       {Case{"Asleep -35 min", true},
        Case{"\xE2\x88\x92"
             "2 h",
             true},
        Case{"Duration -0:05", true}, Case{"Symptoms (-1)", true}, Case{"Asleep 35 min", false},
        Case{"9:00 - 10:00", false}, Case{"-5 mmHg", false},
        Case{"-2 \xC2\xB0"
             "C",
             false},
        Case{"Mar 02, 2024 - Mar 03, 2024", false}, Case{"Symptoms (0)", false},
        Case{"-0 min", false}}) {
    EXPECT_EQ(negativeValueFault(c.text).has_value(), c.fault) << c.text;
  }
}

// Ticks top to bottom, 40 pt apart.
TEST(ScreenAuditTextTest, AxisTicksAreEvenRoundAndInTheirRange) {
  struct Case {
    std::vector<std::string> ticks;
    bool percentages;
    bool fault;
  };
  // "105" to "90" is a fault only when the ticks are known to be percentages, since nothing in the
  // texts says so. "99, 96, 93, 90" has even steps of 3 and still fails, for its values are not
  // round, while "12, 15, 18, 21, 0, 3" passes though it drops from 21 to 0, as hours do past
  // midnight. Ticks that are not numbers are left alone.
  for (const auto& c : {
           Case{{"103", "100", "98", "95", "93", "90"}, false, true},
           Case{{"100", "98", "96", "94", "92", "90"}, false, false},
           Case{{"105", "100", "95", "90"}, true, true},
           Case{{"105", "100", "95", "90"}, false, false},
           Case{{"100 %", "75 %", "50 %", "25 %", "0 %"}, false, false},
           Case{{"99", "96", "93", "90"}, false, true},
           Case{{"0", "2.5", "5", "7.5"}, false, false}, Case{{"Mon", "Tue", "Wed"}, false, false},
           Case{{"12", "15", "18", "21", "0", "3"}, false, false},
           Case{{"\xD9\xA1\xD9\xA0\xD9\xA0", "\xD9\xA9\xD9\xA5", "\xD9\xA9\xD9\xA0"},
                false,
                false},  // ١٠٠, ٩٥, ٩٠
       }) {
    std::vector<std::pair<double, std::string>> ticks;
    // Each tick goes in with its height on the screen, 100, 140, 180 and so on, so the distances
    // are equal and an uneven axis can come only from the numbers.
    for (size_t i = 0; i < c.ticks.size(); ++i)
      ticks.emplace_back(100 + 40.0 * double(i), c.ticks[i]);
    auto fault = axisTicksFault(ticks, c.percentages);
    EXPECT_EQ(fault.has_value(), c.fault)
        << ::testing::PrintToString(c.ticks) << ": " << fault.value_or("");
  }
}

// A text is foreign where another language ships it for a key whose text in the screen's language
// differs; a text both languages share, or the screen language's own, is not.
TEST(ScreenAuditTextTest, ShippedTextsTellAnotherLanguagesText) {
  // Copied out of the options, which are a temporary and gone at the end of this statement.
  const ShippedTexts shipped = *arabicScreen().shippedTexts;
  EXPECT_EQ(shipped.foreignOrigin("Systolic", "ar"),
            (std::pair<std::string, std::string>{"en-US", "systolic"}));
  EXPECT_EQ(shipped.foreignOrigin("OFF", "ar"),
            (std::pair<std::string, std::string>{"en-US", "off"}));
  // Spaces around a text do not hide where it comes from.
  EXPECT_EQ(shipped.foreignOrigin(" Systolic ", "ar"),
            (std::pair<std::string, std::string>{"en-US", "systolic"}));
  EXPECT_EQ(shipped.foreignOrigin("OK", "ar"), std::nullopt);
  EXPECT_EQ(shipped.foreignOrigin(
                "\xD8\xA7\xD9\x84\xD8\xA7\xD9\x86\xD9\x82\xD8\xA8\xD8\xA7\xD8\xB6\xD9\x8A", "ar"),
            std::nullopt);
  // The same word as above, but here it is the screen language's own text, so it has no foreign
  // origin.
  EXPECT_EQ(shipped.foreignOrigin("Systolic", "en-US"), std::nullopt);
  EXPECT_EQ(shipped.foreignOrigin("Something else", "ar"), std::nullopt);
  // The table holds no Japanese, so there is no own text for the key to differ from, and nothing
  // is reported.
  EXPECT_EQ(shipped.foreignOrigin("Systolic", "ja"), std::nullopt);

  // One word in the script of the screen's own text is a word of its language too; a sentence,
  // or a word or number in another script, is another language's text.
  const ShippedTexts latin(std::map<std::string, std::map<std::string, std::string>>{
      {"de-DE", {{"ekg", "EKG"}, {"morning", "Guten Morgen"}}},
      {"en-US", {{"ekg", "ECG"}, {"morning", "Good morning"}, {"none", "0%"}}},
      {"ar", {{"ekg", "\xD8\xAA\xD8\xAE\xD8\xB7\xD9\x8A\xD8\xB7"}, {"none", "\xD9\xA0\xD9\xAA"}}}});
  // English has "ECG" for this key, so the texts do differ, but a single word in the same Latin
  // script is let through. Two words, as in the next check, are not.
  EXPECT_EQ(latin.foreignOrigin("EKG", "en-US"), std::nullopt);
  EXPECT_EQ(latin.foreignOrigin("Guten Morgen", "en-US"),
            (std::pair<std::string, std::string>{"de-DE", "morning"}));
  // The same single word is foreign on an Arabic screen, because the text Arabic ships for the key
  // is in another script.
  EXPECT_EQ(latin.foreignOrigin("EKG", "ar"),
            (std::pair<std::string, std::string>{"de-DE", "ekg"}));
  EXPECT_EQ(latin.foreignOrigin("0%", "ar"),
            (std::pair<std::string, std::string>{"en-US", "none"}));
}

// The page under a see-through screen shown over it (a menu over a dim) is still read: its texts
// and its bar are judged, as seen behind; under an opaque screen it is out of sight.
TEST_F(ScreenAuditSightTest, ThePageSeenThroughADimIsStillRead) {
  for (const bool seeThrough : {true, false}) {
    SCOPED_TRACE(seeThrough ? "see-through" : "opaque");
    // Called to put the page on display; its findings are not used. The page carries two faults,
    // an English label and a last bar item 6 pt too low, and both must be found again through the
    // menu.
    audit({sightLabel("Systolic", {20, 100, 200, 30}),
           footBar({"Dashboard", "Reminders", "History", "More"}, 6)},
          arabicScreen());
    auto menu = std::make_shared<ViewController>();
    // The style is the same in both rounds, so the outcome turns on the colour of the menu's own
    // background and not on how it was presented.
    menu->modalPresentationStyle = ModalPresentationStyle::overFullScreen;
    menu->view()->setBackgroundColor(seeThrough ? Color::clear() : Color::whiteColor());
    auto dim = std::make_shared<View>(Screen::main().bounds());
    dim->setBackgroundColor(Color::black());
    // The black is made see-through by the view's alpha and not by its colour, so the audit has to
    // take a view's alpha into account to know what shows beneath it.
    dim->setAlpha(0.6);
    menu->view()->addSubview(dim);
    // Starts at y = 340, well below the "Systolic" label at 100 to 130, so that label is dimmed
    // but not covered.
    auto panel = std::make_shared<View>(Rect(0, 340, 375, 280));
    panel->setBackgroundColor(Color::whiteColor());
    panel->addSubview(sightLabel("\xD8\xA7\xD9\x84\xD8\xB1\xD8\xA4\xD9\x89", {20, 40, 200, 30}));
    menu->view()->addSubview(panel);
    harness_.topViewController()->present(menu, false);
    // Lets the presentation finish before the audit reads the screen.
    harness_.settle();
    std::vector<std::string> found;
    // Contrast is left out because the dim changes how the texts behind it look, which is not what
    // this test is about.
    for (const auto& f : auditScreen(arabicScreen()))
      if (f.kind != AuditKind::contrast)
        found.push_back(auditKindName(f.kind) + ": " + f.view);
    // Compared as a list, so the order counts as well: the foreign text comes before the bar item.
    const std::vector<std::string> behind{"foreign-text: Label \"Systolic\"",
                                          "bar-items: Label \"More\""};
    EXPECT_EQ(found, seeThrough ? behind : std::vector<std::string>{});
    // A second audit, this time for the details: a finding from the page behind must say where it
    // was seen. In the opaque round there is no foreign text, so this loop checks nothing.
    for (const auto& f : auditScreen(arabicScreen())) {
      if (f.kind == AuditKind::foreignText) {
        EXPECT_NE(f.detail.find("(on the screen behind, dimmed)"), std::string::npos);
      }
    }
    // The menu has to be gone before the next round shows its page and presents another over it.
    menu->dismiss(false);
    harness_.settle();
  }
}

// A label whose entry is in sight stands with its field: one field of each unit with the other
// unit's hidden, a button that opens a wheel under it, a check box's choice whose description
// field opens only once chosen, a field scrolled out of sight.
TEST_F(ScreenAuditSightTest, ALabelWithItsEntryInSightStandsWithItsField) {
  // The holder is hidden, not the field inside it, so the field's own state looks normal and its
  // being out of sight follows from its parent.
  auto hiddenField = [](Rect frame) {
    auto holder = std::make_shared<View>(frame);
    holder->setHidden(true);
    holder->addSubview(
        std::make_shared<TextField>(Rect(0, 0, frame.size.width, frame.size.height)));
    return holder;
  };
  struct Case {
    const char* name;
    std::function<Views()> tree;
  };
  const std::vector<Case> cases{
      {"the other unit's field hidden, a button for feet and inches in sight",
       [&] {
         auto cell = std::make_shared<View>(Rect(0, 130, 375, 92));
         cell->addSubview(sightLabel("Height", {16, 8, 190, 32}));
         cell->addSubview(hiddenField({16, 48, 343, 44}));
         // Takes exactly the frame of the hidden holder, as one unit's entry replaces the other's.
         // The two buttons and the gap fill it: 165 + 13 + 165 = 343. They are what makes the
         // label complete, though neither is a text field.
         auto entry = std::make_shared<View>(Rect(16, 48, 343, 44));
         entry->addSubview(sightButton("ft", {0, 0, 165, 44}));
         entry->addSubview(sightButton("in", {178, 0, 165, 44}));
         cell->addSubview(entry);
         return Views{cell};
       }},
      {"a check box's choice with its description field closed",
       [] {
         auto row = std::make_shared<View>(Rect(0, 300, 375, 44));
         auto box = std::make_shared<Button>(Rect(16, 10, 24, 24));
         box->setBackgroundColor(Color::whiteColor());
         box->addTarget(ControlEvent::touchUpInside, [](Control&) {});
         row->addSubview(box);
         row->addSubview(sightLabel("Oncology", {48, 10, 200, 24}));
         // A field of no size under a label is a fault elsewhere in these tests; here the check
         // box to the left of the label is its entry, so the closed field is no loss.
         row->addSubview(std::make_shared<TextField>(Rect(48, 40, 0, 0)));
         return Views{row};
       }},
      {"a field scrolled out of sight",
       [] {
         // The list shows the first 200 pt of its 400. The label, at 170 to 198, is in sight,
         // while the field starts at 210 and is clipped, but it can be scrolled to and so is not
         // missing.
         auto list = std::make_shared<ScrollView>(Rect(0, 100, 375, 200));
         list->setContentSize({375, 400});
         list->setClipsToBounds(true);
         list->addSubview(sightLabel("Weight", {16, 170, 170, 28}));
         list->addSubview(std::make_shared<TextField>(Rect(16, 210, 165, 44)));
         return Views{list};
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Only the missing field is ruled out; findings of other kinds do not fail these trees.
    for (const auto& f : audit(c.tree()))
      EXPECT_NE(f.kind, AuditKind::missingField) << f.view << ": " << f.detail;
  }
}

}  // namespace
