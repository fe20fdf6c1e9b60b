// One keystroke of the country search: CountrySearchResultFormer::Search over the app's own
// name table and catalogue (198 countries), headless, its rows hidden and filled as the
// search bar's template makes them (no drawing). Queries in the five languages of the
// table, each under the five display codes, and "en", which lists every country. The rows
// are made once before timing, as after the first searches of a run. The anchor in the
// same binary: PlainScan, a plain line scan of the lower-cased table for the same queries.
//
//   ./build/bench/search_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>
#include <vector>

#include "app/SearchTemplates.h"
#include "engine/ui/Canvas.h"
#include "engine/device/Device.h"
#include "engine/base/Log.h"
#include "engine/scene/Object.h"
#include "engine/base/UnicodeText.h"
#include "engine/storage/Resources.h"
#include "engine/scene/World.h"
#include "map/DataBase.h"

namespace {

using engine::Object;
using engine::SystemLanguage;

struct Scene {
  GLD::Search::CountrySearchResultFormer* results = nullptr;
  SystemLanguage language = SystemLanguage::English;
};

// The store and the search bar for a device language, rows made for the whole catalogue.
GLD::Search::CountrySearchResultFormer* Build(SystemLanguage language) {
  static Scene scene;
  if (scene.results && scene.language == language) return scene.results;
  engine::World::Reset();
  engine::Debug::SetEchoToStderr(false);
  engine::Resources::SetRoot(std::string(GL_ASSETS_DIR) + "/Resources");
  engine::Application::SetSystemLanguage(language);
  auto* store = Object::Create("DataBase")->AddComponent<GLD::DataBase>();
  store->Data = GLD::CountryDictionary::LoadCatalogue("countries");
  engine::World::Step(1.0 / 60);
  Object* canvas = Object::Create("ScreenCanvas");
  canvas->AddComponent<engine::Canvas>();
  scene.results = app::BuildSearchBar(*canvas).results;
  scene.language = language;
  scene.results->Search("en");
  return scene.results;
}

void Keystroke(benchmark::State& state, SystemLanguage language, const char* query) {
  auto* results = Build(language);
  const std::string typed = query;
  for (auto _ : state) {
    results->Search(typed);
    benchmark::DoNotOptimize(results->SearchResults.data());
  }
  state.counters["rows"] = static_cast<double>(results->SearchResults.size());
}

struct Display {
  const char* code;
  SystemLanguage language;
};
const Display kDisplays[] = {{"EN", SystemLanguage::English},
                             {"DE", SystemLanguage::German},
                             {"ES", SystemLanguage::Spanish},
                             {"FR", SystemLanguage::French},
                             {"RU", SystemLanguage::Russian}};
const char* const kQueries[] = {"fra", "фра", "frank", "franc", "ancia", "en"};

// The anchor: a plain scan of the same table, lower-cased once beforehand and split into
// lines, asking each line whether it holds the query (no rows, no names, no order).
void PlainScan(benchmark::State& state, const char* query) {
  auto text = engine::Resources::LoadText(GLD::DataBase::basic_filename);
  if (!text) return state.SkipWithError("no name table");
  static const std::string lowered = engine::UnicodeText::ToLowerInvariant(text->Text());
  std::vector<std::string_view> lines;
  for (size_t start = 0, end; start <= lowered.size(); start = end + 1) {
    end = lowered.find_first_of("\r\n", start);
    if (end == std::string::npos) end = lowered.size();
    lines.push_back(std::string_view(lowered).substr(start, end - start));
  }
  const std::string_view q = query;
  size_t hits = 0;
  for (auto _ : state) {
    hits = 0;
    for (std::string_view line : lines) hits += line.find(q) != std::string_view::npos;
    benchmark::DoNotOptimize(hits);
  }
  state.counters["lines_hit"] = static_cast<double>(hits);
}

const bool registered = [] {
  for (const Display& d : kDisplays)
    for (const char* q : kQueries)
      benchmark::RegisterBenchmark((std::string("Keystroke/") + d.code + "/" + q).c_str(), Keystroke, d.language, q)
          ->Unit(benchmark::kMicrosecond);
  for (const char* q : kQueries)
    benchmark::RegisterBenchmark((std::string("PlainScan/") + q).c_str(), PlainScan, q)->Unit(benchmark::kMicrosecond);
  return true;
}();

}  // namespace

BENCHMARK_MAIN();
