// UserSavedCountryData: the saved-country list, the keys of the countries whose data the
// country panel has saved, in the order they were added, each at most once.
//
// The list decides which countries get their stored colour at start. The store owns the one
// list and writes it to the stored preferences (see DataBase.h); this record only keeps it.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace GLD {

class UserSavedCountryData {
 public:
  std::vector<std::string> SavedCountry;  // the keys, in the order added

  // ---- Changes
  // Appends the key unless an equal key (case-sensitive) is already listed; true when added.
  bool AddData(const std::string& key);
  // Removes every key equal to `key`; true when one was there.
  bool RemoveData(const std::string& key);
  // Calls clearCountry for every listed key in list order, then replaces the list by an
  // empty one. The caller clears a country's data in clearCountry.
  void ClearAllData(const std::function<void(const std::string&)>& clearCountry);

  bool Contains(std::string_view key) const;

  // ---- Stored form: {"SavedCountry":["AF","DE"]}
  std::string ToJson() const;
  // The list of a stored text, or nothing when the text is not an object whose
  // "SavedCountry" is an array (then *error says why). Elements that are not texts, empty
  // texts and repeats are dropped, each named in *dropped (when given).
  static std::optional<UserSavedCountryData> FromJson(std::string_view text, std::string* error = nullptr,
                                                      std::vector<std::string>* dropped = nullptr);
};

}  // namespace GLD
