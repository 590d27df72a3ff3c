/*
 * Draws the rows of the medication lists: the card of a medication or reminder, the search and
 * scan block with its empty-list message, and the row of a discontinued medication.
 * MyMedicationsTableCellViewModel brings a UserMedication or a Reminder to the same fields, and a
 * cell's configure fills its labels from them. The card's layoutSubviews then places the lines by
 * the texts found in the labels, while the static height works out the row from the model before a
 * cell exists. These two must therefore agree on widths, fonts and line heights. Taps leave
 * through optional action blocks on the card and a weak delegate on the search block.
 */
#include "medication/MyMedicationsCells.h"

#include <algorithm>
#include <cmath>

#include "analytics/WQAnalytics.h"
#include "base/AppLanguage.h"
#include "medication/MedicationPicture.h"
#include "medication/Reminder.h"
#include "medication/ReminderData.h"
#include "medication/ReminderTypeOptions.h"
#include "medication/ReminderViewModel.h"
#include "medication/SmartCapDevice.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Locale.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/StackView.h"
#include "ui/AttributedTextBuilders.h"
#include "ui/ColorHelpers.h"
#include "ui/DisplayFormat.h"
#include "ui/HistoryDates.h"
#include "ui/Localization.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"
#include "user/UserProfileManager.h"

namespace vantaline {

namespace medicationcells {

// Keeps the name clear of Edit and Delete. On a card 343 wide the name gets 163 and, starting at
// 16, ends at 179, 4 before Edit at 183. Both height and layoutSubviews take the width from here,
// so that they count the same number of wrapped lines.
double titleWidth(double cardWidth) {
  return std::max(0.0, cardWidth - 180);
}

std::shared_ptr<platform::ui::Label> label(double size, bool bold, const char* colour) {
  auto made = std::make_shared<platform::ui::Label>();
  made->setFont(fontNamed(bold ? "Lato-Bold" : "Lato-Regular", size));
  made->setTextColor(colorFromHexString(colour, 1));
  return made;
}

std::shared_ptr<platform::ui::Button> button(const std::string& title, const char* identifier) {
  auto made = std::make_shared<platform::ui::Button>();
  made->setTitle(title);
  made->setTitleColor(colorFromHexString("#0168B5", 1));
  made->titleLabel()->setFont(fontNamed("Lato-Bold", 14));
  made->accessibilityIdentifier = identifier;
  return made;
}

// "MMM dd, yyyy" in the app language, from whole seconds.
std::string dateText(int64_t milliseconds) {
  platform::DateFormatter formatter;
  // The locale goes in before the template, because the template is turned into a pattern for the
  // locale set at that moment; the order of day, month and year follows the language.
  formatter.setLocale(platform::Locale(appLocalizedLanguage()));
  formatter.setLocalizedDateFormatFromTemplate("MMM dd, yyyy");
  return formatter.string(platform::Date(static_cast<double>(milliseconds / 1000)));
}

// Zero or less means that no date is set and gives empty text, so that no date around 1970
// appears. For whole numbers this test and the one in startDateText let the same values through.
std::string endDateText(int64_t milliseconds) {
  return milliseconds >= 1 ? localized("share_report_end_date") + ": " + dateText(milliseconds)
                           : "";
}

std::string startDateText(int64_t milliseconds) {
  return milliseconds > 0 ? localized("share_report_start_date") + ": " + dateText(milliseconds)
                          : "";
}

}  // namespace medicationcells

// Leaves frequencyLabelKey at its default, which suits doses; the constructor from a Reminder is
// the one that may replace it.
MyMedicationsTableCellViewModel::MyMedicationsTableCellViewModel(const UserMedication& medication)
    : dosage(medication.dosage()),
      frequencyDay(medication.frequencyDay()),
      smartCapId(medication.smartCapId()),
      medicineName(medication.medicineName()),
      medicineImageURL(medication.medicationPicture()),
      reminderDays(medication.reminderDays()),
      reminderTimesPerDay(medication.reminderTime()),
      startDate(medication.startDate()),
      endDate(medication.endDate()) {}

// Fills the card from a reminder, which has no dosage, picture or cap to copy, so those fields
// keep their defaults. The name is the localized name of the reminder's type; an unknown type
// leaves it empty.
MyMedicationsTableCellViewModel::MyMedicationsTableCellViewModel(const Reminder& reminder)
    : startDate(reminder.startDate()) {
  const std::vector<ReminderData> times = reminder.reminderList();
  // A reminder without times counts as once a day: three times give 3, none gives 1.
  frequencyDay = times.empty() ? 1 : static_cast<int64_t>(times.size());
  std::string name;
  const auto type = reminderTypeFromName(reminder.type());
  if (type)
    if (const auto option = ReminderTypeOptions::shared().option(*type))
      name = localized(option->name);
  // A measurement is taken so many times a day, not in doses.
  if (type && *type != ReminderType::medication)
    frequencyLabelKey = "add_medication_frequency_message";
  medicineName = name;
  // The card has a single weekday line, so the days of the first time stand for the whole
  // reminder.
  reminderDays = times.empty() ? std::vector<ReminderDay>() : times.front().days();
  // An hour or a minute of -1 marks a time that is not set, and such an entry is not listed. It
  // still counts in frequencyDay: 08:00 and one unset time give a frequency of 2 and one time
  // shown.
  std::vector<ReminderTime> shown;
  for (const ReminderData& time : times)
    if (time.hour() != -1 && time.minute() != -1)
      shown.emplace_back(static_cast<int>(time.hour()), static_cast<int>(time.minute()));
  reminderTimesPerDay = shown;
}

namespace medicationcells {

// Made once per process, shared by every card.
const platform::graphics::Color& highlightedWeekdayColour() {
  static const platform::graphics::Color colour = colorFromHexString("#0069B5", 1);
  return colour;
}
const platform::graphics::Color& weekdayColour() {
  static const platform::graphics::Color colour = colorFromHexString("#D6DEEF", 1);
  return colour;
}
const platform::graphics::Color& cardBorderColour() {
  static const platform::graphics::Color colour = colorFromHexString("#E6F0F7", 1);
  return colour;
}

// The match is exact and the names are lower case; any other text gives Monday's key.
const char* weekdayKey(const std::string& day) {
  static const std::pair<const char*, const char*> keys[] = {
      {"monday", "def_mo_label"},   {"tuesday", "def_tu_label"}, {"wednesday", "def_we_label"},
      {"thursday", "def_th_label"}, {"friday", "def_fr_label"},  {"saturday", "def_sa_label"},
      {"sunday", "def_su_label"}};
  for (const auto& [name, key] : keys)
    if (day == name)
      return key;
  return "def_mo_label";
}

// Works byte by byte and keeps the length, so a position found in the lowered text also holds in
// the original. The unsigned char parameter matters: passing a negative char to tolower is
// undefined, and bytes of accented letters can be negative.
std::string lowered(const std::string& text) {
  std::string out = text;
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

}  // namespace medicationcells

// Builds the whole card in code, without a nib. The parts are made in the initializer list, put
// into the card and wired to their handlers; setupViews comes last because it styles parts that
// must exist by then.
MyMedicationsTableCell::MyMedicationsTableCell()
    : titleLabel(medicationcells::label(16, true, "#0A1F44")),
      frequencyLabel(medicationcells::label(13, false, "#5B6B80")),
      descriptionLabel(medicationcells::label(13, false, "#5B6B80")),
      connectionImageView(std::make_shared<platform::ui::ImageView>()),
      reminderTimeLabel(medicationcells::label(13, false, "#0A1F44")),
      backGroundView(std::make_shared<platform::ui::View>()),
      weekdays(medicationcells::label(13, true, "#D6DEEF")),
      endDateLabel(medicationcells::label(13, false, "#5B6B80")),
      tapToSyncLabel(std::make_shared<platform::ui::Label>()),
      capStatusLabel(medicationcells::label(12, false, "#B0BECC")),
      pairCapButton(medicationcells::button(localized("smart_cap_connect_cap"), "pairCap")),
      capStatusAndButtonStackView(std::make_shared<platform::ui::StackView>()),
      editButton(medicationcells::button(localized("def_edit"), "editMedication")),
      deleteButton(medicationcells::button(localized("def_delete"), "deleteMedication")) {
  backGroundView->setBackgroundColor(platform::graphics::Color::whiteColor());
  backGroundView->layer()->cornerRadius = 8;
  addSubview(backGroundView);
  // A typed name is drawn whole: it wraps, and the card grows with it.
  titleLabel->setNumberOfLines(0);
  titleLabel->setLineBreakMode(platform::graphics::LineBreakMode::byWordWrapping);
  for (const std::shared_ptr<platform::ui::View>& part :
       std::initializer_list<std::shared_ptr<platform::ui::View>>{
           titleLabel, descriptionLabel, frequencyLabel, weekdays, reminderTimeLabel, endDateLabel,
           connectionImageView, tapToSyncLabel, capStatusAndButtonStackView, editButton,
           deleteButton})
    backGroundView->addSubview(part);
  capStatusAndButtonStackView->addArrangedSubview(capStatusLabel);
  capStatusAndButtonStackView->addArrangedSubview(pairCapButton);
  // Replaces the blue that the shared button helper gave, so that Delete stands apart from Edit.
  deleteButton->setTitleColor(colorFromHexString("#BF1919", 1));
  // Wires a button to a member function. The handler holds a bare this, since a strong pointer
  // kept by the cell's own button would form a cycle and the cell would never be freed.
  auto hook = [this](const std::shared_ptr<platform::ui::Button>& control, const char* selector,
                     void (MyMedicationsTableCell::*action)()) {
    control->addTarget(
        platform::ui::ControlEvent::touchUpInside,
        [this, action](platform::ui::Control&) { (this->*action)(); }, selector);
  };
  hook(pairCapButton, "pairCapButtonTapped:", &MyMedicationsTableCell::pairCapButtonTapped);
  hook(editButton, "editNotestTapped:", &MyMedicationsTableCell::editNotestTapped);
  hook(deleteButton, "deleteMedicationTapped:", &MyMedicationsTableCell::deleteMedicationTapped);
  // The tap is taken on the whole card, and connectCapTapped decides whether it means anything for
  // the medication shown.
  backGroundView->addGestureRecognizer(std::make_shared<platform::ui::TapGestureRecognizer>(
      [this](platform::ui::GestureRecognizer&) { connectCapTapped(); }));
  setupViews();
}

void MyMedicationsTableCell::setupViews() {
  backGroundView->layer()->borderWidth = 1;
  backGroundView->layer()->borderColor = medicationcells::cardBorderColour();
  weekdays->setTextColor(medicationcells::weekdayColour());
  // The cap's parts start hidden, so a card without a cap shows none of them.
  connectionImageView->setHidden(true);
  capStatusAndButtonStackView->setHidden(true);
  tapToSyncLabel->setFont(fontNamed("Lato-Regular", 12));
  tapToSyncLabel->setText(localized("add_medication_list_tap_to_sync"));
  tapToSyncLabel->setNumberOfLines(2);
  tapToSyncLabel->sizeToFit();
  // The line runs from Sunday to Saturday in every language; with the labels Su, Mo and Tu it
  // begins "Su | Mo | Tu". highlightWeekday looks its day up in this text, so both must take their
  // labels from the same keys.
  std::string days;
  for (const char* key : {"def_su_label", "def_mo_label", "def_tu_label", "def_we_label",
                          "def_th_label", "def_fr_label", "def_sa_label"})
    days += (days.empty() ? "" : " | ") + localized(key);
  // Set as attributed text from the start, because highlightWeekday does nothing on a label
  // without it, and single days could then not be coloured.
  weekdays->setAttributedText(platform::graphics::AttributedString(days));
}

// Fills the card for a model, on a new cell or a reused one. The weekday line is built once in
// setupViews and only recoloured here, so old highlights must be cleared before the new days are
// marked.
void MyMedicationsTableCell::configure(const MyMedicationsTableCellViewModel& model) {
  // Kept because a later tap on the card needs the model's cap id.
  medicationViewModel = model;
  // A new colour over the whole line clears the highlights of the cell's earlier model.
  weekdays->setTextColor(medicationcells::weekdayColour());
  if (weekdays->hasAttributedText()) {
    auto plain = weekdays->attributedText();
    // Removing the colour from the text itself lets the label's own text colour apply again.
    plain.modifyAttributes(0, plain.length(), [](platform::graphics::TextAttributes& attributes) {
      attributes.foregroundColor.reset();
    });
    weekdays->setAttributedText(plain);
  }
  titleLabel->setText(model.medicineName.value_or(""));
  descriptionLabel->setText(model.dosage.value_or(""));
  if (model.frequencyDay)
    frequencyLabel->setText(localized(model.frequencyLabelKey) + ": " +
                            std::to_string(*model.frequencyDay));
  // Each call puts the cap's parts back to the unpaired look and hides them, so whatever a
  // connected cap should show has to be set after configure.
  tapToSyncLabel->setHidden(true);
  capStatusLabel->setText("  " + localized("my_medication_cap_not_paired_label") + "  ");
  capStatusLabel->setTextColor(colorFromHexString("#B0BECC", 1));
  capStatusLabel->layer()->borderColor = colorFromHexString("#B0BECC", 1);
  pairCapButton->setHidden(true);
  capStatusLabel->setHidden(true);
  // Only enabled days are marked; a disabled day may be present in the list and keeps the pale
  // colour.
  if (model.reminderDays)
    for (const ReminderDay& day : *model.reminderDays)
      if (day.enable())
        highlightWeekday(localized(medicationcells::weekdayKey(day.day())));
  if (model.reminderTimesPerDay) {
    std::vector<std::string> entries;
    for (const auto& entry : *model.reminderTimesPerDay)
      entries.push_back(
          displayTimeString(static_cast<int>(entry.hour()), static_cast<int>(entry.minute()),
                            UserProfileManager::is24HourTime(), appLocalizedLanguage())
              .value_or(""));
    // The heading depends on the joined text, so an empty list of times leaves the label blank
    // instead of showing a heading with nothing after it.
    const std::string times = listText(entries);
    reminderTimeLabel->setText(times.empty() ? ""
                                             : localized("def_reminders_label") + ": " + times);
  }
  // The model's end date is not shown from here. A text for this label must be written after
  // configure, or this line wipes it, and the row then needs the height with an end date.
  endDateLabel->setText("");
}

// Mirrors layoutSubviews without a cell: a row 375 wide gives a card of 343 and a name width of
// 163. The base height assumes a name of one line and a dosage; a missing dosage takes its line
// away, and each further line of the name adds its height. A change to the card's margins, name
// font or dosage line must be made in both places, or rows are cut off or leave a gap.
double MyMedicationsTableCell::height(const MyMedicationsTableCellViewModel& model,
                                      double rowWidth,
                                      bool withEndDate) {
  return (withEndDate ? kHeightWithEndDate : kHeight) -
         (model.dosage.value_or("").empty() ? kDosageLine : 0) +
         heightBeyondLine(model.medicineName.value_or(""),
                          medicationcells::titleWidth(std::max(0.0, rowWidth - 32)),
                          fontNamed("Lato-Bold", 16), medicationcells::kTitleLine);
}

// Colours the first place where the day's label occurs, ignoring case; a label that is not found
// changes nothing. The empty day is turned away first, because an empty search text would match at
// position 0.
void MyMedicationsTableCell::highlightWeekday(const std::string& day) {
  if (!weekdays->hasAttributedText() || day.empty())
    return;
  auto text = weekdays->attributedText();
  const size_t at = medicationcells::lowered(text.string()).find(medicationcells::lowered(day));
  if (at == std::string::npos)
    return;
  // The change is made on a copy of the label's text, so it shows only once the copy is set back.
  text.modifyAttributes(at, day.size(), [](platform::graphics::TextAttributes& attributes) {
    attributes.foregroundColor = medicationcells::highlightedWeekdayColour();
  });
  weekdays->setAttributedText(text);
}

// Acts only when the card has been configured, its medication names a cap, that cap is found and
// its connected status is 0. In all other cases the tap does nothing.
void MyMedicationsTableCell::connectCapTapped() {
  if (!medicationViewModel || medicationViewModel->smartCapId.value_or("").empty())
    return;
  // Reading the optional directly is valid here: the check above has returned for a missing id as
  // well as for an empty one.
  const auto cap = SmartCapDevice::capWithUuid(*medicationViewModel->smartCapId);
  if (cap && cap->connectedStatus() == 0 && connectActionBlock)
    connectActionBlock();
}

// The block is optional, and a tap without one is ignored; edit and delete work the same way.
void MyMedicationsTableCell::pairCapButtonTapped() {
  if (pairActionBlock)
    pairActionBlock();
}

void MyMedicationsTableCell::editNotestTapped() {
  if (editMedicationBlock)
    editMedicationBlock();
}

void MyMedicationsTableCell::deleteMedicationTapped() {
  if (deleteMedicationBlock)
    deleteMedicationBlock();
}

void MyMedicationsTableCell::layoutSubviews() {
  SwipeTableViewCell::layoutSubviews();
  // The card stands 16 in from each side and 6 from top and bottom. The lower bound of 0 keeps
  // sizes from going negative while the cell has no real bounds yet.
  const double width = std::max(0.0, bounds().size.width - 32);
  backGroundView->setFrame({16, 6, width, std::max(0.0, bounds().size.height - 12)});
  const double text = std::max(0.0, width - 32);
  // Frames from the card's left edge, mirrored in the card under right to left: the name at the
  // right there, Edit and Delete at the left.
  auto place = [width](const std::shared_ptr<platform::ui::View>& view,
                       const platform::ui::Rect& frame) {
    view->setFrame(mirroredForLayoutDirection(frame, width));
  };
  // The name wraps; what lies under it moves down by the lines it takes beyond the first.
  const double titleWidth = medicationcells::titleWidth(width);
  // The extra height of a wrapped name, 0 when it fits on one line. It is measured with the
  // label's current text and font, so configure must have run before this layout.
  const double down = heightBeyondLine(titleLabel->text(), titleWidth, titleLabel->font(),
                                       medicationcells::kTitleLine);
  place(titleLabel, {16, 12, titleWidth, medicationcells::kTitleLine + down});
  // On a card 343 wide Edit covers 183 to 255 and Delete 259 to 335, which leaves 4 between them
  // and 8 to the card's edge.
  place(editButton, {std::max(0.0, width - 160), 8, 72, 28});
  place(deleteButton, {std::max(0.0, width - 84), 8, 76, 28});
  // The net shift of the lines under the dosage, positive when they move up. With a dosage and a
  // name 20 taller it is -20, and the frequency goes from 60 to 80; without a dosage, kDosageLine
  // is gained back against that.
  const double up = (descriptionLabel->text().empty() ? kDosageLine : 0) - down;
  // Without a dosage the label gets no height, and the frequency line moves up into its place.
  place(descriptionLabel, {16, 38 + down, text, descriptionLabel->text().empty() ? 0.0 : 18.0});
  place(frequencyLabel, {16, 60 - up, text, 18});
  place(weekdays, {16, 84 - up, text, 18});
  place(reminderTimeLabel, {16, 106 - up, text, 18});
  place(endDateLabel, {16, 126 - up, text, 16});
  place(connectionImageView, {std::max(0.0, width - 40), 40 + down, 24, 24});
  tapToSyncLabel->setFrame({16, 110 + down, 0, 0});
  capStatusAndButtonStackView->setFrame({16, 110 + down, 0, 0});
}

// Sets up the search button and the scan button, with a centred message above them for an empty
// list. The message starts hidden and appears through showEmptyMessage.
AddMedicationView::AddMedicationView(platform::ui::Rect frame)
    : View(frame),
      searchMedicationLabel(medicationcells::label(15, false, "#5B6B80")),
      searchButton(std::make_shared<platform::ui::Button>()),
      scanBarcodeButton(
          medicationcells::button(localized("scan_medication_label"), "scanMedication")),
      emptyTitleLabel(medicationcells::label(20, true, "#0A1F44")),
      emptyInstructionLabel(medicationcells::label(15, false, "#5B6B80")) {
  setBackgroundColor(platform::graphics::Color::whiteColor());
  emptyTitleLabel->setText(localized("my_medications_empty_view_title"));
  emptyInstructionLabel->setText(localized("medication_today_empty_view_instruction"));
  for (const auto& label : {emptyTitleLabel, emptyInstructionLabel}) {
    label->setTextAlignment(platform::ui::TextAlignment::center);
    label->setNumberOfLines(0);
    label->setHidden(true);
    addSubview(label);
  }
  searchMedicationLabel->setText(localized("search_medication_label"));
  searchButton->accessibilityIdentifier = "searchMedication";
  // The visible words are a label laid over the button, not its title, so they are given to the
  // button for screen readers. The label's text must be set before this line.
  searchButton->accessibilityLabel = searchMedicationLabel->text();
  searchButton->layer()->borderWidth = 1;
  searchButton->layer()->borderColor = colorFromHexString("#B0BECC", 1);
  searchButton->layer()->cornerRadius = 4;
  searchButton->addSubview(searchMedicationLabel);
  addSubview(searchButton);
  addSubview(scanBarcodeButton);
  searchButton->addTarget(
      platform::ui::ControlEvent::touchUpInside, [this](platform::ui::Control&) { searchAction(); },
      "searchAction:");
  scanBarcodeButton->addTarget(
      platform::ui::ControlEvent::touchUpInside,
      [this](platform::ui::Control&) { scanBarcodeAction(); }, "scanBarcodeAction:");
}

// The tap is tracked first, whether or not a host is still there; the host is held weakly, and
// without one nothing more happens.
void AddMedicationView::searchAction() {
  WQAnalytics::shared().trackAction("SEARCH_MEDICATION_TAP_ACTION", "MY_MEDICAITON_SCREEN", {});
  if (auto host = delegate.lock())
    host->searchMedicationTapped();
}

void AddMedicationView::scanBarcodeAction() {
  WQAnalytics::shared().trackAction("SCAN_MEDICATION_TAP_ACTION", "MY_MEDICAITON_SCREEN", {});
}

double AddMedicationView::sideSpacing() const {
  return padHorizontalMargin(0.67, kSideSpacing);
}

void AddMedicationView::showEmptyMessage(bool shown) {
  emptyTitleLabel->setHidden(!shown);
  emptyInstructionLabel->setHidden(!shown);
  // The place of the search button depends on whether the message is visible, so a change of
  // visibility needs a new layout.
  setNeedsLayout();
}

void AddMedicationView::layoutSubviews() {
  View::layoutSubviews();
  const double margin = sideSpacing();
  const double width = std::max(0.0, bounds().size.width - 2 * margin);
  // Without the message, search covers 24 to 72 and scan starts at 80. With a title 24 high and an
  // instruction 36 high, the instruction runs from 72 to 108, search starts at 140 and scan at
  // 196.
  double top = 24;
  if (!emptyTitleLabel->isHidden()) {
    // The huge height lets the text take as many lines as it needs at this width, and rounding up
    // keeps a fraction of a point from cutting off the last line.
    const double title = std::ceil(emptyTitleLabel->sizeThatFits({width, 1e6}).height);
    emptyTitleLabel->setFrame({margin, 40, width, title});
    const double instruction = std::ceil(emptyInstructionLabel->sizeThatFits({width, 1e6}).height);
    emptyInstructionLabel->setFrame({margin, 40 + title + 8, width, instruction});
    top = emptyInstructionLabel->frame().maxY() + 32;
  }
  searchButton->setFrame({margin, top, width, 48});
  searchMedicationLabel->setFrame({12, 0, std::max(0.0, width - 24), 48});
  scanBarcodeButton->setFrame({margin, top + 56, width, 44});
}

// Makes the parts known under the names the nib connects them by; a name changed on one side alone
// leaves its part unconnected.
DiscontinuedMedicationTableViewCell::DiscontinuedMedicationTableViewCell() {
  declareOutlet("titleImageView", titleImageView);
  declareOutlet("titleLabel", titleLabel);
  declareOutlet("startDateLabel", startDateLabel);
  declareOutlet("endDateLabel", endDateLabel);
  declareOutlet("backGroundView", backGroundView);
}

// The border is set here and not in the constructor, because the nib's parts are connected only
// after construction.
void DiscontinuedMedicationTableViewCell::awakeFromNib() {
  TableViewCell::awakeFromNib();
  if (backGroundView) {
    backGroundView->layer()->borderWidth = 1;
    backGroundView->layer()->borderColor = colorFromHexString("#E6F0F7", 1);
  }
}

// Each text is written on every call, blank ones included, so a reused row does not keep the name
// or dates of an earlier medication. A start or end date of 0 leaves its label empty.
void DiscontinuedMedicationTableViewCell::configure(const MyMedicationsTableCellViewModel& model) {
  if (titleLabel)
    titleLabel->setText(model.medicineName.value_or(""));
  showMedicationPicture(titleImageView, model.medicineImageURL);
  if (startDateLabel)
    startDateLabel->setText(medicationcells::startDateText(model.startDate));
  if (endDateLabel)
    endDateLabel->setText(medicationcells::endDateText(model.endDate));
}

// Lets a nib create these classes by name, so it has to run before such a nib is loaded.
// MyMedicationsTableCell is not registered here; it builds its parts in its own constructor.
void registerMyMedicationsCells() {
  auto& registry = platform::ui::ClassRegistry::shared();
  registry.registerClass<DiscontinuedMedicationTableViewCell>(
      "DiscontinuedMedicationTableViewCell");
  registry.registerClass<AddMedicationView>("AddMedicationView");
}

}  // namespace vantaline
