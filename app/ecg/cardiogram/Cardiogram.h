// Cardiogram: one cardiogram of the partner heart-rhythm app, as the web service hands it over:
// the measurement, the partner's atrial-fibrillation analysis with its reliability, and the trace
// envelope. Keyed by the partner's measurement identifier; the app never changes or uploads one.
// The smaller records are embedded in the cardiogram's row. Texts are never absent (empty).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/db/Object.h"
#include "platform/foundation/Value.h"

namespace platform::db {
class Database;
}

namespace vantaline {

class CardiogramReliabilityIndex : public platform::db::Object {
 public:
  enum Field : size_t { kQuality = 0, kRegularityIndex = 1, kPeakDetectionIndex = 2 };
  static platform::db::SchemaPtr schema();
  CardiogramReliabilityIndex() : Object(schema()) {}
  explicit CardiogramReliabilityIndex(platform::db::Object o) : Object(std::move(o)) {}
  static CardiogramReliabilityIndex fromDictionary(const platform::Dictionary& d);

  std::string quality() const { return string(kQuality); }
  std::string regularityIndex() const { return string(kRegularityIndex); }
  std::string peakDetectionIndex() const { return string(kPeakDetectionIndex); }
};

class CardiogramAfibAnalysis : public platform::db::Object {
 public:
  enum Field : size_t {
    kAfib = 0,
    kHr = 1,
    kRespirationRate = 2,
    kHrv = 3,
    kReliabilityIndex = 4,
    kErrorCode = 5,
    kAnalyzedAt = 6,
  };
  static platform::db::SchemaPtr schema();
  CardiogramAfibAnalysis() : Object(schema()) {}
  explicit CardiogramAfibAnalysis(platform::db::Object o) : Object(std::move(o)) {}
  // "afib" is true only for the text "true".
  static CardiogramAfibAnalysis fromDictionary(const platform::Dictionary& d);

  bool afib() const { return boolean(kAfib); }
  std::string hr() const { return string(kHr); }
  std::string respirationRate() const { return string(kRespirationRate); }
  std::string hrv() const { return string(kHrv); }
  std::optional<CardiogramReliabilityIndex> reliabilityIndex() const;
  std::string errorCode() const { return string(kErrorCode); }
  int64_t analyzedAt() const { return integer(kAnalyzedAt); }
};

class CardiogramMeasurement : public platform::db::Object {
 public:
  enum Field : size_t {
    kStartTime = 0,
    kEndTime = 1,
    kTimeZone = 2,
    kDeviceManufacturer = 3,
    kDeviceModel = 4,
    kOsVersion = 5,
    kComment = 6,
    kApplicationVersion = 7,
    kCheckSum = 8,
    kApiVersion = 9,
    kMeasurementId = 10,
  };
  static platform::db::SchemaPtr schema();
  CardiogramMeasurement() : Object(schema()) {}
  explicit CardiogramMeasurement(platform::db::Object o) : Object(std::move(o)) {}
  static CardiogramMeasurement fromDictionary(const platform::Dictionary& d);

  // Milliseconds since 1970.
  int64_t startTime() const { return integer(kStartTime); }
  int64_t endTime() const { return integer(kEndTime); }
  std::string timeZone() const { return string(kTimeZone); }
  std::string deviceManufacturer() const { return string(kDeviceManufacturer); }
  std::string deviceModel() const { return string(kDeviceModel); }
  std::string osVersion() const { return string(kOsVersion); }
  std::string comment() const { return string(kComment); }
  std::string applicationVersion() const { return string(kApplicationVersion); }
  std::string checkSum() const { return string(kCheckSum); }
  std::string apiVersion() const { return string(kApiVersion); }
  std::string measurementId() const { return string(kMeasurementId); }
};

class Cardiogram : public platform::db::Object {
 public:
  enum Field : size_t {
    kLocalTime = 0,
    kMeasurementId = 1,
    kMeasurement = 2,
    kAfibAnalysis = 3,
    kAfibState = 4,
    kAfibReason = 5,
    kAfibVersion = 6,
    kGraphEnvelope = 7,
    kGraphEnvelopeFreq = 8,
  };
  static platform::db::SchemaPtr schema();
  Cardiogram() : Object(schema()) {}
  explicit Cardiogram(platform::db::Object o) : Object(std::move(o)) {}
  // A new, unmanaged cardiogram; localTime and measurementId come from the measurement (0 and
  // empty without one).
  static Cardiogram fromDictionary(const platform::Dictionary& d);

  // The measurement's start; every query sorts and filters by it.
  int64_t localTime() const { return integer(kLocalTime); }
  std::string measurementId() const { return string(kMeasurementId); }
  std::optional<CardiogramMeasurement> measurement() const;
  std::optional<CardiogramAfibAnalysis> afibAnalysis() const;
  std::string afibState() const { return string(kAfibState); }
  std::string afibReason() const { return string(kAfibReason); }
  std::string afibVersion() const { return string(kAfibVersion); }
  std::vector<std::string> graphEnvelope() const;
  std::string graphEnvelopeFreq() const { return string(kGraphEnvelopeFreq); }

  // The newest up to the start of tomorrow; none when there is none.
  static std::optional<Cardiogram> latest(platform::db::Database& database);
  // Every cardiogram by localTime; none when there is none.
  static std::optional<std::vector<Cardiogram>> all(bool ascending,
                                                    platform::db::Database& database);
  // localTime within [from, to] and up to the start of tomorrow; none when either bound is
  // missing or there is no cardiogram at all.
  static std::optional<std::vector<Cardiogram>> cardiograms(std::optional<int64_t> from,
                                                            std::optional<int64_t> to,
                                                            bool ascending,
                                                            platform::db::Database& database);
};

// The stored partner cardiograms as the downloads and the screens use them.
class CardiogramDataManager {
 public:
  static CardiogramDataManager& shared();
  // The newest cardiogram of today in the default database.
  std::optional<Cardiogram> todaysCardiogram();
  static std::vector<std::string> graphEnvelope(const std::optional<Cardiogram>& cardiogram);
  // Stores each cardiogram in a write of its own (replacing one of the same measurementId);
  // a failed write is skipped. True when the database could be opened and every write went in.
  bool saveDownloadedCardiograms(const platform::Array& cardiograms);
};

}  // namespace vantaline
