#include "history/HistoryExtendedHeaderView.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/ui/Accessibility.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/StackView.h"
#include "ui/ColorHelpers.h"
#include "ui/ControlActions.h"
#include "ui/Localization.h"
#include "ui/SmallControls.h"
#include "ui/ThemedLabels.h"
#include "ui/ThemedViewSupport.h"
#include "ui/WQFonts.h"

namespace vantaline {

namespace extendedheader {

using platform::ui::Rect;

constexpr double rowHeight = 30;
// The rows are drawn 30 pt high; their buttons take touches 44 pt high (and at least as wide).
constexpr platform::ui::Size kTouchSize{44, 44};
// The room the goal link's button keeps either side of its word.
constexpr double kGoalLinkRoom = 6;

std::shared_ptr<platform::ui::StackView> row(double spacing = 8) {
  auto stack = std::make_shared<platform::ui::StackView>(Rect(0, 0, 343, rowHeight));
  stack->axis = platform::ui::LayoutConstraintAxis::horizontal;
  stack->alignment = platform::ui::StackViewAlignment::center;
  stack->spacing = spacing;
  stack->addConstraint(platform::ui::LayoutConstraint::constant(
      stack, platform::ui::LayoutAttribute::height, rowHeight));
  return stack;
}

std::shared_ptr<platform::ui::Label> label(double width, const platform::graphics::Font& font) {
  auto made = std::make_shared<platform::ui::Label>(Rect(0, 0, width, rowHeight));
  made->setFont(font);
  made->setTextColor(colorFromHexString("#0A1F44", 1));
  return made;
}

std::shared_ptr<platform::ui::Button> imageButton(const std::string& off,
                                                  const std::string& on = "") {
  auto button = std::make_shared<platform::ui::Button>(Rect(0, 0, rowHeight, rowHeight));
  button->minimumTouchSize = kTouchSize;
  button->setImage(platform::ui::imageNamed(off));
  if (!on.empty())
    button->setImage(platform::ui::imageNamed(on), platform::ui::ControlState::selected);
  return button;
}

// The chart/list control: its icon with the text right after it, the button over both. Where
// it ends its row (the expand button hidden) the two end at its trailing edge, so that a short
// title ends the row as the goal link above it does; beside the expand button they start at its
// leading edge. Right to left the icon stands at the right and the text left of it. It is
// as wide as its icon and its whole title (a longer word, such as the Arabic "chart", is not
// cut), and never narrower than its 70 points.
class SelectionControl : public platform::ui::View {
 public:
  using View::View;
  static constexpr double kMinimumWidth = 70;
  static constexpr double kTitleStart = 28;
  std::shared_ptr<platform::ui::ImageView> icon;
  std::shared_ptr<platform::ui::Label> title;
  std::shared_ptr<platform::ui::Button> button;
  bool endsRow = false;
  platform::ui::Size intrinsicContentSize() const override {
    if (!title)
      return View::intrinsicContentSize();
    const double text = std::ceil(title->intrinsicContentSize().width);
    return {std::max(kMinimumWidth, kTitleStart + std::max(0.0, text)), rowHeight};
  }
  void layoutSubviews() override {
    View::layoutSubviews();
    const double width = bounds().width();
    const bool rightToLeft = effectiveUserInterfaceLayoutDirection() ==
                             platform::ui::UserInterfaceLayoutDirection::rightToLeft;
    const auto place = [&](platform::ui::View& view, const Rect& frame) {
      view.setFrame(rightToLeft
                        ? Rect(width - frame.maxX(), frame.minY(), frame.width(), frame.height())
                        : frame);
    };
    const double text = title ? std::ceil(title->intrinsicContentSize().width) : 0;
    const double start = endsRow ? std::max(0.0, width - kTitleStart - text) : 0.0;
    if (icon)
      place(*icon, Rect(start, 3, 24, 24));
    if (title)
      place(*title, Rect(start + kTitleStart, 0, std::max(0.0, width - start - kTitleStart),
                         bounds().height()));
    if (button)
      button->setFrame(bounds());
  }
};

// The header's white ground, holding the rows. The header sizes the rows by which of them show,
// so a row's content shown or hidden (the list's all-notes toggle) lays the header out again.
class RowsGround : public platform::ui::View {
 public:
  using View::View;
  void subviewIntrinsicContentSizeDidChange(View& subview) override {
    View::subviewIntrinsicContentSizeDidChange(subview);
    if (auto header = superview())
      header->setNeedsLayout();
  }
};

}  // namespace extendedheader

using extendedheader::Rect;

std::shared_ptr<HistoryExtendedHeaderView> HistoryExtendedHeaderView::create(Rect frame) {
  auto view = std::make_shared<HistoryExtendedHeaderView>(frame);
  view->setupView();
  return view;
}

// The rows are lower than a fingertip: the controls at the header's top and foot take touches
// 44 pt high past its edges.
HistoryExtendedHeaderView::HistoryExtendedHeaderView(Rect frame) : View(frame) {
  passesTouchesToSubviews = true;
}

void HistoryExtendedHeaderView::buildContent() {
  using namespace extendedheader;
  contentView_ = std::make_shared<RowsGround>(bounds());
  contentView_->passesTouchesToSubviews = true;
  contentView_->setAutoresizingMask(platform::ui::flexibleWidth | platform::ui::flexibleHeight);
  contentView_->setBackgroundColor(platform::graphics::Color::whiteColor());
  rows_ = std::make_shared<platform::ui::StackView>(Rect());
  rows_->axis = platform::ui::LayoutConstraintAxis::vertical;
  rows_->spacing = 4;
  contentView_->addSubview(rows_);

  goalStackView = row();
  goalLabel = label(200, fontNamed("Lato-Bold", 14));
  goalEditButton = std::make_shared<CustomAddOrEditButton>(Rect(0, 0, 80, rowHeight));
  // A little room either side of its word, so that the tour's cut-out around the button does
  // not run along the letters; the row lets the button stand out past its trailing end by that
  // room, so the word itself still ends the row (layoutSubviews()).
  goalEditButton->contentEdgeInsets = {0, kGoalLinkRoom, 0, kGoalLinkRoom};
  goalStackView->isLayoutMarginsRelativeArrangement = true;
  // The goal's text at the leading side, its link at the trailing one, level with the chart
  // row's controls below it.
  goalStackView->addArrangedSubview(goalLabel);
  goalStackView->addArrangedSubview(std::make_shared<platform::ui::View>(Rect()));
  goalStackView->addArrangedSubview(goalEditButton);

  chartStackView = row(12);
  understandReadingButton = std::make_shared<platform::ui::Button>(Rect(0, 0, 180, rowHeight));
  understandReadingButton->minimumTouchSize = kTouchSize;
  understandReadingButton->setTitleColor(colorFromHexString("#0168B5", 1));
  understandReadingButton->titleLabel()->setFont(fontNamed("Lato-Regular", 14));
  // The chart/list button covers its icon and its text.
  auto selection = std::make_shared<SelectionControl>(Rect(0, 0, 70, rowHeight));
  selection->minimumTouchSize = kTouchSize;
  selectionViewImageView = std::make_shared<platform::ui::ImageView>(Rect(0, 3, 24, 24));
  selectionViewLabel = label(42, fontNamed("Lato-Regular", 14));
  selectionViewLabel->setFrame(Rect(28, 0, 42, rowHeight));
  selectionViewLabel->setTextColor(colorFromHexString("#0168B5", 1));
  selectionViewButton = std::make_shared<platform::ui::Button>(Rect(0, 0, 70, rowHeight));
  selectionViewButton->minimumTouchSize = kTouchSize;
  selection->addSubview(selectionViewImageView);
  selection->addSubview(selectionViewLabel);
  selection->addSubview(selectionViewButton);
  selection->icon = selectionViewImageView;
  selection->title = selectionViewLabel;
  selection->button = selectionViewButton;
  expandButton = imageButton("HistoryExpand");
  calenderButton = imageButton("HistoryCalendar");
  calenderButton->setHidden(true);
  chartStackView->addArrangedSubview(understandReadingButton);
  chartStackView->addArrangedSubview(std::make_shared<platform::ui::View>(Rect()));
  chartStackView->addArrangedSubview(calenderButton);
  chartStackView->addArrangedSubview(selection);
  chartStackView->addArrangedSubview(expandButton);

  nocturnalReadingStackView = row();
  showOnlyNocturnalReadingLabel = label(250, fontNamed("Lato-Regular", 14));
  nocturnalReadingButton = imageButton("CheckboxDeselected", "CheckboxSelected");
  nocturnalReadingStackView->addArrangedSubview(nocturnalReadingButton);
  nocturnalReadingStackView->addArrangedSubview(showOnlyNocturnalReadingLabel);
  nocturnalReadingStackView->setHidden(true);

  temperatureStackView = row();
  celsiusLabel = label(30, fontNamed("Lato-Bold", 14));
  // The units' marks as the app's language writes them, as the readings beside them do.
  celsiusLabel->setText(localized("temperature_celsius_symbol"));
  fahrenheitLabel = label(30, fontNamed("Lato-Bold", 14));
  fahrenheitLabel->setText(localized("temperature_fahrenheit_symbol"));
  // A switch between °C and °F: its knob stands on the side of the unit shown.
  temperatureUnitToggleButton = imageButton("TemperatureUnitCelsius", "TemperatureUnitFahrenheit");
  temperatureStackView->addArrangedSubview(celsiusLabel);
  temperatureStackView->addArrangedSubview(temperatureUnitToggleButton);
  temperatureStackView->addArrangedSubview(fahrenheitLabel);
  temperatureStackView->addArrangedSubview(std::make_shared<platform::ui::View>(Rect()));
  temperatureStackView->setHidden(true);

  notesRow_ = row();
  allNotesToggleButton = imageButton("CheckboxDeselected", "CheckboxSelected");
  allNotesLabel = std::make_shared<DefaultLabel>(Rect(0, 0, 200, rowHeight));
  notesRow_->addArrangedSubview(allNotesToggleButton);
  notesRow_->addArrangedSubview(allNotesLabel);

  for (const auto& stack :
       {goalStackView, chartStackView, nocturnalReadingStackView, temperatureStackView, notesRow_})
    rows_->addArrangedSubview(stack);

  auto weakSelf = weakOf(*this);
  using Header = HistoryExtendedHeaderView;
  onButtonTap(*goalEditButton, weakSelf, &Header::actionGoalEditButtonPressed);
  onButtonTap(*understandReadingButton, weakSelf, &Header::actionShowUnderstandingReading);
  onButtonTap(*selectionViewButton, weakSelf, &Header::actionChangeSelectionView);
  onButtonTap(*expandButton, weakSelf, &Header::actionExpandButton);
  onButtonTap(*nocturnalReadingButton, weakSelf, &Header::actionNocturnalButton);
  onButtonTap(*temperatureUnitToggleButton, weakSelf, &Header::actionTemperatureUnitButton);
  onButtonTap(*calenderButton, weakSelf, &Header::calendarButtonPressed);
  onButtonTap(*allNotesToggleButton, weakSelf, &Header::allNotesToggleAction);
}

void HistoryExtendedHeaderView::setupView() {
  buildContent();
  contentView_->setFrame(bounds());
  addSubview(contentView_);
  setUpButtons();
  allNotesLabel->setText(localized("bp_history_all_note"));
  allNotesToggleButton->setHidden(true);
  allNotesLabel->setHidden(true);
  selectionViewLabel->isAccessibilityElement = false;
  selectionViewButton->accessibilityLabel = localized("def_list");
  expandButton->accessibilityLabel = localized("def_expand_button_accessibility_label");
}

void HistoryExtendedHeaderView::layoutSubviews() {
  View::layoutSubviews();
  if (!rows_ || !contentView_)
    return;
  using namespace extendedheader;
  // The rows that show something: the notes row counts only while its toggle or caption shows
  // (it stays in place, last and empty, so that shown parts of it can be tapped at once).
  const bool notesShown = !allNotesToggleButton->isHidden() || !allNotesLabel->isHidden();
  std::vector<std::shared_ptr<platform::ui::View>> shown;
  for (const auto& stack : rows_->arrangedSubviews())
    if (!stack->isHidden() && (stack != notesRow_ || notesShown))
      shown.push_back(stack);
  // The shown rows keep their height and an 8-point margin above and below while the header has
  // room for them; in a lower header they share its height equally, without margins, so that
  // none is cut.
  const Rect bounds = contentView_->bounds();
  const double count = static_cast<double>(shown.size());
  const double needed = shown.empty() ? 0 : count * rowHeight + (count - 1) * rows_->spacing;
  const double margin = std::clamp((bounds.size.height - needed) / 2, 0.0, 8.0);
  const double height =
      needed <= bounds.size.height || shown.empty()
          ? rowHeight
          : std::max(0.0, (bounds.size.height - (count - 1) * rows_->spacing) / count);
  for (const auto& stack : shown)
    for (const auto& constraint : stack->constraints())
      if (constraint->firstAttribute() == platform::ui::LayoutAttribute::height)
        constraint->setConstant(height);
  const bool rightToLeft = effectiveUserInterfaceLayoutDirection() ==
                           platform::ui::UserInterfaceLayoutDirection::rightToLeft;
  goalStackView->setLayoutMargins(rightToLeft ? platform::ui::EdgeInsets{0, -kGoalLinkRoom, 0, 0}
                                              : platform::ui::EdgeInsets{0, 0, 0, -kGoalLinkRoom});
  rows_->setFrame(bounds.insetBy(16, margin));
}

void HistoryExtendedHeaderView::showSelection(bool expandHidden) {
  const std::string title = localized(expandHidden ? "def_chart" : "def_list");
  selectionViewLabel->setText(title);
  // The control takes the width of its new title; without the expand button it ends the row.
  if (auto control = std::dynamic_pointer_cast<extendedheader::SelectionControl>(
          selectionViewLabel->superview())) {
    control->endsRow = expandHidden;
    control->invalidateIntrinsicContentSize();
    control->setNeedsLayout();
  }
  selectionViewButton->accessibilityLabel = title;
  selectionViewButton->accessibilityHint = localized(
      expandHidden ? "def_chart_button_accessibility_hint" : "def_list_button_accessibility_hint");
  platform::ui::Accessibility::postLayoutChanged(selectionViewButton);
  selectionViewImageView->setImage(
      platform::ui::imageNamed(expandHidden ? "HistoryChart" : "HistoryList"));
}

void HistoryExtendedHeaderView::setUpButtons() {
  const bool list = extendedViewType == HistoryExtendedViewType::list;
  // The goal link reads "Add" until the screen shows a goal, then "Edit" (showGoal).
  goalEditButton->setAddTitle(std::string("def_add"));
  goalEditButton->setEditTitle(std::string("def_edit"));
  goalEditButton->setIsAdd(false);
  understandReadingButton->setTitle(localized("def_understanding_your_reading"));
  understandReadingButton->titleLabel()->adjustsFontSizeToFitWidth = true;
  understandReadingButton->titleLabel()->minimumScaleFactor = 0.5;
  showOnlyNocturnalReadingLabel->setText(localized("def_show_only_nocturnal_readings"));
  expandButton->setHidden(list);
  expandButton->accessibilityLabel = localized("def_expand_button_accessibility_label");
  expandButton->accessibilityHint = localized("def_expand_button_accessibility_hint");
  showSelection(expandButton->isHidden());
  calenderButton->setTitle(std::string());
}

void HistoryExtendedHeaderView::showGoal(const std::optional<std::string>& goalText) {
  goalLabel->setText(goalText.value_or(localized("def_no_goal_set_text")));
  goalEditButton->setIsAdd(!goalText);
  goalStackView->setNeedsLayout();
}

void HistoryExtendedHeaderView::setTemperatureUnit(bool fahrenheit) {
  auto selected = colorFromHexString(selectedUnitColor, 1);
  auto unselected = colorFromHexString(unselectedUnitColor, 1);
  if (themedviews::appearanceIsRightToLeft())
    std::swap(selected, unselected);
  fahrenheitLabel->setTextColor(fahrenheit ? selected : unselected);
  celsiusLabel->setTextColor(fahrenheit ? unselected : selected);
  temperatureUnitToggleButton->setSelected(fahrenheit);
}

void HistoryExtendedHeaderView::actionGoalEditButtonPressed(platform::ui::View*) {
  if (auto listener = delegate.lock())
    listener->headerDidTapEditGoal();
}

void HistoryExtendedHeaderView::actionShowUnderstandingReading(platform::ui::View*) {
  if (auto listener = delegate.lock())
    listener->headerDidTapUnderstandReading();
}

void HistoryExtendedHeaderView::actionChangeSelectionView(platform::ui::View*) {
  expandButton->setHidden(!expandButton->isHidden());
  showSelection(expandButton->isHidden());
  if (auto listener = delegate.lock())
    listener->headerDidToggleChartList();
}

void HistoryExtendedHeaderView::actionExpandButton(platform::ui::View*) {
  if (auto listener = delegate.lock())
    listener->headerDidTapExpand();
}

void HistoryExtendedHeaderView::actionNocturnalButton(platform::ui::View*) {
  nocturnalReadingButton->setSelected(!nocturnalReadingButton->isSelected());
  if (auto listener = delegate.lock())
    listener->headerDidToggleNocturnalReadings();
}

void HistoryExtendedHeaderView::actionTemperatureUnitButton(platform::ui::View*) {
  setTemperatureUnit(!temperatureUnitToggleButton->isSelected());
  if (auto listener = delegate.lock())
    listener->headerDidToggleTemperatureUnit();
}

void HistoryExtendedHeaderView::calendarButtonPressed(platform::ui::View*) {
  if (auto listener = delegate.lock())
    listener->headerDidTapCalendar();
}

void HistoryExtendedHeaderView::allNotesToggleAction(platform::ui::View* sender) {
  auto* button = dynamic_cast<platform::ui::Button*>(sender);
  if (!button)
    return;
  button->setSelected(!button->isSelected());
  if (allWeightNotesToggleActionBlock)
    allWeightNotesToggleActionBlock(button->isSelected());
}

}  // namespace vantaline
