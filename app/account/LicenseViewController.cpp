/*
 * Shows a list of licence texts whose entries can be folded open and shut. The view model reads
 * the entries from a bundled property list once, and each entry's expanded flag is the only state
 * a tap changes. After a tap the table is reloaded and asks again for heights and cells, both
 * derived from that flag. Height and layout share one frame calculation, which reads the texts in
 * the cell's labels, so configure has to come before either.
 */
#include "account/LicenseViewController.h"

#include <algorithm>
#include <numbers>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/PropertyList.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/Screen.h"
#include "ui/ColorHelpers.h"
#include "ui/Localization.h"
#include "ui/WQFonts.h"

namespace vantaline {

// --- View model

LicenseViewModel::LicenseViewModel() {
  // A missing or unreadable list, or one whose root is not an array, leaves the datasource empty
  // and the table without rows.
  auto path = platform::Bundle::main().pathForResource(resourceName, "plist");
  if (!path)
    return;
  auto parsed = platform::PropertyList::parseFile(*path);
  if (!parsed || !parsed->asArray())
    return;
  for (const platform::Value& entry : *parsed->asArray()) {
    const platform::Dictionary* item = entry.asDictionary();
    if (!item || item->empty())
      continue;
    const platform::Value* title = item->find("title");
    const platform::Value* description = item->find("description");
    const platform::Value* collapsible = item->find("collapsible");
    // One bad entry is dropped without affecting the others, so row numbers count the accepted
    // entries and may differ from positions in the property list.
    if (!title || !title->isString() || !description || !description->isString() || !collapsible ||
        !collapsible->isBool())
      continue;
    auto content = std::make_shared<LicenseTableViewCellContent>();
    // The list holds localisation keys, not display texts. They are translated once, here, and the
    // results kept.
    content->title = localized(*title->asString());
    content->subtitle = localized(*description->asString());
    content->collapsible = collapsible->boolValue();
    // An entry that can't be folded starts open and stays open, because didSelectRowAt ignores it.
    content->expanded = !content->collapsible;
    datasource.push_back(content);
  }
}

// --- Cell

LicenseTableViewCell::LicenseTableViewCell()
    : titleLabel(std::make_shared<platform::ui::Label>()),
      subtitleLabel(std::make_shared<platform::ui::Label>()),
      toggleImageView(std::make_shared<platform::ui::ImageView>(
          platform::ui::imageNamed("LicenseToggleArrow"))) {
  titleLabel->setFont(fontNamed("Lato-Regular", 15));
  subtitleLabel->setFont(fontNamed("Lato-Light", 15));
  for (const auto& label : {titleLabel, subtitleLabel}) {
    // Without a line limit sizeThatFits can report the height of the whole wrapped text, on which
    // the row height depends.
    label->setNumberOfLines(0);
    contentView()->addSubview(label);
  }
  contentView()->addSubview(toggleImageView);
  selectionStyle = platform::ui::TableViewCellSelectionStyle::none;
}

void LicenseTableViewCell::configure(const LicenseTableViewCellContent& content) {
  if (content.title)
    titleLabel->setText(*content.title);
  // A folded entry gets an empty subtitle, not a hidden label: licenseCellFrames takes the empty
  // text as the sign to reserve no height. Setting it each time also clears what a reused cell
  // showed before.
  subtitleLabel->setText(content.expanded && content.subtitle ? *content.subtitle : "");
  toggleImageView->setHidden(!content.collapsible);
  const auto color = colorFromHexString(textColor, 1);
  titleLabel->setTextColor(color);
  subtitleLabel->setTextColor(color);
  setNeedsLayout();
}

namespace {
struct LicenseCellFrames {
  platform::ui::Rect title;
  platform::ui::Rect subtitle;
  platform::ui::Rect indicator;
  double height = 0;
};

// Frames are computed for left to right; layoutSubviews mirrors them. fittingHeight uses the same
// result, so a row is as tall as its parts need.
LicenseCellFrames licenseCellFrames(const LicenseTableViewCell& cell, double width) {
  using platform::ui::Rect;
  using platform::ui::Size;
  constexpr double m = LicenseTableViewCell::margin;
  constexpr double indicator = LicenseTableViewCell::indicatorSize;
  LicenseCellFrames f;
  // Three margins: one on each side and one between title and indicator. With a margin of 10, an
  // indicator of 20 and a width of 320 the title gets 270 and the text 300. Very narrow cells are
  // held at zero.
  const double titleWidth = std::max(0.0, width - 3 * m - indicator);
  const double textWidth = std::max(0.0, width - 2 * m);
  // The height of 1e6 stands for no limit, so only the width constrains the text.
  const double titleHeight = cell.titleLabel->sizeThatFits(Size(titleWidth, 1e6)).height;
  const bool hasText = !cell.subtitleLabel->text().empty();
  const double textHeight =
      hasText ? cell.subtitleLabel->sizeThatFits(Size(textWidth, 1e6)).height : 0;
  f.title = Rect(m, m, titleWidth, titleHeight);
  f.indicator =
      Rect(width - m - indicator, m + (titleHeight - indicator) / 2, indicator, indicator);
  // With a margin of 10 and a title 20 high, the title ends at 30. A text 50 high then runs from
  // 38 to 88 and the row is 98 high; without text the gap goes too and the row is 40.
  f.subtitle = Rect(m, f.title.maxY() + (hasText ? 8 : 0), textWidth, textHeight);
  f.height = f.subtitle.maxY() + m;
  return f;
}
}  // namespace

double LicenseTableViewCell::fittingHeight(double width) const {
  return licenseCellFrames(*this, width).height;
}

// The frames are given from the leading edge: right to left, the indicator leads on the left and
// the title follows it.
void LicenseTableViewCell::layoutSubviews() {
  TableViewCell::layoutSubviews();
  const double width = bounds().width();
  const auto f = licenseCellFrames(*this, width);
  const bool rightToLeft = effectiveUserInterfaceLayoutDirection() ==
                           platform::ui::UserInterfaceLayoutDirection::rightToLeft;
  const auto place = [&](platform::ui::View& part, platform::ui::Rect frame) {
    if (rightToLeft)
      frame.origin.x = width - frame.origin.x - frame.size.width;
    part.setFrame(frame);
  };
  place(*titleLabel, f.title);
  place(*subtitleLabel, f.subtitle);
  place(*toggleImageView, f.indicator);
}

// --- Screen

LicenseViewController::LicenseViewController() {
  declareOutlet("tableView", tableView);
  declareOutlet("tableViewWidthLayoutConstraint", tableViewWidthLayoutConstraint);
}

void LicenseViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  // A table made here has no width constraint from the storyboard; unless that outlet is
  // connected, applyTableWidth leaves its frame alone.
  if (!tableView) {
    tableView = std::make_shared<platform::ui::TableView>(view()->bounds());
    view()->addSubview(tableView);
  }
  applyTableWidth();
  setTitle(localized("license_label"));
  setBackButton(colorFromHexString("#7D94AB", 1));
  tableView->registerCellClass(LicenseTableViewCell::reuseIdentifier, "LicenseTableViewCell");
  auto self = std::dynamic_pointer_cast<LicenseViewController>(shared_from_this());
  tableView->setDelegate(self);
  tableView->setDataSource(self);
  tableView->separatorColor = platform::graphics::Color::clear();
  tableView->contentInset = platform::ui::EdgeInsets{0, 0, 10, 0};
  // Comes last, when the cell class, delegate and data source are all in place.
  tableView->reloadData();
}

// The view has its storyboard size when it loads and the window's once it is laid out: the
// table's width follows the width the view has each time it is laid out.
void LicenseViewController::viewWillLayoutSubviews() {
  BaseViewController::viewWillLayoutSubviews();
  applyTableWidth();
}

void LicenseViewController::applyTableWidth() {
  if (!tableViewWidthLayoutConstraint)
    return;
  const bool pad =
      platform::ui::Screen::main().userInterfaceIdiom() == platform::ui::UserInterfaceIdiom::pad;
  const double width = view()->bounds().width() * (pad ? padWidthFraction : 1.0);
  // Written only when it differs: this runs inside the layout pass, and setting a constraint
  // needlessly could ask for another one.
  if (tableViewWidthLayoutConstraint->constant() != width)
    tableViewWidthLayoutConstraint->setConstant(width);
}

int LicenseViewController::numberOfRowsInSection(platform::ui::TableView&, int) {
  return static_cast<int>(viewModel->datasource.size());
}

std::shared_ptr<platform::ui::TableViewCell> LicenseViewController::cellForRowAt(
    platform::ui::TableView& table,
    platform::ui::IndexPath ip) {
  auto cell = std::dynamic_pointer_cast<LicenseTableViewCell>(
      table.dequeueReusableCell(LicenseTableViewCell::reuseIdentifier, ip));
  if (!cell)
    cell = std::make_shared<LicenseTableViewCell>();
  // at() throws for a row outside the datasource, so the row must come from the count given by
  // numberOfRowsInSection.
  const auto& content = *viewModel->datasource.at(static_cast<size_t>(ip.row));
  cell->configure(content);
  cell->setBackgroundColor(platform::graphics::Color::clear());
  // Both cases are set because a reused cell keeps its last transform. An open entry turns the
  // arrow by half a circle.
  cell->toggleImageView->setTransform(
      content.expanded ? platform::graphics::AffineTransform::rotation(std::numbers::pi)
                       : platform::graphics::AffineTransform::identity());
  return cell;
}

void LicenseViewController::didSelectRowAt(platform::ui::TableView& table,
                                           platform::ui::IndexPath ip) {
  if (ip.row < 0 || static_cast<size_t>(ip.row) >= viewModel->datasource.size())
    return;
  // A reference to the shared entry, so the flag changed below is the one that cells and heights
  // read at the reload.
  auto& content = *viewModel->datasource[static_cast<size_t>(ip.row)];
  if (!content.collapsible)
    return;
  content.expanded = !content.expanded;
  table.reloadData();
}

void LicenseViewController::willDisplayCell(platform::ui::TableView&,
                                            platform::ui::TableViewCell& cell,
                                            platform::ui::IndexPath ip) {
  // Remembers the height a row was really shown with. estimatedHeightForRow returns it later,
  // which keeps the scroll position steadier on a reload than a fixed guess.
  cellHeightsDictionary[ip] = cell.frame().height();
}

double LicenseViewController::estimatedHeightForRow(platform::ui::IndexPath ip) const {
  auto found = cellHeightsDictionary.find(ip);
  return found == cellHeightsDictionary.end() ? estimatedRowHeight : found->second;
}

// One cell, made on first use, does all the measuring and is never shown in the table.
LicenseTableViewCell& LicenseViewController::sizingCell() {
  if (!sizingCell_)
    sizingCell_ = std::make_shared<LicenseTableViewCell>();
  return *sizingCell_;
}

double LicenseViewController::heightForRowAt(platform::ui::TableView& table,
                                             platform::ui::IndexPath ip) {
  if (ip.row < 0 || static_cast<size_t>(ip.row) >= viewModel->datasource.size())
    return estimatedRowHeight;
  auto& cell = sizingCell();
  // Has to precede fittingHeight, or the height would be that of the entry measured before.
  cell.configure(*viewModel->datasource[static_cast<size_t>(ip.row)]);
  return cell.fittingHeight(table.bounds().width());
}

// Must run before the screen loads, since viewDidLoad registers the cell with the table by this
// same class name.
void registerLicenseClasses() {
  auto& registry = platform::ui::ClassRegistry::shared();
  registry.registerClass<LicenseViewController>("LicenseViewController");
  registry.registerClass<LicenseTableViewCell>("LicenseTableViewCell");
}

}  // namespace vantaline
