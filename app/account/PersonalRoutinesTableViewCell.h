// PersonalRoutinesTableViewCell: one routine question with its picture, its localised title and a
// Yes/No control. A tap writes the answer into the item at once (1 yes, 2 no) and then tells the
// delegate, when there is one. Loaded from the nib "PersonalRoutinesTableViewCell". Main thread
// only.
#pragma once

#include <memory>

#include "data/RoutineItem.h"
#include "platform/ui/TableView.h"

namespace platform::ui {
class ImageView;
class Label;
}  // namespace platform::ui

namespace vantaline {

class CustomSegmentedControl;

class PersonalRoutinesTableViewCellDelegate {
 public:
  virtual ~PersonalRoutinesTableViewCellDelegate() = default;
  // The answer changed; the control's tag is the row.
  virtual void routineSegmentChanged(CustomSegmentedControl& control) = 0;
};

class PersonalRoutinesTableViewCell : public platform::ui::TableViewCell {
 public:
  static constexpr const char* reuseIdentifier = "PersonalRoutinesTableViewCell";

  PersonalRoutinesTableViewCell();

  std::shared_ptr<platform::ui::ImageView> routineImageView;
  std::shared_ptr<platform::ui::Label> routineTitleLabel;
  std::shared_ptr<CustomSegmentedControl> routineControlSegment;
  std::shared_ptr<platform::ui::View> dashedLine;
  std::shared_ptr<RoutineItem> routineItem;
  std::weak_ptr<PersonalRoutinesTableViewCellDelegate> delegate;

  void awakeFromNib() override;
  // Shows the item (or nothing without one).
  void configure();
  // The control's value-changed action.
  void routineSegmentValueChanged(CustomSegmentedControl& control);
};

}  // namespace vantaline
