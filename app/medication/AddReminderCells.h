// The add-reminder form's own rows: AddReminderTitleTableViewCell (a numbered question, with a
// yes/no switch for the end-date question), AddToMyListButtonTableViewCell (add or update, and
// delete while editing) and AddReminderPhysicianCell (the physician or facility name). A row lays
// out and styles its controls; its host sets texts and actions. Main thread only.
#pragma once

#include <functional>
#include <memory>

#include "platform/ui/TableView.h"
#include "ui/PlatformUiForward.h"

namespace vantaline {

class AddReminderTitleTableViewCell : public platform::ui::TableViewCell {
 public:
  static constexpr const char* reuseIdentifier = "AddReminderTitleTableViewCell";
  static constexpr double headingTrailing = 30, headingTrailingWithSwitch = 170;
  AddReminderTitleTableViewCell();

  // The heading's distance from the trailing edge.
  double headingLabelTrailingConstraint = headingTrailing;
  std::shared_ptr<platform::ui::View> switchView;
  std::shared_ptr<platform::ui::Switch> endDateSwitch;
  std::shared_ptr<platform::ui::Label> headingLabel;
  std::shared_ptr<platform::ui::Label> switchNoLabel;
  std::shared_ptr<platform::ui::Label> switchYesLabel;
  std::function<void(AddReminderTitleTableViewCell&, platform::ui::Switch&)>
      endDateSwitchActionBlock;

  void endDateSwitchAction();
  void layoutSubviews() override;

 private:
  bool wired_ = false;
};

class AddToMyListButtonTableViewCell : public platform::ui::TableViewCell {
 public:
  static constexpr const char* reuseIdentifier = "AddToMyListButtonTableViewCell";
  AddToMyListButtonTableViewCell();
  std::shared_ptr<platform::ui::Button> addToMylistButton;
  std::shared_ptr<platform::ui::Button> deleteReminderButton;
  void layoutSubviews() override;
};

class AddReminderPhysicianCell : public platform::ui::TableViewCell {
 public:
  static constexpr const char* reuseIdentifier = "AddReminderPhysicianCell";
  AddReminderPhysicianCell();
  std::shared_ptr<platform::ui::TextField> physicianNameTextfield;
  std::shared_ptr<platform::ui::Label> titleLabel;
  void layoutSubviews() override;
};

void registerAddReminderCells(platform::ui::TableView& table);

}  // namespace vantaline
