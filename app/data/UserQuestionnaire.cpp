#include "data/UserQuestionnaire.h"

#include "platform/db/Database.h"

namespace vantaline {

platform::db::SchemaPtr UserQuestionnaire::schema() {
  using platform::db::FieldType;
  static const platform::db::SchemaPtr schema =
      platform::db::makeSchema(platform::db::RecordSchema("UserQuestionnaire")
                                   .field("emailAddress", FieldType::string)
                                   .field("ethnicity", FieldType::string)
                                   .primaryKey("emailAddress"));
  return schema;
}

platform::Result<std::optional<UserQuestionnaire>> UserQuestionnaire::latest() {
  auto database = platform::db::Database::open();
  if (!database)
    return platform::fail(database.error());
  return (*database)->objects<UserQuestionnaire>().last();
}

}  // namespace vantaline
