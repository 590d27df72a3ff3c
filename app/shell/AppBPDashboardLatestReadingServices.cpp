/*
 * Forwards the tile's questions to shared managers and the cardiogram records; it has no state of
 * its own, so one instance serves as well as another.
 */
#include "shell/AppBPDashboardLatestReadingServices.h"

#include "devices/registry/ConnectedDeviceManager.h"
#include "ecg/cardiogram/Cardiogram.h"
#include "ecg/cardiogram/SivaroManager.h"

namespace vantaline {

bool AppBPDashboardLatestReadingServices::shouldShowUsageReminder() {
  return SivaroManager::shouldShowUsageReminder();
}

bool AppBPDashboardLatestReadingServices::isSivaroPromotionShown() {
  return SivaroManager::shared().isSivaroPromotionShown;
}

// The mark is set on the shared manager, so it outlasts this object; nothing here clears it.
void AppBPDashboardLatestReadingServices::setSivaroPromotionShown() {
  SivaroManager::shared().isSivaroPromotionShown = true;
}

bool AppBPDashboardLatestReadingServices::hasPairedPPWDevice(bool includeInactive, bool anyRecord) {
  return ConnectedDeviceManager::shared().hasPairedPPWDevice(includeInactive, anyRecord);
}

bool AppBPDashboardLatestReadingServices::hasPartnerCardiogram(platform::db::Database& database) {
  return Cardiogram::latest(database).has_value();
}

}  // namespace vantaline
