/*
 * Draws one row of the event list: a time, an optional note under it, a link to add or change the
 * note, and a dashed line at the bottom. configure copies the view model's texts into the views,
 * and layoutSubviews then places them by hand from the row's width and whether there is a note.
 * rowHeight works out the same arrangement without a cell, so the two must change together.
 * Tapping the link opens a popup whose answer goes back through the view model, after which
 * updateNoteActionBlock tells the owner.
 */
#include "account/ProfileEventsListTableViewCell.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "analytics/WQAnalytics.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/Screen.h"
#include "ui/ColorHelpers.h"
#include "ui/DashboardAddNotesView.h"
#include "ui/Localization.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"

namespace vantaline {

namespace profileevents {

constexpr const char* kProfileEventsScreen = "PROFILE_EVENTS";
// The row's texts start where the screen's day headings do.
constexpr double kProfileEventsRowInset = 23;
// Under the time (10 to 30) the note starts at 34, at least one line high; the note link follows
// 4 under it (at 34 without a note), and the row ends 12 (10 without a note) under the link.
constexpr double kNoteTop = 34;
constexpr double kNoteLine = 20;
constexpr double kNoteStep = 4;
constexpr double kLinkHeight = 20;
constexpr double kBottomWithNote = 12;
constexpr double kBottomWithoutNote = 10;

}  // namespace profileevents

ProfileEventsListTableViewCell::ProfileEventsListTableViewCell() {
  dashedView = std::make_shared<platform::ui::View>(
      platform::ui::Rect(profileevents::kProfileEventsRowInset, 0, 280, 1));
  noteValueLabel = std::make_shared<platform::ui::Label>();
  // Zero lines means no limit, so a long note wraps in full. Font and line count must match the
  // measuring label in rowHeight, or rows come out too short or too tall for their note.
  noteValueLabel->setNumberOfLines(0);
  noteValueLabel->setFont(fontNamed("Lato-Regular", 14));
  noteValueLabel->setTextColor(colorFromHexString("#0A1F44", 1));
  dateLabel = std::make_shared<platform::ui::Label>();
  dateLabel->setFont(fontNamed("Lato-Bold", 15));
  dateLabel->setTextColor(colorFromHexString("#0A1F44", 1));
  addNoteImageButton = std::make_shared<platform::ui::Button>();
  notesContentView = std::make_shared<platform::ui::View>();
  addNoteButton = std::make_shared<platform::ui::Button>();
  addNoteButton->contentHorizontalAlignment = platform::ui::ContentHorizontalAlignment::left;
  dashedViewTopConstraint =
      platform::ui::LayoutConstraint::constant(dashedView, platform::ui::LayoutAttribute::top, 0);
  for (const auto& view : std::initializer_list<std::shared_ptr<platform::ui::View>>{
           dashedView, dateLabel, notesContentView, addNoteImageButton, addNoteButton})
    contentView()->addSubview(view);
  // The note sits inside its container, so hiding the container hides it too, and its frame is
  // relative to the container.
  notesContentView->addSubview(noteValueLabel);
}

void ProfileEventsListTableViewCell::awakeFromNib() {
  SwipeTableViewCell::awakeFromNib();
}

// An empty note takes no space. Otherwise the text is measured at the given width with unlimited
// height and rounded up, so a measured 33.6 gives 34, while 16.8 gives the 20 minimum.
double ProfileEventsListTableViewCell::noteHeight(const platform::ui::Label& note, double width) {
  if (note.text().empty())
    return 0;
  return std::max(profileevents::kNoteLine,
                  std::ceil(note.sizeThatFits({width, std::numeric_limits<double>::max()}).height));
}

// Without a note the row is 34 + 20 + 10 = 64 high. With a note measured at 34 it is 34 + 34 + 4 +
// 20 + 12 = 104.
double ProfileEventsListTableViewCell::rowHeight(const std::string& note, double rowWidth) {
  if (note.empty())
    return profileevents::kNoteTop + profileevents::kLinkHeight + profileevents::kBottomWithoutNote;
  platform::ui::Label label;
  label.setNumberOfLines(0);
  label.setFont(fontNamed("Lato-Regular", 14));
  label.setText(note);
  return profileevents::kNoteTop + noteHeight(label, std::max(0.0, rowWidth - dahsedViewPadding)) +
         profileevents::kNoteStep + profileevents::kLinkHeight + profileevents::kBottomWithNote;
}

void ProfileEventsListTableViewCell::layoutSubviews() {
  SwipeTableViewCell::layoutSubviews();
  // The time, then the whole note (when there is one) and the note link under it; the dashed
  // line closes the row.
  const platform::ui::Size size = bounds().size;
  // Clamped because a row narrower than the padding would otherwise give a negative width.
  // rowHeight subtracts the same padding, so both wrap the note alike.
  const double inner = std::max(0.0, size.width - dahsedViewPadding);
  const bool hasNote = !noteValueLabel->text().empty();
  const double x = profileevents::kProfileEventsRowInset;
  const double note = noteHeight(*noteValueLabel, inner);
  dateLabel->setFrame({x, 10, inner, 20});
  notesContentView->setHidden(!hasNote);
  notesContentView->setFrame({x, profileevents::kNoteTop, inner, note});
  noteValueLabel->setFrame({0, 0, inner, note});
  // With a note 34 high the link starts at 34 + 34 + 4 = 72; without one it moves up to 34, the
  // note's place.
  addNoteButton->setFrame({x,
                           hasNote ? profileevents::kNoteTop + note + profileevents::kNoteStep
                                   : profileevents::kNoteTop,
                           inner, profileevents::kLinkHeight});
  platform::ui::Rect frame = dashedView->frame();
  frame.origin.y = std::max(0.0, size.height - 1);
  frame.size.width = inner;
  dashedView->setFrame(frame);
  // Drawn after the frame is set, so that it works from the current width.
  drawDashedLine(*dashedView, colorFromHexString("#E5EFF7", 1), false);
}

void ProfileEventsListTableViewCell::configure() {
  // configure may run many times on one cell, and the flag keeps a single tap from firing several
  // handlers. The wiring can't move to the constructor, where shared_from_this isn't usable yet.
  // The weak pointer keeps the button's handler from holding its own cell alive.
  if (!addNoteButtonWired_) {
    addNoteButtonWired_ = true;
    std::weak_ptr<ProfileEventsListTableViewCell> weak =
        std::static_pointer_cast<ProfileEventsListTableViewCell>(shared_from_this());
    addNoteButton->addTarget(
        platform::ui::ControlEvent::touchUpInside,
        [weak](platform::ui::Control&) {
          if (auto self = weak.lock())
            self->addNoteButtonAction();
        },
        "addNoteButton:");
  }
  // Without a view model the texts already shown stay as they are, but the link is wired by then.
  if (!viewModel)
    return;
  noteValueLabel->setText(viewModel->notesText);
  dateLabel->setText(viewModel->notesTimeText);
  const bool hasNote = !viewModel->notesText.empty();
  addNoteImageButton->setSelected(hasNote);
  addNoteButton->setAttributedTitle(viewModel->notesButtonTitle());
  dashedViewTopConstraint->setConstant(hasNote ? 20 : 0);
}

// Returns the popup it has shown, or null when there is no view model to edit.
std::shared_ptr<DashboardAddNotesView> ProfileEventsListTableViewCell::addNoteButtonAction() {
  if (!viewModel)
    return nullptr;
  WQAnalytics::shared().trackAction("PROFILE_EVENT_ADD_NOTE_ACTION",
                                    profileevents::kProfileEventsScreen, {});
  auto popup = std::make_shared<DashboardAddNotesView>();
  popup->titleTextLabel->setText(localized("def_add_note"));
  // Rotation is turned off on phones only.
  popup->popupConfig.shouldAutorotate =
      platform::ui::Screen::main().userInterfaceIdiom() != platform::ui::UserInterfaceIdiom::phone;
  popup->noteText = viewModel->notesText;
  popup->noteCharactersLimit = noteCharactersLimit;
  // Comes after the text and the limit are set, so the refresh sees both.
  popup->refreshNoteText();
  popup->positiveButton->setTitle(localized("def_add"));
  popup->destructiveButton->setTitle(localized("def_cancel"));
  std::weak_ptr<ProfileEventsListTableViewCell> weak =
      std::static_pointer_cast<ProfileEventsListTableViewCell>(shared_from_this());
  popup->didAddNotes = [weak](const std::string& text) {
    auto self = weak.lock();
    // The popup can outlive the cell or its view model, so both are checked again when the text
    // arrives.
    if (!self || !self->viewModel)
      return;
    WQAnalytics::shared().trackAction("PROFILE_EVENT_ADD_NOTE_POP_UP_ACTION",
                                      profileevents::kProfileEventsScreen, {});
    self->viewModel->notesText = text;
    self->viewModel->saveNotes();
    // Called after the new text is stored and saveNotes has run. The cell's own label isn't
    // changed here, so showing the new note takes another configure, and its row height may differ
    // too.
    if (self->updateNoteActionBlock)
      self->updateNoteActionBlock();
  };
  platform::ui::MessagePresenter::shared().show(popup, popup->popupConfig);
  return popup;
}

}  // namespace vantaline
