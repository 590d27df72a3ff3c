#include "devices/telehealth/PartnerSettings.h"

#include "platform/db/Database.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "region/RegionAppDisplaySettingsConfiguration.h"
#include "user/UserProfileManager.h"

namespace vantaline {

namespace {

// The web service writes the link flags as decimal text: only "1" is set; a Bool or a number is
// not a flag of this form.
bool isTrueFlag(const platform::Value& value) {
  const std::string* text = value.asString();
  return text && *text == "1";
}

std::optional<int64_t> number(const platform::Value& value) {
  if (value.isNumber() && !value.isBool())
    return value.longLongValue();
  return std::nullopt;
}

}  // namespace

ZLTAccessToken::ZLTAccessToken(const platform::Dictionary& dictionary) {
  auto text = [&dictionary](const char* key) {
    const std::string* value = dictionary.get(key).asString();
    return value ? *value : std::string();
  };
  accessToken = text("access_token");
  tokenType = text("token_type");
  // Seconds as a whole number; a fraction or a text is no expiry.
  if (const platform::Value expiry = dictionary.get("expires_in"); expiry.isInteger())
    expiresIn = expiry.longLongValue();
  refreshToken = text("refresh_token");
  scope = text("scope");
}

platform::db::SchemaPtr ZLTVitalsTracking::schema() {
  using platform::db::FieldType;
  static const platform::db::SchemaPtr schema = platform::db::makeSchema(
      platform::db::RecordSchema("ZLTVitalsTracking").field("key", FieldType::string));
  return schema;
}

platform::db::SchemaPtr ZLTVitalStatus::schema() {
  using platform::db::FieldType;
  static const platform::db::SchemaPtr schema =
      platform::db::makeSchema(platform::db::RecordSchema("ZLTVitalStatus")
                                   .field("linked", FieldType::boolean)
                                   .field("linkedDt", FieldType::integer)
                                   .field("unlinkedDt", FieldType::integer)
                                   .field("disconnected", FieldType::boolean)
                                   .field("disconnectedDt", FieldType::integer)
                                   .embedded("pref", "ZLTVitalsTracking", true));
  return schema;
}

ZLTVitalStatus::ZLTVitalStatus(const platform::Dictionary& dictionary) : Object(schema()) {
  setLinked(isTrueFlag(dictionary.get("linked")));
  setDisconnected(isTrueFlag(dictionary.get("disconnected")));
  if (auto at = number(dictionary.get("linkedDt")))
    setLinkedDt(*at);
  if (auto at = number(dictionary.get("unlinkedDt")))
    setUnlinkedDt(*at);
  if (auto at = number(dictionary.get("disconnectedDt")))
    setDisconnectedDt(*at);
  if (const platform::Array* keys = dictionary.get("pref").asArray()) {
    std::vector<ZLTVitalsTracking> pref;
    for (const auto& key : *keys)
      if (const std::string* text = key.asString())
        pref.emplace_back(*text);
    setPref(pref);
  }
  if (const platform::Dictionary* tokenSet = dictionary.get("tokens").asDictionary())
    tokens = ZLTAccessToken(*tokenSet);
}

std::vector<ZLTVitalsTracking> ZLTVitalStatus::pref() const {
  std::vector<ZLTVitalsTracking> pref;
  for (auto& object : embeddedObjects(kPref, ZLTVitalsTracking::schema()))
    pref.emplace_back(std::move(object));
  return pref;
}

void ZLTVitalStatus::setPref(const std::vector<ZLTVitalsTracking>& pref) {
  setEmbedded(kPref, std::vector<platform::db::Object>(pref.begin(), pref.end()));
}

std::vector<std::string> ZLTVitalStatus::prefKeys() const {
  std::vector<std::string> keys;
  for (const auto& entry : pref())
    keys.push_back(entry.key());
  return keys;
}

platform::db::SchemaPtr PartnerSettings::schema() {
  using platform::db::FieldType;
  static const platform::db::SchemaPtr schema =
      platform::db::makeSchema(platform::db::RecordSchema("PartnerSettings")
                                   .field("emailAddress", FieldType::string)
                                   .embedded("zlt", "ZLTVitalStatus")
                                   .primaryKey("emailAddress"));
  return schema;
}

PartnerSettings::PartnerSettings(const platform::Dictionary& dictionary) : Object(schema()) {
  if (const std::string* email = dictionary.get("emailAddress").asString())
    setEmailAddress(*email);
  const platform::Dictionary* zlt = dictionary.get("zlt").asDictionary();
  if (!zlt)
    return;
  setZlt(ZLTVitalStatus(*zlt));
}

bool PartnerSettings::isZLTLinked(const std::string& emailAddress) {
  auto database = platform::db::Database::open();
  if (!database) {
    platform::Log::write(platform::LogLevel::Error, "Vantaline/PartnerSettings",
                         "The database could not be opened: " + database.error().description());
    return false;
  }
  // The embedded status is read while the database is open.
  auto settings = (*database)->object<PartnerSettings>(platform::Value(emailAddress));
  if (!settings)
    return false;
  auto status = settings->zlt();
  return status && status->linked();
}

std::optional<ZLTVitalStatus> PartnerSettings::zlt() const {
  if (const platform::Dictionary* plain = value(kZlt).asDictionary())
    return ZLTVitalStatus(platform::db::Object::fromDictionary(ZLTVitalStatus::schema(), *plain));
  auto status = embeddedObject(kZlt);
  if (!status)
    return std::nullopt;
  return ZLTVitalStatus(std::move(*status));
}

void PartnerSettings::setZlt(const std::optional<ZLTVitalStatus>& status) {
  if (status)
    setEmbedded(kZlt, std::optional<platform::db::Object>(*status));
  else
    setEmbedded(kZlt, std::optional<platform::db::Object>());
}

ZLTError::ZLTError(const platform::Dictionary& response) {
  const auto& error = response.get("error");
  if (const auto* text = error.asString())
    message = *text;
  else if (const auto* details = error.asDictionary())
    message = details->get("message").stringOr("");
}

bool ZLTManager::boolDefault(const std::string& key) {
  const platform::Value value = platform::UserDefaults::standard()->objectForKey(key);
  return value.isBool() && value.boolValue();
}

bool ZLTManager::isZLTAvailable() {
  const auto display = RegionAppDisplaySettingsConfiguration::selected();
  return display && display->isZLTEnabled && UserProfileManager::isCloudFeatureEnabled();
}

bool ZLTManager::isLinked() {
  return PartnerSettings::isZLTLinked(UserProfileManager::currentUserEmail());
}

std::optional<PartnerSettings> ZLTManager::storedSettings() {
  auto database = platform::db::Database::open();
  if (!database) {
    platform::Log::write(platform::LogLevel::Error, "Vantaline/PartnerSettings",
                         "The database could not be opened: " + database.error().description());
    return std::nullopt;
  }
  auto settings =
      (*database)->object<PartnerSettings>(platform::Value(UserProfileManager::currentUserEmail()));
  if (!settings)
    return std::nullopt;
  return PartnerSettings(settings->detachedCopy());
}

namespace {

std::vector<ZLTVitalsTracking> trackings(const std::vector<std::string>& vitals) {
  return {vitals.begin(), vitals.end()};
}

bool written(const platform::Result<PartnerSettings>& saved) {
  // savePartnerSettings has logged the failure.
  return saved.has_value();
}

}  // namespace

bool ZLTManager::saveLinkState(const std::optional<ZLTAccessToken>& token,
                               const std::vector<std::string>& vitals,
                               std::optional<int64_t> linkedDate,
                               std::optional<int64_t> unlinkedDate) {
  PartnerSettings settings;
  ZLTVitalStatus status;
  const bool linked = token && !token->accessToken.empty();
  status.setLinked(linked);
  status.setLinkedDt(linked ? linkedDate.value_or(0) : 0);
  status.setUnlinkedDt(linked ? 0 : unlinkedDate.value_or(0));
  if (linked)
    status.tokens = token;
  status.setPref(trackings(vitals));
  settings.setZlt(status);
  return written(UserProfileManager::savePartnerSettings(settings));
}

bool ZLTManager::updateSharedVitals(const std::vector<std::string>& vitals,
                                    std::optional<int64_t> linkedDate) {
  auto stored = storedSettings();
  std::optional<ZLTVitalStatus> status = stored ? stored->zlt() : std::nullopt;
  if (!stored) {
    stored.emplace();
    status.emplace();
    status->setLinked(true);
    status->setLinkedDt(linkedDate.value_or(0));
  } else if (!status) {
    status.emplace();
  }
  status->setPref(trackings(vitals));
  stored->setZlt(status);
  return written(UserProfileManager::savePartnerSettings(*stored));
}

}  // namespace vantaline
