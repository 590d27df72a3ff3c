// PartnerSettings: the signed-in user's partner-programme settings, one record per user keyed by
// the e-mail address; its `zlt` part (ZLTVitalStatus, kept inside the record) tells whether the
// partner health-record link is active and since when. ZLTManager answers the link question for
// the signed-in user.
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

// The partner service's token set as its sign-in answers it. Kept in memory only: a status read
// back from the database has none.
struct ZLTAccessToken {
  ZLTAccessToken() = default;
  // "access_token", "token_type", "expires_in" (whole seconds), "refresh_token" and "scope"; a key
  // missing or of another type leaves its default.
  explicit ZLTAccessToken(const platform::Dictionary& dictionary);

  std::string accessToken;
  std::string tokenType;
  int64_t expiresIn = 0;
  std::string refreshToken;
  std::string scope;
};

// One kind of vital chosen for sharing with the partner service: "bp", "activity", "weight",
// "temperature", "oxygen" or "sleep".
class ZLTVitalsTracking : public platform::db::Object {
 public:
  enum Field : size_t { kKey = 0 };

  static platform::db::SchemaPtr schema();
  ZLTVitalsTracking() : Object(schema()) {}
  explicit ZLTVitalsTracking(const std::string& key) : Object(schema()) { setKey(key); }
  explicit ZLTVitalsTracking(platform::db::Object object) : Object(std::move(object)) {}

  std::string key() const { return string(kKey); }
  void setKey(const std::string& v) { set(kKey, platform::Value(v)); }
};

class ZLTVitalStatus : public platform::db::Object {
 public:
  enum Field : size_t {
    kLinked = 0,
    kLinkedDt = 1,
    kUnlinkedDt = 2,
    kDisconnected = 3,
    kDisconnectedDt = 4,
    kPref = 5,
  };

  static platform::db::SchemaPtr schema();
  ZLTVitalStatus() : Object(schema()) {}
  explicit ZLTVitalStatus(platform::db::Object object) : Object(std::move(object)) {}
  // The "zlt" entry of the profile's "partnerSettings" (and of what the sharing screen sends):
  // "linked" and "disconnected" are true for the text "1", the Bool true or the number 1 and
  // false for anything else (the text "true" included); "linkedDt", "unlinkedDt" and
  // "disconnectedDt" are numbers; "pref" a list of texts; "tokens" a dictionary. A key missing or
  // of another type leaves its field at the default.
  explicit ZLTVitalStatus(const platform::Dictionary& dictionary);

  // The partner health-record link is active.
  bool linked() const { return boolean(kLinked); }
  void setLinked(bool v) { set(kLinked, platform::Value(v)); }
  // When the link was made and when it was undone, milliseconds since 1970 (0 for none).
  int64_t linkedDt() const { return integer(kLinkedDt); }
  void setLinkedDt(int64_t v) { set(kLinkedDt, platform::Value(v)); }
  int64_t unlinkedDt() const { return integer(kUnlinkedDt); }
  void setUnlinkedDt(int64_t v) { set(kUnlinkedDt, platform::Value(v)); }
  // The service reports the link as disconnected, and since when (0 for none).
  bool disconnected() const { return boolean(kDisconnected); }
  void setDisconnected(bool v) { set(kDisconnected, platform::Value(v)); }
  int64_t disconnectedDt() const { return integer(kDisconnectedDt); }
  void setDisconnectedDt(int64_t v) { set(kDisconnectedDt, platform::Value(v)); }
  // The vitals chosen for sharing, in the order written.
  std::vector<ZLTVitalsTracking> pref() const;
  void setPref(const std::vector<ZLTVitalsTracking>& pref);
  std::vector<std::string> prefKeys() const;

  // The service's tokens: held by this object only, never written to the database.
  std::optional<ZLTAccessToken> tokens;
};

class PartnerSettings : public platform::db::Object {
 public:
  enum Field : size_t { kEmailAddress = 0, kZlt = 1 };

  static platform::db::SchemaPtr schema();
  PartnerSettings() : Object(schema()) {}
  explicit PartnerSettings(platform::db::Object object) : Object(std::move(object)) {}
  // From the "partnerSettings" form: "emailAddress" and the "zlt" object (ZLTVitalStatus's
  // dictionary form).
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

// The user defaults of the partner health-record link's screens (Bools, false when absent).
class ZLTManagerConstants {
 public:
  // The introduction's link button was tapped once: the introduction is not offered again.
  static constexpr const char* introScreenShownKey = "isZLTIntroScreenShown";
  // The sharing screen is to tell of an unlink the dashboard asked for.
  static constexpr const char* settingsScreenShownKey = "isZLTSettingsScreenShown";
  static constexpr const char* navigateToSettingsScreenKey = "shouldNavigateToZLTSettingsScreen";
};

// What went wrong with a request of the link: the text of the answer's "error" (a text, or the
// "message" of a dictionary); empty when the answer carries none.
class ZLTError {
 public:
  explicit ZLTError(const platform::Dictionary& response);

  std::string message;
};

// The partner health-record link of the signed-in user: the screens' flags, whether the service is
// offered, and the stored link state. A database that does not open or write is logged and
// answers as no link (reads) or false (writes); it never stops the app.
class ZLTManager {
 public:
  // A stored Bool user default; false for anything else.
  static bool boolDefault(const std::string& key);
  static bool isZLTIntroScreenShown() {
    return boolDefault(ZLTManagerConstants::introScreenShownKey);
  }
  static bool isZLTSettingsScreenShown() {
    return boolDefault(ZLTManagerConstants::settingsScreenShownKey);
  }
  static bool shouldNavigateToZLTSettingsScreen() {
    return boolDefault(ZLTManagerConstants::navigateToSettingsScreenKey);
  }
  // The region's display key "ZLT" and the cloud user feature: a user who keeps no data in the
  // cloud is never offered the service.
  static bool isZLTAvailable();
  // The link flag of the signed-in user's partner settings; false without a record or status.
  static bool isLinked();
  // The signed-in user's stored partner settings (a detached copy); none without.
  static std::optional<PartnerSettings> storedSettings();
  // Replaces the user's record: linked (tokens kept on the status in memory, linkedDt the linked
  // date) when the token carries an access token, else unlinked since the unlinked date; pref the
  // vitals in order. False when it was not written.
  static bool saveLinkState(const std::optional<ZLTAccessToken>& token,
                            const std::vector<std::string>& vitals,
                            std::optional<int64_t> linkedDate,
                            std::optional<int64_t> unlinkedDate);
  // The shared vitals the web service accepted: the stored status keeps its other fields; without
  // a record a linked one is stored. False when it was not written.
  static bool updateSharedVitals(const std::vector<std::string>& vitals,
                                 std::optional<int64_t> linkedDate);
};

}  // namespace vantaline
