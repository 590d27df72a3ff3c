/*
 * Fills the history row of a blood-pressure reading and decides which of its views are
 * accessibility elements, and in what order. The constructor ties the fields to outlet names and
 * the icon's action to didPressDeviceModelIcon(), and create() loads the cell from its nib.
 * configure() writes texts and colours from the model it is given; a tap on the icon hands the
 * reading in viewModel to the owner's callback. awakeFromNib(), layoutSubviews() and configure()
 * each finish by rebuilding the accessibility list, which requires the outlets to be connected.
 */
#include "vitals/bloodpressure/history/HistoryEkgBPTableViewCell.h"

#include "base/AnalyticsEvents.h"
#include "history/HistoryBPGraphTableViewCell.h"
#include "platform/foundation/Error.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/Storyboard.h"
#include "ui/AccessibilityElements.h"
#include "ui/ColorHelpers.h"
#include "ui/HistoryDates.h"
#include "ui/Localization.h"
#include "ui/RequiredOutlet.h"
#include "vitals/bloodpressure/BloodPressureDataManager.h"
#include "vitals/bloodpressure/history/HistoryBPExtendedReadingTableViewCell.h"
#include "vitals/bloodpressure/history/HistoryBPExtendedViewController.h"
#include "vitals/bloodpressure/history/HistoryBPTableViewCell.h"
#include "vitals/bloodpressure/history/HistoryBloodPressureBaseExtendedGraphView.h"
#include "vitals/bloodpressure/history/HistoryEKGAndBPCell.h"
#include "vitals/oxygen/HistoryGraphHelpers.h"

namespace vantaline {

namespace {}  // namespace

HistoryEkgBPTableViewCell::HistoryEkgBPTableViewCell()
    : viewModel(std::make_shared<HistoryEKGAndBPCellViewModel>()) {
  // Outlets are bound by string, so renaming a view means changing the name here and in the nib
  // together; the compiler does not catch a mismatch.
  declareOutlet("parentsOfRootContainer", parentsOfRootContainer);
  declareOutlet("rootContainer", rootContainer);
  declareOutlet("dateLabel", dateLabel);
  declareOutlet("headingLabel", headingLabel);
  declareOutlet("diastolicValueLabel", diastolicValueLabel);
  declareOutlet("systolicValueLabel", systolicValueLabel);
  declareOutlet("lblNoEKGReading", lblNoEKGReading);
  declareOutlet("borderView", borderView);
  declareOutlet("bloodPressureCategoryLabel", bloodPressureCategoryLabel);
  declareOutlet("systolicBack", systolicBack);
  declareOutlet("diastolicBack", diastolicBack);
  declareOutlet("bloodPressureLabel", bloodPressureLabel);
  declareOutlet("systolicTitleLabel", systolicTitleLabel);
  declareOutlet("systolicUnitLabel", systolicUnitLabel);
  declareOutlet("diastolicTitleLabel", diastolicTitleLabel);
  declareOutlet("diastolicUnitLabel", diastolicUnitLabel);
  declareOutlet("modelIconButton", modelIconButton);
  declareAction("didPressDeviceModelIcon:",
                [this](platform::Object*) { didPressDeviceModelIcon(); });
}

std::shared_ptr<HistoryEkgBPTableViewCell> HistoryEkgBPTableViewCell::create() {
  // The one identifier serves both as the nib's name and as the argument of instantiateNib(). The
  // dynamic cast yields null when the object that comes back is not of this class.
  return std::dynamic_pointer_cast<HistoryEkgBPTableViewCell>(
      platform::ui::Storyboard::nibNamed(reuseIdentifier)
          ->instantiateNib(reuseIdentifier, nullptr));
}

// The refresh runs after the base class has done its part, and it demands its outlets, so they
// must be connected by now.
void HistoryEkgBPTableViewCell::awakeFromNib() {
  SwipeTableViewCell::awakeFromNib();
  updateAccessibilityElements();
}

// Repeated after each layout pass because a view's size decides whether it is announced: one
// collapsed to zero is left out, and a new layout can change that.
void HistoryEkgBPTableViewCell::layoutSubviews() {
  SwipeTableViewCell::layoutSubviews();
  updateAccessibilityElements();
}

void HistoryEkgBPTableViewCell::configure(
    const std::shared_ptr<HistoryEKGAndBPCellViewModel>& model) {
  auto& layer = *requiredOutlet(borderView, "HistoryEkgBPTableViewCell", "borderView").layer();
  layer.borderWidth = borderWidthOfCell;
  layer.cornerRadius = cornerRadiusOfCell;
  layer.borderColor = colorFromHexString(borderHexaColor, 1);
  auto& category = requiredOutlet(bloodPressureCategoryLabel, "HistoryEkgBPTableViewCell",
                                  "bloodPressureCategoryLabel");
  // A reused cell may still carry the previous category and its colour. Without a reading the
  // label stays at "--" in black; with one, both are overwritten below.
  category.setText("--");
  category.setTextColor(platform::graphics::Color::black());
  if (model && model->bpReading) {
    const BloodPressure& reading = *model->bpReading;
    // Taken once and used for both values and the category text, so the three labels cannot differ
    // in colour.
    const auto color = reading.classificationColor();
    auto& diastolic =
        requiredOutlet(diastolicValueLabel, "HistoryEkgBPTableViewCell", "diastolicValueLabel");
    auto& systolic =
        requiredOutlet(systolicValueLabel, "HistoryEkgBPTableViewCell", "systolicValueLabel");
    diastolic.setText(std::to_string(reading.diastolic()));
    systolic.setText(std::to_string(reading.systolic()));
    diastolic.setTextColor(color);
    systolic.setTextColor(color);
    category.setText(BloodPressureDataManager::shared().categoryText(reading));
    category.setTextColor(color);
    // The time zone stored in the reading is passed along with its start date, so the text is
    // built from the reading's own offset.
    requiredOutlet(dateLabel, "HistoryEkgBPTableViewCell", "dateLabel")
        .setText(readingDateTimeText(static_cast<int>(integerValue(reading.timeZone())),
                                     reading.startDate(), ", "));
  }
  // The captions from here on do not depend on the reading, so they are set even when the model or
  // its reading is null.
  requiredOutlet(bloodPressureLabel, "HistoryEkgBPTableViewCell", "bloodPressureLabel")
      .setText(localized("def_blood_pressure") + ":");
  requiredOutlet(systolicTitleLabel, "HistoryEkgBPTableViewCell", "systolicTitleLabel")
      .setText(localized("def_systolic"));
  requiredOutlet(systolicUnitLabel, "HistoryEkgBPTableViewCell", "systolicUnitLabel")
      .setText(localized("def_mm_hg"));
  requiredOutlet(diastolicTitleLabel, "HistoryEkgBPTableViewCell", "diastolicTitleLabel")
      .setText(localized("def_diastolic"));
  requiredOutlet(diastolicUnitLabel, "HistoryEkgBPTableViewCell", "diastolicUnitLabel")
      .setText(localized("def_mm_hg"));
  requiredOutlet(lblNoEKGReading, "HistoryEkgBPTableViewCell", "lblNoEKGReading")
      .setText(localized("ekg_history_no_reading"));
  // Comes last because blank labels are left out of what is announced, and the texts set above may
  // have changed which labels are blank.
  updateAccessibilityElements();
}

void HistoryEkgBPTableViewCell::didPressDeviceModelIcon() {
  // Tracked ahead of the checks, so a tap that ends at the return below is counted as well.
  analyticsEvents().trackAction("HISTORY_BP_DEVICE_ICON_TAP_ACTION", "HISTORY_BP_EKG_SCREEN");
  if (requiredOutlet(modelIconButton, "HistoryEkgBPTableViewCell", "modelIconButton").isHidden() ||
      !viewModel || !viewModel->bpReading || !deviceModelPressIcon)
    return;
  deviceModelPressIcon(*viewModel->bpReading);
}

void HistoryEkgBPTableViewCell::updateAccessibilityElements() {
  // Clearing has to come before the loop. Run afterwards, it would silence the views that the loop
  // has just switched on.
  disableAccessibilityRecursively(this);
  // This view is not in the list below, so its presence is checked separately.
  requiredOutlet(parentsOfRootContainer, "HistoryEkgBPTableViewCell", "parentsOfRootContainer");
  // The sequence is the reading order: heading texts first, then the systolic group, then the
  // diastolic one. The strings only name the outlet for requiredOutlet(). A view without an entry,
  // such as borderView, remains switched off after the clearing above.
  const std::vector<std::pair<std::shared_ptr<platform::ui::View>, const char*>> order = {
      {rootContainer, "rootContainer"},
      {dateLabel, "dateLabel"},
      {headingLabel, "headingLabel"},
      {lblNoEKGReading, "lblNoEKGReading"},
      {bloodPressureLabel, "bloodPressureLabel"},
      {bloodPressureCategoryLabel, "bloodPressureCategoryLabel"},
      {modelIconButton, "modelIconButton"},
      {systolicBack, "systolicBack"},
      {systolicTitleLabel, "systolicTitleLabel"},
      {systolicValueLabel, "systolicValueLabel"},
      {systolicUnitLabel, "systolicUnitLabel"},
      {diastolicBack, "diastolicBack"},
      {diastolicTitleLabel, "diastolicTitleLabel"},
      {diastolicValueLabel, "diastolicValueLabel"},
      {diastolicUnitLabel, "diastolicUnitLabel"}};
  // Each entry through the shared filter: what is hidden, inside a hidden view, blank or collapsed
  // to zero stays silent, the rest is announced.
  accessibilityElements.clear();
  // Every view is added to the list, including those the filter silences, so the list keeps its
  // fifteen entries in fixed order. The entries are weak pointers and do not keep the views alive.
  for (const auto& [view, name] : order) {
    requiredOutlet(view, "HistoryEkgBPTableViewCell", name);
    visibleAccessibilityElement(view);
    accessibilityElements.push_back(view);
  }
}

void disableAccessibilityRecursively(platform::ui::View* view) {
  // A null pointer ends the branch, which also covers a null entry among the subviews.
  if (!view)
    return;
  view->isAccessibilityElement = false;
  for (const auto& subview : view->subviews())
    disableAccessibilityRecursively(subview.get());
}

// Gathers the registrations of this cell, the graph cell and the other blood-pressure history
// classes behind one call. A new cell here needs its class registered under the same identifier
// that its nib is loaded with.
void registerBloodPressureHistoryClasses(platform::ui::ClassRegistry& registry) {
  registry.registerClass<HistoryEkgBPTableViewCell>(HistoryEkgBPTableViewCell::reuseIdentifier);
  registerHistoryEKGAndBPCellClasses(registry);
  registerBloodPressureHistoryGraphClasses(registry);
  registry.registerClass<HistoryBPGraphTableViewCell>(HistoryBPGraphTableViewCell::reuseIdentifier);
  registerHistoryBPCellClasses(registry);
  registerHistoryBPExtendedCellClasses(registry);
  registerHistoryBPExtendedScreenClasses(registry);
}

}  // namespace vantaline
