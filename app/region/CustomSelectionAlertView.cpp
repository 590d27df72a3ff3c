/*
 * Builds and runs a pop-up with a list of tickable entries. create() wires the table and puts the
 * controls on a card, setDataSources() makes a row model for each entry, and cellForRowAt() binds
 * cells to those models. Ticks live in the row models, not in the cells, so they survive cell
 * reuse; a tap on a box goes through the cell's callback to toggleSelection(), which also
 * refreshes the proceed button. Proceeding maps ticked rows back to their entries by id. The
 * layout pass sets the card's height from its content.
 */
#include "region/CustomSelectionAlertView.h"

#include "platform/ui/Button.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "ui/ColorHelpers.h"
#include "ui/CustomAlertView.h"
#include "ui/CustomCheckBox.h"
#include "ui/LabelTextHelpers.h"
#include "ui/ThemedButtons.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"

namespace vantaline {

namespace selectionalert {

constexpr double kSelectionCardWidth = 300;
constexpr double kSelectionMargin = 20;
constexpr double kSelectionRowHeight = 52;

// Zero lines means no limit, so the text wraps and layoutSubviews() can give the label whatever
// height it measures.
std::shared_ptr<platform::ui::Label> selectionLabel(const char* font, double size) {
  auto label = std::make_shared<platform::ui::Label>();
  label->setFont(fontNamed(font, size));
  label->setNumberOfLines(0);
  label->setTextAlignment(platform::ui::TextAlignment::center);
  return label;
}

}  // namespace selectionalert

SelectionAlertTableViewCell::SelectionAlertTableViewCell() {
  sourceImageView = std::make_shared<platform::ui::ImageView>();
  sourceImageView->setContentMode(platform::ui::ContentMode::scaleAspectFit);
  sourceNameLabel = selectionalert::selectionLabel("Lato-Regular", 15);
  setLocalizedTextAlignment(*sourceNameLabel, platform::ui::TextAlignment::left);
  checkBoxView = std::make_shared<CustomCheckBox>(platform::ui::Rect(0, 0, 22, 22));
  checkBoxView->layer()->borderWidth = 1;
  checkBoxView->setPadding(4);
  checkBoxView->setCheckedColor(colorFromHexString("#0168B5", 1));
  checkBoxView->applyDefaultBackground();
  checkBoxView->applyDefaultUncheckedColor();
  checkBoxView->applyDefaultBorderColor();
  // The handler captures a plain this: the cell holds the box, so a shared pointer to the cell
  // would form a cycle, and none can be had inside a constructor anyway.
  checkBoxView->addTarget(
      platform::ui::ControlEvent::valueChanged,
      [this](platform::ui::Control&) { checkBoxAction(); }, "checkBoxAction:");
}

void SelectionAlertTableViewCell::configure(const SelectionAlertTableCellViewModel& model) {
  auto& content = contentView();
  // Views are attached on the first call only; a reused cell already has them and just gets new
  // content.
  for (const auto& view : std::vector<std::shared_ptr<platform::ui::View>>{
           sourceImageView, sourceNameLabel, checkBoxView})
    if (!view->superview())
      content->addSubview(view);
  sourceNameLabel->setText(model.name.value_or(""));
  if (model.imageName && !model.imageName->empty())
    sourceImageView->setImage(platform::ui::imageNamed(*model.imageName));
  checkBoxView->setStatus(model.isSelected ? CustomCheckBox::CustomCheckBoxStatus::checked
                                           : CustomCheckBox::CustomCheckBoxStatus::unchecked);
  setNeedsLayout();
}

// The cell does not know its row model; it only forwards the tap to the callback that
// cellForRowAt() installed.
void SelectionAlertTableViewCell::checkBoxAction() {
  if (didPressCheckBox)
    didPressCheckBox();
}

void SelectionAlertTableViewCell::layoutSubviews() {
  TableViewCell::layoutSubviews();
  const auto size = contentView()->bounds().size;
  // Picture, name, then the check box at the row's end; right to left the row reads from the right.
  sourceImageView->setFrame(mirroredForLayoutDirection(
      platform::ui::Rect(0, (size.height - 32) / 2, 32, 32), size.width));
  checkBoxView->setFrame(mirroredForLayoutDirection(
      platform::ui::Rect(size.width - 22, (size.height - 22) / 2, 22, 22), size.width));
  // 44 is the 32-point picture plus a gap of 12, and 34 is the 22-point box plus a gap of 12. At a
  // width of 260 the name spans 44 to 226 and the box starts at 238. The lower bound of 0 prevents
  // a negative width while the row is still narrow or unsized.
  sourceNameLabel->setFrame(mirroredForLayoutDirection(
      platform::ui::Rect(44, 0, std::max(0.0, size.width - 44 - 34), size.height), size.width));
}

// Does the wiring that needs a shared pointer to the finished view, which the constructor cannot
// supply. A view made by the constructor alone has no cell class registered, no data source and no
// subviews.
std::shared_ptr<CustomSelectionAlertView> CustomSelectionAlertView::create() {
  auto view = std::make_shared<CustomSelectionAlertView>();
  view->optionsTableView->registerCell(SelectionAlertTableViewCell::reuseIdentifier, [] {
    return std::make_shared<SelectionAlertTableViewCell>();
  });
  view->optionsTableView->setDataSource(
      std::static_pointer_cast<platform::ui::TableViewDataSource>(view));
  view->optionsTableView->setDelegate(
      std::static_pointer_cast<platform::ui::TableViewDelegate>(view));
  // The card must stay the view's first subview, because layoutSubviews() finds it with
  // subviews().front(). The controls are children of the card, so their frames are in card
  // coordinates.
  auto card = std::make_shared<platform::ui::View>();
  card->setBackgroundColor(platform::graphics::Color::whiteColor());
  card->layer()->cornerRadius = 12;
  view->addSubview(card);
  for (const auto& part : std::vector<std::shared_ptr<platform::ui::View>>{
           view->crossButton, view->alertTitleLabel, view->descriptionLabel, view->optionsTableView,
           view->cancelButton, view->proceedButton})
    card->addSubview(part);
  return view;
}

CustomSelectionAlertView::CustomSelectionAlertView() {
  using namespace selectionalert;
  // The extra 32 leaves 16 points on each side of the card, matching the x of 16 it gets in
  // layoutSubviews(). The height of 300 is provisional and is replaced by the layout pass.
  setFrame(platform::ui::Rect(0, 0, kSelectionCardWidth + 32, 300));
  alertTitleLabel = selectionLabel("Lato-Bold", 18);
  descriptionLabel = selectionLabel("Lato-Regular", 15);
  optionsTableView = std::make_shared<platform::ui::TableView>();
  optionsTableView->rowHeight = kSelectionRowHeight;
  cancelButton = std::make_shared<platform::ui::Button>();
  cancelButton->setTitleColor(colorFromHexString("#0168B5", 1));
  cancelButton->layer()->borderWidth = 1;
  cancelButton->layer()->borderColor = colorFromHexString("#0168B5", 1);
  cancelButton->layer()->cornerRadius = 8;
  proceedButton = std::make_shared<DayGreenNightBlueButton>();
  proceedButton->layer()->cornerRadius = 8;
  crossButton = std::make_shared<platform::ui::Button>();
  crossButton->setTitle(std::string("\u2715"));
  crossButton->setTitleColor(colorFromHexString("#0168B5", 1));
  cancelButton->addTarget(
      platform::ui::ControlEvent::touchUpInside,
      [this](platform::ui::Control&) { cancelButtonAction(); }, "cancelButtonAction:");
  crossButton->addTarget(
      platform::ui::ControlEvent::touchUpInside,
      [this](platform::ui::Control&) { crossBtnAction(); }, "crossBtnAction:");
  proceedButton->addTarget(
      platform::ui::ControlEvent::touchUpInside,
      [this](platform::ui::Control&) { proceedButtonAction(); }, "proceedButtonAction:");
  popupConfig = modalPopupConfig();
  // There are no rows yet, so the proceed button starts disabled and dimmed.
  updateProceedState();
}

// Sets the description and the two button titles; the heading is not a parameter and is left as it
// is in alertTitleLabel. A layout pass is requested because the description's height moves
// everything below it.
void CustomSelectionAlertView::configure(const std::string& description,
                                         const std::string& proceedTitle,
                                         const std::string& cancelTitle) {
  descriptionLabel->setText(description);
  proceedButton->setTitle(proceedTitle);
  cancelButton->setTitle(cancelTitle);
  for (const auto& button :
       std::vector<std::shared_ptr<platform::ui::Button>>{proceedButton, cancelButton}) {
    button->titleLabel()->setTextAlignment(platform::ui::TextAlignment::center);
    button->titleLabel()->adjustsFontSizeToFitWidth = true;
  }
  setNeedsLayout();
}

void CustomSelectionAlertView::setDataSources(
    const std::vector<CustomSelectionAlertSource>& sources) {
  viewModel->dataSources = sources;
  // Each row model copies the entry's id, which proceedButtonAction() later uses to find the entry
  // again.
  for (const auto& source : sources) {
    auto row = std::make_shared<SelectionAlertTableCellViewModel>();
    row->name = source.name;
    row->imageName = source.imageName;
    row->id = source.id;
    viewModel->sourceViewModels.push_back(row);
  }
  setNeedsLayout();
}

// Scans all rows instead of keeping a count, so the button follows the models whichever row
// changed. Code that sets isSelected directly has to go through toggleSelection() for the button
// to notice.
void CustomSelectionAlertView::updateProceedState() {
  bool any = false;
  for (const auto& row : viewModel->sourceViewModels)
    any = any || row->isSelected;
  proceedButton->setEnabled(any);
  proceedButton->setAlpha(any ? 1 : 0.5);
}

void CustomSelectionAlertView::toggleSelection(SelectionAlertTableCellViewModel& row) {
  row.isSelected = !row.isSelected;
  updateProceedState();
}

int CustomSelectionAlertView::numberOfRowsInSection(platform::ui::TableView&, int) {
  return static_cast<int>(viewModel->sourceViewModels.size());
}

std::shared_ptr<platform::ui::TableViewCell> CustomSelectionAlertView::cellForRowAt(
    platform::ui::TableView& table,
    platform::ui::IndexPath ip) {
  // The cast relies on create() having registered this cell class under the same identifier.
  auto cell = std::dynamic_pointer_cast<SelectionAlertTableViewCell>(
      table.dequeueReusableCell(SelectionAlertTableViewCell::reuseIdentifier, ip));
  // at() throws for a row outside the list, where operator[] would read past its end.
  const auto& row = viewModel->sourceViewModels.at(static_cast<size_t>(ip.row));
  // The callback is stored in a cell, which the table may keep for reuse, so it holds the view and
  // the row model weakly. That avoids a cycle from view to table to cell and back, and a late tap
  // does nothing once either is gone.
  std::weak_ptr<SelectionAlertTableCellViewModel> weakRow = row;
  std::weak_ptr<CustomSelectionAlertView> weakSelf =
      std::static_pointer_cast<CustomSelectionAlertView>(MessageView::shared_from_this());
  // Replaced each time a cell is handed out, so a reused cell toggles the row it shows now and not
  // its former one.
  cell->didPressCheckBox = [weakSelf, weakRow] {
    auto self = weakSelf.lock();
    auto model = weakRow.lock();
    if (self && model)
      self->toggleSelection(*model);
  };
  cell->configure(*row);
  return cell;
}

void CustomSelectionAlertView::cancelButtonAction() {
  platform::ui::MessagePresenter::shared().hide();
}

void CustomSelectionAlertView::crossBtnAction() {
  platform::ui::MessagePresenter::shared().hide();
}

void CustomSelectionAlertView::proceedButtonAction() {
  // Hiding may drop the last other reference to this view; the local one keeps its members valid
  // until the delegate has returned.
  auto keep = MessageView::shared_from_this();
  platform::ui::MessagePresenter::shared().hide();
  if (!selectionDelegate)
    return;
  std::vector<CustomSelectionAlertSource> chosen;
  // Walking the rows rather than the entries gives row order: with "a", "b" and "c" listed and "c"
  // ticked before "a", the delegate gets "a", "c". A row without an id is skipped, and the break
  // limits each row to one entry.
  for (const auto& row : viewModel->sourceViewModels) {
    if (!row->isSelected)
      continue;
    for (const auto& source : viewModel->dataSources)
      if (row->id && source.id == *row->id) {
        chosen.push_back(source);
        break;
      }
  }
  selectionDelegate->didSelectSources(chosen);
}

void CustomSelectionAlertView::layoutSubviews() {
  MessageView::layoutSubviews();
  using namespace selectionalert;
  // Without the card there is nothing to place, and front() on an empty list would be undefined.
  if (subviews().empty())
    return;
  const double width = kSelectionCardWidth - 2 * kSelectionMargin;
  crossButton->setFrame(mirroredForLayoutDirection(
      platform::ui::Rect(kSelectionCardWidth - 40, 8, 32, 32), kSelectionCardWidth));
  // The close button ends at 8 + 32 = 40, so the heading starts right below it. Each label adds
  // its measured height plus 12.
  double y = 40;
  for (const auto& label : {alertTitleLabel, descriptionLabel}) {
    const double height = label->sizeThatFits({width, 10000}).height;
    label->setFrame(platform::ui::Rect(kSelectionMargin, y, width, height));
    y += height + 12;
  }
  // At most four rows are visible: three rows take 156 points, while six are capped at 208 and the
  // table has to scroll.
  const double listHeight =
      std::min<double>(4, static_cast<double>(viewModel->sourceViewModels.size())) *
      kSelectionRowHeight;
  optionsTableView->setFrame(platform::ui::Rect(kSelectionMargin, y, width, listHeight));
  y += listHeight + 12;
  // With a width of 260 each button gets 124: cancel spans 20 to 144 and proceed 156 to 280, which
  // leaves the same margin of 20 on both sides.
  const double half = (width - 12) / 2;
  // Cancel on the leading side, Proceed on the trailing one.
  cancelButton->setFrame(mirroredForLayoutDirection(
      platform::ui::Rect(kSelectionMargin, y, half, 40), kSelectionCardWidth));
  proceedButton->setFrame(mirroredForLayoutDirection(
      platform::ui::Rect(kSelectionMargin + half + 12, y, half, 40), kSelectionCardWidth));
  const double height = y + 40 + kSelectionMargin;
  subviews().front()->setFrame(platform::ui::Rect(16, 0, kSelectionCardWidth, height));
  // Changing the frame can cause another layout pass, so it is set only when the height really
  // differs; the half-point tolerance lets the passes settle.
  if (std::abs(frame().size.height - height) > 0.5) {
    auto f = frame();
    f.size.height = height;
    setFrame(f);
  }
}

}  // namespace vantaline
