#include "medication/add/SearchMedicationViewModel.h"

#include <algorithm>

#include "logging/LogManager.h"
#include "medication/MedicationManager.h"
#include "medication/MyMedicationsView.h"
#include "medication/UserMedication.h"
#include "platform/db/Database.h"
#include "platform/foundation/TextCase.h"
#include "platform/ui/Label.h"
#include "ui/ColorHelpers.h"
#include "ui/WQFonts.h"

namespace vantaline {

namespace searchmedication {

// The byte offset of the first case-insensitive occurrence of `text` in `title`.
std::optional<size_t> find(const std::string& title, const std::string& text) {
  if (text.empty())
    return std::nullopt;
  const size_t at = platform::lowercased(title).find(platform::lowercased(text));
  if (at == std::string::npos)
    return std::nullopt;
  return at;
}

}  // namespace searchmedication

void SearchMedicationViewModel::search(
    const std::string& text,
    const std::function<void(const std::optional<platform::Array>&)>& completion) {
  medicationList.clear();
  searchString = text;
  if (text.empty()) {
    if (completion)
      completion(std::nullopt);
    return;
  }
  medicationList = filterMedicines(MedicationManager::shared().medicineList(), text);
  if (completion)
    completion(medicationList);
}

platform::Array SearchMedicationViewModel::filterMedicines(const platform::Array& list,
                                                           const std::string& text) {
  platform::Array found;
  const std::string wanted = platform::lowercased(text);
  for (const platform::Value& entry : list) {
    const platform::Dictionary* values = entry.asDictionary();
    if (!values || values->empty())
      continue;
    const std::string* name = values->get("medicineName").asString();
    if (name && platform::lowercased(*name).find(wanted) != std::string::npos)
      found.push_back(entry);
  }
  return found;
}

platform::graphics::AttributedString SearchMedicationViewModel::attributedTitle(
    platform::ui::IndexPath indexPath) const {
  std::string title;
  if (indexPath.row >= 0 && static_cast<size_t>(indexPath.row) < medicationList.size())
    if (const std::string* name = medicationList[static_cast<size_t>(indexPath.row)]
                                      .asDictionary()
                                      ->get("medicineName")
                                      .asString())
      title = *name;
  platform::graphics::AttributedString attributed(title);
  if (auto at = searchmedication::find(title, searchString)) {
    // The span in the title's bytes, as the attributed text counts.
    const size_t location = std::min(*at, title.size());
    const size_t length = std::min(searchString.size(), title.size() - location);
    attributed.modifyAttributes(location, length, [](platform::graphics::TextAttributes& run) {
      run.font = fontNamed("Lato-Bold", 15);
    });
  }
  return attributed;
}

bool isMedicationAlreadyAdded(const std::string& medicineID, const std::string& name) {
  if (MyMedicationsViewModel::isMedicineSearchEnabled())
    return true;
  auto database = platform::db::Database::open();
  if (!database) {
    LogManager::addError(database.error(), "Medicine search: the medications were not read");
    return false;
  }
  return UserMedication::activeMedication(medicineID, **database) ||
         UserMedication::activeMedicationNamed(name, **database);
}

SearchMedicationTableViewCell::SearchMedicationTableViewCell()
    : medicationTitleLabel(std::make_shared<platform::ui::Label>()) {
  medicationTitleLabel->setFont(fontNamed("Lato-Regular", 15));
  medicationTitleLabel->setTextColor(colorFromHexString("#0A1F44", 1));
  medicationTitleLabel->setNumberOfLines(0);
  selectionStyle = platform::ui::TableViewCellSelectionStyle::none;
  contentView()->addSubview(medicationTitleLabel);
}

void SearchMedicationTableViewCell::layoutSubviews() {
  TableViewCell::layoutSubviews();
  const auto size = bounds().size;
  medicationTitleLabel->setFrame({16, 8, std::max(0.0, size.width - 32), size.height - 16});
}

}  // namespace vantaline
