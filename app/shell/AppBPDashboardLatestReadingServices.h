// AppBPDashboardLatestReadingServices: the latest-reading tile's services answered by the partner
// app's manager, the partner cardiograms and the connected-device registry.
#pragma once

#include "vitals/bloodpressure/dashboard/BPDashboardLatestReadingServices.h"

namespace vantaline {

class AppBPDashboardLatestReadingServices : public BPDashboardLatestReadingServices {
 public:
  bool shouldShowUsageReminder() override;
  bool isSivaroPromotionShown() override;
  void setSivaroPromotionShown() override;
  bool hasPairedPPWDevice(bool includeInactive, bool anyRecord) override;
  bool hasPartnerCardiogram(platform::db::Database& database) override;
};

}  // namespace vantaline
