/*
 * Shows the health goal form of the profile setup and stores what the user enters. Table row 0 is
 * the title, row 1 the form; cellForRowAt connects the form's two buttons to the screen and
 * remembers the form. Pressure and steps go into goalViewModel, while weight is held in dataModel
 * in kilograms and converted for the unit on display. Continue ends editing, validates, saves the
 * goals and then the profile, starts a profile sync if something was saved, and calls the screen's
 * callback; skip goes straight to that callback.
 */
#include "account/SetupHealthGoalViewController.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "account/GoalFormValues.h"
#include "analytics/WQAnalytics.h"
#include "base/units/Util.h"
#include "data/UploadFields.h"
#include "data/UserProfile.h"
#include "history/HistoryUserPreferences.h"
#include "logging/LogManager.h"
#include "platform/db/Database.h"
#include "platform/foundation/Graphemes.h"
#include "platform/foundation/NumberFormatter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/StackView.h"
#include "platform/ui/Storyboard.h"
#include "region/RegionSettingsManager.h"
#include "sync/SynchronizationManager.h"
#include "ui/ColorHelpers.h"
#include "ui/CustomSegmentedControl.h"
#include "ui/DefaultTextField.h"
#include "ui/ErrorView.h"
#include "ui/Localization.h"
#include "ui/TextValidation.h"
#include "ui/UnderlinedTitle.h"
#include "ui/WQFonts.h"
#include "user/UserProfileManager.h"
#include "vitals/weight/WeightDataManager.h"

namespace vantaline {

namespace setupgoals {

constexpr const char* kScreen = "SETUP_YOUR_HEALTH_GOALS";
constexpr const char* kVisitedKey = "isProfileSetupScreenVisited";

void sgTrack(const std::string& action, const char* screen = kScreen) {
  WQAnalytics::shared().trackAction(action, screen, {});
}

// Whole stones in pounds (14 a stone).
float sgStonesToPounds(float stones) {
  return Util::conversionStLbs(stones);
}

// The field's text with the range replaced; none when the range does not fit.
std::optional<std::string> sgTextAfterReplacing(platform::ui::TextRange range,
                                                const std::string& replacement,
                                                const std::string& text) {
  // Testing the location first keeps the subtraction from going below zero. Positions count bytes
  // of the text: in "120", location 3 with length 0 appends, while location 2 with length 2 gives
  // none, since 2 is more than the 1 byte left.
  if (range.location > text.size() || range.length > text.size() - range.location)
    return std::nullopt;
  std::string candidate = text;
  candidate.replace(range.location, range.length, replacement);
  return candidate;
}

// The leading number of a text ("." or "," as its mark); 0 without one.
double sgLeadingNumber(const std::string& text) {
  // A comma is read as the decimal mark whatever the region: "72,5" gives 72.5. Text after the
  // number is ignored, so "72.5 kg" gives 72.5 too.
  std::string plain = text;
  for (char& c : plain)
    if (c == ',')
      c = '.';
  return std::strtod(plain.c_str(), nullptr);
}

// Accepts ASCII digits and nothing else: "120" passes, while "", "-5" and "12.5" do not. The
// pressure limits are applied to such texts alone.
bool sgIsInteger(const std::string& text) {
  if (text.empty())
    return false;
  for (char c : text)
    if (c < '0' || c > '9')
      return false;
  return true;
}

// Writes the shortest digits that read back as the same float. Followed by sgReadBack, this gives
// a double without the float's binary tail: 71.7f becomes "71.7" and then 71.7, where a direct
// cast would give about 71.699997.
std::string sgFloatText(float value) {
  char buffer[32];
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return error == std::errc() ? std::string(buffer, end) : "0";
}

double sgReadBack(std::string text) {
  for (char& c : text)
    if (c == ',')
      c = '.';
  return decimalDoubleValue(text);
}

bool sgHasText(const std::shared_ptr<platform::ui::TextField>& field) {
  return field && !field->text().empty();
}

// The overload for the form's other field types, such as the weight fields with a suffix. In both
// overloads a missing outlet counts as an empty field.
template <class Field>
bool sgHasText(const std::shared_ptr<Field>& field) {
  return field && !field->text().empty();
}

}  // namespace setupgoals

using namespace setupgoals;

// --- Title row

SetGoalTitleCell::SetGoalTitleCell() {
  declareOutlet("setupSubTitleNotice", setupSubTitleNotice);
  declareOutlet("setupGoalSubTitle", setupGoalSubTitle);
  declareOutlet("setupGoalTitle", setupGoalTitle);
}

void SetGoalTitleCell::awakeFromNib() {
  TableViewCell::awakeFromNib();
  goalform::styleLabel(setupGoalTitle, localized("setup_your_health_goals"), "Lato-Bold", 24);
  goalform::styleLabel(setupGoalSubTitle, localized("tell_us_about_the_goals"), "Lato-Bold", 18);
  goalform::styleLabel(setupSubTitleNotice, localized("you_can_provide_this_information_later_too"),
                       "Lato-Regular", 15);
  for (const auto& label : {setupGoalTitle, setupSubTitleNotice})
    if (label) {
      label->adjustsFontSizeToFitWidth = true;
      label->minimumScaleFactor = 0.5;
    }
}

// --- Form

SetHealthGoals::SetHealthGoals() {
  declareOutlet("bloodPressureGoalLabel", bloodPressureGoalLabel);
  declareOutlet("systopicLabel", systopicLabel);
  declareOutlet("systolicValue", systolicValue);
  declareOutlet("systolicUnit", systolicUnit);
  declareOutlet("diastolicLabel", diastolicLabel);
  declareOutlet("diastolicValue", diastolicValue);
  declareOutlet("diastolicUnit", diastolicUnit);
  declareOutlet("bloodpressureErrorView", bloodpressureErrorView);
  declareOutlet("weightGoalLabel", weightGoalLabel);
  declareOutlet("weightSegmentedControl", weightSegmentedControl);
  declareOutlet("weightPrimaryStackView", weightPrimaryStackView);
  declareOutlet("weightTextField", weightTextField);
  declareOutlet("weightSecondaryStackView", weightSecondaryStackView);
  declareOutlet("weightStTextField", weightStTextField);
  declareOutlet("weightLbTextField", weightLbTextField);
  declareOutlet("weightErrorView", weightErrorView);
  declareOutlet("activityGoalLabel", activityGoalLabel);
  declareOutlet("stepsValue", stepsValue);
  declareOutlet("stepsPerDayLabel", stepsPerDayLabel);
  declareOutlet("stepsErrorView", stepsErrorView);
  declareOutlet("continueBtn", continueBtn);
  declareOutlet("skipBtn", skipBtn);
  declareOutlet("formStackView", formStackView);
  // The two buttons pass the tap on to functions that cellForRowAt sets; a tap before that does
  // nothing. The unit control is handled by the cell itself.
  declareAction("continueButtonAction:", [this](platform::Object*) {
    if (continueButtonAction)
      continueButtonAction();
  });
  declareAction("skipButtonAction:", [this](platform::Object*) {
    if (skipButtonAction)
      skipButtonAction();
  });
  declareAction("weightSegmentAction:", [this](platform::Object*) { weightSegmentAction(); });
}

void SetHealthGoals::awakeFromNib() {
  TableViewCell::awakeFromNib();
  setUpView();
  if (weightPrimaryStackView)
    weightPrimaryStackView->setHidden(false);
  if (weightSecondaryStackView)
    weightSecondaryStackView->setHidden(true);
}

void SetHealthGoals::setUpView() {
  // The model is filled first: the placeholder, the suffixes and the selected segment set further
  // down all read its weightUnitValue.
  dataModel.populate(UserProfile::fetch(UserProfileManager::currentUserEmail()));
  // The language's own title: words joined with a blank read wrongly in most of them ("Blood
  // pressure Goal", "Blutdruck Ziel", the Arabic words in the wrong order).
  goalform::styleLabel(bloodPressureGoalLabel, localized("goal_bp_title"), "Lato-Bold", 18);
  goalform::styleLabel(
      systopicLabel,
      localized("def_systolic") + "\n" + localized("understand_reading_upper_number"),
      "Lato-Regular", 15);
  goalform::styleLabel(
      diastolicLabel,
      localized("def_diastolic") + "\n" + localized("understand_reading_lower_number"),
      "Lato-Regular", 15);
  for (const auto& unit : {systolicUnit, diastolicUnit}) {
    goalform::styleLabel(unit, localized("def_mm_hg"), "Lato-Regular", 15);
    if (unit) {
      unit->adjustsFontSizeToFitWidth = true;
      unit->minimumScaleFactor = 0.5;
    }
  }
  goalform::styleLabel(weightGoalLabel, localized("weight_goal_label"), "Lato-Bold", 18);
  goalform::styleLabel(activityGoalLabel, localized("activity_goal_label"), "Lato-Bold", 18);
  goalform::styleLabel(stepsPerDayLabel, localized("steps_per_day"), "Lato-Regular", 15);
  // The units stand in one column at the form's trailing side, as wide as the widest of them:
  // the pressure and steps boxes end at one edge, and every row ends at the form's margin as the
  // weight field does.
  double unitColumn = 0;
  // Rounded up so that the widest text is not cut by a fraction: widths of 41.3, 41.3 and 78.6
  // make a column of 79. A missing label is left out.
  for (const auto& unit : {systolicUnit, diastolicUnit, stepsPerDayLabel})
    if (unit)
      unitColumn = std::max(unitColumn, std::ceil(unit->intrinsicContentSize().width));
  for (const auto& unit : {systolicUnit, diastolicUnit, stepsPerDayLabel})
    if (unit)
      platform::ui::LayoutConstraint::constant(unit, platform::ui::LayoutAttribute::width,
                                               unitColumn)
          ->setActive(true);

  if (weightTextField) {
    // The empty field names the unit it takes, the one selected above it (the profile's, which
    // may differ from the region's); without a unit of the user's, the region's.
    const std::string& unit = dataModel.weightUnitValue;
    const bool kilograms =
        unit == "kg" || (unit != "lbs" && unit != "st" &&
                         (UserProfileManager::isFullOfflineUser() || isEURegionCountry()));
    weightTextField->setPlaceholder(kilograms      ? GoalsViewModel::kilogramLabel()
                                    : unit == "st" ? GoalsViewModel::stoneLabel()
                                                   : GoalsViewModel::poundLabel());
  }
  if (continueBtn) {
    continueBtn->setTitle(localized("def_next"));
    continueBtn->setBackgroundColor(colorFromHexString("#009E6A", 1));
  }
  if (skipBtn) {
    skipBtn->setTitleColor(colorFromHexString("#0168B5", 1));
    setUnderlinedTitle(*skipBtn, localized("def_skip"));
    skipBtn->titleLabel()->adjustsFontSizeToFitWidth = true;
    skipBtn->titleLabel()->minimumScaleFactor = 0.5;
  }
  for (const auto& error : {bloodpressureErrorView, weightErrorView, stepsErrorView})
    if (error)
      error->setHidden(true);
  configureWeightUnitOptions();

  // The handlers hold the cell weakly because the cell owns the recognizer and the fields that
  // keep them; a strong pointer would keep the cell alive through itself. shared_from_this() needs
  // the cell to be owned by a shared_ptr already, so this cannot run in the constructor.
  std::weak_ptr<SetHealthGoals> weak = std::static_pointer_cast<SetHealthGoals>(shared_from_this());
  addGestureRecognizer(std::make_shared<platform::ui::TapGestureRecognizer>(
      [weak](platform::ui::GestureRecognizer&) {
        if (auto cell = weak.lock())
          cell->endEditing(true);
      }));
  auto delegate = std::static_pointer_cast<platform::ui::TextFieldDelegate>(
      std::static_pointer_cast<SetHealthGoals>(shared_from_this()));
  using platform::ui::KeyboardType;
  using platform::ui::ReturnKeyType;
  // Pressure, steps and stones are whole numbers and get a pad without a decimal mark; the single
  // weight field and the pounds beside the stones may have decimals.
  const std::vector<std::pair<std::shared_ptr<platform::ui::TextField>, KeyboardType>> fields{
      {systolicValue, KeyboardType::numberPad},      {diastolicValue, KeyboardType::numberPad},
      {weightTextField, KeyboardType::decimalPad},   {weightStTextField, KeyboardType::numberPad},
      {weightLbTextField, KeyboardType::decimalPad}, {stepsValue, KeyboardType::numberPad}};
  for (const auto& [field, keyboard] : fields) {
    if (!field)
      continue;
    field->setDelegate(delegate);
    field->keyboardType = keyboard;
  }
  for (const auto& field : {systolicValue, diastolicValue, stepsValue})
    if (field)
      field->returnKeyType = ReturnKeyType::next;
  // Pressure reaches goalViewModel at each change. Steps get no such handler and are taken when
  // editing ends, and weight is taken in textFieldShouldChangeCharactersIn.
  for (const auto& field : {systolicValue, diastolicValue})
    if (field)
      field->addTarget(platform::ui::ControlEvent::editingChanged,
                       [weak](platform::ui::Control& sender) {
                         auto cell = weak.lock();
                         auto* changed = dynamic_cast<platform::ui::TextField*>(&sender);
                         if (cell && changed)
                           cell->textFieldDidChange(*changed);
                       });
  updateWeightFieldUnits();
  selectWeightUnitSegment();
  applyProfileWeightUnit();
}

void SetHealthGoals::configureWeightUnitOptions() {
  if (!weightSegmentedControl)
    return;
  weightSegmentedControl->setOptions(goalform::weightUnitOptions());
  weightSegmentedControl->updateView();
}

// Goes by the model's unit and not by the selected segment, so the model must be changed first.
// Stones use the pair of fields for stones and pounds, other units the single field; a unit that
// is neither "kg" nor "st" is treated as pounds.
void SetHealthGoals::updateWeightFieldUnits() {
  const std::string& unit = dataModel.weightUnitValue;
  auto suffix = [](const std::shared_ptr<SuffixTextField>& field, const std::string& label) {
    if (!field)
      return;
    field->suffix = label;
    field->setNeedsDisplay();
  };
  const bool stones = unit == "st";
  if (unit == "kg") {
    sgTrack("SETUP_YOUR_HEALTH_GOALS_WEIGHT_KG_ACTION");
    suffix(weightTextField, GoalsViewModel::kilogramLabel());
  } else if (stones) {
    sgTrack("SETUP_YOUR_HEALTH_GOALS_WEIGHT_ST_ACTION");
    suffix(weightTextField, GoalsViewModel::stoneLabel());
    suffix(weightStTextField, GoalsViewModel::stoneLabel());
    suffix(weightLbTextField, GoalsViewModel::poundLabel());
  } else {
    sgTrack("SETUP_YOUR_HEALTH_GOALS_WEIGHT_LBS_ACTION");
    suffix(weightTextField, GoalsViewModel::poundLabel());
  }
  if (weightPrimaryStackView)
    weightPrimaryStackView->setHidden(stones);
  if (weightSecondaryStackView)
    weightSecondaryStackView->setHidden(!stones);
}

// The segments are numbered 1 pounds, 2 kilograms, 3 stones, as in changeWeightUnit and
// convertTypedWeight. Besides the first display, this puts the control back when
// weightSegmentAction refuses a change.
void SetHealthGoals::selectWeightUnitSegment() {
  if (!weightSegmentedControl)
    return;
  const std::string& unit = dataModel.weightUnitValue;
  weightSegmentedControl->setSelectedIndex(unit == "kg" ? 2 : unit == "st" ? 3 : 1);
  weightSegmentedControl->updateView();
}

// Gives weightMeasure its unit with a weight of 0: validation reads the unit from there, not from
// weightUnitValue, so it needs one before showWeight has run. Without a profile or a known unit,
// weightMeasure stays as it was.
void SetHealthGoals::applyProfileWeightUnit() {
  auto profile = UserProfile::fetch(UserProfileManager::currentUserEmail());
  if (!profile)
    return;
  const std::string unit = profile->weightUnit();
  if (unit == "kg")
    dataModel.weightMeasure = {0, UnitType::kilogram};
  else if (unit == "lbs")
    dataModel.weightMeasure = {0, UnitType::pound};
  else if (unit == "st")
    dataModel.weightMeasure = {0, UnitType::stones};
}

// --- Typing

bool SetHealthGoals::textFieldShouldChangeCharactersIn(platform::ui::TextField& field,
                                                       platform::ui::TextRange range,
                                                       const std::string& replacement) {
  const auto proposed = sgTextAfterReplacing(range, replacement, field.text());
  if (!proposed) {
    if (&field == weightTextField.get())
      dataModel.hasWeight = !field.text().empty();
    return true;
  }
  const double number = sgLeadingNumber(*proposed);
  int places = 2;
  if (&field == systolicValue.get() || &field == diastolicValue.get()) {
    // The limits are exclusive: systolic takes up to 230 and diastolic up to 160, so "230" is
    // accepted and "231" refused. An emptied field is no integer, so it skips this test and is
    // accepted below as a deletion.
    const long long limit = &field == systolicValue.get() ? 231 : 161;
    if (sgIsInteger(*proposed))
      return goalform::leadingInteger(*proposed) < limit;
  } else if (&field == stepsValue.get()) {
    // At most five characters, so 99999 is the largest number of steps.
    return platform::codePointCount(*proposed) < 6;
  } else if (&field == weightTextField.get()) {
    // The number is stored in kilograms whatever the unit: in pounds, "154.3" becomes about 69.99.
    // The text is kept as typed, for saveGoals to use when the weight rounds to 0.
    const bool kilograms = dataModel.weightUnitValue == "kg";
    dataModel.weightValue =
        kilograms ? number : goalform::poundsToKilograms(static_cast<float>(number));
    dataModel.weightTextFieldString = *proposed;
    updateWeightFieldUnits();
    places = kilograms ? 2 : 1;
  } else if (&field == weightStTextField.get() || &field == weightLbTextField.get()) {
    // The edited field gives its proposed number and the other one its present text, because the
    // edit is not in the field yet. Both are added up in pounds: 11 st 4 lb is 11 times 14 plus 4,
    // so 158 lb, about 71.67 kg.
    const bool stoneField = &field == weightStTextField.get();
    const double stones = stoneField ? number : sgLeadingNumber(weightStTextField->text());
    const double pounds =
        stoneField ? (weightLbTextField ? sgLeadingNumber(weightLbTextField->text()) : 0) : number;
    const float kilograms = goalform::poundsToKilograms(
        sgStonesToPounds(static_cast<float>(stones)) + static_cast<float>(pounds));
    dataModel.weightValue = sgReadBack(sgFloatText(kilograms));
    dataModel.weightTextFieldString = sgFloatText(kilograms);
    updateWeightFieldUnits();
    places = 1;
  }
  // Deletions that get this far are accepted without the number check, so a field can be emptied.
  if (replacement.empty()) {
    if (&field == weightTextField.get())
      dataModel.hasWeight = !field.text().empty();
    return true;
  }
  if (&field == weightTextField.get())
    dataModel.hasWeight = !field.text().empty();
  return PersonalDetailsViewModel::isValidNumber(*proposed, places);
}

void SetHealthGoals::textFieldDidChange(platform::ui::TextField& field) {
  const long long value = goalform::leadingInteger(field.text());
  if (&field == systolicValue.get())
    goalViewModel.systolicValue = value;
  else if (&field == diastolicValue.get())
    goalViewModel.diastolicValue = value;
  else if (&field == stepsValue.get())
    goalViewModel.stepsValue = value;
}

// Brings the steps into the model, which no change event does. It therefore has to run before
// validation, which is why validateAndSaveGoals ends editing first.
void SetHealthGoals::textFieldDidEndEditing(platform::ui::TextField& field) {
  // A field left empty keeps the stored goal in the model, to be written back on save.
  if (!field.text().empty())
    textFieldDidChange(field);
}

// Leads through the form from systolic to diastolic, weight and steps, then ends editing. When the
// next field is missing, the focus stays where it is.
bool SetHealthGoals::textFieldShouldReturn(platform::ui::TextField& field) {
  if (&field == systolicValue.get() && diastolicValue)
    diastolicValue->becomeFirstResponder();
  else if (&field == diastolicValue.get() && weightTextField)
    weightTextField->becomeFirstResponder();
  else if (&field == weightTextField.get() && stepsValue)
    stepsValue->becomeFirstResponder();
  else if (&field == stepsValue.get())
    endEditing(true);
  return true;
}

// Hides the error while the user corrects the field; the next validation shows it again if it
// still applies. The two pressure fields share one error view.
void SetHealthGoals::textFieldDidBeginEditing(platform::ui::TextField& field) {
  if (&field == stepsValue.get() && stepsErrorView)
    stepsErrorView->setHidden(true);
  else if (&field == weightTextField.get() && weightErrorView)
    weightErrorView->setHidden(true);
  else if ((&field == systolicValue.get() || &field == diastolicValue.get()) &&
           bloodpressureErrorView)
    bloodpressureErrorView->setHidden(true);
}

// --- Units

void SetHealthGoals::weightSegmentAction() {
  if (!weightSegmentedControl)
    return;
  // The present weight is checked before anything changes, with the unit it was last shown or
  // loaded in. On an error the model still has the old unit, so selectWeightUnitSegment moves the
  // control back to it and the user corrects the number first.
  auto message =
      dataModel.weightErrorMessage(dataModel.weightValue, dataModel.weightMeasure.second);
  if (message && sgHasText(weightTextField)) {
    showError(weightErrorView, *message);
    selectWeightUnitSegment();
    return;
  }
  if (weightErrorView)
    weightErrorView->setHidden(true);
  // Read before the fields are rewritten, since changeWeightUnit chooses its source by it. Stones
  // and pounds typed while the single field is empty do not count as typed; that weight is taken
  // from dataModel.weightValue.
  const bool typed = sgHasText(weightTextField);
  goalform::keepNumberAndEdit(weightTextField);
  const int segment = static_cast<int>(weightSegmentedControl->selectedSegmentIndex);
  changeWeightUnit(segment, typed);
  // Set here as well because changeWeightUnit can return without showing a weight, as when there
  // is no stored reading, and then showWeight has not switched the stacks.
  if (weightPrimaryStackView)
    weightPrimaryStackView->setHidden(segment == 3);
  if (weightSecondaryStackView)
    weightSecondaryStackView->setHidden(segment != 3);
}

// Fills the fields for the new unit from the first source that has a weight: the typed one, the
// one in the model, then the latest stored reading. All three are passed as kilograms, as
// showWeight expects. The model is told of the unit first, because showWeight ends in
// updateWeightFieldUnits, which reads it there.
void SetHealthGoals::changeWeightUnit(int segmentIndex, bool typed) {
  const std::string label = dataModel.selectWeightUnit(segmentIndex);
  if (weightTextField)
    weightTextField->attributedPlaceholder = platform::graphics::AttributedString(
        label, {fontNamed("Lato-Light", 15), colorFromHexString("#53627C", 1)});
  if (typed) {
    // The model already has the typed weight in kilograms, so that value is passed on and not the
    // field's text, which was entered in the old unit.
    convertTypedWeight(shortestDecimalText(dataModel.weightValue), segmentIndex);
    return;
  }
  const UnitType unit = segmentIndex == 3   ? UnitType::stones
                        : segmentIndex == 1 ? UnitType::pound
                                            : UnitType::kilogram;
  if (dataModel.weightValue > 0) {
    showWeight(dataModel.weightValue, unit);
    return;
  }
  auto database = platform::db::Database::open();
  if (!database) {
    LogManager::addError(database.error(), "SetHealthGoals: the latest weight was not read");
    return;
  }
  // A reading of 0 is shown but does not set hasWeight.
  if (auto latest = WeightDataManager::shared().fetchLatestReading(false, **database)) {
    showWeight(latest->measurement(), unit);
    if (latest->measurement() > 0)
      dataModel.hasWeight = true;
  }
}

// The text is in kilograms for each segment; the segment picks the unit of display and the tracked
// action. An unknown segment shows 0 pounds.
void SetHealthGoals::convertTypedWeight(const std::string& text, int segment) {
  const double kilograms = decimalDoubleValue(text);
  switch (segment) {
    case 3:
      sgTrack("PERSONAL_DETAILS_WEIGHT_ST_ACTION", "PERSONAL_DETAILS");
      showWeight(kilograms, UnitType::stones);
      break;
    case 2:
      sgTrack("PERSONAL_DETAILS_WEIGHT_KG_ACTION", "PERSONAL_DETAILS");
      showWeight(kilograms, UnitType::kilogram);
      break;
    case 1:
      sgTrack("PERSONAL_DETAILS_WEIGHT_LBS_ACTION", "PERSONAL_DETAILS");
      showWeight(kilograms, UnitType::pound);
      break;
    default:
      showWeight(0, UnitType::pound);
  }
}

// Takes kilograms whatever the unit and converts for display, so a change of unit starts from the
// stored weight: 70 kg shows as 154.3 lb and the model keeps 70, where converting 154.3 back would
// give 69.99.
void SetHealthGoals::showWeight(double kilograms, UnitType unit) {
  platform::NumberFormatter formatter;
  formatter.setNumberStyle(platform::NumberFormatter::Style::decimal);
  formatter.setMaximumFractionDigits(unit == UnitType::kilogram ? 2 : 1);
  const std::string formatted = formatter.string(kilograms);
  // If formatting gives nothing, the fields and the model keep their earlier values together.
  if (formatted.empty())
    return;
  const float value = static_cast<float>(kilograms);
  if (unit == UnitType::pound) {
    if (weightPrimaryStackView)
      weightPrimaryStackView->setHidden(false);
    const double pounds =
        PersonalDetailsViewModel::roundedTo(goalform::kilogramsToPounds(value), 1);
    if (weightTextField)
      weightTextField->setText(goalform::plainText(pounds));
    dataModel.weightValue = kilograms;
  } else if (unit == UnitType::stones) {
    if (weightSecondaryStackView)
      weightSecondaryStackView->setHidden(false);
    // The conversion is called twice, with 1 for the stones and with 0 for the pounds beside them:
    // 71.67 kg is 158 lb, shown as 11 and 4. A value that cannot be formatted leaves its own field
    // unchanged.
    auto stones = decimalFormatted(goalform::plainText(PersonalDetailsViewModel::roundedTo(
        Util::conversionKgLbsStLb(Util::unitKilogram, Util::unitStone, 1, value), 1)));
    auto pounds = decimalFormatted(goalform::plainText(PersonalDetailsViewModel::roundedTo(
        Util::conversionKgLbsStLb(Util::unitKilogram, Util::unitStone, 0, value), 1)));
    if (weightStTextField && stones)
      weightStTextField->setText(*stones);
    if (weightLbTextField && pounds)
      weightLbTextField->setText(*pounds);
    dataModel.weightValue = kilograms;
  } else {
    if (weightPrimaryStackView)
      weightPrimaryStackView->setHidden(false);
    if (weightTextField)
      weightTextField->setText(formatted);
    // Kilograms take the value as displayed, at two decimals: 71.6676 is shown and kept as 71.67.
    // Pounds and stones keep the unrounded kilograms.
    dataModel.weightValue = sgReadBack(formatted);
  }
  updateWeightFieldUnits();
  // The number here is in kilograms, rounded to the formatter's one or two decimals, even when the
  // unit beside it is pounds or stones. The next validation goes by that unit.
  dataModel.weightMeasure = {sgReadBack(formatted), unit};
}

// --- Validation and saving

void SetHealthGoals::showError(const std::shared_ptr<ErrorView>& view, const std::string& message) {
  goalform::showFieldError(view, message);
}

// Answers flags: 0 to stay on the screen, kMayContinue alone when every field is empty, and
// kMayContinue with kSaved after a save. Pressure, steps and weight are checked in turn without
// stopping at the first error, so several messages can show at once; one of them prevents the
// whole save.
int SetHealthGoals::validateAndSaveGoals() {
  endEditing(true);
  // Judged from the model, but used below when one of the two fields has text, so a pressure left
  // empty does not hold the user back.
  const auto [pressureValid, pressureMessage] = goalViewModel.validateBloodPressure();
  bool entered = false;
  bool valid = true;
  if (sgHasText(systolicValue) || sgHasText(diastolicValue)) {
    entered = true;
    if (!pressureValid && pressureMessage) {
      showError(bloodpressureErrorView, *pressureMessage);
      valid = false;
    }
  }
  if (sgHasText(stepsValue)) {
    entered = true;
    if (auto message = GoalsViewModel::stepsErrorMessage(goalViewModel.stepsValue)) {
      showError(stepsErrorView, *message);
      valid = false;
    }
  }
  // Tells a failed save from refused input, both of which answer 0: continueTapped shows its alert
  // for the failed save.
  saveFailed = false;
  auto saved = [this] {
    saveFailed = !saveGoals();
    return saveFailed ? 0 : kMayContinue | kSaved;
  };
  if (sgHasText(weightTextField) || sgHasText(weightStTextField) || sgHasText(weightLbTextField)) {
    const UnitType unit = dataModel.weightMeasure.second;
    // Pounds are checked in pounds, kilograms and stones in kilograms: 70 kg in the model is
    // checked as about 154.3 when the unit is pounds.
    const double weight =
        unit == UnitType::pound
            ? goalform::kilogramsToPounds(static_cast<float>(dataModel.weightValue))
            : dataModel.weightValue;
    if (auto message = GoalsViewModel::weightGoalErrorMessage(unit, weight)) {
      showError(weightErrorView, *message);
      return 0;
    }
    return valid ? saved() : 0;
  }
  if (!entered)
    return kMayContinue;
  return valid ? saved() : 0;
}

// Writes the goals first and the profile after them. The profile is not touched if the goals fail,
// and a failure of either answers false.
bool SetHealthGoals::saveGoals() {
  const std::string email = UserProfileManager::currentUserEmail();
  auto stored = UserGoals::current(email);
  // Edits a detached copy, so goals this form does not show carry over and the stored record stays
  // unchanged until the save.
  UserGoals goals = stored ? UserGoals(stored->detachedCopy()) : UserGoals();
  // A pressure number the model lacks leaves the stored one alone; steps and weight are written
  // from the models every time.
  if (goalViewModel.systolicValue)
    goals.setSystolic(*goalViewModel.systolicValue);
  if (goalViewModel.diastolicValue)
    goals.setDiastolic(*goalViewModel.diastolicValue);
  goals.setSteps(goalViewModel.stepsValue);
  goals.setWeight(dataModel.weightValue);
  // A sleep goal the user has is kept; the default only fills a missing one.
  if (!stored || stored->sleepGoal() < 1)
    goals.setSleepGoal(GoalsViewModel::defaultSleepTarget().value_or(0));
  if (!UserProfileManager::saveUserGoals(std::move(goals)))
    return false;
  auto profile = UserProfile::fetch(email);
  UserProfile edited = profile ? UserProfile(profile->detachedCopy()) : UserProfile();
  // The goals get the full value, the profile a text of at most two decimals: 71.6676 is stored
  // there as "71.67". A weight that rounds to 0 stores the model's weight text instead, which is
  // empty after the single field was emptied.
  const double rounded = PersonalDetailsViewModel::roundedTo(dataModel.weightValue, 2);
  edited.setWeight(rounded == 0 ? dataModel.weightTextFieldString : shortestDecimalText(rounded));
  edited.setWeightUnit(dataModel.weightUnitValue);
  return UserProfileManager::saveUserProfile(edited).has_value();
}

// --- Screen

SetupHealthGoalViewController::SetupHealthGoalViewController() {
  declareOutlet("setGoalTableView", setGoalTableView);
}

void SetupHealthGoalViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  if (auto navigation = navigationController())
    navigation->setNavigationBarHidden(false, false);
  navigationItem().hidesBackButton = true;
  if (!setGoalTableView)
    return;
  auto me = std::static_pointer_cast<SetupHealthGoalViewController>(shared_from_this());
  setGoalTableView->setDataSource(std::static_pointer_cast<platform::ui::TableViewDataSource>(me));
  setGoalTableView->setDelegate(std::static_pointer_cast<platform::ui::TableViewDelegate>(me));
  setGoalTableView->separatorColor = platform::graphics::Color::clear();
  // The rows are the title, the form and a spacer: none is chosen by a tap.
  setGoalTableView->allowsSelection = false;
  // The nib's name is also the reuse identifier cellForRowAt asks for, so the two must change
  // together. The handler keeps its own copy of the name because it runs after the loop.
  for (const char* nib : {"SetGoalTitleCell", "SetHealthGoals"})
    setGoalTableView->registerCell(nib, [name = std::string(nib)] {
      return std::dynamic_pointer_cast<platform::ui::TableViewCell>(
          platform::ui::Storyboard::nibNamed(name)->instantiateNib(name, nullptr));
    });
  setGoalTableView->registerCellClass("SetupHealthGoalSpacer", "TableViewCell");
}

std::shared_ptr<platform::ui::TableViewCell> SetupHealthGoalViewController::cellForRowAt(
    platform::ui::TableView& table,
    platform::ui::IndexPath path) {
  if (path.row == 0)
    return table.dequeueReusableCell("SetGoalTitleCell", path);
  if (path.row == 1) {
    auto cell = std::dynamic_pointer_cast<SetHealthGoals>(
        table.dequeueReusableCell("SetHealthGoals", path));
    if (!cell)
      return std::make_shared<platform::ui::TableViewCell>();
    cell->selectWeightUnitSegment();
    // The buttons hold the screen weakly: the screen owns the table, the table its cells, and the
    // cells these functions, so strong pointers would close a cycle.
    std::weak_ptr<SetupHealthGoalViewController> weak =
        std::static_pointer_cast<SetupHealthGoalViewController>(shared_from_this());
    cell->continueButtonAction = [weak] {
      if (auto screen = weak.lock())
        screen->continueTapped();
    };
    cell->skipButtonAction = [weak] {
      if (auto screen = weak.lock())
        screen->skipTapped();
    };
    // Remembered for continueTapped, which validates through this cell and stops early without it.
    form_ = cell;
    return cell;
  }
  return std::make_shared<platform::ui::TableViewCell>();
}

double SetupHealthGoalViewController::heightForRowAt(platform::ui::TableView&,
                                                     platform::ui::IndexPath path) {
  return path.row == 0 ? 140 : path.row == 1 ? 650 : 30;
}

void SetupHealthGoalViewController::continueTapped() {
  sgTrack("SETUP_YOUR_HEALTH_GOALS_SAVE_ACTION");
  // Marked as visited before validation, so the mark stays even when the input is refused or the
  // save fails. skipTapped sets it too.
  platform::UserDefaults::standard()->setBool(true, kVisitedKey);
  auto cell = form();
  if (!cell)
    return;
  const int result = cell->validateAndSaveGoals();
  // Refused input already has its message in the form, so the alert is kept for a failed save.
  if (!(result & SetHealthGoals::kMayContinue)) {
    if (cell->saveFailed)
      showAlert(localized("def_something_went_wrong"));
    return;
  }
  // A form left empty may continue without kSaved, and then there is nothing new to synchronise.
  if (result & SetHealthGoals::kSaved)
    SynchronizationManager::shared().syncProfile();
  if (callBackFromTellUsAboutYourSelf)
    callBackFromTellUsAboutYourSelf();
}

// Leaves without validating or saving, so goals typed so far are not stored, and calls the same
// callback as continue.
void SetupHealthGoalViewController::skipTapped() {
  sgTrack("SETUP_YOUR_HEALTH_GOALS_SKIP_ACTION");
  platform::UserDefaults::standard()->setBool(true, kVisitedKey);
  if (callBackFromTellUsAboutYourSelf)
    callBackFromTellUsAboutYourSelf();
}

// The names of the two cells are the ones viewDidLoad loads their nibs by.
void registerSetupHealthGoalClasses() {
  auto& registry = platform::ui::ClassRegistry::shared();
  registry.registerClass<SetupHealthGoalViewController>("SetupHealthGoalViewController");
  registry.registerClass<SetHealthGoals>("SetHealthGoals");
  registry.registerClass<SetGoalTitleCell>("SetGoalTitleCell");
}

}  // namespace vantaline
