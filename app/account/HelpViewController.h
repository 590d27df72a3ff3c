// HelpViewController: the help menu (storyboard "Help"), opened from the side menu or as a tab: a
// grid of the options HelpViewModel lets the user see, then one cell with the app's version. The
// options are filtered again at each appearance. A tile opens the screen of its identifier: the
// help videos, the questions page (only with a page address), the contact pop-up (questions page
// or support), the legal texts (the terms screen itself for a consent-platform user), or the
// segue of that name (manuals, about, regulatory). On a phone the tiles stand two a row; on a
// tablet they keep their size, two columns upright and four across (fewer when the grid is too
// narrow, never none), centred. Main thread only.
#pragma once

#include <memory>

#include "account/HelpViewModel.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/MailComposeViewController.h"
#include "screen/BaseViewController.h"
#include "ui/MultiButtonCustomAlertView.h"

namespace vantaline {

class HelpViewController : public BaseViewController,
                           public platform::ui::CollectionViewDataSource,
                           public platform::ui::CollectionViewDelegate,
                           public platform::ui::MailComposeDelegate,
                           public MultiButtonAlertViewDelegate {
 public:
  static constexpr const char* screenName = "HELP";
  static constexpr const char* optionCellIdentifier = "HelpOptionsCollectionViewCell";
  static constexpr const char* versionCellIdentifier = "VersionCollectionViewCell";
  static constexpr const char* faqSegue = "FAQViewController";
  static constexpr const char* contactSegue = "ContactUsViewController";
  static constexpr const char* termsSegue = "HelpTermsAndConditionsViewController";

  HelpViewController();

  HelpViewModel viewModel;
  const platform::ui::Size itemSizeiPhone{162, 155};
  const platform::ui::Size itemSizeiPad{198, 255};
  const int numberOfColumnsInPortrait = 2;
  const int numberOfColumnsInLandscape = 4;
  const double minimumSpacingBetweenItem = 10;
  const platform::ui::EdgeInsets minimumInsetForSection{20, 20, 20, 20};
  const double versionCellHeightiPad = 49;
  const double versionCellHeightiPhone = 49;
  platform::Array helpOptions;
  std::shared_ptr<platform::ui::CollectionView> helpCollectionView;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillLayoutSubviews() override;

  int numberOfItemsInSection(platform::ui::CollectionView&, int section) override;
  std::shared_ptr<platform::ui::CollectionViewCell> cellForItemAt(
      platform::ui::CollectionView& view,
      platform::ui::IndexPath indexPath) override;
  platform::ui::Size sizeForItemAt(platform::ui::CollectionView& view,
                                   platform::ui::IndexPath indexPath) override;
  std::optional<platform::ui::EdgeInsets> insetForSectionAt(platform::ui::CollectionView& view,
                                                            int section) override;
  void didSelectItemAt(platform::ui::CollectionView&, platform::ui::IndexPath indexPath) override;
  void prepareForSegue(platform::ui::StoryboardSegue& segue, platform::Object* sender) override;

  // The section insets for a grid of that size.
  platform::ui::EdgeInsets insetForSection(platform::ui::Size grid) const;
  // The support e-mail to the selected region's address.
  void sendSupportMail();
  void mailComposeControllerDidFinish(platform::ui::MailComposeViewController& composer,
                                      platform::ui::MailComposeResult result,
                                      const std::optional<platform::Error>& error) override;
  // The questions pop-up's buttons: the questions page, or the contact screen (or the e-mail).
  void didTapFirstPositiveButton() override;
  void didTapSecondPositiveButton() override;

 private:
  void buildGrid();
  void configureLeftBarButton();
  void showQuestionsPopUp();
  void performFAQSegueIfPossible();
};

void registerHelpMenuClasses();

}  // namespace vantaline
