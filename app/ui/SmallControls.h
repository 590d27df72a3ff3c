// Small controls that screens place in scenes and drive from code.
//  - CustomAddOrEditButton: offers to add until the thing exists, then to edit it: each mode shows
//    its localised title as a "#0168B5" link (underline and "Lato-Bold" 13 unless switched off)
//    and its picture; a mode without a title or picture leaves the current one.
//  - CustomRadioButton: after a layout the button is always in the selected state and its
//    picture follows isSelect ("RadioButtonSelect" or "RadioButtonUnSelect").
//  - CustomSwitch: the grey switch.
//  - CollapsibleButton, UpAndDownArrowButton, PreviousButton, NextButton: arrow pictures.
//  - CustomTapGestureRecognizer: a tap recogniser carrying one value for its handler.
//  - NonMandatoryButtonTableViewCell: the condition-name field with its add and next buttons.
// The buttons and the switch restyle on "themeChange" and stop observing when they go away.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"
#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableView.h"
#include "ui/PlatformUiForward.h"
#include "ui/ThemeObservers.h"

namespace vantaline {

class CustomAddOrEditButton : public ThemeObservingView<platform::ui::Button> {
 public:
  CustomAddOrEditButton();
  explicit CustomAddOrEditButton(platform::ui::Rect frame);

  bool isAdd() const { return isAdd_; }
  void setIsAdd(bool on);
  // Each setter shows the current mode again.
  void setAddTitle(std::optional<std::string> key);
  void setEditTitle(std::optional<std::string> key);
  void setAddNightImage(std::optional<std::string> name);
  void setAddDayImage(std::optional<std::string> name);
  void setEditNightImage(std::optional<std::string> name);
  void setEditDayImage(std::optional<std::string> name);
  void setDefaultFont(bool on);
  void setShowUnderline(bool on);
  const std::optional<std::string>& addTitle() const { return addTitle_; }
  const std::optional<std::string>& editTitle() const { return editTitle_; }

  platform::graphics::TextAttributes titleAttributes() const;
  void showAddMode();
  void showEditMode();
  void themeChangeAction() override { showCurrentMode(); }
  bool setInspectableValue(const std::string& key, const platform::Value& value) override;
  // A scene sets its properties one by one: the mode shows again once all are set.
  void awakeFromNib() override { showCurrentMode(); }

 private:
  void showCurrentMode();

  bool isAdd_ = true;
  std::optional<std::string> addTitle_, editTitle_, addNightImage_, addDayImage_, editNightImage_,
      editDayImage_;
  bool defaultFont_ = true;
  bool showUnderline_ = true;
};

class CustomRadioButton : public ThemeObservingView<platform::ui::Button>,
                          public BarButtonThemeApplying {
 public:
  CustomRadioButton();
  explicit CustomRadioButton(platform::ui::Rect frame);

  bool isSelect = false;
  void setSelect(bool on);
  void applyTheme() override;
  void themeChangeAction() override { applyTheme(); }
  void layoutSubviews() override;
};

// A choice among option views whose first subview is their radio button: every button of the group
// is cleared, then the chosen option's button is selected. Answers that button (none when the
// option holds no radio button first).
std::shared_ptr<CustomRadioButton> selectRadioOption(
    const std::vector<std::shared_ptr<CustomRadioButton>>& group,
    const std::shared_ptr<platform::ui::View>& option);

class CustomSwitch : public ThemeObservingView<platform::ui::Switch>,
                     public BarButtonThemeApplying {
 public:
  CustomSwitch();
  void applyTheme() override;
  void themeChangeAction() override { applyTheme(); }
};

// A button showing fixed pictures; `Kind` names which.
enum class ArrowButtonKind { collapsible, upAndDown, previous, next };

template <ArrowButtonKind Kind>
class ArrowImageButton : public ThemeObservingView<platform::ui::Button>,
                         public BarButtonThemeApplying {
 public:
  ArrowImageButton() : ArrowImageButton(platform::ui::Rect()) {}
  explicit ArrowImageButton(platform::ui::Rect frame);
  void applyTheme() override;
  void themeChangeAction() override { applyTheme(); }
};

class CollapsibleButton : public ArrowImageButton<ArrowButtonKind::collapsible> {
 public:
  using ArrowImageButton::ArrowImageButton;
};
class UpAndDownArrowButton : public ArrowImageButton<ArrowButtonKind::upAndDown> {
 public:
  using ArrowImageButton::ArrowImageButton;
};
class PreviousButton : public ArrowImageButton<ArrowButtonKind::previous> {
 public:
  using ArrowImageButton::ArrowImageButton;
};
class NextButton : public ArrowImageButton<ArrowButtonKind::next> {
 public:
  using ArrowImageButton::ArrowImageButton;
};

class CustomTapGestureRecognizer : public platform::ui::TapGestureRecognizer {
 public:
  using TapGestureRecognizer::TapGestureRecognizer;
  platform::Value object;
};

class NonMandatoryButtonTableViewCell : public platform::ui::TableViewCell {
 public:
  NonMandatoryButtonTableViewCell();

  // Outlets; the cell's own subviews, so holding them makes no cycle.
  std::shared_ptr<platform::ui::TextField> conditionNameTextField;
  std::shared_ptr<platform::ui::Button> addConditionButton;
  std::shared_ptr<platform::ui::Button> nextButton;

  void awakeFromNib() override;
};

}  // namespace vantaline
