// Pacing: what the tests of the ad pacing (the suggestion popup, the interstitials between
// screens) share, for the ads and the app suites.
#pragma once

#include <string>

#include "ads/Kotik.h"

namespace testsupport {

// The pacing at a popup-due moment: armed long ago, the popup next.
inline void PopupDue() {
  Kotik::readyToPlay = true;
  Kotik::readyTime = -1;
  Kotik::showAdsNext = false;
}

// Whether a log line is one the pacing writes: the popup's, an ad's show, the Remove Ads offer.
inline bool IsPacingLine(const std::string& line) {
  return line.rfind("Kotik", 0) == 0 || line.rfind("SHOW", 0) == 0 || line.find("Remove Ads") != std::string::npos;
}

}  // namespace testsupport
