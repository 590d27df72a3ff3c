#include "medication/AddReminderCells.h"

#include <algorithm>

#include "medication/MyMedicationsCells.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TextField.h"
#include "ui/ColorHelpers.h"
#include "ui/ControlActions.h"
#include "ui/Localization.h"
#include "ui/WQFonts.h"

namespace vantaline {

namespace addremindercells {

// Sets the part's frame, given from the leading edge of `row`: mirrored under right-to-left.
void place(const platform::ui::View& row, platform::ui::View& part, platform::ui::Rect frame) {
  if (row.effectiveUserInterfaceLayoutDirection() ==
      platform::ui::UserInterfaceLayoutDirection::rightToLeft)
    frame.origin.x = row.bounds().size.width - frame.origin.x - frame.size.width;
  part.setFrame(frame);
}

std::shared_ptr<platform::ui::Button> button(const char* background, const char* titleColour) {
  auto made = std::make_shared<platform::ui::Button>();
  made->setBackgroundColor(colorFromHexString(background, 1));
  made->setTitleColor(colorFromHexString(titleColour, 1));
  made->titleLabel()->setFont(fontNamed("Lato-Bold", 15));
  made->titleLabel()->adjustsFontSizeToFitWidth = true;
  made->layer()->cornerRadius = 4;
  return made;
}

}  // namespace addremindercells

using addremindercells::place;

AddReminderTitleTableViewCell::AddReminderTitleTableViewCell()
    : switchView(std::make_shared<platform::ui::View>()),
      endDateSwitch(std::make_shared<platform::ui::Switch>()),
      headingLabel(medicationcells::label(15, true, "#0A1F44")),
      switchNoLabel(medicationcells::label(13, false, "#53627C")),
      switchYesLabel(medicationcells::label(13, false, "#53627C")) {
  headingLabel->setNumberOfLines(1);
  switchNoLabel->setText(localized("def_no"));
  switchYesLabel->setText(localized("def_yes"));
  switchNoLabel->setTextAlignment(platform::ui::TextAlignment::right);
  contentView()->addSubview(headingLabel);
  switchView->addSubview(switchNoLabel);
  switchView->addSubview(endDateSwitch);
  switchView->addSubview(switchYesLabel);
  contentView()->addSubview(switchView);
  // The form shows the switch for its end-date question only.
  switchView->setHidden(true);
}

void AddReminderTitleTableViewCell::endDateSwitchAction() {
  if (endDateSwitchActionBlock)
    endDateSwitchActionBlock(*this, *endDateSwitch);
}

void AddReminderTitleTableViewCell::layoutSubviews() {
  if (!wired_) {
    wired_ = true;
    onControlEvent(*endDateSwitch, platform::ui::ControlEvent::valueChanged, weakOf(*this),
                   &AddReminderTitleTableViewCell::endDateSwitchAction, "endDateSwitchAction");
  }
  TableViewCell::layoutSubviews();
  const auto size = bounds().size;
  place(*this, *headingLabel,
        {16, 8, std::max(0.0, size.width - 16 - headingLabelTrailingConstraint),
         std::max(0.0, size.height - 16)});
  place(*this, *switchView, {size.width - 160, 0, 150, size.height});
  place(*switchView, *switchNoLabel, {0, 0, 40, size.height});
  place(*switchView, *endDateSwitch, {48, (size.height - 31) / 2, 51, 31});
  place(*switchView, *switchYesLabel, {107, 0, 43, size.height});
}

AddToMyListButtonTableViewCell::AddToMyListButtonTableViewCell()
    : addToMylistButton(addremindercells::button("#0168B5", "#FFFFFF")),
      deleteReminderButton(addremindercells::button("#FFFFFF", "#D32F2F")) {
  deleteReminderButton->setTitle(localized("reminder_delete_measurement_title"));
  deleteReminderButton->contentEdgeInsets = {0, 10, 0, 10};
  deleteReminderButton->layer()->borderWidth = 1;
  deleteReminderButton->layer()->borderColor = colorFromHexString("#D32F2F", 1);
  contentView()->addSubview(addToMylistButton);
  contentView()->addSubview(deleteReminderButton);
}

void AddToMyListButtonTableViewCell::layoutSubviews() {
  TableViewCell::layoutSubviews();
  const double width = std::max(0.0, bounds().size.width - 32);
  place(*this, *addToMylistButton, {16, 16, width, 48});
  place(*this, *deleteReminderButton, {16, 76, width, 48});
}

AddReminderPhysicianCell::AddReminderPhysicianCell()
    : physicianNameTextfield(std::make_shared<platform::ui::TextField>()),
      titleLabel(medicationcells::label(15, true, "#0A1F44")) {
  physicianNameTextfield->attributedPlaceholder = platform::graphics::AttributedString(
      localized("add_reminder_physician_name_hint"),
      platform::graphics::TextAttributes(fontNamed("Lato-Light", 15),
                                         colorFromHexString("#53627C", 1)));
  physicianNameTextfield->setFont(fontNamed("Lato-Regular", 15));
  titleLabel->setText(localized("medical_facility_name"));
  contentView()->addSubview(titleLabel);
  contentView()->addSubview(physicianNameTextfield);
}

void AddReminderPhysicianCell::layoutSubviews() {
  TableViewCell::layoutSubviews();
  const double width = std::max(0.0, bounds().size.width - 32);
  place(*this, *titleLabel, {16, 8, width, 22});
  place(*this, *physicianNameTextfield, {16, 34, width, 40});
}

void registerAddReminderCells(platform::ui::TableView& table) {
  table.registerCell(AddReminderTitleTableViewCell::reuseIdentifier,
                     [] { return std::make_shared<AddReminderTitleTableViewCell>(); });
  table.registerCell(AddToMyListButtonTableViewCell::reuseIdentifier,
                     [] { return std::make_shared<AddToMyListButtonTableViewCell>(); });
  table.registerCell(AddReminderPhysicianCell::reuseIdentifier,
                     [] { return std::make_shared<AddReminderPhysicianCell>(); });
}

}  // namespace vantaline
