// ZKMSigPlxs: the driver of the Pulse Oximeter service. A read takes the PLX Features, then, in
// normal mode, subscribes to the spot-check measurement and passes on the live reading; when the
// device stores readings it also counts them and asks the record access control point for all of
// them, passing each on as it comes. In pairing mode (mode 0) only the stored readings are read.
// The driver also counts and deletes the stored readings on their own. Some of the maker's
// oximeters offer the service under the maker's own UUIDs; the driver finds out at creation which
// set the device has and addresses every request accordingly. One operation at a time.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Data.h"
#include "stp/PulseOximeterFeaturesAnalyzer.h"
#include "stp/PulseOximeterSpotCheckMeasurementAnalyzer.h"
#include "stp/ZKMPlxsMeasurementListener.h"
#include "stp/ZKMRacpDeleteStoredRecordsListener.h"
#include "stp/ZKMRacpNumberOfStoredRecordsListener.h"
#include "stp/ZKMSigBase.h"
#include "stp/ZKMSigRacp.h"

namespace velmo {

class ZKMSigPlxs : public ZKMSigBase {
 public:
  static constexpr uint64_t STATE_IDLE = 0;
  static constexpr uint64_t STATE_READING_FEATURES = 1;
  static constexpr uint64_t STATE_WAITING_MEASUREMENT = 2;
  static constexpr uint64_t STATE_COUNTING_IN_READ = 3;
  static constexpr uint64_t STATE_RECEIVING_STORED_RECORDS = 4;
  static constexpr uint64_t STATE_COUNTING_RECORDS = 5;
  static constexpr uint64_t STATE_DELETING_RECORDS = 6;

  // Connect modes.
  static constexpr int32_t MODE_PAIRING = 0;
  static constexpr int32_t MODE_NORMAL = 1;

  // create(gattInterface, mode) picks the UUID set and switches the spot-check subscription off.
  static std::shared_ptr<ZKMSigPlxs> create(std::shared_ptr<ZKMBleGattInterface> gattInterface,
                                            int32_t mode);

  // False when busy or when the first request could not be sent; otherwise the listener gets
  // the result later.
  bool getMeasurement(std::shared_ptr<ZKMPlxsMeasurementListener> listener);
  bool getNumberOfStoredRecords(std::shared_ptr<ZKMRacpNumberOfStoredRecordsListener> listener);
  bool deleteStoredRecords(std::shared_ptr<ZKMRacpDeleteStoredRecordsListener> listener);

  // The UUID text to send: with the maker's UUID set, a standard UUID of the service (any case)
  // becomes its twin; every other text is returned unchanged.
  std::string convertPlxVcUuid(const std::string& uuid);
  // Whether the features read last announce storage of spot-check readings.
  bool hasStorage();

  // The single GATT requests; each answers whether it was sent.
  bool enableMeasurement(bool enable);
  bool enableRacp();
  bool requestFeature();
  bool requestNumberOfStoredRecord();
  virtual bool requestStoredRecord();
  bool requestDeleteStoredRecord();

  // Result handlers (called on the GATT callback queue).
  virtual void onFeature(const std::shared_ptr<PulseOximeterFeaturesAnalyzer>& features,
                         bool isSuccess);
  virtual void onMeasurement(const std::optional<platform::Data>& data, bool isSuccess);
  void onRecordAccessPoint(const std::optional<platform::Data>& data, bool isSuccess);

  uint64_t mProcessState();
  int32_t mServiceSelect();
  int32_t mConnectMode();
  int32_t mReportNumberOfStoredRecords();
  int32_t mReportedNumberOfStoredRecords();
  bool mReportOfMeasurementCompleted();
  bool mReportOfStoredRecordsCompleted();
  bool mOnFinishResult();
  std::shared_ptr<PulseOximeterFeaturesAnalyzer> mFeature();

  std::string description() const override { return "ZKMSigPlxs"; }

  ZKMSigPlxs(std::shared_ptr<ZKMBleGattInterface> gattInterface, int32_t mode);

 protected:
  // Picks the UUID set: the standard one when the device has the standard spot-check
  // characteristic, otherwise the maker's.
  void selectService();
  // Decides whether a parsed reading is passed on, and keeps the read's bookkeeping.
  virtual bool checkMeasurement(const std::shared_ptr<PulseOximeterFeaturesAnalyzer>& features,
                                const std::shared_ptr<PulseOximeterSpotCheckMeasurementAnalyzer>& m,
                                const std::optional<platform::Data>& data);
  virtual void onReportStoredRecord(const std::optional<ZKMSigRacp::Response>& response,
                                    bool isSuccess);
  // Both the live reading and the stored-record report are done.
  virtual void onReadCompleted();
  void onReportNumberOfStoredRecord(const std::optional<ZKMSigRacp::Response>& response,
                                    bool isSuccess);
  void onDeleteStoredRecord(const std::optional<ZKMSigRacp::Response>& response, bool isSuccess);

  // Whether the reading carries a measurement status that the features say is supported.
  static bool hasMeasurementStatus(
      const std::shared_ptr<PulseOximeterFeaturesAnalyzer>& features,
      const std::shared_ptr<PulseOximeterSpotCheckMeasurementAnalyzer>& m);
  static bool isStoredRecord(const std::shared_ptr<PulseOximeterSpotCheckMeasurementAnalyzer>& m);
  static bool isSuccessResponse(const std::optional<ZKMSigRacp::Response>& response,
                                bool isSuccess,
                                uint8_t requestOpCode);

  void callOnMeasurement(const std::shared_ptr<PulseOximeterFeaturesAnalyzer>& features,
                         const std::shared_ptr<PulseOximeterSpotCheckMeasurementAnalyzer>& m);
  void callOnFinish(bool result);
  void callOnNumberOfStoredRecords(int32_t numberOfStoredRecords, bool result);
  void callOnDelete(bool result);

  platform::bluetooth::BluetoothUUID uuid(const std::string& standardUuid);
  bool writeRacp(const std::optional<platform::Data>& request);

  bool mReportOfMeasurementCompleted_ = false;
  bool mReportOfStoredRecordsCompleted_ = true;
  bool mOnFinishResult_ = true;
  int32_t mServiceSelect_ = 0;
  int32_t mReportNumberOfStoredRecords_ = -1;
  int32_t mReportedNumberOfStoredRecords_ = -1;
  int32_t mConnectMode_;
  std::shared_ptr<ZKMPlxsMeasurementListener> mMeasurementListener_;
  std::shared_ptr<ZKMRacpNumberOfStoredRecordsListener> mNumberOfStoredRecordsListener_;
  std::shared_ptr<ZKMRacpDeleteStoredRecordsListener> mDeleteStoredRecordsListener_;
  std::shared_ptr<PulseOximeterFeaturesAnalyzer> mFeature_;
  uint64_t mProcessState_ = STATE_IDLE;
};

}  // namespace velmo
