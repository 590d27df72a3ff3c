#include "medication/SearchMedicationViewController.h"

#include "medication/add/AddMedicineViewController.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "ui/ColorHelpers.h"
#include "ui/Localization.h"
#include "ui/WQFonts.h"

namespace vantaline {

SearchMedicationViewController::SearchMedicationViewController()
    : searchTextField(std::make_shared<platform::ui::TextField>()),
      medicationTableView(std::make_shared<platform::ui::TableView>()) {}

void SearchMedicationViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  setBackButton(colorFromHexString("#7D94AB", 1));
  setTitle(localized("menu_medication_title"));
  auto self = std::static_pointer_cast<SearchMedicationViewController>(shared_from_this());
  searchTextField->setPlaceholder(localized("search_medication_label"));
  searchTextField->setFont(fontNamed("Lato-Regular", 15));
  searchTextField->layer()->borderColor = colorFromHexString("#7D94AB", 1);
  searchTextField->layer()->borderWidth = 1;
  searchTextField->layer()->cornerRadius = 4;
  searchTextField->setDelegate(std::weak_ptr<platform::ui::TextFieldDelegate>(self));
  view()->addSubview(searchTextField);
  medicationTableView->rowHeight = 48;
  medicationTableView->registerCell(SearchMedicationTableViewCell::reuseIdentifier, [] {
    return std::make_shared<SearchMedicationTableViewCell>();
  });
  medicationTableView->setDataSource(std::weak_ptr<platform::ui::TableViewDataSource>(self));
  medicationTableView->setDelegate(std::weak_ptr<platform::ui::TableViewDelegate>(self));
  medicationTableView->setHidden(true);
  view()->addSubview(medicationTableView);
}

void SearchMedicationViewController::viewDidLayoutSubviews() {
  BaseViewController::viewDidLayoutSubviews();
  const auto size = view()->bounds().size;
  const double top = view()->safeAreaInsets().top;
  searchTextField->setFrame({16, top + 16, std::max(0.0, size.width - 32), 44});
  medicationTableView->setFrame({0, top + 72, size.width, std::max(0.0, size.height - top - 72)});
}

bool SearchMedicationViewController::textFieldShouldChangeCharactersIn(
    platform::ui::TextField& field,
    platform::ui::TextRange range,
    const std::string& text) {
  std::string updated = field.text();
  if (range.location <= updated.size() && range.length <= updated.size() - range.location)
    updated.replace(range.location, range.length, text);
  const size_t first = updated.find_first_not_of(" \t\r\n");
  const std::string trimmed =
      first == std::string::npos
          ? std::string()
          : updated.substr(first, updated.find_last_not_of(" \t\r\n") - first + 1);
  if (trimmed.empty()) {
    viewModel.medicationList.clear();
    medicationTableView->reloadData();
    return true;
  }
  viewModel.search(trimmed, [this](const std::optional<platform::Array>& found) {
    medicationTableView->reloadData();
    medicationTableView->setHidden(found && found->empty());
  });
  return true;
}

int SearchMedicationViewController::numberOfRowsInSection(platform::ui::TableView&, int) {
  return static_cast<int>(viewModel.medicationList.size());
}

std::shared_ptr<platform::ui::TableViewCell> SearchMedicationViewController::cellForRowAt(
    platform::ui::TableView& table,
    platform::ui::IndexPath indexPath) {
  auto cell = std::static_pointer_cast<SearchMedicationTableViewCell>(
      table.dequeueReusableCell(SearchMedicationTableViewCell::reuseIdentifier));
  cell->medicationTitleLabel->setAttributedText(viewModel.attributedTitle(indexPath));
  return cell;
}

void SearchMedicationViewController::didSelectRowAt(platform::ui::TableView&,
                                                    platform::ui::IndexPath indexPath) {
  if (indexPath.row < 0 || static_cast<size_t>(indexPath.row) >= viewModel.medicationList.size())
    return;
  const platform::Dictionary* entry =
      viewModel.medicationList[static_cast<size_t>(indexPath.row)].asDictionary();
  const std::string* id = entry ? entry->get("medicineID").asString() : nullptr;
  const std::string medicineID = id ? *id : std::string();
  if (!isMedicationAlreadyAdded(medicineID, "") || !navigationController())
    return;
  auto editor = platform::ui::Storyboard::named("Medication")
                    ->instantiate<AddMedicineViewController>("AddMedicineViewController");
  if (!editor)
    return;
  editor->medicineID = medicineID;
  editor->medicineNameShouldEnable = false;
  editor->delegate = addMedicineDelegate;
  navigationController()->pushViewController(editor, true);
}

}  // namespace vantaline
