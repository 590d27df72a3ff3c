#include "ecg/SivaroUrlScheme.h"

#include <algorithm>

namespace vantaline {

bool SivaroUrlScheme::matches() const {
  const LinkURL link = LinkURL::parse(url());
  if (!link.scheme || !link.host)
    return false;
  if (link.scheme->find(scheme) == std::string::npos)
    return false;
  if (std::find(host.begin(), host.end(), *link.host) == host.end())
    return false;
  return link.path.size() >= path.size() &&
         link.path.compare(link.path.size() - path.size(), path.size(), path) == 0;
}

}  // namespace vantaline
