#include "medication/MedicationPages.h"

#include "medication/AddMedicineViewController.h"
#include "medication/DayMedicationViewController.h"
#include "medication/MedicationHistoryCalendarView.h"
#include "medication/MedicationTableCells.h"
#include "medication/MyDayView.h"
#include "medication/MyMedicationsCells.h"
#include "platform/ui/ClassRegistry.h"

namespace vantaline {

void registerMedicationPages() {
  auto& registry = platform::ui::ClassRegistry::shared();
  registry.registerClass<AddMedicineViewController>("AddMedicineViewController");
  registerMyDayView();
  registerDayMedicationViewController();
  registerMedicationHistoryCalendarView();
  registerMyMedicationsCells();
  registerMedicationTableCells();
}

}  // namespace vantaline
