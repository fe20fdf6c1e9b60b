// CountryDictionary: one entry of the country catalogue (key and record), and the loader
// that makes the catalogue from its resource.
//
// The catalogue resource ("countries", a JSON text asset) is
//   {"countries": [ {"key": "AF", "name": "Afghanistan", "flag": "flags/AF.png"}, ... ]}
// in the order the store keeps. "flag" is a PNG's path under the resources root; "name" is
// for people reading the file (displayed names come from the name table "translates").
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "map/CountryData.h"

namespace GLD {

struct CountryDictionary {
  std::string key;                    // the country key; equals data->key
  std::shared_ptr<CountryData> data;  // the country's record

  // The catalogue of the resource at `resourcePath`, in file order, each record new (white,
  // no marks) with its flag's file (decoded when first shown: CountryData::sprite). A
  // missing or unreadable resource logs an error line and gives an empty catalogue; an
  // entry without a usable key, or repeating an earlier key, logs a line and is left out;
  // an entry without a flag logs a line (a flag file that is missing or not an image logs
  // its line when first shown, and leaves the record without a sprite).
  static std::vector<CountryDictionary> LoadCatalogue(std::string_view resourcePath = "countries");
};

}  // namespace GLD
