// ZKMSigGls: the driver of the Glucose service. It counts the records a meter stores from a
// sequence number on, and reads them: it subscribes to Glucose Measurement and Glucose
// Measurement Context, reads the Glucose Feature, then asks the record access control point for
// the records from the sequence number on and hands each record to its listener until the meter's
// response code ends the report. A measurement that announces a context is passed on together
// with the context of the same sequence number, in whichever order the two arrive; one that
// announces none is passed on alone, and so is one whose context has not come when the report
// ends well. One operation at a time.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Data.h"
#include "stp/GlucoseFeatureAnalyzer.h"
#include "stp/GlucoseMeasurementAnalyzer.h"
#include "stp/GlucoseMeasurementContextAnalyzer.h"
#include "stp/ZKMGlsMeasurementListener.h"
#include "stp/ZKMRacpNumberOfStoredRecordsListener.h"
#include "stp/ZKMSigBase.h"
#include "stp/ZKMSigRacp.h"

namespace velmo {

class ZKMSigGls : public ZKMSigBase {
 public:
  static constexpr uint64_t STATE_IDLE = 0;
  static constexpr uint64_t STATE_READING_FEATURE = 1;
  static constexpr uint64_t STATE_RECEIVING_RECORDS = 2;
  static constexpr uint64_t STATE_COUNTING_RECORDS = 3;

  // create() switches off the measurement and context subscriptions.
  static std::shared_ptr<ZKMSigGls> create(std::shared_ptr<ZKMBleGattInterface> gattInterface);

  // Reads the records from the sequence number on. False when busy or when a request could not
  // be sent; otherwise the listener gets each record, then onFinish.
  bool getMeasurement(int32_t sequenceNumber, std::shared_ptr<ZKMGlsMeasurementListener> listener);
  // Counts the records from the sequence number on. False when busy or when a request could not
  // be sent; otherwise the listener gets the count.
  bool getNumberOfStoredRecords(int32_t sequenceNumber,
                                std::shared_ptr<ZKMRacpNumberOfStoredRecordsListener> listener);

  // The single GATT requests; each answers whether it was sent.
  bool enableMeasurement(bool enable);
  bool enableMeasurementContext(bool enable);
  bool enableRacp();
  bool requestFeature();
  bool requestNumberOfStoredRecord(int32_t sequenceNumber);
  bool requestStoredRecord(int32_t sequenceNumber);

  // Result handlers (called on the GATT callback queue).
  void onFeature(const std::shared_ptr<GlucoseFeatureAnalyzer>& feature, bool isSuccess);
  void onMeasurement(int32_t sequenceNumber,
                     const std::optional<platform::Data>& data,
                     bool isSuccess);
  void onMeasurementContext(int32_t sequenceNumber,
                            const std::optional<platform::Data>& data,
                            bool isSuccess);
  void onRecordAccessPoint(const std::optional<platform::Data>& data, bool isSuccess);

  uint64_t mProcessState();
  int32_t mRequestSequenceNumber();
  std::shared_ptr<GlucoseFeatureAnalyzer> mFeature();
  std::shared_ptr<ZKMGlsMeasurementListener> mMeasurementListener();
  std::shared_ptr<ZKMRacpNumberOfStoredRecordsListener> mNumberOfStoredRecordsListener();
  // Raw values still waiting for their partner, by the decimal text of their sequence number.
  std::map<std::string, platform::Data> mMeasurementBuffer();
  std::map<std::string, platform::Data> mMeasurementContextBuffer();

  std::string description() const override { return "ZKMSigGls"; }

  explicit ZKMSigGls(std::shared_ptr<ZKMBleGattInterface> gattInterface);

 private:
  void onMeasurementData(int32_t sequenceNumber);
  void passOnMeasurementsWithoutContext();
  void onReportStoredRecord(const std::optional<ZKMSigRacp::Response>& response, bool isSuccess);
  void onReportNumberOfStoredRecord(const std::optional<ZKMSigRacp::Response>& response,
                                    bool isSuccess);
  void callOnMeasurement(const std::shared_ptr<GlucoseFeatureAnalyzer>& feature,
                         const std::shared_ptr<GlucoseMeasurementAnalyzer>& measurement,
                         const std::shared_ptr<GlucoseMeasurementContextAnalyzer>& context);
  void callOnFinish(bool result);
  void callOnNumberOfStoredRecords(int32_t numberOfStoredRecords, bool result);
  bool writeRacp(const std::optional<platform::Data>& request);

  int32_t mRequestSequenceNumber_ = -1;
  std::shared_ptr<ZKMGlsMeasurementListener> mMeasurementListener_;
  std::shared_ptr<ZKMRacpNumberOfStoredRecordsListener> mNumberOfStoredRecordsListener_;
  std::shared_ptr<GlucoseFeatureAnalyzer> mFeature_;
  std::map<std::string, platform::Data> mMeasurementBuffer_;
  std::map<std::string, platform::Data> mMeasurementContextBuffer_;
  uint64_t mProcessState_ = STATE_IDLE;
};

}  // namespace velmo
