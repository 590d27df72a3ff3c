// ZKMSigPlxsEx: the pulse-oximeter driver the service holder hands out. It refines a read of
// ZKMSigPlxs: in normal mode the stored readings are counted right after the features; only the
// first live reading of a read is passed on; and the stored readings are asked for again while
// fewer have arrived than the device announced. A device answers each such request with all its
// stored readings, so a reading of a report is passed on only when the report has brought more
// readings with its bytes than the read has received so far: one received earlier is not passed
// on again, whichever reading a shorter report left out, and readings that are alike all come
// through. A reading that carries no status saying where it comes from counts as stored while the
// report of the stored readings is under way. The requests are bounded: after
// MAX_STORED_RECORD_REQUESTS reports that still leave readings missing, the read ends with a
// failure.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "stp/ZKMSigPlxs.h"

namespace velmo {

class ZKMSigPlxsEx : public ZKMSigPlxs {
 public:
  // Reports of the stored readings asked for in one read, the first included.
  static constexpr int32_t MAX_STORED_RECORD_REQUESTS = 3;

  // The driver in the mode (see ZKMSigPlxs::create).
  static std::shared_ptr<ZKMSigPlxsEx> create(std::shared_ptr<ZKMBleGattInterface> gattInterface,
                                              int32_t mode);

  // Reads the features again; whatever the read gives, the read then ends with its result so far.
  bool requestFeature2();
  bool requestStoredRecord() override;

  void onFeature(const std::shared_ptr<PulseOximeterFeaturesAnalyzer>& features,
                 bool isSuccess) override;

  // The raw bytes of every stored reading received in the current read, in order of arrival.
  std::vector<platform::Data> mReportedStoredRecordsDataList();

  std::string description() const override { return "ZKMSigPlxsEx"; }

  ZKMSigPlxsEx(std::shared_ptr<ZKMBleGattInterface> gattInterface, int32_t mode);

 protected:
  bool checkMeasurement(const std::shared_ptr<PulseOximeterFeaturesAnalyzer>& features,
                        const std::shared_ptr<PulseOximeterSpotCheckMeasurementAnalyzer>& m,
                        const std::optional<platform::Data>& data) override;
  void onReportStoredRecord(const std::optional<ZKMSigRacp::Response>& response,
                            bool isSuccess) override;
  void onReadCompleted() override;

 private:
  void onFeature2();

  std::vector<platform::Data> mReportedStoredRecordsDataList_;
  int32_t mStoredRecordRequests_ = 0;  // reports asked for in this read
  // How many stored readings of each value the read and the current report have brought.
  std::map<platform::Data, size_t> mReadCounts_;
  std::map<platform::Data, size_t> mReportCounts_;
};

}  // namespace velmo
