// HistoryBPGraphTableViewCell: the list row that carries a history screen's graph when the screen
// shows its graph as the first row of its readings table. It has no content of its own: the
// screen moves its graph container into the cell (addGraph), once; dequeuing the cell again keeps
// the single graph in place. Main thread.
#pragma once

#include <memory>

#include "platform/ui/TableView.h"

namespace vantaline {

class HistoryBPGraphTableViewCell : public platform::ui::TableViewCell {
 public:
  static constexpr const char* reuseIdentifier = "HistoryBPGraphTableViewCell";
  using platform::ui::TableViewCell::TableViewCell;

  // Unless the graph already lies in the content view: takes it out of the screen's stack view
  // (when it lies there) and pins it to the four edges of the content view.
  void addGraph(const std::shared_ptr<platform::ui::View>& graph,
                const std::shared_ptr<platform::ui::View>& readingsStackView);
};

}  // namespace vantaline
