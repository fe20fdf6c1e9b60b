/*
 * Checks picking, loading and saving pictures in a gallery that is a plain folder on disk. The
 * fixture sets up that folder in a temporary directory, and its helpers write and read files
 * directly, past the code under test. A pick is opened by one call, answered by a queued path or a
 * press in the chooser, and reported to its callback during a later frame, so the tests step
 * frames between asking and checking. Refused loads and saves give an empty result or false, and
 * their reasons are looked up in the captured log.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "MediaTestSupport.h"
#include "engine/storage/DataFolder.h"
#include "engine/media/Gallery.h"
#include "engine/gui/GuiRecorder.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Texture.h"
#include "support/EngineFixture.h"

using engine::Gallery;
namespace fs = std::filesystem;

namespace {

class GalleryTest : public testsupport::EngineTest {
 protected:
  media_test::TempDir dir;
  std::string folder;
  void SetUp() override {
    EngineTest::SetUp();
    folder = dir / "Gallery";
    fs::create_directories(folder);
    Gallery::SetFolder(folder);
  }
  // The name may contain folders, as in "Album/b.jpg"; they are created first because an ofstream
  // does not make them. The stream is a temporary, so the file is flushed and closed when the
  // statement ends.
  void Put(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    fs::path p = fs::path(folder) / name;
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                             static_cast<std::streamsize>(bytes.size()));
  }
  // One colour fills the picture and PNG loses nothing, so any decoded pixel can be compared
  // exactly.
  static std::vector<std::uint8_t> Png(int w, int h, engine::Color32 c) {
    engine::Texture2D t(w, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) t.SetPixel32(x, y, c);
    return t.EncodeToPNG();
  }
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
};

// ---- Picking ---------------------------------------------------------------------------

TEST_F(GalleryTest, ScriptedPickAnswersOnALaterFrameWithTheFullPath) {
  std::optional<std::string> got;
  // An answer may be queued before the pick opens, as here, or while it is waiting, as in the next
  // test.
  Gallery::QueuePickAnswer("holiday/beach.jpg");
  ASSERT_TRUE(Gallery::PickImage([&](const std::string& p) { got = p; }, "", "image/*"));
  EXPECT_FALSE(got) << "never inside the call";
  EXPECT_TRUE(Gallery::IsPicking());
  Frames(1);
  ASSERT_TRUE(got);
  // No such file was created: a relative answer is joined to the folder without asking whether the
  // picture exists.
  EXPECT_EQ(*got, folder + "/holiday/beach.jpg");
  EXPECT_FALSE(Gallery::IsPicking());
}

TEST_F(GalleryTest, APickWaitsForItsAnswerAndACancelIsAnEmptyPath) {
  std::vector<std::string> got;
  Gallery::PickImage([&](const std::string& p) { got.push_back(p); });
  Frames(5);
  EXPECT_TRUE(got.empty()) << "no answer, no callback";
  Gallery::QueuePickAnswer("");
  Frames(1);
  EXPECT_EQ(got, std::vector<std::string>{""});
  Gallery::QueuePickAnswer("/elsewhere/a.png");
  Gallery::PickImage([&](const std::string& p) { got.push_back(p); });
  Frames(1);
  EXPECT_EQ(got.back(), "/elsewhere/a.png") << "an absolute answer is kept as it is";
}

TEST_F(GalleryTest, ASecondPickWhileOneIsOpenIsRefused) {
  media_test::LogLines log;
  std::vector<std::string> first, second;
  EXPECT_TRUE(Gallery::PickImage([&](const std::string& p) { first.push_back(p); }));
  EXPECT_FALSE(Gallery::PickImage([&](const std::string& p) { second.push_back(p); }));
  EXPECT_TRUE(log.Contains("Gallery: a pick is already open"));
  Gallery::QueuePickAnswer("x.png");
  // The second frame gives a refused pick the chance to be answered late, which would show in its
  // list.
  Frames(2);
  EXPECT_EQ(first.size(), 1u);
  EXPECT_TRUE(second.empty());
}

TEST_F(GalleryTest, TheChooserListsTheImagesAndAnswersWithTheOnePressed) {
  engine::GuiRecorder rec;
  engine::Gui::Install(rec);
  Put("a.png", Png(2, 2, {255, 0, 0, 255}));
  Put("Album/b.jpg", Png(2, 2, {0, 255, 0, 255}));
  Put("notes.txt", {'h', 'i'});
  Gallery::SetPickMode(Gallery::PickMode::Chooser);
  std::optional<std::string> got;
  Gallery::PickImage([&](const std::string& p) { got = p; }, "Pick a photo");
  Frames(1);
  const auto* window = rec.FindFirst(engine::GuiControlKind::Window, "Pick a photo");
  ASSERT_TRUE(window) << rec.Dump();
  ASSERT_TRUE(rec.FindFirst(engine::GuiControlKind::Button, "Album/b.jpg")) << rec.Dump();
  EXPECT_TRUE(rec.FindFirst(engine::GuiControlKind::Button, "a.png"));
  EXPECT_FALSE(rec.FindFirst(engine::GuiControlKind::Button, "notes.txt"));
  rec.Tap(rec.FindFirst(engine::GuiControlKind::Button, "Album/b.jpg")->rect.center());
  // Two frames leave room for one that handles the tap and one that delivers the answer.
  Frames(2);
  ASSERT_TRUE(got);
  EXPECT_EQ(*got, folder + "/Album/b.jpg");
  Frames(1);
  EXPECT_FALSE(rec.FindFirst(engine::GuiControlKind::Window, "Pick a photo")) << "the chooser closes";

  // Emptied so that the path from the first pick cannot pass for the answer to the second.
  got.reset();
  Gallery::PickImage([&](const std::string& p) { got = p; });
  Frames(1);
  rec.Press("Cancel");
  Frames(2);
  ASSERT_TRUE(got);
  EXPECT_EQ(*got, "");
}

TEST_F(GalleryTest, ImagesAreTheFoldersPictureFilesSorted) {
  Put("b.PNG", Png(1, 1, {}));
  Put("a.jpeg", Png(1, 1, {}));
  Put("z/c.jpg", Png(1, 1, {}));
  Put("readme.md", {'x'});
  // The ending counts in either case, as b.PNG shows, and subfolders are searched too. The result
  // holds full paths in sorted order.
  EXPECT_EQ(Gallery::Images(),
            (std::vector<std::string>{folder + "/a.jpeg", folder + "/b.PNG", folder + "/z/c.jpg"}));
}

TEST_F(GalleryTest, TheDefaultFolderIsInTheDataFolder) {
  // Gives up the fixture's folder and returns to the default one, which follows the data folder
  // and so is empty until that has a root.
  Gallery::SetFolder("");
  EXPECT_EQ(Gallery::Folder(), "") << "no data folder yet";
  ASSERT_TRUE(engine::DataFolder::SetRoot(dir / "data"));
  EXPECT_EQ(Gallery::Folder(), engine::DataFolder::Path() + "/Gallery");
}

// ---- Loading ---------------------------------------------------------------------------

TEST_F(GalleryTest, LoadImageAtPathDecodesAndScalesDown) {
  Put("red.png", Png(400, 200, {200, 10, 10, 255}));
  auto tex = Gallery::LoadImageAtPath(folder + "/red.png");
  ASSERT_TRUE(tex);
  EXPECT_EQ(tex->width(), 400);
  EXPECT_EQ(tex->height(), 200);
  EXPECT_EQ(tex->GetPixel32(399, 199), engine::Color32(200, 10, 10, 255));
  // The limit of 100 cuts the width to a quarter, and the height follows in proportion, from 200
  // to 50.
  auto small = Gallery::LoadImageAtPath(folder + "/red.png", 100);
  ASSERT_TRUE(small);
  EXPECT_EQ(small->width(), 100);
  EXPECT_EQ(small->height(), 50);
}

TEST_F(GalleryTest, UnloadableImagesAreLoggedAndGiveNothing) {
  media_test::LogLines log;
  Put("broken.jpg", {0xFF, 0xD8, 0xFF, 0x00, 0x01});
  Put("big.png", Png(20, 20, {1, 2, 3, 255}));
  struct Case {
    std::string path;
    std::string reason;
  } cases[] = {
      {folder + "/missing.png", "no such file"},
      {folder, "not a file"},
      {folder + "/broken.jpg", "cannot load the image at " + folder + "/broken.jpg"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_FALSE(Gallery::LoadImageAtPath(c.path));
    EXPECT_TRUE(log.Contains(c.reason)) << (log.lines.empty() ? "" : log.lines.back());
  }
  // The picture itself is valid, so only the limit can refuse it, and 399 is the highest limit
  // that does.
  engine::ImageCodec::SetMaxDecodedPixels(399);  // the picture has 400
  EXPECT_FALSE(Gallery::LoadImageAtPath(folder + "/big.png"));
  EXPECT_TRUE(log.Contains("Gallery: cannot load the image at " + folder + "/big.png"));
}

// ---- Saving ------------------------------------------------------------------------------

TEST_F(GalleryTest, SaveWritesTheAlbumFileWholeAndReplacesAnOlderOne) {
  // The two pictures differ in size and colour, so bytes left over from the first would show in
  // the comparison after the second save.
  const std::vector<std::uint8_t> first = Png(4, 4, {1, 1, 1, 255}), second = Png(8, 8, {2, 2, 2, 255});
  ASSERT_TRUE(Gallery::SaveImageToAlbum(first, "GlobeLedger", "GlobeLedger.png"));
  const std::string file = folder + "/GlobeLedger/GlobeLedger.png";
  EXPECT_EQ(Read(file), std::string(first.begin(), first.end()));
  ASSERT_TRUE(Gallery::SaveImageToAlbum(second, "GlobeLedger", "GlobeLedger.png"));
  EXPECT_EQ(Read(file), std::string(second.begin(), second.end()));
  // The whole album folder is listed, because a leftover under another name would not show in the
  // file's contents.
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder + "/GlobeLedger")) names.push_back(e.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"GlobeLedger.png"}) << "no temporary file is left behind";
  EXPECT_EQ(Gallery::Images(), std::vector<std::string>{file}) << "a saved picture is in the gallery";
}

TEST_F(GalleryTest, AlbumAndFileNamesCannotLeaveTheGallery) {
  media_test::LogLines log;
  const std::vector<std::uint8_t> bytes = {1, 2, 3};
  struct Case {
    std::string album, file;
  } cases[] = {{"..", "x.png"}, {"a/../..", "x.png"}, {"", "x.png"},  {"GlobeLedger", "../x.png"},
               {"GlobeLedger", ""}, {"GlobeLedger", "."}, {"/tmp", "x.png"}, {"GlobeLedger", "sub/x.png"}};
  // Both names must be single path parts. "sub/x.png" would stay inside the gallery and is refused
  // all the same.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.album + " | " + c.file);
    EXPECT_FALSE(Gallery::SaveImageToAlbum(bytes, c.album, c.file));
  }
  EXPECT_TRUE(log.Contains("Gallery: cannot save ../x.png: the album must be one folder name"));
  // These are the two places the climbing names lead to: the album ".." ends beside the gallery,
  // and the file "../x.png" ends in the gallery but outside its album.
  EXPECT_FALSE(fs::exists(dir / "x.png"));
  EXPECT_FALSE(fs::exists(folder + "/x.png"));
}

TEST_F(GalleryTest, AFailedSaveLeavesWhatWasThere) {
  media_test::LogLines log;
  Put("GlobeLedger/GlobeLedger.png", {9, 9});
  // A folder already holds the wanted file name, so the picture cannot take its place.
  fs::create_directories(folder + "/GlobeLedger/GlobeLedger.png.d");
  EXPECT_FALSE(Gallery::SaveImageToAlbum(std::vector<std::uint8_t>{1}, "GlobeLedger", "GlobeLedger.png.d"));
  EXPECT_TRUE(log.Contains("a folder of that name is in the album"));
  Put("Blocked", {7});  // a file where the album folder would go
  EXPECT_FALSE(Gallery::SaveImageToAlbum(std::vector<std::uint8_t>{1}, "Blocked", "a.png"));
  EXPECT_EQ(Read(folder + "/Blocked"), std::string("\x07"));
  // The picture saved earlier in the same album must survive the failed save next to it.
  EXPECT_EQ(Read(folder + "/GlobeLedger/GlobeLedger.png"), std::string("\x09\x09"));
  Gallery::SetFolder("");
  EXPECT_FALSE(Gallery::SaveImageToAlbum(std::vector<std::uint8_t>{1}, "A", "a.png"));
  EXPECT_TRUE(log.Contains("there is no gallery folder"));
}

}  // namespace
