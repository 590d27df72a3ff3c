// The measurement groups of PersonalSettingsFieldsTableViewCell: height and stride with their
// feet-and-inch pickers or typed centimetres, weight typed in kilograms, pounds or stones and
// pounds, the unit switches, the range messages and the stride worked out from the height.
#include <charconv>

#include "account/PersonalSettingsFieldsTableViewCell.h"
#include "analytics/WQAnalytics.h"
#include "base/units/Util.h"
#include "data/UploadFields.h"
#include "platform/db/Database.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NumberFormatter.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/StackView.h"
#include "ui/ColorHelpers.h"
#include "ui/CustomCheckBox.h"
#include "ui/CustomSegmentedControl.h"
#include "ui/DecimalSeparator.h"
#include "ui/DefaultTextField.h"
#include "ui/ErrorView.h"
#include "ui/Localization.h"
#include "ui/TextValidation.h"
#include "ui/UnitConversions.h"
#include "ui/WQFonts.h"
#include "vitals/weight/WeightDataManager.h"

namespace vantaline {

namespace pdmeasure {

using platform::ui::PickerView;
using platform::ui::TextField;

// What a centimetre field's text is reduced to before it is read as a number.
constexpr const char* kCentimetreCharacters = "01234567890.,";

void track(const std::string& action) {
  WQAnalytics::shared().trackAction(action, "PERSONAL_DETAILS", {});
}

// Heights and strides taken from the wheels or a centimetre field pass through here, so the model
// holds them to two decimals.
double rounded2(double value) {
  return PersonalDetailsViewModel::roundedTo(value, 2);
}

// The shortest text of a 32-bit value ("66.68", not the 64-bit "66.68000030517578").
std::string floatText(float value) {
  // std::to_chars writes no terminating zero, so the string is built from the start of the buffer
  // to the returned end. The shortest text of a float fits easily in 32 characters.
  char buffer[32];
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return error == std::errc() ? std::string(buffer, end) : "0";
}

// That text read back as a double: 170.55 typed stays 170.55.
double widened(float value) {
  return decimalDoubleValue(floatText(value));
}

// A typed number as the number rule reads it ("." or "," as decimal mark), in single precision;
// 0 when the text is no number.
float typedValue(const std::string& text) {
  return static_cast<float>(optionalDecimalDoubleValue(text).value_or(0));
}

// Whole numbers lose their decimal part: "150.0" becomes "150", while "150.5" stays as it is.
std::string plainText(double value) {
  std::string text = shortestDecimalText(value);
  // The length test comes first because size() - 2 would wrap round for a text shorter than two
  // characters.
  if (text.size() > 2 && text.compare(text.size() - 2, 2, ".0") == 0)
    text.erase(text.size() - 2);
  return text;
}

// Expects a text with a dot as its decimal mark. Where the current separator is a comma, "172.5"
// becomes "172,5"; elsewhere the text is returned unchanged.
std::string localeDecimal(std::string text) {
  if (currentDecimalSeparator().find(',') != std::string::npos)
    for (char& c : text)
      if (c == '.')
        c = ',';
  return text;
}

// The field's text with the range replaced; empty when the range does not fit.
std::string textAfterReplacing(platform::ui::TextRange range,
                               const std::string& replacement,
                               const std::string& text) {
  // Written as a subtraction so that a very large location and length cannot overflow when added
  // and slip past the test.
  if (range.location > text.size() || range.length > text.size() - range.location)
    return "";
  std::string candidate = text;
  candidate.replace(range.location, range.length, replacement);
  return candidate;
}

float poundsToKilograms(float pounds) {
  return Util::conversionKgLbsStLb(Util::unitPound, Util::unitKilogram, 0, pounds);
}

// Each item carries the limits of its list, so the row sought is the one whose value equals its
// own minimum or maximum. Returns -1 when no item does, as with an empty list, and callers must
// test for that before indexing.
int firstIndex(const std::vector<MetricItem>& list, bool minimum) {
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].value == (minimum ? list[i].minValue : list[i].maxValue))
      return static_cast<int>(i);
  return -1;
}

// A wheel works with row positions, the model with values, and the two differ as soon as a list
// does not start at 0: in a list starting at 3 the value 5 is row 2. Returns -1 when the value is
// not offered.
int indexOfValue(const std::vector<MetricItem>& list, int value) {
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].value == value)
      return static_cast<int>(i);
  return -1;
}

}  // namespace pdmeasure

std::string PersonalSettingsFieldsTableViewCell::heightUnitText() const {
  return dataModel && dataModel->isHeightCentimeter ? "cms" : "feet";
}

std::string PersonalSettingsFieldsTableViewCell::strideUnitText() const {
  return dataModel && dataModel->isStrideCentimeter ? "cms" : "feet";
}

// --- Picker rows

void PersonalSettingsFieldsTableViewCell::didSelectRow(platform::ui::PickerView& picker,
                                                       int row,
                                                       int component) {
  // The age-group wheel is served before the model is tested because it needs only the list of
  // options. A row outside that list is ignored.
  if (&picker == ageGroupPickerView.get()) {
    auto options = ageGroupOptions();
    if (row >= 0 && static_cast<size_t>(row) < options.size())
      selectAgeGroup(options[static_cast<size_t>(row)]);
    return;
  }
  if (!dataModel)
    return;
  auto& model = *dataModel;
  if (&picker == stridePickerView.get()) {
    // Component 0 is the feet column; anything else is treated as the inch column. A row the model
    // has no item for leaves the earlier selection in place.
    if (component == 0) {
      if (auto item = model.feetItem(row, true)) {
        model.selectedStrideFeet = item;
        if (strideFeetTextField)
          strideFeetTextField->setText(item->display);
        model.hasStride = true;
      }
    } else if (auto item = model.inchItem(row, true)) {
      model.selectedStrideInch = item;
    }
    model.isStrideSetOnce = true;
    // The message belonged to the previous value, and strideHasError would otherwise go on
    // blocking the unit switch in onToggleValueChanged.
    strideHasError = false;
    hideError(strideErrorView);
    // When the inch column is turned before any feet are chosen there is nothing to dereference
    // below, so a default item takes the place of the feet.
    if (!model.selectedStrideFeet)
      model.selectedStrideFeet = MetricItem();
    // This must come before the commit: it may move the inch into the range allowed for these
    // feet, and the centimetres have to be worked out from the corrected inch. It also ends
    // auto-calculation, as the stride is now chosen by hand.
    showSelectedInch(picker, *model.selectedStrideFeet);
    commitStrideFromPicker();
    updateSaveButtonState();
    return;
  }
  // From here on the wheel is the height wheel. Unlike the stride, no default feet are put in:
  // turning the inch column first only records the inch, and no height is stored until both parts
  // are chosen.
  if (component == 0) {
    if (auto item = model.feetItem(row, false)) {
      model.selectedHeightFeet = item;
      if (heightFeetTextField)
        heightFeetTextField->setText(item->display);
      model.hasHeight = true;
    }
  } else if (auto item = model.inchItem(row, false)) {
    model.selectedHeightInch = item;
  }
  heightHasError = false;
  hideError(heightErrorView);
  if (model.selectedHeightFeet)
    showSelectedInch(picker, *model.selectedHeightFeet);
  if (model.selectedHeightFeet && model.selectedHeightInch) {
    commitHeightFromPicker();
    updateSaveButtonState();
  }
}

// The caller must have made sure that dataModel is set. Does nothing until both feet and inch are
// chosen, then stores the height in centimetres: 5 ft 7 in is 67 inches of 2.54 cm, so 170.18.
// Because the stride may depend on the height, it is recalculated straight away.
void PersonalSettingsFieldsTableViewCell::commitHeightFromPicker() {
  auto& model = *dataModel;
  if (!model.selectedHeightFeet || !model.selectedHeightInch)
    return;
  model.heightValue = pdmeasure::rounded2(PersonalDetailsViewModel::centimetres(
      model.selectedHeightFeet->value, model.selectedHeightInch->value));
  autoCalculateStride(model.heightValue);
}

// The counterpart of commitHeightFromPicker, with the same precondition on dataModel. Nothing is
// derived from the stride, so storing it is the last step.
void PersonalSettingsFieldsTableViewCell::commitStrideFromPicker() {
  auto& model = *dataModel;
  if (!model.selectedStrideFeet || !model.selectedStrideInch)
    return;
  model.strideValue = pdmeasure::rounded2(PersonalDetailsViewModel::centimetres(
      model.selectedStrideFeet->value, model.selectedStrideInch->value));
}

// The lowest and highest feet allow only part of the inch column. If the inch items have a minimum
// of 8 and the lowest feet are chosen with the inch wheel on the row of 4, the wheel moves to the
// row of 8 and 8 becomes the selected inch. At the highest feet the same happens downwards from
// the maximum. For the feet in between, every inch is allowed and the wheel stays put.
void PersonalSettingsFieldsTableViewCell::clampInchSelection(platform::ui::PickerView& picker,
                                                             const MetricItem& feet) {
  if (!dataModel)
    return;
  auto& model = *dataModel;
  const bool stride = &picker == stridePickerView.get();
  const auto& inches = stride ? model.strideInchSource : model.heightInchSource;
  auto& selectedInch = stride ? model.selectedStrideInch : model.selectedHeightInch;
  const int selectedRow = picker.selectedRowInComponent(1);
  if (feet.value == feet.minValue) {
    const int lowest = pdmeasure::firstIndex(inches, true);
    if (lowest >= 0 && selectedRow < lowest) {
      picker.selectRow(lowest, 1, true);
      selectedInch = inches[static_cast<size_t>(lowest)];
    }
  }
  if (feet.value == feet.maxValue) {
    const int highest = pdmeasure::firstIndex(inches, false);
    if (highest >= 0 && selectedRow > highest) {
      picker.selectRow(highest, 1, true);
      selectedInch = inches[static_cast<size_t>(highest)];
    }
  }
  // A stride with feet but no inch gets the first inch on offer, so that commitStrideFromPicker
  // has both parts. It comes after the limits so that an inch chosen there is kept. The height has
  // no such default.
  if (stride && !model.selectedStrideInch && !model.strideInchSource.empty())
    model.selectedStrideInch = model.strideInchSource.front();
}

// The inch is brought into range first, so the box shows the corrected inch and not the one the
// wheel stopped at. dataModel must be set: the guard inside clampInchSelection does not protect
// the lines that follow here.
void PersonalSettingsFieldsTableViewCell::showSelectedInch(platform::ui::PickerView& picker,
                                                           const MetricItem& feet) {
  clampInchSelection(picker, feet);
  const bool stride = &picker == stridePickerView.get();
  const auto& selectedInch = stride ? dataModel->selectedStrideInch : dataModel->selectedHeightInch;
  const auto& field = stride ? strideInchTextField : heightInchTextField;
  if (selectedInch && field)
    field->setText(selectedInch->display);
  // Showing a stride inch this way counts as choosing the stride by hand, so a later change of
  // height no longer overwrites it. Code that shows a calculated stride must go through
  // showSelection instead.
  if (stride)
    uncheckAutoCalculate(true);
}

// Turns both columns to the model's selection. A part that is not chosen, or whose value is not in
// the list, leaves its column where it stands. Requires dataModel.
void PersonalSettingsFieldsTableViewCell::selectPickerRows(platform::ui::PickerView& picker) {
  const bool stride = &picker == stridePickerView.get();
  auto& model = *dataModel;
  const auto& feet = stride ? model.selectedStrideFeet : model.selectedHeightFeet;
  const auto& inch = stride ? model.selectedStrideInch : model.selectedHeightInch;
  if (feet) {
    const int row = pdmeasure::indexOfValue(
        stride ? model.strideFeetSource : model.heightFeetSource, feet->value);
    if (row >= 0)
      picker.selectRow(row, 0, true);
  }
  if (inch) {
    const int row = pdmeasure::indexOfValue(
        stride ? model.strideInchSource : model.heightInchSource, inch->value);
    if (row >= 0)
      picker.selectRow(row, 1, true);
  }
}

void PersonalSettingsFieldsTableViewCell::showSelection(const platform::ui::PickerView* picker) {
  if (!dataModel)
    return;
  auto& model = *dataModel;
  if (!picker) {
    // The boxes are filled only from a complete date; with any part missing they keep what they
    // show.
    if (!model.selectedMonth || !model.selectedDate || !model.selectedYear)
      return;
    // The stored date in the form the wheel writes: two digits ("05").
    const std::vector<std::pair<std::shared_ptr<platform::ui::TextField>, int>> parts{
        {monthTextField, *model.selectedMonth},
        {dateTextField, *model.selectedDate},
        {yearTextField, *model.selectedYear}};
    for (const auto& [field, value] : parts)
      if (field)
        field->setText(pdcell::twoDigits(value));
    model.hasDateOfBirth = true;
    // makeDate may give no date for the three numbers. The wheel then stays where it was, although
    // the boxes already show the stored parts.
    if (dateOfBirthPickerView)
      if (auto date = makeDate(*model.selectedMonth, *model.selectedDate, *model.selectedYear))
        dateOfBirthPickerView->setDate(*date);
    refreshGenderButtons();
    return;
  }
  const bool stride = picker == stridePickerView.get();
  const auto& feet = stride ? model.selectedStrideFeet : model.selectedHeightFeet;
  const auto& inch = stride ? model.selectedStrideInch : model.selectedHeightInch;
  // Both parts are needed, so the two boxes are never filled from half a selection, and the
  // has-value flag below is not set for one.
  if (!feet || !inch)
    return;
  const auto& feetField = stride ? strideFeetTextField : heightFeetTextField;
  const auto& inchField = stride ? strideInchTextField : heightInchTextField;
  if (feetField)
    feetField->setText(feet->display);
  if (inchField)
    inchField->setText(inch->display);
  (stride ? model.hasStride : model.hasHeight) = true;
  selectPickerRows(*(stride ? stridePickerView : heightPickerView));
}

void PersonalSettingsFieldsTableViewCell::toggleHeightPicker() {
  if (!dataModel || !heightPickerView)
    return;
  auto& model = *dataModel;
  // Opening copies the model's selection to the boxes and the wheel before the wheel appears, so
  // it does not show at stale rows. Closing goes the other way: it takes the final selection,
  // corrects the inch and hides the wheel.
  if (heightPickerView->isHidden()) {
    showSelection(heightPickerView.get());
    showPicker(heightPickerView);
  } else {
    if (model.selectedHeightFeet && heightFeetTextField)
      heightFeetTextField->setText(model.selectedHeightFeet->display);
    if (model.selectedHeightInch && heightInchTextField)
      heightInchTextField->setText(model.selectedHeightInch->display);
    // Writes the inch box a second time on purpose: if the inch had to be moved into range, this
    // replaces the text set just above.
    if (model.selectedHeightFeet)
      showSelectedInch(*heightPickerView, *model.selectedHeightFeet);
    model.hasHeight = true;
    heightPickerView->setHidden(true);
  }
  // Runs after opening as well as after closing, so the stored height is that of the chosen feet
  // and inch from the first tap on, and an auto-calculated stride follows it. The 1 is the
  // feet-and-inch segment.
  if (model.selectedHeightFeet && model.selectedHeightInch) {
    commitHeightFromPicker();
    applyHeightAccessibilityOrder(1);
  }
}

void PersonalSettingsFieldsTableViewCell::toggleStridePicker() {
  if (!dataModel || !stridePickerView)
    return;
  auto& model = *dataModel;
  if (stridePickerView->isHidden()) {
    showSelection(stridePickerView.get());
    showPicker(stridePickerView);
  } else {
    if (model.selectedStrideFeet) {
      if (strideFeetTextField)
        strideFeetTextField->setText(model.selectedStrideFeet->display);
      // The inch box is written after this call because the call may change the inch or supply the
      // first one. It also unticks auto-calculation, so closing the stride wheel with feet chosen
      // makes the stride a manual one.
      showSelectedInch(*stridePickerView, *model.selectedStrideFeet);
    }
    if (model.selectedStrideInch && strideInchTextField)
      strideInchTextField->setText(model.selectedStrideInch->display);
    model.hasStride = true;
    stridePickerView->setHidden(true);
  }
  if (model.selectedStrideFeet && model.selectedStrideInch) {
    commitStrideFromPicker();
    applyStrideAccessibilityOrder(1);
  }
}

// Changes only the selection in the model: boxes, wheels and the stored centimetres stay as they
// are until showSelection or a commit is called. If the model has no items for the length, the
// earlier selection remains, whereas autoCalculateStride clears it in that case.
void PersonalSettingsFieldsTableViewCell::selectFeetAndInch(double centimetres, bool stride) {
  if (!dataModel)
    return;
  auto items = dataModel->metricItems(PersonalDetailsViewModel::feetAndInches(centimetres), stride);
  if (!items)
    return;
  (stride ? dataModel->selectedStrideFeet : dataModel->selectedHeightFeet) = items->first;
  (stride ? dataModel->selectedStrideInch : dataModel->selectedHeightInch) = items->second;
}

// --- Typed input

bool PersonalSettingsFieldsTableViewCell::textFieldShouldChangeCharactersIn(
    platform::ui::TextField& field,
    platform::ui::TextRange range,
    const std::string& replacement) {
  // The field still holds its old text while it asks, so everything below that concerns the new
  // value must use the candidate and not field.text().
  const std::string candidate = pdmeasure::textAfterReplacing(range, replacement, field.text());
  // Centimetres and kilograms may have two decimals, pounds and stones one: "70.25" passes as
  // kilograms but not as pounds.
  int places = 2;
  if (&field == weightTextField.get())
    places = dataModel && dataModel->weightUnitValue == "kg" ? 2 : 1;
  else if (&field == weightStTextField.get() || &field == weightLbTextField.get())
    places = 1;
  // A deletion is let through without the number test; otherwise the user could get stuck when the
  // text left over, such as ",5" after deleting the 1 of "1,5", is not a valid number by itself.
  const bool accepted =
      replacement.empty() || PersonalDetailsViewModel::isValidNumber(candidate, places);
  // The model follows only text the field takes: a refused keystroke leaves both as they were.
  if (accepted && dataModel) {
    takeTypedValue(field, candidate);
    // The has-value flags are taken from the candidate, since updateHasValueFlags would read the
    // text from before the keystroke.
    auto& model = *dataModel;
    if (&field == heightCmsTextField.get())
      model.hasHeight = !candidate.empty();
    else if (&field == strideCmsTextField.get())
      model.hasStride = !candidate.empty();
    else if (&field == weightTextField.get())
      model.hasWeight = !candidate.empty();
    refreshLayout();
  } else {
    // After a refusal the field keeps its text, so here the flags can be read from the field
    // itself.
    updateHasValueFlags(field);
  }
  return accepted;
}

// Called only for accepted text and with dataModel set. Each branch brings the typed unit to the
// one the model keeps, centimetres or kilograms, and also stores a text for the field. A field
// that matches no branch changes nothing.
void PersonalSettingsFieldsTableViewCell::takeTypedValue(platform::ui::TextField& field,
                                                         const std::string& candidate) {
  auto& model = *dataModel;
  const float value = pdmeasure::typedValue(candidate);
  // Both boxes are first summed in pounds, then converted once: 11 st 4 lb is 154 + 4 = 158 lb,
  // about 71.67 kg.
  auto kilogramsOf = [](float stones, float pounds) {
    return pdmeasure::poundsToKilograms(Util::conversionStLbs(stones) + pounds);
  };
  // Reads the box that is not being edited, whose own text is current. An empty or unreadable box
  // counts as 0.
  auto strictNumber = [](const std::shared_ptr<SuffixTextField>& other) {
    return other ? static_cast<float>(optionalDecimalDoubleValue(other->text()).value_or(0)) : 0.f;
  };
  if (&field == heightCmsTextField.get()) {
    model.heightValue = pdmeasure::rounded2(pdmeasure::widened(value));
    // Whether a height is entered is told from the candidate. The overload without the flag would
    // look at the field, which still holds the old text, and would miss the first digit typed or
    // the last one deleted.
    autoCalculateStride(model.heightValue, !candidate.empty());
    model.heightTextFieldString = candidate;
  } else if (&field == strideCmsTextField.get()) {
    model.strideValue = pdmeasure::rounded2(pdmeasure::widened(value));
    // Typing a stride makes it a manual one. Without this, the next change of height would
    // overwrite what was typed.
    uncheckAutoCalculate(true);
    model.strideTextFieldString = candidate;
  } else if (&field == weightTextField.get()) {
    // The weight is kept in kilograms whatever the unit: 154.3 typed as pounds is stored as about
    // 69.99. The text stored beside it stays as typed.
    model.weightValue = pdmeasure::widened(
        model.weightUnitValue == "kg" ? value : pdmeasure::poundsToKilograms(value));
    model.weightTextFieldString = candidate;
    updateWeightUnitDisplay();
  } else if (const auto other = &field == weightStTextField.get()   ? weightLbTextField
                                : &field == weightLbTextField.get() ? weightStTextField
                                                                    : nullptr;
             other && candidate.empty() && other->text().empty()) {
    // Both stones and pounds emptied: no weight, as an emptied weight field.
    model.weightValue = 0;
    model.weightTextFieldString = "";
    model.hasWeight = false;
    updateWeightUnitDisplay();
  } else if (&field == weightStTextField.get()) {
    // Also reached when the stones box is emptied while the pounds box still has text: the stones
    // then count as 0, so 150 lb alone gives about 68.04 kg.
    const float kilograms = kilogramsOf(value, strictNumber(weightLbTextField));
    model.weightValue = pdmeasure::widened(kilograms);
    // Two boxes make up one weight, so the stored text is the combined weight in kilograms and not
    // the text of either box.
    model.weightTextFieldString = pdmeasure::floatText(kilograms);
    model.hasWeight = true;
    updateWeightUnitDisplay();
  } else if (&field == weightLbTextField.get()) {
    const float kilograms = kilogramsOf(strictNumber(weightStTextField), value);
    model.weightValue = pdmeasure::widened(kilograms);
    model.weightTextFieldString = pdmeasure::floatText(kilograms);
    model.hasWeight = true;
    updateWeightUnitDisplay();
  }
}

// Reads the field's current text, so it suits a refused keystroke or the end of editing but not a
// keystroke being accepted. The stones and pounds boxes are not handled here; takeTypedValue sets
// hasWeight for them.
void PersonalSettingsFieldsTableViewCell::updateHasValueFlags(platform::ui::TextField& field) {
  if (dataModel) {
    if (&field == heightCmsTextField.get())
      dataModel->hasHeight = !field.text().empty();
    else if (&field == strideCmsTextField.get())
      dataModel->hasStride = !field.text().empty();
    else if (&field == weightTextField.get())
      dataModel->hasWeight = !field.text().empty();
  }
  refreshLayout();
}

void PersonalSettingsFieldsTableViewCell::readEndedCentimetres(platform::ui::TextField& field,
                                                               bool stride) {
  const std::string digits = filterCharacters(field.text(), pdmeasure::kCentimetreCharacters);
  if (digits != field.text())
    field.setText(digits);
  // Goes through single precision and its shortest text, as a keystroke does, so ending the edit
  // gives the same number as typing it. A text that is no number gives 0.
  const double value = pdmeasure::rounded2(pdmeasure::widened(pdmeasure::typedValue(digits)));
  auto& model = *dataModel;
  if (stride) {
    // Unlike a keystroke, ending the edit does not untick auto-calculation, so passing through the
    // stride field without typing leaves it on.
    model.strideValue = value;
    model.strideTextFieldString = digits;
  } else {
    model.heightValue = value;
    model.heightTextFieldString = digits;
    autoCalculateStride(value, !digits.empty());
  }
}

void PersonalSettingsFieldsTableViewCell::textFieldDidEndEditing(platform::ui::TextField& field) {
  // An empty field is not read here: the deletion that emptied it has already passed through
  // takeTypedValue.
  if (dataModel && !field.text().empty()) {
    if (&field == heightCmsTextField.get())
      readEndedCentimetres(field, false);
    else if (&field == strideCmsTextField.get())
      readEndedCentimetres(field, true);
  }
  // Must follow the reading above, which may strip characters and even leave the field empty. For
  // the same reason the text is tested for emptiness again below.
  updateHasValueFlags(field);
  if (!field.text().empty() && dataModel) {
    auto& model = *dataModel;
    bool validated = true;
    if (&field == heightCmsTextField.get()) {
      auto message = model.heightErrorMessage(model.heightValue, heightUnitText());
      heightHasError = message.has_value();
      showError(heightErrorView, message);
      // The height just read has also changed the calculated stride, so the stride's range has to
      // be checked along with it.
      if (model.isAutocalculate)
        validateStride();
    } else if (&field == weightTextField.get()) {
      showError(weightErrorView,
                model.weightErrorMessage(model.weightValue, model.weightMeasure.second));
    } else if (&field == strideCmsTextField.get()) {
      validateStride();
    } else {
      validated = false;
    }
    // updateHasValueFlags has already refreshed the layout once. It is done again here because an
    // error message may have appeared or gone since, which changes the height of the row.
    if (validated || isDateField(field))
      refreshLayout();
  }
  activeField = nullptr;
}

// --- Height and stride units

void PersonalSettingsFieldsTableViewCell::heightUnitChanged(int segment) {
  lengthUnitChanged(false, segment);
}

void PersonalSettingsFieldsTableViewCell::strideUnitChanged(int segment) {
  lengthUnitChanged(true, segment);
}

// Segment 2 is centimetres, 1 feet and inches; the height and the stride switch alike.
void PersonalSettingsFieldsTableViewCell::lengthUnitChanged(bool stride, int segment) {
  if (!dataModel || (segment != 1 && segment != 2))
    return;
  // The flag is set before switching because switchToFeetAndInches and switchToCentimetres read it
  // to decide which of the two stacks is visible.
  const bool centimetres = segment == 2;
  (stride ? dataModel->isStrideCentimeter : dataModel->isHeightCentimeter) = centimetres;
  if (!centimetres) {
    switchToFeetAndInches(stride);
    return;
  }
  // Fills the field from the model first, so that the spoken value below is built from the new
  // text.
  switchToCentimetres(stride);
  if (auto field = stride ? strideCmsTextField : heightCmsTextField)
    field->accessibilityValue = field->text() + " " + localized("def_cm");
}

void PersonalSettingsFieldsTableViewCell::switchToCentimetres(bool stride) {
  const bool centimetres = stride ? dataModel->isStrideCentimeter : dataModel->isHeightCentimeter;
  if (auto picker = stride ? stridePickerView : heightPickerView)
    picker->setHidden(true);
  if (auto primary = stride ? stridePrimaryStackView : heightPrimaryStackView)
    primary->setHidden(centimetres);
  if (auto secondary = stride ? strideSecondaryStackView : heightSecondaryStackView)
    secondary->setHidden(!centimetres);
  fillCentimetreField(stride);
  updateSaveButtonState();
}

void PersonalSettingsFieldsTableViewCell::fillCentimetreField(bool stride) {
  auto field = stride ? strideCmsTextField : heightCmsTextField;
  if (!field)
    return;
  const double value = stride ? dataModel->strideValue : dataModel->heightValue;
  // A value of 0 means nothing has been entered and is shown as an empty field, not as "0".
  field->setText(value > 0 ? pdmeasure::localeDecimal(shortestDecimalText(value)) : "");
  field->setNeedsDisplay();
}

void PersonalSettingsFieldsTableViewCell::switchToFeetAndInches(bool stride) {
  auto field = stride ? strideCmsTextField : heightCmsTextField;
  // The feet and inch are derived from the text in the centimetre field; an empty field leaves the
  // earlier selection. The stored centimetres are not recalculated from them, so 170 is not turned
  // into 170.18 by showing it as 5 ft 7 in.
  if (field && !field->text().empty())
    selectFeetAndInch(
        decimalDoubleValue(filterCharacters(field->text(), pdmeasure::kCentimetreCharacters)),
        stride);
  if ((stride ? dataModel->strideValue : dataModel->heightValue) != 0)
    showSelection((stride ? stridePickerView : heightPickerView).get());
  const bool centimetres = stride ? dataModel->isStrideCentimeter : dataModel->isHeightCentimeter;
  if (auto primary = stride ? stridePrimaryStackView : heightPrimaryStackView)
    primary->setHidden(centimetres);
  if (auto secondary = stride ? strideSecondaryStackView : heightSecondaryStackView)
    secondary->setHidden(!centimetres);
  if (field)
    field->resignFirstResponder();
}

// The control has already moved to the tapped segment when its handler runs. When the switch is
// refused, this puts it back to the unit the model still has. Refusals caused by the stride end
// here too, since height and stride change units together.
void PersonalSettingsFieldsTableViewCell::revertHeightSegment() {
  if (!heightSegmentedControl || !dataModel)
    return;
  heightSegmentedControl->setSelectedIndex(dataModel->isHeightCentimeter ? 2 : 1);
  heightSegmentedControl->updateView();
}

// A switch is refused while the value entered is out of range: the message is shown and the
// control goes back. For lengths, isStride decides whether the stride or the height is checked
// first, but a standing error on the other one blocks the switch as well, because both change unit
// together.
void PersonalSettingsFieldsTableViewCell::onToggleValueChanged(CustomSegmentedControl& control) {
  if (!dataModel)
    return;
  auto& model = *dataModel;
  const int segment = static_cast<int>(control.selectedSegmentIndex);
  if (&control == weightSegmentedControl.get()) {
    auto message = model.weightErrorMessage(model.weightValue, model.weightMeasure.second);
    const bool hasText = weightTextField && !weightTextField->text().empty();
    // An out-of-range weight blocks the switch only when the field has text; with an empty field
    // the unit can be changed freely.
    if (message && hasText) {
      showError(weightErrorView, message);
      updateWeightSegmentFromModel();
    } else {
      hideError(weightErrorView);
      if (weightTextField) {
        std::string text = weightTextField->text();
        // Keeps what stands before the first space: "70 kg" becomes "70". A text without a space
        // is kept whole, as find then returns npos.
        weightTextField->setText(text.substr(0, text.find(' ')));
        weightTextField->becomeFirstResponder();
      }
      applyWeightSegment(segment, weightTextField && !weightTextField->text().empty());
      for (const auto& picker : {heightPickerView, stridePickerView})
        if (picker)
          picker->setHidden(true);
      // The stacks are set here too because applyWeightSegment can return without showing a
      // weight, when the database does not open or has no reading. Segment 3, stones, is the one
      // with two boxes.
      if (weightPrimaryStackView)
        weightPrimaryStackView->setHidden(segment == 3);
      if (weightSecondaryStackView)
        weightSecondaryStackView->setHidden(segment != 3);
    }
    refreshLayout();
    return;
  }
  if (isStride) {
    auto message = model.strideErrorMessage(model.strideValue, strideUnitText());
    // Only typed centimetres can block the switch; a stride shown in feet and inches or an empty
    // field lets it through.
    if (message && model.isStrideCentimeter && strideCmsTextField &&
        !strideCmsTextField->text().empty()) {
      showError(strideErrorView, message);
      strideHasError = true;
      revertHeightSegment();
    } else {
      strideHasError = false;
      hideError(strideErrorView);
      if (heightHasError) {
        revertHeightSegment();
      } else {
        strideUnitChanged(segment);
        // The user was last in the stride field, so entry continues there: with the keyboard for
        // centimetres, with the wheel for feet and inches.
        if (segment == 2) {
          if (strideCmsTextField)
            strideCmsTextField->becomeFirstResponder();
        } else {
          showPicker(stridePickerView);
        }
        heightUnitChanged(segment);
        applyHeightAccessibilityOrder(segment);
        applyStrideAccessibilityOrder(segment);
      }
    }
  } else {
    auto message = model.heightErrorMessage(model.heightValue, heightUnitText());
    if (message && model.isHeightCentimeter && heightCmsTextField &&
        !heightCmsTextField->text().empty()) {
      heightHasError = true;
      showError(heightErrorView, message);
      revertHeightSegment();
    } else {
      heightHasError = false;
      hideError(heightErrorView);
      if (strideHasError) {
        revertHeightSegment();
      } else {
        pdmeasure::track(segment == 2 ? "YOUR_PERSONAL_DETAIL_HEIGHT_CM_ACTION"
                                      : "YOUR_PERSONAL_DETAIL_HEIGHT_FEET_ACTION");
        heightUnitChanged(segment);
        applyHeightAccessibilityOrder(segment);
        applyStrideAccessibilityOrder(segment);
        if (heightPickerView)
          heightPickerView->setHidden(true);
        hideError(strideErrorView);
        strideHasError = false;
        strideUnitChanged(segment);
        // Comes last because strideUnitChanged has just filled the stride from its old value. With
        // auto-calculation on, the calculated stride replaces it in the new unit.
        autoCalculateStride(model.heightValue);
      }
    }
  }
  refreshLayout();
}

// --- Weight

void PersonalSettingsFieldsTableViewCell::updateWeightSegmentFromModel() {
  if (!weightSegmentedControl || !dataModel)
    return;
  const std::string& unit = dataModel->weightUnitValue;
  // The same numbering as in applyWeightSegment: 2 is kilograms, 3 stones, and any other unit
  // falls to 1, pounds.
  weightSegmentedControl->setSelectedIndex(unit == "kg" ? 2 : unit == "st" ? 3 : 1);
  weightSegmentedControl->updateView();
}

// The weight to show comes from the first source that has one: the model when the field has text,
// the model's weight above 0 when the field is empty, then the latest stored reading. If none
// gives a weight, the boxes are left as they are.
void PersonalSettingsFieldsTableViewCell::applyWeightSegment(int segment, bool hasText) {
  if (!dataModel)
    return;
  const std::string label = dataModel->selectWeightUnit(segment);
  if (weightTextField)
    weightTextField->attributedPlaceholder = platform::graphics::AttributedString(
        label, {fontNamed("Lato-Light", 15), colorFromHexString("#53627C", 1)});
  if (hasText) {
    // Passes the model's kilograms and not the field's text, which is still in the previous unit.
    weightUnitChanged(shortestDecimalText(dataModel->weightValue), segment);
    return;
  }
  const UnitType unit = segment == 1   ? UnitType::pound
                        : segment == 3 ? UnitType::stones
                                       : UnitType::kilogram;
  if (dataModel->weightValue > 0) {
    showWeight(dataModel->weightValue, unit);
    return;
  }
  auto database = platform::db::Database::open();
  if (!database || !*database) {
    platform::Log::write(platform::LogLevel::Error, "PersonalSettingsFieldsTableViewCell",
                         "The latest weight was not read: the database did not open");
    return;
  }
  if (auto latest = WeightDataManager::shared().fetchLatestReading(true, **database)) {
    // showWeight also stores the reading in the model as the current weight. A reading of 0 is
    // shown but does not count as an entered weight, hence the test below.
    showWeight(latest->measurement(), unit);
    if (latest->measurement() > 0)
      dataModel->hasWeight = true;
  }
}

// The text is a weight in kilograms whatever the segment; the segment only chooses the unit it is
// shown in. An unknown segment shows 0 pounds and records no action.
void PersonalSettingsFieldsTableViewCell::weightUnitChanged(const std::string& text, int segment) {
  const double kilograms = decimalDoubleValue(text);
  switch (segment) {
    case 3:
      pdmeasure::track("PERSONAL_DETAILS_WEIGHT_ST_ACTION");
      showWeight(kilograms, UnitType::stones);
      break;
    case 2:
      pdmeasure::track("PERSONAL_DETAILS_WEIGHT_KG_ACTION");
      showWeight(kilograms, UnitType::kilogram);
      break;
    case 1:
      pdmeasure::track("PERSONAL_DETAILS_WEIGHT_LBS_ACTION");
      showWeight(kilograms, UnitType::pound);
      break;
    default:
      showWeight(0, UnitType::pound);
  }
}

// Takes kilograms and both shows and stores them. In kilograms the model gets the rounded number
// on display, so 70.126 becomes 70.13. In pounds or stones it keeps the unrounded kilograms and
// only the boxes are rounded: 70.126 stays and 154.6 lb is shown, so switching units back and
// forth does not pile up rounding.
void PersonalSettingsFieldsTableViewCell::showWeight(double kilograms, UnitType unit) {
  if (!dataModel)
    return;
  platform::NumberFormatter formatter;
  formatter.setNumberStyle(platform::NumberFormatter::Style::decimal);
  formatter.setMaximumFractionDigits(unit == UnitType::kilogram ? 2 : 1);
  const std::string formatted = formatter.string(kilograms);
  if (formatted.empty())
    return;
  // The formatter may write a decimal comma, so "70,13" is turned into "70.13" before it is read
  // as a number.
  auto readBack = [](std::string text) {
    for (char& c : text)
      if (c == ',')
        c = '.';
    return decimalDoubleValue(text);
  };
  const float value = static_cast<float>(kilograms);
  auto show = [](const std::shared_ptr<platform::ui::StackView>& view, bool shown) {
    if (view)
      view->setHidden(!shown);
  };
  if (unit == UnitType::pound) {
    show(weightPrimaryStackView, true);
    show(weightSecondaryStackView, false);
    const double pounds = PersonalDetailsViewModel::roundedTo(
        Util::conversionKgLbsStLb(Util::unitKilogram, Util::unitPound, 0, value), 1);
    if (weightTextField)
      weightTextField->setText(pdmeasure::plainText(pounds));
    dataModel->weightValue = kilograms;
  } else if (unit == UnitType::stones) {
    // The third argument chooses the part of the result: 1 for the stones box, 0 for the pounds
    // box.
    auto stones = decimalFormatted(pdmeasure::plainText(PersonalDetailsViewModel::roundedTo(
        Util::conversionKgLbsStLb(Util::unitKilogram, Util::unitStone, 1, value), 1)));
    auto pounds = decimalFormatted(pdmeasure::plainText(PersonalDetailsViewModel::roundedTo(
        Util::conversionKgLbsStLb(Util::unitKilogram, Util::unitStone, 0, value), 1)));
    // Both texts must exist before anything is touched, so a failed conversion leaves the boxes,
    // the stacks and the model as they were.
    if (!stones || !pounds)
      return;
    show(weightPrimaryStackView, false);
    show(weightSecondaryStackView, true);
    if (weightStTextField)
      weightStTextField->setText(*stones);
    if (weightLbTextField)
      weightLbTextField->setText(*pounds);
    dataModel->weightValue = kilograms;
  } else {
    show(weightPrimaryStackView, true);
    show(weightSecondaryStackView, false);
    if (weightTextField)
      weightTextField->setText(formatted);
    dataModel->weightValue = readBack(formatted);
  }
  // Follows the new texts because the spoken values are built from what the fields now contain.
  updateWeightUnitDisplay();
  dataModel->weightMeasure = {readBack(formatted), unit};
}

void PersonalSettingsFieldsTableViewCell::updateWeightUnitDisplay() {
  if (!dataModel)
    return;
  const std::string& unit = dataModel->weightUnitValue;
  auto suffix = [](const std::shared_ptr<SuffixTextField>& field, const std::string& key,
                   bool accessible) {
    if (!field)
      return;
    field->suffix = localized(key);
    if (accessible)
      field->accessibilityValue = field->text() + " " + localized(key);
    field->setNeedsDisplay();
  };
  const bool stones = unit == "st";
  if (unit == "kg")
    suffix(weightTextField, "def_kg", true);
  else if (unit == "lbs")
    suffix(weightTextField, "def_lb", true);
  else if (stones) {
    suffix(weightTextField, "def_stone", true);
    suffix(weightStTextField, "def_stone", true);
    suffix(weightLbTextField, "def_lb", true);
  } else {
    // A unit other than the three known ones gets the pounds suffix but no spoken value.
    suffix(weightTextField, "def_lb", false);
  }
  // The model's unit has the last word on which stack is visible, also over what showWeight has
  // just set.
  if (weightPrimaryStackView)
    weightPrimaryStackView->setHidden(stones);
  if (weightSecondaryStackView)
    weightSecondaryStackView->setHidden(!stones);
}

// --- Stride

void PersonalSettingsFieldsTableViewCell::autoCalculateValueChanged() {
  if (!dataModel || !autoCalculateCheckBox)
    return;
  pdmeasure::track("PERSONAL_INFORMATION_AUTO_CALCULATE_ACTION");
  dataModel->isAutocalculate = autoCalculateCheckBox->checked();
  // Switching off keeps the last calculated stride as the starting value. Switching on calculates
  // it from the current height at once, then checks the result, in that order, so the message fits
  // the new stride.
  if (!dataModel->isAutocalculate) {
    autoCalculateCheckBox->accessibilityLabel = localized("def_button_deselected");
  } else {
    autoCalculateCheckBox->accessibilityLabel = localized("def_button_selected");
    autoCalculateStride(dataModel->heightValue);
    validateStride();
  }
  refreshLayout();
}

void PersonalSettingsFieldsTableViewCell::autoCalculateStride(double heightCentimetres) {
  // A height counts as entered when both the feet and inch boxes have text, or the centimetre
  // field has. A hidden entry counts too, since visibility is not looked at.
  const bool entered = (heightFeetTextField && !heightFeetTextField->text().empty() &&
                        heightInchTextField && !heightInchTextField->text().empty()) ||
                       (heightCmsTextField && !heightCmsTextField->text().empty());
  autoCalculateStride(heightCentimetres, entered);
}

void PersonalSettingsFieldsTableViewCell::autoCalculateStride(double heightCentimetres,
                                                              bool heightEntered) {
  if (!dataModel || !dataModel->isAutocalculate || !heightEntered)
    return;
  auto& model = *dataModel;
  // The calculated stride is a whole number of centimetres, and the feet and inch are chosen from
  // that whole number.
  const int64_t stride =
      UnitConversions::shared().calculateStride(static_cast<float>(heightCentimetres), false);
  auto items =
      model.metricItems(PersonalDetailsViewModel::feetAndInches(static_cast<double>(stride)), true);
  if (items) {
    model.selectedStrideFeet = items->first;
    model.selectedStrideInch = items->second;
  } else {
    // With no matching feet and inch the old selection must go; otherwise the wheel would offer a
    // stride that no longer belongs to this height. The centimetre value below is stored all the
    // same, so validateStride can judge it.
    model.selectedStrideFeet.reset();
    model.selectedStrideInch.reset();
  }
  model.strideValue = static_cast<double>(stride);
  if (strideCmsTextField) {
    strideCmsTextField->setText(stride >= 1 ? std::to_string(stride) : "");
    strideCmsTextField->setNeedsDisplay();
  }
  // Fills the feet and inch boxes and turns the wheel. showSelectedInch must not be used here, as
  // it would untick the very auto-calculation that produced this stride.
  showSelection(stridePickerView.get());
}

void PersonalSettingsFieldsTableViewCell::uncheckAutoCalculate(bool uncheck) {
  if (!uncheck || !autoCalculateCheckBox || !autoCalculateCheckBox->checked())
    return;
  autoCalculateCheckBox->setChecked(false);
  autoCalculateCheckBox->updateView();
  // Setting the box in code is followed by its own callback, if there is one. The model's flag is
  // cleared separately afterwards, so it is off with or without a callback.
  if (autoCalculateCheckBox->didChecked)
    autoCalculateCheckBox->didChecked(autoCalculateCheckBox->status());
  if (dataModel)
    dataModel->isAutocalculate = false;
}

void PersonalSettingsFieldsTableViewCell::validateStride() {
  if (!dataModel)
    return;
  // The stride is stored in centimetres, so it is checked with "cms" whichever unit is on display.
  // The flag set below also blocks the unit switch until the stride is back in range or the error
  // is cleared.
  auto message = dataModel->strideErrorMessage(dataModel->strideValue, "cms");
  strideHasError = message.has_value();
  showError(strideErrorView, message);
}

}  // namespace vantaline
