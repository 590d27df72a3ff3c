// The care-team records: the phone's copy of the user's care team as the web service keeps it.
// CareTeamMember (primary key emailAddress) with its shared vitals (CareTeamMemberShareInfo,
// primary key careGiverType: the member's careGiverId followed by the vital's type), and the
// report features the service offers (CareTeamSupportedFeature, primary key title). A fetch
// replaces the stored members or features as a whole, each list in one write transaction. The
// value types ReportFrequency (weekly or monthly, with its display titles) and MemberInfo (one row
// of the add-member form) live here too. Main thread only.
//
// A database that cannot be opened never stops the app: reads answer an empty list, writes fail
// and are logged (LogManager).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/db/Database.h"
#include "platform/db/Object.h"
#include "platform/foundation/Value.h"

namespace vantaline {

enum class ReportFrequency { weekly = 0, monthly = 1 };

namespace reportfrequency {
// Both display titles in case order: "weekly_history_label" then "subscription_monthly",
// localised and capitalised.
std::vector<std::string> localizedTitles();
// The service's code: "WEEKLY" or "MONTHLY".
std::string code(ReportFrequency frequency);
}  // namespace reportfrequency

// The invitation status of a member (the service's "PENDING", "ACCEPTED", anything else).
enum class CareTeamMemberStatus : int64_t { pending = 0, approved = 1, declined = 2 };

// The badge of a status: its label key, text colour and background colour (hex texts).
struct CareTeamStatusStyle {
  std::string labelKey;
  std::string textColor;
  std::string backgroundColor;
};
CareTeamStatusStyle displayStyle(CareTeamMemberStatus status);

// One member row of the add-member form; every text absent when the row is made.
class MemberInfo {
 public:
  std::optional<std::string> name;
  std::optional<std::string> email;
  std::optional<std::string> emailValidationMessage;
  std::optional<std::string> nameValidationMessage;
};

// The four fields a member's shared vital and an offered feature both start with.
class CareTeamVitalObject : public platform::db::Object {
 public:
  enum Field : size_t { kActive = 0, kEnabled = 1, kTitle = 2, kType = 3 };
  explicit CareTeamVitalObject(platform::db::SchemaPtr schema) : Object(std::move(schema)) {}
  explicit CareTeamVitalObject(platform::db::Object object) : Object(std::move(object)) {}

  int64_t active() const { return integer(kActive); }
  void setActive(int64_t v) { set(kActive, platform::Value(v)); }
  int64_t enabled() const { return integer(kEnabled); }
  void setEnabled(int64_t v) { set(kEnabled, platform::Value(v)); }
  std::string title() const { return string(kTitle); }
  void setTitle(const std::string& v) { set(kTitle, platform::Value(v)); }
  std::string type() const { return string(kType); }
  void setType(const std::string& v) { set(kType, platform::Value(v)); }
};

// One vital shared with one member.
class CareTeamMemberShareInfo : public CareTeamVitalObject {
 public:
  static constexpr size_t kCareGiverType = 4;

  static platform::db::SchemaPtr schema();
  CareTeamMemberShareInfo() : CareTeamVitalObject(schema()) {}
  explicit CareTeamMemberShareInfo(platform::db::Object object)
      : CareTeamVitalObject(std::move(object)) {}

  // "active" and "enabled" as integers (0 otherwise), "title" and "type" as texts (empty
  // otherwise); careGiverType stays empty.
  static CareTeamMemberShareInfo fromDictionary(const platform::Dictionary& dictionary);
  // {"active", "enabled", "title", "type"}.
  platform::Dictionary toDictionary() const;

  std::string careGiverType() const { return string(kCareGiverType); }
  void setCareGiverType(const std::string& v) { set(kCareGiverType, platform::Value(v)); }
};

// One person invited to receive the user's reports.
class CareTeamMember : public platform::db::Object {
 public:
  enum Field : size_t {
    kEmailAddress = 0,
    kCareGiverId = 1,
    kStatus = 2,
    kFrequency = 3,
    kName = 4,
    kShareInfo = 5
  };

  static platform::db::SchemaPtr schema();
  CareTeamMember() : Object(schema()) {}
  explicit CareTeamMember(platform::db::Object object) : Object(std::move(object)) {}

  // An unmanaged member from one entry of the service's "careGiver" list: "careGiverEmail",
  // "careGiverId" and "name" as texts; "status" text "PENDING" 0, "ACCEPTED" 1, other text 2, none
  // 0; "frequency" text exactly "WEEKLY" the weekly title, other text the monthly title, none
  // empty; "shareInfo" entries keyed by careGiverId + type.
  static CareTeamMember fromDictionary(const platform::Dictionary& dictionary);
  // "careGiverEmail", "careGiverId", "name", "frequency" (the stored title), "shareInfo" (the
  // entries' dictionaries) and "status" (the integer).
  platform::Dictionary toDictionary() const;
  // The share entries as dictionaries, in list order.
  platform::Array shareInfoDictionaries() const;
  // The position of the capitalised frequency among the display titles; weekly when not found.
  ReportFrequency reportFrequency() const;
  // An unmanaged copy with unmanaged share entries.
  CareTeamMember unmanagedCopy() const;

  std::string emailAddress() const { return string(kEmailAddress); }
  void setEmailAddress(const std::string& v) { set(kEmailAddress, platform::Value(v)); }
  std::string careGiverId() const { return string(kCareGiverId); }
  void setCareGiverId(const std::string& v) { set(kCareGiverId, platform::Value(v)); }
  int64_t status() const { return integer(kStatus); }
  void setStatus(int64_t v) { set(kStatus, platform::Value(v)); }
  std::string frequency() const { return string(kFrequency); }
  void setFrequency(const std::string& v) { set(kFrequency, platform::Value(v)); }
  std::string name() const { return string(kName); }
  void setName(const std::string& v) { set(kName, platform::Value(v)); }
  std::vector<CareTeamMemberShareInfo> shareInfo() const;
  void setShareInfo(const std::vector<CareTeamMemberShareInfo>& entries);

  // Every stored member of the default database (unmanaged copies with their share entries), in
  // stored order; empty when none is stored or the database does not open.
  static std::vector<CareTeamMember> fetchAll();
  // Adds the members (and their share entries) with the update policy "all", in one write that
  // does not notify; false (logged) when the database does not open or the write fails.
  static bool store(std::vector<CareTeamMember>& members);
  // Deletes every stored member in one silent write; share entries stay. Nothing when none is
  // stored; a failing write is logged and leaves the members.
  static void deleteAll(platform::db::Database& database);
  // A stored member with exactly that address (case-sensitive).
  static bool exists(const std::string& emailAddress, platform::db::Database& database);
  // Replaces the stored members by `members` (the deletion and the new records in one write);
  // false (logged) when the database does not open or the write fails, the old team kept.
  static bool replaceAll(std::vector<CareTeamMember>& members);
};

// One report feature (vital) the service offers.
class CareTeamSupportedFeature : public CareTeamVitalObject {
 public:
  static platform::db::SchemaPtr schema();
  CareTeamSupportedFeature() : CareTeamVitalObject(schema()) {}
  explicit CareTeamSupportedFeature(platform::db::Object object)
      : CareTeamVitalObject(std::move(object)) {}
  // The record's own setter beside the silent-write step of the same name below.
  using CareTeamVitalObject::setActive;

  // "active" and "enabled" both from the dictionary's "enabled"; "title" and "type" as texts.
  static CareTeamSupportedFeature fromDictionary(const platform::Dictionary& dictionary);
  // {"active", "enabled", "title", "type"}.
  platform::Dictionary toDictionary() const;

  // Every stored feature (unmanaged copies), in stored order; empty when none or the database does
  // not open.
  static std::vector<CareTeamSupportedFeature> fetchAll();
  // As CareTeamMember::deleteAll.
  static void deleteAll(platform::db::Database& database);
  // The body of a silent write: the stored feature's active set and the record added again with
  // the update policy "all" (it keeps its place).
  static void setActive(CareTeamSupportedFeature& feature,
                        int64_t active,
                        platform::db::Database& database);
  // Replaces the stored features by `features` in one write; false (logged) on failure.
  static bool replaceAll(std::vector<CareTeamSupportedFeature>& features);
};

}  // namespace vantaline
