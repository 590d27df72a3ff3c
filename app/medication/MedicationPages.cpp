/*
 * Fills the shared class registry with the medication classes, so that they can be looked up by
 * name. Three of them are entered directly under a string, while the others go through
 * registration functions of their own.
 */
#include "medication/MedicationPages.h"

#include "medication/DayMedicationViewController.h"
#include "medication/MedicationTableCells.h"
#include "medication/MyDayView.h"
#include "medication/MyMedicationsCells.h"
#include "medication/MyMedicationsView.h"
#include "medication/SearchMedicationViewController.h"
#include "medication/add/AddMedicineViewController.h"
#include "medication/history/MedicationHistoryCalendarView.h"
#include "medication/history/MyMedicationHistory.h"
#include "medication/report/MedicationReportViewController.h"
#include "platform/ui/ClassRegistry.h"
#include "ui/ColorHelpers.h"

namespace vantaline {

void registerMedicationPages() {
  auto& registry = platform::ui::ClassRegistry::shared();
  registerAddMedicineViewController();
  // The string is the lookup key. The compiler does not tie it to the class, so renaming the class
  // leaves the key as it was.
  registry.registerClass<SearchMedicationViewController>("SearchMedicationViewController");
  registerMyDayView();
  registry.registerClass<MyMedicationsView>("MyMedicationsView");
  registry.registerClass<MyMedicationHistory>("MyMedicationHistory");
  registerDayMedicationViewController();
  registerMedicationHistoryCalendarView();
  registerMyMedicationsCells();
  registerMedicationTableCells();
  registerMedicationReportViewController();
}

}  // namespace vantaline
