// PartnerSettings: the signed-in user's partner-programme settings, one record per user keyed by
// the e-mail address; its `zlt` part (ZLTVitalStatus, kept inside the record) tells whether the
// partner health-record link is active and since when. ZLTManager answers the link question for
// the signed-in user.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/db/Object.h"
#include "platform/foundation/Value.h"

namespace platform::db {
class Database;
}

namespace vantaline {

class ZLTVitalStatus : public platform::db::Object {
 public:
  enum Field : size_t { kLinked = 0, kLinkedDt = 1, kUnlinkedDt = 2 };

  static platform::db::SchemaPtr schema();
  ZLTVitalStatus() : Object(schema()) {}
  explicit ZLTVitalStatus(platform::db::Object object) : Object(std::move(object)) {}

  // The partner health-record link is active.
  bool linked() const { return boolean(kLinked); }
  void setLinked(bool v) { set(kLinked, platform::Value(v)); }
  // When the link was made and when it was undone, milliseconds since 1970 (0 for none).
  int64_t linkedDt() const { return integer(kLinkedDt); }
  void setLinkedDt(int64_t v) { set(kLinkedDt, platform::Value(v)); }
  int64_t unlinkedDt() const { return integer(kUnlinkedDt); }
  void setUnlinkedDt(int64_t v) { set(kUnlinkedDt, platform::Value(v)); }
};

class PartnerSettings : public platform::db::Object {
 public:
  enum Field : size_t { kEmailAddress = 0, kZlt = 1 };

  static platform::db::SchemaPtr schema();
  PartnerSettings() : Object(schema()) {}
  explicit PartnerSettings(platform::db::Object object) : Object(std::move(object)) {}
  // From the "partnerSettings" form: "emailAddress" and the "zlt" object ("linked" as a Bool or
  // a number, "linkedDt", "unlinkedDt").
  explicit PartnerSettings(const platform::Dictionary& dictionary);

  // Whether the partner health-record link of that user's record is active, read from the default
  // database opened on the calling thread; false without a record or status, and when the
  // database does not open (that failure is logged).
  static bool isZLTLinked(const std::string& emailAddress);

  // The user's e-mail address; the primary key.
  std::string emailAddress() const { return string(kEmailAddress); }
  void setEmailAddress(const std::string& v) { set(kEmailAddress, platform::Value(v)); }
  std::optional<ZLTVitalStatus> zlt() const;
  void setZlt(const std::optional<ZLTVitalStatus>& status);
};

class ZLTManager {
 public:
  // The link flag of the signed-in user's partner settings; false without a record or status.
  static bool isLinked();
};

}  // namespace vantaline
