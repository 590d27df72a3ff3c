// SearchMedicationViewModel: the medicine search over the region's medicine list. A search keeps
// every entry whose "medicineName" contains the text in either case, in list order with
// duplicates, and the text itself; an empty text finds nothing and tells the completion no list.
// A result's title has the first match in bold. isMedicationAlreadyAdded is the gate the search
// screen asks before opening the add screen. SearchMedicationTableViewCell: a result row. Main
// thread only; the search is synchronous.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Value.h"
#include "platform/graphics/AttributedString.h"
#include "platform/ui/TableView.h"
#include "ui/PlatformUiForward.h"

namespace vantaline {

class SearchMedicationViewModel {
 public:
  platform::Array medicationList;
  std::string searchString;

  void search(const std::string& text,
              const std::function<void(const std::optional<platform::Array>&)>& completion);
  static platform::Array filterMedicines(const platform::Array& list, const std::string& text);
  // The row's medicine name with the first occurrence of the search text in "Lato-Bold" 15.
  platform::graphics::AttributedString attributedTitle(platform::ui::IndexPath indexPath) const;
};

// True where the region has a medicine list; otherwise whether an active medication has the id
// or the name (any case). A database that does not open is logged and answers false.
bool isMedicationAlreadyAdded(const std::string& medicineID, const std::string& name);

class SearchMedicationTableViewCell : public platform::ui::TableViewCell {
 public:
  static constexpr const char* reuseIdentifier = "SearchMedicationTableViewCell";
  SearchMedicationTableViewCell();
  std::shared_ptr<platform::ui::Label> medicationTitleLabel;
  void layoutSubviews() override;
};

}  // namespace vantaline
