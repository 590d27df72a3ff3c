// TimeSelectionView: a pop-up time wheel. Its locale follows the user's 12/24-hour choice, the
// active watch's setting before the phone's clock ("fr_FR" for a 24-hour wheel, "en_US_POSIX" for
// one with AM and PM; the wheel keeps its own while the watch's setting is unknown). maximumDate
// caps the selectable time (owners set it to now when the reading's day is today); time shows a
// time on the wheel (absent leaves the wheel as it is). Each change of the wheel goes to the
// delegate, held strongly. Made with create(). Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/foundation/Date.h"
#include "platform/ui/MessagePresenter.h"
#include "ui/PlatformUiForward.h"

namespace vantaline {

class TimeSelectionView;

class TimeSelectionViewDelegate {
 public:
  virtual ~TimeSelectionViewDelegate() = default;
  virtual void timeSelectionView(TimeSelectionView& view, platform::Date didSelect) = 0;
};

class TimeSelectionView : public platform::ui::MessageView {
 public:
  // Builds and configures the view: use instead of make_shared.
  static std::shared_ptr<TimeSelectionView> create();
  TimeSelectionView();

  // Sets the wheel's locale from the 12/24-hour choice and wires the wheel's changes to
  // valueChanged().
  void configure();

  std::shared_ptr<platform::ui::DatePicker> timePicker;
  std::shared_ptr<platform::ui::View> pickerHolderView;
  std::shared_ptr<TimeSelectionViewDelegate> delegate;
  // The wheel alone.
  std::vector<std::weak_ptr<platform::ui::View>> accessibilityElements;

  const std::optional<platform::Date>& maximumDate() const { return maximumDate_; }
  void setMaximumDate(std::optional<platform::Date> date);
  const std::optional<platform::Date>& time() const { return time_; }
  void setTime(std::optional<platform::Date> date);

  // Actions.
  void valueChanged();
  void backgroundAction();

  void awakeFromNib() override;
  void layoutSubviews() override;

 private:
  std::optional<platform::Date> maximumDate_;
  std::optional<platform::Date> time_;
};

}  // namespace vantaline
