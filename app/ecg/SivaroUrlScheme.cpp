/*
 * Reads the accepted hosts from a build setting and tests a link's scheme, host and path ending
 * against the handler's fields.
 */
#include "ecg/SivaroUrlScheme.h"

#include <algorithm>
#include <sstream>

#include "base/BuildSettings.h"

namespace vantaline {

std::vector<std::string> SivaroUrlScheme::webHosts() {
  const std::string setting = BuildSettings::value("SIVARO_WEB_HOSTS");
  std::vector<std::string> hosts;
  std::stringstream list(setting);
  for (std::string entry; std::getline(list, entry, ',');) {
    // An entry of spaces only becomes empty here and is then skipped.
    entry.erase(0, entry.find_first_not_of(' '));
    entry.erase(entry.find_last_not_of(' ') + 1);
    if (!entry.empty())
      hosts.push_back(entry);
  }
  if (hosts.empty())
    return {stagingWebDomain, productionWebDomain};
  return hosts;
}

bool SivaroUrlScheme::matches() const {
  const LinkURL link = LinkURL::parse(url());
  if (!link.scheme || !link.host)
    return false;
  if (link.scheme->find(scheme) == std::string::npos)
    return false;
  if (std::find(host.begin(), host.end(), *link.host) == host.end())
    return false;
  // The size test comes first because the unsigned subtraction would wrap for a path shorter than
  // the suffix.
  return link.path.size() >= path.size() &&
         link.path.compare(link.path.size() - path.size(), path.size(), path) == 0;
}

}  // namespace vantaline
