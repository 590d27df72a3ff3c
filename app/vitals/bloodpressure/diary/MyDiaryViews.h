// The three content views of the diary: MyDiaryNotesView (the note with its character counter,
// "count/200"; every edit is first put to its delegate with the text it would make, and refused
// without a delegate), SymptomsView (the symptoms of its own SymptomsViewModel) and
// SymptomsAndConsumedView (the consumed items of its own ConsumedViewModel, on the catalogue of
// MyDiaryManager). The two choice views report every flipped item through their callbacks, a
// catalogue item and a typed one apart. Built in code; main thread.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/DiaryEntries.h"
#include "data/SymptomInfo.h"
#include "platform/foundation/Date.h"
#include "platform/ui/TextView.h"
#include "platform/ui/View.h"
#include "settings/TutorialOverlayView.h"
#include "ui/PlatformUiForward.h"
#include "vitals/bloodpressure/ConsumedViewModel.h"
#include "vitals/bloodpressure/SymptomsViewModel.h"
#include "vitals/bloodpressure/diary/DiaryChoiceView.h"
#include "vitals/bloodpressure/diary/ManualSymptomView.h"

namespace vantaline {

class MyDiaryNotesViewDelegate {
 public:
  virtual ~MyDiaryNotesViewDelegate() = default;
  // Whether the edit giving `text` is allowed.
  virtual bool shouldAcceptNotes(const std::string& text,
                                 size_t limit,
                                 const std::optional<std::string>& storedText) = 0;
};

class MyDiaryNotesView : public platform::ui::View, public platform::ui::TextViewDelegate {
 public:
  MyDiaryNotesView();

  std::shared_ptr<platform::ui::TextView> notesTextView;
  std::shared_ptr<platform::ui::Label> textLimitLabel;
  std::weak_ptr<MyDiaryNotesViewDelegate> delegate;
  size_t noteCharactersLimit = 200;
  // The saved notes refreshNoteText() shows; not changed while the user types.
  std::optional<std::string> noteText;
  std::function<void(const std::string&)> didChangeNotes;

  // Puts noteText into the text view (nothing when absent) and shows its count in the locale's
  // digits; while the user types the count is plain decimal "n/200".
  void refreshNoteText();

  bool shouldChangeTextIn(platform::ui::TextView& view,
                          platform::ui::TextRange range,
                          const std::string& replacement) override;
  void textViewDidChange(platform::ui::TextView& view) override;
  void layoutSubviews() override;

 private:
  void showCount(const std::string& text, bool localeDigits);
  bool wired_ = false;
};

// The symptom panel of the dashboard's tile and of the diary. With the region's symptom feature the
// symptoms are the day's: every tap and every added name is written into the day's record at once
// and marks the page for upload (isSymptomsUpdated, which the host reads, uploads and clears).
// Without it they are the latest reading's: each change goes to the host through the callbacks,
// and only an added name marks the page. A phone's panels are 0.9 of the screen wide; a tablet's
// 0.4 of it in landscape and 0.5 in portrait, at every layout pass.
class SymptomsView : public DiaryChoiceView<SymptomInfo>,
                     public AddSymptomDelegate,
                     public TutorialOverlayDelegate {
 public:
  static constexpr const char* screenName = "DASHBOARD_SYMPTOMS_SCREEN";
  SymptomsView();
  // Shared with the name pop-up, which checks a new name against it.
  std::shared_ptr<SymptomsViewModel> sharedViewModel;
  SymptomsViewModel& viewModel;
  bool isSymptomsUpdated = false;
  // How the page's tutorial was started (set by its host).
  TutorialFetchType tutorialFetchType = TutorialFetchType::data;
  std::function<void(const SymptomInfo&)> didChangeSymptoms;
  std::function<void(const SymptomInfo&)> didChangeSymptomsManual;
  // What assistive technologies read, in order: the noted panel, the other panel, the add row.
  std::vector<std::weak_ptr<platform::ui::View>> accessibilityElements;

  // Reloads the day's record or the latest reading, by the region's mode, and redraws. On another
  // day than the one shown before (midnight, a new time zone) the offered symptoms start again
  // unticked, so that the day before's are neither shown nor stored as this day's.
  void updateView();
  void addManualSymptomViewClicked() override;
  void addSymptom(const std::string& name) override { addManualItem(name); }

  // The page's tutorial: the view model publishes the steps, the page shows each over its target
  // (today's symptoms, the offered ones, the sync button) until the user dismisses or skips it.
  // A layout pass that moves the step's target places the step again a moment later.
  std::shared_ptr<TutorialOverlayView> tutorialOverlayView;
  std::optional<TutorialOverlayDetailItem> currentTutorialOverlayItem;
  void getNextTutorialOverlay(bool isDismissed);
  void showTutorialOverlay(const TutorialOverlayDetailItem& step);
  void didDismissOverlay() override;
  void didDismissOverlayOnSkipTutorialButton() override;
  void layoutSubviews() override;

 protected:
  std::vector<SymptomInfo>& offeredItems() override { return viewModel.availableSymptoms; }
  std::vector<SymptomInfo>& typedItems() override { return viewModel.manualSymptoms; }
  void didToggleOffered(const SymptomInfo& item) override;
  void didRemoveTyped(const SymptomInfo& item) override;
  void didAddTyped(const SymptomInfo& item) override;
  void didRedraw() override;

 private:
  // A tap's change: into the day's record, or to the host.
  void keep(const SymptomInfo& item,
            const std::function<void(const SymptomInfo&)>& callback,
            bool marksPage);
  void updatePadLayout();
  // The view a tutorial step points at; none for a step the page does not know.
  std::shared_ptr<platform::ui::View> tutorialTarget(const std::string& step);
  // Places the step on screen again when its target is no longer where the step was placed.
  void followTutorialTarget();
  // The start of the day the page showed last (symptom feature on).
  std::optional<platform::Date> shownDay_;
  bool tutorialRecheckPending_ = false;
};

// The consumed panel of the diary: always the latest reading's items, every change handed to the
// host through the callbacks (the host writes them on Save). A phone's panels are 0.9 of the
// screen wide.
class SymptomsAndConsumedView : public DiaryChoiceView<WhatIConsumed>, public AddSymptomDelegate {
 public:
  static constexpr const char* screenName = "MY_DIARY_SCREEN";
  SymptomsAndConsumedView();
  std::shared_ptr<ConsumedViewModel> sharedViewModel;
  ConsumedViewModel& viewModel;
  bool isConsumedUpdated = false;
  std::function<void(const WhatIConsumed&)> didChangeWhatIConsumed;
  std::function<void(const WhatIConsumed&)> didChangeWhatIConsumedManual;

  // The title of the panel of items not ticked: the options text, its first letter alone capital
  // ("OPTIONS" gives "Options").
  static std::string availableTitle(const std::string& options);

  void updateView();
  void addManualSymptomViewClicked() override;
  void addSymptom(const std::string& name) override { addManualItem(name); }

 protected:
  std::vector<WhatIConsumed>& offeredItems() override { return viewModel.availableConsumed; }
  std::vector<WhatIConsumed>& typedItems() override { return viewModel.manualConsumed; }
  void didToggleOffered(const WhatIConsumed& item) override;
  void didRemoveTyped(const WhatIConsumed& item) override;
  void didAddTyped(const WhatIConsumed& item) override;
  void didRedraw() override;
};

}  // namespace vantaline
