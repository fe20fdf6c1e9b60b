// Every fuzz target, built here with the unit tests, on its seeds (fuzz/corpus.txt) and on
// the inputs kept under tests/fixtures/fuzz/<Target>/ (faults found by fuzzing, kept so
// they stay mended): each passes the target's checks.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/Statics.h"
#include "fuzz/FuzzTarget.h"

namespace {

namespace fs = std::filesystem;

const fs::path kSource = GL_SOURCE_DIR;

// "*" inside the last part of a path, as fuzz/run.sh's shell expands it.
bool Matches(std::string_view pattern, std::string_view name) {
  const size_t star = pattern.find('*');
  if (star == std::string_view::npos) return pattern == name;
  const std::string_view head = pattern.substr(0, star), tail = pattern.substr(star + 1);
  return name.size() >= head.size() + tail.size() && name.substr(0, head.size()) == head &&
         name.substr(name.size() - tail.size()) == tail;
}

std::vector<fs::path> Expand(const std::string& glob) {
  const fs::path pattern = kSource / glob;
  std::vector<fs::path> files;
  if (glob.find('*') == std::string::npos) return fs::is_regular_file(pattern) ? std::vector<fs::path>{pattern} : files;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(pattern.parent_path(), ec))
    if (entry.is_regular_file() && Matches(pattern.filename().string(), entry.path().filename().string()))
      files.push_back(entry.path());
  return files;
}

// Target -> its seeds and kept inputs.
std::map<std::string, std::vector<fs::path>> Inputs() {
  std::map<std::string, std::vector<fs::path>> inputs;
  std::ifstream list(kSource / "fuzz" / "corpus.txt");
  for (std::string line; std::getline(list, line);) {
    std::istringstream words(line);
    std::string target, glob;
    if (!(words >> target) || target[0] == '#') continue;
    auto& files = inputs[target];
    while (words >> glob)
      for (const fs::path& file : Expand(glob)) files.push_back(file);
    for (const fs::path& file : Expand("tests/fixtures/fuzz/" + target + "/*")) files.push_back(file);
  }
  return inputs;
}

TEST(FuzzFixtures, EveryTargetPassesItsChecksOnItsSeedsAndKeptInputs) {
  const auto inputs = Inputs();
  const auto& targets = fuzz::Targets();
  ASSERT_FALSE(targets.empty());
  for (const auto& [name, run] : targets) {
    SCOPED_TRACE(name);
    const auto found = inputs.find(name);
    ASSERT_NE(found, inputs.end()) << "fuzz/corpus.txt has no line for " << name;
    EXPECT_FALSE(found->second.empty()) << "no seed at all";
    std::vector<std::vector<std::uint8_t>> cases = {{}};  // the empty input too
    for (const fs::path& file : found->second) {
      std::ifstream in(file, std::ios::binary);
      cases.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    for (size_t i = 0; i < cases.size(); ++i) {
      try {
        run(cases[i]);
      } catch (const fuzz::CheckFailure& failure) {
        ADD_FAILURE() << (i == 0 ? std::string("the empty input") : found->second[i - 1].string()) << ": "
                      << failure.what();
      }
    }
  }
  // A kept input is never left for a target that is gone.
  for (const auto& entry : fs::directory_iterator(kSource / "tests/fixtures/fuzz"))
    EXPECT_TRUE(targets.count(entry.path().filename().string())) << entry.path();
  engine::Statics::ResetAll();
}

}  // namespace
