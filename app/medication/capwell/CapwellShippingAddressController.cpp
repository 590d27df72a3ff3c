/*
 * Collects a shipping address, checks it and ends in an alert, since no order is sent. Typed text
 * is copied to viewModel when a field ends editing; the state comes from a picker, whose callbacks
 * write both viewModel and the state box. Done ends editing first, then validates the fields, then
 * checks the network. Error boxes are found by their field's tag plus a fixed offset, and since
 * they take room only when visible, code that shows or hides one asks for a new layout.
 */
#include "medication/capwell/CapwellShippingAddressController.h"

#include "medication/capwell/CapwellLinkServices.h"
#include "platform/foundation/Graphemes.h"
#include "platform/net/NetworkReachabilityManager.h"
#include "platform/ui/ActivityIndicatorOverlay.h"
#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Label.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PickerView.h"
#include "ui/ColorHelpers.h"
#include "ui/DecorativeViews.h"
#include "ui/DefaultTextField.h"
#include "ui/DropDownArrow.h"
#include "ui/ErrorView.h"
#include "ui/Localization.h"
#include "ui/WQFonts.h"

namespace vantaline {

namespace shippingaddress {

// Text of nothing but white space returns early, as substr() would throw on npos. For "  Ada
// Lovelace " the first kept character is at 2 and the last at 13, so 13 - 2 + 1 = 12 characters
// remain.
std::string trimmed(const std::string& text) {
  const char* space = " \t\n\r\v\f";
  const size_t first = text.find_first_not_of(space);
  if (first == std::string::npos)
    return "";
  return text.substr(first, text.find_last_not_of(space) - first + 1);
}

// Gives an empty string where asString() gives null, so callers need no check of their own.
std::string entry(const platform::Dictionary& state, const char* key) {
  const std::string* text = state.get(key).asString();
  return text ? *text : std::string();
}

}  // namespace shippingaddress

namespace sa = shippingaddress;

// Shows the navigation bar, which the offer screen hides, then builds the fields, their error
// boxes and the buttons. The second address line gets no error box, because it may stay empty.
void CapwellShippingAddressController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  view()->setBackgroundColor(platform::graphics::Color::whiteColor());
  if (auto* navigation = navigationController())
    navigation->setNavigationBarHidden(false, false);
  setTitle(localized("smart_cap_your_shipping_address_title"));
  setBackButton();
  auto self = std::static_pointer_cast<CapwellShippingAddressController>(shared_from_this());
  auto makeField = [&](std::shared_ptr<DefaultTextField>& slot, int tag,
                       const std::string& placeholderKey) {
    slot = std::make_shared<DefaultTextField>();
    slot->setTag(tag);
    slot->setPlaceholder(placeholderKey.empty() ? std::string() : localized(placeholderKey));
    slot->setDelegate(self);
    slot->layer()->borderWidth = 1;
    slot->layer()->borderColor = colorFromHexString("#C5D0DE", 1);
    slot->layer()->cornerRadius = 4;
    view()->addSubview(slot);
  };
  // The box's tag is its field's tag plus tagOffset; textFieldDidBeginEditing relies on this sum
  // to find it.
  auto makeError = [&](std::shared_ptr<ErrorView>& slot, int fieldTag) {
    slot = ErrorView::create();
    slot->setTag(fieldTag + ShippingAddressViewModel::tagOffset);
    slot->setHidden(true);
    view()->addSubview(slot);
  };
  makeField(fullnameTextfield, kFullName, "smart_cap_your_shipping_address_name_hint");
  makeField(addressLineOneTextfield, kAddressLine1, "smart_cap_your_shipping_address_hint_line1");
  // The second address line may stay empty: its box says so, rather than standing blank.
  makeField(addressLineTwoTextfield, kAddressLine2, "non_mandatory_terms");
  makeField(cityTextfield, kCity, "smart_cap_your_shipping_address_city");
  makeField(zipTextfield, kZip, "smart_cap_your_shipping_address_zip");
  stateTextfield = std::make_shared<platform::ui::TextField>();
  stateTextfield->setTag(kState);
  stateTextfield->setPlaceholder(localized("def_select"));
  stateTextfield->setDelegate(self);
  stateTextfield->layer()->borderWidth = 1;
  stateTextfield->layer()->borderColor = colorFromHexString("#C5D0DE", 1);
  stateTextfield->layer()->cornerRadius = 4;
  // A tap on the box opens the state list (the button laid over it): its arrow says so.
  stateArrow = dropdownarrow::add(stateTextfield, stateTextfield->textColor);
  view()->addSubview(stateTextfield);
  makeError(fullnameErrorView, kFullName);
  makeError(addressLineOneErrorView, kAddressLine1);
  makeError(cityErrorView, kCity);
  makeError(zipErrorView, kZip);
  makeError(stateErrorView, kState);
  // The handlers below are owned by views that this screen owns, so they hold it weakly to avoid a
  // cycle.
  std::weak_ptr<CapwellShippingAddressController> weak = self;
  statePickerButton = std::make_shared<platform::ui::Button>();
  statePickerButton->accessibilityLabel = localized("def_select");
  statePickerButton->addTarget(
      platform::ui::ControlEvent::touchUpInside,
      [weak](platform::ui::Control&) {
        if (auto screen = weak.lock())
          screen->showStatePickerAction();
      },
      "showStatePickerAction:");
  // Added after the state box, so it lies on top and takes the taps; the box itself would open the
  // keyboard.
  view()->addSubview(statePickerButton);
  doneButton = std::make_shared<platform::ui::Button>();
  doneButton->setTitle(localized("def_done"));
  doneButton->titleLabel()->setFont(fontNamed("Lato-Bold", 15));
  doneButton->setTitleColor(platform::graphics::Color::whiteColor());
  doneButton->setBackgroundColor(colorFromHexString("#0168B5", 1));
  doneButton->layer()->cornerRadius = 4;
  doneButton->addTarget(
      platform::ui::ControlEvent::touchUpInside,
      [weak](platform::ui::Control&) {
        if (auto screen = weak.lock())
          screen->doneButtonAction();
      },
      "doneButtonAction:");
  view()->addSubview(doneButton);
  auto tap = std::make_shared<platform::ui::TapGestureRecognizer>(
      [weak](platform::ui::GestureRecognizer&) {
        if (auto screen = weak.lock())
          screen->closeKeyboard();
      });
  // Lets a touch that closes the keyboard still reach the button or field under it.
  tap->setCancelsTouchesInView(false);
  view()->addGestureRecognizer(tap);
}

// Walks down the form with y as the running top edge; place() reads y and returns the height used,
// and the caller adds it.
void CapwellShippingAddressController::viewDidLayoutSubviews() {
  BaseViewController::viewDidLayoutSubviews();
  const auto size = view()->bounds().size;
  const auto insets = view()->safeAreaInsets();
  const double width = size.width - 32;
  double y = insets.top + 16;
  // Each field with its error box below it; a hidden box takes no room.
  auto place = [&](const std::shared_ptr<platform::ui::View>& field,
                   const std::shared_ptr<ErrorView>& error, double x, double w) {
    field->setFrame({x, y, w, 44});
    // A field takes 44 + 8 = 52. With a visible error box it takes 92: the box starts at 48, is 36
    // high and is followed by 8. So with y at 16 the next field starts at 68, or at 108 below an
    // error.
    double below = 44 + 8;
    if (error) {
      error->setFrame({x, y + 48, w, error->isHidden() ? 0.0 : 36.0});
      if (!error->isHidden())
        below += 40;
    }
    return below;
  };
  y += place(fullnameTextfield, fullnameErrorView, 16, width);
  y += place(addressLineOneTextfield, addressLineOneErrorView, 16, width);
  y += place(addressLineTwoTextfield, nullptr, 16, width);
  y += place(cityTextfield, cityErrorView, 16, width);
  y += place(stateTextfield, stateErrorView, 16, width);
  // Must follow the placing of the state box, whose frame it copies.
  statePickerButton->setFrame(stateTextfield->frame());
  y += place(zipTextfield, zipErrorView, 16, width);
  // The button sits near the bottom, but never higher than 16 below the last field. With no insets
  // and no errors, y ends at 16 + 6 * 52 = 328; in a view 667 high the button goes to the larger
  // of 344 and 603.
  doneButton->setFrame({16, std::max(y + 16, size.height - insets.bottom - 64), width, 48});
}

void CapwellShippingAddressController::closeKeyboard() {
  view()->endEditing(true);
}

// Remembers the field so that textFieldShouldReturn can close the keyboard for it; the pointer is
// weak, so it does not keep the field alive.
bool CapwellShippingAddressController::textFieldShouldBeginEditing(platform::ui::TextField& field) {
  activeField = std::static_pointer_cast<platform::ui::TextField>(field.shared_from_this());
  return true;
}

// Starting to type clears that field's old complaint. For a field without an error box the lookup
// gives null and only the layout is renewed.
void CapwellShippingAddressController::textFieldDidBeginEditing(platform::ui::TextField& field) {
  if (auto error = std::dynamic_pointer_cast<ErrorView>(
          view()->viewWithTag(field.tag() + ShippingAddressViewModel::tagOffset)))
    error->setHidden(true);
  view()->setNeedsLayout();
}

bool CapwellShippingAddressController::textFieldShouldReturn(platform::ui::TextField&) {
  if (auto active = activeField.lock())
    active->resignFirstResponder();
  activeField.reset();
  return true;
}

// Copies all six fields, whichever one ended. An empty field leaves the stored value as it was.
void CapwellShippingAddressController::textFieldDidEndEditing(platform::ui::TextField&) {
  auto keep = [](std::string& slot, const platform::ui::TextField& field) {
    if (!field.text().empty())
      slot = field.text();
  };
  keep(viewModel->name, *fullnameTextfield);
  keep(viewModel->addressLine1, *addressLineOneTextfield);
  keep(viewModel->addressLine2, *addressLineTwoTextfield);
  keep(viewModel->city, *cityTextfield);
  keep(viewModel->stateCode, *stateTextfield);
  keep(viewModel->zipcode, *zipTextfield);
}

// Refuses an edit that would make the first address line, the zip or the city too long; other
// fields have no limit here.
bool CapwellShippingAddressController::textFieldShouldChangeCharactersIn(
    platform::ui::TextField& field,
    platform::ui::TextRange range,
    const std::string& replacement) {
  size_t limit = 0;
  switch (field.tag()) {
    case kAddressLine1:
      limit = kAddressLine1Limit;
      break;
    case kZip:
      limit = kZipLimit;
      break;
    case kCity:
      limit = kCityLimit;
      break;
    default:
      return true;
  }
  const std::string& current = field.text();
  // Keeps replace() from throwing on a start past the end. Subtracting instead of adding avoids
  // overflow: with 5 bytes of text, a start of 3 and a length of 4, 4 > 5 - 3 holds and the edit
  // is left to the field.
  if (range.location > current.size() || range.length > current.size() - range.location)
    return true;
  std::string changed = current;
  changed.replace(range.location, range.length, replacement);
  // Measures the text as it would be after the edit, in visible characters and not bytes: "Málaga"
  // counts as 6, though it has 7 bytes in UTF-8.
  return platform::graphemeCount(changed) <= limit;
}

// Opens the state list on the current choice. That row is written to viewModel and the box before
// the picker shows, so closing it without a move still leaves a state chosen.
void CapwellShippingAddressController::showStatePickerAction() {
  // An empty table has no row to show.
  if (viewModel->availabeStates.empty())
    return;
  // An index outside the table falls back to the first row: with 50 states, -1 and 50 both become
  // 0.
  if (stateIndex < 0 || static_cast<size_t>(stateIndex) >= viewModel->availabeStates.size())
    stateIndex = 0;
  const auto& chosen = viewModel->availabeStates[static_cast<size_t>(stateIndex)];
  viewModel->state = sa::entry(chosen, "stateName");
  viewModel->stateCode = sa::entry(chosen, "stateCode");
  stateTextfield->setText(viewModel->stateCode);
  auto picker = CustomDropDownPickerView::create();
  picker->needsExtension = true;
  for (const auto& state : viewModel->availabeStates)
    picker->pickerListArrayExtension.push_back(platform::Value(state));
  picker->delegate = std::static_pointer_cast<CapwellShippingAddressController>(shared_from_this());
  setPopupHeight(*picker, customSelectionViewHeight);
  platform::ui::MessageConfig config;
  config.position = platform::ui::MessagePosition::center;
  config.duration = std::nullopt;
  config.dimBackground = true;
  config.dimColor = colorFromHexString("#0A1F44", 1);
  config.dimAlpha = 0.7;
  config.tapToHide = false;
  config.dimTapHides = true;
  config.swipeToHide = false;
  platform::ui::MessagePresenter::shared().show(picker, config);
  picker->selectedIndex = stateIndex;
  picker->customSelectionPicker->selectRow(stateIndex, 0, false);
  // The picker opens without the box entering editing, so textFieldDidBeginEditing does not clear
  // this error.
  stateErrorView->setHidden(true);
  view()->setNeedsLayout();
}

// The picker reports a choice in three parts: the name goes to viewModel only, the code also to
// the box, and the index is kept so that the next opening starts on the same row.
void CapwellShippingAddressController::changedPickerValueWithValue(const std::string& value) {
  viewModel->state = value;
}

void CapwellShippingAddressController::changedPickerCodeValueWithCode(const std::string& code) {
  viewModel->stateCode = code;
  stateTextfield->setText(code);
}

void CapwellShippingAddressController::changedPickerIndexWithIndex(int index) {
  stateIndex = index;
}

// Checks that a field holds more than white space and shows or hides its error box to match. The
// error text is set only on failure, as a hidden box needs none.
bool CapwellShippingAddressController::validate(platform::ui::TextField& field,
                                                ErrorView& error,
                                                const std::string& emptyKey) {
  // A field still being edited passes unchecked, with its error box untouched; callers wanting a
  // full check must end editing first.
  if (field.isEditing())
    return true;
  const bool valid = !sa::trimmed(field.text()).empty();
  if (!valid)
    error.errorLabel->setText(localized(emptyKey));
  error.setHidden(valid);
  return valid;
}

// Asks for at least two names. "Ada" has no space and so one part, which fails; "Ada Lovelace" has
// two. The text is trimmed first, so a trailing space does not count as a second part.
bool CapwellShippingAddressController::validateName() {
  if (fullnameTextfield->isEditing())
    return true;
  const std::string name = sa::trimmed(fullnameTextfield->text());
  std::optional<std::string> problem;
  if (name.empty()) {
    problem = "smart_cap_name_empty_message";
  } else {
    // Split at single spaces, empty parts counted: "Ada  Lovelace" has three.
    const size_t parts = static_cast<size_t>(std::count(name.begin(), name.end(), ' ')) + 1;
    if (parts < 2)
      problem = "def_name_invalid_message";
  }
  if (problem)
    fullnameErrorView->errorLabel->setText(localized(*problem));
  fullnameErrorView->setHidden(!problem);
  return !problem;
}

// Checks each field even after one has failed, so that all errors show at once. For this the call
// must stand to the left of "&& valid"; the other way round, a false valid would skip it.
bool CapwellShippingAddressController::validateForm() {
  bool valid = validateName();
  valid = validate(*addressLineOneTextfield, *addressLineOneErrorView,
                   "smart_cap_address_empty_message") &&
          valid;
  valid = validate(*cityTextfield, *cityErrorView, "smart_cap_city_empty_message") && valid;
  valid = validate(*stateTextfield, *stateErrorView, "smart_cap_state_field_validation") && valid;
  valid = validate(*zipTextfield, *zipErrorView, "smart_cap_zip_empty_message") && valid;
  view()->setNeedsLayout();
  return valid;
}

// Ending editing comes first for two reasons: validation passes over a field being edited, and the
// last typed text reaches viewModel only when editing ends.
void CapwellShippingAddressController::doneButtonAction() {
  view()->endEditing(true);
  if (!validateForm())
    return;
  auto monitor = platform::net::NetworkReachabilityManager::create();
  // A monitor that could not be made counts as no connection.
  if (!monitor || !monitor->isReachable()) {
    showAlert(localized(CapwellLinkServices::shared()->errorMessageKey(
        "NO_INTERNET_CONNECTION_NOT_LOGGEDIN_USER")));
    return;
  }
  startLoadingIndicator();
  submitOrder();
}

void CapwellShippingAddressController::submitOrder() {
  // No request places a cap order: the submission ends here, not placed, and the form stays as
  // it is for another try.
  platform::ui::ActivityIndicatorOverlay::hide(view());
  showAlert(localized("def_something_went_wrong"));
}

}  // namespace vantaline
