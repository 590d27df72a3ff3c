// AccountRecords: the record kinds of the account subsystem, added to a database registry.
#pragma once

namespace platform::db {
class Registry;
}

namespace vantaline::account {

void registerRecords(platform::db::Registry& registry);

}  // namespace vantaline::account
