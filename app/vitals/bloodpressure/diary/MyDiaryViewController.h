// MyDiaryViewController: the diary of one reading. A blood-pressure diary (tile 101) has three
// tabs (notes, symptoms, consumed); a weight diary (tile 107) only the notes. Edits are collected
// and written on Save: the notes into the reading handed in, symptom and consumed toggles into the
// latest valid blood-pressure reading bound at creation; then the uploads are asked for. A write
// that fails keeps the screen and its edits and asks for no upload of what failed. Cancel writes
// nothing. Main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/SymptomInfo.h"
#include "data/Weight.h"
#include "platform/foundation/NotificationCenter.h"
#include "screen/BaseViewController.h"
#include "ui/PlatformUiForward.h"
#include "vitals/bloodpressure/BloodPressure.h"
#include "vitals/bloodpressure/diary/MyDiaryViews.h"

namespace vantaline {

class DayGreenNightBlueButton;

class MyDiaryViewController : public BaseViewController, public MyDiaryNotesViewDelegate {
 public:
  static constexpr int64_t bloodPressureTile = 101;
  static constexpr int64_t weightTile = 107;
  static constexpr size_t notesLimit = 200;
  static constexpr double keyboardShownSpacing = 30;
  static constexpr double keyboardHiddenSpacing = 280;
  static constexpr double keyboardHiddenBottom = 26;
  static constexpr double keyboardMargin = 10;
  static constexpr const char* screenName = "MY_DIARY_SCREEN";
  static constexpr const char* inactiveTabColor = "#EFF5FA";

  // What the notes check decides: whether the edit is allowed, and the Save state it sets (none:
  // Save is left as it is).
  struct NotesDecision {
    bool allowed = true;
    std::optional<bool> saveEnabled;
    bool operator==(const NotesDecision&) const = default;
  };
  // The rule of a notes edit: proposed text against the compared text, lengths in characters.
  static NotesDecision decideNotesEdit(const std::string& proposed,
                                       const std::string& compared,
                                       size_t limit,
                                       bool hasAnyUpdate);

  MyDiaryViewController();

  std::shared_ptr<SymptomsView> symptomsView;
  std::shared_ptr<MyDiaryNotesView> myDiaryNotesView;
  std::shared_ptr<SymptomsAndConsumedView> consumedView;
  std::shared_ptr<platform::ui::Button> notesButton;
  std::shared_ptr<platform::ui::Button> mySymtomsButton;
  std::shared_ptr<platform::ui::Button> whatIConsumedButton;
  std::shared_ptr<DayGreenNightBlueButton> saveButton;
  std::shared_ptr<platform::ui::View> hideConsumedUnderlineView;
  std::shared_ptr<platform::ui::View> hideSymptomsUnderlineView;
  std::shared_ptr<platform::ui::View> hideNotesUnderlineView;
  std::shared_ptr<platform::ui::LayoutConstraint> bottomButtonConstraints;
  std::shared_ptr<platform::ui::LayoutConstraint> buttonBottomContain;

  // The readings the symptom and consumed toggles are written to: the latest valid
  // blood-pressure reading when the screen was created.
  std::optional<BloodPressure> currentReading;
  std::optional<BloodPressure> currentConsumed;

  bool buttonIsSelected = false;
  std::vector<WhatIConsumed> selectedConsumed;
  std::vector<WhatIConsumed> selectedConsumedManual;
  std::vector<SymptomInfo> selectedSymptoms;
  std::vector<SymptomInfo> selectedSymptomsManual;
  std::optional<BloodPressure> bloodPressure;
  std::optional<std::string> bloodPressureNotes;
  std::optional<std::string> weightNotes;
  std::optional<Weight> weight;
  int64_t currentTileIndex = 0;
  bool hasAnyUpdate = false;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;
  void viewDidLayoutSubviews() override;
  void viewWillDisappear(bool animated) override;

  void notesAction();
  void mySymptomsAction();
  void whatIConsumedAction();
  void saveAction();
  void cancelAction();

  // The change callbacks of the symptom and consumed views (blood-pressure mode).
  void didChangeSymptoms(const SymptomInfo& item);
  void didChangeSymptomsManual(const SymptomInfo& item);
  void didChangeWhatIConsumed(const WhatIConsumed& item);
  void didChangeWhatIConsumedManual(const WhatIConsumed& item);
  // The notes view's report of its final text.
  void didChangeNotes(const std::string& text);
  // Asked by the notes view before every edit with the text as it would be after it.
  bool shouldAcceptNotes(const std::string& text,
                         size_t limit,
                         const std::optional<std::string>& storedText) override;

 private:
  bool symptomsShown() const;
  void setSaveEnabled(bool enabled);
  void showTab(int tab);
  // The tabs shown share their row: a hidden symptoms tab leaves no gap between the others.
  void layoutShownTabs();
  void stopKeyboardObservation();
  // Writes the toggles to the bound reading; false (and the reading kept) when the write fails.
  static bool applyToReading(std::optional<BloodPressure>& reading,
                             const std::vector<SymptomInfo>* symptoms,
                             const std::vector<WhatIConsumed>* consumed);
  platform::NotificationCenter::Token keyboardShow_;
  platform::NotificationCenter::Token keyboardHide_;
  bool focusPending_ = false;
};

}  // namespace vantaline
