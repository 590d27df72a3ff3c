// UserInsight: one insight card of the dashboard: a built-in one shipped in "InsightItems" or one
// the web service prepared for the user. Keyed by its message identifier; the stored insights are
// listed by type.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "network/ProfileRequestType.h"
#include "platform/db/Object.h"
#include "platform/foundation/Value.h"

namespace platform::db {
class Database;
}

namespace vantaline {

class UserInsight : public platform::db::Object {
 public:
  enum Field : size_t {
    kMessage = 0,
    kType = 1,
    kName = 2,
    kTitle = 3,
    kImage = 4,
    kIsDefault = 5,
    kMessageId = 6,
    kFrequency = 7,
    kCreatedDate = 8,
  };

  // The message identifiers of the built-in insights.
  static const std::vector<std::string>& builtInMessageIds();

  static platform::db::SchemaPtr schema();
  UserInsight() : Object(schema()) {}
  explicit UserInsight(platform::db::Object object) : Object(std::move(object)) {}
  // From one insight dictionary: "typeCode" (integer), "message", "name", "title", "frequency",
  // "messageId" (texts; a whole-number identifier is taken as its decimal text) and "createdDate"
  // (milliseconds). A type from 132 to 136 picks the picture of its vital; the built-in message
  // identifiers mark the insight as a default one. Entries of another type are left out.
  explicit UserInsight(const platform::Dictionary& dictionary);

  // The stored insights sorted by type; none when none is stored.
  static std::optional<std::vector<UserInsight>> stored(platform::db::Database& database);

  // The newest insight notification (type 0, by creation date), unless it is a built-in one or
  // carries no creation date; none when none is stored.
  static std::optional<UserInsight> latestInsightNotification(platform::db::Database& database);

  // The frequency text read as a frequency; none for any other text.
  std::optional<HistoricInsightsFrequency> historicFrequency() const;

  std::string message() const { return string(kMessage); }
  int64_t type() const { return integer(kType); }
  std::string name() const { return string(kName); }
  std::string title() const { return string(kTitle); }
  std::optional<std::string> image() const;
  bool isDefault() const { return boolean(kIsDefault); }
  std::string messageId() const { return string(kMessageId); }
  std::string frequency() const { return string(kFrequency); }
  int64_t createdDate() const { return integer(kCreatedDate); }
};

}  // namespace vantaline
