/*
 * Shows the rows of a data source while keeping cells only for those in sight. The sizes of all
 * sections and rows are measured into a geometry, which stays in use until a reload, an update or
 * a new width makes it stale. layoutSubviews then works out which rows the visible area touches,
 * recycles the other cells into pools by identifier and asks the data source for the missing ones.
 * Changes mostly just mark the geometry stale and request a layout, so queries about visible cells
 * run any pending layout first. Methods starting with user consult the delegate or data source, as
 * a person's action would.
 */
#include "platform/ui/TableView.h"

#include <algorithm>

#include "platform/foundation/Error.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/ui/ClassRegistry.h"

namespace platform::ui {

TableViewCell::TableViewCell() : View(Rect(0, 0, 320, 44)) {}

const std::shared_ptr<View>& TableViewCell::contentView() {
  if (!contentView_) {
    contentView_ = std::make_shared<View>(bounds());
    contentView_->setAutoresizingMask(flexibleWidth | flexibleHeight);
    // Index 0 puts it beneath views that were added to the cell earlier.
    insertSubview(contentView_, 0);
  }
  return contentView_;
}

const std::shared_ptr<Label>& TableViewCell::textLabel() {
  if (!textLabel_) {
    textLabel_ = std::make_shared<Label>();
    contentView()->addSubview(textLabel_);
  }
  return textLabel_;
}

void TableViewCell::setSelected(bool selected, bool) {
  selected_ = selected;
}

TableView* TableViewCell::tableView() const {
  // Walks up the parents, so it answers null for a cell that is not in a table, such as one
  // waiting in a pool.
  for (auto v = superview(); v; v = v->superview())
    if (auto* t = dynamic_cast<TableView*>(v.get()))
      return t;
  return nullptr;
}

void TableViewCell::layoutSubviews() {
  // Reads the fields and not the accessors, which would create a content view and label in cells
  // that never asked for them.
  if (contentView_)
    contentView_->setFrame(bounds());
  if (textLabel_)
    textLabel_->setFrame(
        Rect(16, 0, std::max(0.0, bounds().size.width - 32), bounds().size.height));
  View::layoutSubviews();
}

const std::shared_ptr<Label>& TableViewHeaderFooterView::textLabel() {
  if (!textLabel_) {
    textLabel_ = std::make_shared<Label>();
    textLabel_->setAutoresizingMask(flexibleWidth | flexibleHeight);
    // Placed once from the current bounds and resized by its mask afterwards, so the view should
    // have its frame before the label is first asked for.
    textLabel_->setFrame(
        Rect(16, 0, std::max(0.0, bounds().size.width - 32), bounds().size.height));
    addSubview(textLabel_);
  }
  return textLabel_;
}

TableView::TableView() : TableView(Rect()) {}

TableView::TableView(Rect frame, TableViewStyle style) : ScrollView(frame), style_(style) {
  setClipsToBounds(true);
}

void TableView::setDataSource(std::weak_ptr<TableViewDataSource> d) {
  dataSource_ = std::move(d);
  reloadData();
}

void TableView::setDelegate(std::weak_ptr<TableViewDelegate> d) {
  delegate_ = d;
  // The same object also receives the scrolling calls.
  setScrollViewDelegate(d);
  reloadData();
}

void TableView::registerCell(const std::string& identifier, CellFactory factory) {
  factories_[identifier] = std::move(factory);
}

void TableView::registerCellClass(const std::string& identifier, const std::string& className) {
  // The class name is looked up each time a cell is made, not at registration.
  registerCell(identifier, [className] {
    return ClassRegistry::shared().instantiate<TableViewCell>(className);
  });
}

void TableView::registerHeaderFooter(const std::string& identifier, HeaderFooterFactory factory) {
  headerFactories_[identifier] = std::move(factory);
}

std::shared_ptr<TableViewCell> TableView::dequeueReusableCell(const std::string& identifier) {
  auto& pool = pool_[identifier];
  if (!pool.empty()) {
    auto cell = pool.back();
    pool.pop_back();
    // Only pooled cells are told to prepare; one fresh from its factory is handed out as made. An
    // unknown identifier or a factory that makes nothing gives null.
    cell->prepareForReuse();
    return cell;
  }
  auto it = factories_.find(identifier);
  if (it == factories_.end())
    return nullptr;
  auto cell = it->second();
  if (!cell)
    return nullptr;
  cell->reuseIdentifier_ = identifier;
  ++cellsCreated_;
  return cell;
}

std::shared_ptr<TableViewCell> TableView::dequeueReusableCell(const std::string& identifier,
                                                              IndexPath indexPath) {
  auto cell = dequeueReusableCell(identifier);
  if (!cell)
    throw Exception("NSInternalInconsistencyException",
                    "unable to dequeue a cell with identifier " + identifier +
                        " - must register a nib or a class for the identifier");
  // Handed out for a row, the cell already has that row's size, so that what its configuration
  // draws at its frame (a dashed line, a shadow path) spans the row rather than the nib's width.
  // Only rows the table has measured: a height asked for while measuring takes no new measure.
  if (geometryValid_ && indexPath.row >= 0 &&
      indexPath.row < numberOfRowsInSection(indexPath.section))
    cell->setFrame(rectForRow(indexPath));
  return cell;
}

std::shared_ptr<TableViewHeaderFooterView> TableView::dequeueReusableHeaderFooterView(
    const std::string& identifier) {
  auto& pool = headerPool_[identifier];
  if (!pool.empty()) {
    // Unlike a cell, a pooled header gets no prepareForReuse call, so whoever takes it must set
    // all its content anew.
    auto v = pool.back();
    pool.pop_back();
    return v;
  }
  auto it = headerFactories_.find(identifier);
  if (it == headerFactories_.end())
    return nullptr;
  auto v = it->second();
  if (v)
    v->reuseIdentifier_ = identifier;
  return v;
}

void TableView::reloadData() {
  // Walks a copy, since recycle erases from visible_. The data source is not asked for anything
  // here; that waits for the next layout or geometry query.
  for (auto& [ip, cell] : std::map<IndexPath, std::shared_ptr<TableViewCell>>(visible_))
    recycle(ip);
  for (auto& [s, h] : headers_) {
    h->removeFromSuperview();
    if (auto hf = std::dynamic_pointer_cast<TableViewHeaderFooterView>(h);
        hf && !hf->reuseIdentifier().empty())
      headerPool_[hf->reuseIdentifier()].push_back(hf);
  }
  headers_.clear();
  for (auto& [s, f] : footers_)
    f->removeFromSuperview();
  footers_.clear();
  // A reload forgets the selection, as the old paths may name other rows afterwards.
  selected_.clear();
  geometryValid_ = false;
  setNeedsLayout();
}

void TableView::beginUpdates() {}

void TableView::endUpdates() {
  // Counts and heights are asked for again while cells in sight keep their places in visible_, so
  // a row can change height without getting a new cell.
  geometryValid_ = false;
  setNeedsLayout();
}

void TableView::reloadRows(const std::vector<IndexPath>& rows, TableViewRowAnimation animation) {
  lastRowAnimation_ = animation;
  lastReloadedRows_ = rows;
  // Taking the cell away makes the next layout ask the data source for a new one. The path stays
  // in selected_, so a selected row's new cell comes up selected.
  for (auto& ip : rows)
    if (visible_.count(ip))
      recycle(ip);
  geometryValid_ = false;
  setNeedsLayout();
}

void TableViewCellReorderControl::draw(graphics::GraphicsContext& context, const Rect&) {
  const Rect b = bounds();
  context.setFillColor(Color::rgba(0.6, 0.6, 0.6, 1));
  // Three bars 5 apart around the middle: in a row 44 high their tops are at 16, 21 and 26.
  for (int i = -1; i <= 1; ++i)
    context.fillRect(Rect(b.midX() - 9, b.midY() + i * 5 - 1, 18, 2));
}

void TableView::updateReorderControl(TableViewCell& cell, IndexPath ip) {
  std::shared_ptr<View> control;
  // Looks for a control already on the cell, because this runs on every layout pass and would
  // otherwise stack up copies.
  for (const auto& subview : cell.subviews())
    if (std::dynamic_pointer_cast<TableViewCellReorderControl>(subview))
      control = subview;
  auto ds = dataSource();
  // The data source is asked only while the table is editing.
  const bool movable = editing_ && ds && ds->canMoveRowAt(*this, ip);
  if (!movable) {
    if (control)
      control->removeFromSuperview();
    return;
  }
  if (!control) {
    control = std::make_shared<TableViewCellReorderControl>();
    control->setBackgroundColor(Color::clear());
    cell.addSubview(control);
  }
  // At the row's trailing edge: the right, or the left in a right-to-left layout.
  const Rect b = cell.bounds();
  const bool rightToLeft =
      cell.effectiveUserInterfaceLayoutDirection() == UserInterfaceLayoutDirection::rightToLeft;
  control->setFrame(Rect(rightToLeft ? 0 : b.size.width - TableViewCellReorderControl::width, 0,
                         TableViewCellReorderControl::width, b.size.height));
}

// The path must not be a reference to a key inside visible_: the erase destroys that key and the
// path is still used after it. Callers that go through visible_ therefore walk a copy.
void TableView::recycle(const IndexPath& ip) {
  auto it = visible_.find(ip);
  if (it == visible_.end())
    return;
  auto cell = it->second;
  visible_.erase(it);
  cell->removeFromSuperview();
  cell->setSelected(false, false);
  if (auto d = delegate())
    d->didEndDisplayingCell(*this, *cell, ip);
  // Pooled last, after the delegate's call, so a dequeue made from that call cannot hand out this
  // same cell. A cell without an identifier is let go.
  if (!cell->reuseIdentifier_.empty())
    pool_[cell->reuseIdentifier_].push_back(cell);
}

// Stacks everything from the top down, y being the next free position. With a header of 30, two
// rows of 44 and no footer, the row tops are 30 and 74 and the section's bottom is 118.
void TableView::buildGeometry() {
  geometry_.clear();
  auto ds = dataSource();
  auto d = delegate();
  double y = tableHeaderView ? tableHeaderView->frame().size.height : 0;
  int sections = ds ? std::max(0, ds->numberOfSections(*this)) : 0;
  for (int s = 0; s < sections; ++s) {
    SectionGeometry g;
    g.headerTop = y;
    // A negative answer means the delegate gives no height and the default applies; 0 is a real
    // answer and leaves the header out.
    double hh = d ? d->heightForHeaderInSection(*this, s) : -1;
    // A header view given by the delegate comes with its height; asking for the view here
    // would make one.
    bool hasHeader = ds->titleForHeaderInSection(*this, s).has_value();
    g.headerHeight = hh >= 0 ? hh : (hasHeader ? sectionHeaderHeight : 0);
    y += g.headerHeight;
    int rows = std::max(0, ds->numberOfRowsInSection(*this, s));
    for (int r = 0; r < rows; ++r) {
      double h = d ? d->heightForRowAt(*this, {s, r}) : -1;
      if (h < 0)
        h = rowHeight;
      g.rowTops.push_back(y);
      g.rowHeights.push_back(h);
      y += h;
    }
    double fh = d ? d->heightForFooterInSection(*this, s) : -1;
    g.footerHeight = fh >= 0 ? fh : sectionFooterHeight;
    y += g.footerHeight;
    g.bottom = y;
    geometry_.push_back(std::move(g));
  }
  if (tableFooterView)
    y += tableFooterView->frame().size.height;
  setContentSize({bounds().size.width, y});
  // Set only after the last row is measured, so a cell dequeued inside heightForRowAt is not given
  // a frame from a half-built geometry.
  geometryValid_ = true;
  geometryWidth_ = bounds().size.width;
}

int TableView::numberOfSections() {
  if (!geometryValid_)
    buildGeometry();
  return static_cast<int>(geometry_.size());
}

// Answers from the measured geometry, not straight from the data source, so a count stays the same
// until the geometry is marked stale. An unknown section has 0 rows.
int TableView::numberOfRowsInSection(int section) {
  if (!geometryValid_)
    buildGeometry();
  if (section < 0 || section >= static_cast<int>(geometry_.size()))
    return 0;
  return static_cast<int>(geometry_[section].rowTops.size());
}

Rect TableView::rectForRow(IndexPath ip) {
  if (ip.row < 0 || ip.row >= numberOfRowsInSection(ip.section))
    return Rect();
  // The row check above has already built the geometry and ruled out an unknown section, so this
  // index is in range.
  auto& g = geometry_[ip.section];
  return Rect(0, g.rowTops[ip.row], bounds().size.width, g.rowHeights[ip.row]);
}

void TableView::layoutSubviews() {
  // Rows measure themselves at the table's width: a table made narrower or wider asks again.
  if (!geometryValid_ || bounds().size.width != geometryWidth_)
    buildGeometry();
  Rect b = bounds();
  // The bounds' origin is the scroll offset, so these two are in the same coordinates as the row
  // tops.
  double top = b.minY(), bottom = b.maxY();
  auto ds = dataSource();
  auto d = delegate();
  if (tableHeaderView) {
    if (tableHeaderView->superview().get() != this)
      addSubview(tableHeaderView);
    tableHeaderView->setFrame(Rect(0, 0, b.size.width, tableHeaderView->frame().size.height));
  }
  std::set<IndexPath> wanted;
  std::vector<int> headerSections;
  for (int s = 0; s < static_cast<int>(geometry_.size()); ++s) {
    auto& g = geometry_[s];
    if (g.bottom <= top || g.headerTop >= bottom)
      continue;
    // A plain table's header stays in sight while its section does (it floats, below).
    if (g.headerHeight > 0 && g.headerTop < bottom &&
        (style_ == TableViewStyle::plain || g.headerTop + g.headerHeight > top))
      headerSections.push_back(s);
    // Finds the first row starting below the visible top and steps back one, since that earlier
    // row may still reach into sight. With tops 0, 44, 88 and a visible top of 50, the search
    // gives 88 and the loop starts at 44.
    auto first = std::upper_bound(g.rowTops.begin(), g.rowTops.end(), top);
    size_t r = first == g.rowTops.begin() ? 0 : static_cast<size_t>(first - g.rowTops.begin()) - 1;
    for (; r < g.rowTops.size() && g.rowTops[r] < bottom; ++r)
      if (g.rowTops[r] + g.rowHeights[r] > top)
        wanted.insert({s, static_cast<int>(r)});
  }
  // Done before new cells are asked for, so rows scrolling in can take the cells of rows that just
  // left.
  for (auto& [ip, cell] : std::map<IndexPath, std::shared_ptr<TableViewCell>>(visible_))
    if (!wanted.count(ip))
      recycle(ip);
  for (auto it = headers_.begin(); it != headers_.end();) {
    if (std::find(headerSections.begin(), headerSections.end(), it->first) ==
        headerSections.end()) {
      it->second->removeFromSuperview();
      if (auto hf = std::dynamic_pointer_cast<TableViewHeaderFooterView>(it->second);
          hf && !hf->reuseIdentifier().empty())
        headerPool_[hf->reuseIdentifier()].push_back(hf);
      it = headers_.erase(it);
    } else {
      ++it;
    }
  }
  for (int s : headerSections) {
    auto& g = geometry_[s];
    Rect f(0, floatingHeaderTop(s), b.size.width, g.headerHeight);
    if (!headers_.count(s)) {
      std::shared_ptr<View> h = d ? d->viewForHeaderInSection(*this, s) : nullptr;
      if (!h && ds) {
        if (auto title = ds->titleForHeaderInSection(*this, s)) {
          auto hf = std::make_shared<TableViewHeaderFooterView>();
          // Framed before its label is asked for, because the label takes its width from the
          // view's bounds.
          hf->setFrame(f);
          hf->textLabel()->setText(*title);
          h = hf;
        }
      }
      // The measured space then stays blank, and the delegate is asked again on the next pass.
      if (!h)
        continue;
      headers_[s] = h;
      addSubview(h);
    }
    headers_[s]->setFrame(f);
  }
  // Footers of the sections in sight, asked of the delegate when they come into sight.
  for (int s = 0; s < static_cast<int>(geometry_.size()); ++s) {
    auto& g = geometry_[s];
    // This is the footer's own top and hides the visible top of the same name, which is why the
    // next line compares with b.minY().
    double top = g.bottom - g.footerHeight;
    bool inSight = g.footerHeight > 0 && top < bottom && g.bottom > b.minY();
    auto it = footers_.find(s);
    if (!inSight) {
      if (it != footers_.end()) {
        it->second->removeFromSuperview();
        footers_.erase(it);
      }
      continue;
    }
    if (it == footers_.end()) {
      auto f = d ? d->viewForFooterInSection(*this, s) : nullptr;
      if (!f)
        continue;
      it = footers_.emplace(s, f).first;
      addSubview(f);
    }
    it->second->setFrame(Rect(0, top, b.size.width, g.footerHeight));
  }
  for (auto& ip : wanted) {
    Rect f = Rect(0, geometry_[ip.section].rowTops[ip.row], b.size.width,
                  geometry_[ip.section].rowHeights[ip.row]);
    auto it = visible_.find(ip);
    if (it != visible_.end()) {
      // A cell already in sight is only moved; the data source is not asked for it again.
      it->second->setFrame(f);
      updateReorderControl(*it->second, ip);
      continue;
    }
    // The table holds its data source weakly, so it may have gone after the rows were measured.
    if (!ds)
      break;
    auto cell = ds->cellForRowAt(*this, ip);
    if (!cell)
      throw Exception("NSInternalInconsistencyException",
                      "the table view's data source did not return a cell");
    cell->setFrame(f);
    // Brings back the selection of a row that was scrolled away and returned, or was selected
    // while out of sight.
    cell->setSelected(selected_.count(ip) > 0, false);
    updateReorderControl(*cell, ip);
    visible_[ip] = cell;
    // Index 0 keeps cells beneath the headers, so rows pass under a floating one.
    insertSubview(cell, 0);
    if (d)
      d->willDisplayCell(*this, *cell, ip);
  }
  if (tableFooterView) {
    if (tableFooterView->superview().get() != this)
      addSubview(tableFooterView);
    // Below the last section or, with no sections, directly under the table's header view.
    double y = geometry_.empty() ? (tableHeaderView ? tableHeaderView->frame().size.height : 0)
                                 : geometry_.back().bottom;
    tableFooterView->setFrame(Rect(0, y, b.size.width, tableFooterView->frame().size.height));
  }
  View::layoutSubviews();
}

std::vector<IndexPath> TableView::indexPathsForVisibleRows() {
  // Without this, a pending reload would leave the list empty or out of date. Paths come out in
  // ascending order, as the map keeps them.
  layoutIfNeeded();
  std::vector<IndexPath> out;
  for (auto& [ip, _] : visible_)
    out.push_back(ip);
  return out;
}

std::vector<std::shared_ptr<TableViewCell>> TableView::visibleCells() {
  layoutIfNeeded();
  std::vector<std::shared_ptr<TableViewCell>> out;
  for (auto& [_, c] : visible_)
    out.push_back(c);
  return out;
}

std::shared_ptr<TableViewCell> TableView::cellForRow(IndexPath ip) {
  layoutIfNeeded();
  auto it = visible_.find(ip);
  // Null also for a row that exists but is out of sight, so callers must check.
  return it == visible_.end() ? nullptr : it->second;
}

std::optional<IndexPath> TableView::indexPathForCell(const TableViewCell& cell) const {
  // Runs no layout, so it answers from the cells the last pass placed.
  for (auto& [ip, c] : visible_)
    if (c.get() == &cell)
      return ip;
  return std::nullopt;
}

std::shared_ptr<View> TableView::footerViewForSection(int section) {
  layoutIfNeeded();
  auto it = footers_.find(section);
  return it == footers_.end() ? nullptr : it->second;
}

std::shared_ptr<View> TableView::headerViewForSection(int section) {
  layoutIfNeeded();
  auto it = headers_.find(section);
  return it == headers_.end() ? nullptr : it->second;
}

double TableView::floatingHeaderTop(int section) const {
  const auto& g = geometry_[static_cast<size_t>(section)];
  if (style_ != TableViewStyle::plain)
    return g.headerTop;
  // Pinned to the top of the visible area while the section's rows pass under it, and pushed up
  // by the section's end.
  const double pinned = std::max(g.headerTop, bounds().minY() + contentInset.top);
  // For a header of 30 at 100 in a section ending at 400 without a footer: at offset 50 it stays
  // at 100, at 200 it floats at 200, and at 390 it is held at 370, pushed out by the section's
  // end.
  return std::max(g.headerTop, std::min(pinned, g.bottom - g.footerHeight - g.headerHeight));
}

void TableView::scrollToRow(IndexPath ip, TableViewScrollPosition position, bool animated) {
  // Also builds the geometry if it is stale, which the reads of geometry_ below rely on.
  Rect r = rectForRow(ip);
  if (r.isEmpty() && ip.row >= numberOfRowsInSection(ip.section))
    return;
  Rect b = bounds();
  // The offsets the table can stand at, its content insets included, as dragging reaches them.
  double maxY = std::max(0.0, contentSize().height + contentInset.bottom - b.size.height);
  double y = b.origin.y;
  // In a plain table the row's floating header covers the top of the visible area: the row goes
  // below it.
  if (style_ == TableViewStyle::plain && ip.section >= 0 &&
      ip.section < static_cast<int>(geometry_.size()))
    r = Rect(r.minX(), r.minY() - geometry_[static_cast<size_t>(ip.section)].headerHeight,
             r.size.width, r.size.height + geometry_[static_cast<size_t>(ip.section)].headerHeight);
  switch (position) {
    case TableViewScrollPosition::top:
      // The row's rectangle was extended upwards by the header: a row at 300 under a header of 30
      // scrolls to 270 and shows just below it.
      y = r.minY();
      break;
    case TableViewScrollPosition::middle:
      y = r.midY() - b.size.height / 2;
      break;
    case TableViewScrollPosition::bottom:
      y = r.maxY() - b.size.height;
      break;
    case TableViewScrollPosition::none:
      // The least move that brings the row into sight; a row taller than the table shows its start
      // (a form in one tall row keeps its top where it is).
      if (r.maxY() > b.maxY())
        y = r.maxY() - b.size.height;
      if (r.minY() < y)
        y = r.minY();
      break;
  }
  // Rows near the end cannot reach the top: with content 1000 high, a bottom inset of 50 and a
  // table of 600, the offset stops at 450.
  setContentOffset({b.origin.x, std::clamp(y, -contentInset.top, maxY)}, animated);
  layoutIfNeeded();
}

// Selection by code, without delegate calls. In single selection the old rows are cleared before
// the path is checked, so passing no path, or one that does not exist, clears the selection.
void TableView::selectRow(std::optional<IndexPath> ip, bool animated, TableViewScrollPosition p) {
  if (!allowsMultipleSelection)
    for (auto& old : std::set<IndexPath>(selected_))
      deselectRow(old, animated);
  if (!ip || ip->row < 0 || ip->row >= numberOfRowsInSection(ip->section))
    return;
  selected_.insert(*ip);
  // A row out of sight has no cell to mark; it is marked when layout creates one.
  if (auto c = visible_.find(*ip); c != visible_.end())
    c->second->setSelected(true, animated);
  if (p != TableViewScrollPosition::none)
    scrollToRow(*ip, p, animated);
}

void TableView::deselectRow(IndexPath ip, bool animated) {
  selected_.erase(ip);
  if (auto c = visible_.find(ip); c != visible_.end())
    c->second->setSelected(false, animated);
}

std::optional<IndexPath> TableView::indexPathForSelectedRow() const {
  if (selected_.empty())
    return std::nullopt;
  // With several rows selected this is the lowest path, not the latest choice.
  return *selected_.begin();
}

std::vector<IndexPath> TableView::indexPathsForSelectedRows() const {
  return {selected_.begin(), selected_.end()};
}

void TableView::userSelectRow(IndexPath ip) {
  if (!allowsSelection || ip.row < 0 || ip.row >= numberOfRowsInSection(ip.section))
    return;
  // Delegate calls below may release the table, so it holds itself until the end.
  auto keep = shared_from_this();
  auto d = delegate();
  // The delegate may redirect the tap to another row or refuse it with no value; everything after
  // works on its answer.
  std::optional<IndexPath> target = d ? d->willSelectRowAt(*this, ip) : ip;
  if (!target)
    return;
  // The target itself is skipped: tapping a selected row again reports a selection but no
  // deselection.
  if (!allowsMultipleSelection)
    for (auto& old : std::set<IndexPath>(selected_))
      if (old != *target) {
        deselectRow(old, false);
        if (d)
          d->didDeselectRowAt(*this, old);
      }
  // With multiple selection, a tap on a selected row turns it off.
  if (allowsMultipleSelection && selected_.count(*target)) {
    deselectRow(*target, false);
    if (d)
      d->didDeselectRowAt(*this, *target);
    return;
  }
  selectRow(*target, false, TableViewScrollPosition::none);
  if (d)
    d->didSelectRowAt(*this, *target);
}

void TableView::setEditing(bool editing, bool) {
  editing_ = editing;
  // Cells in sight change at once; those that come later get their control during layout.
  for (auto& [ip, cell] : visible_)
    updateReorderControl(*cell, ip);
  setNeedsLayout();
}

bool TableView::userCommitEditing(IndexPath ip) {
  auto ds = dataSource();
  if (!ds || ip.row < 0 || ip.row >= numberOfRowsInSection(ip.section) ||
      !ds->canEditRowAt(*this, ip))
    return false;
  auto d = delegate();
  // Without a delegate, every editable row is deleted by this action.
  auto style = d ? d->editingStyleForRowAt(*this, ip) : TableViewCellEditingStyle::delete_;
  if (style == TableViewCellEditingStyle::none)
    return false;
  // The table removes no row itself: the data source changes its data and then has to ask for a
  // reload or update.
  ds->commitEditingStyle(*this, style, ip);
  return true;
}

// The target row may equal the section's count, which means after its last row: with three rows, 0
// to 3 are accepted. The table must be editing and the data source must allow the move.
bool TableView::userMoveRow(IndexPath from, IndexPath to) {
  auto ds = dataSource();
  if (!ds || !editing_ || from.row < 0 || from.row >= numberOfRowsInSection(from.section) ||
      to.section < 0 || to.section >= numberOfSections() || to.row < 0 ||
      to.row > numberOfRowsInSection(to.section) || !ds->canMoveRowAt(*this, from))
    return false;
  ds->moveRowAt(*this, from, to);
  // Comes after the data source has moved its data, so the rows are measured and filled in the new
  // order. It also clears the selection.
  reloadData();
  return true;
}

}  // namespace platform::ui
