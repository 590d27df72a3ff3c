/*
 * Builds a localised currency notice with a single close button and shows it as an overlay,
 * provided the cut-off date is still ahead.
 */
#include "ui/CroatiaCurrencyChangeNotice.h"

#include "platform/foundation/Bundle.h"
#include "ui/CustomAlertView.h"
#include "ui/CustomMessageOverlay.h"
#include "ui/HistoryDates.h"

namespace vantaline {

namespace croatianotice {

std::string text(const std::string& key, const std::string& fallback) {
  return platform::Bundle::main().localizedString(key, fallback);
}

}  // namespace croatianotice

void showCroatiaCurrencyChangeNotice() {
  if (!isFutureDateString("Dec 31, 2023"))
    return;
  using croatianotice::text;
  // create() also runs setupView(), so the card exists before configure() fills it.
  auto alert = CustomAlertView::create();
  // Each line has its own key and English fallback, so one missing translation leaves the others
  // localised.
  const std::string message =
      text("def_croatia_currency_change_description_first",
           "All charges are in Euros starting January 1, 2023") +
      "\n" +
      text("def_croatia_currency_change_description_second", "The statutory conversion rate is:") +
      "\n" + text("def_croatia_currency_change_description_third", "7.53450 HRK = 1.00000 EUR");
  alert->configure(message, text("def_close_button", "Close"), "", CustomAlertButtons::positiveOnly,
                   std::nullopt, std::nullopt, text("def_please_note", "please note"), false);
  CustomMessageOverlay::show(alert);
}

}  // namespace vantaline
