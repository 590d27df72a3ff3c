// ReportHistoryViewController: the list of the user's earlier reports of one kind (storyboard
// "PremiumReport"), as far as the report screens open it: the kind it lists and its list model.
#pragma once

#include "network/RequestTypeProtocol.h"
#include "reports/ReportHistoryViewModel.h"
#include "screen/BaseViewController.h"

namespace vantaline {

class ReportHistoryViewController : public BaseViewController {
 public:
  APIParameters::ReportType reportType = APIParameters::ReportType::premium;
  ReportHistoryViewModel reportHistoryViewModel;
};

}  // namespace vantaline
