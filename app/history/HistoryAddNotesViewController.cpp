/*
 * Runs the editor for the note of one blood pressure or weight reading. The stored note is the
 * yardstick throughout: it fills the text view, picks the title, and each edit is compared with it
 * to decide whether the edit is allowed and Save is enabled. Saving trims the text, writes it to
 * the store of the current tile and then closes the editor through the main queue. Background
 * steps hold the editor weakly, so one that is already gone is simply skipped.
 */
#include "history/HistoryAddNotesViewController.h"

#include <array>
#include <string_view>

#include "base/AnalyticsEvents.h"
#include "history/HistoryNotesServices.h"
#include "platform/db/Database.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/Graphemes.h"
#include "platform/ui/ActivityIndicatorOverlay.h"
#include "platform/ui/Button.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/NavigationItem.h"
#include "ui/ColorHelpers.h"
#include "ui/ControlActions.h"
#include "ui/Localization.h"
#include "ui/RequiredOutlet.h"
#include "ui/WQFonts.h"
#include "user/UserProfileManager.h"

namespace vantaline {

namespace addnotes {

// The whitespace and line breaks a save trims from both ends (UTF-8).
constexpr std::array<std::string_view, 12> kBlanks{
    " ",        "\t",       "\n",           "\r",           "\v",           "\f",
    "\xC2\x85", "\xC2\xA0", "\xE2\x80\xA8", "\xE2\x80\xA9", "\xE3\x80\x80", "\xE2\x80\x8B"};

// Returns the byte length of the blank that starts at the position or, going backwards, ends just
// before it; 0 means none. The length matters because some blanks take two or three bytes in UTF-8
// and must be removed whole.
size_t blankAt(std::string_view text, size_t at, bool backwards) {
  for (std::string_view blank : kBlanks) {
    if (backwards ? text.substr(0, at).ends_with(blank) : text.substr(at).starts_with(blank))
      return blank.size();
  }
  return 0;
}

// Moves both ends inward one blank at a time: " a\n" goes from 0..3 to 1..2 and gives "a". Blanks
// inside the text stay. A text of blanks alone is used up by the first loop, and the result is
// empty.
std::string trimmed(const std::string& text) {
  size_t start = 0;
  size_t end = text.size();
  while (start < end)
    if (size_t n = blankAt(text, start, false); n)
      start += n;
    else
      break;
  while (end > start)
    if (size_t n = blankAt(text, end, true); n)
      end -= n;
    else
      break;
  return text.substr(start, end - start);
}

// Counts characters as the user sees them, so an emoji built from several code points uses up one
// of the limit, not several.
int64_t characterCount(const std::string& text) {
  return static_cast<int64_t>(platform::graphemeCount(text));
}

// Queues the closing step on the main queue, whatever thread the caller is on. An editor released
// in the meantime gets no call.
void finishOnMain(const std::weak_ptr<HistoryAddNotesViewController>& editor, bool weight) {
  platform::DispatchQueue::main()->async([editor, weight] {
    if (auto self = editor.lock())
      self->finishSaving(weight);
  });
}

}  // namespace addnotes

// ---- HistoryAddNotesViewModel ----

std::optional<Weight> HistoryAddNotesViewModel::updateWeightNotes(
    const Weight& reading,
    const std::string& text,
    platform::db::Database& database) const {
  // Works on a copy, so the caller's reading keeps its old note when the write fails.
  Weight updated = reading;
  bool noted = false;
  // Two things can fail separately: the write itself and the note update inside it. Both must
  // succeed before the updated copy is returned.
  auto written = database.write([&] { noted = updated.updateNotes(text, database); }, false);
  if (!written || !noted)
    return std::nullopt;
  return updated;
}

// The local write comes first; if it or opening the database fails, nothing is tracked or synced
// and false leaves the error message to the caller. On success the sync is started and the closing
// step queued without waiting for the sync's outcome.
bool HistoryAddNotesViewModel::saveWeightNotes(
    const Weight& reading,
    const std::string& text,
    const std::weak_ptr<HistoryAddNotesViewController>& editor) const {
  auto database = platform::db::Database::open();
  if (!database || !updateWeightNotes(reading, text, **database))
    return false;
  analyticsEvents().trackAction("HISTORY_WEIGHT_EDIT_ADD_NOTES_ACTION", "HISTORY_WEIGHT");
  HistoryNotesServices::shared()->syncVitalData({VitalDataCategory::weight}, "POST");
  addnotes::finishOnMain(editor, true);
  return true;
}

// ---- HistoryAddNotesViewController ----

HistoryAddNotesViewController::HistoryAddNotesViewController() {
  declareOutlet("bottomButtonConstraints", bottomButtonConstraints);
  declareOutlet("textView", textView);
  declareOutlet("lettersCountLabel", lettersCountLabel);
  declareOutlet("saveButton", saveButton);
  declareAction("saveNotes:", [this](platform::Object*) { saveNotes(); });
  declareAction("cancelButtonAction", [this](platform::Object*) { cancelButtonAction(); });
}

// Every tile other than blood pressure reads the weight reading. A missing reading counts as an
// empty note.
std::string HistoryAddNotesViewController::storedNotes() const {
  if (currentTileIndex == bloodPressureTile)
    return reading ? reading->notes : std::string();
  return weightReading ? weightReading->notes() : std::string();
}

void HistoryAddNotesViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  auto& text = requiredOutlet(textView, "HistoryAddNotesViewController", "textView");
  auto& save = requiredOutlet(saveButton, "HistoryAddNotesViewController", "saveButton");
  // Other tiles get neither a text nor a title here. An empty stored note gives the title for
  // adding, any other the one for editing.
  if (currentTileIndex == weightTile || currentTileIndex == bloodPressureTile) {
    const std::string notes = storedNotes();
    text.setText(notes);
    navigationItem().title = localized(notes.empty() ? "bp_add_note_title" : "def_edit_note");
  }
  save.setTitle(localized("def_save"));

  // The button, tap and keyboard handlers hold the editor weakly; the cancel item belongs to the
  // editor's own navigation item, so a strong reference would keep both alive.
  auto weak = weakOf(*this);
  auto cancel = std::make_shared<platform::ui::BarButtonItem>(localized("def_cancel"),
                                                              [weak](platform::ui::BarButtonItem&) {
                                                                if (auto self = weak.lock())
                                                                  self->cancelButtonAction();
                                                              });
  cancel->style = platform::ui::BarButtonItemStyle::plain;
  cancel->titleTextAttributes[platform::ui::ControlState::normal] =
      platform::graphics::TextAttributes(fontNamed("Lato-Regular", 15),
                                         colorFromHexString("#0A1F44", 1));
  cancel->titleTextAttributes[platform::ui::ControlState::highlighted] =
      platform::graphics::TextAttributes(fontNamed("Lato-Regular", 15));
  navigationItem().setRightBarButtonItem(cancel);

  platform::ui::LayoutConstraint::create(
      textView, platform::ui::LayoutAttribute::top, platform::ui::LayoutRelation::equal, view(),
      platform::ui::LayoutAttribute::top, 1, view()->safeAreaInsets().top + 18)
      ->setActive(true);

  text.setDelegate(std::static_pointer_cast<platform::ui::TextViewDelegate>(
      std::static_pointer_cast<HistoryAddNotesViewController>(shared_from_this())));
  onButtonTap(save, weak, &HistoryAddNotesViewController::saveNotes, "saveNotes:");
  // Before the screen is on a window the focus waits for its appearance.
  focusPending_ = !text.becomeFirstResponder();
  // No edit has happened yet, so the counter needs this first call, and Save starts disabled
  // because the text equals the stored note.
  updateCounter();
  setSaveEnabled(false);

  auto& center = platform::NotificationCenter::defaultCenter();
  keyboardShow_ = center.addObserver(
      platform::ui::keyboardWillShowNotification, platform::Value(),
      platform::DispatchQueue::main(), [weak](const platform::Notification& notification) {
        auto self = weak.lock();
        if (!self || !self->bottomButtonConstraints)
          return;
        // Takes the frame the keyboard will have at the end of its animation and lifts the bottom
        // buttons by its height.
        if (auto frame = platform::ui::keyboardFrame(notification.userInfo,
                                                     platform::ui::keyboardFrameEndUserInfoKey))
          self->bottomButtonConstraints->setConstant(frame->size.height);
      });
  // Puts the buttons back to their resting distance of 20 points from the bottom.
  keyboardHide_ =
      center.addObserver(platform::ui::keyboardWillHideNotification, platform::Value(),
                         platform::DispatchQueue::main(), [weak](const platform::Notification&) {
                           if (auto self = weak.lock(); self && self->bottomButtonConstraints)
                             self->bottomButtonConstraints->setConstant(20);
                         });
}

void HistoryAddNotesViewController::viewDidAppear(bool animated) {
  BaseViewController::viewDidAppear(animated);
  // Retries the focus only while it is still owed, so a later appearance does not bring the
  // keyboard up again after it was granted.
  if (focusPending_ && textView)
    focusPending_ = !textView->becomeFirstResponder();
}

void HistoryAddNotesViewController::viewWillDisappear(bool animated) {
  BaseViewController::viewWillDisappear(animated);
  auto& center = platform::NotificationCenter::defaultCenter();
  if (keyboardShow_)
    center.removeObserver(keyboardShow_);
  if (keyboardHide_)
    center.removeObserver(keyboardHide_);
  // Clearing the tokens makes a second disappearance find nothing to remove.
  keyboardShow_.reset();
  keyboardHide_.reset();
}

// Closes without running either save callback, so the typed text is dropped.
void HistoryAddNotesViewController::cancelButtonAction() {
  dismiss(true);
}

void HistoryAddNotesViewController::touchesBegan() {
  view()->endEditing(true);
}

void HistoryAddNotesViewController::setSaveEnabled(bool enabled) {
  if (!saveButton)
    return;
  saveButton->setEnabled(enabled);
  saveButton->setAlpha(enabled ? 1.0 : 0.5);
}

// Counts the text as typed, before trimming, as the limit check does; the saved note can be
// shorter.
void HistoryAddNotesViewController::updateCounter() {
  if (lettersCountLabel && textView)
    lettersCountLabel->setText(std::to_string(addnotes::characterCount(textView->text())) + "/" +
                               std::to_string(notesLimit));
}

// Builds the text as it would be after the edit and judges that, since the view still holds the
// old one. Returning false refuses the edit; returning true also sets the state of Save.
bool HistoryAddNotesViewController::shouldChangeTextIn(platform::ui::TextView& view,
                                                       platform::ui::TextRange range,
                                                       const std::string& replacement) {
  std::string next = view.text();
  // The range is measured in bytes of the text. The length is compared with what remains after the
  // location, which avoids a sum that could overflow: 5 bytes with location 3 and length 3 are
  // refused, because only 2 remain.
  if (range.location > next.size() || range.length > next.size() - range.location)
    return false;
  next.replace(range.location, range.length, replacement);
  const std::string stored = storedNotes();
  // Typing back to the stored note disables Save again. The comparison is exact, so an added
  // trailing blank counts as a change.
  if (next == stored) {
    setSaveEnabled(false);
    return true;
  }
  const int64_t n = addnotes::characterCount(next);
  const int64_t o = addnotes::characterCount(stored);
  // A note that was within the limit may not grow past it, so the edit is refused outright.
  if (o <= notesLimit && n > notesLimit)
    return false;
  // A stored note already over the limit must stay editable, or it could never be shortened. With
  // a limit of 100 and 120 stored, cutting to 110 is accepted with Save disabled; at 100 Save
  // becomes enabled.
  if (o > notesLimit && n > notesLimit) {
    setSaveEnabled(false);
    return true;
  }
  // Also reached when a stored note is cleared completely, so an empty text can be saved to remove
  // it.
  setSaveEnabled(true);
  return true;
}

// The counter is updated here and not in shouldChangeTextIn, because only now does the view hold
// the new text.
void HistoryAddNotesViewController::textViewDidChange(platform::ui::TextView&) {
  updateCounter();
}

// Shows the loading indicator before any work; finishSaving and saveFailed are the two ends that
// hide it, so each path has to lead to one of them.
void HistoryAddNotesViewController::saveNotes() {
  startLoadingIndicator();
  const std::string text = addnotes::trimmed(textView ? textView->text() : std::string());
  auto weak = weakOf(*this);
  if (currentTileIndex == weightTile) {
    // On success saveWeightNotes has already queued the closing step, so only failure is handled
    // here.
    if (!weightReading || !viewModel.saveWeightNotes(*weightReading, text, weak))
      saveFailed();
    return;
  }
  if (!reading) {
    saveFailed();
    return;
  }
  auto services = HistoryNotesServices::shared();
  // The reading is found by its start date. The local write must succeed before anything is
  // tracked or uploaded.
  if (!services->updateBloodPressureNotes(reading->startDate, text)) {
    saveFailed();
    return;
  }
  analyticsEvents().trackAction("HISTORY_BP_EDIT_ADD_POPUP_ACTION", "HISTORY_BP");
  // With the cloud feature on, the editor stays open until the upload reports back. That report
  // carries no result, so the editor closes the same way however the upload went.
  if (UserProfileManager::isCloudFeatureEnabled())
    services->uploadBloodPressure([weak] { addnotes::finishOnMain(weak, false); });
  else
    addnotes::finishOnMain(weak, false);
}

// The callback is copied before the dismissal, so the completion does not need the editor to be
// alive. It runs after the editor has gone, which lets it change the screen below.
void HistoryAddNotesViewController::finishSaving(bool weight) {
  platform::ui::ActivityIndicatorOverlay::hide(view());
  auto callback = weight ? saveWeightNotesActionBlock : saveNotesActionBlock;
  dismiss(true, [callback] {
    if (callback)
      callback();
  });
}

// Leaves the editor open with its text, so the user can try again.
void HistoryAddNotesViewController::saveFailed() {
  platform::ui::ActivityIndicatorOverlay::hide(view());
  showAlert(localized("def_something_went_wrong"));
}

}  // namespace vantaline
