/*
 * Lays out and runs two kinds of row for medical conditions: one answered Yes or No with two
 * numbers, and one that adds a condition by name. create builds the subviews with frames that suit
 * a content 375 wide, and layoutSubviews places them again for the real width. In the first row
 * medicalConditionItem holds the state: a control or field writes into it, reportChange redraws
 * the row from it through updateCell, and the delegate is told last. The second row works from its
 * field's text alone and hands an accepted name to its delegate.
 */
#include "reports/MedicalConditionCells.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <optional>

#include "analytics/WQAnalytics.h"
#include "platform/graphics/AttributedString.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "reports/MedicalConditionsViewModel.h"
#include "ui/ColorHelpers.h"
#include "ui/CustomSegmentedControl.h"
#include "ui/ErrorView.h"
#include "ui/Localization.h"
#include "ui/ThemedButtons.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"

namespace vantaline {

namespace {

// A field's hint, lighter than what a user types, so an empty field does not look filled in.
constexpr const char* medicalConditionPlaceholderColor = "#53627C";

std::shared_ptr<platform::ui::Label> label(platform::ui::Rect frame,
                                           const std::string& font,
                                           double size) {
  auto made = std::make_shared<platform::ui::Label>();
  made->setFrame(frame);
  made->setFont(fontNamed(font, size));
  made->setTextColor(colorFromHexString("#0A1F44", 1));
  return made;
}

std::shared_ptr<platform::ui::TextField> field(platform::ui::Rect frame) {
  auto made = std::make_shared<platform::ui::TextField>();
  made->setFrame(frame);
  made->layer()->borderWidth = 1;
  made->layer()->borderColor = colorFromHexString("#C5D0DE", 1);
  made->layer()->cornerRadius = 4;
  // Typed text reads at the size of the row titles.
  made->setFont(fontNamed("Lato-Regular", 15));
  made->textColor = colorFromHexString("#0A1F44", 1);
  return made;
}

// The entry stores a key for the localized text, not the text itself; a missing key or a value of
// another type gives an empty string.
std::string localizedText(const platform::Dictionary& entry, const char* key) {
  const platform::Value value = entry.get(key);
  return value.isString() ? localized(*value.asString()) : "";
}

// Takes the field's font as it is now, so the font has to be set before the placeholder.
void setPlaceholder(platform::ui::TextField& field, const std::string& text) {
  field.setPlaceholder(text);
  field.attributedPlaceholder = platform::graphics::AttributedString(
      text, platform::graphics::TextAttributes(
                field.font(), colorFromHexString(medicalConditionPlaceholderColor, 1)));
}

// The text after the change, or none for a range outside the text.
std::optional<std::string> changedText(const std::string& text,
                                       platform::ui::TextRange range,
                                       const std::string& replacement) {
  // Written as a subtraction, because location + length could overflow for a huge length; the
  // first test makes sure that size minus location does not wrap below zero. For "120", a range at
  // 1 of length 1 and the replacement "3" give "130".
  if (range.location > text.size() || range.length > text.size() - range.location)
    return std::nullopt;
  std::string changed = text;
  changed.replace(range.location, range.length, replacement);
  return changed;
}

// The UTF-16 units of UTF-8 text: a four-byte sequence is a pair, every other sequence one unit.
size_t utf16Length(const std::string& text) {
  // Bytes of the form 10xxxxxx continue a sequence and are skipped. The two bytes of "é" count 1;
  // an emoji of four bytes starts at 0xF0 or above and counts 2.
  size_t units = 0;
  for (unsigned char c : text) {
    if ((c & 0xC0) != 0x80)
      ++units;
    if (c >= 0xF0)
      ++units;
  }
  return units;
}

// A decimal integer with an optional leading sign; none for anything else or out of range.
std::optional<int64_t> wholeNumber(const std::string& text) {
  const size_t digits = !text.empty() && (text[0] == '-' || text[0] == '+') ? 1 : 0;
  // Refuses an empty string and a lone sign, so text[0] can be read below.
  if (text.size() == digits ||
      !std::all_of(text.begin() + static_cast<std::ptrdiff_t>(digits), text.end(),
                   [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  int64_t value = 0;
  // std::from_chars accepts a minus but not a plus, so a plus is stepped over: "+5" is read from
  // the 5.
  const char* first = text.data() + (text[0] == '+' ? 1 : 0);
  const auto [end, error] = std::from_chars(first, text.data() + text.size(), value);
  // A run of digits too long for 64 bits, such as twenty nines, ends here with a range error.
  if (error != std::errc() || end != text.data() + text.size())
    return std::nullopt;
  return value;
}

}  // namespace

namespace medicalconditioncells {

// The rows' side margin, the Yes/No control's width, the Add button's width and the gaps beside
// them.
constexpr double kMargin = 16;
constexpr double kToggleWidth = 135;
constexpr double kAddWidth = 103;
constexpr double kGap = 8;
// Between the two number columns: an inner width of 343 gives (343 - 13) / 2 = 165 for each.
constexpr double kFieldGap = 13;
constexpr double kAddGap = 10;

// The part at `frame`, given from the left of its container `width` wide: from the right in a
// right-to-left language. The height a part keeps for itself (an error box grown to its
// message) stays.
void place(platform::ui::View& part,
           platform::ui::Rect frame,
           double width,
           bool keepHeight = false) {
  if (keepHeight)
    frame.size.height = part.frame().height();
  const auto placed = mirroredForLayoutDirection(frame, width);
  if (placed != part.frame())
    part.setFrame(placed);
}

}  // namespace medicalconditioncells

// --- A condition with two numbers

std::shared_ptr<MedicalConditionEntriesTableCell> MedicalConditionEntriesTableCell::create() {
  // build calls shared_from_this, which works only once a shared pointer owns the cell, so it
  // cannot run in the constructor.
  auto cell = std::make_shared<MedicalConditionEntriesTableCell>();
  cell->build();
  return cell;
}

void MedicalConditionEntriesTableCell::build() {
  auto content = contentView();
  const double size =
      platform::ui::Screen::main().userInterfaceIdiom() == platform::ui::UserInterfaceIdiom::pad
          ? 16
          : 15;
  // The title and Yes/No stand at the middle of the 56-point row, as on the rows without numbers.
  itemTitleLabel = label({16, 16, 200, 24}, "Lato-Regular", 15);
  itemTitleLabel->adjustsFontSizeToFitWidth = true;
  itemSegmentedControl =
      std::make_shared<CustomSegmentedControl>(platform::ui::Rect(224, 12, 135, 32));
  itemSegmentedControl->setSelectorColor(colorFromHexString("#0168B5", 1));
  itemSegmentedControl->setSegmentType("YesNo");
  itemSegmentedControl->setTextColor(colorFromHexString("#0A1F44", 0.5));
  itemSegmentedControl->font = fontNamed("Lato-Bold", 13);
  itemSegmentedControl->setButtonBorderWidth(1);
  itemSegmentedControl->setOptions(" " + localized("def_yes") + " | " + localized("def_no") + " ");
  itemSegmentedControl->updateView();
  itemSegmentedControl->addTarget(platform::ui::ControlEvent::valueChanged,
                                  [this](platform::ui::Control&) { itemSegmentValueChanged(); });
  valueEntryView = std::make_shared<platform::ui::View>();
  valueEntryView->setFrame({16, 48, 343, 76});
  titleLabel = label({0, 0, 165, 20}, "Lato-Regular", size);
  subtitleLabel = label({178, 0, 165, 20}, "Lato-Regular", size);
  titleTextField = field({0, 26, 165, 44});
  // The tags tell the delegate methods which of the two numbers is edited: 1 is titleValue, 2 is
  // subTitleValue.
  titleTextField->setTag(1);
  subtitleTextField = field({178, 26, 165, 44});
  subtitleTextField->setTag(2);
  for (const auto& entry : {titleTextField, subtitleTextField})
    entry->setFont(fontNamed("Lato-Light", size));
  for (const auto& view : std::vector<std::shared_ptr<platform::ui::View>>{
           titleLabel, subtitleLabel, titleTextField, subtitleTextField})
    valueEntryView->addSubview(view);
  errorView = ErrorView::createInFrame({16, 130, 343, 56});
  errorView->setHidden(true);
  borderView = std::make_shared<platform::ui::View>();
  borderView->setFrame({16, 55, 343, 1});
  borderView->setBackgroundColor(colorFromHexString("#C5D0DE", 1));
  for (const auto& view : std::vector<std::shared_ptr<platform::ui::View>>{
           itemTitleLabel, itemSegmentedControl, valueEntryView, errorView, borderView})
    content->addSubview(view);
  auto me = std::static_pointer_cast<platform::ui::TextFieldDelegate>(
      std::static_pointer_cast<MedicalConditionEntriesTableCell>(shared_from_this()));
  titleTextField->setDelegate(me);
  subtitleTextField->setDelegate(me);
}

// Redraws the row from medicalConditionItem. The error and the numbers are hidden first, so an
// item without an answer, or a row that needs no validation, shows nothing left over from the
// state before.
void MedicalConditionEntriesTableCell::updateCell() {
  errorView->setHidden(true);
  valueEntryView->setHidden(true);
  if (medicalConditionItem.empty())
    return;
  // Index 1 is Yes and 2 is No; 0 stands for a question not yet answered, and stays when "value"
  // is not a Boolean.
  itemSegmentedControl->setSelectedIndex(0);
  itemTitleLabel->setText(localizedText(medicalConditionItem, "title"));
  const platform::Value value = medicalConditionItem.get("value");
  if (value.isBool()) {
    const bool yes = value.boolValue();
    itemSegmentedControl->setSelectedIndex(yes ? 1 : 2);
    valueEntryView->setHidden(!yes);
    // The line lies at y 55, inside the number block that runs from 48 to 124, so it would cut
    // through the number titles while the block shows.
    borderView->setHidden(yes);
    if (needValidation) {
      const std::string message =
          MedicalConditionsViewModel::validateEntry(medicalConditionItem).second;
      if (!message.empty() && errorView->errorLabel)
        errorView->errorLabel->setText(message);
      errorView->setHidden(message.empty());
    }
  } else {
    borderView->setHidden(false);
  }
  itemSegmentedControl->updateView();
  titleTextField->setText(medicalConditionItem.get("titleValue").stringOr(""));
  subtitleTextField->setText(medicalConditionItem.get("subTitleValue").stringOr(""));
  titleLabel->setText(localizedText(medicalConditionItem, "subTitle1"));
  subtitleLabel->setText(localizedText(medicalConditionItem, "subTitle2"));
  setPlaceholder(*titleTextField, localizedText(medicalConditionItem, "placeholder1"));
  setPlaceholder(*subtitleTextField, localizedText(medicalConditionItem, "placeholder2"));
}

void MedicalConditionEntriesTableCell::layoutSubviews() {
  TableViewCell::layoutSubviews();
  namespace cells = medicalconditioncells;
  using platform::ui::Rect;
  // With a width of 375, inner is 343, toggleX is 375 - 16 - 135 = 224 and the title gets 224 - 8
  // - 16 = 200. The lower bounds keep widths from turning negative in a cell that is still too
  // narrow.
  const double width = contentView()->bounds().width();
  const double inner = std::max(0.0, width - 2 * cells::kMargin);
  const double toggleX = std::max(cells::kMargin, width - cells::kMargin - cells::kToggleWidth);
  cells::place(*itemTitleLabel,
               {cells::kMargin, 16, std::max(0.0, toggleX - cells::kGap - cells::kMargin), 24},
               width);
  cells::place(*itemSegmentedControl, {toggleX, 12, cells::kToggleWidth, 32}, width);
  cells::place(*valueEntryView, {cells::kMargin, 48, inner, 76}, width);
  const double half = std::max(0.0, (inner - cells::kFieldGap) / 2);
  const double second = half + cells::kFieldGap;
  // These four sit inside valueEntryView, so they are placed and mirrored against inner, not the
  // cell's width.
  cells::place(*titleLabel, {0, 0, half, 20}, inner);
  cells::place(*subtitleLabel, {second, 0, half, 20}, inner);
  cells::place(*titleTextField, {0, 26, half, 44}, inner);
  cells::place(*subtitleTextField, {second, 26, half, 44}, inner);
  cells::place(*errorView, {cells::kMargin, 130, inner, 56}, width, true);
  cells::place(*borderView, {cells::kMargin, 55, inner, 1}, width);
}

// The lowest and highest number for a field. Both cholesterol fields share 1 to 999, while blood
// pressure takes 60 to 230 in the first and 40 to 160 in the second. Another key gives 0 and 0, so
// the typing check then lets no positive number in.
std::pair<int, int> MedicalConditionEntriesTableCell::valueRange(bool forSubtitle) const {
  const std::string key = medicalConditionItem.get("key").stringOr("");
  if (key == "cholesterol")
    return {1, 999};
  if (key == "bloodpressure")
    return forSubtitle ? std::pair{40, 160} : std::pair{60, 230};
  return {0, 0};
}

// Reads what updateCell has hidden, so it is right only after that call. Without numbers the row
// is 56 high, with them 130, and an error under the numbers makes 130 + 64 = 194.
double MedicalConditionEntriesTableCell::preferredHeight() const {
  double height = valueEntryView->isHidden() ? 56 : 130;
  return errorView->isHidden() ? height : height + 64;
}

// updateCell comes first so that preferredHeight already fits the new state when the owner hears
// of the change. Without an owner the change stays in the item.
void MedicalConditionEntriesTableCell::reportChange() {
  updateCell();
  if (auto owner = delegate.lock())
    owner->medicalConditionEntryChanged(medicalConditionItem);
}

void MedicalConditionEntriesTableCell::itemSegmentValueChanged() {
  medicalConditionItem.set("value",
                           platform::Value(itemSegmentedControl->selectedSegmentIndex == 1));
  reportChange();
}

void MedicalConditionEntriesTableCell::textFieldDidEndEditing(platform::ui::TextField& edited) {
  if (medicalConditionItem.empty())
    return;
  const char* key = edited.tag() == 1 ? "titleValue" : "subTitleValue";
  // A cleared field removes its key, so the item has no number rather than an empty one. Numbers
  // are kept as text.
  if (edited.text().empty())
    medicalConditionItem.erase(key);
  else
    medicalConditionItem.set(key, platform::Value(edited.text()));
  reportChange();
}

bool MedicalConditionEntriesTableCell::textFieldShouldReturn(platform::ui::TextField&) {
  return true;
}

bool MedicalConditionEntriesTableCell::textFieldShouldChangeCharactersIn(
    platform::ui::TextField& edited,
    platform::ui::TextRange range,
    const std::string& replacement) {
  if (auto owner = delegate.lock())
    owner->enableRightBarButton();
  const auto candidate = changedText(edited.text(), range, replacement);
  if (!candidate)
    return false;
  // Must come before wholeNumber, which refuses empty text; otherwise the last digit could not be
  // deleted.
  if (candidate->empty())
    return true;
  const auto value = wholeNumber(*candidate);
  // A single "0" may be typed, "00" may not.
  if (!value || (*value == 0 && candidate->size() > 1))
    return false;
  // Only the upper limit is held while typing, since the 1 of 120 is already below the lower limit
  // of 60. In the first blood pressure field 230 is accepted and 231 refused.
  return *value <= valueRange(edited.tag() != 1).second;
}

// --- The closing add row

std::shared_ptr<AddMedicalConditionTableCell> AddMedicalConditionTableCell::create() {
  auto cell = std::make_shared<AddMedicalConditionTableCell>();
  cell->build();
  return cell;
}

void AddMedicalConditionTableCell::build() {
  auto content = contentView();
  othersTitleLabel = label({16, 12, 343, 24}, "Lato-Bold", 15);
  othersTitleLabel->setText(localized("questionnaire_others_label"));
  conditionsTextfield = field({16, 42, 230, 44});
  setPlaceholder(*conditionsTextfield, localized("questionnaire_condition_name"));
  conditionsTextfield->setDelegate(std::static_pointer_cast<platform::ui::TextFieldDelegate>(
      std::static_pointer_cast<AddMedicalConditionTableCell>(shared_from_this())));
  conditionsTextfield->addTarget(platform::ui::ControlEvent::editingChanged,
                                 [this](platform::ui::Control&) { textFieldDidChange(); });
  addConditionButton =
      std::make_shared<DayGreenNightBlueButton>(platform::ui::Rect(256, 42, 103, 44));
  addConditionButton->layer()->cornerRadius = 4;
  addConditionButton->configure("  " + localized("questionnaire_add_condition_label") + "  ", false,
                                std::nullopt, colorFromHexString("#009E6A", 1),
                                [this](bool) { addConditionButtonAction(); });
  setAddEnabled(false);
  errorMessageView = ErrorView::createInFrame({16, 92, 343, 48});
  hideError();
  for (const auto& view : std::vector<std::shared_ptr<platform::ui::View>>{
           othersTitleLabel, conditionsTextfield, addConditionButton, errorMessageView})
    content->addSubview(view);
  accessibilityElements = {othersTitleLabel, conditionsTextfield, addConditionButton};
}

void AddMedicalConditionTableCell::layoutSubviews() {
  TableViewCell::layoutSubviews();
  namespace cells = medicalconditioncells;
  // With a width of 375 the button starts at 375 - 16 - 103 = 256 and the field gets 256 - 10 - 16
  // = 230.
  const double width = contentView()->bounds().width();
  const double inner = std::max(0.0, width - 2 * cells::kMargin);
  const double addX = std::max(cells::kMargin, width - cells::kMargin - cells::kAddWidth);
  cells::place(*othersTitleLabel, {cells::kMargin, 12, inner, 24}, width);
  cells::place(*conditionsTextfield,
               {cells::kMargin, 42, std::max(0.0, addX - cells::kAddGap - cells::kMargin), 44},
               width);
  cells::place(*addConditionButton, {addX, 42, cells::kAddWidth, 44}, width);
  cells::place(*errorMessageView, {cells::kMargin, 92, inner, 48}, width, true);
}

// Blocks the touches and fades the button; no other state of the control is changed.
void AddMedicalConditionTableCell::setAddEnabled(bool enabled) {
  addConditionButton->setUserInteractionEnabled(enabled);
  addConditionButton->setAlpha(enabled ? 1 : 0.6);
}

void AddMedicalConditionTableCell::hideError() {
  if (errorMessageView->errorLabel)
    errorMessageView->errorLabel->setText("");
  errorMessageView->setHidden(true);
}

void AddMedicalConditionTableCell::addConditionButtonAction() {
  const std::string name = conditionsTextfield->text();
  static const char* const kSymbols = "0123456789`~!@#$%^&*(:)_-={}[]|'<>,./?;";
  // One character outside the list is enough: "Type 2" passes by its letters, "123" does not.
  // Bytes of letters beyond ASCII are not in the list, so names in other scripts pass. An empty
  // name has no such character and is refused.
  const bool named = std::any_of(name.begin(), name.end(),
                                 [](char c) { return std::strchr(kSymbols, c) == nullptr; });
  if (!named) {
    if (errorMessageView->errorLabel)
      errorMessageView->errorLabel->setText(
          localized("questionnaire_invalid_error_medical_condition"));
    errorMessageView->setHidden(false);
    return;
  }
  hideError();
  WQAnalytics::shared().trackAction("MEDICAL_ADD_CONDITION_ACTION", "PROFILE_MEDICAL_CONDITIONS",
                                    {});
  if (auto owner = delegate.lock())
    owner->addMedicalCondition(name);
  conditionsTextfield->setText("");
  setAddEnabled(false);
}

// A looser test than the one in addConditionButtonAction: "123" enables the button and is then
// refused with the error box, while spaces and tabs alone leave it off.
void AddMedicalConditionTableCell::textFieldDidChange() {
  const std::string& text = conditionsTextfield->text();
  setAddEnabled(text.find_first_not_of(" \t") != std::string::npos);
}

void AddMedicalConditionTableCell::textFieldDidBeginEditing(platform::ui::TextField&) {
  hideError();
}

bool AddMedicalConditionTableCell::textFieldShouldChangeCharactersIn(
    platform::ui::TextField& edited,
    platform::ui::TextRange range,
    const std::string& replacement) {
  hideError();
  // The limit holds for an empty field too, so a long paste cannot pass it.
  const auto candidate = changedText(edited.text(), range, replacement);
  // A change that goes over the limit is refused whole, not cut to fit; so is one whose range lies
  // outside the text.
  return candidate && utf16Length(*candidate) <= maxNameLength;
}

}  // namespace vantaline
