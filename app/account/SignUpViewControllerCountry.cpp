// The sign-up screen's country and state: the country and state pickers, and what a chosen country
// changes: the app's current country and region settings, analytics, the password rule, the state
// row and placeholder, the privacy-notice link and the data-security disclaimer.
#include <algorithm>
#include <cctype>

#include "account/SignUpViewController.h"
#include "account/UserAccount.h"
#include "analytics/WQAnalytics.h"
#include "platform/graphics/AttributedString.h"
#include "platform/ui/Label.h"
#include "platform/ui/PickerView.h"
#include "region/RegionAppSupportConfiguration.h"
#include "region/RegionSettings.h"
#include "region/RegionSettingsManager.h"
#include "ui/ColorHelpers.h"
#include "ui/ErrorView.h"
#include "ui/Localization.h"
#include "ui/PickerPopupLayout.h"
#include "ui/ShellServices.h"
#include "ui/WQFonts.h"

namespace vantaline {

namespace signupcountry {

// Works on its own copy, so the caller's code keeps its case. The unsigned char parameter keeps
// tolower from getting a negative value.
std::string lowerCasedCode(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

}  // namespace signupcountry

// Built on the first call and kept for the program's life, so the returned reference stays valid.
const std::vector<std::string>& SignUpViewController::ccpaNoticeCountryCodes() {
  static const std::vector<std::string> countries{"US", "AW", "BM", "BZ", "SR", "PR", "TT"};
  return countries;
}

void SignUpViewController::applyCountryRow(const std::vector<Country>& countries) {
  if (countries.empty())
    return;
  // A row left over from a longer list falls back to the first: index 12 in a list of 10 becomes
  // 0. The negative test comes before the cast to an unsigned type.
  if (countryIndex < 0 || static_cast<size_t>(countryIndex) >= countries.size())
    countryIndex = 0;
  const Country& row = countries[static_cast<size_t>(countryIndex)];
  countryTextField->setText(localized(row.countryName));
  signupViewModel->userAccount->selectedCountry = row.countryCode;
  // The current country has to be set before the other two calls, because resetStateSelection
  // reads it from the manager to choose the placeholder.
  applySelectedCountry();
  updateRegionViews(row.countryCode);
  resetStateSelection();
}

void SignUpViewController::applySelectedCountry() {
  auto& regions = RegionSettingsManager::shared();
  // Without a country in the account the manager keeps its current one, and the steps below work
  // with that.
  if (const auto& selected = signupViewModel->userAccount->selectedCountry)
    regions.setSelectedCountry(*selected);
  regions.setSelectedRegionSettings(regions.makeSelectedRegionSettings());
  // The rule follows the manager's country. It is set before the length text is read, so the label
  // is refreshed after the switch.
  signupViewModel->isNewPasswordRuleAvailable =
      SignUpViewModel::usesNewPasswordRule(regions.selectedCountry());
  WQAnalytics::configure();
  countConditionLabel->setText(signupViewModel->passwordLengthRuleText());
  resetStateSelection();
}

void SignUpViewController::updateRegionViews(const std::string& countryCode) {
  auto country = RegionSettingsManager::shared().countryWithCode(countryCode);
  // A code the manager does not know takes the else branch, as countries of other regions do:
  // disclaimer shown, link and state row hidden.
  if (country && country->regionCode == "NA") {
    const auto& notices = ccpaNoticeCountryCodes();
    const bool showsNotice =
        std::any_of(notices.begin(), notices.end(), [&](const std::string& code) {
          return signupcountry::lowerCasedCode(code) == signupcountry::lowerCasedCode(countryCode);
        });
    // A country of this region that is not in the list, or has no states, simply lacks that row;
    // the disclaimer stays hidden for the whole region.
    ccpaNoticeLabel->setHidden(!showsNotice);
    disclaimerView->setHidden(true);
    stateView->setHidden(country->states.empty());
  } else {
    ccpaNoticeLabel->setHidden(true);
    disclaimerView->setHidden(false);
    // Cleared before the row is hidden, so the account keeps no state that the user can no longer
    // see.
    resetStateSelection();
    stateView->setHidden(true);
  }
  view()->setNeedsLayout();
}

// Row, text and account are cleared together so that they cannot disagree. The placeholder key
// ends in the lower-cased code, so "US" gives "def_select_state_us"; without states the
// placeholder is empty.
void SignUpViewController::resetStateSelection() {
  stateIndex = 0;
  stateTextField->setText("");
  signupViewModel->userAccount->selectedState.reset();
  auto& regions = RegionSettingsManager::shared();
  std::optional<Country> country;
  if (auto selected = regions.selectedCountry())
    country = regions.countryWithCode(*selected);
  std::string placeholder;
  if (signupViewModel->isCountrySelectionRequired() && country && !country->states.empty())
    placeholder =
        localized("def_select_state_" + signupcountry::lowerCasedCode(country->countryCode));
  stateTextField->setPlaceholder(placeholder);
  stateTextField->attributedPlaceholder = placeholderText(placeholder);
}

void SignUpViewController::showCountryPicker() {
  view()->endEditing(true);
  countryErrorview->setHidden(true);
  const auto countries = signupViewModel->userAccount->selectableCountries();
  // Opening the list already applies the current row, so the first opening picks a country before
  // the user moves the wheel. It also clears the chosen state.
  applyCountryRow(countries);
  auto picker = CountryView::create();
  picker->countries = countries;
  picker->delegate = selfScreen();
  pickerpopup::present(picker, nullptr);
  // applyCountryRow has by now brought countryIndex into the range of this same list, unless the
  // list is empty.
  picker->countryPicker->selectRow(countryIndex, 0, false);
}

void SignUpViewController::didSelectCountryName(const std::string& countryNameKey) {
  countryTextField->setText(localized(countryNameKey));
}

// The state needs no reset of its own here, since applySelectedCountry does it.
void SignUpViewController::didSelectCountryCode(const std::string& countryCode) {
  signupViewModel->userAccount->selectedCountry = countryCode;
  applySelectedCountry();
  updateRegionViews(countryCode);
}

// Only remembers the row for the next opening of the list; didSelectCountryCode applies the
// country.
void SignUpViewController::didSelectCountryRow(int row) {
  countryIndex = row;
}

void SignUpViewController::showStatePicker() {
  view()->endEditing(true);
  stateErrorview->setHidden(true);
  auto& account = *signupViewModel->userAccount;
  const auto states = account.stateSelectionItems();
  // Takes over the current row before the picker appears, so accepting it without scrolling still
  // sets a state. An empty list or a row out of range leaves the account and text alone.
  if (!states.empty() && stateIndex >= 0 && static_cast<size_t>(stateIndex) < states.size()) {
    const platform::Dictionary& entry = states[static_cast<size_t>(stateIndex)];
    if (const std::string* key = entry["KEY"].asString())
      account.selectedState = *key;
    else
      account.selectedState.reset();
    const std::string* label = entry["LABEL"].asString();
    stateTextField->setText(label ? *label : std::string());
  }
  auto picker = CustomPickerView::create();
  // customPickerView answers only to a picker with this tag.
  picker->setTag(statePickerTag);
  // The items keep the order of the states, so a picker row can serve directly as stateIndex.
  for (const auto& entry : states)
    picker->items.push_back(platform::Value(entry));
  picker->delegate = std::static_pointer_cast<CustomPickerViewDelegate>(selfScreen());
  pickerpopup::present(picker, nullptr);
  picker->pickerView->selectRow(stateIndex, 0, false);
}

void SignUpViewController::customPickerView(CustomPickerView& picker, int row, int) {
  if (picker.tag() != statePickerTag || picker.items.empty())
    return;
  // Checked before stateIndex is stored, so a bad row changes nothing.
  if (row < 0 || static_cast<size_t>(row) >= picker.items.size())
    return;
  stateIndex = row;
  const platform::Value& entry = picker.items[static_cast<size_t>(row)];
  const std::string* key = entry["KEY"].asString();
  if (!key)
    return;
  signupViewModel->userAccount->selectedState = *key;
  if (const std::string* label = entry["LABEL"].asString())
    stateTextField->setText(*label);
}

// The tap is tracked even if no address is configured; in that case nothing opens.
void SignUpViewController::openCCPAUrlLink() {
  WQAnalytics::shared().trackAction("CCPA_NOTICE_ACTION", "CREATE_ACCOUNT", {});
  auto settings = RegionSettingsManager::shared().selectedRegionSettings();
  if (!settings || !settings->appSupportConfiguration)
    return;
  const auto& address = settings->appSupportConfiguration->ccpaNoticeURL;
  if (address && !address->empty())
    openExternalURL(*address);
}

}  // namespace vantaline
