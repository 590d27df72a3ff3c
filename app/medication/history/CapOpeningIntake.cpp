#include "medication/history/CapOpeningIntake.h"

#include <memory>
#include <optional>

#include "medication/MedicationManager.h"
#include "medication/UserMedication.h"
#include "medication/history/DayMedicationHistoryViewModel.h"
#include "platform/foundation/TextCase.h"
#include "platform/net/NetworkReachabilityManager.h"

namespace vantaline {

namespace capopening {

std::optional<UserMedication> medicationHolding(const std::string& capUuid, platform::Date day) {
  const std::string wanted = platform::lowercased(capUuid);
  if (wanted.empty())
    return std::nullopt;
  const auto scheduled = MedicationManager::shared().scheduledMedications(day, false, false);
  if (!scheduled)
    return std::nullopt;
  for (const UserMedication& medication : *scheduled)
    if (platform::lowercased(medication.smartCapId()) == wanted)
      return medication;
  return std::nullopt;
}

}  // namespace capopening

void trackCapOpening(const std::string& capUuid,
                     platform::Date at,
                     std::function<void(CapOpeningOutcome)> done) {
  auto monitor = platform::net::NetworkReachabilityManager::create();
  if (!monitor || !monitor->isReachable()) {
    if (done)
      done(CapOpeningOutcome::notSent);
    return;
  }
  const auto medication = capopening::medicationHolding(capUuid, at);
  auto day = std::make_shared<DayMedicationHistoryViewModel>();
  day->selectedDate = at;
  day->loadMedications(false, nullptr);
  bool found = false;
  if (medication)
    for (const platform::Value& item : day->medicationList) {
      const platform::Dictionary* dose = item.asDictionary();
      if (!dose || (*dose)["id"] != platform::Value(medication->id()) ||
          (*dose)["status"] !=
              platform::Value(std::string(rawValue(MedicationReadingStatus::unconsumed))))
        continue;
      day->selectedMedicine = *dose;
      found = true;
      break;
    }
  if (!found) {
    if (done)
      done(CapOpeningOutcome::noOpenDose);
    return;
  }
  day->updateIntake(
      MedicationReadingStatus::consumed, at,
      [day, done](const platform::Dictionary& answer, std::optional<MedicationReadingStatus>) {
        const platform::Value success = answer.get("success");
        if (done)
          done(success.isBool() && success.boolValue() ? CapOpeningOutcome::tracked
                                                       : CapOpeningOutcome::notSent);
      });
}

}  // namespace vantaline
