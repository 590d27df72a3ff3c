// The kit's palette, labels, text field, buttons and pill control.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "platform/graphics/RecordingContext.h"
#include "platform/testing/Reset.h"
#include "platform/ui/AppHarness.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "ui/SizeableButton.h"
#include "ui/ZQButton.h"
#include "ui/ZQColor.h"
#include "ui/ZQFont.h"
#include "ui/ZQImage.h"
#include "ui/ZQLabel.h"
#include "ui/ZQSegmentedPillControl.h"
#include "ui/ZQTextField.h"

using namespace ritmova;
using platform::graphics::Color;
using platform::graphics::OperationKind;
using platform::graphics::RecordingContext;
using platform::ui::ControlState;

namespace {

// Takes the expected colour as 0xRRGGBB and compares channel by channel: 0x2D9F86 splits into 45,
// 159 and 134, each divided by 255. A failure is reported inside this helper, so callers that loop
// add a SCOPED_TRACE to tell which input broke.
void expectColor(const Color& c, unsigned hex, double alpha = 1) {
  EXPECT_NEAR(c.red, ((hex >> 16) & 0xFF) / 255.0, 1e-9);
  EXPECT_NEAR(c.green, ((hex >> 8) & 0xFF) / 255.0, 1e-9);
  EXPECT_NEAR(c.blue, (hex & 0xFF) / 255.0, 1e-9);
  EXPECT_NEAR(c.alpha, alpha, 1e-9);
}

// Resets the platform on both sides of a test, so that one neither starts from what ran before nor
// leaves its own state behind. A derived fixture that overrides SetUp has to call this one itself.
class EcgKitWidgetsTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::testing::resetAll(); }
  void TearDown() override { platform::testing::resetAll(); }
};

TEST_F(EcgKitWidgetsTest, HexColoursShareOneCacheEntryPerDigits) {
  // Letter case and a # at either end make no difference to the colour read.
  for (const char* text : {"2D9F86", "2d9f86", "#2D9F86", "2D9F86#"}) {
    SCOPED_TRACE(text);
    expectColor(ZQColor::colorWithHex(text, 1), 0x2D9F86);
  }
  // The same digits are asked at 0.5 and then at 1, and each answer has to carry its own alpha; an
  // alpha kept from the first call would fail the second check.
  expectColor(ZQColor::colorWithHex("F15757", 0.5), 0xF15757, 0.5);
  expectColor(ZQColor::colorWithHex("F15757", 1), 0xF15757, 1);
  // Text that cannot be read as hex gives black with the alpha asked for, not an empty result.
  expectColor(ZQColor::colorWithHex("not hex", 1), 0x000000);
  // The older reader answers the colour first cached, whatever alpha is asked later.
  expectColor(UIColorHex::colorWithHex("123456", 0.3), 0x123456, 0.3);
  // Depends on the call above having run first: it asks for alpha 1 but expects the 0.3 cached
  // then. The # is ignored when the entry is looked up.
  expectColor(UIColorHex::colorWithHex("#123456", 1), 0x123456, 0.3);
  EXPECT_EQ(UIColorHex::colorWithHex("FFFFFF", 0.5), Color::whiteColor());
}

TEST_F(EcgKitWidgetsTest, HexStringsAndBrightness) {
  EXPECT_EQ(ZQColor::hexStringFromColor(ZQColor::teal()), "#2D9F86");
  EXPECT_EQ(ZQColor::hexStringFromColor(Color::whiteColor()), "#FFFFFF");
  // The string has six digits and no place for alpha, so a half-transparent red reads like the
  // opaque one.
  EXPECT_EQ(ZQColor::hexStringFromColor(ZQColor::red().withAlpha(0.5)), "#F15757");

  Color teal = ZQColor::teal().withAlpha(0.7);
  // The amount runs from 0, which changes nothing, to 1, which gives black. Alpha stays at 0.7
  // throughout, and an amount outside 0 to 1 gives an empty result, so callers must check before
  // dereferencing.
  EXPECT_EQ(*zq_darker(teal, 0), teal);
  EXPECT_EQ(*zq_darker(teal, 1), Color(0, 0, 0, 0.7));
  EXPECT_FALSE(zq_darker(teal, 1.5));
  EXPECT_FALSE(zq_lighter(teal, -0.1));
  Color light = *zq_lighter(teal, 0.5);
  // Lightening by 0.5 multiplies a channel by 1.5: teal's green goes from 159 to 238.5 of 255,
  // still below full.
  EXPECT_NEAR(light.green, teal.green * 1.5, 1e-12);
  // Factors above 1 are passed on as they are.
  EXPECT_GT(colorWithBrightness(Color::whiteColor(), 2)->red, 1);
  Color highlighted = ZQColors::bluePulsorHighlighted();
  // The expected values are fractions, so the channels must not be rounded to whole bytes: 137 in
  // place of 136.8 would fail.
  EXPECT_NEAR(highlighted.green * 255, 136.8, 1e-9);
  EXPECT_NEAR(highlighted.blue * 255, 185.6, 1e-9);
}

TEST_F(EcgKitWidgetsTest, FontsSpacingAndImages) {
  EXPECT_EQ(ZQFonts::zq_h1()->postScriptName(), "Lato-Medium");
  EXPECT_EQ(ZQFonts::zq_b()->postScriptName(), "Lato-Regular");
  EXPECT_EQ(ZQFont::h1().pointSize(), 21);
  EXPECT_EQ(ZQSpace::s5(), 48);
  for (const char* name : {"collapse_teal", "Dropdown", "Back_blue", "Back_white", "Back_green",
                           "Close_blue", "Close_white", "Close_green"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(kvq_imageNamed(name));
  }
  EXPECT_FALSE(kvq_imageNamed("NoSuchImage"));

  auto one = imageWithColor(ZQColor::teal());
  EXPECT_EQ(one.pixelWidth(), 1);
  EXPECT_EQ(*one.pixel(0, 0), (platform::graphics::Pixel{0x2D, 0x9F, 0x86, 255}));
}

TEST_F(EcgKitWidgetsTest, TextLayerDrawsEightPointsLowerThanAPlainOne) {
  // Draws into a recording context and returns the top of the first text drawn. If no text was
  // drawn it returns NAN, which fails the EXPECT_NEAR below because no comparison with NAN holds.
  auto drawnTop = [](const platform::ui::TextLayer& layer) {
    RecordingContext ctx({100, 40});
    layer.drawInContext(ctx);
    auto texts = ctx.operations(OperationKind::drawText);
    return texts.empty() ? NAN : texts.front().bounds.origin.y;
  };
  platform::ui::TextLayer plain;
  ZQTextLayer centred;
  // Both layers get the same frame, font size and string, so the difference in height can come
  // only from how each class draws. The cast gives the list a single pointer type.
  for (platform::ui::TextLayer* l : {&plain, static_cast<platform::ui::TextLayer*>(&centred)}) {
    l->frame = Rect(0, 0, 100, 40);
    l->fontSize = 20;
    l->string = "6L";
  }
  EXPECT_NEAR(drawnTop(centred) - drawnTop(plain), 8, 1e-9);
}

// A wrapped label whose height stays until `breakWidth` and grows below it.
class SteppedLabel : public platform::ui::Label {
 public:
  explicit SteppedLabel(double breakWidth) : breakWidth_(breakWidth) {}
  Size sizeThatFits(Size size) const override {
    return {size.width, size.width >= breakWidth_ ? 40.0 : 60.0};
  }

 private:
  double breakWidth_;
};

TEST_F(EcgKitWidgetsTest, WrappedLabelsNarrowInFivePercentSteps) {
  // The steps are 5 percent of the starting width, here 10 points: 190, 180, 170 and 160 keep the
  // height of 40, while 150 is below 155 and grows to 60, so 160 is the answer.
  EXPECT_EQ(ZQLabelMeasure::smallerWidthWithSameHeight(SteppedLabel(155), 200), 160);
  // This label never grows, yet the search ends at 110, nine steps down from 200, so a label
  // cannot shrink without limit.
  EXPECT_EQ(ZQLabelMeasure::smallerWidthWithSameHeight(SteppedLabel(0), 200), 110);
  // The label needs 40 points but is offered 30, so the offered size comes back without narrowing.
  // With 50 offered there is room, and the narrowed width is used with the measured height.
  EXPECT_EQ(ZQLabelMeasure::zqSizeThatFits(SteppedLabel(155), {200, 30}), (Size{200, 30}));
  EXPECT_EQ(ZQLabelMeasure::zqSizeThatFits(SteppedLabel(155), {200, 50}), (Size{160, 40}));
  auto label = ZQLabel::smDark();
  expectColor(label->textColor(), 0x536062);
  EXPECT_EQ(label->textAlignment(), platform::graphics::TextAlignment::center);
  expectColor(ZQLabelFactories::labelLBLLight()->textColor(), 0x6B6A6A);
}

class FieldFixture : public EcgKitWidgetsTest {
 protected:
  // Built with the fixture object, so the field already exists when SetUp resets the platform.
  std::shared_ptr<ZQTextField> field = ZQTextField::create(Rect(0, 0, 300, 40));
  void SetUp() override {
    EcgKitWidgetsTest::SetUp();
    field->setPlaceholder("Name");
    field->setText("Ada");
    field->layoutIfNeeded();
  }
  // Measures the hint afresh, so the expected widths follow the font in use instead of fixed
  // numbers.
  Size hintFit() const { return field->hintLabel()->sizeThatFits({300, 40}); }
};

TEST_F(FieldFixture, HintSitsInTheNotchOfTheOutline) {
  Rect hint = field->hintLabel()->frame();
  EXPECT_EQ(hint.origin.x, 16);
  EXPECT_EQ(hint.size.width, hintFit().width);
  // The hint is centred on the top edge, with half its height above the field's bounds. The notch
  // leaves 4 points free on either side of it: it starts at 16 - 4 = 12 and is 8 points longer
  // than the hint.
  EXPECT_EQ(hint.midY(), 0);
  auto [start, length] = field->notch();
  EXPECT_EQ(start, 12);
  EXPECT_EQ(length, hintFit().width + 8);
  EXPECT_EQ(field->textField()->frame(), Rect(16, 0, 268, 40));
  // The width is taken as offered, but the height is 40 even when 0 is offered.
  EXPECT_EQ(field->sizeThatFits({123, 0}), (Size{123, 40}));

  field->setDropDown(true);
  field->layoutIfNeeded();
  // The arrow is a 40-point square at the right end, 300 - 40 = 260, and the text stops 16 points
  // before it, at 244.
  EXPECT_EQ(field->dropDownImageView()->frame(), Rect(260, 0, 40, 40));
  EXPECT_EQ(field->textField()->frame().maxX(), 244);
  RecordingContext ctx({300, 40});
  field->draw(ctx, field->bounds());
  auto strokes = ctx.operations(OperationKind::stroke);
  ASSERT_EQ(strokes.size(), 1u);
  EXPECT_EQ(strokes[0].pathElements, 12);  // the outline's ten elements and the separator's two
}

TEST_F(FieldFixture, ErrorActiveAndIdleLooks) {
  field->setErrorString("required");
  EXPECT_EQ(field->hintLabel()->text(), "Name - required");
  EXPECT_EQ(field->hintLabel()->textColor(), ZQColor::red());
  EXPECT_EQ(field->borderColor(), ZQColor::red());
  // An empty string is still an error: the hint loses its suffix but the border stays red. Only
  // std::nullopt, set below, ends the error and lets the active or idle colour show.
  field->setErrorString("");
  EXPECT_EQ(field->hintLabel()->text(), "Name");
  EXPECT_EQ(field->borderColor(), ZQColor::red());
  field->setActive(true);
  field->setErrorString(std::nullopt);
  EXPECT_EQ(field->borderColor(), ZQColor::teal());
  field->setActive(false);
  EXPECT_EQ(field->borderColor(), ZQColor::navy().withAlpha(0.1));

  // With no text the hint is hidden, and the notch shrinks to length 0 so that the outline has no
  // gap.
  field->setText("");
  field->layoutIfNeeded();
  EXPECT_TRUE(field->hintLabel()->isHidden());
  EXPECT_EQ(field->notch().second, 0);
}

TEST_F(FieldFixture, KeyboardSettingsAndFocusAreTheInnerFields) {
  field->setTextAlignment(platform::ui::TextAlignment::right);
  field->setAutocorrectionType(platform::ui::TextAutocorrectionType::no);
  field->setClearButtonMode(platform::ui::TextFieldViewMode::whileEditing);
  const auto& inner = *field->textField();
  EXPECT_EQ(inner.textAlignment, platform::ui::TextAlignment::right);
  EXPECT_EQ(inner.autocorrectionType, platform::ui::TextAutocorrectionType::no);
  EXPECT_EQ(inner.clearButtonMode, platform::ui::TextFieldViewMode::whileEditing);
  auto window = std::make_shared<platform::ui::Window>(Rect(0, 0, 320, 100));
  window->addSubview(field);
  ASSERT_TRUE(field->becomeFirstResponder());
  EXPECT_TRUE(field->isFirstResponder());
  ASSERT_TRUE(field->resignFirstResponder());
  EXPECT_FALSE(field->isFirstResponder());
}

TEST_F(EcgKitWidgetsTest, SizeableButtonColoursFollowTheExactState) {
  auto b = ZQButton::primaryButtonWithImage(std::nullopt, nullptr);
  b->setTitle("Start", ControlState::normal);
  EXPECT_EQ(b->sizeThatFits({0, 0}), (Size{200, 40}));

  auto s = SizeableButton::buttonWithType(0);
  s->setBorderColor(std::nullopt, ControlState::highlighted);
  s->setImageColor(std::nullopt, ControlState::highlighted);
  // A missing border colour is stored as white, in the slot numbered by the state's raw value, 1
  // for highlighted. A missing image colour leaves the automatic highlight adjustment on, whereas
  // a real one, as for disabled below, turns the adjustment for that state off.
  EXPECT_EQ(s->borderColorStates[1], Color::whiteColor());
  EXPECT_TRUE(s->adjustsImageWhenHighlighted);
  s->setImageColor(ZQColor::teal(), ControlState::disabled);
  EXPECT_FALSE(s->adjustsImageWhenDisabled);

  // The 8-point inset rule: only while the image insets are all zero.
  platform::graphics::Image icon(8, 8);
  s->setImage(icon);
  EXPECT_EQ(s->imageEdgeInsets.right, 8);
  EXPECT_EQ(s->imageView()->image()->renderingMode(),
            platform::graphics::ImageRenderingMode::alwaysTemplate);
  auto t = SizeableButton::buttonWithType(0);
  t->imageEdgeInsets = {0, 2, 0, 0};
  t->setImage(icon);
  EXPECT_EQ(t->imageEdgeInsets.right, 0);
  auto u = SizeableButton::buttonWithType(0);
  u->setImage(std::nullopt);
  EXPECT_EQ(u->imageEdgeInsets.right, 0);

  s->setBorderColor(ZQColor::red(), ControlState::selected);
  s->setSelected(true);
  s->updateBorderColorForCurrentState();
  EXPECT_EQ(s->layer()->borderColor, ZQColor::red());
  // Selected (4) and highlighted (1) add up to 5. Colours are looked up for that exact
  // combination, so the red set for selected alone is not used and the layer is left without a
  // border colour.
  s->setHighlighted(true);  // state 5: no entry
  EXPECT_EQ(s->state(), 5u);
  EXPECT_FALSE(s->layer()->borderColor);
}

TEST_F(EcgKitWidgetsTest, ButtonStylesTable) {
  auto secondary = ZQButton::secondaryButtonStyle(7, std::nullopt, nullptr);
  EXPECT_EQ(secondary->layer()->borderColor, ZQColor::teal());  // unknown style: style 0
  EXPECT_EQ(secondary->minimumSize, (Size{96, 32}));
  auto blue = ZQButton::secondaryButtonStyle(1, std::nullopt, nullptr);
  EXPECT_EQ(blue->layer()->borderColor, ZQColor::blue());
  auto primary = ZQButtons::zqPrimaryButtonSquareCornersWithColor(ZQColor::red());
  EXPECT_EQ(primary->layer()->cornerRadius, 0);
  ASSERT_TRUE(primary->backgroundImageForState(ControlState::highlighted));
  auto px = *primary->backgroundImageForState(ControlState::highlighted)->pixel(0, 0);
  // Highlighting darkens red to 80 percent: 241 * 0.8 = 192.8. Pixels hold whole numbers, so the
  // tolerance of 1 accepts rounding either way.
  EXPECT_NEAR(px.red, 0xF1 * 0.8, 1);
  auto right = ZQButtons::buttonWithTitle("More", platform::graphics::Image(4, 4), true, nullptr);
  // Mirroring the whole button moves the image to the other side of the title; mirroring the title
  // again cancels the flip, so its text reads normally.
  EXPECT_EQ(right->transform(), platform::graphics::AffineTransform::scale(-1, 1));
  EXPECT_EQ(right->titleLabel()->transform(), platform::graphics::AffineTransform::scale(-1, 1));
}

// Records the index passed in together with the one the control holds at that moment, which shows
// whether the control updates itself before it tells the delegate.
class PillDelegate : public ZQSegmentedPillControlDelegate {
 public:
  std::vector<std::pair<long, int64_t>> calls;  // index told, index the control held
  void pillControlDidSelectIndex(ZQSegmentedPillControl& c, long index) override {
    calls.push_back({index, c.selectedIndex()});
  }
};

TEST_F(EcgKitWidgetsTest, PillSwitchesOnTapAndKeepsTextsUpright) {
  platform::ui::AppHarness harness;
  auto delegate = std::make_shared<PillDelegate>();
  auto pill = ZQSegmentedPillControl::create("Single-Lead EKG", "Six-Lead EKG", delegate);
  EXPECT_EQ(pill->selectedIndex(), ZQSegmentedPillControl::kNothingSelected);
  pill->layoutIfNeeded();  // zero bounds: nothing is laid out
  EXPECT_EQ(pill->unselectedLeftButton()->frame(), Rect());
  auto screen = std::make_shared<platform::ui::ViewController>();
  harness.show(screen);
  pill->setFrame(Rect(20, 100, 300, 44));
  screen->view()->addSubview(pill);
  pill->selectIndex(0);
  // Moves the harness clock on so that the switch has finished before the buttons and layers are
  // checked.
  harness.advance(0.2);
  EXPECT_TRUE(pill->unselectedLeftButton()->isHidden());
  EXPECT_EQ(pill->selectedTextLayer()->string, "Single-Lead EKG");
  EXPECT_EQ(pill->unselectedLeftButton()->frame().minX(), -4);

  pill->selectIndex(0);  // the same index: nothing happens
  EXPECT_TRUE(pill->unselectedLeftButton()->isHidden());

  ASSERT_TRUE(harness.tap(pill->unselectedRightButton()));
  // One call in total: the two selectIndex calls above told the delegate nothing, only the tap
  // did.
  ASSERT_EQ(delegate->calls.size(), 1u);
  EXPECT_EQ(delegate->calls[0], (std::pair<long, int64_t>{1, 1}));
  harness.advance(0.2);
  EXPECT_TRUE(pill->unselectedRightButton()->isHidden());
  EXPECT_FALSE(pill->unselectedLeftButton()->isHidden());
  // The highlight covers the right half, 300 / 2 = 150 points wide from x = 150, and its corner
  // radius is half the height of 44.
  EXPECT_EQ(pill->selectedLayer()->frame, Rect(150, 0, 150, 44));
  EXPECT_EQ(pill->selectedLayer()->cornerRadius, 22);

  pill->updateLeftTitle("6L", "1L");  // swapped while the right half is chosen
  EXPECT_EQ(pill->selectedTextLayer()->string, "1L");
  EXPECT_EQ(*pill->unselectedLeftButton()->titleForState(ControlState::normal), "6L");

  // The texts are turned by the opposite angle, so a quarter turn of the pill and a quarter turn
  // back add up to zero and they stay upright.
  pill->rotate(-std::numbers::pi / 2);
  EXPECT_EQ(pill->selectedTextLayer()->transform,
            platform::graphics::AffineTransform::rotation(std::numbers::pi / 2));
  EXPECT_EQ(pill->unselectedLeftButton()->titleLabel()->transform(),
            platform::graphics::AffineTransform::rotation(std::numbers::pi / 2));
}

}  // namespace
