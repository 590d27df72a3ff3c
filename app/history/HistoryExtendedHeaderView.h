// HistoryExtendedHeaderView: the strip of controls above the graph or list of every extended
// history screen: the goal row with its edit button, the explanation-of-readings button, the
// chart/list button, the full-screen (expand) button, the custom-range calendar button, and the
// nocturnal-only, temperature-unit and all-notes toggles. It owns no data: the screen shows the
// rows it wants, fills the goal text and hears every tap through its delegate (held weakly; every
// requirement has an empty default). The header's chart/list state is the expand button's
// visibility: a chart/list tap flips it, setUpButtons() re-derives it from extendedViewType (unset
// counts as chart). Made with create(). Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "history/HistoryTutorialManager.h"
#include "platform/ui/View.h"
#include "ui/PlatformUiForward.h"

namespace vantaline {

class CustomAddOrEditButton;
class DefaultLabel;

class HistoryExtendedHeaderViewDelegate {
 public:
  virtual ~HistoryExtendedHeaderViewDelegate() = default;
  virtual void headerDidTapEditGoal() {}
  virtual void headerDidTapUnderstandReading() {}
  // After the header flipped its own chart/list state.
  virtual void headerDidToggleChartList() {}
  virtual void headerDidTapExpand() {}
  // After the nocturnal-only toggle's selected state flipped.
  virtual void headerDidToggleNocturnalReadings() {}
  // After the unit labels were recoloured and the toggle's selected state set.
  virtual void headerDidToggleTemperatureUnit() {}
  virtual void headerDidTapCalendar() {}
};

class HistoryExtendedHeaderView : public platform::ui::View {
 public:
  // The selected and unselected colours of the temperature-unit labels.
  static constexpr const char* selectedUnitColor = "#0168B5";
  static constexpr const char* unselectedUnitColor = "#0A1F44";

  static std::shared_ptr<HistoryExtendedHeaderView> create(
      platform::ui::Rect frame = platform::ui::Rect(0, 0, 375, 140));
  explicit HistoryExtendedHeaderView(platform::ui::Rect frame);

  std::shared_ptr<platform::ui::StackView> goalStackView;
  std::shared_ptr<platform::ui::Label> goalLabel;
  std::shared_ptr<CustomAddOrEditButton> goalEditButton;
  std::shared_ptr<platform::ui::Button> understandReadingButton;
  std::shared_ptr<platform::ui::Button> selectionViewButton;
  std::shared_ptr<platform::ui::Label> selectionViewLabel;
  std::shared_ptr<platform::ui::ImageView> selectionViewImageView;
  std::shared_ptr<platform::ui::Button> expandButton;
  std::weak_ptr<HistoryExtendedHeaderViewDelegate> delegate;
  std::shared_ptr<platform::ui::StackView> chartStackView;
  std::shared_ptr<platform::ui::StackView> nocturnalReadingStackView;
  std::shared_ptr<platform::ui::Label> showOnlyNocturnalReadingLabel;
  std::shared_ptr<platform::ui::Button> nocturnalReadingButton;
  std::shared_ptr<platform::ui::StackView> temperatureStackView;
  std::shared_ptr<platform::ui::Button> temperatureUnitToggleButton;
  std::shared_ptr<platform::ui::Button> calenderButton;
  std::optional<HistoryExtendedViewType> extendedViewType;
  std::shared_ptr<platform::ui::Label> fahrenheitLabel;
  std::shared_ptr<platform::ui::Label> celsiusLabel;
  std::shared_ptr<DefaultLabel> allNotesLabel;
  std::shared_ptr<platform::ui::Button> allNotesToggleButton;
  std::function<void(bool)> allWeightNotesToggleActionBlock;

  // Builds the content, then setUpButtons(), the all-notes caption (hidden with its toggle) and
  // the accessibility texts.
  void setupView();
  // Titles, accessibility texts and the chart/list presentation that extendedViewType gives.
  void setUpButtons();
  // The goal row: the goal's text with the link that edits it, or, without a goal (none given),
  // "No goal set" with the link that adds one.
  void showGoal(const std::optional<std::string>& goalText);
  // The chosen unit's label in the selected colour, the other in the unselected one (exchanged
  // in a forced right-to-left appearance); the toggle is selected exactly for Fahrenheit.
  void setTemperatureUnit(bool fahrenheit);

  // Actions; the sender may be absent (a screen switches to the list itself after loading).
  void actionGoalEditButtonPressed(platform::ui::View* sender);
  void actionShowUnderstandingReading(platform::ui::View* sender);
  void actionChangeSelectionView(platform::ui::View* sender);
  void actionExpandButton(platform::ui::View* sender);
  void actionNocturnalButton(platform::ui::View* sender);
  void actionTemperatureUnitButton(platform::ui::View* sender);
  void calendarButtonPressed(platform::ui::View* sender);
  void allNotesToggleAction(platform::ui::View* sender);

  void layoutSubviews() override;

 private:
  void buildContent();
  // The chart/list button's texts and icon for the expand button's visibility.
  void showSelection(bool expandHidden);
  std::shared_ptr<platform::ui::View> contentView_;
  std::shared_ptr<platform::ui::StackView> rows_;
  std::shared_ptr<platform::ui::StackView> notesRow_;
};

}  // namespace vantaline
