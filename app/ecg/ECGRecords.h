// ECGRecords: the record kinds of the ECG subsystem, added to a database registry.
#pragma once

namespace platform::db {
class Registry;
}

namespace vantaline::ecg {

void registerRecords(platform::db::Registry& registry);

}  // namespace vantaline::ecg
