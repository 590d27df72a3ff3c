#include "medication/MedicationViewModel.h"

#include "logging/LogManager.h"
#include "platform/db/Database.h"

namespace vantaline {

platform::Array MedicationViewModel::capAssignmentRecords(const UserMedication& medication,
                                                          const std::string& capId) {
  platform::Dictionary assigned = medication.toDictionary();
  assigned.set("smartCapId", platform::Value(capId));
  platform::Array records{platform::Value(std::move(assigned))};
  auto database = platform::db::Database::open();
  if (!database) {
    LogManager::addError(database.error(), "Medication: the cap's other medications were not read");
    return records;
  }
  for (const UserMedication& other :
       UserMedication::medications(capId, medication.id(), **database)) {
    platform::Dictionary released = other.toDictionary();
    released.set("smartCapId", platform::Value(""));
    records.push_back(platform::Value(std::move(released)));
  }
  return records;
}

void MedicationViewModel::assignSmartCap(const UserMedication& medication,
                                         const std::string& capId,
                                         Completion completion) {
  platform::Array records = capAssignmentRecords(medication, capId);
  if (!sendMedicationDetails) {
    if (completion)
      completion(platform::Dictionary{{"success", platform::Value(false)}});
    return;
  }
  sendMedicationDetails(records, std::move(completion));
}

}  // namespace vantaline
