// ReminderTypeOptions: the kinds of reminder the user may create, from the bundle's table
// "ReminderTypeOptions.json" (an array of {"name": localisation key, "id": option id}, in display
// order), without temperature (105) or oxygen (106) where the region offers no such devices, and
// without medication (102) for a user who keeps data in the cloud. Nothing is cached: every call
// reads the table and the region again.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/ReminderNotificationModel.h"
#include "platform/foundation/Value.h"

namespace vantaline {

// One row of the table: a "name" other than a text reads as empty, an "id" other than an integer
// as 0.
struct ReminderTypeOption {
  explicit ReminderTypeOption(const platform::Dictionary& dictionary);
  ReminderTypeOption(std::string name, int64_t id) : name(std::move(name)), id(id) {}

  // 101 measure, 102 medication, 103 weight, 104 resting heart rate, 105 temperature, 106 oxygen,
  // 107 normal, 108 medical appointment; any other id measure.
  ReminderType reminderType() const;

  std::string name;
  int64_t id = 0;
  friend bool operator==(const ReminderTypeOption&, const ReminderTypeOption&) = default;
};

class ReminderTypeOptions {
 public:
  static ReminderTypeOptions& shared();

  // The offered options in table order; none when the table is missing or not an array of
  // objects.
  std::vector<ReminderTypeOption> options() const;
  // The first offered option of the type.
  std::optional<ReminderTypeOption> option(ReminderType type) const;
  // The localised name of the first offered option with the type's id; none for no type, for
  // medication and cardio, and when no such option is offered.
  std::optional<std::string> localizedName(std::optional<ReminderType> type) const;
};

}  // namespace vantaline
