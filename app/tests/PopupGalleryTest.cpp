// A gallery of the app's pop-ups over the started app's dashboard on a phone, and of its text
// fields on a form, drawn to PNGs a person can look at:
// build/app/gallery/PopupGallery-<name>.png.
#include <gtest/gtest.h>

#include "health/AppleHealthDataTypeViewModel.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Locale.h"
#include "platform/graphics/AttributedString.h"
#include "platform/testing/Fixtures.h"
#include "platform/testing/Reset.h"
#include "platform/ui/AppHarness.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "region/CustomSelectionAlertView.h"
#include "region/RegionSettingsManager.h"
#include "shell/CompositionRoot.h"
#include "tests/GalleryBackdrop.h"
#include "tests/ImageTestSupport.h"
#include "ui/ColorHelpers.h"
#include "ui/CustomAlertView.h"
#include "ui/CustomDropDownPickerView.h"
#include "ui/CustomInfoAlertView.h"
#include "ui/CustomPickerView.h"
#include "ui/CustomTextView.h"
#include "ui/DateTextField.h"
#include "ui/DefaultTextField.h"
#include "ui/Localization.h"
#include "ui/MultiButtonCustomAlertView.h"
#include "ui/ThemedButtons.h"
#include "ui/TimeSelectionView.h"
#include "ui/WQFonts.h"

namespace apptest::popupgallerytest {
namespace {

using vantaline::CustomAlertButtons;
using vantaline::CustomAlertView;

// A form's background for the text fields to stand on.
std::shared_ptr<platform::ui::ViewController> formScreen() {
  auto screen = std::make_shared<platform::ui::ViewController>();
  screen->view()->setBackgroundColor(vantaline::colorFromHexString("#F2F5F8", 1));
  return screen;
}

// The catalogue's enabled apps, matched as the linked-apps screen matches them against
// blood-pressure samples that each of them wrote.
vantaline::AppleHealthDataTypeViewModel healthAppsThatWroteReadings() {
  // Builds one sample for each enabled catalogue app that has a bundle identifier, then lets the
  // model match them. The result is left in the model's appSources, which the icon check reads.
  vantaline::AppleHealthDataTypeViewModel model;
  std::vector<platform::Dictionary> samples;
  // The identifier is tested before it is dereferenced below; an app without one gives no sample.
  for (const auto& source : model.healthAppSources())
    if (source.isEnable && source.bundleIdentifier) {
      platform::Dictionary sample;
      // The data source is the only entry a sample carries here, so the match rests on the
      // identifier and not on a reading's value or time.
      sample.set("dataSource", platform::Value(*source.bundleIdentifier));
      samples.push_back(sample);
    }
  model.matchAppSources(samples, nullptr);
  return model;
}

// Each row of the app selection names a catalogue app and shows that app's own icon from the
// image catalogue, pixel for pixel.
void expectEachAppWithItsOwnIcon(vantaline::CustomSelectionAlertView& selection) {
  // Built by the same function as the scene's own model, so the expected names, icons and order
  // come from the same catalogue and samples.
  auto model = healthAppsThatWroteReadings();
  std::vector<std::pair<std::string, std::string>> expected;
  for (const auto& source : model.appSources)
    expected.emplace_back(source.name.value_or(""), source.imageName.value_or(""));
  std::vector<std::pair<std::string, std::string>> shown;
  // Only cells on screen are looked at, so a row scrolled out of view would make the lists differ
  // in length.
  for (const auto& any : selection.optionsTableView->visibleCells()) {
    auto cell = std::dynamic_pointer_cast<vantaline::SelectionAlertTableViewCell>(any);
    // A failed ASSERT leaves this helper but not the test that called it.
    ASSERT_TRUE(cell);
    const std::string name = cell->sourceNameLabel->text();
    // Stays empty unless a match is found, so a wrong or missing icon appears in the final
    // comparison as the app's name beside an empty string.
    std::string icon;
    for (const auto& [appName, imageName] : expected) {
      // Both images and both PNG encodings are checked for presence before the bytes are compared.
      // The name has to match too, so showing another app's icon does not count.
      const auto wanted = platform::ui::imageNamed(imageName);
      const auto drawn = cell->sourceImageView->image();
      if (appName == name && wanted && drawn && wanted->pngData() && drawn->pngData() &&
          *wanted->pngData() == *drawn->pngData())
        icon = imageName;
    }
    shown.emplace_back(name, icon);
  }
  // Comparing whole lists also catches a missing row, an extra row and a changed order.
  EXPECT_EQ(shown, expected);
}

using Shown = std::pair<std::shared_ptr<platform::ui::MessageView>, platform::ui::MessageConfig>;

// A template because popupConfig is read from the view's concrete type, before the pair keeps the
// view as a plain MessageView.
template <class T>
Shown shownWith(const std::shared_ptr<T>& view) {
  return {view, view->popupConfig};
}

// How the owners show a picker: at the bottom over a dim, until hidden.
Shown shownAsPicker(const std::shared_ptr<platform::ui::MessageView>& view) {
  platform::ui::MessageConfig config;
  config.position = platform::ui::MessagePosition::bottom;
  config.duration = std::nullopt;
  config.dimBackground = true;
  // A tap on the pop-up leaves it up, since the user works the wheel there, while dimTapHides lets
  // a tap on the dimmed screen around it close it.
  config.tapToHide = false;
  config.dimTapHides = true;
  return {view, config};
}

// Draws each pop-up in a fresh harness over the dashboard, checks its window level and images, and
// writes one PNG for it. A new pop-up needs only an entry in the table, plus a place in the window
// level exceptions if its window does not rise.
TEST(PopupGalleryTest, EveryPopupDrawsOverAScreen) {
  auto folder = platform::testing::fixturesFolder().parent_path() / "gallery";
  ASSERT_TRUE(platform::files::createDirectories(folder));
  // Each entry holds a function and not a finished view, so a pop-up is built only once its own
  // harness and backdrop are standing. The name serves as part of the PNG's file name and as the
  // key for the exceptions further down.
  const std::vector<std::pair<const char*, std::function<Shown()>>> scenes = {
      {"Alert",
       [] {
         auto alert = CustomAlertView::create();
         alert->configure(
             "Deleting your account removes every reading it holds, on this phone "
             "and in the cloud.",
             "Delete", "Cancel", CustomAlertButtons::positiveAndDestructive, std::nullopt,
             "I understand that this cannot be undone", std::string("Delete account"));
         return shownWith(alert);
       }},
      {"NumberedAlert",
       [] {
         auto alert = CustomAlertView::create();
         // The title is set on the label itself because this form of configure takes the list of
         // steps, the button texts and an image, but no title.
         alert->titleMessageLabel->setText("Sync your monitor");
         alert->configure(std::vector<std::string>{"Turn the monitor on.",
                                                   "Tap PLACEHOLDER_SYNC_ICON on the dashboard.",
                                                   "Keep the phone close until it finishes."},
                          "OK", "", CustomAlertButtons::positiveOnly,
                          platform::ui::imageNamed("VBP200DeviceIntro"));
         return shownWith(alert);
       }},
      {"InfoAlert",
       [] {
         // What sign-in tells a user whose phone has no face set up yet.
         auto info = vantaline::CustomInfoAlertView::create();
         info->configure(vantaline::localized("def_bio_metric_not_setup_msg"),
                         vantaline::localized("face_id_alert_message"),
                         platform::ui::imageNamed("ProfileFaceId"));
         return shownWith(info);
       }},
      {"MultipleMessageAlert",
       [] {
         auto alert = std::make_shared<vantaline::CustomMultipleMessageAlertView>();
         alert->configure(std::string("Transfer failed"), "OK",
                          std::string("Check that the thermometer is on."),
                          std::string("Hold it close to the phone."),
                          platform::ui::imageNamed("UnableToTransfer"),
                          platform::ui::imageNamed("VelmoThermometer"));
         return shownWith(alert);
       }},
      {"VerticalButtonAlert",
       [] {
         // The subclass is made through the base class's create and takes the same configure
         // arguments as the plain alert, so the two pictures can be compared.
         auto alert = CustomAlertView::create<vantaline::CustomVerticalButtonAlert>();
         alert->configure("Turn on automatic sync for your monitor?", "Turn on", "Not now",
                          CustomAlertButtons::positiveAndDestructive, std::nullopt, std::nullopt,
                          std::string("Automatic sync"));
         return shownWith(alert);
       }},
      {"BottomImageAlert",
       [] {
         auto alert = CustomAlertView::create<vantaline::CustomBottomImageAlert>();
         alert->configure(std::string("Reading saved"), "Your temperature was transferred.", "OK",
                          platform::ui::imageNamed("VelmoThermometer"));
         return shownWith(alert);
       }},
      {"MultiButtonAlert",
       [] {
         auto alert = vantaline::MultiButtonCustomAlertView::create();
         alert->configure(std::string("Help"), std::string("How can we help you?"),
                          "Frequently asked questions", "Contact support");
         return shownWith(alert);
       }},
      {"SelectionAlert",
       [] {
         // As the linked-apps screen offers them: the catalogue's apps that wrote readings.
         auto alert = vantaline::CustomSelectionAlertView::create();
         // Set apart from configure, which here takes the message and the two button texts.
         alert->alertTitleLabel->setText(
             vantaline::localized("google_fit_select_app_to_sync_data_title"));
         alert->configure(vantaline::localized("apple_health_select_app_message"),
                          vantaline::localized("def_proceed"), vantaline::localized("def_cancel"));
         alert->setDataSources(healthAppsThatWroteReadings().selectionSources());
         // EXPECT is used because a failed ASSERT returns without a value, which a lambda
         // returning a pair cannot do. The size is therefore tested again before the second entry
         // is touched.
         EXPECT_EQ(alert->viewModel->sourceViewModels.size(), 2u);
         if (alert->viewModel->sourceViewModels.size() > 1)
           alert->toggleSelection(*alert->viewModel->sourceViewModels[1]);
         return shownWith(alert);
       }},
      {"DropDownPicker",
       [] {
         auto picker = vantaline::CustomDropDownPickerView::create();
         // Switches the picker to state rows, which are read from the extension list, so the rows
         // show as "ON - Ontario" and "QC - Quebec".
         picker->needsExtension = true;
         picker->pickerListArrayExtension = {
             platform::Dictionary{{"stateCode", "ON"}, {"stateName", "Ontario"}},
             platform::Dictionary{{"stateCode", "QC"}, {"stateName", "Quebec"}}};
         picker->selectedIndex = 1;
         // The scroll to row 1 runs on a later turn. It is still pending when this function
         // returns, and settling the harness after the pop-up is shown completes it before the
         // drawing.
         picker->scrollToSelectedRow();
         return shownAsPicker(picker);
       }},
      {"CustomPicker",
       [] {
         // The state list a Canadian account picks from.
         auto picker = vantaline::CustomPickerView::create();
         // Walks the whole sorted list but adds rows only for the country whose code is CA, and
         // only if it has states to offer.
         for (const auto& country : *vantaline::RegionSettingsManager::shared().sortedCountryList())
           if (auto states = country.stateSelectionItems(); states && country.countryCode == "CA")
             for (const auto& state : *states)
               picker->items.push_back(platform::Value(state));
         // Row 1 is selected next, so the list needs at least two entries.
         EXPECT_GE(picker->items.size(), 2u);
         picker->pickerView->selectRow(1, 0);
         return shownAsPicker(picker);
       }},
      {"TimeSelection",
       [] {
         // Comes before the view is created, since the wheel takes its 12 or 24-hour form from the
         // choice in force; with en_US the drawing shows AM or PM.
         platform::Locale::setCurrent(platform::Locale("en_US"));
         // The wheel asks the user's 12/24-hour choice, which looks for a paired watch.
         vantaline::registerApplicationClassesAndRecords();
         auto picker = vantaline::TimeSelectionView::create();
         // A fixed instant instead of the current time keeps the drawing from changing with the
         // hour of the run.
         picker->setTime(platform::Date(1700000000));
         return shownAsPicker(picker);
       }},
  };
  for (const auto& [name, make] : scenes) {
    {
      // The inner block ends the harness's life before the reset that follows it. Locals go in
      // reverse order, so the pop-up and the backdrop are released while the harness still exists.
      platform::ui::AppHarness harness("phone");
      // Over the dashboard of the started app: what a user has behind these pop-ups.
      StartedAppBackdrop backdrop(harness);
      // Runs the scene's function now, with the harness and the dashboard already in place.
      auto [alert, config] = make();
      platform::ui::MessagePresenter::shared().show(alert, config);
      // Long enough for the window level to rise, which for the drop-down picker happens a fifth
      // of a second after it is shown; the check below depends on it.
      harness.advance(0.3);
      harness.settle();
      // These four scenes are left out of the window level check. The name is a C string, so it is
      // made into a std::string first; comparing it directly would compare addresses and not text.
      if (std::string(name) != "MultipleMessageAlert" && std::string(name) != "SelectionAlert" &&
          std::string(name) != "CustomPicker" && std::string(name) != "TimeSelection") {
        EXPECT_DOUBLE_EQ(alert->window()->windowLevel(), 2001.2);
      }
      EXPECT_TRUE(backdrop.dashboardBehind()) << name;
      // The cast succeeds only for the app selection, so the other scenes skip the icon check.
      if (auto selection = std::dynamic_pointer_cast<vantaline::CustomSelectionAlertView>(alert))
        expectEachAppWithItsOwnIcon(*selection);
      // Comparing with an empty list, instead of testing for emptiness, makes a failure print the
      // offending images.
      EXPECT_EQ(stretchedImages(*alert), std::vector<std::string>{}) << name;
      EXPECT_EQ(upscaledImages(*alert), std::vector<std::string>{}) << name;
      auto written =
          platform::ui::snapshot(folder / (std::string("PopupGallery-") + name + ".png"));
      // A failed write ends the whole test, so the remaining scenes are not drawn.
      ASSERT_TRUE(written) << written.error();
    }
    // Puts shared state back, such as the locale that the time scene sets, so the next scene does
    // not inherit it.
    platform::testing::resetAll();
  }
}

// Stacks five fields on one form and draws them together. The first four are 44 points high and
// start 60 apart, which leaves 16 points between them: the first ends at 184 and the next begins
// at 200.
TEST(PopupGalleryTest, TheTextFieldsDrawOnAScreen) {
  auto folder = platform::testing::fixturesFolder().parent_path() / "gallery";
  ASSERT_TRUE(platform::files::createDirectories(folder));
  platform::ui::AppHarness harness("phone");
  auto screen = formScreen();
  auto view = screen->view();
  auto plain = std::make_shared<vantaline::DefaultTextField>(platform::ui::Rect(20, 140, 335, 44));
  plain->setPlaceholder("country_name_de");
  plain->layer()->borderWidth = 1;
  plain->setBorderColorDay(vantaline::colorFromHexString("#0168B5", 1));
  // The field is made in code and not loaded from a nib, so nothing else would call this. It comes
  // after the placeholder and border are set, so that it finds them in place.
  plain->awakeFromNib();
  auto weight = std::make_shared<vantaline::SuffixTextField>();
  // This field is made without a rectangle, so its frame is given separately.
  weight->setFrame(platform::ui::Rect(20, 200, 335, 44));
  weight->layer()->borderWidth = 1;
  weight->setBorderColorDay(vantaline::colorFromHexString("#7B92AA", 1));
  weight->awakeFromNib();
  weight->setText("72.5");
  // The unit is kept apart from the text, which stays "72.5".
  weight->suffix = "kg";
  auto date = std::make_shared<vantaline::DateTextField>(platform::ui::Rect(20, 260, 335, 44));
  date->layer()->borderWidth = 1;
  date->layer()->borderColor = vantaline::colorFromHexString("#7B92AA", 1);
  // Nothing is typed into this one, so the picture shows an empty date field below a filled one.
  auto emptyDate = std::make_shared<vantaline::DateTextField>(platform::ui::Rect(20, 320, 335, 44));
  emptyDate->layer()->borderWidth = 1;
  emptyDate->layer()->borderColor = vantaline::colorFromHexString("#7B92AA", 1);
  auto links = std::make_shared<vantaline::CustomTextView>(platform::ui::Rect(20, 380, 335, 60));
  links->isEditable = false;
  platform::graphics::AttributedString text("By going on you accept the ",
                                            {vantaline::fontNamed("Lato-Regular", 15)});
  // Only the middle run carries the link, the bold font and the colour. The full stop is appended
  // with plain attributes again, so the underline ends with the words "terms of use".
  auto linkAttributes = platform::graphics::TextAttributes(
      vantaline::fontNamed("Lato-Bold", 15), vantaline::colorFromHexString("#0168B5", 1));
  linkAttributes.link = "https://example.com/terms";
  // The underlined attributes are derived after the link is set, so this run has both.
  text.append("terms of use", linkAttributes.withUnderline());
  text.append(".", {vantaline::fontNamed("Lato-Regular", 15)});
  links->setAttributedText(text);
  // The element type is spelled out because the five fields have different classes and a list
  // needs one common type.
  for (const auto& field :
       std::vector<std::shared_ptr<platform::ui::View>>{plain, weight, date, emptyDate, links})
    view->addSubview(field);
  harness.show(screen);
  // Typing comes after the screen is shown, as the field has to be on screen to receive it. The
  // eight digits are entered without separators.
  ASSERT_TRUE(harness.type(date, "12052020"));
  // Lets the work started by the typing finish before the picture is taken.
  harness.settle();
  auto written = platform::ui::snapshot(folder / "PopupGallery-TextFields.png");
  ASSERT_TRUE(written) << written.error();
}

}  // namespace
}  // namespace apptest::popupgallerytest
