/*
 * Filters the medicine list by name, marks the match in a row's title, answers whether a
 * medication is already held, and lays out the result row. A search stores both its text and its
 * matching entries, and attributedTitle later reads the two together. Filter and title share
 * findLowered, so the bold span follows the same rule that selected the entry. Callers lower-case
 * the wanted text themselves; findLowered deals with the case of the name.
 */
#include "medication/add/SearchMedicationViewModel.h"

#include <algorithm>
#include <optional>
#include <string_view>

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

bool isAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// The byte offset in `name` of the first occurrence of `lowered` (text already lower-cased) under
// a case-insensitive comparison. An ASCII name is compared letter by letter as it stands, which
// is what its lower-cased copy would give, with no copy made: a keystroke walks the whole list.
std::optional<size_t> findLowered(std::string_view name, std::string_view lowered) {
  // An empty text would match at offset 0 of any name, so it is turned away first.
  if (lowered.empty())
    return std::nullopt;
  if (isAscii(name)) {
    // With the name "Aspirin" and lowered "pir" the match starts at offset 2; an upper-case 'P'
    // (80) becomes 'p' (112) by adding 32. A non-ASCII byte in lowered equals no letter here, so
    // such a text gives no match.
    const auto at = std::search(
        name.begin(), name.end(), lowered.begin(), lowered.end(), [](char letter, char wanted) {
          return (letter >= 'A' && letter <= 'Z' ? letter + 32 : letter) == wanted;
        });
    if (at == name.end())
      return std::nullopt;
    return static_cast<size_t>(at - name.begin());
  }
  const size_t at = platform::lowercased(name).find(lowered);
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
  // No match gives the completion an empty list, which is distinct from the nullopt of an empty
  // text.
  medicationList = filterMedicines(MedicationManager::shared().medicineList(), text);
  if (completion)
    completion(medicationList);
}

platform::Array SearchMedicationViewModel::filterMedicines(const platform::Array& list,
                                                           const std::string& text) {
  platform::Array found;
  const std::string wanted = platform::lowercased(text);
  if (wanted.empty())
    return found;
  for (const platform::Value& entry : list) {
    const platform::Dictionary* values = entry.asDictionary();
    // Entries that are not dictionaries, are empty or lack a string name are skipped, so what is
    // found always has a name for attributedTitle to read.
    if (!values || values->empty())
      continue;
    const std::string* name = values->get("medicineName").asString();
    if (name && searchmedication::findLowered(*name, wanted))
      found.push_back(entry);
  }
  return found;
}

platform::graphics::AttributedString SearchMedicationViewModel::attributedTitle(
    platform::ui::IndexPath indexPath) const {
  std::string title;
  // A row outside the list leaves the title empty. The chain relies on filterMedicines having kept
  // dictionaries alone, so whatever else fills medicationList must hold to that.
  if (indexPath.row >= 0 && static_cast<size_t>(indexPath.row) < medicationList.size())
    if (const std::string* name = medicationList[static_cast<size_t>(indexPath.row)]
                                      .asDictionary()
                                      ->get("medicineName")
                                      .asString())
      title = *name;
  platform::graphics::AttributedString attributed(title);
  // For "Aspirin" and the search "PIR" the span is location 2, length 3. An empty search text
  // leaves the title without a bold part.
  if (auto at = searchmedication::findLowered(title, platform::lowercased(searchString))) {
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
  // The name is looked up when the id finds nothing.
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
  // The screen's margin, where its heading and search field start.
  constexpr double margin = 20;
  // At a width of 375 the label gets 335, with 8 points above and below; the max keeps the width
  // from going negative in a cell narrower than 40.
  medicationTitleLabel->setFrame(
      {margin, 8, std::max(0.0, size.width - 2 * margin), size.height - 16});
}

}  // namespace vantaline
