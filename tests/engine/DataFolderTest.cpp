/*
 * Exercises DataFolder on real files: it sets a root folder, then writes, reads, moves and deletes
 * by relative name and looks at the disk to confirm the result. The fixture resets the engine's
 * static state before and after each test, because the root is static and would otherwise carry
 * over. ErrorLog counts logged errors, so the tests tell a silent refusal from a reported one. The
 * last test kills a writing child process to show that a replacement is all or nothing.
 */
#include "engine/storage/DataFolder.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "StorageTestSupport.h"
#include "engine/base/Statics.h"

namespace {

using engine::DataFolder;
namespace fs = std::filesystem;

// Read returns optional bytes, so expected text is turned into a byte vector before comparing.
std::vector<std::uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

// Sets the root anew for each test. ResetAll runs first so that SetRoot starts from a cleared
// state, and a failed SetRoot ends the test before its body runs.
class DataFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Statics::ResetAll();
    ASSERT_TRUE(DataFolder::SetRoot(root));
  }
  void TearDown() override { engine::Statics::ResetAll(); }

  // Sorted because directory_iterator gives entries in no fixed order. Tests compare the whole
  // list, so a stray temporary file would show up.
  std::vector<std::string> Listing() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(root)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  storage_test::ScratchDir dir;
  // Initialised from dir, so it must stay declared after it.
  std::string root = dir / "user/data";  // made by SetRoot
};

TEST_F(DataFolderTest, SetRootMakesTheFolderAndKeepsItsRealPath) {
  EXPECT_TRUE(fs::is_directory(root));
  EXPECT_EQ(DataFolder::Path(), fs::canonical(root).string());
  fs::create_directory_symlink(root, dir / "link");
  // The root is given through a link, yet Path must report the folder behind it.
  ASSERT_TRUE(DataFolder::SetRoot(dir / "link"));
  EXPECT_EQ(DataFolder::Path(), fs::canonical(root).string());

  dir.Put("a-file", "x");
  storage_test::ErrorLog errors;
  // A plain file stands where a parent folder is needed, so the root cannot be made. The failed
  // call also clears the earlier root instead of keeping it, and logs one error.
  EXPECT_FALSE(DataFolder::SetRoot(dir / "a-file/below"));
  EXPECT_EQ(DataFolder::Path(), "");
  EXPECT_EQ(errors.errors.size(), 1u);
}

TEST_F(DataFolderTest, FilesWriteReadReplaceAndDelete) {
  // The length is passed because the data holds two zero bytes; without it the string would stop
  // after three bytes instead of 11.
  const std::string photo("\xFF\xD8\xFF\0\0jpeg\xFF\xD9", 11);
  ASSERT_TRUE(DataFolder::Write("COUNTRY_-1234_PHOTO_0_TYPE_SMALL.jpg", Bytes(photo)));
  EXPECT_EQ(DataFolder::Read("COUNTRY_-1234_PHOTO_0_TYPE_SMALL.jpg"), Bytes(photo));
  EXPECT_TRUE(DataFolder::Exists("COUNTRY_-1234_PHOTO_0_TYPE_SMALL.jpg"));

  // Shorter than the photo's 11 bytes, so any old bytes left at the end would make the next read
  // differ.
  ASSERT_TRUE(DataFolder::Write("COUNTRY_-1234_PHOTO_0_TYPE_SMALL.jpg", std::string_view("shorter")));
  EXPECT_EQ(DataFolder::Read("COUNTRY_-1234_PHOTO_0_TYPE_SMALL.jpg"), Bytes("shorter"));
  ASSERT_TRUE(DataFolder::Write("empty", std::string_view()));
  // An empty file reads as an empty vector, which is distinct from the nullopt of a missing one.
  EXPECT_EQ(DataFolder::Read("empty"), std::vector<std::uint8_t>());
  EXPECT_EQ(Listing(), (std::vector<std::string>{"COUNTRY_-1234_PHOTO_0_TYPE_SMALL.jpg", "empty"}));  // no temp left

  fs::create_directory(fs::path(root) / "photos");
  ASSERT_TRUE(DataFolder::Write("photos/./a\\b.jpg", std::string_view("sub")));  // '\' is a plain character here
  EXPECT_EQ(dir.Get("user/data/photos/a\\b.jpg"), "sub");
  // Resolve works on the text of the name too: the doubled slash becomes one, as "./" was dropped
  // above, while the backslash stays.
  EXPECT_EQ(DataFolder::Resolve("photos//a\\b.jpg"), DataFolder::Path() + "/photos/a\\b.jpg");

  EXPECT_TRUE(DataFolder::Delete("COUNTRY_-1234_PHOTO_0_TYPE_SMALL.jpg"));
  EXPECT_FALSE(DataFolder::Exists("COUNTRY_-1234_PHOTO_0_TYPE_SMALL.jpg"));

  // Starts counting here. Asking for a missing file is normal use and logs nothing, whereas the
  // four misuses further down log one error apiece.
  storage_test::ErrorLog errors;
  EXPECT_EQ(DataFolder::Read("COUNTRY_-1234_PHOTO_0_TYPE_SMALL.jpg"), std::nullopt);  // missing: silent
  EXPECT_FALSE(DataFolder::Delete("COUNTRY_-1234_PHOTO_0_TYPE_SMALL.jpg"));
  EXPECT_FALSE(DataFolder::Exists("photos"));  // a folder is no file
  EXPECT_TRUE(errors.errors.empty()) << ::testing::PrintToString(errors.errors);

  EXPECT_EQ(DataFolder::Read("photos"), std::nullopt);   // logged
  EXPECT_FALSE(DataFolder::Delete("photos"));            // logged
  EXPECT_FALSE(DataFolder::Write("photos", std::string_view("x")));     // logged
  EXPECT_FALSE(DataFolder::Write("no-such-folder/x", std::string_view("x")));  // logged
  EXPECT_EQ(errors.errors.size(), 4u) << ::testing::PrintToString(errors.errors);
  EXPECT_TRUE(fs::is_directory(fs::path(root) / "photos"));
}

TEST_F(DataFolderTest, MoveRenamesButNeverReplaces) {
  ASSERT_TRUE(DataFolder::Write("PHOTO_1", std::string_view("one")));
  ASSERT_TRUE(DataFolder::Write("PHOTO_2", std::string_view("two")));
  // The target name is free, so this is a plain rename and the content travels with it.
  ASSERT_TRUE(DataFolder::Move("PHOTO_1", "PHOTO_0"));
  EXPECT_FALSE(DataFolder::Exists("PHOTO_1"));
  EXPECT_EQ(DataFolder::Read("PHOTO_0"), Bytes("one"));

  storage_test::ErrorLog errors;
  EXPECT_FALSE(DataFolder::Move("PHOTO_2", "PHOTO_0"));  // the target is kept
  EXPECT_EQ(DataFolder::Read("PHOTO_0"), Bytes("one"));
  EXPECT_EQ(DataFolder::Read("PHOTO_2"), Bytes("two"));
  // Unlike Read and Delete, Move reports a missing source, which makes this the second error.
  EXPECT_FALSE(DataFolder::Move("PHOTO_9", "PHOTO_8"));  // nothing to move
  EXPECT_EQ(errors.errors.size(), 2u) << ::testing::PrintToString(errors.errors);
}

TEST_F(DataFolderTest, NamesResolvingOutsideAreRefused) {
  dir.Put("outside/secret", "keep me");
  fs::create_directory_symlink(dir / "outside", fs::path(root) / "linkToOutside");
  fs::create_symlink(dir / "outside/secret", fs::path(root) / "linkToSecret");
  // The link is resolved from the root, which is user/data, so two steps up lead to the scratch
  // directory and then to outside/not-yet. That file does not exist; a write that followed the
  // link would create it.
  fs::create_symlink("../../outside/not-yet", fs::path(root) / "danglingOut");  // relative, dangling
  fs::create_directory(fs::path(root) / "inner");
  fs::create_symlink("inner", fs::path(root) / "linkInside");
  dir.Put("user/data/inner/ok", "inside");

  // Covers absolute paths, climbing with "..", an embedded zero byte (8 + 1 + 2 = 11 characters),
  // names that denote a folder, and links leading out. "inner/../../outside/secret" starts inside
  // and leaves only at the second "..".
  const std::string refused[] = {
      "/etc/hostname",
      dir / "outside/secret",
      "../outside/secret",
      "inner/../../outside/secret",
      "..",
      std::string("inner/ok\0/x", 11),
      "",
      ".",
      "inner/",
      "linkToOutside/secret",
      "linkToOutside/new",
      "linkToSecret",
      "danglingOut",
  };
  for (const auto& name : refused) {
    SCOPED_TRACE(::testing::PrintToString(name));
    // A new log for each name, so the seven calls below must give exactly seven errors: one per
    // call, Exists included.
    storage_test::ErrorLog errors;
    EXPECT_EQ(DataFolder::Resolve(name), std::nullopt);
    EXPECT_EQ(DataFolder::Read(name), std::nullopt);
    EXPECT_FALSE(DataFolder::Exists(name));
    EXPECT_FALSE(DataFolder::Write(name, std::string_view("overwritten")));
    EXPECT_FALSE(DataFolder::Delete(name));
    EXPECT_FALSE(DataFolder::Move(name, "moved"));
    // The name is tried as target as well as source; inner/ok must survive this for the check
    // after the loop.
    EXPECT_FALSE(DataFolder::Move("inner/ok", name));
    EXPECT_EQ(errors.errors.size(), 7u) << ::testing::PrintToString(errors.errors);
  }
  EXPECT_EQ(dir.Get("outside/secret"), "keep me");
  EXPECT_FALSE(fs::exists(dir / "outside/new"));
  EXPECT_FALSE(fs::exists(dir / "outside/not-yet"));
  // Delete must refuse the link itself too, not remove it and spare only its target.
  EXPECT_TRUE(fs::is_symlink(fs::path(root) / "linkToSecret"));
  EXPECT_TRUE(DataFolder::Exists("inner/ok"));

  // A link that stays inside is an ordinary way in.
  EXPECT_EQ(DataFolder::Read("linkInside/ok"), Bytes("inside"));
}

TEST_F(DataFolderTest, EveryCallFailsBeforeARootIsSet) {
  // Undoes the SetRoot done by SetUp. Path then answers quietly with an empty string, while the
  // other three calls log an error each.
  engine::Statics::ResetAll();
  storage_test::ErrorLog errors;
  EXPECT_EQ(DataFolder::Path(), "");
  EXPECT_FALSE(DataFolder::Write("a", std::string_view("x")));
  EXPECT_EQ(DataFolder::Read("a"), std::nullopt);
  EXPECT_EQ(DataFolder::Resolve("a"), std::nullopt);
  EXPECT_EQ(errors.errors.size(), 3u);
  // Without a root, the name must not fall back to the working directory.
  EXPECT_FALSE(fs::exists("a"));
}

// A child rewrites one file with two large contents in turn and is killed at random
// moments; the file must always hold one of them whole.
TEST_F(DataFolderTest, WriteKilledAtAnyMomentLeavesOldOrNewContent) {
  // One mebibyte each, so a write takes long enough for a kill to land in the middle of it. Each
  // content is a single repeated letter, so a mixture equals neither.
  const std::string a(1 << 20, 'a'), b(1 << 20, 'b');
  ASSERT_TRUE(DataFolder::Write("big", std::string_view(a)));
  // A fixed seed repeats the same delays on each run, though where the kill lands still depends on
  // scheduling.
  std::mt19937 random(424242);
  std::uniform_int_distribution<int> delayMicros(0, 20000);
  for (int round = 0; round < 8; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // A limit of its own, so the child does not run on for good if the parent dies before
      // killing it.
      auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
      // Starts with b and alternates, so the content changes from one write to the next.
      for (int i = 0; std::chrono::steady_clock::now() < giveUp; ++i) DataFolder::Write("big", i % 2 ? a : b);
      ::_exit(1);
    }
    std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    // Read only after waitpid has returned, when the child can no longer touch the file.
    auto read = DataFolder::Read("big");
    ASSERT_TRUE(read.has_value());
    std::string text(read->begin(), read->end());
    // Compared as a bool so that a failure prints the size and not a megabyte of text.
    EXPECT_TRUE(text == a || text == b) << "size " << text.size();
  }
}

}  // namespace
