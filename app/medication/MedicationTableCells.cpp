/*
 * Connects two kinds of table row to their nibs and passes their button taps on to the host
 * screen. The constructors pair outlet and action names with members; once the nib is loaded,
 * awakeFromNib mirrors the properties row for right-to-left layouts and hides its optional parts.
 * A tap then runs an action handler, which checks the sender and calls whichever closure the host
 * stored in the cell. nibCellFactory gives tables a way to create such cells, and
 * registerMedicationTableCells makes both classes known by name.
 */
#include "medication/MedicationTableCells.h"

#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"

namespace vantaline {

namespace medicationtablecells {

// A null sender and a sender of another class both give null, which the action handlers take as a
// reason to do nothing.
platform::ui::Button* buttonOf(platform::Object* sender) {
  return dynamic_cast<platform::ui::Button*>(sender);
}

}  // namespace medicationtablecells

MedicationNameTableViewCell::MedicationNameTableViewCell() {
  declareOutlet("medicationName", medicationName);
  // The key carries the member's spelling, "medicatioName", so a nib connected under that key
  // stops matching if only the string is corrected.
  declareOutlet("medicatioNameTopConstraint", medicatioNameTopConstraint);
}

AddMedicationPropertiesTableViewCell::AddMedicationPropertiesTableViewCell() {
  declareOutlet("propertiesTitleLabel", propertiesTitleLabel);
  declareOutlet("propertiesValueLabel", propertiesValueLabel);
  declareOutlet("dropDownButton", dropDownButton);
  declareOutlet("upperLineView", upperLineView);
  declareOutlet("dropDownImageButton", dropDownImageButton);
  declareOutlet("addButtonLeadingConstraint", addButtonLeadingConstraint);
  declareOutlet("propertyTitleLabelButton", propertyTitleLabelButton);
  declareOutlet("editReminderView", editReminderView);
  declareOutlet("addTimeButtonView", addTimeButtonView);
  declareOutlet("addTimeButton", addTimeButton);
  declareOutlet("reminderDeleteButton", reminderDeleteButton);
  declareOutlet("setTimeButton", setTimeButton);
  declareOutlet("reminderNameLabel", reminderNameLabel);
  declareOutlet("reminderTimeLabel", reminderTimeLabel);
  using medicationtablecells::buttonOf;
  // The handlers capture a bare this, so they must not run after the cell is destroyed.
  declareAction("dropDownButtonClicked:", [this](platform::Object* sender) {
    if (auto* button = buttonOf(sender))
      dropDownButtonClicked(*button);
  });
  // The sender is ignored here because titleLabelButtonClickCallBack takes no arguments, unlike
  // the other closures.
  declareAction("propertyTitleLabelButtonAction:",
                [this](platform::Object*) { propertyTitleLabelButtonAction(); });
  declareAction("addTimeButtonAction:", [this](platform::Object* sender) {
    if (auto* button = buttonOf(sender))
      addTimeButtonAction(*button);
  });
  declareAction("setTimeButtonAction:", [this](platform::Object* sender) {
    if (auto* button = buttonOf(sender))
      setTimeButtonAction(*button);
  });
  declareAction("deleteReminderButtonAction:", [this](platform::Object* sender) {
    if (auto* button = buttonOf(sender))
      deleteReminderButtonAction(*button);
  });
}

namespace medicationtablecells {

// The parts laid out left to right in the file, mirrored across their container's width: each
// frame, the side whose margin stretches (a wider row keeps them at the right edge), and a
// label's left or right alignment.
void mirrorParts(platform::ui::View& container) {
  using platform::ui::AutoresizingMask;
  const double width = container.bounds().size.width;
  for (const auto& part : container.subviews()) {
    auto frame = part->frame();
    // The gap on the left becomes the gap on the right: in a container 320 wide, a part at x 16
    // with width 100 moves to 320 - 16 - 100 = 204. Doing it twice restores the original place, so
    // a cell must be mirrored only once.
    frame.origin.x = width - frame.origin.x - frame.size.width;
    part->setFrame(frame);
    const unsigned mask = part->autoresizingMask();
    const unsigned left = static_cast<unsigned>(AutoresizingMask::flexibleLeftMargin);
    const unsigned right = static_cast<unsigned>(AutoresizingMask::flexibleRightMargin);
    // A part that keeps its left margin keeps its right one once mirrored.
    const bool pinned = !(mask & (left | right | AutoresizingMask::flexibleWidth));
    // Both margin bits are cleared and then set crosswise. A part with only a flexible right
    // margin ends with only a flexible left one, a part with both keeps both, and a part with only
    // a flexible width is left as it was.
    part->setAutoresizingMask((mask & ~(left | right)) | ((mask & left) ? right : 0) |
                              ((mask & right) || pinned ? left : 0));
    if (auto label = std::dynamic_pointer_cast<platform::ui::Label>(part)) {
      using platform::graphics::TextAlignment;
      // The else matters: with two separate tests, a label just turned from right to left would be
      // turned back. Other alignments, such as centred, stay as they are.
      if (label->textAlignment() == TextAlignment::right)
        label->setTextAlignment(TextAlignment::left);
      else if (label->textAlignment() == TextAlignment::left)
        label->setTextAlignment(TextAlignment::right);
    }
    // Nested parts are mirrored against their own container's width, not the cell's.
    mirrorParts(*part);
  }
}

}  // namespace medicationtablecells

void AddMedicationPropertiesTableViewCell::awakeFromNib() {
  SwipeTableViewCell::awakeFromNib();
  // Mirroring is done here, after the base class has woken and the outlets are set, rather than
  // each time the host fills the row, since a repeat would undo it.
  if (effectiveUserInterfaceLayoutDirection() ==
      platform::ui::UserInterfaceLayoutDirection::rightToLeft)
    medicationtablecells::mirrorParts(*this);
  if (dropDownImageButton)
    dropDownImageButton->setImage(platform::ui::imageNamed("Dashboard_sleep_collapsable_arrow"));
  // These three start hidden, so a host that wants one has to show it itself; an outlet the nib
  // leaves unconnected is skipped.
  for (const std::shared_ptr<platform::ui::View>& part :
       std::initializer_list<std::shared_ptr<platform::ui::View>>{
           propertyTitleLabelButton, addTimeButtonView, editReminderView})
    if (part)
      part->setHidden(true);
}

void AddMedicationPropertiesTableViewCell::dropDownButtonClicked(platform::ui::Button& sender) {
  // The closure receives the cell as well as the button, so one closure can serve several rows.
  if (dropDownClickActionBlock)
    dropDownClickActionBlock(*this, sender);
}

void AddMedicationPropertiesTableViewCell::propertyTitleLabelButtonAction() {
  if (titleLabelButtonClickCallBack)
    titleLabelButtonClickCallBack();
}

// The add-time and set-time buttons share one closure; the host tells them apart by the button.
void AddMedicationPropertiesTableViewCell::addTimeButtonAction(platform::ui::Button& sender) {
  if (setTimeActionBlock)
    setTimeActionBlock(*this, sender);
}

void AddMedicationPropertiesTableViewCell::setTimeButtonAction(platform::ui::Button& sender) {
  if (setTimeActionBlock)
    setTimeActionBlock(*this, sender);
}

void AddMedicationPropertiesTableViewCell::deleteReminderButtonAction(
    platform::ui::Button& sender) {
  if (deleteReminderActionBlock)
    deleteReminderActionBlock(*this, sender);
}

// The name is captured by value, so the factory may outlive the argument. The nib is looked up at
// each call, not when the factory is made, and the result is null if the nib is not found or does
// not hold a table view cell.
platform::ui::TableView::CellFactory nibCellFactory(const std::string& nibName) {
  return [nibName]() -> std::shared_ptr<platform::ui::TableViewCell> {
    auto nib = platform::ui::Storyboard::nibNamed(nibName);
    return nib ? std::dynamic_pointer_cast<platform::ui::TableViewCell>(
                     nib->instantiateNib(nibName, nullptr))
               : nullptr;
  };
}

// The registered names equal the cells' reuseIdentifier strings but are written out separately, so
// nothing here keeps the two in step.
void registerMedicationTableCells() {
  auto& registry = platform::ui::ClassRegistry::shared();
  registry.registerClass<MedicationNameTableViewCell>("MedicationNameTableViewCell");
  registry.registerClass<AddMedicationPropertiesTableViewCell>(
      "AddMedicationPropertiesTableViewCell");
}

}  // namespace vantaline
