// The matching of the search: query length in UTF-16 units, lower-case containment over
// every line, the country of each line (closing lines and the last block included), the
// weights and their order, and the table's line ends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "map/SearchCountries.h"
#include "map/SearchTestSupport.h"

namespace {

using GLD::Search::MatchCountries;
using GLD::Search::WeightedString;

std::vector<std::string> Keys(const std::vector<WeightedString>& results) {
  std::vector<std::string> keys;
  for (const auto& r : results) keys.push_back(r.value);
  return keys;
}

std::string Table(const std::string& eol = "\n") { return searchtest::TableText(searchtest::FiveCountries(), eol); }

const std::vector<std::string> kAll = {"ZF", "FR", "DE", "RU", "CI"};

TEST(SearchMatchingTest, WhichCountriesAQueryFinds) {
  const std::string table = Table();
  struct {
    const char* query;
    std::vector<std::string> keys;
  } cases[] = {
      {"", {}},
      {"f", {}},
      {"ф", {}},  // one Cyrillic letter: two bytes but one unit, too short
      {"фр", {"ZF", "FR"}},  // Зафра, Франция: neither shown in English, so table order
      {"фра", {"ZF", "FR"}},
      {"fra", {"FR", "ZF"}},  // France starts with it (-1), Zafra holds it at 2
      {"en", kAll},           // every block holds its language codes
      {"de", kAll},
      {"es", kAll},
      {"fr", {"FR", "DE", "RU", "CI", "ZF"}},  // Zafra holds it at 2, the others -1
      {"ru", kAll},
      {"cote", {}},  // no accent folding
      {"côte", {"CI"}},
      {"zf", {"ZF"}},         // only in a key line
      {"\"ru\": {", {"RU"}},  // only in RU's key line, after a country that matches nothing
      {"},", {"ZF", "FR", "DE", "RU"}},  // closing lines list their own country
      {" }", kAll},                      // the last block's closing line too
      {"{", {}},
      {"no such land", {}},
      {"\n", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.query);
    EXPECT_EQ(Keys(MatchCountries(table, c.query, "EN")), c.keys);
  }
}

TEST(SearchMatchingTest, WeightsArePositionsInTheShownNameInUtf16Units) {
  const std::string table = Table();
  auto ance = MatchCountries(table, "ance", "EN");
  ASSERT_EQ(ance.size(), 1u);
  EXPECT_EQ(ance[0].value, "FR");
  EXPECT_EQ(ance[0].translate, "France");
  EXPECT_EQ(ance[0].weight, 2);

  auto fra = MatchCountries(table, "fra", "EN");
  ASSERT_EQ(fra.size(), 2u);
  EXPECT_EQ(fra[0].weight, -1);  // stored with a capital: a name starting with the query
  EXPECT_EQ(fra[1].value, "ZF");
  EXPECT_EQ(fra[1].weight, 2);

  // Cyrillic positions count units, not bytes; ties keep the table order.
  auto ia = MatchCountries(table, "ия", "RU");
  ASSERT_EQ(Keys(ia), (std::vector<std::string>{"RU", "FR", "DE"}));
  EXPECT_EQ(ia[0].weight, 4);  // Россия
  EXPECT_EQ(ia[1].weight, 5);  // Франция
  EXPECT_EQ(ia[2].weight, 6);  // Германия
  auto tsia = MatchCountries(table, "ция", "RU");
  ASSERT_EQ(tsia.size(), 1u);
  EXPECT_EQ(tsia[0].translate, "Франция");
  EXPECT_EQ(tsia[0].weight, 4);

  // A hit in another language than the one shown weighs -1 and keeps the table order.
  auto an = MatchCountries(table, "an", "EN");
  ASSERT_EQ(Keys(an), (std::vector<std::string>{"RU", "FR", "DE", "ZF"}));
  EXPECT_EQ(an[0].weight, -1);  // Russland, Russia shown
  EXPECT_EQ(an[1].weight, 2);
  EXPECT_EQ(an[2].weight, 4);
  EXPECT_EQ(an[3].weight, 9);
  // Shown in Spanish (a display code of the store, though no word list has it).
  auto es = MatchCountries(table, "ia", "ES");
  ASSERT_EQ(Keys(es), (std::vector<std::string>{"RU", "FR", "DE"}));
  EXPECT_EQ(es[0].translate, "Rusia");
  EXPECT_EQ(es[0].weight, 3);
  EXPECT_EQ(es[1].translate, "Francia");
  EXPECT_EQ(es[1].weight, 5);
}

TEST(SearchMatchingTest, LineEndsOfTheTable) {
  const std::string lf = Table("\n");
  const std::string cr = Table("\r");
  for (const char* query : {"fra", "en", "},", " }", "ия", "zf", "côte", "\"ru\": {"}) {
    SCOPED_TRACE(query);
    EXPECT_EQ(Keys(MatchCountries(cr, query, "RU")), Keys(MatchCountries(lf, query, "RU")));
  }
  // CR LF breaks the blocks (an empty line after every line); it must still not fail.
  const std::string crlf = Table("\r\n");
  for (const char* query : {"fra", "en", "},", " }", "{\r", "\"", "ia"}) {
    SCOPED_TRACE(query);
    for (const auto& r : MatchCountries(crlf, query, "EN")) EXPECT_EQ(r.value.size(), 2u);
  }
}

// What is worked out once per table and display code must follow either when it changes.
TEST(SearchMatchingTest, EachCallSeesItsOwnTableAndCode) {
  const std::string five = Table();
  auto four = searchtest::FiveCountries();
  four.erase(four.begin() + 1);  // no France
  const std::string other = searchtest::TableText(four);
  for (int round = 0; round < 2; ++round) {
    auto en = MatchCountries(five, "fra", "EN");
    ASSERT_EQ(Keys(en), (std::vector<std::string>{"FR", "ZF"}));
    EXPECT_EQ(en[0].translate, "France");
    auto ru = MatchCountries(five, "fra", "RU");
    ASSERT_EQ(Keys(ru), (std::vector<std::string>{"ZF", "FR"}));  // neither shown name holds it
    EXPECT_EQ(ru[1].translate, "Франция");
    EXPECT_EQ(ru[1].weight, -1);
    EXPECT_EQ(Keys(MatchCountries(other, "fra", "EN")), std::vector<std::string>{"ZF"});
  }
}

TEST(SearchMatchingTest, ATableItCannotReadFindsNothing) {
  EXPECT_TRUE(MatchCountries("", "fr", "EN").empty());
  EXPECT_TRUE(MatchCountries("not json\n  \"FR\": {\n", "fr", "EN").empty());
  EXPECT_TRUE(MatchCountries("[1, 2]", "fr", "EN").empty());
  // A key longer than two characters cannot be read from its line: no row, no failure.
  searchtest::Country three{"USA", "United States", "Vereinigte Staaten", "Estados Unidos", "États-Unis", "США"};
  auto countries = searchtest::FiveCountries();
  countries.insert(countries.begin() + 1, three);
  EXPECT_EQ(Keys(MatchCountries(searchtest::TableText(countries), "states", "EN")), std::vector<std::string>{});
  EXPECT_EQ(Keys(MatchCountries(searchtest::TableText(countries), "fra", "EN")), (std::vector<std::string>{"FR", "ZF"}));
}

}  // namespace
