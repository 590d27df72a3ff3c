// What the overview's models share: the locale's decimal comma for numbers written with a point,
// the default database opened for a read, where a failure is logged and answered as none (the
// caller shows "no record"), the user's stored per-vital switches and goals.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace platform::db {
class Database;
}

namespace vantaline {

class UserGoals;

// Every "." of the text becomes "," when the current locale's decimal separator holds ",".
std::string withLocaleDecimalSeparator(std::string text);

// The default database, or nullptr after logging why it could not be opened.
std::shared_ptr<platform::db::Database> openOverviewDatabase(const char* purpose);

// Adds the signed-in user's stored per-vital switches to `tracking` (entries are added or
// replaced, never removed); nothing without a stored settings record.
void mergeStoredVitalTracking(std::map<std::string, bool>& tracking);

// The signed-in user's goals record; none when there is none or the database cannot be opened
// (logged).
std::optional<UserGoals> currentUserGoals();

}  // namespace vantaline
