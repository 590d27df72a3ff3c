// What the overview's models share: the locale's decimal comma for numbers written with a point,
// and the default database opened for a read, where a failure is logged and answered as none
// (the caller shows "no record").
#pragma once

#include <memory>
#include <string>

namespace platform::db {
class Database;
}

namespace vantaline {

// Every "." of the text becomes "," when the current locale's decimal separator holds ",".
std::string withLocaleDecimalSeparator(std::string text);

// The default database, or nullptr after logging why it could not be opened.
std::shared_ptr<platform::db::Database> openOverviewDatabase(const char* purpose);

}  // namespace vantaline
