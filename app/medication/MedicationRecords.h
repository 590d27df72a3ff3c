// MedicationRecords: the record kinds of medication, reminders and the diary, added to a database
// registry.
#pragma once

namespace platform::db {
class Registry;
}

namespace vantaline::medication {

void registerRecords(platform::db::Registry& registry);

}  // namespace vantaline::medication
