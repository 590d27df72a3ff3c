/*
 * Shows a data source's items as cells, keeping cells just for the items whose frames meet the
 * current bounds. Changes such as a reload or a new layout only clear layoutValid_ and ask for a
 * layout pass. That pass has the layout compute its frames in prepare, recycles the cells that
 * left the bounds into a pool by identifier, then asks the data source for the missing ones, which
 * it normally dequeues from that pool. Queries about visible items run a pending pass first.
 * Selection is a set of index paths, reapplied to the cells on every pass.
 */
#include "platform/ui/CollectionView.h"

#include <algorithm>
#include <cmath>

#include "platform/foundation/Error.h"
#include "platform/testing/Reset.h"
#include "platform/ui/ClassRegistry.h"

namespace platform::ui {

// Fallback for layouts that do not override it: asks for everything inside the content rectangle
// and searches that, so an item placed outside the content size may not be found.
std::optional<CollectionViewLayoutAttributes> CollectionViewLayout::layoutAttributesForItem(
    IndexPath ip) {
  Size s = collectionViewContentSize();
  for (auto& a : layoutAttributesForElementsInRect(Rect(0, 0, s.width, s.height)))
    if (a.indexPath == ip)
      return a;
  return std::nullopt;
}

// Only marks the work; prepare runs in the next layout pass. A layout that no view holds has a
// null collectionView_ and ignores the call.
void CollectionViewLayout::invalidateLayout() {
  if (collectionView_) {
    collectionView_->layoutValid_ = false;
    collectionView_->setNeedsLayout();
  }
}

// Made on first use at the cell's current size, and kept filling the cell by its flexible width
// and height. Index 0 puts it behind subviews the cell already has.
const std::shared_ptr<View>& CollectionViewCell::contentView() {
  if (!contentView_) {
    contentView_ = std::make_shared<View>(bounds());
    contentView_->setAutoresizingMask(flexibleWidth | flexibleHeight);
    insertSubview(contentView_, 0);
  }
  return contentView_;
}

// Finds the nearest enclosing collection view. A pooled cell has been taken out of its superview,
// so it gets null.
CollectionView* CollectionViewCell::collectionView() const {
  for (auto v = superview(); v; v = v->superview())
    if (auto* c = dynamic_cast<CollectionView*>(v.get()))
      return c;
  return nullptr;
}

// Computes the frame of every item in one walk over the sections, whether visible or not, and
// stores them in all_ for the lookups below. Items are first placed at the minimum spacing;
// closeLine then moves a finished line into its final position.
void CollectionViewFlowLayout::prepare() {
  all_.clear();
  auto* cv = collectionView();
  if (!cv)
    return;
  auto ds = cv->dataSource();
  auto d = cv->delegate();
  bool vertical = scrollDirection == ScrollDirection::vertical;
  Size bounds = cv->bounds().size;
  // Positions along the line (across) and along the scrolling axis (depth).
  double depth = 0, extentAcross = vertical ? bounds.width : bounds.height;
  // Without a data source there are no sections, which is why the loop may dereference ds
  // unchecked. A section without items still adds its insets to the depth.
  int sections = ds ? std::max(0, ds->numberOfSections(*cv)) : 0;
  for (int s = 0; s < sections; ++s) {
    std::optional<EdgeInsets> own = d ? d->insetForSectionAt(*cv, s) : std::nullopt;
    const EdgeInsets sectionInset = own.value_or(this->sectionInset);
    depth += vertical ? sectionInset.top : sectionInset.left;
    double startAcross = vertical ? sectionInset.left : sectionInset.top;
    double endAcross = extentAcross - (vertical ? sectionInset.right : sectionInset.bottom);
    double across = startAcross, lineDepth = 0;
    // The items of the line being filled (indexes into all_) and their extent across.
    const size_t sectionStart = all_.size();
    size_t lineStart = sectionStart;
    double lineItems = 0;
    // In a vertical grid, as the platform's flow layout does: a row that another follows spreads
    // its items from edge to edge, the room left over going between them equally, and centres an
    // item alone on it; items shorter than their row sit at its middle. The section's last row
    // keeps its items at the minimum spacing from the leading edge, except when all the section's
    // items have one size: a section of one row of equal tiles lays it out as the rows above, and
    // below full rows a grid of equal tiles keeps its columns, so a short last row stands on the
    // leading columns (no hole in its middle, no lone tile moved to the centre) and a grid of one
    // column centres every tile. Horizontal layouts keep their items at the minimum spacing from
    // the top of each column.
    std::optional<Size> oneSize;
    bool uniform = true;
    // Reads lineStart, lineItems and lineDepth of the line just filled, so it must run before they
    // are reset for the next one.
    auto closeLine = [&](bool sectionEnd) {
      const size_t n = all_.size() - lineStart;
      if (!vertical || n == 0)
        return;
      const bool last = sectionEnd && !uniform;
      const double extent = endAcross - startAcross;
      const double room = std::max(0.0, extent - lineItems);
      // With 320 across, spacing 10 and tiles 90 wide, three tiles fit; the room is 320 - 270 = 50
      // and the gap 25, giving x = 0, 115 and 230.
      double gap = last ? minimumInteritemSpacing : n > 1 ? room / static_cast<double>(n - 1) : 0;
      double x = last || n > 1 ? startAcross : startAcross + room / 2;
      // Applies only below at least one earlier row; a section of a single row has no columns to
      // match and keeps the spread computed above.
      if (sectionEnd && uniform && oneSize && lineStart > sectionStart) {
        // The columns of a full row of these tiles.
        const double tile = oneSize->width;
        // Counts the tiles a full row holds at minimum spacing: (320 + 10) / (90 + 10) gives 3
        // columns. The small addend keeps rounding from losing a column that fits exactly.
        const auto columns =
            static_cast<size_t>(std::max(1.0, std::floor((extent + minimumInteritemSpacing + 1e-9) /
                                                         (tile + minimumInteritemSpacing))));
        // A last row of two such tiles gets the full row's gap of 25 and stands at 0 and 115,
        // where spreading would put the second at 230. Since n is at least 1, columns is at least
        // 2 here and the division is never by zero.
        if (n < columns) {
          gap = (extent - static_cast<double>(columns) * tile) / static_cast<double>(columns - 1);
          x = startAcross;
        }
      }
      for (size_t k = lineStart; k < all_.size(); ++k) {
        Rect& f = all_[k].frame;
        // Moves a shorter item to the middle of its row: 30 high in a row of 50 goes down by 10.
        f = Rect(x, f.minY() + (lineDepth - f.height()) / 2, f.width(), f.height());
        x += f.width() + gap;
      }
    };
    int items = std::max(0, ds->numberOfItemsInSection(*cv, s));
    for (int i = 0; i < items; ++i) {
      // A negative width, from the delegate or for lack of one, means "use itemSize"; the height
      // is not tested.
      Size size = d ? d->sizeForItemAt(*cv, {s, i}) : Size{-1, -1};
      if (size.width < 0)
        size = itemSize;
      if (!oneSize)
        oneSize = size;
      else if (!(*oneSize == size))
        uniform = false;
      double a = vertical ? size.width : size.height;
      double dp = vertical ? size.height : size.width;
      // The first test keeps an item too wide for any line on the empty line it starts; otherwise
      // it would add line spacing above itself. The tolerance stops rounding from wrapping an item
      // that fits exactly.
      if (across > startAcross && across + a > endAcross + 1e-9) {
        closeLine(false);
        depth += lineDepth + minimumLineSpacing;
        across = startAcross;
        lineDepth = 0;
        lineStart = all_.size();
        lineItems = 0;
      }
      Rect f = vertical ? Rect(across, depth, size.width, size.height)
                        : Rect(depth, across, size.width, size.height);
      CollectionViewLayoutAttributes attrs;
      attrs.indexPath = {s, i};
      attrs.frame = f;
      all_.push_back(attrs);
      across += a + minimumInteritemSpacing;
      // Kept apart from across, which also counts the spacing after each item and so cannot give
      // the room left on the line.
      lineItems += a;
      lineDepth = std::max(lineDepth, dp);
    }
    // The last line has no following item to close it. Its depth is added afterwards, without line
    // spacing.
    closeLine(true);
    depth += lineDepth + (vertical ? sectionInset.bottom : sectionInset.right);
  }
  // A vertical grid in a right-to-left interface fills its rows from the right, as the platform's
  // flow layout does: every place mirrored across the width, the insets swapping sides with them.
  if (vertical &&
      cv->effectiveUserInterfaceLayoutDirection() == UserInterfaceLayoutDirection::rightToLeft)
    for (auto& a : all_)
      a.frame =
          Rect(bounds.width - a.frame.maxX(), a.frame.minY(), a.frame.width(), a.frame.height());
  // The size across is that of the bounds even when an item is wider, so the content grows along
  // the scrolling axis alone.
  contentSize_ = vertical ? Size{bounds.width, depth} : Size{depth, bounds.height};
}

// The comparisons are strict: an item that merely touches the edge of the rectangle is left out,
// and so gets no cell.
std::vector<CollectionViewLayoutAttributes>
CollectionViewFlowLayout::layoutAttributesForElementsInRect(const Rect& rect) {
  std::vector<CollectionViewLayoutAttributes> out;
  for (auto& a : all_)
    if (a.frame.maxX() > rect.minX() && a.frame.minX() < rect.maxX() &&
        a.frame.maxY() > rect.minY() && a.frame.minY() < rect.maxY())
      out.push_back(a);
  return out;
}

// Searches all_ directly, so it also finds items the rectangle test drops, such as one of zero
// width at x = 0.
std::optional<CollectionViewLayoutAttributes> CollectionViewFlowLayout::layoutAttributesForItem(
    IndexPath ip) {
  for (auto& a : all_)
    if (a.indexPath == ip)
      return a;
  return std::nullopt;
}

// Keys missing from the node leave their fields as they were, while entries missing from a list
// count as 0: an itemSize of [50] becomes 50 by 0. A direction other than "horizontal" means
// vertical.
void CollectionViewFlowLayout::applyInterfaceValues(const Value& node) {
  const auto number = [](const Value& value, size_t index) {
    const Array* list = value.asArray();
    return list && index < list->size() ? (*list)[index].doubleValue() : 0.0;
  };
  if (const std::string* direction = node["scrollDirection"].asString())
    scrollDirection =
        *direction == "horizontal" ? ScrollDirection::horizontal : ScrollDirection::vertical;
  if (node["itemSize"].asArray())
    itemSize = {number(node["itemSize"], 0), number(node["itemSize"], 1)};
  if (node.contains("minimumLineSpacing"))
    minimumLineSpacing = node["minimumLineSpacing"].doubleValue();
  if (node.contains("minimumInteritemSpacing"))
    minimumInteritemSpacing = node["minimumInteritemSpacing"].doubleValue();
  if (const Value& inset = node["sectionInset"]; inset.asArray())
    sectionInset = {number(inset, 0), number(inset, 1), number(inset, 2), number(inset, 3)};
}

CollectionViewLayoutClasses& CollectionViewLayoutClasses::shared() {
  static CollectionViewLayoutClasses* classes = [] {
    auto* made = new CollectionViewLayoutClasses();
    platform::testing::registerReset("ui.CollectionViewLayoutClasses", [made] { made->reset(); });
    return made;
  }();
  return *classes;
}

CollectionViewLayoutClasses::CollectionViewLayoutClasses() {
  reset();
}

// Also serves the constructor. It writes the built-in entry into factories_ directly, as add would
// take mutex_ again.
void CollectionViewLayoutClasses::reset() {
  std::lock_guard lock(mutex_);
  factories_.clear();
  factories_["CollectionViewFlowLayout"] = [](const Value& node) {
    auto layout = std::make_shared<CollectionViewFlowLayout>();
    layout->applyInterfaceValues(node);
    return layout;
  };
}

void CollectionViewLayoutClasses::add(const std::string& name, Factory factory) {
  std::lock_guard lock(mutex_);
  factories_[name] = std::move(factory);
}

// Gives null for an unknown name, which setCollectionViewLayout turns into a flow layout. The
// factory is copied and run after the lock is released, so it may use this table itself.
std::shared_ptr<CollectionViewLayout> CollectionViewLayoutClasses::make(const std::string& name,
                                                                        const Value& node) const {
  Factory factory;
  {
    std::lock_guard lock(mutex_);
    auto found = factories_.find(name);
    if (found == factories_.end())
      return nullptr;
    factory = found->second;
  }
  return factory(node);
}

CollectionView::CollectionView(Rect frame, std::shared_ptr<CollectionViewLayout> layout)
    : ScrollView(frame) {
  setClipsToBounds(true);
  setCollectionViewLayout(std::move(layout));
}

// The old layout's back pointer is cleared before the new one's is set. That stops a replaced
// layout from invalidating this view, and in this order setting the same layout again still leaves
// it attached.
void CollectionView::setCollectionViewLayout(std::shared_ptr<CollectionViewLayout> layout) {
  if (layout_)
    layout_->collectionView_ = nullptr;
  layout_ = layout ? std::move(layout) : std::make_shared<CollectionViewFlowLayout>();
  layout_->collectionView_ = this;
  layoutValid_ = false;
  setNeedsLayout();
}

void CollectionView::setDataSource(std::weak_ptr<CollectionViewDataSource> d) {
  dataSource_ = std::move(d);
  reloadData();
}

// The new delegate is in place before the reload, so it is the one told that the cells on show
// have ended displaying.
void CollectionView::setDelegate(std::weak_ptr<CollectionViewDelegate> d) {
  delegate_ = d;
  setScrollViewDelegate(d);
  reloadData();
}

void CollectionView::registerCell(const std::string& identifier, CellFactory factory) {
  factories_[identifier] = std::move(factory);
}

// The class name is looked up when a cell is first needed, so the class may be registered later
// than this call. A name that is unknown or not a cell's yields null, and dequeueReusableCell
// throws.
void CollectionView::registerCellClass(const std::string& identifier,
                                       const std::string& className) {
  registerCell(identifier, [className] {
    return ClassRegistry::shared().instantiate<CollectionViewCell>(className);
  });
}

// Hands out the most recently pooled cell, after prepareForReuse, before making a new one.
// cellsCreated_ counts just the new ones.
std::shared_ptr<CollectionViewCell> CollectionView::dequeueReusableCell(
    const std::string& identifier,
    IndexPath) {
  auto& pool = pool_[identifier];
  if (!pool.empty()) {
    auto cell = pool.back();
    pool.pop_back();
    cell->prepareForReuse();
    return cell;
  }
  auto it = factories_.find(identifier);
  std::shared_ptr<CollectionViewCell> cell = it == factories_.end() ? nullptr : it->second();
  if (!cell)
    throw Exception("NSInternalInconsistencyException",
                    "could not dequeue a view of kind: UICollectionElementKindCell with "
                    "identifier " +
                        identifier);
  // recycle reads this to return the cell to the pool it belongs to.
  cell->reuseIdentifier_ = identifier;
  ++cellsCreated_;
  return cell;
}

// The cell leaves visible_ before the delegate hears of it and enters the pool afterwards, so a
// dequeue inside the callback cannot receive the cell being reported. The path passed in must not
// refer to a key of visible_, since the erase would destroy it.
void CollectionView::recycle(const IndexPath& ip) {
  auto it = visible_.find(ip);
  if (it == visible_.end())
    return;
  auto cell = it->second;
  visible_.erase(it);
  cell->removeFromSuperview();
  if (auto d = delegate())
    d->didEndDisplayingCell(*this, *cell, ip);
  pool_[cell->reuseIdentifier_].push_back(cell);
}

void CollectionView::reloadData() {
  // Walks a copy because recycle erases from visible_; the copy also keeps each ip alive through
  // the call.
  for (auto& [ip, c] : std::map<IndexPath, std::shared_ptr<CollectionViewCell>>(visible_))
    recycle(ip);
  // The selection is dropped without telling the delegate.
  selected_.clear();
  layoutValid_ = false;
  setNeedsLayout();
}

int CollectionView::numberOfSections() {
  auto ds = dataSource();
  return ds ? std::max(0, ds->numberOfSections(*this)) : 0;
}

// A section out of range answers 0 without asking the data source about it.
int CollectionView::numberOfItemsInSection(int section) {
  auto ds = dataSource();
  if (!ds || section < 0 || section >= numberOfSections())
    return 0;
  return std::max(0, ds->numberOfItemsInSection(*this, section));
}

void CollectionView::layoutSubviews() {
  Rect b = bounds();
  // Scrolling moves the origin of the bounds and not their size, so it reuses the prepared frames
  // unless the layout asks for a new prepare.
  if (!layoutValid_ || !(preparedBounds_.size == b.size) ||
      layout_->shouldInvalidateLayoutForBoundsChange(b)) {
    layout_->prepare();
    setContentSize(layout_->collectionViewContentSize());
    layoutValid_ = true;
    preparedBounds_ = b;
  }
  auto attrs = layout_->layoutAttributesForElementsInRect(b);
  // Keyed by index path, so new cells are requested in item order and a path listed twice keeps
  // its last attributes.
  std::map<IndexPath, CollectionViewLayoutAttributes> wanted;
  for (auto& a : attrs)
    if (!a.hidden)
      wanted[a.indexPath] = a;
  // Recycling comes before the requests below, so cells that just left the bounds can be reused
  // for those entering in the same pass.
  for (auto& [ip, c] : std::map<IndexPath, std::shared_ptr<CollectionViewCell>>(visible_))
    if (!wanted.count(ip))
      recycle(ip);
  auto ds = dataSource();
  auto d = delegate();
  for (auto& [ip, a] : wanted) {
    auto it = visible_.find(ip);
    std::shared_ptr<CollectionViewCell> cell;
    bool fresh = it == visible_.end();
    if (fresh) {
      if (!ds)
        break;
      cell = ds->cellForItemAt(*this, ip);
      if (!cell)
        throw Exception("NSInternalInconsistencyException",
                        "the collection view's data source did not return a cell");
      visible_[ip] = cell;
      addSubview(cell);
    } else {
      cell = it->second;
    }
    cell->setFrame(a.frame);
    cell->setAlpha(a.alpha);
    cell->setTransform(a.transform);
    // Restores the selection on cells that were off screen, or in the pool, when it changed.
    cell->setSelected(selected_.count(ip) > 0);
    cell->applyLayoutAttributes(a);
    // Told once per appearance, when the cell already has its frame, selection and attributes.
    if (fresh && d)
      d->willDisplayCell(*this, *cell, ip);
  }
  View::layoutSubviews();
}

std::vector<IndexPath> CollectionView::indexPathsForVisibleItems() {
  layoutIfNeeded();
  std::vector<IndexPath> out;
  for (auto& [ip, _] : visible_)
    out.push_back(ip);
  return out;
}

std::vector<std::shared_ptr<CollectionViewCell>> CollectionView::visibleCells() {
  layoutIfNeeded();
  std::vector<std::shared_ptr<CollectionViewCell>> out;
  for (auto& [_, c] : visible_)
    out.push_back(c);
  return out;
}

// Null for an item that exists but has no cell at the moment, as well as for one that does not
// exist.
std::shared_ptr<CollectionViewCell> CollectionView::cellForItem(IndexPath ip) {
  layoutIfNeeded();
  auto it = visible_.find(ip);
  return it == visible_.end() ? nullptr : it->second;
}

// Unlike the queries above it runs no layout pass, so it answers from the cells as the last pass
// left them.
std::optional<IndexPath> CollectionView::indexPathForCell(const CollectionViewCell& cell) const {
  for (auto& [ip, c] : visible_)
    if (c.get() == &cell)
      return ip;
  return std::nullopt;
}

// Moves only along an axis where the item is not wholly visible, bringing its leading edge to the
// start of the view as far as the content allows. With content 1000 high in a view of 400, an item
// at y = 700 clamps to offset 600. The first layout pass makes the frames current and the last one
// fills in cells for the new offset.
void CollectionView::scrollToItem(IndexPath ip, bool animated) {
  layoutIfNeeded();
  auto a = layout_->layoutAttributesForItem(ip);
  if (!a)
    return;
  Rect b = bounds();
  Size cs = contentSize();
  Point o = b.origin;
  if (a->frame.minX() < b.minX() || a->frame.maxX() > b.maxX())
    o.x = std::clamp(a->frame.minX(), 0.0, std::max(0.0, cs.width - b.size.width));
  if (a->frame.minY() < b.minY() || a->frame.maxY() > b.maxY())
    o.y = std::clamp(a->frame.minY(), 0.0, std::max(0.0, cs.height - b.size.height));
  setContentOffset(o, animated);
  layoutIfNeeded();
}

// Replaces the whole selection and makes no delegate calls. The old selection is cleared before
// the path is checked, so null or an index out of range leaves nothing selected.
void CollectionView::selectItem(std::optional<IndexPath> ip, bool) {
  for (auto& old : std::set<IndexPath>(selected_))
    if (auto c = visible_.find(old); c != visible_.end())
      c->second->setSelected(false);
  selected_.clear();
  if (!ip || ip->item() < 0 || ip->item() >= numberOfItemsInSection(ip->section))
    return;
  selected_.insert(*ip);
  if (auto c = visible_.find(*ip); c != visible_.end())
    c->second->setSelected(true);
}

void CollectionView::userSelectItem(IndexPath ip) {
  if (!allowsSelection || ip.item() < 0 || ip.item() >= numberOfItemsInSection(ip.section))
    return;
  // Holds the view through the delegate calls, which may drop the last other reference to it. The
  // view must therefore be owned by a shared_ptr.
  auto keep = shared_from_this();
  auto d = delegate();
  if (d && !d->shouldSelectItemAt(*this, ip))
    return;
  // These calls come before selectItem, so the old items still count as selected during them.
  // Tapping the selected item again gives no didDeselectItemAt but does repeat didSelectItemAt.
  for (auto& old : std::set<IndexPath>(selected_))
    if (old != ip && d)
      d->didDeselectItemAt(*this, old);
  selectItem(ip, false);
  if (d)
    d->didSelectItemAt(*this, ip);
}

}  // namespace platform::ui
