// glbundle: writes a content bundle ("package") and its description ("info.json") from a
// manifest. Run by hand; its output is what the app ships under
// StreamingAssets/AssetBundles/<platform>/. The format is described in BundleFormat.md.
//
//   glbundle MANIFEST OUT_DIR
//
// The manifest is JSON:
//   {"version": 3,
//    "entries": [{"path": "Data/flags.json", "file": "flags.json"},
//                {"path": "Scenes/SceneMap.scene", "builder": "SceneMap"}]}
// An entry with "file" is a data entry (the file is read relative to the manifest's
// folder); one with "builder" is a scene entry naming a builder the app registers, its
// path "<folder>/<Name>.scene" (a path without a folder is refused, as the reader would).
// Entries are written sorted by path, so the same manifest and files give the same bytes.
// Exit status 0 when both files were written, 1 with one line on standard error otherwise.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "engine/storage/BundlePackage.h"
#include "engine/format/JsonNode.h"

namespace {

namespace fs = std::filesystem;

struct Failure {
  std::string text;
};

std::vector<std::uint8_t> ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw Failure{"cannot open " + path.string()};
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw Failure{"cannot read " + path.string()};
  return bytes;
}

void WriteFile(const fs::path& path, const void* data, std::size_t size) {
  const fs::path temp = path.string() + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    out.flush();
    if (!out) throw Failure{"cannot write " + temp.string()};
  }
  std::error_code ec;
  fs::rename(temp, path, ec);
  if (ec) throw Failure{"cannot write " + path.string() + ": " + ec.message()};
}

void Run(const fs::path& manifestPath, const fs::path& outDir) {
  const std::vector<std::uint8_t> text = ReadFile(manifestPath);
  std::string why;
  const engine::JsonNode manifest =
      engine::JsonNode::Parse(std::string_view(reinterpret_cast<const char*>(text.data()), text.size()), &why);
  if (!manifest.IsObject()) throw Failure{manifestPath.string() + ": not a JSON object " + why};

  const engine::JsonNode version = manifest["version"];
  if (!version.IsNumber() || version.ToString().find_first_of(".eE") != std::string::npos ||
      version.AsLong() < std::numeric_limits<int>::min() || version.AsLong() > std::numeric_limits<int>::max())
    throw Failure{manifestPath.string() + ": \"version\" must be a whole number"};
  const engine::JsonNode list = manifest["entries"];
  if (!list.IsArray()) throw Failure{manifestPath.string() + ": \"entries\" must be an array"};

  const fs::path base = manifestPath.parent_path();
  std::vector<engine::BundleEntry> entries;
  for (std::size_t i = 0; i < list.Count(); ++i) {
    const engine::JsonNode e = list[i];
    const std::string where = manifestPath.string() + ": entry " + std::to_string(i);
    if (!e["path"].IsString()) throw Failure{where + ": \"path\" must be a text"};
    const bool isData = e["file"].IsString(), isScene = e["builder"].IsString();
    if (isData == isScene) throw Failure{where + ": give either \"file\" (data) or \"builder\" (scene)"};
    engine::BundleEntry entry;
    entry.path = e["path"].Value();
    if (isData) {
      entry.kind = engine::BundleEntryKind::Data;
      entry.bytes = ReadFile(base / e["file"].Value());
    } else {
      entry.kind = engine::BundleEntryKind::Scene;
      entry.bytes = engine::BundlePackage::SceneEntryBytes(e["builder"].Value());
    }
    entries.push_back(std::move(entry));
  }
  std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.path < b.path; });

  auto package = engine::BundlePackage::Write(entries, &why);
  if (!package) throw Failure{manifestPath.string() + ": " + why};
  std::error_code ec;
  fs::create_directories(outDir, ec);
  if (ec) throw Failure{"cannot make " + outDir.string() + ": " + ec.message()};
  const std::string info = engine::BundlePackage::InfoJson(package->size(), static_cast<int>(version.AsLong()),
                                                           engine::Crc32(*package)) + "\n";
  WriteFile(outDir / "package", package->data(), package->size());
  WriteFile(outDir / "info.json", info.data(), info.size());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: glbundle MANIFEST OUT_DIR\n");
    return 1;
  }
  try {
    Run(argv[1], argv[2]);
  } catch (const Failure& f) {
    std::fprintf(stderr, "glbundle: %s\n", f.text.c_str());
    return 1;
  }
  return 0;
}
