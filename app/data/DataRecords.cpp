/*
 * Adds the ListInt and Record schemas to the database registry the caller passes in.
 */
#include "data/DataRecords.h"

#include "data/ListInt.h"
#include "data/Record.h"
#include "platform/db/Registry.h"

namespace vantaline::data {

void registerRecords(platform::db::Registry& registry) {
  registry.add(ListInt::schema());
  registry.add(Record::schema());
}

}  // namespace vantaline::data
