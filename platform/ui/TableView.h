// TableView and TableViewCell: rows in sections, asked of a data source, sized and answered by a
// delegate. Cells are registered by reuse identifier (a factory, or a class name of the registry)
// and dequeued with real reuse: a cell that scrolls out of sight goes to its identifier's pool,
// and dequeuing takes from the pool (calling prepareForReuse) before making a new one, so
// scrolling through any number of rows makes no more than a screenful of cells. Layout asks the
// data source only for rows in sight. Reload forgets the geometry and asks again. Selection,
// display callbacks, editing and reordering reach the delegate and data source as on the
// platform. Dequeuing an identifier that was never registered is a programming error.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"

namespace platform::ui {

class TableView;

enum class TableViewCellSelectionStyle { none = 0, blue = 1, gray = 2, default_ = 3 };
enum class TableViewCellAccessoryType { none = 0, disclosureIndicator = 1, checkmark = 3 };
enum class TableViewCellEditingStyle { none = 0, delete_ = 1, insert = 2 };

class TableViewCell : public View {
 public:
  TableViewCell();
  const std::string& reuseIdentifier() const { return reuseIdentifier_; }
  const std::shared_ptr<View>& contentView();
  const std::shared_ptr<Label>& textLabel();
  TableViewCellSelectionStyle selectionStyle = TableViewCellSelectionStyle::default_;
  TableViewCellAccessoryType accessoryType = TableViewCellAccessoryType::none;
  bool isSelected() const { return selected_; }
  virtual void setSelected(bool selected, bool animated);
  // Called when the cell is taken from the reuse pool.
  virtual void prepareForReuse() {}
  // The table the cell is shown in.
  TableView* tableView() const;

  void layoutSubviews() override;

 private:
  friend class TableView;
  std::string reuseIdentifier_;
  std::shared_ptr<View> contentView_;
  std::shared_ptr<Label> textLabel_;
  bool selected_ = false;
};

// The drag handle a movable row shows at its trailing edge while its table is editing: three
// grey bars.
class TableViewCellReorderControl : public View {
 public:
  static constexpr double width = 40;
  void draw(graphics::GraphicsContext& context, const Rect& rect) override;
};

class TableViewHeaderFooterView : public View {
 public:
  const std::string& reuseIdentifier() const { return reuseIdentifier_; }
  const std::shared_ptr<Label>& textLabel();

 private:
  friend class TableView;
  std::string reuseIdentifier_;
  std::shared_ptr<Label> textLabel_;
};

class TableViewDataSource {
 public:
  virtual ~TableViewDataSource() = default;
  // A data source that does not answer the section count has one section (as the platform reads
  // it); ownNumberOfSections() tells that default apart from an answer of the data source.
  virtual int numberOfSections(TableView&) {
    sectionCountLeftToDefault_ = true;
    return 1;
  }
  // The section count the data source answers itself; none when it leaves it to the default.
  std::optional<int> ownNumberOfSections(TableView& tableView) {
    sectionCountLeftToDefault_ = false;
    const int sections = numberOfSections(tableView);
    if (sectionCountLeftToDefault_)
      return std::nullopt;
    return sections;
  }
  virtual int numberOfRowsInSection(TableView&, int section) = 0;
  virtual std::shared_ptr<TableViewCell> cellForRowAt(TableView&, IndexPath indexPath) = 0;
  virtual std::optional<std::string> titleForHeaderInSection(TableView&, int) {
    return std::nullopt;
  }
  virtual bool canEditRowAt(TableView&, IndexPath) { return false; }
  virtual void commitEditingStyle(TableView&, TableViewCellEditingStyle, IndexPath) {}
  virtual bool canMoveRowAt(TableView&, IndexPath) { return false; }
  virtual void moveRowAt(TableView&, IndexPath /*from*/, IndexPath /*to*/) {}

 private:
  bool sectionCountLeftToDefault_ = false;
};

class TableViewDelegate : public ScrollViewDelegate {
 public:
  // A negative answer means "the table's rowHeight" (the same for the headers and footers).
  virtual double heightForRowAt(TableView&, IndexPath) { return -1; }
  virtual double heightForHeaderInSection(TableView&, int) { return -1; }
  virtual double heightForFooterInSection(TableView&, int) { return -1; }
  virtual std::shared_ptr<View> viewForHeaderInSection(TableView&, int) { return nullptr; }
  virtual std::shared_ptr<View> viewForFooterInSection(TableView&, int) { return nullptr; }
  virtual void willDisplayCell(TableView&, TableViewCell&, IndexPath) {}
  virtual void didEndDisplayingCell(TableView&, TableViewCell&, IndexPath) {}
  // Answers the row to select instead, or nullopt to refuse.
  virtual std::optional<IndexPath> willSelectRowAt(TableView&, IndexPath ip) { return ip; }
  virtual void didSelectRowAt(TableView&, IndexPath) {}
  virtual void didDeselectRowAt(TableView&, IndexPath) {}
  virtual TableViewCellEditingStyle editingStyleForRowAt(TableView&, IndexPath) {
    return TableViewCellEditingStyle::delete_;
  }
};

enum class TableViewStyle { plain = 0, grouped = 1 };
enum class TableViewScrollPosition { none = 0, top = 1, middle = 2, bottom = 3 };
// How changed rows are drawn into place. The table draws them at once; it keeps the animation it
// was asked for, so a caller's choice can be read back.
enum class TableViewRowAnimation {
  fade = 0,
  right = 1,
  left = 2,
  top = 3,
  bottom = 4,
  none = 5,
  middle = 6,
  automatic = 100
};

class TableView : public ScrollView {
 public:
  using CellFactory = std::function<std::shared_ptr<TableViewCell>()>;
  using HeaderFooterFactory = std::function<std::shared_ptr<TableViewHeaderFooterView>()>;

  TableView();
  explicit TableView(Rect frame, TableViewStyle style = TableViewStyle::plain);

  TableViewStyle style() const { return style_; }
  void setDataSource(std::weak_ptr<TableViewDataSource> d);
  void setDelegate(std::weak_ptr<TableViewDelegate> d);
  std::shared_ptr<TableViewDataSource> dataSource() const { return dataSource_.lock(); }
  std::shared_ptr<TableViewDelegate> delegate() const { return delegate_.lock(); }

  void registerCell(const std::string& identifier, CellFactory factory);
  // A class of the registry that derives from TableViewCell.
  void registerCellClass(const std::string& identifier, const std::string& className);
  void registerHeaderFooter(const std::string& identifier, HeaderFooterFactory factory);
  std::shared_ptr<TableViewCell> dequeueReusableCell(const std::string& identifier,
                                                     IndexPath indexPath);
  // nullptr when the pool is empty and nothing is registered.
  std::shared_ptr<TableViewCell> dequeueReusableCell(const std::string& identifier);
  std::shared_ptr<TableViewHeaderFooterView> dequeueReusableHeaderFooterView(
      const std::string& identifier);
  // Cells made (not taken from the pool) since the table was created.
  size_t cellsCreated() const { return cellsCreated_; }

  double rowHeight = 44;
  double sectionHeaderHeight = 28;
  double sectionFooterHeight = 0;
  std::shared_ptr<View> tableHeaderView;
  std::shared_ptr<View> tableFooterView;
  bool allowsSelection = true;
  bool allowsMultipleSelection = false;
  std::optional<Color> separatorColor;

  void reloadData();
  // A batch of changes to the rows' sizes: after endUpdates the next layout asks the heights again
  // and places the rows in sight where they now go, keeping the cells shown (no cell is asked for
  // again).
  void beginUpdates();
  void endUpdates();
  // The rows are asked for again at the next layout (heights included).
  void reloadRows(const std::vector<IndexPath>& rows,
                  TableViewRowAnimation animation = TableViewRowAnimation::automatic);
  // The animation and rows of the last reloadRows; none before the first.
  std::optional<TableViewRowAnimation> lastRowAnimation() const { return lastRowAnimation_; }
  const std::vector<IndexPath>& lastReloadedRows() const { return lastReloadedRows_; }
  int numberOfSections();
  int numberOfRowsInSection(int section);
  Rect rectForRow(IndexPath ip);
  std::vector<IndexPath> indexPathsForVisibleRows();
  std::vector<std::shared_ptr<TableViewCell>> visibleCells();
  // The cell shown for the row, or nullptr when it is out of sight.
  std::shared_ptr<TableViewCell> cellForRow(IndexPath ip);
  std::optional<IndexPath> indexPathForCell(const TableViewCell& cell) const;
  std::shared_ptr<View> headerViewForSection(int section);
  std::shared_ptr<View> footerViewForSection(int section);
  void scrollToRow(IndexPath ip, TableViewScrollPosition position, bool animated);
  // Where the section's header is drawn: a plain table's header floats at the top of the visible
  // area while its section passes under it; a grouped table's header scrolls with its rows.
  double floatingHeaderTop(int section) const;

  // Selection: selectRow is code's (no delegate calls); userSelectRow is a person's tap.
  void selectRow(std::optional<IndexPath> ip, bool animated, TableViewScrollPosition position);
  void deselectRow(IndexPath ip, bool animated);
  std::optional<IndexPath> indexPathForSelectedRow() const;
  std::vector<IndexPath> indexPathsForSelectedRows() const;
  void userSelectRow(IndexPath ip);

  bool isEditing() const { return editing_; }
  void setEditing(bool editing, bool animated);
  // A person's swipe-to-delete or reordering.
  bool userCommitEditing(IndexPath ip);
  bool userMoveRow(IndexPath from, IndexPath to);

  void layoutSubviews() override;

 private:
  struct SectionGeometry {
    double headerTop = 0;
    double headerHeight = 0;
    std::vector<double> rowTops;
    std::vector<double> rowHeights;
    double footerHeight = 0;
    double bottom = 0;
  };
  void buildGeometry();
  void recycle(const IndexPath& ip);
  // Adds the reorder control to a row that can move while editing, removes it otherwise.
  void updateReorderControl(TableViewCell& cell, IndexPath ip);

  TableViewStyle style_ = TableViewStyle::plain;
  std::weak_ptr<TableViewDataSource> dataSource_;
  std::weak_ptr<TableViewDelegate> delegate_;
  std::map<std::string, CellFactory> factories_;
  std::map<std::string, HeaderFooterFactory> headerFactories_;
  std::map<std::string, std::vector<std::shared_ptr<TableViewCell>>> pool_;
  std::map<std::string, std::vector<std::shared_ptr<TableViewHeaderFooterView>>> headerPool_;
  std::map<IndexPath, std::shared_ptr<TableViewCell>> visible_;
  std::map<int, std::shared_ptr<View>> headers_;
  std::map<int, std::shared_ptr<View>> footers_;
  std::vector<SectionGeometry> geometry_;
  bool geometryValid_ = false;
  double geometryWidth_ = -1;  // the width the rows were measured at
  std::set<IndexPath> selected_;
  bool editing_ = false;
  size_t cellsCreated_ = 0;
  std::optional<TableViewRowAnimation> lastRowAnimation_;
  std::vector<IndexPath> lastReloadedRows_;
};

}  // namespace platform::ui
