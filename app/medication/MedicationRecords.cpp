/*
 * Hands a database registry the schemas of ten record types, then lets registerDiaryEntries add
 * the diary's own to the same registry.
 */
#include "medication/MedicationRecords.h"

#include "data/DiaryEntries.h"
#include "data/ReminderDay.h"
#include "data/ReminderTime.h"
#include "data/Symptoms.h"
#include "data/UserReminder.h"
#include "medication/MedicationReading.h"
#include "medication/Medicine.h"
#include "medication/Reminder.h"
#include "medication/ReminderData.h"
#include "medication/SmartCapDevice.h"
#include "medication/UserMedication.h"
#include "platform/db/Registry.h"

namespace vantaline::medication {

// The registry is borrowed and filled in place, and the function keeps no state, so a second call
// would add the same schemas to that registry again.
void registerRecords(platform::db::Registry& registry) {
  registry.add(Symptoms::schema());
  registry.add(MedicationReading::schema());
  registry.add(UserMedication::schema());
  registry.add(Reminder::schema());
  registry.add(ReminderDay::schema());
  registry.add(ReminderData::schema());
  registry.add(UserReminder::schema());
  registry.add(ReminderTime::schema());
  registry.add(SmartCapDevice::schema());
  registry.add(Medicine::schema());
  registerDiaryEntries(registry);
}

}  // namespace vantaline::medication
