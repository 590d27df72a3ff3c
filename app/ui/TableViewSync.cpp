#include "ui/TableViewSync.h"

namespace vantaline {

bool isOutOfSyncWithDataSource(platform::ui::TableView& tableView) {
  auto source = tableView.dataSource();
  if (!source)
    return false;
  // A data source that gives no section count has none to compare.
  const int sections = source->ownNumberOfSections(tableView).value_or(0);
  if (sections != tableView.numberOfSections())
    return true;
  for (int section = 0; section < sections; ++section)
    if (tableView.numberOfRowsInSection(section) !=
        source->numberOfRowsInSection(tableView, section))
      return true;
  return false;
}

}  // namespace vantaline
