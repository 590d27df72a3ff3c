#include "medication/MedicationPages.h"

#include "medication/AddMedicineViewController.h"
#include "medication/DayMedicationViewController.h"
#include "medication/MedicationHistoryCalendarView.h"
#include "medication/MedicationTableCells.h"
#include "medication/MyDayView.h"
#include "medication/MyMedicationsCells.h"
#include "medication/SearchMedicationViewController.h"
#include "platform/ui/ClassRegistry.h"
#include "ui/ColorHelpers.h"

namespace vantaline {

void AddMedicineViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  setBackButton(colorFromHexString("#7D94AB", 1));
}

void SearchMedicationViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  setBackButton(colorFromHexString("#7D94AB", 1));
}

void registerMedicationPages() {
  auto& registry = platform::ui::ClassRegistry::shared();
  registry.registerClass<AddMedicineViewController>("AddMedicineViewController");
  registry.registerClass<SearchMedicationViewController>("SearchMedicationViewController");
  registerMyDayView();
  registerDayMedicationViewController();
  registerMedicationHistoryCalendarView();
  registerMyMedicationsCells();
  registerMedicationTableCells();
}

}  // namespace vantaline
