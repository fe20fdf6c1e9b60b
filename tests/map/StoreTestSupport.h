// Helpers for tests of the user data store: a scratch folder holding a small Resources
// root (catalogue, name table, flags) and the preferences file, a store started over it,
// restarts that keep the preferences file, and kills that keep only what was saved.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "engine/storage/DataFolder.h"
#include "engine/base/Log.h"
#include "engine/scene/Object.h"
#include "engine/storage/Prefs.h"
#include "engine/storage/Resources.h"
#include "engine/render/Texture.h"
#include "engine/scene/World.h"
#include "map/DataBase.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"
#include "support/ScratchDir.h"

namespace engine {
inline void PrintTo(const Color& c, std::ostream* os) {
  *os << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}
}  // namespace engine

namespace storetest {

namespace fs = std::filesystem;

using Scratch = testsupport::ScratchDir;
using LogLines = testsupport::LogCapture;

// A small PNG of one colour.
inline std::string FlagPng(int width, int height, engine::Color32 colour) {
  engine::Texture2D texture(width, height);
  for (auto& p : texture.pixels()) p = colour;
  auto bytes = texture.EncodeToPNG();
  return std::string(bytes.begin(), bytes.end());
}

// The test catalogue: four countries, in an order that is not alphabetical.
inline const std::vector<std::string>& CatalogueKeys() {
  static const std::vector<std::string> keys = {"FR", "AF", "US", "DE"};
  return keys;
}

// Writes catalogue, name table and flags for `keys` under "<scratch>/Resources".
inline void WriteResources(const Scratch& dir, const std::vector<std::string>& keys) {
  std::string catalogue = "{\"countries\": [\n";
  std::string names = "{\n";
  for (size_t i = 0; i < keys.size(); ++i) {
    const std::string& k = keys[i];
    const bool last = i + 1 == keys.size();
    catalogue += "  {\"key\": \"" + k + "\", \"name\": \"Land " + k + "\", \"flag\": \"flags/" + k + ".png\"}" +
                 (last ? "\n" : ",\n");
    names += "  \"" + k + "\": {\n    \"EN\": \"Land " + k + "\",\n    \"DE\": \"Land " + k + "\",\n    \"ES\": \"Tierra " +
             k + "\",\n    \"FR\": \"Pays " + k + "\",\n    \"RU\": \"Страна " + k + "\"\n  }" + (last ? "\n" : ",\n");
    dir.Put("Resources/flags/" + k + ".png", FlagPng(8, 6, {static_cast<std::uint8_t>(i * 40), 10, 20, 255}));
  }
  dir.Put("Resources/countries.json", catalogue + "]}\n");
  dir.Put("Resources/translates.json", names + "}\n");
}

// A clean world over a scratch Resources root, data folder and preferences file.
class StoreTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    testsupport::EngineTest::SetUp();
    WriteResources(dir, CatalogueKeys());
    Roots();
  }

  // What every run sets up before its first frame (the app binary does the same).
  void Roots() {
    engine::Resources::SetRoot(dir / "Resources");
    engine::DataFolder::SetRoot(dir / "data");
    engine::Prefs::Open(prefsPath);
    log.Attach();
  }

  // A store over the test catalogue on a new object, run for one frame (its first run).
  GLD::DataBase* StartStore(const std::string& objectName = "DataBase") {
    auto* store = engine::Object::Create(objectName)->AddComponent<GLD::DataBase>();
    store->Data = GLD::CountryDictionary::LoadCatalogue("countries");
    Frames(1);
    return store;
  }

  // The app ends the ordinary way (quit, then the preferences file closes) and starts again.
  GLD::DataBase* Restart() {
    engine::World::Quit();
    engine::Prefs::Close();
    engine::World::Reset();
    Roots();
    return StartStore();
  }

  // The app is killed now: only what is in the preferences file at this moment survives.
  GLD::DataBase* KillAndStart() {
    const std::string snapshot = dir / "snapshot";
    fs::create_directories(snapshot);
    for (const char* suffix : {"", "-wal"})
      if (fs::exists(prefsPath + suffix))
        fs::copy_file(prefsPath + suffix, snapshot + "/prefs" + suffix, fs::copy_options::overwrite_existing);
    engine::World::Reset();  // whatever the teardown writes goes to the file we now drop
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(prefsPath + suffix);
    for (const char* suffix : {"", "-wal"})
      if (fs::exists(snapshot + "/prefs" + suffix)) fs::copy_file(snapshot + "/prefs" + suffix, prefsPath + suffix);
    fs::remove_all(snapshot);
    Roots();
    return StartStore();
  }

  Scratch dir;
  std::string prefsPath = dir / "prefs.sqlite";
  LogLines log;
};

}  // namespace storetest
