/*
 * Builds and lays out the table rows of the medicine form: image and name, dosage, weekdays, and
 * end date with the save button. Constructors create and style the parts, while layoutSubviews
 * computes their frames from the row's current size, mirrored for right-to-left. Image, link and
 * weekday taps are wired on the first layout and handed to blocks that the host sets; the rows
 * themselves decide nothing about the medicine. The host also steers the layout through a few
 * fields, such as the name field's height, the save button's position and the visibility of the
 * end-date block.
 */
#include "medication/add/AddMedicineRows.h"

#include <algorithm>

#include "platform/dispatch/DispatchQueue.h"
#include "platform/graphics/AttributedString.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "ui/AttributedTextBuilders.h"
#include "ui/ColorHelpers.h"
#include "ui/LabelTextHelpers.h"
#include "ui/Localization.h"
#include "ui/WQFonts.h"

namespace vantaline {

namespace addmedicinerows {

using platform::ui::Button;
using platform::ui::Control;
using platform::ui::ControlEvent;

// Sends a button's tap to a member function of its cell. The cell owns the button and the button
// keeps the handler, so the handler holds the cell weakly; an owning pointer would close a circle
// and neither would be freed. After the cell is gone a tap does nothing.
template <typename Cell>
void wireButton(Cell& cell,
                const std::shared_ptr<Button>& button,
                void (Cell::*action)(Button&),
                const char* name) {
  // Inside a constructor this pointer would still be empty and every tap would be lost, so cells
  // call wireButton from layoutSubviews. The static casts hold because the pointer comes from a
  // Cell and the target is attached to a Button.
  std::weak_ptr<platform::ui::View> weak = cell.weak_from_this();
  button->addTarget(
      ControlEvent::touchUpInside,
      [weak, action](Control& sender) {
        if (auto row = std::static_pointer_cast<Cell>(weak.lock()))
          ((*row).*action)(static_cast<Button&>(sender));
      },
      name);
}

std::shared_ptr<platform::ui::Label> label(const char* font, double size, const char* color) {
  auto made = std::make_shared<platform::ui::Label>();
  made->setFont(fontNamed(font, size));
  made->setTextColor(colorFromHexString(color, 1));
  return made;
}

// Sets the part's frame, given from the leading edge of `row`: under right-to-left it is
// mirrored across the row's width.
void place(const platform::ui::View& row, platform::ui::View& part, platform::ui::Rect frame) {
  // In a row 375 wide, a part 96 wide at x 16 moves to 375 - 16 - 96 = 263, which keeps its 16
  // points from the other edge. The row must already have its final width, so a container is
  // placed before the parts inside it.
  if (row.effectiveUserInterfaceLayoutDirection() ==
      platform::ui::UserInterfaceLayoutDirection::rightToLeft)
    frame.origin.x = row.bounds().size.width - frame.origin.x - frame.size.width;
  part.setFrame(frame);
}

}  // namespace addmedicinerows

using addmedicinerows::label;
using addmedicinerows::place;

AddMedicationImageAndTitleTableViewCell::AddMedicationImageAndTitleTableViewCell()
    : linkMedicineButton(std::make_shared<platform::ui::Button>()),
      medicineNameLabel(label("Lato-Bold", 19, "#0A1F44")),
      medicineImageView(std::make_shared<platform::ui::ImageView>()),
      changeImageButton(std::make_shared<platform::ui::Button>()),
      medicineNameTextView(std::make_shared<platform::ui::TextView>()),
      medicineNamePlaceholderLabel(label("Lato-Light", 15, "#04041E")),
      medicineNameUnderlineView(std::make_shared<platform::ui::View>()) {
  changeImageButton->setTitle(localized("add_medication_add_image"));
  changeImageButton->setTitleColor(colorFromHexString("#2967AF", 1));
  changeImageButton->titleLabel()->setFont(fontNamed("Lato-Bold", 13));
  changeImageButton->layer()->borderColor = colorFromHexString("#2967AF", 1);
  changeImageButton->layer()->borderWidth = 1;
  changeImageButton->layer()->cornerRadius = 4;
  medicineImageView->setContentMode(platform::ui::ContentMode::scaleAspectFit);
  medicineNamePlaceholderLabel->setText(localized("add_medication_name_hint"));
  // label() makes opaque text, so the hint's colour is set again at 60 percent opacity.
  medicineNamePlaceholderLabel->setTextColor(colorFromHexString("#04041E", 0.6));
  medicineNameTextView->setFont(fontNamed("Lato-Bold", 19));
  // Typed text starts where the placeholder's does.
  const double padding = medicineNameTextView->lineFragmentPadding;
  // A text view indents its lines by the fragment padding on both sides; the negative insets
  // cancel it. layoutSubviews reads these insets back when it measures the text.
  medicineNameTextView->textContainerInset = {0, -padding, 0, -padding};
  // Zero lines means no limit, so a long name wraps instead of being cut after the first line.
  medicineNameLabel->setNumberOfLines(0);
  medicineNameUnderlineView->setBackgroundColor(colorFromHexString("#7D94AB", 1));
  // Hidden until the host shows it; layoutSubviews gives it a frame either way.
  linkMedicineButton->setHidden(true);
  // The list is typed as views because the parts have different classes. Later parts lie on top,
  // so the placeholder is drawn over the text view.
  for (const std::shared_ptr<platform::ui::View>& part :
       std::initializer_list<std::shared_ptr<platform::ui::View>>{
           medicineImageView, changeImageButton, medicineNameLabel, medicineNameTextView,
           medicineNamePlaceholderLabel, medicineNameUnderlineView, linkMedicineButton})
    contentView()->addSubview(part);
}

// The host receives both the row and the button. Without a block the tap is ignored.
void AddMedicationImageAndTitleTableViewCell::changeImageButtonClicked(
    platform::ui::Button& sender) {
  if (changeImageButtonClickActionBlock)
    changeImageButtonClickActionBlock(*this, sender);
}

void AddMedicationImageAndTitleTableViewCell::linkMedicineButtonClick(
    platform::ui::Button& sender) {
  if (linkMedicineButtonClickActionBlock)
    linkMedicineButtonClickActionBlock(*this, sender);
}

void AddMedicationImageAndTitleTableViewCell::layoutSubviews() {
  TableViewCell::layoutSubviews();
  // Layout runs many times in a row's life. The flag keeps the targets from being added again,
  // which would run the action several times for one tap.
  if (!wired_) {
    wired_ = true;
    addmedicinerows::wireButton(*this, changeImageButton,
                                &AddMedicationImageAndTitleTableViewCell::changeImageButtonClicked,
                                "changeImageButtonClicked:");
    addmedicinerows::wireButton(*this, linkMedicineButton,
                                &AddMedicationImageAndTitleTableViewCell::linkMedicineButtonClick,
                                "linkMedicineButtonClick:");
  }
  const double width = bounds().size.width;
  place(*this, *medicineImageView, {16, 16, 96, 96});
  place(*this, *changeImageButton, {16, 120, 96, 28});
  const double x = 128;
  // A row 375 wide leaves 375 - 128 - 16 = 231 for the name. A row too narrow for the image column
  // gives 0, not a negative width.
  const double nameWidth = std::max(0.0, width - x - 16);
  place(*this, *medicineNameLabel, {x, 24, nameWidth, 60});
  // The field's height is its host's; it never reaches past the row.
  const double top = 16;
  // In a row 160 high the field can reach 160 - 16 - 4 = 140, so a requested 200 is cut to 140 and
  // a negative height becomes 0. The inner max keeps the upper bound from falling below the lower
  // one, which std::clamp does not allow.
  const double fieldHeight =
      std::clamp(medicineNameTextViewHeight, 0.0, std::max(0.0, bounds().size.height - top - 4));
  place(*this, *medicineNameTextView, {x, top, nameWidth, fieldHeight});
  place(*this, *medicineNamePlaceholderLabel, {x, top, nameWidth, 24});
  // The line runs under the name as far as it is written (one line at least), not under the
  // field's empty room below it.
  const auto inset = medicineNameTextView->textContainerInset;
  // An empty name is measured as one letter, since empty text need not yield the height of a line.
  // The font must be the one the text view uses, or the line would drift from the text.
  // Subtracting the negative side insets widens the measured width.
  const double written =
      height(medicineNameTextView->text().empty() ? std::string("X") : medicineNameTextView->text(),
             std::max(0.0, nameWidth - inset.left - inset.right - 10), fontNamed("Lato-Bold", 19)) +
      inset.top + inset.bottom;
  // With a field 100 high, a text of 23 counts as 40 and the line lies at 16 + 40 + 2 = 58; a text
  // of 70 puts it at 88, and one of 150 stops at 118. For a field lower than 40 the lower bound
  // shrinks with it, so that the clamp's bounds stay in order.
  const double lineTop = top + std::clamp(written, std::min(40.0, fieldHeight), fieldHeight) + 2;
  place(*this, *medicineNameUnderlineView, {x, lineTop, nameWidth, 1});
  place(*this, *linkMedicineButton, {x, 120, nameWidth, 28});
}

AddMedicationDosageTableViewCell::AddMedicationDosageTableViewCell()
    : dosageTextfield(std::make_shared<platform::ui::TextField>()),
      dosageUnderlineView(std::make_shared<platform::ui::View>()) {
  // The hint is an attributed text so that it can have a lighter font and another colour than the
  // typed dosage.
  dosageTextfield->attributedPlaceholder = platform::graphics::AttributedString(
      localized("add_medication_dosage_hint"),
      platform::graphics::TextAttributes(fontNamed("Lato-Light", 15),
                                         colorFromHexString("#53627C", 1)));
  dosageTextfield->setFont(fontNamed("Lato-Regular", 15));
  dosageUnderlineView->setBackgroundColor(colorFromHexString("#7D94AB", 1));
  contentView()->addSubview(dosageTextfield);
  contentView()->addSubview(dosageUnderlineView);
}

void AddMedicationDosageTableViewCell::layoutSubviews() {
  TableViewCell::layoutSubviews();
  // Both parts keep 16 points at each side: 343 wide in a row of 375. The line starts at 48,
  // exactly where the field ends (8 + 40).
  const double width = std::max(0.0, bounds().size.width - 32);
  place(*this, *dosageTextfield, {16, 8, width, 40});
  place(*this, *dosageUnderlineView, {16, 48, width, 1});
}

AddMedicationWeekDaySectionTableViewCell::AddMedicationWeekDaySectionTableViewCell()
    : weekDaysLabel(label("Lato-Regular", 15, "#0A1F44")) {
  contentView()->addSubview(weekDaysLabel);
  // Each entry points at the member that is to receive its button, so one loop can create and
  // assign all seven. The tags run from 101 for Sunday to 107 for Saturday.
  struct Day {
    std::shared_ptr<platform::ui::Button>* button;
    int tag;
    const char* title;
  };
  for (const Day& day :
       {Day{&sundayButton, 101, "def_su_label"}, Day{&mondayButton, 102, "def_mo_label"},
        Day{&tuesdayButton, 103, "def_tu_label"}, Day{&wednesdayButton, 104, "def_we_label"},
        Day{&thursdayButton, 105, "def_th_label"}, Day{&fridayButton, 106, "def_fr_label"},
        Day{&saturdayButton, 107, "def_sa_label"}}) {
    auto button = std::make_shared<platform::ui::Button>();
    button->setTag(day.tag);
    button->setTitle(localized(day.title));
    button->titleLabel()->setFont(fontNamed("Lato-Bold", 13));
    button->layer()->borderColor = colorFromHexString("#0168B5", 1);
    button->layer()->borderWidth = 1;
    // The traits are cleared; whether a day is selected is spoken through the accessibility label
    // that configure sets.
    button->accessibilityTraits = 0;
    contentView()->addSubview(button);
    *day.button = button;
  }
}

// Monday comes first here, as in configure's parameters, while the row shows Sunday first. Code
// that pairs buttons with days by index must use the matching order.
std::vector<std::shared_ptr<platform::ui::Button>>
AddMedicationWeekDaySectionTableViewCell::buttonsFromMonday() const {
  return {mondayButton, tuesdayButton,  wednesdayButton, thursdayButton,
          fridayButton, saturdayButton, sundayButton};
}

// A tap changes neither colour nor label by itself. The new state shows when configure is called
// with it.
void AddMedicationWeekDaySectionTableViewCell::dayButtonClicked(platform::ui::Button& sender) {
  if (dayButtonClickActionBlock)
    dayButtonClickActionBlock(*this, sender);
}

// The names, the flags and the buttons are three lists read with the same index, so their order
// must change together: index 0 is Monday in each, index 6 Sunday.
void AddMedicationWeekDaySectionTableViewCell::configure(bool monday,
                                                         bool tuesday,
                                                         bool wednesday,
                                                         bool thursday,
                                                         bool friday,
                                                         bool saturday,
                                                         bool sunday) {
  // The static array keeps the text keys, not the texts, so every call looks them up in the
  // language then in use.
  static const char* names[] = {"def_monday_label",   "def_tuesday_label", "def_wednesday_label",
                                "def_thursday_label", "def_friday_label",  "def_saturday_label",
                                "def_sunday_label"};
  const bool selected[] = {monday, tuesday, wednesday, thursday, friday, saturday, sunday};
  const auto buttons = buttonsFromMonday();
  for (size_t i = 0; i < buttons.size(); ++i) {
    // Both states set background and title colour, so a day that is deselected loses its earlier
    // look.
    buttons[i]->setBackgroundColor(selected[i] ? colorFromHexString("#0168B5", 1)
                                               : platform::graphics::Color{0, 0, 0, 0});
    buttons[i]->setTitleColor(selected[i] ? platform::graphics::Color::whiteColor()
                                          : platform::graphics::Color{0, 0, 0, 1});
    // The title is only a short form of the day, so the spoken label joins the full name with the
    // selected or deselected text.
    buttons[i]->accessibilityLabel =
        localized(names[i]) +
        localized(selected[i] ? "def_button_selected" : "def_button_deselected");
  }
}

void AddMedicationWeekDaySectionTableViewCell::layoutSubviews() {
  TableViewCell::layoutSubviews();
  // The targets are added on the first layout only; the loop is the body of this condition, and
  // the flag is set after it.
  if (!wired_)
    for (const auto& button : buttonsFromMonday())
      addmedicinerows::wireButton(*this, button,
                                  &AddMedicationWeekDaySectionTableViewCell::dayButtonClicked,
                                  "dayButtonClicked:");
  wired_ = true;
  const double width = bounds().size.width;
  place(*this, *weekDaysLabel, {16, 8, std::max(0.0, width - 32), 24});
  // Sunday first on the row (at its leading edge), as the tags count.
  const std::shared_ptr<platform::ui::Button> order[] = {
      sundayButton,   mondayButton, tuesdayButton, wednesdayButton,
      thursdayButton, fridayButton, saturdayButton};
  const double side = 40;
  // The space left by seven buttons is shared among the six gaps: (375 - 32 - 280) / 6 = 10.5,
  // which puts Sunday at 16 and Monday at 66.5. A narrow row gets no gap, so the buttons touch but
  // never overlap.
  const double gap = std::max(0.0, (width - 32 - 7 * side) / 6);
  for (size_t i = 0; i < 7; ++i)
    place(*this, *order[i], {16 + static_cast<double>(i) * (side + gap), 40, side, side});
  // The buttons become circles once their final width is known.
  std::weak_ptr<platform::ui::View> weak = weak_from_this();
  // The block runs in a later turn of the main queue, when the row may already be gone, so it
  // holds the row weakly and then does nothing.
  platform::DispatchQueue::main()->async([weak] {
    if (auto row = std::static_pointer_cast<AddMedicationWeekDaySectionTableViewCell>(weak.lock()))
      for (const auto& button : row->buttonsFromMonday()) {
        // Half the width is the radius of a circle: 20 for a button 40 wide. Reading the frame
        // keeps this right if the side changes.
        button->layer()->cornerRadius = button->frame().size.width / 2;
        button->layer()->masksToBounds = true;
      }
  });
}

AddMedicationEndDateAndSaveButtonTableViewCell::AddMedicationEndDateAndSaveButtonTableViewCell()
    : endDateView(std::make_shared<platform::ui::View>()),
      selectEndDateTitleLabel(label("Lato-Regular", 15, "#0A1F44")),
      selectedEndDateLabel(label("Lato-Bold", 15, "#0A1F44")),
      calendarBtn(std::make_shared<platform::ui::Button>()),
      optInCheckBox(std::make_shared<CustomCheckBox>()),
      optInLabel(label("Lato-Regular", 15, "#0A1F44")),
      calendarButton(std::make_shared<platform::ui::Button>()),
      endDateValue(label("Lato-Bold", 15, "#0A1F44")),
      addToMylistButton(std::make_shared<platform::ui::Button>()),
      selectionCheckView(std::make_shared<platform::ui::View>()) {
  optInCheckBox->setBackgroundColor(colorFromHexString("#ffffff", 1));
  optInCheckBox->setUncheckedColor(colorFromHexString("#ffffff", 1));
  optInCheckBox->updateView();
  optInCheckBox->applyDefaultBorderColor();
  optInCheckBox->layer()->borderWidth = 1;
  // The row's tap switches the end date on or off and ticks the box to match: the box taking
  // the tap itself would tick without switching.
  optInCheckBox->setUserInteractionEnabled(false);
  // Hidden is the default arrangement. layoutSubviews reads this flag, so a host that wants the
  // block must show it before the row is laid out.
  endDateView->setHidden(true);
  endDateView->addSubview(selectEndDateTitleLabel);
  endDateView->addSubview(selectedEndDateLabel);
  // Added last so that it lies over the title and the date and receives their taps.
  endDateView->addSubview(calendarBtn);
  calendarButton->setTitle(localized("add_medication_end_date"));
  calendarButton->setTitleColor(colorFromHexString("#0168B5", 1));
  // Greyed while "No end date" is ticked: there is no end date to pick then.
  calendarButton->setTitleColor(colorFromHexString("#7B92AA", 1),
                                platform::ui::ControlState::disabled);
  calendarButton->titleLabel()->setFont(fontNamed("Lato-Bold", 15));
  // At the trailing edge.
  setLocalizedTextAlignment(*endDateValue, platform::graphics::TextAlignment::right);
  // place mirrors a frame but not the text within it, so the alignment has to be adapted to the
  // language separately.
  setLocalizedTextAlignment(*selectedEndDateLabel, platform::graphics::TextAlignment::right);
  optInLabel->setText(localized("add_medication_no_end_date"));
  addToMylistButton->setBackgroundColor(colorFromHexString("#0168B5", 1));
  addToMylistButton->setTitleColor(platform::graphics::Color::whiteColor());
  addToMylistButton->titleLabel()->setFont(fontNamed("Lato-Bold", 16));
  // This gives fully round ends at a height of 48; the height itself comes from
  // addToMyListButtonHeight, so the two belong together.
  addToMylistButton->layer()->cornerRadius = 24;
  selectionCheckView->addSubview(optInCheckBox);
  selectionCheckView->addSubview(optInLabel);
  for (const std::shared_ptr<platform::ui::View>& part :
       std::initializer_list<std::shared_ptr<platform::ui::View>>{
           endDateView, calendarButton, endDateValue, selectionCheckView, addToMylistButton})
    contentView()->addSubview(part);
}

void AddMedicationEndDateAndSaveButtonTableViewCell::layoutSubviews() {
  TableViewCell::layoutSubviews();
  const double width = bounds().size.width;
  const double inner = std::max(0.0, width - 32);
  place(*this, *selectionCheckView, {16, 8, inner, 32});
  // The box and its label are placed relative to selectionCheckView, whose frame therefore has to
  // be set first. Right-to-left mirrors across its width: at 343 the box lies at 343 - 24 = 319.
  place(*selectionCheckView, *optInCheckBox, {0, 4, 24, 24});
  place(*selectionCheckView, *optInLabel, {36, 4, std::max(0.0, inner - 36), 24});
  // The end-date link starts at the form's edge, as the box and its label above it do.
  calendarButton->contentHorizontalAlignment =
      effectiveUserInterfaceLayoutDirection() ==
              platform::ui::UserInterfaceLayoutDirection::rightToLeft
          ? platform::ui::ContentHorizontalAlignment::right
          : platform::ui::ContentHorizontalAlignment::left;
  // The link and the date share one line, each taking half: with 343 inside the margins both are
  // 171.5 wide and the date starts at 187.5.
  place(*this, *calendarButton, {16, 48, inner / 2, 32});
  place(*this, *endDateValue, {16 + inner / 2, 52, inner / 2, 24});
  // The host chooses the arrangement by showing or hiding endDateView; the row only follows it.
  if (endDateView->isHidden()) {
    place(*this, *endDateView, {16, 48, inner, 32});
  } else {
    // A host that shows the block of its own end-date controls shows them instead of the main
    // line and the check box: its title, the chosen date at the trailing edge, and over both the
    // calendar button, so that a tap anywhere on the line opens the calendar.
    calendarButton->setHidden(true);
    endDateValue->setHidden(true);
    selectionCheckView->setHidden(true);
    // The block takes the place of the check box line at the top. Its own frame comes before those
    // of its parts, which are mirrored across its width.
    place(*this, *endDateView, {16, 8, inner, 32});
    place(*endDateView, *selectEndDateTitleLabel, {0, 4, inner / 2, 24});
    place(*endDateView, *selectedEndDateLabel, {inner / 2, 4, inner / 2, 24});
    place(*endDateView, *calendarBtn, {0, 0, inner, 32});
  }
  // The host's value is added to a base of 80, where the end-date line (48 + 32) finishes: a top
  // of 20 puts the button at 100. A negative height is treated as 0.
  place(*this, *addToMylistButton,
        {16, 80 + addToMyListButtonTop, inner, std::max(0.0, addToMyListButtonHeight)});
}

// Call this before the table dequeues any of these rows by identifier. Plain make_shared is enough
// here because the rows wire their own buttons on the first layout.
void registerAddMedicineRows(platform::ui::TableView& table) {
  table.registerCell(AddMedicationImageAndTitleTableViewCell::reuseIdentifier,
                     [] { return std::make_shared<AddMedicationImageAndTitleTableViewCell>(); });
  table.registerCell(AddMedicationDosageTableViewCell::reuseIdentifier,
                     [] { return std::make_shared<AddMedicationDosageTableViewCell>(); });
  table.registerCell(AddMedicationWeekDaySectionTableViewCell::reuseIdentifier,
                     [] { return std::make_shared<AddMedicationWeekDaySectionTableViewCell>(); });
}

}  // namespace vantaline
