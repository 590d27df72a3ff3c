// The cell as a whole: outlets, set-up, the owner contract, the age-group, date-of-birth and gender
// groups, the help pop-ups and the picker dispatch. The measurement groups are in
// PersonalSettingsMeasurementFields.cpp.
#include "account/PersonalSettingsFieldsTableViewCell.h"
#include "ui/AccessibilityElements.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <tuple>

#include "account/PersonalDetailsViewController.h"  // the pop-up rotates with it
#include "analytics/WQAnalytics.h"
#include "platform/dispatch/Clock.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/Graphemes.h"
#include "platform/foundation/Locale.h"
#include "platform/ui/Button.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/StackView.h"
#include "region/RegionSettingsManager.h"
#include "ui/ColorHelpers.h"
#include "ui/ControlActions.h"
#include "ui/CustomCheckBox.h"
#include "ui/CustomInfoAlertView.h"
#include "ui/CustomSegmentedControl.h"
#include "ui/DefaultTextField.h"
#include "ui/DropDownArrow.h"
#include "ui/ErrorView.h"
#include "ui/LabelTextHelpers.h"
#include "ui/Localization.h"
#include "ui/SmallControls.h"
#include "ui/ThemedLabels.h"
#include "ui/WQFonts.h"
#include "user/UserProfileManager.h"

namespace vantaline {

namespace {

// The unit toggles share one segment width, so that their units stand in one column whatever
// their number of units: the toggle is as wide as its segments.
void sizeUnitToggle(CustomSegmentedControl& toggle) {
  const auto& options = toggle.options();
  // The options are one string joined by '|', so the number of segments is the separators plus
  // one: "a|b|c" has two separators and gives 3. An empty string is caught first, as the sum would
  // give it one segment.
  const auto segments = options.empty() ? 0 : std::count(options.begin(), options.end(), '|') + 1;
  // A fixed width is a width constraint with the toggle as its first item and no second item.
  // Widths tied to another view are left alone, and a toggle without a fixed width keeps its size,
  // as none is created here.
  for (const auto& constraint : toggle.constraintsAffecting())
    if (constraint->firstItem().get() == &toggle && !constraint->secondItem() &&
        constraint->firstAttribute() == platform::ui::LayoutAttribute::width)
      constraint->setConstant(PersonalSettingsFieldsTableViewCell::unitSegmentWidth *
                              static_cast<double>(segments));
}

}  // namespace

namespace pdcell {

constexpr const char* kScreen = "PERSONAL_DETAILS";

void track(const std::string& action) {
  WQAnalytics::shared().trackAction(action, kScreen, {});
}

platform::graphics::AttributedString placeholder(const std::string& text) {
  return platform::graphics::AttributedString(
      text, {fontNamed("Lato-Light", 15), colorFromHexString("#53627C", 1)});
}

// The height a view takes in a column: its own height constraint, else a stack's arranged views
// (hidden ones take no room), else its intrinsic height, else its frame's.
double heightOf(const platform::ui::View& view) {
  // Only an active, equal constraint without a second item states a definite height. A minimum, a
  // maximum or a height tied to another view falls through to the measurements below.
  for (const auto& constraint : view.constraints())
    if (constraint->isActive() && !constraint->secondItem() &&
        constraint->firstItem().get() == &view &&
        constraint->firstAttribute() == platform::ui::LayoutAttribute::height &&
        constraint->relation() == platform::ui::LayoutRelation::equal)
      return constraint->constant();
  // A column adds its shown views and the gaps between them, while a row is as tall as its tallest
  // view. Shown heights of 40 and 60 with a spacing of 10 give 110 in a column and 60 in a row; a
  // hidden third view adds neither height nor gap.
  if (auto* stack = dynamic_cast<const platform::ui::StackView*>(&view)) {
    const bool column = stack->axis == platform::ui::LayoutConstraintAxis::vertical;
    double total = 0;
    int shown = 0;
    for (const auto& arranged : stack->arrangedSubviews()) {
      if (arranged->isHidden())
        continue;
      const double height = heightOf(*arranged);
      total = column ? total + height : std::max(total, height);
      ++shown;
    }
    return column && shown > 1 ? total + stack->spacing * (shown - 1) : total;
  }
  // A negative intrinsic height means that the view has none, so its present frame decides.
  const double intrinsic = view.intrinsicContentSize().height;
  return intrinsic >= 0 ? intrinsic : view.frame().size.height;
}

// Pads to at least two digits and cuts nothing off: 5 gives "05" and 1990 stays "1990", which is
// why the year can go through it too.
std::string twoDigits(int value) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d", value);
  return text;
}

}  // namespace pdcell

// The strings are the keys by which the nib finds the outlets and actions, so renaming one here
// without the nib breaks the connection. A nib may leave out controls, as the body-composition one
// does with weight and stride; those pointers stay null, hence the null checks throughout the
// cell.
PersonalSettingsFieldsTableViewCell::PersonalSettingsFieldsTableViewCell() {
  declareOutlet("ageGroupStackView", ageGroupStackView);
  declareOutlet("ageGroupValueBackground", ageGroupValueBackground);
  declareOutlet("ageGroupPickerView", ageGroupPickerView);
  declareOutlet("ageGroupLabel", ageGroupLabel);
  declareOutlet("ageGroupValue", ageGroupValue);
  declareOutlet("heightPrimaryStackView", heightPrimaryStackView);
  declareOutlet("heightSecondaryStackView", heightSecondaryStackView);
  declareOutlet("heightPickerView", heightPickerView);
  declareOutlet("heightFeetTextField", heightFeetTextField);
  declareOutlet("heightInchTextField", heightInchTextField);
  declareOutlet("heightCmsTextField", heightCmsTextField);
  declareOutlet("heightSegmentedControl", heightSegmentedControl);
  declareOutlet("heightTitleLabel", heightTitleLabel);
  declareOutlet("strideStackView", strideStackView);
  declareOutlet("autoCalculateView", autoCalculateView);
  declareOutlet("stridePrimaryStackView", stridePrimaryStackView);
  declareOutlet("strideSecondaryStackView", strideSecondaryStackView);
  declareOutlet("stridePickerView", stridePickerView);
  declareOutlet("strideFeetTextField", strideFeetTextField);
  declareOutlet("strideInchTextField", strideInchTextField);
  declareOutlet("strideCmsTextField", strideCmsTextField);
  declareOutlet("strideSegmentedControl", strideSegmentedControl);
  declareOutlet("autoCalculateCheckBox", autoCalculateCheckBox);
  declareOutlet("strideButton", strideButton);
  declareOutlet("strideTitleLabel", strideTitleLabel);
  declareOutlet("autoCalculateLabel", autoCalculateLabel);
  declareOutlet("weightStackView", weightStackView);
  declareOutlet("weightPrimaryStackView", weightPrimaryStackView);
  declareOutlet("weightSecondaryStackView", weightSecondaryStackView);
  declareOutlet("weightTextField", weightTextField);
  declareOutlet("weightStTextField", weightStTextField);
  declareOutlet("weightLbTextField", weightLbTextField);
  declareOutlet("weightSegmentedControl", weightSegmentedControl);
  declareOutlet("weightTitleLabel", weightTitleLabel);
  declareOutlet("weightHelpButton", weightHelpButton);
  declareOutlet("heightErrorView", heightErrorView);
  declareOutlet("weightErrorView", weightErrorView);
  declareOutlet("strideErrorView", strideErrorView);
  declareOutlet("dateOfBirthTitleLabel", dateOfBirthTitleLabel);
  declareOutlet("dateOfBirthPickerView", dateOfBirthPickerView);
  declareOutlet("monthTextField", monthTextField);
  declareOutlet("dateTextField", dateTextField);
  declareOutlet("yearTextField", yearTextField);
  declareOutlet("genderErrorView", genderErrorView);
  declareOutlet("dateOfBirthStackView", dateOfBirthStackView);
  declareOutlet("genderTitleLabel", genderTitleLabel);
  declareOutlet("dateOfBirthErrorView", dateOfBirthErrorView);
  declareOutlet("genderStackView", genderStackView);
  declareOutletCollection("genderButtons", genderButtons);
  declareOutlet("maleOptionView", maleOptionView);
  declareOutlet("femaleOptionView", femaleOptionView);
  declareOutlet("heightSubStackView", heightSubStackView);
  declareOutlet("strideSubView", strideSubView);
  declareOutlet("weightFieldView", weightFieldView);
  declareOutlet("strideFieldView", strideFieldView);

  declareAction("autoCalculateValueChanged:",
                [this](platform::Object*) { autoCalculateValueChanged(); });
  // The handler needs to know which toggle changed, so the sender is passed on; a sender of
  // another type is ignored.
  declareAction("onToggleValueChanged:", [this](platform::Object* sender) {
    if (auto* control = dynamic_cast<CustomSegmentedControl*>(sender))
      onToggleValueChanged(*control);
  });
  declareAction("helpButtonPressed:", [this](platform::Object*) { helpButtonPressed(); });
  declareAction("weightHelpButtonPressed:",
                [this](platform::Object*) { weightHelpButtonPressed(); });
  declareAction("handleDatePicker:", [this](platform::Object*) { handleDatePicker(); });
}

// The owner lays out first, because an opened picker changes the cell's height and its final place
// is known only afterwards. The reveal runs even without an owner.
void PersonalSettingsFieldsTableViewCell::refreshLayout() {
  if (auto owner = delegate.lock())
    owner->refreshLayout();
  revealOpenedPicker();
}

// Works once per request: the remembered picker is cleared before anything else, so a later layout
// refresh does not scroll the form again. A picker that has been closed or destroyed in the
// meantime is simply dropped.
void PersonalSettingsFieldsTableViewCell::revealOpenedPicker() {
  auto picker = pickerToReveal.lock();
  pickerToReveal.reset();
  if (!picker || picker->isHidden())
    return;
  // A wheel opens under its fields; near the foot of the form it would open out of sight.
  std::shared_ptr<platform::ui::ScrollView> list;
  // The nearest scroll view above the cell is the one to move; a cell that is not in one has
  // nothing to scroll.
  for (auto view = superview(); view && !list; view = view->superview())
    list = std::dynamic_pointer_cast<platform::ui::ScrollView>(view);
  if (!list)
    return;
  // The list is laid out before the cell, so that the cell has its new frame when its own contents
  // are placed. Converting the picker's bounds earlier would use old positions.
  list->layoutIfNeeded();
  layoutIfNeeded();
  list->scrollRectToVisible(picker->convertRectTo(picker->bounds(), list.get()), false);
}

void PersonalSettingsFieldsTableViewCell::updateSaveButtonState() {
  if (auto owner = delegate.lock())
    owner->updateSaveButtonState();
}

// --- Set-up

void PersonalSettingsFieldsTableViewCell::awakeFromNib() {
  TableViewCell::awakeFromNib();
  // The recognisers belong to views inside this cell. A strong pointer in their handlers would
  // make the cell keep itself alive, so they hold a weak one and do nothing once the cell is gone.
  std::weak_ptr<PersonalSettingsFieldsTableViewCell> weak = sharedOf(*this);
  if (ageGroupValueBackground && !ageGroupArrow)
    ageGroupArrow = dropdownarrow::add(ageGroupValueBackground, colorFromHexString("#0A1F44", 1));
  if (ageGroupValueBackground)
    ageGroupValueBackground->addGestureRecognizer(
        std::make_shared<platform::ui::TapGestureRecognizer>(
            [weak](platform::ui::GestureRecognizer&) {
              if (auto cell = weak.lock())
                cell->tapAgeGroup();
            }));
  // The gender options are tapped as a whole; their recognisers are added once, here. Their radio
  // buttons take no touches of their own, so that a finger on the circle chooses the option too.
  for (const auto& radio : genderButtons)
    if (radio)
      radio->setUserInteractionEnabled(false);
  for (auto [option, male] : {std::pair{maleOptionView, true}, std::pair{femaleOptionView, false}})
    if (option)
      option->addGestureRecognizer(std::make_shared<platform::ui::TapGestureRecognizer>(
          [weak, male](platform::ui::GestureRecognizer&) {
            if (auto cell = weak.lock())
              male ? cell->maleOptionClick() : cell->femaleOptionClick();
          }));

  if (strideButton)
    strideButton->accessibilityLabel =
        localized("personal_information_walking_stride") + localized("help_screen_title");
  // The order of the options fixes the segment numbers used elsewhere: 1 is feet and inches, 2 is
  // centimetres. sizeUnitToggle counts the options, so it has to follow setOptions.
  if (heightSegmentedControl) {
    heightSegmentedControl->setOptions(localized("def_feet") + "|" + localized("def_cm"));
    heightSegmentedControl->updateView();
    sizeUnitToggle(*heightSegmentedControl);
  }
  // The region decides whether stone is offered as a third unit. It is added at the end, so pounds
  // and kilograms keep their positions in both cases, and the toggle's width is worked out from
  // two or three segments.
  if (weightSegmentedControl) {
    const bool emea =
        UserProfileManager::isEMEACountry(RegionSettingsManager::shared().selectedCountry());
    weightSegmentedControl->setOptions(localized("def_lb") + "|" + localized("def_kg") +
                                       (emea ? "|" + localized("def_stone") : ""));
    weightSegmentedControl->updateView();
    sizeUnitToggle(*weightSegmentedControl);
  }
  // The stride has no unit choice of its own on screen: reloadFromModel hands the height's segment
  // to both groups.
  if (strideSegmentedControl)
    strideSegmentedControl->setHidden(true);
  for (const auto& field : {heightCmsTextField, strideCmsTextField})
    if (field) {
      field->suffix = localized("def_cm");
      field->setNeedsDisplay();
    }
  if (autoCalculateLabel)
    autoCalculateLabel->setText(localized("personal_information_auto_calculate"));

  const bool rightToLeft = platform::ui::View::defaultSemanticContentAttribute() ==
                           platform::ui::SemanticContentAttribute::forceRightToLeft;
  for (const auto& field : std::vector<std::shared_ptr<platform::ui::TextField>>{
           heightCmsTextField, heightInchTextField, heightFeetTextField, strideFeetTextField,
           strideInchTextField, weightStTextField, weightLbTextField, dateTextField, monthTextField,
           yearTextField, weightTextField, strideCmsTextField})
    if (field)
      field->textAlignment =
          rightToLeft ? platform::ui::TextAlignment::right : platform::ui::TextAlignment::left;
  if (ageGroupLabel)
    setLocalizedTextAlignment(*ageGroupLabel, platform::ui::TextAlignment::left);

  // The date hints are fixed text, while the unit hints are localised. weightTextField has no
  // entry in this list.
  const std::vector<std::pair<std::shared_ptr<platform::ui::TextField>, std::string>> placeholders{
      {heightCmsTextField, localized("def_cm")},
      {strideCmsTextField, localized("def_cm")},
      {heightFeetTextField, localized("def_feet")},
      {strideFeetTextField, localized("def_feet")},
      {heightInchTextField, localized("def_inches")},
      {strideInchTextField, localized("def_inches")},
      {monthTextField, "mm"},
      {dateTextField, "dd"},
      {yearTextField, "yyyy"},
      {weightStTextField, localized("def_stone")},
      {weightLbTextField, localized("def_lb")}};
  for (const auto& [field, text] : placeholders)
    if (field)
      field->attributedPlaceholder = pdcell::placeholder(text);

  // The cell is data source and delegate of three pickers at once, and the callbacks tell them
  // apart by comparing addresses. They start hidden.
  for (const auto& picker : {heightPickerView, stridePickerView, ageGroupPickerView})
    if (picker) {
      picker->setDataSource(
          std::static_pointer_cast<platform::ui::PickerViewDataSource>(sharedOf(*this)));
      picker->setDelegate(
          std::static_pointer_cast<platform::ui::PickerViewDelegate>(sharedOf(*this)));
      picker->setHidden(true);
    }
  // Reads whether the age-group picker is hidden, so it has to come after the loop that hides it.
  refreshAgeGroupAccessibilityOrder();
  if (auto box = autoCalculateCheckBox) {
    box->setBackgroundColor(colorFromHexString("#ffffff", 1));
    box->setUncheckedColor(colorFromHexString("#ffffff", 1));
    box->updateView();
    box->applyDefaultBorderColor();
  }
  // A fixed locale keeps the wheel's month names and column order the same whatever language the
  // device is set to.
  if (auto picker = dateOfBirthPickerView) {
    picker->datePickerMode = platform::ui::DatePickerMode::date;
    picker->locale = platform::Locale("en_US_POSIX");
    picker->setTintColor(colorFromHexString("#0A1F44", 1));
  }
  if (weightHelpButton) {
    weightHelpButton->accessibilityLabel = localized("def_weight") + localized("help_screen_title");
    weightHelpButton->setHidden(!UserProfileManager::hasPairedKorvaneWatch(true));
  }
  // Until the model's group is shown the box prompts for one.
  if (ageGroupValue)
    showChoiceOrPrompt(*ageGroupValue, "");
  if (ageGroupLabel)
    ageGroupLabel->setText(localized("your_age_group"));
  for (const auto& field : std::vector<std::shared_ptr<platform::ui::TextField>>{
           heightCmsTextField, heightInchTextField, heightFeetTextField, strideFeetTextField,
           strideInchTextField, weightStTextField, weightLbTextField, dateTextField, monthTextField,
           yearTextField, weightTextField, strideCmsTextField})
    if (field)
      field->setDelegate(
          std::static_pointer_cast<platform::ui::TextFieldDelegate>(sharedOf(*this)));
}

// Fills the cell from the model and does nothing without one. This check also covers
// refreshAgeGroup and reloadFromModel, which dereference the model unchecked; any other caller
// must make sure that it is set.
void PersonalSettingsFieldsTableViewCell::setUpFields() {
  if (!dataModel)
    return;
  updateWeightUnitDisplay();
  refreshAgeGroup();
  reloadFromModel();
  auto& model = *dataModel;
  // Height and stride get the same treatment. The tuples hold pointers into the model, so that a
  // default chosen here is written back to it and not to a copy.
  for (auto [feet, source, picker] :
       {std::tuple{&model.selectedHeightFeet, &model.heightFeetSource, heightPickerView},
        std::tuple{&model.selectedStrideFeet, &model.strideFeetSource, stridePickerView}}) {
    // With no feet chosen yet, the first entry of the list becomes the selection, so that
    // clampInchSelection has a feet value to work with.
    if (!*feet && !source->empty())
      *feet = source->front();
    // Without a feet value (an empty list) the picker stays as it is.
    if (*feet && picker)
      clampInchSelection(*picker, **feet);
  }
}

// Gives the cell the width and returns the height its groups need; the changed width stays on the
// cell. The first stack view directly inside it is taken as the column of groups, so one adding up
// to 500 gives 516 with both margins. Without such a stack the present height is returned.
double PersonalSettingsFieldsTableViewCell::fittingHeight(double width) {
  setFrame(platform::ui::Rect(0, 0, width, frame().size.height));
  // The groups are one column 8 points inside the cell at the top and the bottom.
  for (const auto& view : subviews())
    if (auto groups = std::dynamic_pointer_cast<platform::ui::StackView>(view))
      return pdcell::heightOf(*groups) + 16;
  return frame().size.height;
}

// The model is loaded once by the screen; the cell only shows its age group.
void PersonalSettingsFieldsTableViewCell::refreshAgeGroup() {
  auto& model = *dataModel;
  // Eight characters are a complete date, as handleDatePicker writes it. The age then overrides
  // the stored group: 18 gives the group for 18, while 17 gives an empty one and so the prompt.
  // With an incomplete date the stored group stands.
  if (model.dateOfBirthValue.size() == 8) {
    const int age = model.ageInYears();
    model.ageGroup = age > 17 ? PersonalDetailsViewModel::ageGroupForAge(age) : "";
  }
  showAgeGroup(model.ageGroup);
}

// The spoken label is set apart from the visible text, because the box and not the label inside it
// is the accessibility element. Derived cells override this to word it differently;
// refreshAgeGroup and selectAgeGroup both come through here.
void PersonalSettingsFieldsTableViewCell::showAgeGroup(const std::string& group) {
  if (ageGroupValue)
    showChoiceOrPrompt(*ageGroupValue, group);
  if (ageGroupValueBackground)
    ageGroupValueBackground->accessibilityLabel =
        group.empty() ? localized("def_select") + " " + localized("your_age_group") : group;
}

// Works in a fixed order: the toggles are set from the model first, then the feet and inch
// selections, and only then are the unit changes applied, since these read the segments back from
// the toggles. The accessibility orders come after that, because they depend on the unit and on
// which pickers are open.
void PersonalSettingsFieldsTableViewCell::reloadFromModel() {
  auto& model = *dataModel;
  updateWeightSegmentFromModel();
  for (const auto& control : {heightSegmentedControl, strideSegmentedControl})
    if (control) {
      // Segments count from 1 here: 2 for centimetres, 1 for feet and inches.
      control->setSelectedIndex(model.isHeightCentimeter ? 2 : 1);
      control->updateView();
    }
  if (auto box = autoCalculateCheckBox) {
    box->setChecked(model.isAutocalculate);
    box->updateView();
    // The check box's callback is called by hand, so that whatever depends on auto-calculation
    // follows the value just loaded from the model as it would follow a tap.
    if (box->didChecked)
      box->didChecked(box->status());
  }
  // The second argument picks the group: true for the stride, false for the height.
  selectFeetAndInch(model.strideValue, true);
  selectFeetAndInch(model.heightValue, false);
  // A nib without the weight toggle gives segment 0, which is none of the units.
  const int weightSegment =
      weightSegmentedControl ? static_cast<int>(weightSegmentedControl->selectedIndex()) : 0;
  applyWeightSegment(weightSegment, false);
  // Without a height toggle the cell falls back to feet and inches.
  const int heightSegment =
      heightSegmentedControl ? static_cast<int>(heightSegmentedControl->selectedIndex()) : 1;
  heightUnitChanged(heightSegment);
  // Gets the height's segment on purpose, so that both lengths are shown in the same unit.
  strideUnitChanged(heightSegment);
  showSelection(nullptr);
  applyHeightAccessibilityOrder(heightSegment);
  applyStrideAccessibilityOrder(heightSegment);
  refreshGenderButtons();
  updateWeightUnitDisplay();
  if (auto box = autoCalculateCheckBox)
    box->accessibilityLabel =
        localized(box->checked() ? "def_button_selected" : "def_button_deselected");
  if (autoCalculateLabel)
    autoCalculateLabel->accessibilityLabel = localized("personal_information_walking_stride") +
                                             localized("personal_information_auto_calculate");
}

// --- Text fields

bool PersonalSettingsFieldsTableViewCell::isDateField(const platform::ui::TextField& field) const {
  // Fields are told apart by address. An outlet missing from the nib is null and so cannot match
  // the field passed in.
  return &field == monthTextField.get() || &field == dateTextField.get() ||
         &field == yearTextField.get();
}

bool PersonalSettingsFieldsTableViewCell::isPickerField(
    const platform::ui::TextField& field) const {
  return isDateField(field) || &field == heightFeetTextField.get() ||
         &field == heightInchTextField.get() || &field == strideFeetTextField.get() ||
         &field == strideInchTextField.get();
}

// Answers false for fields that are filled from a wheel: they get no keyboard, and the tap opens
// or closes their picker instead. Fields that are typed into answer true and close the wheel held
// in activePicker.
bool PersonalSettingsFieldsTableViewCell::textFieldShouldBeginEditing(
    platform::ui::TextField& field) {
  const bool picker = isPickerField(field);
  if (isDateField(field)) {
    // The wheel is prepared before it is toggled, so that it is ready by the time it shows.
    if (dateOfBirthPickerView)
      PersonalDetailsViewModel::configureDateOfBirthPicker(*dateOfBirthPickerView);
    toggleDatePicker();
  } else if (&field == strideFeetTextField.get() || &field == strideInchTextField.get()) {
    toggleStridePicker();
  } else if (&field == heightFeetTextField.get() || &field == heightInchTextField.get()) {
    toggleHeightPicker();
  } else {
    if (activePicker)
      activePicker->setHidden(true);
    activePicker = nullptr;
  }
  // Has to follow the toggling: the cell's height has changed, and the picker that showPicker
  // remembered is scrolled into view from here.
  refreshLayout();
  return !picker;
}

void PersonalSettingsFieldsTableViewCell::textFieldDidBeginEditing(platform::ui::TextField& field) {
  // Kept so that showPicker can end the editing when a wheel opens.
  activeField = std::static_pointer_cast<platform::ui::TextField>(field.shared_from_this());
  // True only while the centimetre stride field is being edited, so it is reset for every field
  // before the cases below.
  isStride = false;
  if (&field == heightCmsTextField.get()) {
    // Starting to edit withdraws the old complaint about this field: the flag and the visible
    // error go together, here and for the stride.
    heightHasError = false;
    hideError(heightErrorView);
  } else if (&field == weightTextField.get()) {
    hideError(weightErrorView);
  } else if (&field == strideCmsTextField.get()) {
    isStride = true;
    strideHasError = false;
    hideError(strideErrorView);
  } else if (isDateField(field)) {
    if (dateOfBirthPickerView)
      PersonalDetailsViewModel::configureDateOfBirthPicker(*dateOfBirthPickerView);
    hideError(dateOfBirthErrorView);
  }
  // A hidden error gives its room back, so the form is laid out again.
  refreshLayout();
}

// --- Pickers

int PersonalSettingsFieldsTableViewCell::numberOfComponents(platform::ui::PickerView& picker) {
  // The age group is a single list; height and stride have feet in component 0 and inches in
  // component 1.
  return &picker == ageGroupPickerView.get() ? 1 : 2;
}

int PersonalSettingsFieldsTableViewCell::numberOfRowsInComponent(platform::ui::PickerView& picker,
                                                                 int component) {
  // The age groups do not come from the model instance, so this picker has its rows even before a
  // model is set. The other two report no rows until then.
  if (&picker == ageGroupPickerView.get())
    return static_cast<int>(ageGroupOptions().size());
  if (!dataModel)
    return 0;
  const bool stride = &picker == stridePickerView.get();
  const auto& list = component == 0
                         ? (stride ? dataModel->strideFeetSource : dataModel->heightFeetSource)
                         : (stride ? dataModel->strideInchSource : dataModel->heightInchSource);
  return static_cast<int>(list.size());
}

std::string PersonalSettingsFieldsTableViewCell::titleForRow(platform::ui::PickerView& picker,
                                                             int row,
                                                             int component) {
  if (&picker == ageGroupPickerView.get()) {
    auto options = ageGroupOptions();
    // The row is checked at both ends before it is used as an index; one outside the list gives an
    // empty title.
    return row >= 0 && static_cast<size_t>(row) < options.size() ? options[static_cast<size_t>(row)]
                                                                 : "";
  }
  if (!dataModel)
    return "";
  const bool stride = &picker == stridePickerView.get();
  auto item = component == 0 ? dataModel->feetItem(row, stride) : dataModel->inchItem(row, stride);
  return item ? item->display : "";
}

std::optional<platform::ui::AttributedString>
PersonalSettingsFieldsTableViewCell::attributedTitleForRow(platform::ui::PickerView& picker,
                                                           int row,
                                                           int component) {
  // No attributed title means that the picker uses the plain one from titleForRow. The other
  // wheels get that same text in their own colour.
  if (&picker == ageGroupPickerView.get())
    return std::nullopt;
  return platform::ui::AttributedString(titleForRow(picker, row, component),
                                        {std::nullopt, colorFromHexString("#0A1F44", 1)});
}

// Opens one wheel and closes the rest, so that at most one is open. The stride and height pickers
// are recognised by pointer; anything else, including the null that toggleDatePicker passes, opens
// the date wheel.
void PersonalSettingsFieldsTableViewCell::showPicker(
    const std::shared_ptr<platform::ui::View>& picker) {
  for (const auto& each : std::vector<std::shared_ptr<platform::ui::View>>{
           stridePickerView, heightPickerView, dateOfBirthPickerView, ageGroupPickerView})
    if (each)
      each->setHidden(true);
  // Called after the hiding, so that a closed age-group wheel drops out of the reading order.
  refreshAgeGroupAccessibilityOrder();
  if (picker && picker == stridePickerView) {
    stridePickerView->setHidden(false);
    activePicker = stridePickerView;
    pdcell::track("PERSONAL_DETAILS_WALKING_PICKER_ACTION");
  } else if (picker && picker == heightPickerView) {
    heightPickerView->setHidden(false);
    activePicker = heightPickerView;
    pdcell::track("PERSONAL_DETAILS_HEIGHT_PICKER_ACTION");
  } else if (dateOfBirthPickerView) {
    dateOfBirthPickerView->setHidden(false);
    pdcell::track("PERSONAL_DETAILS_DATE_OF_BIRTH_PICKER_ACTION");
  }
  // Only remembered here. The scrolling waits for the next refreshLayout, when the wheel has its
  // place in the form.
  if (picker)
    pickerToReveal = picker;
  else
    pickerToReveal = dateOfBirthPickerView;
  // Ends typing in the field edited last, so that its keyboard goes away when a wheel opens.
  if (activeField)
    activeField->resignFirstResponder();
}

// --- Age group

void PersonalSettingsFieldsTableViewCell::tapAgeGroup() {
  if (ageGroupPickerView) {
    // The same tap opens and closes the wheel. It is remembered for scrolling in both cases, which
    // does no harm on closing, as revealOpenedPicker drops a hidden picker.
    ageGroupPickerView->setHidden(!ageGroupPickerView->isHidden());
    pickerToReveal = ageGroupPickerView;
  }
  refreshAgeGroupAccessibilityOrder();
  refreshLayout();
}

// Keeps age group and birth date in agreement, with the latest choice winning. If the model's age
// is 30 and the picked group is not the one for 30, the birth date is cleared; if it is, the date
// stays.
void PersonalSettingsFieldsTableViewCell::selectAgeGroup(const std::string& group) {
  if (!dataModel)
    return;
  auto& model = *dataModel;
  model.ageGroup = group;
  showAgeGroup(group);
  if (PersonalDetailsViewModel::ageGroupForAge(model.ageInYears()) != group) {
    model.selectedYear.reset();
    model.selectedMonth.reset();
    model.selectedDate.reset();
    for (const auto& field : {monthTextField, dateTextField, yearTextField})
      if (field)
        field->setText("");
    // The date string has to go along with its parts: refreshAgeGroup works the group out from a
    // complete one and would overwrite the choice just made.
    model.dateOfBirthValue = "";
  }
  // Told last, when group and date agree again. What the owner hears is up to the derived cell;
  // the body-composition one tells it nothing.
  birthDateOrAgeGroupChosen();
}

// --- Date of birth

void PersonalSettingsFieldsTableViewCell::toggleDatePicker() {
  if (!dataModel || !dateOfBirthPickerView)
    return;
  auto& model = *dataModel;
  // A hidden wheel is opened and the method ends there; the rest is the closing path, which writes
  // the chosen parts back into their boxes. A part without a value leaves its box as it is.
  if (dateOfBirthPickerView->isHidden()) {
    showSelection(nullptr);
    showPicker(nullptr);
    return;
  }
  const std::vector<std::pair<std::shared_ptr<platform::ui::TextField>, std::optional<int>>> parts{
      {monthTextField, model.selectedMonth},
      {dateTextField, model.selectedDate},
      {yearTextField, model.selectedYear}};
  // The boxes keep the form the wheel wrote while open: two digits ("05"), not "5".
  for (const auto& [field, value] : parts)
    if (field && value)
      field->setText(pdcell::twoDigits(*value));
  model.hasDateOfBirth = true;
  dateOfBirthPickerView->setHidden(true);
}

// Runs when the wheel's date changes and carries it into the model's three parts, the three boxes,
// the joined date and the age group.
void PersonalSettingsFieldsTableViewCell::handleDatePicker() {
  if (!dataModel || !dateOfBirthPickerView)
    return;
  auto& model = *dataModel;
  auto calendar = platform::Calendar::current();
  const platform::Date picked = dateOfBirthPickerView->date();
  model.selectedYear = calendar.component(platform::Calendar::Component::year, picked);
  model.selectedMonth = calendar.component(platform::Calendar::Component::month, picked);
  model.selectedDate = calendar.component(platform::Calendar::Component::day, picked);
  const std::string year = pdcell::twoDigits(*model.selectedYear);
  const std::string month = pdcell::twoDigits(*model.selectedMonth);
  const std::string day = pdcell::twoDigits(*model.selectedDate);
  if (yearTextField)
    yearTextField->setText(year);
  if (monthTextField)
    monthTextField->setText(month);
  if (dateTextField)
    dateTextField->setText(day);
  // Year, padded month and padded day make eight characters: 7 May 1990 becomes "19900507".
  // Without the padding it would be "199057", and refreshAgeGroup would take it for incomplete.
  model.dateOfBirthValue = year + month + day;
  model.hasDateOfBirth = true;
  // ageInYears works from the model, so the new date must be stored before the group is worked
  // out.
  model.ageGroup = PersonalDetailsViewModel::ageGroupForAge(model.ageInYears());
  if (ageGroupValue)
    showChoiceOrPrompt(*ageGroupValue, model.ageGroup);
  birthDateOrAgeGroupChosen();
  if (ageGroupValueBackground)
    ageGroupValueBackground->accessibilityLabel = model.ageGroup;
  hideError(dateOfBirthErrorView);
}

// --- Gender

void PersonalSettingsFieldsTableViewCell::maleOptionClick() {
  genderOptionClicked(maleOptionView, true);
}

void PersonalSettingsFieldsTableViewCell::femaleOptionClick() {
  genderOptionClicked(femaleOptionView, false);
}

// Shared by both options. The model is updated before genderChosen runs, so an owner that lays out
// or checks its button in response sees the new answer. Without a model the radio buttons still
// change.
void PersonalSettingsFieldsTableViewCell::genderOptionClicked(
    const std::shared_ptr<platform::ui::View>& option,
    bool male) {
  hideError(genderErrorView);
  auto radio = selectRadioOption(genderButtons, option);
  if (dataModel) {
    // Needed beside isGenderMale, which is a plain yes or no and cannot say that nothing has been
    // chosen yet.
    dataModel->hasGender = true;
    dataModel->isGenderMale = male;
  }
  selectGenderButton(radio);
  genderChosen();
}

// With a chosen button, that one is switched on and the others off, along with their spoken state.
// With null only the spoken labels change, so a caller that wants the circles cleared must do that
// itself, as refreshGenderButtons does.
void PersonalSettingsFieldsTableViewCell::selectGenderButton(
    const std::shared_ptr<CustomRadioButton>& chosen) {
  for (const auto& button : genderButtons) {
    if (!button)
      continue;
    if (chosen) {
      const bool on = button == chosen;
      button->setSelect(on);
      button->accessibilityLabel = localized(on ? "def_button_selected" : "def_button_deselected");
    } else {
      button->accessibilityLabel = localized("def_button_deselected");
    }
  }
}

// Clears the circles first, then restores the model's answer. Buttons are matched by tag and not
// by their place in the collection, whose order therefore does not matter.
void PersonalSettingsFieldsTableViewCell::refreshGenderButtons() {
  for (const auto& button : genderButtons)
    if (button)
      button->setSelect(false);
  if (!dataModel || !dataModel->hasGender) {
    selectGenderButton(nullptr);
    return;
  }
  const int tag = dataModel->isGenderMale ? maleTag : femaleTag;
  for (const auto& button : genderButtons)
    if (button && button->tag() == tag) {
      button->setSelect(true);
      button->accessibilityLabel = "";
      // Sets the labels of both states, replacing the empty one from the line above.
      selectGenderButton(button);
      return;
    }
}

// --- Help pop-ups

void PersonalSettingsFieldsTableViewCell::showInfo(const std::string& title,
                                                   const std::string& message) {
  pdcell::track("PERSONAL_INFORMATION_HELP_ACTION");
  auto alert = CustomInfoAlertView::create();
  alert->configure(message, title, std::nullopt);
  // Climbs to the nearest view that belongs to a controller and stops there, whatever its type.
  // Only the personal details screen passes its rotation setting on to the pop-up; under another
  // screen the pop-up keeps its own default.
  for (auto view = superview(); view; view = view->superview())
    if (auto owner = view->owningViewController()) {
      if (auto screen = std::dynamic_pointer_cast<PersonalDetailsViewController>(owner))
        alert->popupConfig.shouldAutorotate = screen->shouldAutorotate();
      break;
    }
  platform::ui::MessagePresenter::shared().show(alert, alert->popupConfig);
}

void PersonalSettingsFieldsTableViewCell::helpButtonPressed() {
  showInfo(localized("personal_information_walking_stride"),
           localized("personal_information_walking_stride_help"));
}

void PersonalSettingsFieldsTableViewCell::weightHelpButtonPressed() {
  // This text depends on the model's weight measure, unlike the fixed one for the stride, so there
  // is nothing to show without a model.
  if (!dataModel)
    return;
  showInfo(localized("def_weight"),
           dataModel->weightDisclaimerMessage(dataModel->weightMeasure.second));
}

// --- Accessibility

void PersonalSettingsFieldsTableViewCell::refreshAgeGroupAccessibilityOrder() {
  if (!ageGroupStackView)
    return;
  // Reading order: the title, the box, then the wheel while it is open. The list is a snapshot, so
  // this has to be called again when the wheel opens or closes.
  std::vector<std::shared_ptr<platform::ui::View>> order{ageGroupLabel, ageGroupValueBackground};
  if (ageGroupPickerView && !ageGroupPickerView->isHidden())
    order.push_back(ageGroupPickerView);
  // Each entry through the shared filter: hidden, inside a hidden view or collapsed by its own
  // zero width or height is not announced.
  std::vector<std::shared_ptr<platform::ui::View>> shown;
  for (const auto& view : order) {
    if (!view)
      continue;
    // The filter has to run before the flag is read, as its outcome decides whether the view is
    // listed.
    visibleAccessibilityElement(view);
    if (view->isAccessibilityElement)
      shown.push_back(view);
  }
  accessibilityOrders["ageGroupStackView"] = shown;
}

void PersonalSettingsFieldsTableViewCell::applyHeightAccessibilityOrder(int segment) {
  std::vector<std::shared_ptr<platform::ui::View>> order{heightTitleLabel, heightSegmentedControl};
  // The order follows the unit: one box for centimetres, otherwise the feet and inch boxes with
  // their wheel directly after them while it is open.
  if (segment == 2) {
    order.insert(order.end(), {heightCmsTextField});
  } else {
    order.insert(order.end(), {heightFeetTextField, heightInchTextField});
    if (heightPickerView && !heightPickerView->isHidden())
      order.push_back(heightPickerView);
  }
  // The error is read last, after the fields it is about.
  order.push_back(heightErrorView);
  accessibilityOrders["heightSubStackView"] = order;
}

void PersonalSettingsFieldsTableViewCell::applyStrideAccessibilityOrder(int segment) {
  // The help button stands where the height group has its unit toggle, since the stride's toggle
  // is hidden.
  std::vector<std::shared_ptr<platform::ui::View>> order{strideTitleLabel, strideButton};
  if (segment == 2) {
    order.insert(order.end(), {strideCmsTextField});
  } else {
    order.insert(order.end(), {strideFeetTextField, strideInchTextField});
    if (stridePickerView && !stridePickerView->isHidden())
      order.push_back(stridePickerView);
  }
  order.push_back(strideErrorView);
  accessibilityOrders["strideStackView"] = order;
}

// --- Error views

void PersonalSettingsFieldsTableViewCell::showError(const std::shared_ptr<ErrorView>& view,
                                                    const std::optional<std::string>& message) {
  // No message hides the view, so a caller can pass a check's result straight in. An empty string
  // still counts as a message and shows the box.
  if (!view)
    return;
  if (!message) {
    view->setHidden(true);
    return;
  }
  if (view->errorLabel) {
    view->errorLabel->setText(*message);
    // The box is as tall as its message wraps at the cell's width, so the column of groups
    // knows its height.
    const double width = std::max(0.0, frame().size.width - 32 - 2 * ErrorView::horizontalSpacing);
    // The width has a floor of zero for a cell that is narrower than the margins, and the huge
    // height lets the text wrap freely. A text 33.2 points high is rounded up to 34 before the
    // spacing above and below is added, so that its last line is not cut off.
    const double text = view->errorLabel->sizeThatFits({width, 1e6}).height;
    const double height = std::ceil(text) + 2 * ErrorView::verticalSpacing;
    // The height constraint is found again by its identifier. A second message then adjusts the
    // first one's constraint instead of adding another that would conflict with it.
    std::shared_ptr<platform::ui::LayoutConstraint> own;
    for (const auto& constraint : view->constraints())
      if (constraint->identifier == "errorHeight")
        own = constraint;
    if (!own) {
      // Equal, active and without a second item: this is the form that heightOf looks for, so
      // fittingHeight counts the box at this height.
      own = platform::ui::LayoutConstraint::create(
          view, platform::ui::LayoutAttribute::height, platform::ui::LayoutRelation::equal, nullptr,
          platform::ui::LayoutAttribute::notAnAttribute, 1, height);
      own->identifier = "errorHeight";
      own->setActive(true);
    }
    own->setConstant(height);
  }
  // Shown only once its height is set, so that it does not appear at the size of an earlier
  // message.
  view->setHidden(false);
}

void PersonalSettingsFieldsTableViewCell::hideError(const std::shared_ptr<ErrorView>& view) {
  if (view)
    view->setHidden(true);
}

// Keeps the allowed characters in their order, repeats included: "12a.5" with "0123456789."
// allowed gives "12.5". With nothing allowed the result is empty.
std::string filterCharacters(const std::string& text, const std::string& allowed) {
  const std::vector<std::string> kept = platform::graphemes(allowed);
  const std::set<std::string> set(kept.begin(), kept.end());
  std::string out;
  // Compares whole graphemes and not bytes, so that a character made of several bytes or code
  // points is kept or dropped as a unit and not split.
  for (const std::string& character : platform::graphemes(text))
    if (set.count(character))
      out += character;
  return out;
}

}  // namespace vantaline
