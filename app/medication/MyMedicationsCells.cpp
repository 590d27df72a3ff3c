#include "medication/MyMedicationsCells.h"

#include <algorithm>

#include "analytics/WQAnalytics.h"
#include "base/AppLanguage.h"
#include "medication/MedicationPicture.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Locale.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "ui/ColorHelpers.h"
#include "ui/Localization.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"

namespace vantaline {

namespace medicationcells {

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
  formatter.setLocale(platform::Locale(appLocalizedLanguage()));
  formatter.setLocalizedDateFormatFromTemplate("MMM dd, yyyy");
  return formatter.string(platform::Date(static_cast<double>(milliseconds / 1000)));
}

}  // namespace medicationcells

MyMedicationsTableCellViewModel::MyMedicationsTableCellViewModel(const UserMedication& medication)
    : dosage(medication.dosage()),
      frequencyDay(medication.frequencyDay()),
      smartCapId(medication.smartCapId()),
      medicineName(medication.medicineName()),
      medicineImageURL(medication.medicationPicture()),
      reminderDays(medication.reminderDays()),
      reminderTimesPerDay(static_cast<int64_t>(medication.reminderTime().size())),
      startDate(medication.startDate()),
      endDate(medication.endDate()) {}

MyMedicationsTableCell::MyMedicationsTableCell()
    : medicationPictureView(std::make_shared<platform::ui::ImageView>()),
      medicineNameLabel(medicationcells::label(16, true, "#0A1F44")),
      medicineDetailsLabel(medicationcells::label(13, false, "#5B6B80")),
      capButton(medicationcells::button("", "medicationCap")),
      editButton(medicationcells::button(localized("def_edit"), "editMedication")),
      deleteButton(medicationcells::button(localized("def_delete"), "deleteMedication")) {
  for (const std::shared_ptr<platform::ui::View>& part :
       std::initializer_list<std::shared_ptr<platform::ui::View>>{
           medicationPictureView, medicineNameLabel, medicineDetailsLabel, capButton, editButton,
           deleteButton})
    addSubview(part);
  deleteButton->setTitleColor(colorFromHexString("#BF1919", 1));
  auto hook = [this](const std::shared_ptr<platform::ui::Button>& control, Action* block) {
    control->addTarget(
        platform::ui::ControlEvent::touchUpInside,
        [block](platform::ui::Control&) {
          if (*block)
            (*block)();
        },
        "action:");
  };
  hook(editButton, &editMedicationBlock);
  hook(deleteButton, &deleteMedicationBlock);
  capButton->addTarget(
      platform::ui::ControlEvent::touchUpInside,
      [this](platform::ui::Control&) {
        Action& block = hasCap_ ? connectActionBlock : pairActionBlock;
        if (block)
          block();
      },
      "capAction:");
}

void MyMedicationsTableCell::configure(const MyMedicationsTableCellViewModel& model) {
  medicineNameLabel->setText(model.medicineName.value_or(""));
  std::string details = model.dosage;
  if (model.frequencyDay > 0)
    details += (details.empty() ? "" : " · ") + std::to_string(model.frequencyDay) + "x";
  medicineDetailsLabel->setText(details);
  showMedicationPicture(medicationPictureView, model.medicineImageURL);
  hasCap_ = !model.smartCapId.empty();
  capButton->setTitle(localized(hasCap_ ? "smart_cap_sync_cap" : "smart_cap_connect_cap"));
}

void MyMedicationsTableCell::layoutSubviews() {
  SwipeTableViewCell::layoutSubviews();
  const double width = bounds().size.width;
  medicationPictureView->setFrame({16, 12, 48, 48});
  medicineNameLabel->setFrame({76, 10, std::max(0.0, width - 92), 22});
  medicineDetailsLabel->setFrame({76, 34, std::max(0.0, width - 92), 18});
  capButton->setFrame({76, 60, 150, 28});
  editButton->setFrame({std::max(0.0, width - 172), 60, 72, 28});
  deleteButton->setFrame({std::max(0.0, width - 92), 60, 76, 28});
}

AddMedicationView::AddMedicationView(platform::ui::Rect frame)
    : View(frame),
      searchMedicationLabel(medicationcells::label(15, false, "#5B6B80")),
      searchButton(std::make_shared<platform::ui::Button>()),
      scanBarcodeButton(
          medicationcells::button(localized("scan_medication_label"), "scanMedication")) {
  setBackgroundColor(platform::graphics::Color::whiteColor());
  searchMedicationLabel->setText(localized("search_medication_label"));
  searchButton->accessibilityIdentifier = "searchMedication";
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

void AddMedicationView::layoutSubviews() {
  View::layoutSubviews();
  const double margin = sideSpacing();
  const double width = std::max(0.0, bounds().size.width - 2 * margin);
  searchButton->setFrame({margin, 24, width, 48});
  searchMedicationLabel->setFrame({12, 0, std::max(0.0, width - 24), 48});
  scanBarcodeButton->setFrame({margin, 80, width, 44});
}

DiscontinuedMedicationTableViewCell::DiscontinuedMedicationTableViewCell() {
  declareOutlet("titleImageView", titleImageView);
  declareOutlet("titleLabel", titleLabel);
  declareOutlet("startDateLabel", startDateLabel);
  declareOutlet("endDateLabel", endDateLabel);
  declareOutlet("backGroundView", backGroundView);
}

void DiscontinuedMedicationTableViewCell::awakeFromNib() {
  TableViewCell::awakeFromNib();
  if (backGroundView) {
    backGroundView->layer()->borderWidth = 1;
    backGroundView->layer()->borderColor = colorFromHexString("#E6F0F7", 1);
  }
}

void DiscontinuedMedicationTableViewCell::configure(const MyMedicationsTableCellViewModel& model) {
  if (titleLabel)
    titleLabel->setText(model.medicineName.value_or(""));
  showMedicationPicture(titleImageView, model.medicineImageURL);
  if (startDateLabel)
    startDateLabel->setText(model.startDate > 0 ? localized("share_report_start_date") +
                                                      medicationcells::dateText(model.startDate)
                                                : "");
  if (endDateLabel)
    endDateLabel->setText(model.endDate >= 1 ? localized("share_report_end_date") +
                                                   medicationcells::dateText(model.endDate)
                                             : "");
}

void registerMyMedicationsCells() {
  auto& registry = platform::ui::ClassRegistry::shared();
  registry.registerClass<DiscontinuedMedicationTableViewCell>(
      "DiscontinuedMedicationTableViewCell");
  registry.registerClass<AddMedicationView>("AddMedicationView");
}

}  // namespace vantaline
