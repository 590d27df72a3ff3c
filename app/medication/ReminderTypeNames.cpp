#include "medication/ReminderDataManager.h"
#include "ui/Localization.h"

namespace vantaline {

std::string ReminderDataManager::localizedTitle(ReminderType type) {
  switch (type) {
    case ReminderType::measure:
      return localized("def_blood_pressure");
    case ReminderType::medication:
      return localized("menu_medication_title");
    case ReminderType::weight:
      return localized("def_weight");
    case ReminderType::restingHeartRate:
      return localized("def_heart_rate");
    case ReminderType::temperature:
      return localized("def_temperature");
    case ReminderType::oxygen:
      return localized("def_oxygen");
    case ReminderType::cardio:
      return localized("def_sivaro");
    case ReminderType::medicalAppointment:
      return localized("def_medical_appointment");
    case ReminderType::normal:
      break;
  }
  return localized("");
}

}  // namespace vantaline
