// The care-team form for adding members who receive the user's reports: the members being entered,
// the report frequency, and the report features a member can receive (CareTeamSupportedFeature,
// the stored list the care-team fetch keeps; its `active` flag is the selection).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/db/Object.h"

namespace vantaline {

enum class ReportFrequency { weekly = 0, monthly = 1 };

// One member row of the form; every text absent when the row is made.
class MemberInfo {
 public:
  std::optional<std::string> name;
  std::optional<std::string> email;
  std::optional<std::string> emailValidationMessage;
  std::optional<std::string> nameValidationMessage;
};

// One report feature the service offers (primary key `title`).
class CareTeamSupportedFeature : public platform::db::Object {
 public:
  enum Field : size_t { kActive = 0, kEnabled = 1, kTitle = 2, kType = 3 };

  static platform::db::SchemaPtr schema();
  CareTeamSupportedFeature() : Object(schema()) {}
  explicit CareTeamSupportedFeature(platform::db::Object object) : Object(std::move(object)) {}

  int64_t active() const { return integer(kActive); }
  void setActive(int64_t v) { set(kActive, platform::Value(v)); }
  int64_t enabled() const { return integer(kEnabled); }
  void setEnabled(int64_t v) { set(kEnabled, platform::Value(v)); }
  std::string title() const { return string(kTitle); }
  void setTitle(const std::string& v) { set(kTitle, platform::Value(v)); }
  std::string type() const { return string(kType); }
  void setType(const std::string& v) { set(kType, platform::Value(v)); }
};

class AddCareTeamMemberViewModel {
 public:
  // One empty member row, no frequency, and the stored features in the database's order (each
  // stored again with its own `active` value, without notifying observers). A database that
  // cannot be opened or read gives an empty feature list, logged.
  AddCareTeamMemberViewModel();

  std::optional<std::vector<std::shared_ptr<MemberInfo>>> careTeamMembers;
  std::optional<ReportFrequency> reportFrequencyType;
  std::optional<std::vector<CareTeamSupportedFeature>> supportedFeature;
};

}  // namespace vantaline
