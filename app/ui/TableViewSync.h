// Whether a table view is out of step with its data source: its sections or any section's rows
// differ in number from what the data source now answers (false without a data source; a data
// source that gives no section count answers none, so any table with a section is out of step). A
// screen uses it to choose between reloading single rows and reloading the whole table.
#pragma once

#include "platform/ui/TableView.h"

namespace vantaline {

bool isOutOfSyncWithDataSource(platform::ui::TableView& tableView);

}  // namespace vantaline
