#include "map/PhotoController.h"

#include <unicode/unistr.h>

#include <cstdint>

namespace GLD::UI {

int PhotoController::GetCountryId(std::string_view key) {
  const icu::UnicodeString units =
      icu::UnicodeString::fromUTF8(icu::StringPiece(key.data(), static_cast<int32_t>(key.size())));
  // Unsigned arithmetic wraps by definition; the signed view of the result is the id.
  std::uint32_t a = 0;
  for (int32_t i = 0; i < units.length(); ++i)
    a = (a + units.charAt(i)) * static_cast<std::uint32_t>(MAX_DIGITS_IN_CHAR_CODE);
  return static_cast<std::int32_t>(a) / MAX_DIGITS_IN_CHAR_CODE;
}

std::string PhotoController::GetCountryPrefsKey(int id) { return "COUNTRY_" + std::to_string(id) + "_PHOTO_NUM"; }

}  // namespace GLD::UI
