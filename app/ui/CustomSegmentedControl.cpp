/*
 * Builds a row of equal buttons from a '|'-separated string and slides a coloured selector view
 * behind the chosen one. Most setters store a value and call updateView(), which discards every
 * subview, makes new buttons and ends in layoutSelector(); layout passes and taps also end there.
 * selectedIndex_ is the selection asked for and selectedSegmentIndex the one shown; both count
 * from 1, with 0 for none, while previousIndex counts from 0. The control must already be owned by
 * a shared_ptr before a setter rebuilds it.
 */
#include "ui/CustomSegmentedControl.h"

#include <algorithm>

#include "platform/graphics/FontRegistry.h"
#include "platform/graphics/Path.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/StackView.h"
#include "ui/ColorHelpers.h"
#include "ui/ControlActions.h"
#include "ui/Localization.h"
#include "ui/SegmentStyles.h"
#include "ui/ThemedViewSupport.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"

namespace vantaline {

namespace segmentedcontrol {

using platform::graphics::Color;

// buttonTapped() removes the views it finds by this tag, so no other view inside the control may
// carry it.
constexpr int kBaselineTag = 100;

Color systemGrey() {
  return Color(0.5, 0.5, 0.5, 1);
}

// Empty pieces are kept: "A||B" gives three titles, and an empty string gives one empty title, so
// the result is never empty. For "On|Off" the first bar is at 2, giving "On"; the search restarts
// at 3, finds none, and the rest, "Off", ends the list.
std::vector<std::string> splitOptions(const std::string& options) {
  std::vector<std::string> titles;
  size_t start = 0;
  while (true) {
    size_t bar = options.find('|', start);
    titles.push_back(
        options.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
    if (bar == std::string::npos)
      return titles;
    start = bar + 1;
  }
}

bool isOneOf(const std::string& type, std::initializer_list<const char*> names) {
  for (const char* name : names)
    if (type == name)
      return true;
  return false;
}

}  // namespace segmentedcontrol

CustomSegmentedControl::CustomSegmentedControl() : CustomSegmentedControl(platform::ui::Rect()) {}

// No buttons are made here, because updateView() calls shared_from_this(), which cannot work
// during construction.
CustomSegmentedControl::CustomSegmentedControl(platform::ui::Rect frame)
    : Control(frame),
      baseView(std::make_shared<platform::ui::View>()),
      font(platform::graphics::FontRegistry::shared().systemFont(17)),
      textColor_(segmentedcontrol::systemGrey()),
      textSelectedColor_(platform::graphics::Color::whiteColor()),
      selectorColor_(segmentedcontrol::systemGrey()) {
  // Screens draw the control 30 to 40 pt high; a finger's touch just above or below a segment
  // still selects it.
  minimumTouchSize = {44, 44};
}

void CustomSegmentedControl::setOptions(std::string options) {
  options_ = std::move(options);
  updateView();
}

void CustomSegmentedControl::setSegmentType(std::string type) {
  segmentType_ = std::move(type);
  applySegmentStyle();
}

void CustomSegmentedControl::setSetBaseline(bool on) {
  setBaseline_ = on;
  if (!on)
    return;
  // With segments the line goes under the selected one at once; without, it waits at the start.
  if (!buttons.empty())
    layoutSelector();
  else
    addBaseline(0, frame().size.width);
}

// Counts from 1; 0 shows no selection. Sends no control event, unlike a tap.
void CustomSegmentedControl::setSelectedIndex(int64_t index) {
  selectedIndex_ = index;
  updateView();
}

void CustomSegmentedControl::setBorderRadius(double radius) {
  borderRadius_ = radius;
  updateView();
}

void CustomSegmentedControl::setBorderAlpha(double alpha) {
  borderAlpha_ = alpha;
  if (alpha >= 0 && alpha <= 1)
    updateView();
}

void CustomSegmentedControl::setButtonBorderWidth(double width) {
  buttonBorderWidth_ = width;
  updateView();
}

void CustomSegmentedControl::setSpacing(double spacing) {
  spacing_ = spacing;
  updateView();
}

void CustomSegmentedControl::setAnimation(bool on) {
  animation_ = on;
  updateView();
}

void CustomSegmentedControl::setTextColor(platform::graphics::Color color) {
  textColor_ = color;
  updateView();
}

void CustomSegmentedControl::setTextSelectedColor(platform::graphics::Color color) {
  textSelectedColor_ = color;
  updateView();
}

void CustomSegmentedControl::setSelectorColor(platform::graphics::Color color) {
  selectorColor_ = color;
  updateView();
}

// Runs the whole style again, since the flag changes colours, font and selector shape.
void CustomSegmentedControl::setOverrideProperties(bool on) {
  overrideProperties_ = on;
  applySegmentStyle();
}

bool CustomSegmentedControl::isRightToLeft() const {
  return themedviews::appearanceIsRightToLeft();
}

// These types round just the outer corners of an end segment. Both callers skip the mask while
// overrideProperties_ is on, and layoutSelector() then uses a plain corner radius.
bool CustomSegmentedControl::usesEndCornerMask() const {
  return segmentedcontrol::isOneOf(
      segmentType_, {"GoalsAverage", "BloodPressurePulse", "WeightMuscleFat", "Month", "FeetCms",
                     "LbsKg", "MedicationControl", "WeightMeasurement"});
}

void CustomSegmentedControl::updateView() {
  // The list is copied first, since removing a subview changes the control's own list.
  auto old = subviews();
  for (const auto& subview : old)
    subview->removeFromSuperview();
  buttons.clear();
  buttonTitles = segmentedcontrol::splitOptions(options_);
  // A border colour set on the control itself wins over the selector colour at borderAlpha_.
  auto ownBorder = borderColor(*this);
  for (const auto& title : buttonTitles) {
    auto button = std::make_shared<platform::ui::Button>();
    button->setTitle(localized(title));
    button->setTitleColor(textColor_);
    button->titleLabel()->setFont(font);
    onButtonTap(*button, std::static_pointer_cast<CustomSegmentedControl>(shared_from_this()),
                &CustomSegmentedControl::buttonTapped, "buttonTapped:");
    button->layer()->borderWidth = buttonBorderWidth_;
    button->layer()->cornerRadius = borderRadius_;
    button->layer()->borderColor = ownBorder ? *ownBorder : selectorColor_.withAlpha(borderAlpha_);
    button->titleLabel()->adjustsFontSizeToFitWidth = true;
    // A long title may shrink to half its size, for example from 12 pt to 6 pt, before it is cut.
    button->titleLabel()->minimumScaleFactor = 0.5;
    buttons.push_back(button);
  }
  // A rebuild goes back to selectedIndex_. A tap changes only selectedSegmentIndex, so a caller
  // that wants to keep a tapped segment through a rebuild must copy it first, as
  // applySegmentStyle() does.
  selectedSegmentIndex = selectedIndex_;
  updateButtonSelection(selectedIndex_);
  auto stack = std::make_shared<platform::ui::StackView>();
  stack->axis = platform::ui::LayoutConstraintAxis::horizontal;
  stack->alignment = platform::ui::StackViewAlignment::fill;
  stack->distribution = platform::ui::StackViewDistribution::fillEqually;
  stack->spacing = spacing_;
  for (const auto& button : buttons)
    stack->addArrangedSubview(button);
  // The stack fills the control: placed here and at every layout pass.
  stack->setFrame(bounds());
  stack->setAutoresizingMask(platform::ui::flexibleWidth | platform::ui::flexibleHeight);
  addSubview(stack);
  // Held weakly, so layoutSubviews() has to lock it and check that it still belongs to this
  // control.
  stack_ = stack;
  setNeedsLayout();
  layoutSelector();
}

void CustomSegmentedControl::updateButtonSelection(int64_t index) {
  // Positions count from 0 and the index from 1: index 2 marks buttons[1], and 0 marks none.
  for (size_t i = 0; i < buttons.size(); ++i)
    buttons[i]->setSelected(int64_t(i) + 1 == index);
}

void CustomSegmentedControl::layoutSubviews() {
  if (auto stack = stack_.lock(); stack && stack->superview().get() == this)
    stack->setFrame(bounds());
  Control::layoutSubviews();
  // Comes last because layoutSelector() may read the buttons' frames, and because the selector
  // depends on the control's new size.
  layoutSelector();
}

// Replaces the selector with a new one for the shown segment, and refreshes title colours, the
// baseline and spoken labels. It can run at any time: without buttons it does nothing.
void CustomSegmentedControl::layoutSelector() {
  const int64_t n = int64_t(buttonTitles.size());
  if (n == 0 || buttons.empty())
    return;
  if (selector)
    selector->removeFromSuperview();
  int64_t k = selectedSegmentIndex;
  // Lets buttonTapped() tell a new choice from a repeated one. With nothing selected it is -1,
  // which matches no button.
  previousIndex = k - 1;
  if (k > n) {
    k = std::min<int64_t>(selectedIndex_, n - 1);
    selectedSegmentIndex = k;
  }
  // Only the shown segment keeps the selected look: a title shown selected before (the shown
  // selection changed without a tap) goes back to the plain colour, or it would stand white on
  // the control's ground.
  for (size_t i = 0; i < buttons.size(); ++i) {
    if (int64_t(i) + 1 == k)
      continue;
    buttons[i]->setTitleColor(textColor_);
    buttons[i]->titleLabel()->setFont(font);
  }
  // While selectedIndex_ is 0 the selected look is not given here; buttonTapped() gives it to the
  // tapped segment, and the loop above leaves that segment alone.
  if (k >= 1 && k <= int64_t(buttons.size()) && selectedIndex_ != 0) {
    buttons[size_t(k - 1)]->setTitleColor(textSelectedColor_);
    if (selectedFont)
      buttons[size_t(k - 1)]->titleLabel()->setFont(*selectedFont);
  }
  const double s = spacing_;
  const double W = frame().size.width;
  const double H = frame().size.height;
  // Matches the widths the stack gives its buttons. With W = 320, s = 10 and three segments, w =
  // (320 - 20) / 3 = 100. Segment 2 then starts at 110 and segment 3 at 220; from right to left,
  // segment 1 starts at 220 and segment 3 at 0.
  double w = (W - s * double(buttons.size() - 1)) / double(n);
  double x;
  if (isRightToLeft())
    x = (w + s) * double(n - k);
  else
    x = k >= 2 ? (w + s) * double(k - 1) : 0;
  // These types take the width from the button's real frame. A selection of 2 or more is placed as
  // the second of two segments: at the left edge from right to left, otherwise one button width
  // plus the spacing in.
  if (overrideProperties_ &&
      segmentedcontrol::isOneOf(segmentType_, {"BloodPressurePulse", "GoalsAverage"}) && k >= 1 &&
      k <= int64_t(buttons.size())) {
    if (k >= 2)
      x = isRightToLeft() ? 0 : buttons[0]->frame().size.width + s;
    w = buttons[size_t(k - 1)]->frame().size.width;
  }
  selector = std::make_shared<platform::ui::View>(platform::ui::Rect(x, 0, w, H));
  if (usesEndCornerMask() && !overrideProperties_)
    applySelectorCornerMask();
  else
    selector->layer()->cornerRadius = borderRadius_;
  selector->setBackgroundColor(selectorColor_);
  addSubview(selector);
  // The selector is filled, so it must lie behind the stack or it would cover the titles.
  sendSubviewToBack(selector.get());
  // With no selection the view still exists, so buttonTapped() can unhide it.
  selector->setHidden(k == 0);
  if (setBaseline_)
    addBaseline(x, w);
  // For these two-way types the state is put into the label of the first two buttons and the
  // traits are cleared. As this runs with every selector layout, the labels follow each change of
  // selection.
  if (segmentedcontrol::isOneOf(segmentType_,
                                {"OnOff", "BloodPressurePulse", "GoalsAverage", "YesNo"}) &&
      buttons.size() >= 2) {
    for (int64_t i = 0; i < 2; ++i) {
      auto& button = buttons[size_t(i)];
      button->accessibilityTraits = 0;
      bool selected = k == i + 1;
      button->accessibilityLabel =
          buttonTitles[size_t(i)] +
          localized(selected ? "def_button_selected" : "def_button_deselected");
    }
  }
}

// Rounds only the corners at the control's outer ends. With three segments read from left to
// right, segment 1 gets the left corners, segment 3 the right ones and segment 2 none; from right
// to left the ends swap.
void CustomSegmentedControl::applySelectorCornerMask() {
  if (!selector)
    return;
  const int64_t n = int64_t(buttonTitles.size());
  const int64_t k = selectedSegmentIndex;
  using Corner = platform::graphics::Path::Corner;
  unsigned left = Corner::topLeft | Corner::bottomLeft;
  unsigned right = Corner::topRight | Corner::bottomRight;
  unsigned corners;
  if (k == 1)
    corners = isRightToLeft() ? right : left;
  else if (k == n)
    corners = isRightToLeft() ? left : right;
  else {
    selector->layer()->mask = nullptr;
    return;
  }
  auto mask = std::make_shared<platform::ui::ShapeLayer>();
  auto bounds = selector->bounds();
  // A mask is placed in its layer's own coordinates, so the selector's bounds are used and not its
  // frame.
  mask->frame = bounds;
  mask->path = platform::graphics::Path::roundedRect(bounds, corners, borderRadius_);
  selector->layer()->mask = mask;
}

// The line is as wide as the selector, so it underlines the selected segment alone whatever the
// number of segments, their spacing or the direction.
void CustomSegmentedControl::addBaseline(double x, double width) {
  auto colour = segmentBaselineColor(segmentType_);
  if (!colour)
    return;
  // One view is used again for every line; taking it out and adding it back also brings it to the
  // front, above the selector and the stack.
  baseView->removeFromSuperview();
  baseView->setTag(segmentedcontrol::kBaselineTag);
  baseView->setBackgroundColor(*colour);
  double h = segmentType_ == "VitalBPDashboard" ? 2 : 5;
  baseView->setFrame(platform::ui::Rect(x, frame().size.height - h, width, h));
  addSubview(baseView);
}

// Applies the type's colours first and the override look last, so the latter wins. A type without
// a colour of its own leaves the current one in place, while one that has it replaces what the
// caller set earlier.
void CustomSegmentedControl::applySegmentStyle() {
  // Keeps a tapped segment through the rebuilds below. Set the options before the index: an index
  // beyond the present segments is replaced in layoutSelector(), and this copy would then keep the
  // replacement.
  selectedIndex_ = selectedSegmentIndex;
  updateView();
  if (auto colour = segmentBackgroundColor(segmentType_))
    setBackgroundColor(*colour);
  if (auto colour = segmentTextColor(segmentType_))
    setTextColor(*colour);
  if (auto colour = segmentSelectedTextColor(segmentType_))
    setTextSelectedColor(*colour);
  if (auto colour = segmentBorderColor(segmentType_))
    setBorderColor(*this, *colour);
  if (segmentType_ != "VitalBPDashboard") {
    font = fontNamed("Lato-Bold", 12);
    // The font is a plain member with no rebuild of its own, and the buttons read it, like the
    // control's border colour, only when they are made.
    updateView();
  }
  if (!overrideProperties_)
    return;
  if (segmentedcontrol::isOneOf(segmentType_, {"BloodPressurePulse", "GoalsAverage"})) {
    setBackgroundColor(colorFromHexString("#F5F7FA", 1));
    layer()->cornerRadius = 15;
    font = fontNamed("Lato-Bold", 13);
    updateView();
    setTextColor(colorFromHexString("#0A1F44", 1));
  } else {
    // Set before the text colour, whose setter rebuilds the buttons and so picks up this border as
    // well.
    setBorderColor(*this, selectorColor_);
    setTextColor(selectorColor_);
  }
}

// Restyles every button, records the tapped one, tells listeners and then moves the selector. If
// segment 2 of 3 is shown and the third is tapped, p is 2 and previousIndex 1, so valueChanged is
// sent; a second tap finds both at 2 and sends touchUpInside instead.
void CustomSegmentedControl::buttonTapped(platform::ui::Button& tapped) {
  if (selector)
    selector->setHidden(false);
  while (auto baseline = viewWithTag(segmentedcontrol::kBaselineTag)) {
    // The search by tag can answer the control itself, which this loop cannot remove from its own
    // tree; without the break it would never end.
    if (baseline.get() == this)
      break;
    baseline->removeFromSuperview();
  }
  // A listener may change a property and so rebuild `buttons` during the loop; the copy keeps the
  // iteration valid and the old buttons alive.
  auto current = buttons;
  for (size_t p = 0; p < current.size(); ++p) {
    auto& button = current[p];
    button->setTitleColor(textColor_);
    button->titleLabel()->setFont(font);
    if (button.get() == &tapped) {
      // Stored before the event goes out, so a listener already reads the new selection.
      selectedSegmentIndex = int64_t(p) + 1;
      button->setTitleColor(textSelectedColor_);
      if (selectedFont)
        button->titleLabel()->setFont(*selectedFont);
      if (int64_t(p) != previousIndex) {
        previousIndex = int64_t(p);
        sendActions(platform::ui::ControlEvent::valueChanged);
      } else {
        sendActions(platform::ui::ControlEvent::touchUpInside);
      }
      // Runs after the listener, so it uses whatever selection the listener left, and draws the
      // baseline removed above again when setBaseline_ is on.
      layoutSelector();
    }
    for (size_t i = 0; i < current.size(); ++i)
      current[i]->setSelected(int64_t(i) + 1 == selectedSegmentIndex);
  }
  if (usesEndCornerMask() && !overrideProperties_)
    applySelectorCornerMask();
}

// Sets a property by name through its ordinary setter, so each value takes effect at once and
// their order matters: a segmentType given after a textColor may replace it. Unknown keys go to
// the base class, whose answer is returned.
bool CustomSegmentedControl::setInspectableValue(const std::string& key,
                                                 const platform::Value& value) {
  // A lambda, so the value is read as a colour string only for the colour keys.
  auto colour = [&] { return colorFromHexString(value.stringOr(""), 1); };
  if (key == "options")
    setOptions(value.stringOr(""));
  else if (key == "segmentType")
    setSegmentType(value.stringOr(""));
  else if (key == "setBaseline")
    setSetBaseline(value.boolValue());
  else if (key == "selectedIndex")
    setSelectedIndex(value.longLongValue());
  else if (key == "borderRadius")
    setBorderRadius(value.doubleValue());
  else if (key == "borderAlpha")
    setBorderAlpha(value.doubleValue());
  else if (key == "buttonBorderWidth")
    setButtonBorderWidth(value.doubleValue());
  else if (key == "spacing")
    setSpacing(value.doubleValue());
  else if (key == "animation")
    setAnimation(value.boolValue());
  else if (key == "textColor")
    setTextColor(colour());
  else if (key == "textSelectedColor")
    setTextSelectedColor(colour());
  else if (key == "selectorColor")
    setSelectorColor(colour());
  else if (key == "overrideProperties")
    setOverrideProperties(value.boolValue());
  else
    return Control::setInspectableValue(key, value);
  return true;
}

// The selector colour comes first because the override look of most types takes its border and
// text colour from it. The override comes last, when the type it depends on is known.
void styleGraphSwitch(CustomSegmentedControl& control, const std::string& type) {
  control.setSelectorColor(colorFromHexString("#0168B5", 1));
  // The choice is rounded as its panel is.
  control.setBorderRadius(15);
  control.setTextSelectedColor(platform::graphics::Color::whiteColor());
  control.setSegmentType(type);
  control.setOverrideProperties(true);
}

}  // namespace vantaline
