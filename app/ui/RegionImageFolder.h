// The folders of a region's pictures (the region's icon set holds one folder per part of the app).
#pragma once

namespace vantaline {

enum class RegionImageFolder {
  bpGraph,
  dashboard,
  dashboardSleep,
  profile,
  help,
  history,
  japaneseBundle,
  dailyReport,
  tabBar,
  splash,
  none,
  appAndWatchSettings,
  dashboardSymptoms,
  dashboardTutorial,
  halvern,
  zlt,
  tutorial,
  personalDetails,
};

}  // namespace vantaline
