#include "insights/UserGoals.h"

#include "platform/db/Database.h"

namespace vantaline {

platform::db::SchemaPtr UserGoals::schema() {
  static const platform::db::SchemaPtr schema =
      platform::db::makeSchema(platform::db::RecordSchema("UserGoals")
                                   .field("emailAddress", platform::db::FieldType::string)
                                   .primaryKey("emailAddress"));
  return schema;
}

std::optional<UserGoals> UserGoals::fetch(const std::string& emailAddress,
                                          platform::db::Database& database) {
  auto found = database.object<UserGoals>(platform::Value(emailAddress));
  if (!found)
    return std::nullopt;
  return found;
}

}  // namespace vantaline
