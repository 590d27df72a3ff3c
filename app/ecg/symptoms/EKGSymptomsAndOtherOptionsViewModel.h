// EKGSymptomsAndOtherOptionsViewModel: the state behind the option editor of one recording and
// one kind of tag: the predefined options (property list "EKGSymptomsAndOtherOptions"), those of
// the edited kind, what the recording holds, toggling and typed-in options, whether anything
// changed, and saving the kind's list on the stored recording. Main thread.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ecg/symptoms/EKGRecordingAssociatesTypes.h"
#include "ecg/symptoms/EKGSymptomsAndOtherOptionInfo.h"

namespace vantaline {

class EKGCategories;

class EKGSymptomsAndOtherOptionsViewModel {
 public:
  std::string ekgUUID;
  std::vector<EKGOptionPtr> predefinedOptions;
  // The predefined options of the edited kind: the same objects as in predefinedOptions.
  std::vector<EKGOptionPtr> viewTypeOptionsItem;
  // The selected predefined options of the kind, then the typed-in ones, shortest title first
  // (by characters; equal lengths keep their order).
  std::vector<EKGOptionPtr> selectedOptions;
  std::vector<EKGOptionPtr> manualOptions;

  // The bundle's list; unchanged when it is missing or not a list of dictionaries.
  void loadPredefinedOptions();
  void filterOptions(EKGRecordingAssociatesTypes kind);
  // Marks the predefined options the recording holds and adds its typed-in ones.
  void loadSavedOptions(EKGRecordingAssociatesTypes kind);
  void toggleSelection(const EKGOptionPtr& option);
  // A selected option is added (even when equal to one already there); an unselected one
  // removes every typed-in option with its title.
  void updateManualOption(const EKGOptionPtr& option);
  bool hasChanges(EKGRecordingAssociatesTypes kind) const;
  // Stores the kind's list (the other lists unchanged) on the recording, marked for upload.
  // Nothing when the recording is not stored.
  void saveOptions(EKGRecordingAssociatesTypes kind) const;

 private:
  void updateSelectedOptions();
};

}  // namespace vantaline
