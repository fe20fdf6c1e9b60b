// SearchCountries: finds countries by any part of their names in the five languages of
// the country-name table "translates" (DataBase::Translation), for the search field.
//
// The matching (MatchCountries) reads the table twice, as JSON for the names and line by
// line for the hits, so it relies on the table's layout: one opening line, then seven
// lines per country (key line, five name lines, closing line). Line i, 1 <= i <= 7N for
// the N countries of the table, belongs to country (i - 1) / 7; the opening line and any
// line after the last block belong to none.
//
// - A query shorter than 2 UTF-16 units finds nothing (one Cyrillic letter is one unit).
// - A line is a hit when, lower-cased with Unicode's default mapping, it contains the
//   query (which arrives lower-cased), compared byte for byte: every part of the line
//   counts, language codes and the key included, so "en" finds every country. Accents
//   stay: "cote" does not find "Côte".
// - Lines end at every "\n" and every "\r" (a CR LF pair leaves an empty line between;
//   the table is expected with single-character line ends).
// - A hit lists its own country once: its key is read from the block's key line (the text
//   between the first double quote and the next, which must come within three
//   characters); a key that cannot be read or that the table does not hold gives no row.
//   The walk then goes on at the next country's key line.
// - weight = the query's position, in UTF-16 units, in the name shown (the name in the
//   device language code, as stored, case-sensitive), or -1. The list is sorted by weight,
//   ascending and stable: names starting with the query (-1, since names are stored with
//   a capital) first, in table order, then hits inside a name by position.
// The parse, the lower-casing, the split and each block's key and shown name depend only on
// the table and the display code, so they are worked out on the first call for a pair and
// kept until a call brings another table text or code; a keystroke is then a scan of the
// lower-cased text and the rows' fill. Main thread only.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Object.h"

namespace GLD::Search {

// One result: the country key, its name in the device language, the query's position in it.
struct WeightedString {
  std::string value;      // the country key
  std::string translate;  // the name in the language code
  int weight = -1;        // UTF-16 position of the query in `translate`, -1 when absent
};

// The matching over a table text (see banner): the sorted results of a lower-cased query,
// names taken in `languageCode` ("EN", "DE", "ES", "FR" or "RU"; a name the table lacks
// reads as "").
std::vector<WeightedString> MatchCountries(std::string_view table, std::string_view lowerQuery,
                                           std::string_view languageCode);

class SearchCountries : public engine::Component {
 public:
  // MatchCountries over the store's table and device language code; empty without a store.
  std::vector<WeightedString> Search(const std::string& result) const;
};

}  // namespace GLD::Search
