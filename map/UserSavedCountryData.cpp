/*
 * Holds the list of country keys and converts it to and from JSON. AddData refuses repeats by a
 * linear search, and FromJson applies the same rule to stored text, so both keep the first
 * occurrence and the order.
 */
#include "map/UserSavedCountryData.h"

#include <algorithm>
#include <tuple>
#include <unordered_set>

#include "engine/format/JsonCodec.h"
#include "engine/format/JsonRecord.h"

namespace GLD {

inline auto DescribeJson(engine::JsonRecordOf<UserSavedCountryData>) {
  return std::tuple(engine::JsonField("SavedCountry", &UserSavedCountryData::SavedCountry));
}

bool UserSavedCountryData::AddData(const std::string& key) {
  if (Contains(key)) return false;
  SavedCountry.push_back(key);
  return true;
}

bool UserSavedCountryData::RemoveData(const std::string& key) {
  return std::erase(SavedCountry, key) > 0;
}

void UserSavedCountryData::ClearAllData(const std::function<void(const std::string&)>& clearCountry) {
  // A copy: clearing a country must not disturb the walk.
  const std::vector<std::string> listed = SavedCountry;
  // clearCountry may call RemoveData on this list. A key it adds is not visited and is lost when
  // the list is replaced.
  for (const std::string& key : listed) clearCountry(key);
  SavedCountry = {};
}

bool UserSavedCountryData::Contains(std::string_view key) const {
  return std::find(SavedCountry.begin(), SavedCountry.end(), key) != SavedCountry.end();
}

std::string UserSavedCountryData::ToJson() const { return engine::JsonRecord::ToJson(*this); }

std::optional<UserSavedCountryData> UserSavedCountryData::FromJson(std::string_view text, std::string* error,
                                                                   std::vector<std::string>* dropped) {
  std::string why;
  const engine::JsonValue value = engine::JsonCodec::Deserialize(text, &why);
  const engine::JsonValue* list = value.IsDict() ? value.Find("SavedCountry") : nullptr;
  if (!list || !list->IsList()) {
    // The parser's own message comes first; without one, an object lacking the array is told apart
    // from a value that is no object.
    if (error) *error = !why.empty() ? why : value.IsDict() ? "no \"SavedCountry\" array" : "not a JSON object";
    return std::nullopt;
  }
  UserSavedCountryData out;
  std::unordered_set<std::string> seen;
  for (const engine::JsonValue& item : list->Get<engine::JsonList>()) {
    const std::string* key = item.GetIf<std::string>();
    // insert runs only for a non-empty text, and its second is false for a repeat:
    // ["AF","","AF",7] keeps AF and drops three elements.
    if (key && !key->empty() && seen.insert(*key).second) {
      out.SavedCountry.push_back(*key);
    } else if (dropped) {
      dropped->push_back(key ? (key->empty() ? "an empty key" : "the repeated key " + *key)
                             : std::string("a value of type ") + item.TypeName());
    }
  }
  // Dropped elements are no error, so an old message is cleared.
  if (error) error->clear();
  return out;
}

}  // namespace GLD
