// MedicalConditionsViewModel: the list of medical conditions the user answers Yes or No to, shared
// by the medical conditions screen and the questionnaire: the built-in entries of the
// "MedicalConditions" property list, the user's stored answers merged in, and the conditions the
// user added. A condition entry is a dictionary with "key", "title", "value" (Bool), "isCustom",
// "titleValue", "subTitleValue" and the number fields' labels and placeholders. Edits go to a
// detached copy of the user's UserMedicalConditions; only saveMedicalConditions() and
// deleteCondition() write. A database that does not open is logged and changes nothing.
// Main thread only.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/UserMedicalConditions.h"
#include "platform/foundation/Value.h"

namespace vantaline {

class MedicalConditionsViewModel {
 public:
  using Entry = platform::Dictionary;
  static constexpr const char* bloodPressureTitle = "premium_report_mandatory_question_7_option_3";
  static constexpr const char* cholesterolTitle = "medical_conditions_option_13_title";

  std::vector<Entry> medicalContionsToShow;
  std::optional<UserMedicalConditions> userMedicalCondtion;
  std::vector<Entry> defaultMedicalConditions;

  // Whether the edited record differs from the stored one (true when none is stored).
  bool hasChanges() const;
  void loadDefaultConditions();
  void loadUserMedicalConditions();
  void markCustomConditions();
  void applyUserConditions();
  // Stores the edited record for the signed-in user, waiting for upload; false when it was not
  // stored (the edits stay).
  bool saveMedicalConditions();
  // Removes the first condition with that key from the edited record and, when there was one,
  // stores the whole edited record at once (the other edits with it, unchecked); false when no
  // condition had the key or the record was not stored.
  bool deleteCondition(const std::string& key);

  static std::pair<bool, std::string> validateBloodPressure(const Entry& entry);
  static std::pair<bool, std::string> validateCholesterol(const Entry& entry);
  bool isValid() const;
  static std::pair<bool, std::string> validateEntry(const Entry& entry);

  // The record's condition with that key gets the value; a missing one is appended.
  void setCondition(const std::string& key, bool value);
  // A condition the user named: key = the name with blanks as "-", set to Yes. A key that is
  // already there is set to Yes instead of being added twice.
  void addCondition(const std::string& name);
  // The record's conditions (key, Yes) in order, from a stored or a detached record.
  static std::vector<std::pair<std::string, bool>> conditions(const UserMedicalConditions& record);
};

// The text with the range replaced and that text's leading number; (0, "") without a text or when
// the range does not fit.
std::pair<float, std::string> textAfterReplacing(size_t location,
                                                 size_t length,
                                                 const std::string& replacement,
                                                 const std::optional<std::string>& text);

}  // namespace vantaline
