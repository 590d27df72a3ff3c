#include "insights/UserInsight.h"

#include <algorithm>

#include "platform/db/Database.h"

namespace vantaline {

namespace userinsight {

// The picture of each vital's insights, by type code from 132.
constexpr const char* kVitalImages[] = {"insight_blood_pressure", "insight_weight",
                                        "insight_activity", "insight_sleep", "insight_ekg"};
constexpr int64_t kFirstVitalType = 132;
constexpr int64_t kLastVitalType = 136;

void copyText(UserInsight& insight,
              UserInsight::Field field,
              const platform::Dictionary& dictionary,
              const char* key) {
  if (const std::string* text = dictionary.get(key).asString())
    insight.set(field, platform::Value(*text));
}

}  // namespace userinsight

const std::vector<std::string>& UserInsight::builtInMessageIds() {
  static const std::vector<std::string> ids{"builtin-insight-blood-pressure",
                                            "builtin-insight-weight", "builtin-insight-activity",
                                            "builtin-insight-sleep"};
  return ids;
}

platform::db::SchemaPtr UserInsight::schema() {
  using platform::db::FieldType;
  static const platform::db::SchemaPtr schema =
      platform::db::makeSchema(platform::db::RecordSchema("UserInsight")
                                   .field("message", FieldType::string)
                                   .field("type", FieldType::integer)
                                   .field("name", FieldType::string)
                                   .field("title", FieldType::string)
                                   .optionalField("image", FieldType::string)
                                   .field("isDefault", FieldType::boolean)
                                   .field("messageId", FieldType::string)
                                   .field("frequency", FieldType::string)
                                   .field("createdDate", FieldType::integer)
                                   .primaryKey("messageId"));
  return schema;
}

UserInsight::UserInsight(const platform::Dictionary& dictionary) : UserInsight() {
  const platform::Value type = dictionary.get("typeCode");
  if (type.isInteger()) {
    set(kType, platform::Value(type.longLongValue()));
    const int64_t code = type.longLongValue();
    if (code >= userinsight::kFirstVitalType && code <= userinsight::kLastVitalType)
      set(kImage, platform::Value(
                      std::string(userinsight::kVitalImages[code - userinsight::kFirstVitalType])));
  }
  userinsight::copyText(*this, kMessage, dictionary, "message");
  userinsight::copyText(*this, kName, dictionary, "name");
  userinsight::copyText(*this, kTitle, dictionary, "title");
  userinsight::copyText(*this, kFrequency, dictionary, "frequency");
  const platform::Value messageId = dictionary.get("messageId");
  if (messageId.isString())
    set(kMessageId, messageId);
  else if (messageId.isInteger())
    set(kMessageId, platform::Value(messageId.stringValue()));
  const platform::Value created = dictionary.get("createdDate");
  if (created.isInteger())
    set(kCreatedDate, platform::Value(created.longLongValue()));
  const auto& builtIn = builtInMessageIds();
  set(kIsDefault, platform::Value(std::find(builtIn.begin(), builtIn.end(),
                                            messageId.stringValue()) != builtIn.end()));
}

std::optional<std::vector<UserInsight>> UserInsight::stored(platform::db::Database& database) {
  auto all = database.objects<UserInsight>();
  if (all.isEmpty())
    return std::nullopt;
  return all.sorted("type", true).toVector();
}

std::optional<UserInsight> UserInsight::latestInsightNotification(
    platform::db::Database& database) {
  auto latest = database.objects<UserInsight>()
                    .filter(platform::db::Predicate::compare(
                        "type", platform::db::Predicate::Op::equal, platform::Value(int64_t(0))))
                    .sorted("createdDate", false)
                    .first();
  if (!latest || latest->isDefault() || latest->createdDate() == 0)
    return std::nullopt;
  return latest;
}

std::optional<std::string> UserInsight::image() const {
  const platform::Value picture = value(kImage);
  if (!picture.isString())
    return std::nullopt;
  return picture.stringValue();
}

std::optional<HistoricInsightsFrequency> UserInsight::historicFrequency() const {
  for (auto candidate : {HistoricInsightsFrequency::none, HistoricInsightsFrequency::daily,
                         HistoricInsightsFrequency::weekly, HistoricInsightsFrequency::monthly})
    if (rawValue(candidate) == frequency())
      return candidate;
  return std::nullopt;
}

}  // namespace vantaline
