#include "ecg/ECGRecords.h"

#include "data/EKGRecord.h"
#include "data/UserEKGSettings.h"
#include "ecg/EKGDevice.h"
#include "ecg/EKGFileObject.h"
#include "platform/db/Registry.h"

namespace vantaline::ecg {

void registerRecords(platform::db::Registry& registry) {
  registry.add(EKGDevice::schema());
  registry.add(EKGFileObject::schema());
  registry.add(EKGRecord::schema());
  registry.add(UserEKGSettings::schema());
}

}  // namespace vantaline::ecg
