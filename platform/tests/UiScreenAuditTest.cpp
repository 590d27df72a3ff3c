// The screen audit on small view trees shown in a window: each kind of fault is found where a
// person would see it, and the same tree made right passes.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/FontRegistry.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/ui/AppHarness.h"
#include "platform/ui/Button.h"
#include "platform/ui/Control.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScreenAudit.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/StackView.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

namespace {

using namespace platform::ui;
using platform::graphics::FontRegistry;

std::shared_ptr<Label> label(const std::string& text, Rect frame, Color colour = Color::black()) {
  auto l = std::make_shared<Label>(frame);
  l->setText(text);
  l->setTextColor(colour);
  l->setFont(FontRegistry::shared().systemFont(15));
  return l;
}

std::shared_ptr<Button> button(Rect frame, bool withAction) {
  auto b = std::make_shared<Button>(frame);
  b->setTitle(std::string("Go"));
  b->setTitleColor(Color::black());
  if (withAction)
    b->addTarget(ControlEvent::touchUpInside, [](Control&) {});
  return b;
}

std::vector<std::string> kindsFound(const std::vector<AuditFinding>& findings) {
  std::vector<std::string> kinds;
  for (const auto& f : findings)
    kinds.push_back(auditKindName(f.kind) + ": " + f.view);
  return kinds;
}

class ScreenAuditTest : public ::testing::Test {
 protected:
  // A white screen holding the views, audited as shown.
  std::vector<AuditFinding> audit(const std::vector<std::shared_ptr<View>>& views) {
    auto screen = std::make_shared<ViewController>();
    screen->view()->setBackgroundColor(Color::whiteColor());
    for (const auto& v : views)
      screen->view()->addSubview(v);
    harness_.show(screen);
    return auditScreen();
  }
  AppHarness harness_;
};

TEST_F(ScreenAuditTest, EachKindOfFaultIsFoundAndItsSoundFormPasses) {
  auto tiny = platform::graphics::Image(10, 10, 1);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x)
      tiny.setPixel(x, y, {200, 40, 40, 255});
  struct Case {
    const char* name;
    std::function<std::vector<std::shared_ptr<View>>()> faulty;
    std::function<std::vector<std::shared_ptr<View>>()> sound;
    AuditKind kind;
  };
  const std::vector<Case> cases{
      {"white text on white",
       [] {
         return std::vector<std::shared_ptr<View>>{
             label("Hello", {20, 100, 200, 30}, Color::whiteColor())};
       },
       [] {
         return std::vector<std::shared_ptr<View>>{label("Hello", {20, 100, 200, 30})};
       },
       AuditKind::contrast},
      {"light grey small text (#AAAAAA is 2.3:1)",
       [] {
         return std::vector<std::shared_ptr<View>>{
             label("Hello", {20, 100, 200, 30}, Color::white(0.667))};
       },
       [] {
         return std::vector<std::shared_ptr<View>>{
             label("Hello", {20, 100, 200, 30}, Color::white(0.46))};
       },
       AuditKind::contrast},
      {"text wider than its frame",
       [] {
         return std::vector<std::shared_ptr<View>>{
             label("A rather long sentence", {20, 100, 60, 30})};
       },
       [] {
         auto l = label("A rather long sentence", {20, 100, 60, 30});
         l->adjustsFontSizeToFitWidth = true;
         l->minimumScaleFactor = 0.2;
         return std::vector<std::shared_ptr<View>>{l};
       },
       AuditKind::clippedText},
      {"lines below the frame's bottom",
       [] {
         auto l = label("One two three four five six seven eight nine ten", {20, 100, 120, 20});
         l->setNumberOfLines(0);
         return std::vector<std::shared_ptr<View>>{l};
       },
       [] {
         auto l = label("One two three four five six seven eight nine ten", {20, 100, 120, 120});
         l->setNumberOfLines(0);
         return std::vector<std::shared_ptr<View>>{l};
       },
       AuditKind::clippedText},
      {"a title under an opaque view",
       [] {
         auto cover = std::make_shared<View>(Rect(10, 90, 250, 50));
         cover->setBackgroundColor(Color(0.2, 0.4, 0.8));
         return std::vector<std::shared_ptr<View>>{label("Title", {20, 100, 200, 30}), cover};
       },
       [] {
         auto cover = std::make_shared<View>(Rect(10, 190, 250, 50));
         cover->setBackgroundColor(Color(0.2, 0.4, 0.8));
         return std::vector<std::shared_ptr<View>>{label("Title", {20, 100, 200, 30}), cover};
       },
       AuditKind::hiddenText},
      {"two texts drawn over each other",
       [] {
         return std::vector<std::shared_ptr<View>>{label("08:00", {20, 100, 60, 30}),
                                                   label("09:00", {40, 100, 60, 30})};
       },
       [] {
         return std::vector<std::shared_ptr<View>>{label("08:00", {20, 100, 60, 30}),
                                                   label("09:00", {90, 100, 60, 30})};
       },
       AuditKind::overlappingText},
      {"a 24 pt button",
       [] {
         return std::vector<std::shared_ptr<View>>{button({20, 100, 24, 24}, true)};
       },
       [] {
         auto table = std::make_shared<TableViewCell>();
         table->setFrame({0, 100, 320, 60});
         table->addSubview(button({20, 18, 24, 24}, true));
         return std::vector<std::shared_ptr<View>>{table};
       },
       AuditKind::touchTarget},
      {"a button with no action under a tap that ends editing",
       [] {
         auto form = std::make_shared<View>(Rect(0, 80, 320, 200));
         auto endEditing = std::make_shared<TapGestureRecognizer>([](GestureRecognizer&) {});
         endEditing->setCancelsTouchesInView(false);
         form->addGestureRecognizer(endEditing);
         form->addSubview(button({20, 20, 120, 44}, false));
         return std::vector<std::shared_ptr<View>>{form};
       },
       [] {
         return std::vector<std::shared_ptr<View>>{button({20, 100, 120, 44}, true)};
       },
       AuditKind::deadControl},
      {"a sized image view with no picture",
       [] {
         return std::vector<std::shared_ptr<View>>{
             std::make_shared<ImageView>(Rect(20, 100, 80, 80))};
       },
       [tiny] {
         auto v = std::make_shared<ImageView>(Rect(20, 100, 80, 80));
         v->setImage(platform::graphics::Image(80 * 3, 80 * 3, 3));
         return std::vector<std::shared_ptr<View>>{v};
       },
       AuditKind::emptyImage},
      {"a 10-pixel bitmap drawn over 80 pt",
       [tiny] {
         auto v = std::make_shared<ImageView>(Rect(20, 100, 80, 80));
         v->setImage(tiny);
         return std::vector<std::shared_ptr<View>>{v};
       },
       [tiny] {
         auto v = std::make_shared<ImageView>(Rect(20, 100, 80, 80));
         v->setContentMode(ContentMode::center);
         v->setImage(tiny);
         return std::vector<std::shared_ptr<View>>{v};
       },
       AuditKind::blurredImage},
      {"a square picture filled into a wide frame",
       [] {
         auto v = std::make_shared<ImageView>(Rect(20, 100, 300, 100));
         v->setImage(platform::graphics::Image(100 * 3, 100 * 3, 3));
         return std::vector<std::shared_ptr<View>>{v};
       },
       [] {
         auto v = std::make_shared<ImageView>(Rect(20, 100, 300, 100));
         v->setContentMode(ContentMode::scaleAspectFit);
         v->setImage(platform::graphics::Image(100 * 3, 100 * 3, 3));
         return std::vector<std::shared_ptr<View>>{v};
       },
       AuditKind::stretchedImage},
      {"a key shown for its text",
       [] {
         return std::vector<std::shared_ptr<View>>{label("HEART_EDUCATION", {20, 100, 250, 30})};
       },
       [] {
         return std::vector<std::shared_ptr<View>>{label("Heart education", {20, 100, 250, 30})};
       },
       AuditKind::rawText},
      {"a letter no font draws (a missing-glyph box)",
       [] {
         return std::vector<std::shared_ptr<View>>{label("Pulse \xCD\xB8", {20, 100, 250, 30})};
       },
       [] {
         // Japanese "pulse": the label's font has no kanji, an installed font does.
         return std::vector<std::shared_ptr<View>>{
             label("Pulse \xE8\x84\x88\xE6\x8B\x8D", {20, 100, 250, 30})};
       },
       AuditKind::rawText},
  };
  for (const auto& c : cases) {
    auto faulty = audit(c.faulty());
    bool found = false;
    for (const auto& f : faulty)
      found = found || f.kind == c.kind;
    EXPECT_TRUE(found) << c.name << " is found as " << auditKindName(c.kind)
                       << "; found: " << ::testing::PrintToString(kindsFound(faulty));
    EXPECT_EQ(kindsFound(audit(c.sound())), std::vector<std::string>{}) << c.name << ", mended";
  }
}

TEST_F(ScreenAuditTest, TheFindingNamesTheViewByItsTextAndGivesTheMeasure) {
  auto findings = audit({label("Hello", {20, 100, 200, 30}, Color::whiteColor())});
  ASSERT_EQ(findings.size(), 1u);
  EXPECT_EQ(findings[0].view, "Label \"Hello\"");
  EXPECT_EQ(findings[0].detail, "1.00:1 (text #FFFFFF on #FFFFFF), needs 4.5:1");
}

// Large text passes at 3:1; small text needs 4.5:1. #949494 on white is 3.03:1.
TEST_F(ScreenAuditTest, LargeOrBoldTextNeedsLessContrastThanSmallText) {
  struct Case {
    const char* font;
    double size;
    bool passes;
  };
  for (const Case& c : {Case{"Lato-Regular", 17, false}, Case{"Lato-Regular", 18, true},
                        Case{"Lato-Bold", 14, true}, Case{"Lato-Regular", 14, false}}) {
    auto l = label("Hello", {20, 100, 200, 40}, Color::white(0x94 / 255.0));
    auto font = FontRegistry::shared().font(c.font, c.size);
    ASSERT_TRUE(font) << c.font;
    l->setFont(*font);
    auto findings = audit({l});
    EXPECT_EQ(findings.empty(), c.passes)
        << c.font << " " << c.size << ": " << ::testing::PrintToString(kindsFound(findings));
  }
}

TEST_F(ScreenAuditTest, WhatIsNotOnScreenIsNotAudited) {
  auto hidden = label("HEART_EDUCATION", {20, 100, 250, 30});
  hidden->setHidden(true);
  auto offScreen = label("HEART_EDUCATION", {20, 2000, 250, 30});
  auto clipper = std::make_shared<View>(Rect(0, 300, 100, 10));
  clipper->setClipsToBounds(true);
  clipper->addSubview(label("HEART_EDUCATION", {0, 40, 250, 30}));
  auto transparent = button({20, 400, 10, 10}, false);
  transparent->setAlpha(0);
  EXPECT_EQ(kindsFound(audit({hidden, offScreen, clipper, transparent})),
            std::vector<std::string>{});
}

TEST_F(ScreenAuditTest, RawTextIsToldApartFromOrdinaryText) {
  struct Case {
    const char* text;
    bool raw;
  };
  for (const Case& c : {Case{"HEART_EDUCATION", true},
                        Case{"EU text of TUTORIAL_OVERLAY_STEP", true},
                        Case{"delete_selected_button", true},
                        Case{"(null)", true},
                        Case{"nan mmHg", true},
                        Case{"72.333333 kg", true},
                        Case{"1e+06 steps", true},
                        Case{"Blood pressure", false},
                        Case{"128/82 mmHg, 70 bpm", false},
                        Case{"72.3 kg", false},
                        Case{"Version 7.10.0", false},
                        Case{"blesmart_00000190a1b2", false},
                        Case{"Financial plans", false},
                        Case{"insight_builtin_blood_pressure_message", true},
                        Case{"%@ readings", true},
                        Case{"Reading %1$d of %2$d", true},
                        Case{"Hello {0}", true},
                        Case{"Welcome to {AppName}", true},
                        Case{"Note (N)", true},
                        Case{"Insight number 132", true},
                        Case{"Symptoms (0)", false},
                        Case{"50% of your goal", false},
                        Case{"100 %", false},
                        Case{"Size (M)", false},
                        Case{"Reading number 3 of your day", false}}) {
    EXPECT_EQ(rawTextFault(c.text).has_value(), c.raw) << c.text;
  }
  EXPECT_TRUE(rawTextFault("Hello", [](const std::string& t) { return t == "Hello"; }));
}

// A switched-off control's pale title reads as inactive: no contrast is asked of it, while the
// same title on an enabled button is a finding.
TEST_F(ScreenAuditTest, TheTitleOfADisabledControlNeedsNoContrast) {
  // A control kept from touches and faded until a choice is made reads as switched off too; one
  // kept from touches but drawn in full, or faded but taking touches, is read as it is.
  struct Case {
    const char* name;
    bool enabled;
    bool touches;
    double alpha;
    size_t found;
  };
  for (const auto& c : {Case{"enabled", true, true, 1, 1}, Case{"disabled", false, true, 1, 0},
                        Case{"kept from touches and faded", true, false, 0.5, 0},
                        Case{"kept from touches, drawn in full", true, false, 1, 1},
                        Case{"faded, taking touches", true, true, 0.5, 1}}) {
    SCOPED_TRACE(c.name);
    auto b = button({20, 100, 200, 44}, true);
    b->setTitleColor(Color::white(0.8));
    b->setEnabled(c.enabled);
    b->setUserInteractionEnabled(c.touches);
    b->setAlpha(c.alpha);
    size_t contrast = 0;
    for (const auto& f : audit({b}))
      contrast += f.kind == AuditKind::contrast;
    EXPECT_EQ(contrast, c.found) << ::testing::PrintToString(kindsFound(auditScreen()));
  }
}

// A page dimmed on purpose behind a menu's backdrop or a modal overlay is not read, so its dark
// text on the darkened page is not a contrast finding; the same text in plain sight reads well,
// and so does text in the hole a dim's mask cuts out (what the dim points at is read).
TEST_F(ScreenAuditTest, TextUnderADimmingLayerIsNotHeldToContrast) {
  class Overlay : public View {
   public:
    using View::View;
    void draw(platform::graphics::GraphicsContext& ctx, const Rect& rect) override {
      ctx.setFillColor(Color::fromHex("#21223A")->withAlpha(0.9));
      ctx.fillRect(rect);
    }
  };
  struct Case {
    const char* name;
    Color text;
    std::function<std::shared_ptr<View>()> layer;
    size_t found;
  };
  const Rect screen = Screen::main().bounds();
  auto tint = [screen](double alpha) {
    auto v = std::make_shared<View>(screen);
    v->setBackgroundColor(Color::fromHex("#21223A")->withAlpha(alpha));
    return std::shared_ptr<View>(v);
  };
  // A dim over the whole screen whose even-odd mask leaves a hole at `hole`.
  auto cutOut = [&](Rect hole) {
    auto v = tint(0.9);
    auto mask = std::make_shared<ShapeLayer>();
    mask->path = platform::graphics::Path::rect(hole);
    mask->path.addRect(screen);
    mask->fillRule = platform::graphics::FillRule::evenOdd;
    v->layer()->mask = mask;
    return v;
  };
  const Color dark = *Color::fromHex("#0A1F44");
  const std::vector<Case> cases{
      {"in plain sight", dark, [] { return std::shared_ptr<View>(); }, 0},
      {"under a menu's backdrop", dark, [&] { return tint(0.7); }, 0},
      {"under a modal overlay that draws its dim", dark,
       [screen] {
         auto v = std::make_shared<Overlay>(screen);
         v->setBackgroundColor(Color::clear());
         v->accessibilityViewIsModal = true;
         return std::shared_ptr<View>(v);
       },
       0},
      {"pale text under a faint tint is still pale", Color::white(0.667), [&] { return tint(0.1); },
       1},
      {"under a masked dim, away from its cut-out", dark,
       [&] { return cutOut(Rect(20, 300, 250, 30)); }, 0},
      {"pale text in a masked dim's cut-out is read as it is", Color::white(0.667),
       [&] { return cutOut(Rect(10, 90, 270, 50)); }, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::shared_ptr<View>> views{
        label("Blood pressure history", {20, 100, 250, 30}, c.text)};
    if (auto layer = c.layer())
      views.push_back(layer);
    size_t contrast = 0;
    for (const auto& f : audit(views))
      contrast += f.kind == AuditKind::contrast;
    EXPECT_EQ(contrast, c.found);
  }
}

TEST_F(ScreenAuditTest, ContrastRatioFollowsRelativeLuminance) {
  EXPECT_NEAR(contrastRatio(Color::black(), Color::whiteColor()), 21.0, 1e-9);
  EXPECT_NEAR(contrastRatio(Color::whiteColor(), Color::whiteColor()), 1.0, 1e-9);
  EXPECT_NEAR(contrastRatio(Color::white(0x76 / 255.0), Color::whiteColor()), 4.54, 0.01);
}

TEST_F(ScreenAuditTest, AnEnabledSwitchWithoutAValueChangedActionIsDead) {
  auto dead = std::make_shared<Switch>();
  dead->setFrame({20, 100, 51, 44});
  auto live = std::make_shared<Switch>();
  live->setFrame({20, 200, 51, 44});
  live->addTarget(ControlEvent::valueChanged, [](Control&) {});
  auto findings = audit({dead, live});
  ASSERT_EQ(findings.size(), 1u) << ::testing::PrintToString(kindsFound(findings));
  EXPECT_EQ(findings[0].kind, AuditKind::deadControl);
}

// Under a pop-up over a dimmed background a person touches only the pop-up, and reads the screen
// only as dimmed behind it; a banner that leaves the screen in sight leaves it audited too.
TEST_F(ScreenAuditTest, OnlyWhatIsOnTopOfADimmedPopUpIsAudited) {
  struct Case {
    const char* name;
    bool dimmed;
    std::vector<std::string> found;
  };
  for (const auto& c :
       {Case{
            "dimmed",
            true,
            {"raw-text: Label \"POPUP_TITLE_KEY\"", "raw-text: Label \"SCREEN_TITLE_KEY\" behind"}},
        Case{"banner",
             false,
             {"raw-text: Label \"SCREEN_TITLE_KEY\"", "raw-text: Label \"POPUP_TITLE_KEY\""}}}) {
    auto popUp = std::make_shared<MessageView>(Rect(0, 0, 300, 120));
    popUp->setBackgroundColor(Color::whiteColor());
    popUp->addSubview(label("POPUP_TITLE_KEY", {20, 40, 250, 30}));
    audit({label("SCREEN_TITLE_KEY", {20, 300, 250, 30})});
    MessagePresenter::shared().show(
        popUp,
        {.position = MessagePosition::center, .duration = std::nullopt, .dimBackground = c.dimmed});
    harness_.settle();
    std::vector<std::string> kinds;
    for (const auto& f : auditScreen())
      if (f.kind == AuditKind::rawText)
        kinds.push_back(auditKindName(f.kind) + ": " + f.view +
                        (f.detail.find("(on the screen behind, dimmed)") != std::string::npos
                             ? " behind"
                             : ""));
    EXPECT_EQ(kinds, c.found) << c.name;
    const std::vector<std::string> inSight{"raw-text: Label \"SCREEN_TITLE_KEY\"",
                                           "raw-text: Label \"POPUP_TITLE_KEY\""};
    std::vector<std::string> inSightFound;
    for (const auto& f : auditViews(visibleScreenRoots()))
      if (f.kind == AuditKind::rawText)
        inSightFound.push_back(auditKindName(f.kind) + ": " + f.view);
    EXPECT_EQ(inSightFound, c.dimmed ? std::vector<std::string>{inSight[1]} : inSight) << c.name;
    MessagePresenter::shared().hideAll();
    harness_.settle();
  }
}

// A control drawn 30 pt high whose touch area is 44 pt is a target a finger hits: a touch in the
// margin reaches what is drawn inside it, also through a stack view that only lays it out, a
// plain view that takes touches as far as the control does, or a view as high as the control that
// passes touches on to its subviews. Where its superview leaves no room for the margin, no touch
// gets there and the control is still too small.
TEST_F(ScreenAuditTest, AControlsTouchAreaCountsWhereItsSuperviewLetsTouchesThrough) {
  struct Case {
    const char* name;
    Rect container;
    Rect control;
    enum { none, stack, plain, passing } holder;
    bool target;
  };
  for (const auto& c :
       {Case{"room round it", {0, 80, 320, 100}, {20, 35, 200, 30}, Case::none, true},
        Case{"in a stack as high as it", {0, 80, 320, 100}, {20, 35, 200, 30}, Case::stack, true},
        Case{"in a view with the same touch area",
             {0, 80, 320, 100},
             {20, 35, 200, 30},
             Case::plain,
             true},
        Case{"in a view as high as it that passes touches on",
             {0, 80, 320, 100},
             {20, 35, 200, 30},
             Case::passing,
             true},
        Case{"a superview as high as it", {0, 80, 320, 30}, {20, 0, 200, 30}, Case::none, false}}) {
    SCOPED_TRACE(c.name);
    auto container = std::make_shared<View>(c.container);
    auto control =
        std::make_shared<Control>(c.holder != Case::none ? Rect(0, 0, 200, 30) : c.control);
    control->minimumTouchSize = {44, 44};
    int taps = 0;
    auto segment = std::make_shared<Button>(Rect(0, 0, 200, 30));
    segment->setTitle(std::string("Week"));
    segment->setTitleColor(Color::black());
    segment->addTarget(ControlEvent::touchUpInside, [&](Control&) { ++taps; });
    control->addSubview(segment);
    if (c.holder != Case::none) {
      auto holder = c.holder == Case::stack ? std::make_shared<StackView>(c.control)
                                            : std::make_shared<View>(c.control);
      holder->minimumTouchSize = c.holder == Case::plain ? Size{44, 44} : Size{};
      holder->passesTouchesToSubviews = c.holder == Case::passing;
      holder->addSubview(control);
      container->addSubview(holder);
    } else {
      container->addSubview(control);
    }
    bool small = false;
    for (const auto& f : audit({container}))
      small = small || f.kind == AuditKind::touchTarget;
    EXPECT_EQ(small, !c.target) << ::testing::PrintToString(kindsFound(auditScreen()));
    // 6 pt above and below the drawn edges: inside the 44 pt area; 8 pt: outside it.
    for (double y : {-6.0, 35.0})
      (void)harness_.tapAt(segment, {100, y});
    EXPECT_EQ(taps, c.target ? 2 : 0);
    (void)harness_.tapAt(segment, {100, -8});
    EXPECT_EQ(taps, c.target ? 2 : 0);
  }
}

// A side menu over a dimmed page: its panel covers part of the page on purpose, and the text
// under it is not hidden text; the same panel over a page that is not dimmed hides it.
TEST_F(ScreenAuditTest, TextUnderAMenuOverADimmedPageIsNotHiddenText) {
  for (const bool dimmed : {true, false}) {
    SCOPED_TRACE(dimmed ? "dimmed" : "not dimmed");
    std::vector<std::shared_ptr<View>> views{label("Systolic", {20, 400, 250, 30})};
    if (dimmed) {
      auto dim = std::make_shared<View>(Screen::main().bounds());
      dim->setBackgroundColor(Color::black().withAlpha(0.4));
      views.push_back(dim);
    }
    auto panel = std::make_shared<View>(Rect(0, 340, 375, 280));
    panel->setBackgroundColor(Color::whiteColor());
    views.push_back(panel);
    size_t hidden = 0;
    for (const auto& f : audit(views))
      hidden += f.kind == AuditKind::hiddenText;
    EXPECT_EQ(hidden, dimmed ? 0u : 1u);
  }
}

// A tile half in sight at the edge of a row that scrolls sideways is brought into sight by
// scrolling: its title is not clipped text. The same edge of a view that does not scroll cuts it.
TEST_F(ScreenAuditTest, TextAtTheEdgeOfAScrollViewIsNotClipped) {
  for (const bool scrolls : {true, false}) {
    SCOPED_TRACE(scrolls ? "a scroll view" : "a view that clips");
    std::shared_ptr<View> row = scrolls ? std::make_shared<ScrollView>(Rect(0, 100, 300, 60))
                                        : std::make_shared<View>(Rect(0, 100, 300, 60));
    row->setClipsToBounds(true);
    row->addSubview(label("Muscle & fat", {250, 15, 100, 30}));
    size_t clipped = 0;
    for (const auto& f : audit({row}))
      clipped += f.kind == AuditKind::clippedText;
    EXPECT_EQ(clipped, scrolls ? 0u : 1u);
  }
}

// A list that runs on under a bar at the foot of the screen: the row under the bar is scrolled
// out from under it, and is not hidden text; where the content ends at the bar, nothing brings
// it out and it is.
TEST_F(ScreenAuditTest, TextAScrollViewCarriesOutFromUnderABarIsNotHidden) {
  for (const double contentHeight : {1200.0, 600.0}) {
    SCOPED_TRACE(contentHeight);
    auto list = std::make_shared<ScrollView>(Rect(0, 0, 375, 600));
    list->setContentSize({375, contentHeight});
    list->addSubview(label("Opt out of analytics tracking", {16, 560, 300, 30}));
    auto bar = std::make_shared<View>(Rect(0, 550, 375, 50));
    bar->setBackgroundColor(Color::whiteColor());
    size_t hidden = 0;
    for (const auto& f : audit({list, bar}))
      hidden += f.kind == AuditKind::hiddenText;
    EXPECT_EQ(hidden, contentHeight > 600 ? 0u : 1u);
  }
}

// A screen presented over the whole of another (a recording screen over the dashboard) hides the
// screen behind it with all its texts: those are not hidden text; an opaque view of the screen's
// own over its title is.
TEST_F(ScreenAuditTest, TextOfTheScreenBehindAPresentedScreenIsNotHiddenText) {
  for (const bool presented : {true, false}) {
    SCOPED_TRACE(presented ? "a presented screen" : "a view of the screen's own");
    auto cover = std::make_shared<View>(Screen::main().bounds());
    cover->setBackgroundColor(Color::whiteColor());
    cover->addSubview(label("Record", {20, 40, 200, 30}));
    std::shared_ptr<ViewController> recording;
    if (presented) {
      recording = std::make_shared<ViewController>();
      recording->view()->setBackgroundColor(Color::whiteColor());
      recording->view()->addSubview(label("Record", {20, 40, 200, 30}));
      recording->modalPresentationStyle = ModalPresentationStyle::overFullScreen;
    }
    std::vector<std::shared_ptr<View>> views{label("Last reading", {20, 300, 250, 30})};
    if (!presented)
      views.push_back(cover);
    audit(views);
    if (recording) {
      harness_.topViewController()->present(recording, false);
      harness_.settle();
    }
    std::vector<std::string> hidden;
    for (const auto& f : auditScreen())
      if (f.kind == AuditKind::hiddenText)
        hidden.push_back(f.view);
    EXPECT_EQ(hidden, presented ? std::vector<std::string>{}
                                : std::vector<std::string>{"Label \"Last reading\""});
    if (recording)
      recording->dismiss(false);
    harness_.settle();
  }
}

// A pop-up presented over a screen with a dimmed backdrop takes every touch outside its card: the
// screen's small controls under it cannot be touched while it is shown and are not judged as
// targets (they are on the screen itself); the pop-up's own small controls are.
TEST_F(ScreenAuditTest, ControlsUnderAPresentedPopUpAreNotJudgedAsTargets) {
  for (const bool presented : {false, true}) {
    SCOPED_TRACE(presented ? "under a pop-up" : "on the screen");
    int taps = 0;
    auto filter = button({20, 100, 60, 30}, false);
    filter->setTitle(std::string("Week"));
    filter->addTarget(ControlEvent::touchUpInside, [&](Control&) { ++taps; });
    audit({filter});
    std::shared_ptr<ViewController> popUp;
    if (presented) {
      popUp = std::make_shared<ViewController>();
      popUp->view()->setBackgroundColor(Color::black().withAlpha(0.4));
      auto card = std::make_shared<View>(Rect(20, 250, 335, 200));
      card->setBackgroundColor(Color::whiteColor());
      auto close = button({290, 8, 30, 30}, true);
      close->setTitle(std::string("Close"));
      card->addSubview(close);
      popUp->view()->addSubview(card);
      popUp->modalPresentationStyle = ModalPresentationStyle::overFullScreen;
      harness_.topViewController()->present(popUp, false);
      harness_.settle();
    }
    std::vector<std::string> small;
    for (const auto& f : auditScreen())
      if (f.kind == AuditKind::touchTarget)
        small.push_back(f.view);
    EXPECT_EQ(small, presented ? std::vector<std::string>{"Button \"Close\""}
                               : std::vector<std::string>{"Button \"Week\""});
    (void)harness_.tap(filter);
    EXPECT_EQ(taps, presented ? 0 : 1) << "the finger meets the pop-up's backdrop";
    if (popUp)
      popUp->dismiss(false);
    harness_.settle();
  }
}

// A small title drawn under a larger tap area that covers it (a "More" row whose title is a
// button of its own) is reached through that tap area: a finger on the title acts, so the title
// is neither dead nor a small target. The same title beside the tap area, or only partly under
// it, is judged as itself.
TEST_F(ScreenAuditTest, AControlUnderALargerControlThatTakesItsTouchIsJudgedByThatControl) {
  struct Case {
    const char* name;
    Rect title;
    bool judged;
    int taps;  // of a tap on the title's middle
  };
  for (const auto& c : {Case{"under the tap area", {120, 110, 80, 30}, false, 1},
                        Case{"beside the tap area", {120, 200, 80, 30}, true, 0},
                        Case{"partly under the tap area", {120, 130, 80, 30}, true, 1}}) {
    SCOPED_TRACE(c.name);
    auto title = button(c.title, false);
    title->setTitle(std::string("MORE"));
    int taps = 0;
    auto area = std::make_shared<Button>(Rect(0, 100, 320, 50));
    area->addTarget(ControlEvent::touchUpInside, [&](Control&) { ++taps; });
    std::vector<std::string> titleFindings;
    for (const auto& f : audit({title, area}))
      if (f.view == "Button \"MORE\"")
        titleFindings.push_back(auditKindName(f.kind));
    const std::vector<std::string> judged{"dead-control", "touch-target"};
    EXPECT_EQ(titleFindings, c.judged ? judged : std::vector<std::string>{});
    // A finger on the title's middle, wherever it lands.
    (void)harness_.tapAt(area, {c.title.midX(), c.title.midY() - 100});
    EXPECT_EQ(taps, c.taps);
  }
}

// What a screen presented over the whole of the window's screen covers (a recording screen, a
// pop-up's dimmed backdrop, each presented over the screen without hiding it) was audited on its
// own screen: only the presented screen is audited while it is shown.
TEST_F(ScreenAuditTest, WhatAScreenPresentedOverTheWholeScreenCoversIsNotAudited) {
  struct Case {
    const char* name;
    std::optional<Color> background;  // of the presented screen; none: nothing presented
  };
  for (const auto& c :
       {Case{"nothing presented", std::nullopt}, Case{"an opaque screen", Color::whiteColor()},
        Case{"a dimmed backdrop", Color::black().withAlpha(0.4)}}) {
    SCOPED_TRACE(c.name);
    auto picture = std::make_shared<ImageView>(Rect(20, 100, 16, 16));
    audit({picture, label("A title far too long for its frame", {20, 200, 60, 20})});
    std::shared_ptr<ViewController> over;
    if (c.background) {
      over = std::make_shared<ViewController>();
      over->view()->setBackgroundColor(*c.background);
      auto card = std::make_shared<View>(Rect(20, 250, 335, 200));
      card->setBackgroundColor(Color::whiteColor());
      card->addSubview(label("Record", {20, 40, 200, 30}));
      over->view()->addSubview(card);
      over->modalPresentationStyle = ModalPresentationStyle::overFullScreen;
      harness_.topViewController()->present(over, false);
      harness_.settle();
    }
    const std::vector<std::string> underneath{
        "empty-image: ImageView in Window",
        "clipped-text: Label \"A title far too long for its frame\""};
    const auto found = kindsFound(auditScreen());
    EXPECT_EQ(found, c.background ? std::vector<std::string>{} : underneath);
    if (over)
      over->dismiss(false);
    harness_.settle();
  }
}

// A tour step's text lies over the page it dims: it reads above the dimmed page's text, not into
// it. Two texts on the same side of the dim that meet still overlap.
TEST_F(ScreenAuditTest, TextOverADimmedPageDoesNotOverlapThePagesText) {
  struct Case {
    const char* name;
    bool dim;           // a tour's dim between the page and the step's text
    bool stepOnTheDim;  // the step's text drawn over the dim (else on the page with its text)
    bool overlaps;
  };
  for (const auto& c : {Case{"two texts of the page", false, false, true},
                        Case{"a step's text over the dimmed page", true, true, false},
                        Case{"two texts of the dimmed page", true, false, true}}) {
    SCOPED_TRACE(c.name);
    auto page = label("Understanding your readings", {20, 130, 250, 30});
    auto step = label("Tap here to share a report", {40, 140, 250, 30}, Color::whiteColor());
    std::vector<std::shared_ptr<View>> views{page};
    if (!c.stepOnTheDim)
      views.push_back(step);
    if (c.dim) {
      auto dim = std::make_shared<View>(Screen::main().bounds());
      dim->setBackgroundColor(Color::fromHex("#21223A")->withAlpha(0.7));
      dim->accessibilityViewIsModal = true;
      if (c.stepOnTheDim)
        dim->addSubview(step);
      views.push_back(dim);
    }
    size_t overlapping = 0;
    for (const auto& f : audit(views))
      overlapping += f.kind == AuditKind::overlappingText;
    EXPECT_EQ(overlapping > 0, c.overlaps) << ::testing::PrintToString(kindsFound(auditScreen()));
  }
}

}  // namespace
