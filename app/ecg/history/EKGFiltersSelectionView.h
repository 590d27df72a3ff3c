// EKGFiltersSelectionView: the bar above the ECG history list that shows the chosen filter (a
// caption and the option's title) and, when tapped, a picker of the bundle's filter options
// ("EKGFilterOptions"). The chosen option goes to the delegate first, then becomes the bar's own.
// The picker selects the row holding the chosen option (the first row when none is chosen or it
// is no longer listed). The parts are the nib "EKGFiltersSelectionView"'s; the bar places them
// itself, from the leading side: the caption, then the box, its text from its leading end and
// its arrow at its trailing end (right to left, the caption at the right and the arrow at the
// box's left end). Main thread.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "ecg/EKGDataManager.h"
#include "platform/ui/View.h"
#include "ui/CustomDropDownPickerView.h"

namespace platform::ui {
class Button;
class ClassRegistry;
class ImageView;
class Label;
}  // namespace platform::ui

namespace vantaline {

class EKGFiltersSelectionView;

class EKGFiltersSelectionViewDelegate {
 public:
  virtual ~EKGFiltersSelectionViewDelegate() = default;
  virtual void filterSelectionViewDidSelect(EKGFiltersSelectionView& view,
                                            const EKGFilterOption& option) = 0;
};

class EKGFiltersSelectionView : public platform::ui::View {
 public:
  static constexpr const char* nibName = "EKGFiltersSelectionView";
  static constexpr const char* borderColorHex = "#B2BECB";

  explicit EKGFiltersSelectionView(platform::ui::Rect frame = platform::ui::Rect(0, 0, 375, 44));

  std::shared_ptr<platform::ui::Label> filterLabel;
  std::shared_ptr<platform::ui::Button> filterButton;
  std::shared_ptr<platform::ui::ImageView> filterBackgroundImageView;
  // The arrow at the box's trailing end that shows it opens a list.
  std::shared_ptr<platform::ui::ImageView> filterArrowImageView;
  std::shared_ptr<platform::ui::Label> filterByLabel;
  std::optional<EKGFilterOption> selectedFilterOption;
  double customSelectionViewHeight = 280;
  std::weak_ptr<EKGFiltersSelectionViewDelegate> delegate;
  std::vector<EKGFilterOption> filterOptions;

  // Opens the picker of the options; answers it (none without options to show).
  std::shared_ptr<CustomDropDownPickerView> filterDropdownAction();
  // A row's text reported by the picker: the first option of that title, if any.
  void pickerView(const std::string& didChangeValue);
  // The picker row of the chosen option: its position in the list, 0 when none.
  int selectedRow() const;

  void layoutSubviews() override;

 private:
  class PickerReceiver;
  void setUpContent();
  // The nib's view that holds the parts.
  std::weak_ptr<platform::ui::View> content_;
};

void registerEKGFiltersSelectionViewClass(platform::ui::ClassRegistry& registry);

}  // namespace vantaline
