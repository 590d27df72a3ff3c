// HistoryAddNotesViewController: the modal editor of one stored reading's notes, a blood-pressure
// reading (tile 101) or a weight reading (tile 107). Notes hold at most 200 user-perceived
// characters; a counter shows "n/200"; Save is enabled only when the text differs from the stored
// notes and fits. Saving trims the text, writes it in one silent write that marks the reading for
// upload, starts the upload, closes the editor and calls the presenter back. A write that fails
// keeps the editor and its text and shows "def_something_went_wrong"; nothing is uploaded.
// HistoryAddNotesViewModel holds the weight path. Main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "data/Weight.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/TextView.h"
#include "screen/BaseViewController.h"
#include "ui/PlatformUiForward.h"

namespace vantaline {

class HistoryAddNotesViewController;

class HistoryAddNotesViewModel {
 public:
  // The weight reading with the notes, marked for upload, in one silent write; none when the
  // write fails.
  std::optional<Weight> updateWeightNotes(const Weight& reading,
                                          const std::string& text,
                                          platform::db::Database& database) const;
  // Opens the default database, writes, records the analytics action, starts the [weight] POST
  // upload and finishes the editor on the main queue; false (nothing further) when the database
  // does not open or the write fails.
  bool saveWeightNotes(const Weight& reading,
                       const std::string& text,
                       const std::weak_ptr<HistoryAddNotesViewController>& editor) const;
};

class HistoryAddNotesViewController : public BaseViewController,
                                      public platform::ui::TextViewDelegate {
 public:
  static constexpr int notesLimit = 200;
  static constexpr int bloodPressureTile = 101;
  static constexpr int weightTile = 107;

  // The blood-pressure reading in edit: its start (the record's key) and its stored notes.
  struct NotesReading {
    int64_t startDate = 0;
    std::string notes;
  };

  HistoryAddNotesViewController();

  std::shared_ptr<platform::ui::LayoutConstraint> bottomButtonConstraints;
  std::shared_ptr<platform::ui::TextView> textView;
  std::shared_ptr<platform::ui::Label> lettersCountLabel;
  std::shared_ptr<platform::ui::Button> saveButton;

  std::optional<NotesReading> reading;
  std::function<void()> saveNotesActionBlock;
  std::function<void()> saveWeightNotesActionBlock;
  std::optional<Weight> weightReading;
  int currentTileIndex = 0;
  HistoryAddNotesViewModel viewModel;

  void viewDidLoad() override;
  void viewDidAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void cancelButtonAction();
  void saveNotes();
  // Ends editing (the keyboard closes).
  void touchesBegan();

  bool shouldChangeTextIn(platform::ui::TextView& view,
                          platform::ui::TextRange range,
                          const std::string& replacement) override;
  void textViewDidChange(platform::ui::TextView& view) override;

  // Stops the overlay, dismisses the editor, then calls the callback of the record's kind.
  void finishSaving(bool weight);
  // The save failed: the overlay ends, the editor and its text stay, the user is told.
  void saveFailed();

 private:
  std::string storedNotes() const;
  void setSaveEnabled(bool enabled);
  void updateCounter();
  platform::NotificationCenter::Token keyboardShow_;
  platform::NotificationCenter::Token keyboardHide_;
  bool focusPending_ = false;
};

}  // namespace vantaline
