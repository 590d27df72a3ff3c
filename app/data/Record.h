// Record: the stored record of one event that a device recorded and transferred (data category
// "record"), keyed by the event's time. It comes from a device transfer (a RecordVitalDataModel
// with the transfer's device information) or from the cloud (a downloaded dictionary), and leaves
// as the upload dictionary. Sync state: a local change sets syncTimestamp to 0 and
// updatedTimestamp to now; a record in step with the cloud has both equal.
// Like every record, a managed Record belongs to the thread of the handle that read it; the
// mutating operations run inside the caller's write transaction on that handle.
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

struct RecordVitalDataModel;

class Record : public platform::db::Object {
 public:
  enum Field : size_t {
    kStartDate = 0,
    kTimeZoneDevice,
    kSequenceNumber,
    kUserNumberInDevice,
    kDeleteFlag,
    kDeviceLocalName,
    kDeviceModel,
    kDeviceSerialId,
    kTransferDate,
    kNotes,
    kUpdatedTimestamp,
    kSyncTimestamp,
    kTimeZone,
    kMetaData,
    kMeasurementLocalDate,
    kCreatedDate,
  };

  static platform::db::SchemaPtr schema();

  // A new, unsaved record: every field at its zero, except updatedTimestamp (now) and timeZone
  // (the current zone's offset from GMT in seconds, as decimal text).
  Record();
  explicit Record(platform::db::Object object) : Object(std::move(object)) {}

  // From a transferred event and the transfer's device information (either may be missing).
  static Record make(const std::optional<RecordVitalDataModel>& vitalData,
                     const std::optional<platform::Dictionary>& deviceInformation);
  // From a downloaded dictionary; the record counts as synchronised now.
  static Record make(const platform::Dictionary& cloudDictionary);

  // The record as the upload sends it.
  platform::Dictionary uploadDictionary() const;

  // Marks the record changed locally and adds it, replacing the one with the same startDate.
  void saveAsChanged(platform::db::Database& database);
  // Adds the record (replacing the one with the same startDate); with touch it counts as
  // synchronised now.
  void save(bool touch, platform::db::Database& database);
  // Sets the notes and marks the record changed locally.
  void updateNotes(const std::string& notes);
  // Marks the record deleted (deleteFlag 1) and changed locally; it stays stored.
  void markDeleted();

  // The stored record with this startDate; none when there is none (or no Record at all).
  static std::optional<Record> find(int64_t startDate, platform::db::Database& database);
  static std::optional<Record> first(int64_t startDate, platform::db::Database& database);
  // The records the events list shows: not deleted, measured (local wall clock) not after the
  // start of tomorrow on that clock, ordered by measurementLocalDate; none when there are none.
  static std::optional<std::vector<Record>> visibleRecords(bool ascending,
                                                           platform::db::Database& database);
  // Builds a record from a downloaded dictionary and stores it in the default database in one
  // write transaction; none when the database cannot be opened or the write fails.
  static std::optional<Record> saveDownloaded(const platform::Dictionary& cloudDictionary,
                                              bool touch);

  int64_t startDate() const { return integer(kStartDate); }
  void setStartDate(int64_t v) { set(kStartDate, platform::Value(v)); }
  int64_t timeZoneDevice() const { return integer(kTimeZoneDevice); }
  void setTimeZoneDevice(int64_t v) { set(kTimeZoneDevice, platform::Value(v)); }
  int64_t sequenceNumber() const { return integer(kSequenceNumber); }
  void setSequenceNumber(int64_t v) { set(kSequenceNumber, platform::Value(v)); }
  int64_t userNumberInDevice() const { return integer(kUserNumberInDevice); }
  void setUserNumberInDevice(int64_t v) { set(kUserNumberInDevice, platform::Value(v)); }
  int64_t deleteFlag() const { return integer(kDeleteFlag); }
  void setDeleteFlag(int64_t v) { set(kDeleteFlag, platform::Value(v)); }
  std::string deviceLocalName() const { return string(kDeviceLocalName); }
  void setDeviceLocalName(const std::string& v) { set(kDeviceLocalName, platform::Value(v)); }
  std::string deviceModel() const { return string(kDeviceModel); }
  void setDeviceModel(const std::string& v) { set(kDeviceModel, platform::Value(v)); }
  std::string deviceSerialId() const { return string(kDeviceSerialId); }
  void setDeviceSerialId(const std::string& v) { set(kDeviceSerialId, platform::Value(v)); }
  int64_t transferDate() const { return integer(kTransferDate); }
  void setTransferDate(int64_t v) { set(kTransferDate, platform::Value(v)); }
  std::string notes() const { return string(kNotes); }
  void setNotes(const std::string& v) { set(kNotes, platform::Value(v)); }
  int64_t updatedTimestamp() const { return integer(kUpdatedTimestamp); }
  void setUpdatedTimestamp(int64_t v) { set(kUpdatedTimestamp, platform::Value(v)); }
  int64_t syncTimestamp() const { return integer(kSyncTimestamp); }
  void setSyncTimestamp(int64_t v) { set(kSyncTimestamp, platform::Value(v)); }
  std::string timeZone() const { return string(kTimeZone); }
  void setTimeZone(const std::string& v) { set(kTimeZone, platform::Value(v)); }
  std::string metaData() const { return string(kMetaData); }
  void setMetaData(const std::string& v) { set(kMetaData, platform::Value(v)); }
  int64_t measurementLocalDate() const { return integer(kMeasurementLocalDate); }
  void setMeasurementLocalDate(int64_t v) { set(kMeasurementLocalDate, platform::Value(v)); }
  int64_t createdDate() const { return integer(kCreatedDate); }
  void setCreatedDate(int64_t v) { set(kCreatedDate, platform::Value(v)); }

  // Reads an integer from text: leading white space, an optional sign, then decimal digits up to
  // the first other character; no digits give 0 (values beyond 64 bits saturate).
  static int64_t integerFromText(const std::string& text);
};

}  // namespace vantaline
