/*
 * Builds a switch from two buttons and slides a gradient lozenge with its own title layer over the
 * chosen half. Taps and outside callers meet in selectIndex, which stores the index and then
 * starts the animation. The order matters, because the layout forced inside the animation picks
 * the lozenge's half from selectedIndex_. Each title is held both in a string and in a button, and
 * the chosen one also in the text layer, so a title change has to reach all of them.
 */
#include "ui/ZQSegmentedPillControl.h"

#include "platform/graphics/FontRegistry.h"
#include "platform/ui/Screen.h"

namespace ritmova {

using platform::graphics::AffineTransform;
using platform::graphics::Color;
using platform::graphics::FontRegistry;
using platform::graphics::SystemFontWeight;
using namespace platform::ui;

namespace {
// Used for the button titles and the text layer alike, so a title keeps its size and weight when
// its half is chosen.
platform::graphics::Font pillFont() {
  return FontRegistry::shared().systemFont(14, SystemFontWeight::medium);
}
}  // namespace

ZQSegmentedPillControl::ZQSegmentedPillControl() : PRJProjectableView(Rect()) {
  laysOutInSafeArea_ = true;
}

std::shared_ptr<ZQSegmentedPillControl> ZQSegmentedPillControl::create(
    std::string leftTitle,
    std::string rightTitle,
    std::weak_ptr<ZQSegmentedPillControlDelegate> delegate) {
  auto c = std::make_shared<ZQSegmentedPillControl>();
  c->leftTitle_ = std::move(leftTitle);
  c->rightTitle_ = std::move(rightTitle);
  c->delegate_ = std::move(delegate);
  c->selectedIndex_ = kNothingSelected;
  c->setBackgroundColor(Color::whiteColor());
  c->layer()->borderWidth = 2;
  c->layer()->borderColor = Color::fromHex("00CFAF");

  // The control owns the buttons and the buttons own these handlers, so a strong pointer here
  // would form a cycle and the control would never be freed.
  std::weak_ptr<ZQSegmentedPillControl> weak = c;
  auto makeButton = [&](const std::string& title, bool isLeft) {
    auto b = std::make_shared<Button>();
    b->setBackgroundColor(Color::whiteColor());
    b->setTitle(title, ControlState::normal);
    b->setTitleColor(Color::white(2.0 / 3), ControlState::normal);
    b->titleLabel()->setNumberOfLines(1);
    b->titleLabel()->setFont(pillFont());
    b->addTarget(
        ControlEvent::touchUpInside,
        [weak, isLeft](Control&) {
          if (auto self = weak.lock())
            isLeft ? self->unselectedLeftButtonTapped() : self->unselectedRightButtonTapped();
        },
        isLeft ? "unselectedLeftButtonTapped" : "unselectedRightButtonTapped");
    c->addSubview(b);
    return b;
  };
  c->left_ = makeButton(c->leftTitle_, true);
  c->right_ = makeButton(c->rightTitle_, false);

  c->lozenge_ = std::make_shared<GradientLayer>();
  c->lozenge_->masksToBounds = true;
  // This white rim is as wide as the inset of 4 that mappingInBounds gives the text layer, so the
  // title area starts where the rim ends.
  c->lozenge_->borderWidth = 4;
  c->lozenge_->borderColor = Color::whiteColor();
  c->lozenge_->colors = {*Color::fromHex("00CFAF"), *Color::fromHex("2EA087")};
  c->layer()->addSublayer(c->lozenge_);

  c->text_ = std::make_shared<ZQTextLayer>();
  c->text_->masksToBounds = true;
  auto font = pillFont();
  c->text_->font = font;
  // A text layer keeps its font size apart from its font, so the size has to be copied over as
  // well.
  c->text_->fontSize = font.pointSize();
  c->text_->backgroundColor = Color::clear();
  c->text_->alignmentMode = TextLayerAlignment::center;
  c->text_->foregroundColor = Color::whiteColor();
  // A layer made by hand does not pick up the screen's scale; without this the title would look
  // blurred on high-density screens.
  c->text_->contentsScale = Screen::main().scale();
  c->layer()->addSublayer(c->text_);
  return c;
}

void ZQSegmentedPillControl::selectIndex(int64_t index) {
  // Choosing the current half again must not restart the fade.
  if (index == selectedIndex_)
    return;
  selectedIndex_ = index;
  animateSelectedIndex();
}

void ZQSegmentedPillControl::animateSelectedIndex() {
  // Index 1 means right and any other value takes the left look, matching the test in
  // mappingInBounds. The completion captures this value, so it acts on the half chosen by this
  // switch.
  const bool rightChosen = selectedIndex_ == 1;
  // The new string is put in while the layer is invisible, so only the new title is seen fading
  // in.
  text_->opacity = 0;
  text_->string = rightChosen ? rightTitle_ : leftTitle_;
  (rightChosen ? left_ : right_)->setHidden(false);
  uint64_t serial = ++switches_;
  // shared_from_this() needs a control already owned by a shared_ptr, as create() returns it. The
  // completion may run after the control is gone, hence the weak pointer.
  std::weak_ptr<ZQSegmentedPillControl> weak =
      std::static_pointer_cast<ZQSegmentedPillControl>(shared_from_this());
  View::animate(
      0.1,
      [this] {
        // Forcing the layout inside the block makes the lozenge's move part of the animation; left
        // to a later layout pass, it would jump.
        setNeedsLayout();
        layoutIfNeeded();
        text_->opacity = 1;
      },
      [weak, serial, rightChosen](bool finished) {
        auto self = weak.lock();
        // A later switch interrupts this one: its completion does not count as finished.
        if (!self || !finished || serial != self->switches_)
          return;
        (rightChosen ? self->right_ : self->left_)->setHidden(true);
      });
}

// Replaces both titles without animating. The shown string is compared with the old titles, so
// this must come before they are overwritten. With "A" and "B" and the right half chosen, a change
// to "C" and "D" finds "B" in the text layer and puts "D" there.
void ZQSegmentedPillControl::updateLeftTitle(const std::string& leftTitle,
                                             const std::string& rightTitle) {
  if (text_->string == leftTitle_)
    text_->string = leftTitle;
  else if (text_->string == rightTitle_)
    text_->string = rightTitle;
  left_->setTitle(leftTitle, ControlState::normal);
  right_->setTitle(rightTitle, ControlState::normal);
  leftTitle_ = leftTitle;
  rightTitle_ = rightTitle;
}

void ZQSegmentedPillControl::rotate(double angle) {
  setTransform(AffineTransform::rotation(angle));
  // The whole control turns by the angle and each text turns back by the same amount, so the two
  // cancel out. The transforms are replaced, not added up: rotate(1) twice still leaves the pill
  // at 1.
  auto upright = AffineTransform::rotation(-angle);
  text_->transform = upright;
  left_->titleLabel()->setTransform(upright);
  right_->titleLabel()->setTransform(upright);
}

void ZQSegmentedPillControl::unselectedLeftButtonTapped() {
  selectIndex(0);
  // The delegate hears of taps only, not of selectIndex calls from code. It is told after the
  // switch, so selectedIndex() already gives the new value.
  if (auto d = delegate_.lock())
    d->pillControlDidSelectIndex(*this, 0);
}

void ZQSegmentedPillControl::unselectedRightButtonTapped() {
  selectIndex(1);
  if (auto d = delegate_.lock())
    d->pillControlDidSelectIndex(*this, 1);
}

std::shared_ptr<PRJMapping> ZQSegmentedPillControl::mappingInBounds(const Rect& bounds) const {
  auto mapping = PRJMapping::mappingWithBounds(bounds);
  if (!mapping)
    return nullptr;
  const PRJRect& b = *mapping->bounds();
  double c = b.centerX();
  PRJRect& left = (*mapping)[left_];
  left.setLeft(b.left() - 4);
  left.setTop(b.top() + 4);
  left.setRight(c - 4);
  left.setBottom(b.bottom() - 4);
  PRJRect& right = (*mapping)[right_];
  right.setLeft(c + 4);
  right.setTop(b.top() + 4);
  right.setRight(b.right() - 4);
  right.setBottom(b.bottom() - 4);
  PRJRect& lozenge = (*mapping)[std::static_pointer_cast<Layer>(lozenge_)];
  // With nothing chosen the lozenge takes the left half. In bounds of 200 by 40 at the origin it
  // spans 0 to 100, or 100 to 200 once index 1 is chosen.
  if (selectedIndex_ != 1) {
    lozenge.setLeft(b.left());
    lozenge.setRight(c);
  } else {
    lozenge.setLeft(c);
    lozenge.setRight(b.right());
  }
  lozenge.setTop(b.top());
  lozenge.setBottom(b.bottom());
  // The height is known only after top and bottom are set. Half of it makes the ends round: a
  // height of 40 gives a radius of 20.
  double radius = lozenge.height() / 2;
  lozenge_->cornerRadius = radius;
  mapping->setObject(lozenge.rectWithInset(4, 4), std::static_pointer_cast<Layer>(text_));
  text_->cornerRadius = radius;
  return mapping;
}

}  // namespace ritmova
