// ProfileEventsListTableViewCell: one row of the profile's events list: the event's note and time,
// and the button that adds or edits the note in a pop-up (at most 100 characters). A saved note
// goes through the row's view model, then updateNoteActionBlock runs. A row without a view model
// shows nothing and opens no pop-up. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "account/EventsListCellViewModel.h"
#include "platform/ui/SwipeTableViewCell.h"

namespace platform::ui {
class Button;
class Label;
class LayoutConstraint;
}  // namespace platform::ui

namespace vantaline {

class DashboardAddNotesView;

class ProfileEventsListTableViewCell : public platform::ui::SwipeTableViewCell {
 public:
  static constexpr double dahsedViewPadding = 40;
  static constexpr int noteCharactersLimit = 100;

  ProfileEventsListTableViewCell();

  // The height of a row of that note (none: empty) at the row's width: the whole note shows.
  static double rowHeight(const std::string& note, double rowWidth);

  std::shared_ptr<platform::ui::View> dashedView;
  std::shared_ptr<platform::ui::Label> noteValueLabel;
  std::shared_ptr<platform::ui::Label> dateLabel;
  std::shared_ptr<platform::ui::Button> addNoteImageButton;
  std::shared_ptr<platform::ui::View> notesContentView;
  std::shared_ptr<platform::ui::Button> addNoteButton;
  std::shared_ptr<platform::ui::LayoutConstraint> dashedViewTopConstraint;
  std::function<void()> updateNoteActionBlock;
  std::shared_ptr<EventsListCellViewModel> viewModel;

  // Fills the row from its view model (and wires the add-note button once).
  void configure();
  // The add-note button's action: the pop-up with the current note. Answers it (nullptr without
  // a view model).
  std::shared_ptr<DashboardAddNotesView> addNoteButtonAction();
  void layoutSubviews() override;
  void awakeFromNib() override;

 private:
  // The height of the note's whole text within the width, at least a line; 0 without a note.
  static double noteHeight(const platform::ui::Label& note, double width);
  bool addNoteButtonWired_ = false;
};

}  // namespace vantaline
