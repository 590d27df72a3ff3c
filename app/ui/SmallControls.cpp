/*
 * Fills platform buttons, a switch and a table cell with their titles, pictures and colours. Every
 * setter of the add-or-edit button stores its value and then draws the current mode again, so
 * control passes through showCurrentMode() to the add or the edit half. The radio button, the
 * switch and the arrow buttons draw themselves in applyTheme(), first from their constructors and
 * again on a theme change. On the radio button, setSelect() then takes over the pictures, and each
 * layout repeats it from isSelect.
 */
#include "ui/SmallControls.h"

#include "platform/graphics/AttributedString.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/TextField.h"
#include "ui/Localization.h"
#include "ui/RegionImageFolder.h"
#include "ui/ThemedViewSupport.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"

namespace vantaline {

using platform::ui::ControlState;
using themedviews::hex;

CustomAddOrEditButton::CustomAddOrEditButton() : CustomAddOrEditButton(platform::ui::Rect()) {}

CustomAddOrEditButton::CustomAddOrEditButton(platform::ui::Rect frame) : ThemeObservingView(frame) {
  // Drawn as small as its pencil or its line of text; it takes touches 44 x 44 pt.
  minimumTouchSize = {44, 44};
  // No title or picture is stored yet, so this draws nothing; the button stays blank until a
  // setter supplies one.
  showCurrentMode();
}

void CustomAddOrEditButton::setIsAdd(bool on) {
  isAdd_ = on;
  showCurrentMode();
}

void CustomAddOrEditButton::setAddTitle(std::optional<std::string> key) {
  addTitle_ = std::move(key);
  showCurrentMode();
}

// In add mode the new edit title is only stored, and the redraw shows the add title again. It
// appears once setIsAdd(false) switches the mode.
void CustomAddOrEditButton::setEditTitle(std::optional<std::string> key) {
  editTitle_ = std::move(key);
  showCurrentMode();
}

void CustomAddOrEditButton::setAddNightImage(std::optional<std::string> name) {
  addNightImage_ = std::move(name);
  showCurrentMode();
}

void CustomAddOrEditButton::setAddDayImage(std::optional<std::string> name) {
  addDayImage_ = std::move(name);
  showCurrentMode();
}

void CustomAddOrEditButton::setEditNightImage(std::optional<std::string> name) {
  editNightImage_ = std::move(name);
  showCurrentMode();
}

void CustomAddOrEditButton::setEditDayImage(std::optional<std::string> name) {
  editDayImage_ = std::move(name);
  showCurrentMode();
}

void CustomAddOrEditButton::setDefaultFont(bool on) {
  defaultFont_ = on;
  showCurrentMode();
}

void CustomAddOrEditButton::setShowUnderline(bool on) {
  showUnderline_ = on;
  showCurrentMode();
}

platform::graphics::TextAttributes CustomAddOrEditButton::titleAttributes() const {
  platform::graphics::TextAttributes attributes(std::nullopt, hex("#0168B5"));
  attributes.withUnderline(showUnderline_);
  // The font was left unset above, so with defaultFont_ off the title carries only its colour and
  // underline setting.
  if (defaultFont_)
    attributes.font = fontNamed("Lato-Bold", 13);
  return attributes;
}

namespace {

// The title in the button's attributes; blanks around the words (a gap after the pencil) are
// not underlined, so no line runs out beside the text.
platform::graphics::AttributedString buttonTitle(const std::string& text,
                                                 const platform::graphics::TextAttributes& style) {
  platform::graphics::AttributedString title;
  if (!style.underline)
    return title.append(text, style);
  // A copy of the style keeps font and colour the same for blanks and words; the underline alone
  // differs.
  auto blank = style;
  blank.withUnderline(false);
  const size_t first = text.find_first_not_of(' ');
  // An empty or all-blank text has no word to underline. It must leave here, because substr()
  // below would throw when given npos as its start.
  if (first == std::string::npos)
    return title.append(text, blank);
  const size_t last = text.find_last_not_of(' ');
  if (first > 0)
    title.append(text.substr(0, first), blank);
  // For "  Edit " first is 2 and last is 5, so the underlined part is the 4 characters "Edit"; the
  // two blanks before it and the one after it go in without a line.
  title.append(text.substr(first, last - first + 1), style);
  if (last + 1 < text.size())
    title.append(text.substr(last + 1), blank);
  return title;
}

}  // namespace

void CustomAddOrEditButton::showAddMode() {
  if (addTitle_)
    setAttributedTitle(buttonTitle(localized(*addTitle_), titleAttributes()));
  if (addDayImage_)
    setImage(themedviews::regionOrAppImage(*addDayImage_, RegionImageFolder::dashboardSleep));
}

void CustomAddOrEditButton::showEditMode() {
  if (editTitle_) {
    // An edit title wider than the button shrinks to fit instead of being cut off.
    titleLabel()->adjustsFontSizeToFitWidth = true;
    setAttributedTitle(buttonTitle(localized(*editTitle_), titleAttributes()));
  }
  if (editDayImage_)
    setImage(themedviews::regionOrAppImage(*editDayImage_, RegionImageFolder::dashboardSleep));
}

// The common end of the setters, of awakeFromNib() and of a theme change. isAdd_ starts as true,
// so a button that is never told otherwise shows its add mode.
void CustomAddOrEditButton::showCurrentMode() {
  if (isAdd_)
    showAddMode();
  else
    showEditMode();
}

// Each known key goes through the public setter, so the value is drawn as well as stored, and true
// reports the key as handled. A new property needs a branch here, or its key falls through to the
// plain button.
bool CustomAddOrEditButton::setInspectableValue(const std::string& key,
                                                const platform::Value& value) {
  if (key == "isAdd")
    setIsAdd(value.boolValue());
  else if (key == "addTitle")
    setAddTitle(themedviews::textValue(value));
  else if (key == "editTitle")
    setEditTitle(themedviews::textValue(value));
  else if (key == "addNightImage")
    setAddNightImage(themedviews::textValue(value));
  else if (key == "addDayImage")
    setAddDayImage(themedviews::textValue(value));
  else if (key == "editNightImage")
    setEditNightImage(themedviews::textValue(value));
  else if (key == "editDayImage")
    setEditDayImage(themedviews::textValue(value));
  else if (key == "defaultFont")
    setDefaultFont(value.boolValue());
  else if (key == "showUnderline")
    setShowUnderline(value.boolValue());
  else
    return Button::setInspectableValue(key, value);
  return true;
}

std::shared_ptr<CustomRadioButton> selectRadioOption(
    const std::vector<std::shared_ptr<CustomRadioButton>>& group,
    const std::shared_ptr<platform::ui::View>& option) {
  // Clearing comes before selecting because the chosen button is normally in the group too; the
  // other order would clear it again. Empty entries are skipped.
  for (const auto& button : group)
    if (button)
      button->setSelect(false);
  std::shared_ptr<CustomRadioButton> radio;
  // A null option, or one whose first subview is something else, leaves radio empty. The group has
  // been cleared by then, so no button of it stays chosen.
  if (option && !option->subviews().empty())
    radio = std::dynamic_pointer_cast<CustomRadioButton>(option->subviews().front());
  if (radio)
    radio->setSelect(true);
  return radio;
}

CustomRadioButton::CustomRadioButton() : CustomRadioButton(platform::ui::Rect()) {}

CustomRadioButton::CustomRadioButton(platform::ui::Rect frame) : ThemeObservingView(frame) {
  applyTheme();
}

// Gives each control state its own picture. setSelect() later removes the normal one and puts the
// picture that matches isSelect on the selected state.
void CustomRadioButton::applyTheme() {
  setImage(platform::ui::imageNamed("RadioButtonUnSelect"));
  setImage(platform::ui::imageNamed("RadioButtonSelect"), ControlState::selected);
}

// The control is put in the selected state for both values, so the choice can be read only from
// isSelect. After setSelect(false) the control still counts as selected, but shows
// "RadioButtonUnSelect".
void CustomRadioButton::setSelect(bool on) {
  isSelect = on;
  accessibilityTraits = 0;
  setSelected(true);
  setImage(std::nullopt);
  setImage(platform::ui::imageNamed(on ? "RadioButtonSelect" : "RadioButtonUnSelect"),
           ControlState::selected);
}

void CustomRadioButton::layoutSubviews() {
  Button::layoutSubviews();
  // Passing isSelect back in changes no choice; it renews the picture, so a value written straight
  // to the public field shows after the next layout.
  setSelect(isSelect);
}

CustomSwitch::CustomSwitch() {
  applyTheme();
}

// One grey serves both the tint and the background behind the switch, whose corners are rounded.
void CustomSwitch::applyTheme() {
  setBackgroundColor(hex("#C7C7C7"));
  setTintColor(hex("#C7C7C7"));
  setCornerRadius(*this, 16);
}

template <ArrowButtonKind Kind>
ArrowImageButton<Kind>::ArrowImageButton(platform::ui::Rect frame) : ThemeObservingView(frame) {
  applyTheme();
}

template <ArrowButtonKind Kind>
void ArrowImageButton<Kind>::applyTheme() {
  switch (Kind) {
    case ArrowButtonKind::collapsible:
      setImage(platform::ui::imageNamed("Dashboard_sleep_collapsable_arrow"));
      break;
    // Two pictures, one for each control state: changing the selected state swaps the arrow
    // without another setImage() call.
    case ArrowButtonKind::upAndDown:
      setImage(themedviews::regionOrAppImage("up_arrow", RegionImageFolder::dashboardSleep));
      setImage(themedviews::regionOrAppImage("Dashboard_sleep_collapsable_arrow",
                                             RegionImageFolder::dashboardSleep),
               ControlState::selected);
      break;
    case ArrowButtonKind::previous:
      setImage(platform::ui::imageNamed("Previous"));
      break;
    case ArrowButtonKind::next:
      setImage(platform::ui::imageNamed("NextDay"));
      break;
  }
}

// The constructor and applyTheme() are defined in this source file rather than in the header, so
// each kind must be instantiated here to link. A new kind needs a line here and a case in the
// switch.
template class ArrowImageButton<ArrowButtonKind::collapsible>;
template class ArrowImageButton<ArrowButtonKind::upAndDown>;
template class ArrowImageButton<ArrowButtonKind::previous>;
template class ArrowImageButton<ArrowButtonKind::next>;

// The outlets are declared by name during construction, ahead of awakeFromNib(), which reads two
// of them.
NonMandatoryButtonTableViewCell::NonMandatoryButtonTableViewCell() {
  declareOutlet("conditionNameTextField", conditionNameTextField);
  declareOutlet("addConditionButton", addConditionButton);
  declareOutlet("nextButton", nextButton);
}

void NonMandatoryButtonTableViewCell::awakeFromNib() {
  TableViewCell::awakeFromNib();
  // Each outlet is tested first, since a cell that was not loaded with its subviews holds null
  // here.
  if (conditionNameTextField)
    conditionNameTextField->attributedPlaceholder = platform::graphics::AttributedString(
        localized("questionnaire_condition_name"),
        platform::graphics::TextAttributes(fontNamed("Lato-Light", 15), hex("#53627C")));
  if (addConditionButton)
    addConditionButton->setTitle(localized("questionnaire_add_condition_label"));
}

}  // namespace vantaline
