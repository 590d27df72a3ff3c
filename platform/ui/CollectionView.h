// CollectionView: items in sections placed by a layout object. CollectionViewFlowLayout places
// items in lines (rows when scrolling vertically, columns when horizontally) with spacing and
// section insets, sizes from the delegate or the layout's item size; a custom layout derives from
// CollectionViewLayout and answers the attributes of each item and the content size. Cells are
// registered and dequeued with real reuse, as in TableView; layout asks the data source only for
// items in sight. A person's tap on a cell (the harness) selects its item and tells the delegate.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"
#include "platform/ui/ScrollView.h"

namespace platform::ui {

class CollectionView;

struct CollectionViewLayoutAttributes {
  IndexPath indexPath;
  Rect frame;
  double alpha = 1;
  int zIndex = 0;
  AffineTransform transform;
  bool hidden = false;
};

class CollectionViewLayout {
 public:
  virtual ~CollectionViewLayout() = default;
  CollectionView* collectionView() const { return collectionView_; }
  virtual void prepare() {}
  virtual Size collectionViewContentSize() = 0;
  virtual std::vector<CollectionViewLayoutAttributes> layoutAttributesForElementsInRect(
      const Rect& rect) = 0;
  virtual std::optional<CollectionViewLayoutAttributes> layoutAttributesForItem(IndexPath ip);
  virtual bool shouldInvalidateLayoutForBoundsChange(const Rect&) { return false; }
  // Where scrolling that would stop at `proposed` stops instead (paging layouts).
  virtual Point targetContentOffset(Point proposed, Point /*velocity*/) { return proposed; }
  void invalidateLayout();

 private:
  friend class CollectionView;
  CollectionView* collectionView_ = nullptr;
};

enum class ScrollDirection { vertical = 0, horizontal = 1 };

class CollectionViewCell : public View {
 public:
  CollectionViewCell() : View(Rect(0, 0, 50, 50)) {}
  const std::string& reuseIdentifier() const { return reuseIdentifier_; }
  const std::shared_ptr<View>& contentView();
  bool isSelected() const { return selected_; }
  virtual void setSelected(bool s) { selected_ = s; }
  virtual void prepareForReuse() {}
  virtual void applyLayoutAttributes(const CollectionViewLayoutAttributes&) {}
  CollectionView* collectionView() const;

 private:
  friend class CollectionView;
  std::string reuseIdentifier_;
  std::shared_ptr<View> contentView_;
  bool selected_ = false;
};

class CollectionViewDataSource {
 public:
  virtual ~CollectionViewDataSource() = default;
  virtual int numberOfSections(CollectionView&) { return 1; }
  virtual int numberOfItemsInSection(CollectionView&, int section) = 0;
  virtual std::shared_ptr<CollectionViewCell> cellForItemAt(CollectionView&, IndexPath) = 0;
};

class CollectionViewDelegate : public ScrollViewDelegate {
 public:
  virtual bool shouldSelectItemAt(CollectionView&, IndexPath) { return true; }
  virtual void didSelectItemAt(CollectionView&, IndexPath) {}
  virtual void didDeselectItemAt(CollectionView&, IndexPath) {}
  virtual void willDisplayCell(CollectionView&, CollectionViewCell&, IndexPath) {}
  virtual void didEndDisplayingCell(CollectionView&, CollectionViewCell&, IndexPath) {}
  // Flow layout: a size with a negative width means "the layout's item size".
  virtual Size sizeForItemAt(CollectionView&, IndexPath) { return {-1, -1}; }
  // Flow layout: the insets of one section; none means the layout's sectionInset.
  virtual std::optional<EdgeInsets> insetForSectionAt(CollectionView&, int /*section*/) {
    return std::nullopt;
  }
};

class CollectionViewFlowLayout : public CollectionViewLayout {
 public:
  ScrollDirection scrollDirection = ScrollDirection::vertical;
  Size itemSize{50, 50};
  double minimumLineSpacing = 10;
  double minimumInteritemSpacing = 10;
  EdgeInsets sectionInset;

  void prepare() override;
  Size collectionViewContentSize() override { return contentSize_; }
  std::vector<CollectionViewLayoutAttributes> layoutAttributesForElementsInRect(
      const Rect& rect) override;
  std::optional<CollectionViewLayoutAttributes> layoutAttributesForItem(IndexPath ip) override;

  // The flow values an interface file gives its layout, read as the phone's coder does after
  // the layout's own settings: "scrollDirection" ("vertical" or "horizontal"), "itemSize"
  // [width, height], "minimumLineSpacing", "minimumInteritemSpacing" and "sectionInset" [top,
  // left, bottom, right]. A value the node leaves out keeps what the layout had.
  void applyInterfaceValues(const Value& node);

 private:
  std::vector<CollectionViewLayoutAttributes> all_;
  Size contentSize_;
};

// The layouts an interface file can name for a collection view ("layout": {"class": ...} beside
// the flow values): each is made from the file's node, as a coder initialiser makes it.
// "CollectionViewFlowLayout" is always known; other classes are registered by the app and
// forgotten between tests.
class CollectionViewLayoutClasses {
 public:
  using Factory = std::function<std::shared_ptr<CollectionViewLayout>(const Value& node)>;

  static CollectionViewLayoutClasses& shared();
  void add(const std::string& name, Factory factory);
  // Nullptr for a class nobody registered.
  std::shared_ptr<CollectionViewLayout> make(const std::string& name, const Value& node) const;

 private:
  CollectionViewLayoutClasses();
  void reset();

  mutable std::mutex mutex_;
  std::map<std::string, Factory> factories_;
};

class CollectionView : public ScrollView {
 public:
  using CellFactory = std::function<std::shared_ptr<CollectionViewCell>()>;

  CollectionView(Rect frame, std::shared_ptr<CollectionViewLayout> layout);

  const std::shared_ptr<CollectionViewLayout>& collectionViewLayout() const { return layout_; }
  void setCollectionViewLayout(std::shared_ptr<CollectionViewLayout> layout);
  void setDataSource(std::weak_ptr<CollectionViewDataSource> d);
  void setDelegate(std::weak_ptr<CollectionViewDelegate> d);
  std::shared_ptr<CollectionViewDataSource> dataSource() const { return dataSource_.lock(); }
  std::shared_ptr<CollectionViewDelegate> delegate() const { return delegate_.lock(); }

  void registerCell(const std::string& identifier, CellFactory factory);
  void registerCellClass(const std::string& identifier, const std::string& className);
  // Unregistered identifiers are a programming error.
  std::shared_ptr<CollectionViewCell> dequeueReusableCell(const std::string& identifier,
                                                          IndexPath ip);
  size_t cellsCreated() const { return cellsCreated_; }

  void reloadData();
  int numberOfSections();
  int numberOfItemsInSection(int section);
  std::vector<IndexPath> indexPathsForVisibleItems();
  std::vector<std::shared_ptr<CollectionViewCell>> visibleCells();
  std::shared_ptr<CollectionViewCell> cellForItem(IndexPath ip);
  std::optional<IndexPath> indexPathForCell(const CollectionViewCell& cell) const;
  void scrollToItem(IndexPath ip, bool animated);
  bool allowsSelection = true;
  void selectItem(std::optional<IndexPath> ip, bool animated);
  std::vector<IndexPath> indexPathsForSelectedItems() const {
    return {selected_.begin(), selected_.end()};
  }
  void userSelectItem(IndexPath ip);

  void layoutSubviews() override;

 private:
  friend class CollectionViewLayout;
  void recycle(const IndexPath& ip);

  std::shared_ptr<CollectionViewLayout> layout_;
  std::weak_ptr<CollectionViewDataSource> dataSource_;
  std::weak_ptr<CollectionViewDelegate> delegate_;
  std::map<std::string, CellFactory> factories_;
  std::map<std::string, std::vector<std::shared_ptr<CollectionViewCell>>> pool_;
  std::map<IndexPath, std::shared_ptr<CollectionViewCell>> visible_;
  std::set<IndexPath> selected_;
  bool layoutValid_ = false;
  Rect preparedBounds_;
  size_t cellsCreated_ = 0;
};

}  // namespace platform::ui
