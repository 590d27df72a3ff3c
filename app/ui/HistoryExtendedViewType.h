// HistoryExtendedViewType: how an extended history screen shows its readings, as a chart or as a
// list.
#pragma once

namespace vantaline {

enum class HistoryExtendedViewType { chart, list };

}  // namespace vantaline
