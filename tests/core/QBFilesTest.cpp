/*
 * Runs QBUtils::QBFiles against a real temporary folder and checks both what ends up on disk and
 * which lines reach the engine log. The fixture makes a fresh folder before each test and removes
 * it afterwards, and results are read back as raw bytes or as a list of folder entries. Tests of a
 * failed write look at the exception, the surviving old content and the empty log together. The
 * last test leaves files aside and covers the component's single shared instance.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/QBFiles.h"
#include "NetTestSupport.h"

namespace {

namespace fs = std::filesystem;
using engine::LogType;
using QBUtils::QBFiles;

std::string Read(const fs::path& p) {
  // Binary mode keeps the bytes as stored. A file that cannot be opened reads as an empty string,
  // so a comparison with expected content fails instead of throwing.
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class QBFilesTest : public nettest::NetTest {
 protected:
  void SetUp() override {
    NetTest::SetUp();
    std::string pattern = (fs::temp_directory_path() / "gl-qbfiles-XXXXXX").string();
    // mkdtemp overwrites the six X's in place, so pattern must be writable and holds the real
    // folder name only after this call.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir = pattern;
  }
  void TearDown() override {
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of TearDown.
    fs::remove_all(dir, ec);
    NetTest::TearDown();
  }
  std::vector<std::string> Names(const fs::path& folder) const {
    std::vector<std::string> out;
    // The iteration order is unspecified, so comparing the result with a fixed list works only for
    // folders with one entry, as in the tests below.
    for (const auto& e : fs::directory_iterator(folder)) out.push_back(e.path().filename().string());
    return out;
  }
  fs::path dir;
};

TEST_F(QBFilesTest, CreateWritesUtf8WithoutAMarkIntoANewFolder) {
  const std::string folder = (dir / "new" / "deeper").string();
  QBFiles::Create(folder, "note.txt", "ж");
  const std::string bytes = Read(folder + "/note.txt");
  // A byte order mark would add three bytes and make this 5.
  ASSERT_EQ(bytes.size(), 2u);
  EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0xD0);
  EXPECT_EQ(static_cast<unsigned char>(bytes[1]), 0xB6);
  EXPECT_EQ(log->Texts(LogType::Log), std::vector<std::string>{"QBFiles: Created file: " + folder + "/note.txt"});

  QBFiles::Create(folder, "note.txt", "second");
  EXPECT_EQ(Read(folder + "/note.txt"), "second");
  EXPECT_EQ(Names(folder), std::vector<std::string>{"note.txt"});  // no temporary file left
}

TEST_F(QBFilesTest, NamesThatLeaveTheFolderAreWriteErrors) {
  fs::create_directories(dir / "sub");
  std::ofstream(dir / "keep.txt") << "old";
  // The explicit length 6 keeps the NUL inside the name (1 + 1 + 4 characters). Without it the
  // string would end at "x", an ordinary name.
  for (const std::string& name : {std::string("sub/x.txt"), std::string("..\\keep.txt"), std::string(".."),
                                  std::string("."), std::string("../keep.txt"), std::string("x\0.txt", 6),
                                  std::string("sub\\x")}) {
    EXPECT_THROW(QBFiles::Create((dir / "sub").string(), name, "new"), fs::filesystem_error) << name;
  }
  EXPECT_EQ(Read(dir / "keep.txt"), "old");
  // On POSIX a backslash is an ordinary character, so a name such as "sub\x" that got through
  // would show up as a file in here.
  EXPECT_TRUE(fs::is_empty(dir / "sub"));
  EXPECT_TRUE(log->lines.empty());

  // Dots inside a name are ordinary characters.
  for (const std::string name : {"my..notes.txt", "...", "..hidden", "end.."}) {
    QBFiles::Create((dir / "sub").string(), name, "dots");
    EXPECT_EQ(Read(dir / "sub" / name), "dots") << name;
  }
}

TEST_F(QBFilesTest, AFailedWriteKeepsTheOldFileWhole) {
  QBFiles::Create(dir.string(), "data.txt", "the old content");
  log->lines.clear();
  // A file size limit makes the write itself fail part way, as a full disk would.
  std::signal(SIGXFSZ, SIG_IGN);
  // With SIGXFSZ ignored, a write past the limit returns an error instead of ending the process.
  rlimit old{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  rlimit small = old;
  // Only the soft limit goes down, so it can be raised again without privileges. The 4096 bytes
  // written below exceed it, while the old content fits easily.
  small.rlim_cur = 1024;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  bool threw = false;
  // The exception is caught here so that the limit, which holds for the whole process, is restored
  // before any check can leave the test.
  try {
    QBFiles::Create(dir.string(), "data.txt", std::string(4096, 'x'));
  } catch (const fs::filesystem_error&) {
    threw = true;
  }
  ::setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, SIG_DFL);
  EXPECT_TRUE(threw);
  EXPECT_EQ(Read(dir / "data.txt"), "the old content");
  EXPECT_EQ(Names(dir), std::vector<std::string>{"data.txt"});
  EXPECT_TRUE(log->lines.empty());

  // A folder in the file's place cannot be replaced either.
  fs::create_directories(dir / "taken" / "inside");
  EXPECT_THROW(QBFiles::Create(dir.string(), "taken", "x"), fs::filesystem_error);
  EXPECT_TRUE(fs::is_directory(dir / "taken" / "inside"));
}

TEST_F(QBFilesTest, DeleteRemovesAFileOrWarnsAboutAMissingOne) {
  const std::string path = (dir / "gone.txt").string();
  std::ofstream(path) << "x";
  QBFiles::Delete(path);
  EXPECT_FALSE(fs::exists(path));
  QBFiles::Delete(path);
  QBFiles::Delete(dir.string());  // a folder is no file
  EXPECT_TRUE(fs::exists(dir));
  EXPECT_EQ(log->Texts(LogType::Log), std::vector<std::string>{"QBFiles: " + path + " deleted successfully!"});
  // Two warnings in call order: the second Delete of the same path, then the folder, which is
  // reported as not found although it exists.
  EXPECT_EQ(log->Texts(LogType::Warning),
            (std::vector<std::string>{"QBFiles: " + path + " not found!", "QBFiles: " + dir.string() + " not found!"}));
}

TEST_F(QBFilesTest, OneInstanceSurvivesSceneLoads) {
  auto* first = engine::Object::Create("Files")->AddComponent<QBFiles>();
  engine::Object::Create("Files2")->AddComponent<QBFiles>();
  // Both components exist before this frame runs. After it the first one is the instance and the
  // second one's whole object is gone.
  Frames(1);
  EXPECT_EQ(QBFiles::Instance.get(), first);
  EXPECT_EQ(engine::Object::Find("Files2"), nullptr);
  EXPECT_TRUE(first->gameObject().SurvivesSceneLoads());
}

}  // namespace
