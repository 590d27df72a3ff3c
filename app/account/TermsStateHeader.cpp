/*
 * Builds the state field and carries a choice from the tap to the delegate. configure loads the
 * entries and connects the taps; it has to come before showState, which looks codes up in those
 * entries. A tap on the button or the label asks the delegate for the picker, and the picked row
 * comes back through customPickerView to selectState, which reports the code. stateIndex links
 * these steps: it holds the current row and stays empty until a state is shown or selected.
 */
#include "account/TermsStateHeader.h"

#include <algorithm>

#include "platform/ui/LayoutConstraint.h"
#include "ui/ColorHelpers.h"
#include "ui/DropDownArrow.h"
#include "ui/Localization.h"

namespace vantaline {

namespace {

// The system's placeholder text colour.
platform::graphics::Color placeholderTextColor() {
  return platform::graphics::Color::rgba(0.235, 0.235, 0.263, 0.3);
}

}  // namespace

std::shared_ptr<TermsStateHeader> TermsStateHeader::create() {
  auto header = std::make_shared<TermsStateHeader>();
  header->stateView = std::make_shared<platform::ui::View>(platform::ui::Rect{0, 8, 343, 44});
  header->stateErrorview = ErrorView::create(platform::ui::Rect{0, 0, 343, 44});
  header->stateLabel = std::make_shared<platform::ui::Label>(platform::ui::Rect{12, 12, 300, 20});
  header->statePickerButton =
      std::make_shared<platform::ui::Button>(platform::ui::Rect{300, 0, 43, 44});
  header->addSubview(header->stateView);
  // Later subviews lie on top: the box goes in first, behind the label and arrow, and the button
  // last, so that it covers the arrow and receives its taps.
  header->stateView->addSubview(header->stateErrorview);
  header->stateView->addSubview(header->stateLabel);
  header->stateArrow = dropdownarrow::add(header->stateView, platform::graphics::Color::black());
  header->stateView->addSubview(header->statePickerButton);
  // The box frames the whole field.
  using platform::ui::LayoutAttribute;
  for (auto edge : {LayoutAttribute::left, LayoutAttribute::right, LayoutAttribute::top,
                    LayoutAttribute::bottom})
    platform::ui::LayoutConstraint::create(
        header->stateErrorview, edge, platform::ui::LayoutRelation::equal, header->stateView, edge)
        ->setActive(true);
  return header;
}

// The field takes the header's width (the screen insets the header), the prompt running to the
// picker button at its trailing end.
void TermsStateHeader::layoutSubviews() {
  const double width = bounds().size.width;
  auto field = stateView->frame();
  field.origin.x = 0;
  field.size.width = width;
  stateView->setFrame(field);
  auto button = statePickerButton->frame();
  button.origin.x = width - button.size.width;
  statePickerButton->setFrame(button);
  auto label = stateLabel->frame();
  // At a width of 320 the button starts at 277 and the label, starting at 12, gets 265. The lower
  // limit of 0 keeps the width from turning negative in a very narrow header.
  label.size.width = std::max(0.0, button.minX() - label.minX());
  stateLabel->setFrame(label);
  platform::ui::View::layoutSubviews();
}

void TermsStateHeader::applyGreyLook() {
  stateErrorview->setBackgroundColor(colorFromHexString("#CFCFCF", 1));
  stateErrorview->layer()->borderColor = colorFromHexString("#CFCFCF", 1);
  stateErrorview->layer()->borderWidth = 1;
}

void TermsStateHeader::configure(const std::optional<UserAccount>& account) {
  stateList = account ? account->stateSelectionItems() : std::vector<platform::Dictionary>();
  applyGreyLook();
  // The header owns the button and the recogniser, so a strong reference in their handlers would
  // keep it alive for good. The header must be held by a shared_ptr for this call.
  std::weak_ptr<TermsStateHeader> weak =
      std::static_pointer_cast<TermsStateHeader>(shared_from_this());
  // configure can run again: removing the old target first keeps one tap from firing twice, and
  // the recogniser below is created only once for the same reason.
  statePickerButton->removeTarget("stateButtonEvent:");
  statePickerButton->addTarget(
      platform::ui::ControlEvent::touchUpInside,
      [weak](platform::ui::Control&) {
        if (auto self = weak.lock())
          self->stateButtonEvent();
      },
      "stateButtonEvent:");
  if (!stateTap) {
    stateTap = std::make_shared<platform::ui::TapGestureRecognizer>(
        [weak](platform::ui::GestureRecognizer&) {
          if (auto self = weak.lock())
            self->stateButtonEvent();
        });
    stateLabel->setUserInteractionEnabled(true);
    stateLabel->addGestureRecognizer(stateTap);
  }
}

// Only displays a state and does not tell the delegate, unlike selectState. Storing the row lets
// the picker open on it. A code that no entry has leaves the text and the row as they were.
void TermsStateHeader::showState(const std::optional<std::string>& code) {
  if (!code) {
    stateLabel->setText(localized("def_select_state_us"));
    stateLabel->setTextColor(platform::graphics::Color::black());
    return;
  }
  for (size_t i = 0; i < stateList.size(); ++i) {
    const platform::Value key = stateList[i].get("KEY");
    if (key.isString() && key.stringValue() == *code) {
      stateIndex = static_cast<int>(i);
      const platform::Value label = stateList[i].get("LABEL");
      stateLabel->setText(label.isString() ? label.stringValue() : "");
      break;
    }
  }
  stateLabel->setTextColor(placeholderTextColor());
}

void TermsStateHeader::stateButtonEvent() {
  applyGreyLook();
  // Opening the picker with nothing chosen already selects the first entry and reports its code,
  // so the delegate hears of a state before the user has moved the picker. The picker then gets
  // row 0 and isUnset false.
  if (!stateList.empty() && !stateIndex)
    selectState(0);
  if (auto target = delegate.lock())
    target->showStatePicker(stateList, stateIndex.value_or(0), !stateIndex);
}

void TermsStateHeader::selectState(int position) {
  stateIndex = position;
  if (position < 0 || static_cast<size_t>(position) >= stateList.size())
    return;
  const platform::Value key = stateList[static_cast<size_t>(position)].get("KEY");
  // Without a text code there is nothing to report, and the label keeps its old text.
  if (!key.isString())
    return;
  if (auto target = delegate.lock())
    target->didSelectState(key.stringValue());
  // Written after the delegate has been told, so this entry's text stands even if the delegate
  // changes the label while handling the choice.
  const platform::Value label = stateList[static_cast<size_t>(position)].get("LABEL");
  if (label.isString())
    stateLabel->setText(label.stringValue());
}

void TermsStateHeader::customPickerView(CustomPickerView& view, int didSelectRow, int) {
  // Rows of pickers with another tag are ignored, and so is a picker without items, whose row
  // would stand for no state.
  if (view.tag() == statePickerTag && !view.items.empty())
    selectState(didSelectRow);
}

}  // namespace vantaline
