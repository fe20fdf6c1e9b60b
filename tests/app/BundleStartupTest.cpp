// Start-up through the app's own start-up scene with the asset-bundle switch turned on:
// a tool-made bundle in the shipped assets is loaded before its scene; a truncated one is
// logged and the app goes on to build index 1.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "app/Scenes.h"
#include "core/CustomResourcesManager.h"
#include "core/CustomResourcesManagerAssetBundles.h"
#include "engine/host/EventsNatives.h"
#include "engine/storage/BundleCache.h"
#include "engine/storage/BundlePackage.h"
#include "engine/storage/DataFolder.h"
#include "engine/base/Log.h"
#include "engine/storage/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/StreamingAssets.h"
#include "support/EngineFixture.h"

namespace {

namespace fs = std::filesystem;
using engine::LogType;
using Bytes = std::vector<std::uint8_t>;

class BundleStartupTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    root = fs::temp_directory_path() / ("gl-bundle-startup-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root);
    fs::copy(GL_ASSETS_DIR, root / "assets", fs::copy_options::recursive);
    engine::Debug::MessageReceived().Add(this, this, [this](const std::string& text, const std::string&, LogType type) {
      if (type == LogType::Error) errors.push_back(text);
    });
  }
  void TearDown() override {
    EngineTest::TearDown();
    std::error_code ec;
    fs::remove_all(root, ec);
  }

  // Ships a bundle with the scene "BundleScene" (cut to `keep` bytes when given).
  void Ship(std::optional<size_t> keep) {
    std::string error;
    Bytes package = *engine::BundlePackage::Write(
        {{engine::BundleEntryKind::Data, "Data/notes.txt", Bytes(5000, 'n')},
         {engine::BundleEntryKind::Scene, "Scenes/BundleScene.scene", engine::BundlePackage::SceneEntryBytes("bundleScene")}},
        &error);
    const std::uint32_t crc = keep ? 0 : engine::Crc32(package);
    if (keep) package.resize(*keep);
    const fs::path folder = root / "assets" / "StreamingAssets" / "AssetBundles" / "Android";
    fs::create_directories(folder);
    std::ofstream(folder / "package", std::ios::binary)
        .write(reinterpret_cast<const char*>(package.data()), static_cast<std::streamsize>(package.size()));
    std::ofstream(folder / "info.json") << engine::BundlePackage::InfoJson(package.size(), 1, crc);
  }

  // The app's start-up as its binary runs it, with the bundle switch on.
  void RunStartup() {
    ASSERT_TRUE(engine::DataFolder::SetRoot((root / "data").string()));
    engine::Resources::SetRoot((root / "assets" / "Resources").string());
    engine::StreamingAssets::SetRoot((root / "assets" / "StreamingAssets").string());
    engine::AssetBundle::RegisterSceneBuilder("bundleScene", [] { engine::Object::Create("BundleSceneRoot"); });
    app::RegisterScenes();
    engine::RegisterEventsNatives();  // the phone's events plug-in
    engine::SceneManager::LoadScene(0);
    auto* boot = CustomCode::CustomResourcesManager::Instance();
    ASSERT_NE(boot, nullptr);
    // Scene values, set before the bootstrapper's first frame.
    boot->enableAssetBundles = true;
    boot->assetBundlesNextSceneName = "BundleScene";
    engine::BundleCache::SetChunkBytes(512);
    FramesWhile([] { return engine::SceneManager::GetActiveScene().name == "SceneCustomCode"; });
  }
  // Frames a millisecond apart (the bundle cache finishes a load on its worker meanwhile)
  // while `going` holds, for at most 10 s.
  void FramesWhile(const std::function<bool()>& going) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (going() && std::chrono::steady_clock::now() < end) {
      Frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

  fs::path root;
  std::vector<std::string> errors;
};

TEST_F(BundleStartupTest, ABundleIsLoadedWithProgressBeforeItsScene) {
  Ship(std::nullopt);
  std::vector<float> progress;
  CustomCode::CustomResourcesManagerAssetBundles::loadingProgress.Add([&](float p) { progress.push_back(p); });
  RunStartup();
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "BundleScene");
  EXPECT_NE(engine::Object::Find("BundleSceneRoot"), nullptr);
  EXPECT_TRUE(CustomCode::CustomResourcesManager::isInit);
  EXPECT_GE(progress.size(), 10u);  // 5 KB read 512 bytes a frame
  EXPECT_EQ(progress.back(), 1.0f);
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(BundleStartupTest, ATruncatedPackageIsLoggedAndStartUpGoesOn) {
  Ship(size_t{3000});
  RunStartup();
  // Build index 1 (the data scene) comes instead, and the app goes on to the map.
  FramesWhile([] { return engine::SceneManager::GetActiveScene().name != "SceneMap"; });
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "SceneMap");
  ASSERT_GE(errors.size(), 2u);
  EXPECT_NE(errors[0].find("truncated at byte 3000"), std::string::npos) << errors[0];
  EXPECT_EQ(errors[1], "CustomResourceManager: The scene BundleScene is neither in the build order nor in the "
                       "bundle; loading build index 1 instead");
  EXPECT_FALSE(engine::BundleCache::IsCached(CustomCode::CustomResourcesManagerAssetBundles::outputPath + "/package"));
}

}  // namespace
