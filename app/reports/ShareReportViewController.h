// ShareReportViewController: the screen on which the user puts the standard report together: the
// vitals it covers (check boxes, in the order the user ticked them), the period (two typed or
// picked dates, at most 185 days apart), the format (Excel, PDF for a cloud user, CSV) and, for a
// cloud user, the recipient (the user or another address) with a note.
//
// A cloud user's report is made by the web service ("/generate-mobile-report"): shown (PDF, at
// most 31 calendar days) or e-mailed after the note pop-up. Any other user's report is built on
// the phone (Excel or CSV) and handed to the share sheet (the workbook) or the preview (the CSV
// file); the folder "StandardReport" under Documents is emptied around every share and preview,
// the report files themselves stay in Documents.
//
// Made from the storyboard "History"; the opener sets selectedShareType, the dates and
// showHistory before the view loads. Main thread only; the file is built on a global queue with
// the values taken when the action ran.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/FileLoader.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Value.h"
#include "platform/ui/PreviewController.h"
#include "reports/ReportHistoryViewModel.h"
#include "screen/BaseViewController.h"
#include "screen/RoutedScreens.h"
#include "ui/CustomAlertView.h"
#include "ui/DateTextField.h"
#include "ui/PlatformUiForward.h"

namespace vantaline {

class CustomCheckBox;
class ErrorView;

class ShareReportViewController : public BaseViewController,
                                  public DateTextFieldDelegate,
                                  public platform::ui::TextFieldDelegate,
                                  public platform::ui::PreviewControllerDataSource,
                                  public platform::ui::PreviewControllerDelegate,
                                  public CustomAlertViewActionDelegate,
                                  public DownloadStandardReportDelegate {
 public:
  static constexpr int kExcelTag = 600;
  static constexpr int kPDFTag = 601;
  static constexpr int kCSVTag = 602;
  static constexpr int kSendToMeTag = 500;
  static constexpr int kSendToOtherTag = 501;
  // The longest period in days, and the whole days from which a period is shortened to it.
  static constexpr int kLongestSpanDays = 185;
  static constexpr int kSpanLimitDays = 186;
  // The longest period a cloud user's PDF report may be shown for, in calendar days.
  static constexpr int kMonthLimitDays = 31;
  static constexpr double kEmailLabelHeight = 21;
  static constexpr double kEmailFieldHeight = 36;
  static constexpr double kCalendarViewHeight = 380;
  static constexpr double kNotesDelay = 0.2;
  static constexpr double kSentMessageDelay = 0.6;
  static constexpr double kCloseDelay = 0.2;
  // The recipient address test, matched against the whole address.
  static constexpr const char* kEmailPattern = "[^@ ]+@[^@ .]+\\.[^@ ]{1,}";
  static constexpr const char* kCleanUpFolder = "StandardReport";

  ShareReportViewController();
  ~ShareReportViewController() override;

  // --- Inputs of the opener
  // None: opened without a vital (no vital preselected; analytics as All).
  std::optional<ShareType> selectedShareType;
  std::optional<platform::Date> startDate;
  platform::Date endDate;
  bool showHistory = false;

  // --- State
  // The ticked vitals' raw values, in the order they were ticked.
  std::vector<std::string> shareTypeList;
  FileType fileType = FileType::xls;
  // "me" or "other".
  std::string userType = "me";
  std::string userEmailString;
  std::string emailString;
  std::string noteString;
  double calendarViewHeight = kCalendarViewHeight;
  std::shared_ptr<platform::ui::PreviewController> previewController;
  std::optional<std::string> previewURL;
  ReportHistoryViewModel reportHistoryViewModel;

  // --- Outlets
  std::shared_ptr<platform::ui::View> bpView, activityView, sleepView, weightView, temperatureView,
      oxygenView;
  std::shared_ptr<CustomCheckBox> bloodPressureCheckBox, activityCheckBox, sleepCheckBox,
      weightCheckBox, temperatureCheckBox, oxygenCheckBox;
  std::shared_ptr<platform::ui::ImageView> bpImageView, activityImageView, sleepImageView,
      weightImageView, temperatureImageView, oxygenImageView;
  std::shared_ptr<platform::ui::View> bloodPleasureDashView, activityDashView, sleepDashView,
      weightDashView, temperatureDashView, oxygenDashView;
  std::shared_ptr<DateTextField> startDateField, endDateField;
  std::shared_ptr<platform::ui::Button> startDateButton, endDateButton;
  std::shared_ptr<ErrorView> endDateErrorView;
  std::shared_ptr<platform::ui::View> xlsView, pdfView, csvView;
  // Excel (600), PDF (601), CSV (602), in this order.
  std::vector<std::shared_ptr<platform::ui::Button>> sendFormatButtons;
  std::shared_ptr<platform::ui::LayoutConstraint> pdfViewWidthConstraint, pdfViewLeadingConstraint;
  std::shared_ptr<platform::ui::View> sendToMeView, sendToOtherView;
  // The user (500) and another person (501).
  std::vector<std::shared_ptr<platform::ui::Button>> sendWhomButtons;
  std::shared_ptr<platform::ui::TextField> emailField;
  std::shared_ptr<platform::ui::LayoutConstraint> emailLabelHeightLayoutConstraint,
      emailFieldHeightLayoutConstraint;
  std::shared_ptr<platform::ui::Button> showReportButton, sendButton;
  std::shared_ptr<platform::ui::Label> disclaimerLabel;

  // --- Screen
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillLayoutSubviews() override;
  void viewDidLayoutSubviews() override;
  void historyReportAction() override;

  // --- Choices
  // The check box of the vital's row was tapped: its event, then the list follows the box.
  void toggleVital(const std::string& rawValue);
  void selectFormatButton(platform::ui::Button& button);
  // A tap on a format row (no event).
  void selectFormatRow(FileType type);
  void sendWhomButtonAction(platform::ui::Button& button);
  // A tap on a recipient row (no event).
  void selectRecipientRow(bool toOther);
  void applySendToMeLayout();
  void applySendToOtherLayout();
  std::optional<int> selectedFormatTag() const;
  void enableShowReportButton();
  void disableShowReportButton();
  void showCalendar(DateTextField& field);

  // --- Period and validation
  void applyDate(platform::Date date, bool isStartDate);
  // Whether the whole days from start to end, plus 1, are at most 31; none without a start.
  std::optional<bool> isPeriodWithin31Days() const;
  void updateShowReportButton(bool isPDF,
                              FileType type,
                              std::optional<int> formatTag,
                              bool lookUpFormatTag);
  void revalidateDates(DateTextField& field);
  bool applyTypedDate(DateTextField& field);
  bool validateDateField(platform::ui::TextField& field);
  // The recipient address test of the screen.
  static bool isValidRecipient(const std::string& address);

  // --- Delivery
  void showReport();
  void sendReport();
  void notesAdded(const std::string& note);
  // The request's parameters; none when the user's database does not open.
  std::optional<platform::Dictionary> reportParameters(bool showOnly) const;
  void requestReport(bool showOnly);
  void handleReportResponse(const platform::Dictionary& response, bool showOnly);
  void saveShareEmail();
  void showReportSuccess(bool showOnly);
  void buildOfflineReport(platform::Date from, bool forSharing);
  void presentOfflineReport(FileType format, const std::string& fileName);
  void showOfflineReportError(const std::string& messageKey);
  void previewReport(const std::string& url);
  // The share sheet of the built file (".xlsx" or ".csv" as it was built).
  void shareReportFile(const std::string& fileName, FileType format);

  // --- Protocols
  void dateTextFieldDidChange(DateTextField& field) override;
  bool textFieldShouldReturn(platform::ui::TextField&) override { return true; }
  int numberOfPreviewItems(platform::ui::PreviewController&) override { return 1; }
  std::shared_ptr<platform::ui::PreviewItem> previewItemAt(platform::ui::PreviewController&,
                                                           int index) override;
  void previewControllerWillDone();
  // The report history fetches and opens its files itself; nothing is handed to this screen.
  void didDownloadStandardReport(const DownloadedReportStatus&) override {}
  void positiveButtonActionInView(CustomAlertView&) override {}
  void closeButtonActionInView(CustomAlertView&) override;

 private:
  bool isCloudUser() const;
  std::string screenName() const;
  void track(const std::string& action) const;
  void hideTabBar();
  void setUpDateAndEmailFields();
  void showAvailableVitals();
  void applyInitialVitalSelection();
  void loadProfileEmails();
  void applyVitalIcons();
  void applyNonCloudLayout();
  void applyDefaultFormat();
  void deselectFormatButtons();
  void deselectRecipientButtons();
  void setShowReportButton(bool enabled, const char* backgroundHex, const char* titleHex);
  void showDates();
  void showDateError(const std::string& key);
  void updateAccessibilityLabels();
  std::shared_ptr<CustomCheckBox> checkBoxOf(const std::string& rawValue) const;
  // The content's views one under the other as the scene places them, without the gaps of the
  // rows, error box, e-mail lines and buttons that are hidden or collapsed; the scroll view's
  // content as high as what is shown.
  void layoutContent();
  // The format and recipient choices in two columns from the leading side, each as wide as its
  // label needs.
  void layoutChoices(bool rightToLeft);
  void drawVitalDashes();
  std::shared_ptr<ShareReportViewController> self();

  // The scene's frames of the content's views, taken when the view loaded.
  std::vector<std::pair<std::weak_ptr<platform::ui::View>, platform::ui::Rect>> sceneFrames_;
  double sceneWidth_ = 0;  // the content's width in the scene
};

}  // namespace vantaline
