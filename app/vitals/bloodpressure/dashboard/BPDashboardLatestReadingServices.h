// BPDashboardLatestReadingServices: what the latest-reading tile asks of the partner heart-rhythm
// app's manager, the partner cardiograms and the device registry, which sit above the vitals. The
// composition root installs the app's answers; a holder without them fails (MissingServiceError).
#pragma once

#include <memory>

#include "ui/ServiceHolder.h"

namespace platform::db {
class Database;
}

namespace vantaline {

class BPDashboardLatestReadingServices : public ServiceHolder<BPDashboardLatestReadingServices> {
 public:
  static constexpr const char* serviceName = "BPDashboardLatestReadingServices";

  virtual ~BPDashboardLatestReadingServices() = default;

  // The region shows cardiograms and the user did not decline the partner-app reminder in the
  // last 93 days.
  virtual bool shouldShowUsageReminder() = 0;
  // The process-wide mark that the partner-app reminder was shown in this run of the app.
  virtual bool isSivaroPromotionShown() = 0;
  virtual void setSivaroPromotionShown() = 0;
  // Whether a device of the pulse-wave series ("ppw") is paired.
  virtual bool hasPairedPPWDevice(bool includeInactive, bool anyRecord) = 0;
  // Whether the database holds a partner cardiogram (up to the end of today).
  virtual bool hasPartnerCardiogram(platform::db::Database& database) = 0;
};

}  // namespace vantaline
