#include "vitals/weight/HistoryWeightExtendedTableCell.h"

#include <algorithm>
#include <vector>

#include "base/AnalyticsEvents.h"
#include "base/VitalDataCategory.h"
#include "base/units/Util.h"
#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "region/CloudUser.h"
#include "region/FeatureManager.h"
#include "ui/ColorHelpers.h"
#include "ui/LastSyncTimestamp.h"
#include "ui/Localization.h"
#include "ui/TextValidation.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"
#include "user/UserProfileManager.h"
#include "vitals/weight/WeightGraphViewModel.h"

namespace vantaline {

namespace extendedweightcell {

using platform::ui::Rect;

constexpr const char* kText = "#0A1F44";

std::shared_ptr<platform::ui::Label> label(platform::ui::View& parent, Rect frame, double size) {
  auto made = std::make_shared<platform::ui::Label>(frame);
  made->setFont(WQFonts::latoRegular(size));
  made->setTextColor(colorFromHexString(kText, 1));
  parent.addSubview(made);
  return made;
}

// Where the row's parts end, from its top.
constexpr double kValuesBottom = 46;
constexpr double kCategoryBottom = 60;
constexpr double kIconsBottom = 72;
constexpr double kNoteHeight = 40;
constexpr double kNoteButtonsHeight = 28;
constexpr double kRowBottomSpace = 20;

// A value box: its value on the line of the date and weight. The list's heading names the
// column, so the row does not repeat it.
std::shared_ptr<platform::ui::View> box(platform::ui::View& parent,
                                        Rect frame,
                                        std::shared_ptr<platform::ui::Label>& value) {
  auto view = std::make_shared<platform::ui::View>(frame);
  parent.addSubview(view);
  value = label(*view, Rect(0, 0, frame.width(), frame.height()), 15);
  value->setFont(fontNamed("Lato-Bold", 15));
  value->setTextAlignment(platform::ui::TextAlignment::center);
  return view;
}

// The device button: its picture (drawn for the device dialog, far larger than the row's icon)
// scaled down into the button's own bounds.
class DeviceIconButton : public platform::ui::Button {
 public:
  using Button::Button;
  void layoutSubviews() override {
    Button::layoutSubviews();
    imageView()->setContentMode(platform::ui::ContentMode::scaleAspectFit);
    imageView()->setFrame(bounds());
  }
};

}  // namespace extendedweightcell

namespace ewc = extendedweightcell;

double HistoryWeightExtendedTableCell::contentBottom(bool categoryShown,
                                                     bool iconsShown,
                                                     bool hasNote,
                                                     bool noteOpen) {
  double y =
      iconsShown ? ewc::kIconsBottom : (categoryShown ? ewc::kCategoryBottom : ewc::kValuesBottom);
  if (hasNote)
    y += (noteOpen ? ewc::kNoteHeight : 0) + ewc::kNoteButtonsHeight;
  return y;
}

double HistoryWeightExtendedTableCell::rowHeight(bool categoryShown,
                                                 bool iconsShown,
                                                 bool hasNote,
                                                 bool noteOpen,
                                                 bool synced) {
  return contentBottom(categoryShown, iconsShown, hasNote, noteOpen) +
         (synced ? 2 * syncHiddenHeight : syncShownBottom + syncShownHeight) + ewc::kRowBottomSpace;
}

bool isWeightReadingSynced(const Weight& reading) {
  auto feature = FeatureManager::shared().feature<CloudUser>();
  if (!feature || !feature->isEnabled())
    return true;
  const int64_t updated = reading.updatedTimestamp();
  return reading.syncTimestamp() >= updated ||
         lastSyncTimestamp(VitalDataCategory::weight) >= updated ||
         UserProfileManager::isFullOfflineUser();
}

HistoryWeightExtendedTableCell::HistoryWeightExtendedTableCell() {
  using platform::ui::Rect;
  auto& content = *contentView();
  dateLabel = ewc::label(content, Rect(16, 10, 90, 36), 11);
  dateLabel->setNumberOfLines(2);
  weightLabel = ewc::label(content, Rect(110, 10, 100, 36), 22);
  bmiView = ewc::box(content, Rect(210, 10, 70, 36), bmiLabel);
  WeightCategoryLabel = ewc::label(*bmiView, Rect(0, 34, 70, 14), 10);
  weightLabel->setTextAlignment(platform::ui::TextAlignment::center);
  WeightCategoryLabel->setTextAlignment(platform::ui::TextAlignment::center);
  restingMetabolismView = ewc::box(content, Rect(285, 10, 80, 36), restingMetabolismLabel);
  visceralView = ewc::box(content, Rect(110, 10, 80, 36), visceralLabel);
  bodyFatView = ewc::box(content, Rect(195, 10, 80, 36), bodyFatLabel);
  skeletalView = ewc::box(content, Rect(280, 10, 85, 36), skeletalLabel);
  auto health = std::make_shared<platform::ui::ImageView>(Rect(16, 48, 16, 16));
  health->setImage(platform::ui::imageNamed("AppleHealthIcon"));
  appleHealthDataView = health;
  content.addSubview(appleHealthDataView);
  deviceModelIconView = std::make_shared<platform::ui::View>(Rect(340, 48, 24, 24));
  modelIconButton = std::make_shared<ewc::DeviceIconButton>(Rect(0, 0, 24, 24));
  modelIconButton->setImage(platform::ui::imageNamed("WeightDeviceModel"));
  deviceModelIconView->addSubview(modelIconButton);
  content.addSubview(deviceModelIconView);
  noteLabel = ewc::label(content, Rect(16, 70, 340, 0), 13);
  noteLabel->setNumberOfLines(0);
  viewNoteButton = std::make_shared<platform::ui::Button>(Rect(16, 70, 160, 24));
  editNoteButton = std::make_shared<platform::ui::Button>(Rect(200, 70, 120, 24));
  for (auto* button : {viewNoteButton.get(), editNoteButton.get()}) {
    button->setTitleColor(colorFromHexString("#0168B5", 1));
    button->titleLabel()->setFont(fontNamed("Lato-Bold", 13));
  }
  content.addSubview(viewNoteButton);
  content.addSubview(editNoteButton);
  syncView = std::make_shared<platform::ui::View>(Rect(0, 0, 375, syncShownHeight));
  syncView->setBackgroundColor(colorFromHexString("#FDECEC", 1));
  syncErrorImage = std::make_shared<platform::ui::ImageView>(Rect(16, 8, 16, 16));
  syncErrorImage->setImage(platform::ui::imageNamed("SyncIcon"));
  syncView->addSubview(syncErrorImage);
  syncLabel = ewc::label(*syncView, Rect(40, 4, 320, 24), 14);
  content.addSubview(syncView);

  // The design's set-up.
  editNoteButton->setTitle(localized("edit_notes_events"));
  syncLabel->setFont(fontNamed("Lato-Black", 14));
  syncLabel->setText(localized("sync_failed_alert_message"));
  syncView->setHidden(true);
  syncView->setUserInteractionEnabled(true);
  auto* self = this;
  syncView->addGestureRecognizer(std::make_shared<platform::ui::TapGestureRecognizer>(
      [self](platform::ui::GestureRecognizer&) { self->syncButtonPressedAction(); }));
  modelIconButton->addTarget(platform::ui::ControlEvent::touchUpInside,
                             [self](platform::ui::Control&) { self->didPressDeviceModelIcon(); });
  viewNoteButton->addTarget(platform::ui::ControlEvent::touchUpInside,
                            [self](platform::ui::Control&) { self->viewNoteButtonAction(); });
  editNoteButton->addTarget(platform::ui::ControlEvent::touchUpInside,
                            [self](platform::ui::Control&) { self->editNoteButtonAction(); });
}

void HistoryWeightExtendedTableCell::updateSyncView(bool isSynced) {
  syncView->setHidden(isSynced);
  imageViewBottomConstraint = isSynced ? syncHiddenHeight : syncShownBottom;
  syncViewHeightConstraint = isSynced ? syncHiddenHeight : syncShownHeight;
  setNeedsLayout();
}

void HistoryWeightExtendedTableCell::configureSyncAndNotes() {
  if (!weightReading)
    return;
  updateSyncView(isWeightReadingSynced(*weightReading));
  const std::string notes = viewModel ? viewModel->notes : std::string();
  noteLabel->setText(notes);
  viewNoteButton->setHidden(notes.empty());
  viewNoteButton->setSelected(!notes.empty());
}

void HistoryWeightExtendedTableCell::configureCell() {
  if (!viewModel)
    throw std::logic_error("HistoryWeightExtendedTableCell: configured without a view model");
  auto& model = *viewModel;
  const bool muscle = viewType == HistoryWeightExtendedTableCellType::muscleAndFat;
  restingMetabolismView->setHidden(muscle);
  bmiView->setHidden(muscle);
  visceralView->setHidden(!muscle);
  bodyFatView->setHidden(!muscle);
  skeletalView->setHidden(!muscle);
  noteLabel->setText(model.notes);
  if (muscle) {
    bodyFatLabel->setText(model.bodyFatPercentageText());
    skeletalLabel->setText(model.skeletalMusclePercentageText());
    visceralLabel->setText(model.visceralFatLevelText());
  } else {
    bmiLabel->setText(model.BMIText);
    WeightCategoryLabel->setText(model.weightCategory);
    WeightCategoryLabel->setHidden(!model.weight || model.weight->bmi() <= 0);
    restingMetabolismLabel->setText(model.restingMetabolism);
  }
  appleHealthDataView->setHidden(!model.weight || model.weight->appData() != "AH");
  weightLabel->setAttributedText(cellWeightText());
  const std::string date = model.dateTimeText();
  dateLabel->setText(date);
  const bool missing = date == "--";
  dateLabel->setFont(missing ? fontNamed("Lato-Black", 28) : fontNamed("Lato-Bold", 11));
  dateLeadingConstraintForWeight = missing ? 26 : 16;
  setNeedsLayout();
}

platform::graphics::AttributedString HistoryWeightExtendedTableCell::cellWeightText() const {
  using platform::graphics::AttributedString;
  using platform::graphics::TextAttributes;
  const TextAttributes large(fontNamed("Lato-Bold", 22), colorFromHexString(ewc::kText, 1));
  const TextAttributes small(fontNamed("Lato-Regular", 11), colorFromHexString(ewc::kText, 1));
  AttributedString text;
  if (WeightGraphViewModel::userUnit() == "st") {
    const double kilograms = viewModel && viewModel->weight ? viewModel->weight->measurement() : 0;
    const auto [stones, pounds] = HistroyWeightCellViewModel::stonesAndPounds(kilograms);
    auto part = [stones = stones, pounds = pounds](int flag) {
      return decimalFormatted(Weight::decimalText(flag ? stones : pounds)).value_or("");
    };
    text.append(part(1), large);
    text.append(localized("def_stone") + " ", small);
    text.append(part(0), large);
    text.append(localized("def_lb"), small);
    return text;
  }
  text.append(viewModel ? viewModel->weightValueString.value_or("--") : "--", large);
  return text;
}

void HistoryWeightExtendedTableCell::configureNotes(
    const platform::ui::IndexPath& path,
    const std::optional<platform::ui::IndexPath>& expandedCellIndexPath,
    const std::vector<platform::ui::IndexPath>& expandedNotesCellIndexPaths) {
  if (viewModel)
    viewModel->modelExpandedTag = expandedCellIndexPath;
  noteRow_ = path.row;
  viewNoteButton->setTag(path.row);
  editNoteButton->setHidden(true);
  const std::string notes = weightReading ? weightReading->notes() : std::string();
  const bool open =
      std::find(expandedNotesCellIndexPaths.begin(), expandedNotesCellIndexPaths.end(), path) !=
      expandedNotesCellIndexPaths.end();
  std::string title = "add_notes_events";
  if (!notes.empty() && open) {
    noteLabel->setText(notes);
    editNoteButton->setHidden(false);
    title = "bp_history_item_hide_note_text";
  } else {
    noteLabel->setText("");
    if (!notes.empty())
      title = "bp_history_item_view_note_text";
  }
  viewNoteButton->setTitle(localized(title));
  setNeedsLayout();
}

void HistoryWeightExtendedTableCell::syncButtonPressedAction() {
  if (syncButtonPressed)
    syncButtonPressed();
}

void HistoryWeightExtendedTableCell::didPressDeviceModelIcon() {
  analyticsEvents().trackAction("HISTORY_WEIGHT_DEVICE_ICON_TAP_ACTION", "HISTORY_WEIGHT");
  if (!modelIconButton->isHidden() && viewModel && viewModel->weight && deviceModelPressIcon)
    deviceModelPressIcon(*viewModel->weight);
}

void HistoryWeightExtendedTableCell::toggleNotes() {
  if (weightReading && weightReading->notes().empty() && didPressNotesIcon)
    didPressNotesIcon(*weightReading);
  if (collapseNotesClickActionBlock)
    collapseNotesClickActionBlock(viewNoteButton->tag());
}

void HistoryWeightExtendedTableCell::viewNoteButtonAction() {
  toggleNotes();
}

void HistoryWeightExtendedTableCell::editNoteButtonAction() {
  if (weightReading && didPressNotesIcon)
    didPressNotesIcon(*weightReading);
}

void HistoryWeightExtendedTableCell::layoutSubviews() {
  SwipeTableViewCell::layoutSubviews();
  const auto b = contentView()->bounds();
  // Every part is placed from the left as the row reads left to right; under a right-to-left
  // appearance the whole row is its mirror image, as the list heading's column titles are.
  auto place = [&](platform::ui::View& part, const platform::ui::Rect& fromLeft) {
    part.setFrame(mirroredForLayoutDirection(fromLeft, b.width()));
  };
  auto date = dateLabel->frame();
  place(*dateLabel, platform::ui::Rect(dateLeadingConstraintForWeight, date.origin.y, date.width(),
                                       date.height()));
  // The values stand centred under the list heading's column titles: the heading parts its width
  // less 8 points each side into equal columns 4 points apart, the time's first, then each value's
  // in this order, then the device column when readings come from several devices.
  std::vector<platform::ui::View*> values;
  for (platform::ui::View* value :
       {static_cast<platform::ui::View*>(weightLabel.get()), bmiView.get(),
        restingMetabolismView.get(), bodyFatView.get(), skeletalView.get(), visceralView.get()})
    if (!value->isHidden())
      values.push_back(value);
  const size_t columns = 1 + values.size() + (deviceModelIconView->isHidden() ? 0 : 1);
  const double column = (b.width() - 16 - 4 * static_cast<double>(columns - 1)) / columns;
  auto columnLeft = [&](size_t i) { return 8 + static_cast<double>(i) * (column + 4); };
  for (size_t i = 0; i < values.size(); ++i) {
    auto* value = values[i];
    const auto frame = value->frame();
    place(*value, platform::ui::Rect(columnLeft(i + 1), frame.origin.y, column, frame.height()));
    for (const auto& part : value->subviews())
      part->setFrame(platform::ui::Rect(0, part->frame().origin.y, column, part->frame().height()));
  }
  // The device icon stands in the middle of the device column, on the line of the health marker.
  const auto icon = deviceModelIconView->frame();
  place(*deviceModelIconView,
        platform::ui::Rect(columnLeft(columns - 1) + (column - icon.width()) / 2, icon.origin.y,
                           icon.width(), icon.height()));
  const auto health = appleHealthDataView->frame();
  place(*appleHealthDataView,
        platform::ui::Rect(16, health.origin.y, health.width(), health.height()));
  const bool categoryShown = !bmiView->isHidden() && !WeightCategoryLabel->isHidden();
  const bool iconsShown = !appleHealthDataView->isHidden() || !deviceModelIconView->isHidden();
  const bool hasNote = !viewNoteButton->isHidden();
  const bool noteShown = hasNote && !noteLabel->text().empty();
  double y = contentBottom(categoryShown, iconsShown, false, false);
  place(*noteLabel, platform::ui::Rect(16, y + 4, b.width() - 32, noteShown ? 36 : 0));
  y += noteShown ? ewc::kNoteHeight : 0;
  place(*viewNoteButton, platform::ui::Rect(16, y + 2, 180, 24));
  place(*editNoteButton, platform::ui::Rect(200, y + 2, 120, 24));
  y += hasNote ? ewc::kNoteButtonsHeight : 0;
  syncView->setFrame(
      platform::ui::Rect(0, y + imageViewBottomConstraint, b.width(), syncViewHeightConstraint));
  // The strip's picture leads its text.
  const double strip = syncView->bounds().width();
  syncErrorImage->setFrame(mirroredForLayoutDirection(platform::ui::Rect(16, 8, 16, 16), strip));
  syncLabel->setFrame(mirroredForLayoutDirection(platform::ui::Rect(40, 4, 320, 24), strip));
}

}  // namespace vantaline
