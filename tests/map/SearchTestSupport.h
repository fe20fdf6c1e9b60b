// Helpers of the search and list tests: a country-name table in the store's line layout
// made from a list of countries, the same written with a catalogue and flags under a
// scratch Resources root, and a row template like the app's (flag, name, button).
#pragma once

#include <string>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/scene/Object.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "map/SearchResultCountryItem.h"
#include "map/StoreTestSupport.h"

namespace searchtest {

struct Country {
  std::string key, en, de, es, fr, ru;
};

// The five countries of the matching tests. "Zafra Islands" comes first and holds "fra"
// inside its English name, so the order of results is seen.
inline const std::vector<Country>& FiveCountries() {
  static const std::vector<Country> countries = {
      {"ZF", "Zafra Islands", "Zafrainseln", "Islas Zafra", "Îles Zafra", "Острова Зафра"},
      {"FR", "France", "Frankreich", "Francia", "France", "Франция"},
      {"DE", "Germany", "Deutschland", "Alemania", "Allemagne", "Германия"},
      {"RU", "Russia", "Russland", "Rusia", "Russie", "Россия"},
      {"CI", "Côte d'Ivoire", "Elfenbeinküste", "Costa de Marfil", "Côte d'Ivoire", "Кот-д’Ивуар"},
  };
  return countries;
}

// Twelve countries: ten "Northern ..." (A0-A9, five of them "... Isle"), two "Southern ...".
inline const std::vector<Country>& TwelveCountries() {
  static const std::vector<Country> countries = [] {
    std::vector<Country> c;
    for (int i = 0; i < 10; ++i) {
      const std::string n = std::to_string(i);
      const std::string kind = i % 2 == 0 ? "Isle" : "Cape";
      c.push_back({"A" + n, "Northern " + kind + " " + n, "Nord " + kind + " " + n, "Norte " + kind + " " + n,
                   "Nord " + kind + " " + n, "Север " + n});
    }
    c.push_back({"B0", "Southern Reach", "Südreich", "Sur", "Sud", "Юг"});
    c.push_back({"B1", "Southern Bay", "Südbucht", "Bahía", "Baie", "Залив"});
    return c;
  }();
  return countries;
}

// The table text with line ends `eol`: one opening line, seven lines per country.
inline std::string TableText(const std::vector<Country>& countries, const std::string& eol = "\n") {
  std::string t = "{" + eol;
  for (size_t i = 0; i < countries.size(); ++i) {
    const Country& c = countries[i];
    t += "  \"" + c.key + "\": {" + eol;
    t += "    \"EN\": \"" + c.en + "\"," + eol;
    t += "    \"DE\": \"" + c.de + "\"," + eol;
    t += "    \"ES\": \"" + c.es + "\"," + eol;
    t += "    \"FR\": \"" + c.fr + "\"," + eol;
    t += "    \"RU\": \"" + c.ru + "\"" + eol;
    t += std::string("  }") + (i + 1 < countries.size() ? "," : "") + eol;
  }
  return t + "}" + eol;
}

// Catalogue (in the countries' order), name table and flags under "<dir>/Resources".
inline void WriteCountries(const testsupport::ScratchDir& dir, const std::vector<Country>& countries) {
  std::string catalogue = "{\"countries\": [\n";
  for (size_t i = 0; i < countries.size(); ++i) {
    const std::string& k = countries[i].key;
    catalogue += "  {\"key\": \"" + k + "\", \"name\": \"" + countries[i].en + "\", \"flag\": \"flags/" + k + ".png\"}" +
                 (i + 1 < countries.size() ? ",\n" : "\n");
    dir.Put("Resources/flags/" + k + ".png",
            storetest::FlagPng(4, 3, {static_cast<std::uint8_t>(i * 20), 30, 60, 255}));
  }
  dir.Put("Resources/countries.json", catalogue + "]}\n");
  dir.Put("Resources/translates.json", TableText(countries));
}

// A row like the app's: a button on the root, a flag image and a name text below it.
inline engine::Template RowTemplate() {
  return {"Row", [](engine::Object& root) {
            root.AddComponent<engine::Image>();
            auto* button = root.AddComponent<engine::Button>();
            auto* icon = engine::Object::Create("Flag", &root)->AddComponent<engine::Image>();
            auto* name = engine::Object::Create("Name", &root)->AddComponent<engine::Text>();
            auto* item = root.AddComponent<GLD::Search::SearchResultCountryItem>();
            item->icon = icon;
            item->countryName = name;
            item->button = button;
          }};
}

}  // namespace searchtest
