// UserInsight: one insight card of the dashboard: a built-in one shipped in "InsightItems" or one
// the web service prepared for the user. Keyed by its type, so the database keeps the latest
// insight of each type; the stored insights are listed by type.
//
// The static reads and writes open the signed-in user's database on the calling thread; a
// database that does not open or a write that fails is logged and answered as nothing.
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

  // The message identifiers that mark an insight as a built-in one.
  static const std::vector<std::string>& builtInMessageIds();

  static platform::db::SchemaPtr schema();
  // A new insight: empty texts, type 0, frequency "daily", created now (milliseconds).
  UserInsight();
  explicit UserInsight(platform::db::Object object) : Object(std::move(object)) {}
  // From one insight dictionary: "typeCode" (integer), "message", "name", "title", "frequency",
  // "messageId" (texts) and "createdDate" (milliseconds). A value of another type leaves the field
  // as a new insight has it. A type from 132 to 136 picks the picture of its vital (the region's
  // own "History" picture when it has one); a built-in message identifier marks the insight as a
  // default one.
  explicit UserInsight(const platform::Dictionary& dictionary);

  // The stored insights sorted by type; none when none is stored.
  static std::optional<std::vector<UserInsight>> stored(platform::db::Database& database);
  // The same from the signed-in user's database; none when it does not open.
  static std::optional<std::vector<UserInsight>> storedInsights();
  // Stores the insight of the dictionary in one write, replacing every field of a stored insight
  // of its type. False when the database did not open or the write failed (logged).
  static bool save(const platform::Dictionary& dictionary);
  // The dictionaries of the bundle's "InsightItems"; empty when it is missing or not a list of
  // dictionaries.
  static platform::Array bundledInsights();
  // Stores the bundle's insights when no insight is stored, testing and inserting in one write so
  // that an insight stored meanwhile by another writer is never overwritten.
  static void saveDefaultInsightsIfNeeded();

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
