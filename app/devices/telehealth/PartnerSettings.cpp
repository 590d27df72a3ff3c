#include "devices/telehealth/PartnerSettings.h"

#include "platform/db/Database.h"
#include "platform/foundation/Log.h"
#include "user/UserProfileManager.h"

namespace vantaline {

platform::db::SchemaPtr ZLTVitalStatus::schema() {
  using platform::db::FieldType;
  static const platform::db::SchemaPtr schema =
      platform::db::makeSchema(platform::db::RecordSchema("ZLTVitalStatus")
                                   .field("linked", FieldType::boolean)
                                   .field("linkedDt", FieldType::integer)
                                   .field("unlinkedDt", FieldType::integer));
  return schema;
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
  ZLTVitalStatus status;
  const platform::Value linked = zlt->get("linked");
  status.setLinked(linked.isBool() ? linked.boolValue() : linked.longLongValue() != 0);
  status.setLinkedDt(zlt->get("linkedDt").longLongValue());
  status.setUnlinkedDt(zlt->get("unlinkedDt").longLongValue());
  setZlt(status);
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

bool ZLTManager::isLinked() {
  return PartnerSettings::isZLTLinked(UserProfileManager::currentUserEmail());
}

}  // namespace vantaline
