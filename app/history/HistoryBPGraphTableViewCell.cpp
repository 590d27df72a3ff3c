/*
 * Rehomes a graph view as the sole pinned content of a table row, leaving it alone when it is
 * already there.
 */
#include "history/HistoryBPGraphTableViewCell.h"

#include "platform/ui/LayoutConstraint.h"

namespace vantaline {

void HistoryBPGraphTableViewCell::addGraph(
    const std::shared_ptr<platform::ui::View>& graph,
    const std::shared_ptr<platform::ui::View>& readingsStackView) {
  if (!graph)
    return;
  const auto& content = contentView();
  if (graph->superview() == content)
    return;
  // The table itself can lie inside the stack view, so this also holds for a graph that sits in
  // another cell.
  if (readingsStackView && graph->isDescendantOf(readingsStackView.get()))
    graph->removeFromSuperview();
  content->addSubview(graph);
  // Otherwise the autoresizing mask would turn into constraints that compete with the four edges
  // below.
  graph->setTranslatesAutoresizingMaskIntoConstraints(false);
  using platform::ui::LayoutAttribute;
  std::vector<std::shared_ptr<platform::ui::LayoutConstraint>> edges;
  for (const auto attribute : {LayoutAttribute::top, LayoutAttribute::bottom, LayoutAttribute::left,
                               LayoutAttribute::right})
    edges.push_back(platform::ui::LayoutConstraint::create(
        graph, attribute, platform::ui::LayoutRelation::equal, content, attribute));
  platform::ui::LayoutConstraint::activate(edges);
}

}  // namespace vantaline
