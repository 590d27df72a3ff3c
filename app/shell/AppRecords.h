// The record kinds of the whole app: one line per subsystem. Every database file the app opens
// holds all of them.
#pragma once

#include <memory>

namespace platform::db {
class Registry;
}

namespace vantaline {

void registerAppRecords(platform::db::Registry& registry);
// A registry holding every record kind of the app, made once.
std::shared_ptr<const platform::db::Registry> appRecordRegistry();

}  // namespace vantaline
