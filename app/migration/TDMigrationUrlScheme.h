// TDMigrationUrlScheme: the handler of the migration's addresses: any address whose host is
// "tandry", the older app's answers on this app's own scheme (hosts "migration_callback",
// "shutdown_result", "vhe_migration") and its exported ".mbrt" document. Following it hands the
// address, unchanged, to the migration manager.
#pragma once

#include <string>
#include <vector>

#include "base/UrlSchemeInterface.h"

namespace vantaline {

class TDMigrationUrlScheme : public UrlSchemeInterface, public NavigateInterface {
 public:
  explicit TDMigrationUrlScheme(std::string url) : url_(std::move(url)) {}

  const std::string& url() const override { return url_; }
  void setUrl(const std::string& url) override { url_ = url; }
  UrlSchemeTypeEnum urlSchemeType() const override { return UrlSchemeTypeEnum::TDMigration; }
  bool canHandle() const override;
  bool canNavigateNow() const override { return canHandle(); }
  void navigate() override;

  std::string scheme = "https";
  std::vector<std::string> host = {"tandry"};
  std::string path;

 private:
  std::string url_;
};

}  // namespace vantaline
