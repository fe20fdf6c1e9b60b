/*
 * Checks loading of text assets from files under a root folder and of data assets from registered
 * factories, on a scratch folder built anew for each test. Setup clears the engine statics, writes
 * the files and then points Resources at the root, so loaded instances do not carry over. Many
 * checks compare pointers, not contents, because an asset is meant to be one shared instance. Text
 * lookups take a path without its extension; a failed load gives null or an empty list, and a
 * refused path also logs an error.
 */
#include "engine/storage/Resources.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StorageTestSupport.h"
#include "engine/base/Statics.h"

namespace {

using engine::Resources;
using engine::TextAsset;

class ResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Statics::ResetAll();
    Put("Localization/EN.txt", "Hello\nWorld\n");
    Put("Localization/RU.txt", "Привет\n");
    Put("translates.json", "\xEF\xBB\xBF{\n\"AD\": {}\n}");
    // The explicit length is needed because the content holds zero bytes: built from the pointer
    // alone, the string would stop after 8 bytes.
    Put("Image/checkbox_true.bytes", std::string("\x89PNG\r\n\x1a\n\0\0\xff", 11));
    Put("loc.xml", "<loc/>");
    // Written through dir because Put would place it under the root. The ../secret paths aim at
    // it, so null there means refusal and not a missing file.
    dir.Put("secret.txt", "beside the root, outside it");
    Resources::SetRoot(root);
  }
  void TearDown() override { engine::Statics::ResetAll(); }

  void Put(const std::string& name, const std::string& bytes) { dir.Put("Resources/" + name, bytes); }

  storage_test::ScratchDir dir;
  // Initialized from dir, so dir must stay declared before it.
  std::string root = dir / "Resources";
};

std::vector<std::string> Names(const std::vector<std::shared_ptr<TextAsset>>& assets) {
  std::vector<std::string> names;
  for (const auto& a : assets) names.push_back(a ? a->Name() : "<null>");
  return names;
}

TEST_F(ResourcesTest, LoadTextFindsTheFileWhateverItsExtensionAndSharesIt) {
  struct Case {
    const char* path;
    const char* name;
    std::string text;
  };
  const Case cases[] = {
      {"Localization/EN", "EN", "Hello\nWorld\n"},
      {"Localization/RU", "RU", "Привет\n"},
      {"translates", "translates", "{\n\"AD\": {}\n}"},  // byte-order mark not in the text
      {"loc", "loc", "<loc/>"},
      {"Image/checkbox_true", "checkbox_true", std::string("\x89PNG\r\n\x1a\n\0\0\xff", 11)},
      {"Localization//./EN", "EN", "Hello\nWorld\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    auto asset = Resources::LoadText(c.path);
    ASSERT_NE(asset, nullptr);
    EXPECT_EQ(asset->Name(), c.name);
    EXPECT_EQ(asset->Text(), c.text);
    EXPECT_EQ(Resources::LoadText(c.path), asset);  // the same instance each time
  }
  EXPECT_EQ(Resources::LoadText("Localization//./EN"), Resources::LoadText("Localization/EN"));

  auto json = Resources::LoadText("translates");
  ASSERT_EQ(json->Bytes().size(), json->Text().size() + 3);  // bytes keep the mark
  EXPECT_EQ(json->Bytes()[0], 0xEF);
  auto png = Resources::LoadText("Image/checkbox_true");
  ASSERT_EQ(png->Bytes().size(), 11u);
  EXPECT_EQ(png->Bytes()[10], 0xFF);
}

TEST_F(ResourcesTest, MissingAssetsLoadAsNullWithoutALogLine) {
  storage_test::ErrorLog errors;
  // A folder, and a file named with its extension, count as missing here just like a path that
  // does not exist.
  for (const char* path : {"Localization/FR", "Localization", "Localization/EN.txt", "Nowhere/EN", "Image"}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(Resources::LoadText(path), nullptr);
  }
  EXPECT_TRUE(Resources::LoadAllText("Nowhere").empty());
  EXPECT_TRUE(errors.errors.empty()) << ::testing::PrintToString(errors.errors);
}

TEST_F(ResourcesTest, PathsLeavingTheRootAreRefusedAndLogged) {
  // Refusal goes by the form of the path, not by where it ends: ../Resources/Localization/EN would
  // lead back to an existing file. The length 20 is 15 characters of Localization/EN, the zero
  // byte and 4 of .txt, so the embedded zero stays in the string.
  const std::string refused[] = {
      "../secret",
      "../Resources/Localization/EN",
      "Localization/../../secret",
      "Localization/..",
      "/etc/hostname",
      root + "/Localization/EN",  // absolute, even inside the root
      "Localization\\EN",
      std::string("Localization/EN\0.txt", 20),
      "",
  };
  for (const auto& path : refused) {
    SCOPED_TRACE(::testing::PrintToString(path));
    storage_test::ErrorLog errors;
    EXPECT_EQ(Resources::LoadText(path), nullptr);
    EXPECT_EQ(errors.errors.size(), 1u);
    if (path.empty()) continue;  // "" is the root folder for LoadAllText
    EXPECT_TRUE(Resources::LoadAllText(path).empty());
    EXPECT_EQ(Resources::LoadData<int>(path), nullptr);
    // One line per refused call: LoadText, LoadAllText and LoadData make 3, in a log created for
    // this path alone.
    EXPECT_EQ(errors.errors.size(), 3u);
  }
}

TEST_F(ResourcesTest, LoadAllTextListsOneFolderInByteOrderSharingInstances) {
  for (const char* name : {"QBLoggerConsole.txt", "QBEvents.txt", "EventManager.txt", "CustomQualitySetup.txt",
                           "b.txt", "_under.txt", "Twin.txt", "Twin.json"}) {
    Put(std::string("CustomCode/") + name, name);
  }
  // None of these three may be listed: a name with only a leading dot, a name without extension,
  // and a file one folder deeper.
  Put("CustomCode/.gitkeep", "");
  Put("CustomCode/NoExtension", "x");
  Put("CustomCode/Deeper/Inner.txt", "not listed");

  auto all = Resources::LoadAllText("CustomCode");
  // Byte values decide, not the alphabet: _ (0x5F) falls after the capitals and before b (0x62).
  EXPECT_EQ(Names(all), (std::vector<std::string>{"CustomQualitySetup", "EventManager", "QBEvents",
                                                  "QBLoggerConsole", "Twin", "Twin", "_under", "b"}));
  EXPECT_EQ(all[2], Resources::LoadText("CustomCode/QBEvents"));
  EXPECT_EQ(Resources::LoadAllText("CustomCode"), all);  // same order, same instances
  // Twin.json and Twin.txt are two assets; the path picks the first in byte order.
  EXPECT_EQ(all[4]->Text(), "Twin.json");
  EXPECT_EQ(Resources::LoadText("CustomCode/Twin"), all[4]);

  // The empty path lists the root's own files; its subfolders and secret.txt beside it stay out.
  EXPECT_EQ(Names(Resources::LoadAllText("")), (std::vector<std::string>{"loc", "translates"}));
  EXPECT_EQ(Names(Resources::LoadAllText("./Localization/")), (std::vector<std::string>{"EN", "RU"}));
}

TEST_F(ResourcesTest, ANewRootDropsAssetsOfTheOldOne) {
  auto before = Resources::LoadText("Localization/EN");
  storage_test::ScratchDir other;
  other.Put("Localization/EN.txt", "other");
  // Both roots hold Localization/EN, so an instance kept from the old root would show up as the
  // wrong text. The file translates exists only in the old root and must turn null.
  Resources::SetRoot(other.path().string());
  auto after = Resources::LoadText("Localization/EN");
  ASSERT_NE(after, nullptr);
  EXPECT_EQ(after->Text(), "other");
  EXPECT_EQ(before->Text(), "Hello\nWorld\n");  // holders keep what they loaded
  EXPECT_EQ(Resources::LoadText("translates"), nullptr);
}

struct MarkData {
  std::vector<std::string> keys;
  bool showing = true;
};
struct OtherData {};

TEST_F(ResourcesTest, DataAssetsAreOneSharedInstancePerPathUntilReset) {
  int made = 0;
  // The counter tells one shared instance (1 after two loads) from an instance built again on each
  // load.
  Resources::RegisterData<MarkData>("DataAssets/Mark/MarkData", [&made] {
    ++made;
    return std::make_shared<MarkData>(MarkData{{"start", "close"}, true});
  });

  auto first = Resources::LoadData<MarkData>("DataAssets/Mark/MarkData");
  ASSERT_NE(first, nullptr);
  first->showing = false;  // a change in memory is seen by every holder
  auto second = Resources::LoadData<MarkData>("DataAssets/Mark/MarkData");
  EXPECT_EQ(second, first);
  EXPECT_FALSE(second->showing);
  EXPECT_EQ(made, 1);

  EXPECT_EQ(Resources::LoadData<OtherData>("DataAssets/Mark/MarkData"), nullptr);  // not that type
  EXPECT_EQ(Resources::LoadData<MarkData>("DataAssets/Mark/Missing"), nullptr);
  EXPECT_EQ(Resources::LoadData<MarkData>("Localization/EN"), nullptr);  // a text asset is no data asset

  // A reset is a new run: the registration stays, the instance starts from the factory.
  engine::Statics::ResetAll();
  auto fresh = Resources::LoadData<MarkData>("DataAssets/Mark/MarkData");
  ASSERT_NE(fresh, nullptr);
  // first is still held here, so its address cannot be reused and a different pointer proves a new
  // object.
  EXPECT_NE(fresh, first);
  EXPECT_TRUE(fresh->showing);
  EXPECT_EQ(made, 2);

  // Registering again replaces the factory and its instance.
  Resources::RegisterData<MarkData>("DataAssets/Mark/MarkData",
                                    [] { return std::make_shared<MarkData>(MarkData{{"only"}, false}); });
  auto replaced = Resources::LoadData<MarkData>("DataAssets/Mark/MarkData");
  EXPECT_EQ(replaced->keys, std::vector<std::string>{"only"});

  // A default leaves a registered asset and its instance as they are, and fills a free path.
  Resources::RegisterDataOnce<MarkData>("DataAssets/Mark/MarkData", [] { return std::make_shared<MarkData>(); });
  // The same pointer shows that the default factory was not used and that the live instance was
  // not dropped.
  EXPECT_EQ(Resources::LoadData<MarkData>("DataAssets/Mark/MarkData"), replaced);
  Resources::RegisterDataOnce<MarkData>("DataAssets/Mark/Missing",
                                        [] { return std::make_shared<MarkData>(MarkData{{"default"}, true}); });
  EXPECT_EQ(Resources::LoadData<MarkData>("DataAssets/Mark/Missing")->keys, std::vector<std::string>{"default"});
}

}  // namespace
