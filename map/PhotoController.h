// PhotoController: the country panel's photo strip. For now only its static naming rules,
// which the store's clear-all shares: the country id and the photo-count preference key.
// The strip itself (thumbnails, loading, deletion) joins this type with the photo feature.
#pragma once

#include <string>
#include <string_view>

namespace GLD::UI {

class PhotoController {
 public:
  static constexpr int MAX_DIGITS_IN_CHAR_CODE = 1000;
  static constexpr const char* photoNumKey = "COUNTRY_{0}_PHOTO_NUM";

  // The country's numeric id: over the key's UTF-16 units c, a = (a + c) x 1000 in 32-bit
  // two's complement (wrapping), then a / 1000 truncated toward zero. "A" gives 65, "AB"
  // 65066, "USA" wraps to -816280; "" gives 0. Malformed UTF-8 counts as U+FFFD.
  static int GetCountryId(std::string_view key);
  // "COUNTRY_{0}_PHOTO_NUM" with the id in decimal (a negative id keeps its sign).
  static std::string GetCountryPrefsKey(int id);
};

}  // namespace GLD::UI
