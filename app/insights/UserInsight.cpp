/*
 * Turns insight dictionaries, from the service or the bundle, into database records and reads them
 * back. Both writers go through the dictionary constructor, so an insight's picture and default
 * mark are settled when it is stored and are not worked out again on reading. The type is the
 * primary key, which makes adding an insight with a known type a replacement. Reads answer with an
 * empty optional instead of an empty list, so callers can tell that nothing is there.
 */
#include "insights/UserInsight.h"

#include <algorithm>

#include "base/Milliseconds.h"
#include "logging/LogManager.h"
#include "platform/db/Database.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/PropertyList.h"
#include "platform/ui/ImageAsset.h"
#include "region/AppIconsManager.h"

namespace vantaline {

namespace userinsight {

// The picture of each vital's insights, by type code from 132.
constexpr const char* kVitalImages[] = {"BP", "Activity", "Sleep", "Weight", "Weight"};
// These bounds must match kVitalImages, which is indexed by the code minus 132: five pictures for
// 132 to 136. Raising the last type without adding a picture would read past the end of the table.
constexpr int64_t kFirstVitalType = 132;
constexpr int64_t kLastVitalType = 136;

// A missing key or a value that is not a text leaves the field untouched, so the defaults set by
// the constructor survive.
void copyText(UserInsight& insight,
              UserInsight::Field field,
              const platform::Dictionary& dictionary,
              const char* key) {
  if (const std::string* text = dictionary.get(key).asString())
    insight.set(field, platform::Value(*text));
}

}  // namespace userinsight

const std::vector<std::string>& UserInsight::builtInMessageIds() {
  static const std::vector<std::string> ids{"555", "666", "777", "888"};
  return ids;
}

// The order of the fields must follow the Field enum, whose values serve as their positions.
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
                                   .field("frequency", FieldType::string, platform::Value("daily"))
                                   .field("createdDate", FieldType::integer)
                                   .primaryKey("type"));
  return schema;
}

// The creation time is set here because it needs the clock; "daily" comes from the schema's
// default.
UserInsight::UserInsight() : Object(schema()) {
  set(kCreatedDate, platform::Value(currentTimeMilliseconds()));
}

// Delegating to the default constructor first gives every field a value, so the steps below only
// overwrite what the dictionary really carries.
UserInsight::UserInsight(const platform::Dictionary& dictionary) : UserInsight() {
  const platform::Value type = dictionary.get("typeCode");
  // A code sent as a text such as "132" is not an integer: the type stays 0 and no picture is
  // chosen.
  if (type.isInteger()) {
    const int64_t code = type.longLongValue();
    set(kType, platform::Value(code));
    if (code >= userinsight::kFirstVitalType && code <= userinsight::kLastVitalType) {
      // Code 133 gives index 1, "Activity".
      const std::string name = userinsight::kVitalImages[code - userinsight::kFirstVitalType];
      // The regional path is kept only if an image actually loads from it; otherwise the plain
      // name is stored. A later change of region does not alter a stored insight until it is
      // stored again.
      auto regional = AppIconsManager::shared().regionImagePath(name, RegionImageFolder::history);
      set(kImage,
          platform::Value(regional && platform::ui::imageNamed(*regional) ? *regional : name));
    }
  }
  userinsight::copyText(*this, kMessage, dictionary, "message");
  userinsight::copyText(*this, kName, dictionary, "name");
  userinsight::copyText(*this, kTitle, dictionary, "title");
  userinsight::copyText(*this, kFrequency, dictionary, "frequency");
  if (const std::string* messageId = dictionary.get("messageId").asString()) {
    set(kMessageId, platform::Value(*messageId));
    // The mark is written either way: "555" sets it, any other identifier clears it. Without a
    // messageId it keeps its default.
    const auto& builtIn = builtInMessageIds();
    set(kIsDefault,
        platform::Value(std::find(builtIn.begin(), builtIn.end(), *messageId) != builtIn.end()));
  }
  const platform::Value created = dictionary.get("createdDate");
  if (created.isInteger())
    set(kCreatedDate, platform::Value(created.longLongValue()));
}

std::optional<std::vector<UserInsight>> UserInsight::stored(platform::db::Database& database) {
  auto all = database.objects<UserInsight>();
  if (all.isEmpty())
    return std::nullopt;
  return all.sorted("type", true).toVector();
}

std::optional<std::vector<UserInsight>> UserInsight::storedInsights() {
  auto database = platform::db::Database::open();
  if (!database) {
    LogManager::addError(database.error(), "UserInsight: the database did not open");
    return std::nullopt;
  }
  return stored(**database);
}

bool UserInsight::save(const platform::Dictionary& dictionary) {
  auto database = platform::db::Database::open();
  if (!database) {
    LogManager::addError(database.error(), "UserInsight: the database did not open");
    return false;
  }
  // Built before the write begins. Since the whole record is replaced, a dictionary without
  // "title" leaves the stored insight with an empty title, not with its earlier one.
  UserInsight insight(dictionary);
  auto written =
      (*database)->write([&] { (*database)->add(insight, platform::db::UpdatePolicy::all); });
  if (!written) {
    LogManager::addError(written.error(), "UserInsight: an insight was not stored");
    return false;
  }
  return true;
}

platform::Array UserInsight::bundledInsights() {
  auto path = platform::Bundle::main().pathForResource("InsightItems", "plist");
  if (!path)
    return {};
  auto table = platform::PropertyList::parseFile(*path);
  // The list points into the parsed table, which must therefore live until the copy is returned.
  const platform::Array* list = table ? table->asArray() : nullptr;
  // One entry that is not a dictionary voids the whole list. saveDefaultInsightsIfNeeded depends
  // on this when it dereferences each entry's dictionary without a test.
  if (!list || !std::all_of(list->begin(), list->end(),
                            [](const platform::Value& item) { return item.isDictionary(); }))
    return {};
  return *list;
}

void UserInsight::saveDefaultInsightsIfNeeded() {
  auto database = platform::db::Database::open();
  if (!database) {
    LogManager::addError(database.error(), "UserInsight: the database did not open");
    return;
  }
  auto written = (*database)->write([&] {
    // This return leaves only the lambda: the write ends with nothing added and is not logged as a
    // failure.
    if ((*database)->objects<UserInsight>().count() > 0)
      return;
    for (const platform::Value& entry : bundledInsights()) {
      UserInsight insight(*entry.asDictionary());
      (*database)->add(insight, platform::db::UpdatePolicy::all);
    }
  });
  if (!written)
    LogManager::addError(written.error(), "UserInsight: the built-in insights were not stored");
}

std::optional<UserInsight> UserInsight::latestInsightNotification(
    platform::db::Database& database) {
  auto latest = database.objects<UserInsight>()
                    .filter(platform::db::Predicate::compare(
                        "type", platform::db::Predicate::Op::equal, platform::Value(int64_t(0))))
                    .sorted("createdDate", false)
                    .first();
  // A new insight is stamped with the current time, so a date below 1 comes from a value that was
  // given explicitly, such as a "createdDate" of 0.
  if (!latest || latest->isDefault() || latest->createdDate() < 1)
    return std::nullopt;
  return latest;
}

// The field is optional in the schema, so the raw value is tested first to tell no picture from an
// empty name.
std::optional<std::string> UserInsight::image() const {
  const platform::Value picture = value(kImage);
  if (!picture.isString())
    return std::nullopt;
  return picture.stringValue();
}

std::optional<HistoricInsightsFrequency> UserInsight::historicFrequency() const {
  // The texts must match exactly; one that differs only in case gives no frequency.
  for (auto candidate : {HistoricInsightsFrequency::none, HistoricInsightsFrequency::daily,
                         HistoricInsightsFrequency::weekly, HistoricInsightsFrequency::monthly})
    if (rawValue(candidate) == frequency())
      return candidate;
  return std::nullopt;
}

}  // namespace vantaline
