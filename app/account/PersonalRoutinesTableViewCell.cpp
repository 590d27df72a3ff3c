/*
 * Shows one routine question with its picture and a yes/no control, and writes the user's choice
 * straight back into the item on display. The outlets and the action are registered by name in the
 * constructor, awakeFromNib styles the loaded views, and configure fills them from routineItem, so
 * the item has to be set before configure is called.
 */
#include "account/PersonalRoutinesTableViewCell.h"

#include "platform/ui/ImageAsset.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "region/AppIconsManager.h"
#include "ui/ColorHelpers.h"
#include "ui/CustomSegmentedControl.h"
#include "ui/Localization.h"
#include "ui/WQFonts.h"

namespace vantaline {

PersonalRoutinesTableViewCell::PersonalRoutinesTableViewCell() {
  declareOutlet("routineImageView", routineImageView);
  declareOutlet("routineTitleLabel", routineTitleLabel);
  declareOutlet("routineControlSegment", routineControlSegment);
  declareOutlet("dashedLine", dashedLine);
  // A sender that is not a CustomSegmentedControl is dropped here, so the handler can take a
  // reference.
  declareAction("routineSegmentValueChanged:", [this](platform::Object* sender) {
    if (auto* control = dynamic_cast<CustomSegmentedControl*>(sender))
      routineSegmentValueChanged(*control);
  });
}

void PersonalRoutinesTableViewCell::awakeFromNib() {
  TableViewCell::awakeFromNib();
  if (routineTitleLabel) {
    routineTitleLabel->setFont(fontNamed("Lato-Regular", 15));
    routineTitleLabel->setTextColor(colorFromHexString("#0A1F44", 1));
  }
  if (auto control = routineControlSegment) {
    control->setTextColor(colorFromHexString("#0A1F44", 0.5));
    control->updateView();
    control->setSelectorColor(colorFromHexString("#0168B5", 1));
    control->updateView();
    control->font = fontNamed("Lato-Bold", 13);
    control->updateView();
    control->setOptions(" " + localized("def_yes") + " | " + localized("def_no") + " ");
    control->updateView();
  }
  if (routineImageView)
    routineImageView->setContentMode(platform::ui::ContentMode::center);
  if (routineControlSegment)
    routineControlSegment->applySegmentStyle();
}

// Title, picture and selection are all written on both paths, so a cell used again without an item
// keeps nothing from its previous row; the selection then falls back to index 0.
void PersonalRoutinesTableViewCell::configure() {
  if (routineItem) {
    if (routineTitleLabel)
      routineTitleLabel->setText(localized(routineItem->title));
    if (routineImageView)
      routineImageView->setImage(
          AppIconsManager::shared().image(routineItem->image, RegionImageFolder::personalDetails));
  } else {
    if (routineTitleLabel)
      routineTitleLabel->setText("");
    if (routineImageView)
      routineImageView->setImage(std::nullopt);
  }
  if (routineControlSegment) {
    routineControlSegment->setSelectedIndex(routineItem ? routineItem->selectedIndex : 0);
    routineControlSegment->updateView();
  }
}

// The item is updated before the delegate is told, so a listener that reads the item already finds
// the new answer. The delegate is held weakly: once it is gone, the answer is still stored and
// nobody is notified.
void PersonalRoutinesTableViewCell::routineSegmentValueChanged(CustomSegmentedControl& control) {
  if (routineItem)
    routineItem->selectedIndex = static_cast<int>(control.selectedSegmentIndex);
  if (auto listener = delegate.lock())
    listener->routineSegmentChanged(control);
}

}  // namespace vantaline
