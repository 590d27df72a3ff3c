/*
 * Wraps a platform text field and draws the outline and floating title around it. Setters for the
 * text, placeholder, active state and error store their value and end in update(), which derives
 * colours and title and asks for a layout. layoutSubviews then places the title, and draw() reads
 * the title's frame through notch() to leave a gap in the outline, so drawing relies on a finished
 * layout. Events of the inner field are passed on to a weakly held delegate, and its yes-or-no
 * questions are answered with yes when there is none.
 */
#include "ui/ZQTextField.h"

#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/Path.h"
#include "ui/ZQColor.h"
#include "ui/ZQFont.h"
#include "ui/ZQImage.h"
#include "ui/ZQLabel.h"

namespace ritmova {

using platform::graphics::Color;
using platform::graphics::Path;
using namespace platform::ui;

std::shared_ptr<ZQTextField> ZQTextField::create(const Rect& frame) {
  auto field = std::make_shared<ZQTextField>(frame);
  // The inner field needs a weak pointer to a field that is already shared, which does not exist
  // inside the constructor. A field made with the constructor alone would miss these callbacks.
  field->textField_->setDelegate(std::weak_ptr<TextFieldDelegate>(field));
  std::weak_ptr<ZQTextField> weak = field;
  field->textField_->addTarget(
      ControlEvent::editingChanged,
      [weak](Control&) {
        if (auto self = weak.lock())
          self->textFieldDidChange();
      },
      "textFieldDidChange");
  return field;
}

ZQTextField::ZQTextField(const Rect& frame) : View(frame) {
  // The title is centred on the top edge, so its upper half lies outside the bounds and would be
  // cut off by clipping. A title 16 high reaches from -8 to 8.
  setClipsToBounds(false);
  textField_ = std::make_shared<platform::ui::TextField>(frame);
  textField_->textColor = ZQColor::navy();
  textField_->setTintColor(ZQColor::purple());
  textField_->setFont(ZQFont::b());
  addSubview(textField_);
  hintLabel_ = ZQLabel::smDark();
  addSubview(hintLabel_);
  // Needs both the inner field and the hint label, so it comes last.
  update();
}

void ZQTextField::setText(std::string text) {
  textField_->setText(std::move(text));
  // Text set in code takes the same path as typing, so the delegate is told too. A delegate that
  // calls setText from textFieldDidChange comes back in here and has to end the loop itself.
  textFieldDidChange();
}

void ZQTextField::setPlaceholder(std::string placeholder) {
  textField_->setPlaceholder(std::move(placeholder));
  update();
}

void ZQTextField::setPlaceholderTitleHidden(bool on) {
  placeholderTitleHidden_ = on;
  setNeedsLayout();
}

void ZQTextField::setActive(bool on) {
  active_ = on;
  update();
}

void ZQTextField::setErrorString(std::optional<std::string> error) {
  errorString_ = std::move(error);
  update();
}

// An error outranks the active state, which outranks idle. No error string means no error, while
// an empty one gives the red look without a message.
void ZQTextField::update() {
  // Starting from the bare placeholder drops the message of an earlier error. "Email" with the
  // error "required" becomes "Email - required" below.
  hintLabel_->setText(textField_->placeholder());
  if (errorString_) {
    borderColor_ = ZQColor::red();
    hintLabel_->setTextColor(ZQColor::red());
    if (!errorString_->empty())
      hintLabel_->setText(textField_->placeholder() + " - " + *errorString_);
  } else if (active_) {
    borderColor_ = ZQColor::teal();
    hintLabel_->setTextColor(ZQColor::greyThree());
  } else {
    borderColor_ = ZQColor::navy().withAlpha(0.1);
    hintLabel_->setTextColor(ZQColor::greyThree());
  }
  // While the field is empty the placeholder shows inside it, so the title, with any error message
  // in it, stays hidden.
  hintLabel_->setHidden(textField_->text().empty());
  setNeedsLayout();
}

void ZQTextField::setDropDown(bool on) {
  // Repeating a value must do nothing: a second true would add another recognizer and image, and a
  // second false would use the image pointer that was already reset.
  if (on == dropDown_)
    return;
  dropDown_ = on;
  if (on) {
    std::weak_ptr<ZQTextField> weak = std::static_pointer_cast<ZQTextField>(shared_from_this());
    dropDownTap_ = std::make_shared<TapGestureRecognizer>([weak](GestureRecognizer& g) {
      if (auto self = weak.lock())
        self->dropDownTapped(g);
    });
    addGestureRecognizer(dropDownTap_);
    dropDownImageView_ = std::make_shared<ImageView>(kvq_imageNamed("collapse_teal"));
    dropDownImageView_->setContentMode(ContentMode::center);
    addSubview(dropDownImageView_);
    // The caret takes the tint colour, so a clear tint hides it. Leaving the mode restores the
    // constructor's purple.
    textField_->setTintColor(Color::clear());
  } else {
    removeGestureRecognizer(dropDownTap_.get());
    dropDownTap_.reset();
    dropDownImageView_->removeFromSuperview();
    dropDownImageView_.reset();
    textField_->setTintColor(ZQColor::purple());
  }
  setNeedsLayout();
}

void ZQTextField::textFieldDidChange() {
  // Updates first, so the delegate finds the title and colours already matching the new text.
  update();
  if (auto d = delegate())
    d->textFieldDidChange(*this);
}

void ZQTextField::dropDownTapped(GestureRecognizer& recognizer) {
  if (recognizer.state() != GestureRecognizerState::recognized)
    return;
  if (auto d = delegate())
    d->textFieldDidTapDropDown(*this);
}

bool ZQTextField::canBecomeFirstResponder() const {
  // The second case lets a drop-down with its own input view take focus even if the inner field
  // declines.
  return textField_->canBecomeFirstResponder() || (dropDown_ && textField_->inputView);
}

// Shared by layoutSubviews and notch(), so the title's size and the gap's padding follow the same
// condition.
bool ZQTextField::titleShown() const {
  return !hintLabel_->isHidden() && !placeholderTitleHidden_;
}

void ZQTextField::layoutSubviews() {
  View::layoutSubviews();
  auto mapping = PRJMapping::mappingWithBounds(bounds());
  if (!mapping)
    return;
  const PRJRect& b = *mapping->bounds();
  // The image comes first because the field's right edge is measured from it. In bounds of 300 by
  // 40 it is a 40 by 40 square starting at 260, so the field ends at 244; without it the field
  // ends at 284.
  if (dropDown_) {
    PRJRect& image = (*mapping)[dropDownImageView_];
    image.setTop(b.top());
    image.setRight(b.right());
    image.setSize({b.height(), b.height()});
  }
  PRJRect& field = (*mapping)[textField_];
  field.setTop(b.top());
  field.setBottom(b.bottom());
  auto left = textField_->leftView;
  bool editing = textField_->isEditing();
  if (!left) {
    field.setLeft(b.left() + 16);
  } else {
    // Where the left view counts as shown, the field starts at the very edge; otherwise it keeps
    // the margin of 16. Mode 1 gives 0 while editing and 16 otherwise, mode 2 the reverse.
    switch (leftViewMode) {
      case 0:
        field.setLeft(b.left() + 16);
        break;
      case 1:
        field.setLeft(editing ? b.left() : b.left() + 16);
        break;
      case 2:
        field.setLeft(editing ? b.left() + 16 : b.left());
        break;
      case 3:
        field.setLeft(b.left());
        break;
      default:
        break;
    }
  }
  field.setRight(dropDown_ ? (*mapping)[dropDownImageView_].left() - 16 : b.right() - 16);
  if (left) {
    double h = field.height();
    (*mapping)[left].setFrame(Rect(0, 0, h, h));
  }
  PRJRect& hint = (*mapping)[hintLabel_];
  hint.setLeft(16);
  hint.setCenterY(b.top());
  if (titleShown()) {
    Size fitted = hintLabel_->sizeThatFits(b.size());
    hint.setHeight(fitted.height);
    // The title is as wide as its text but stops 16 before the right edge. In a width of 300, a
    // text of 100 ends at 116 and one of 400 is held at 284.
    hint.setRight(16 + fitted.width < b.right() - 16 ? 16 + fitted.width : b.right() - 16);
  } else {
    // A zero width also brings the notch length to 0, which closes the outline.
    hint.setSize({0, 0});
  }
  mapping->apply();
}

// Adds 4 on both sides of a shown title. A title at 16 with a width of 100 gives a start of 12 and
// a length of 108, so the gap runs from 12 to 120.
std::pair<double, double> ZQTextField::notch() const {
  double pad = titleShown() ? 4 : 0;
  Rect hint = hintLabel_->frame();
  double length = hintLabel_->text().empty() ? 0 : 2 * pad + hint.size.width;
  return {hint.origin.x - pad, length};
}

void ZQTextField::draw(platform::graphics::GraphicsContext& ctx, const Rect&) {
  // The inset keeps the stroke, which reaches half its width to either side of the path, inside
  // the bounds.
  Rect box = bounds().insetBy(1, 1);
  auto [start, length] = notch();
  const double r = 2;
  double top = box.minY(), bottom = box.maxY(), left = box.minX(), right = box.maxX();
  Path path;
  // Runs from the gap's left end down the left side and round to the gap's right end. The path
  // stays open there: stroking leaves the gap, while filling closes it with a straight line.
  path.moveTo({start, top});
  path.lineTo({left + r, top});
  path.addQuadCurve({left, top + r}, {left, top});
  path.lineTo({left, bottom - r});
  path.addQuadCurve({left + r, bottom}, {left, bottom});
  path.lineTo({right - r, bottom});
  path.addQuadCurve({right, bottom - r}, {right, bottom});
  path.lineTo({right, top + r});
  path.addQuadCurve({right - r, top}, {right, top});
  path.lineTo({start + length, top});
  if (dropDown_ && dropDownImageView_) {
    double x = dropDownImageView_->frame().minX();
    path.moveTo({x, top});
    path.lineTo({x, bottom});
  }
  ctx.setFillColor(fillColor);
  // Filling first keeps the inner half of the outline from being painted over.
  ctx.fill(path);
  ctx.setStrokeColor(borderColor_);
  ctx.setLineWidth(1);
  ctx.stroke(path);
}

void ZQTextField::textFieldDidBeginEditing(platform::ui::TextField&) {
  // The delegate runs before the state changes, so active() is still false here. An error it sets
  // stays visible, because update() ranks errors above the active state.
  if (auto d = delegate())
    d->textFieldDidBeginEditing(*this);
  setActive(true);
}

void ZQTextField::textFieldDidEndEditing(platform::ui::TextField&) {
  // Likewise active() is still true during this call, and an error set by a delegate that checks
  // the input survives the update that follows.
  if (auto d = delegate())
    d->textFieldDidEndEditing(*this);
  setActive(false);
}

bool ZQTextField::textFieldShouldEndEditing(platform::ui::TextField&) {
  auto d = delegate();
  return d ? d->textFieldShouldEndEditing(*this) : true;
}

bool ZQTextField::textFieldShouldChangeCharactersIn(platform::ui::TextField&,
                                                    TextRange range,
                                                    const std::string& replacement) {
  auto d = delegate();
  return d ? d->textFieldShouldChangeCharactersInRange(*this, range, replacement) : true;
}

bool ZQTextField::textFieldShouldReturn(platform::ui::TextField&) {
  auto d = delegate();
  return d ? d->textFieldShouldReturn(*this) : true;
}

}  // namespace ritmova
