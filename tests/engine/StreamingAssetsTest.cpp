#include "engine/storage/StreamingAssets.h"

#include <curl/curl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "StorageTestSupport.h"
#include "engine/base/Statics.h"

namespace {

using engine::StreamingAssets;

class StreamingAssetsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Statics::ResetAll();
    // A folder name that needs encoding in an address.
    root = dir / "Streaming Assets %ä#?";
    dir.Put("Streaming Assets %ä#?/qb_project.txt", "\xEF\xBB\xBF{\"project\":1}");
    dir.Put("Streaming Assets %ä#?/AssetBundles/Linux/bundle.json", "{}");
    // Lies beside the root and does exist, so when NamesLeavingTheFolderAreRefused gets nothing
    // back, the cause is the name and not an absent file.
    dir.Put("outside.txt", "not served");
    StreamingAssets::SetRoot(root);
  }
  void TearDown() override { engine::Statics::ResetAll(); }

  storage_test::ScratchDir dir;
  std::string root;
};

// What the web-request layer gets for a file:// address (libcurl serves the scheme).
std::optional<std::string> FetchFileUrl(const std::string& url) {
  CURL* curl = curl_easy_init();
  std::string body;
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "file");
  // The unary plus turns the lambda into a plain function pointer, which the variadic
  // curl_easy_setopt needs. libcurl may deliver a file in several pieces, hence the append, and it
  // aborts the transfer unless the full byte count is returned.
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, +[](char* data, size_t size, size_t count, void* out) {
    static_cast<std::string*>(out)->append(data, size * count);
    return size * count;
  });
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
  CURLcode rc = curl_easy_perform(curl);
  curl_easy_cleanup(curl);
  // An empty optional keeps a failed transfer apart from an empty file.
  if (rc != CURLE_OK) return std::nullopt;
  return body;
}

TEST_F(StreamingAssetsTest, PlainModeReadsFilesOfTheFolder) {
  EXPECT_FALSE(StreamingAssets::IsPacked());
  EXPECT_EQ(StreamingAssets::Path(), root);
  EXPECT_EQ(StreamingAssets::Path().find("://"), std::string::npos);
  EXPECT_EQ(StreamingAssets::ReadAllText("qb_project.txt"), "{\"project\":1}");  // no byte-order mark
  EXPECT_EQ(StreamingAssets::ReadAllText("AssetBundles/Linux/bundle.json"), "{}");

  storage_test::ErrorLog errors;
  EXPECT_EQ(StreamingAssets::ReadAllText("app_config.json"), std::nullopt);  // missing: silent
  EXPECT_TRUE(errors.errors.empty());
  EXPECT_EQ(StreamingAssets::ReadAllText("AssetBundles"), std::nullopt);  // a folder: logged
  EXPECT_EQ(errors.errors.size(), 1u);
}

TEST_F(StreamingAssetsTest, NamesLeavingTheFolderAreRefused) {
  // The second name goes down one folder and then climbs past the root. The explicit length 4
  // keeps the zero byte and the x after it; built from the bare literal, the string would stop at
  // "qb".
  for (std::string name : {std::string("../outside.txt"), std::string("AssetBundles/../../outside.txt"),
                           dir / "outside.txt", std::string("a\\b"), std::string("qb\0x", 4), std::string()}) {
    SCOPED_TRACE(::testing::PrintToString(name));
    storage_test::ErrorLog errors;
    EXPECT_EQ(StreamingAssets::ReadAllText(name), std::nullopt);
    EXPECT_EQ(StreamingAssets::Url(name), "");
    // One line from ReadAllText and one from Url.
    EXPECT_EQ(errors.errors.size(), 2u);
  }
}

TEST_F(StreamingAssetsTest, UrlIsAFileAddressOfThePercentEncodedAbsolutePath) {
  storage_test::ScratchDir plain;
  StreamingAssets::SetRoot(plain.path().string() + "/A b/");
  EXPECT_EQ(StreamingAssets::Url("qb_builds.txt"), "file://" + plain.path().string() + "/A%20b/qb_builds.txt");
  // The letter ä is two UTF-8 bytes and so gives two escapes, while the slash stays a separator.
  EXPECT_EQ(StreamingAssets::Url("x/ä+;=.txt"), "file://" + plain.path().string() + "/A%20b/x/%C3%A4%2B%3B%3D.txt");

  // A relative root is taken from the current folder at once.
  std::string cwd = std::filesystem::current_path().string();
  StreamingAssets::SetRoot("relative/sa");
  EXPECT_EQ(StreamingAssets::Path(), cwd + "/relative/sa");
}

TEST_F(StreamingAssetsTest, PackedModeIsReachedOnlyThroughFileAddresses) {
  StreamingAssets::SetPacked(true);
  EXPECT_TRUE(StreamingAssets::IsPacked());
  // The path a caller joins a file name to is an address: it shows "://".
  std::string path = StreamingAssets::Path();
  EXPECT_EQ(path.rfind("file://", 0), 0u);
  EXPECT_EQ(path + "/qb_project.txt", StreamingAssets::Url("qb_project.txt"));

  storage_test::ErrorLog errors;
  // The file exists under the root; the mode alone refuses the read.
  EXPECT_EQ(StreamingAssets::ReadAllText("qb_project.txt"), std::nullopt);
  EXPECT_TRUE(errors.Contains("through a web request")) << ::testing::PrintToString(errors.errors);

  // The address reaches the file's bytes, through the folder name that needs encoding.
  EXPECT_EQ(FetchFileUrl(StreamingAssets::Url("qb_project.txt")), "\xEF\xBB\xBF{\"project\":1}");
  EXPECT_EQ(FetchFileUrl(path + "/AssetBundles/Linux/bundle.json"), "{}");
  EXPECT_EQ(FetchFileUrl(StreamingAssets::Url("missing.txt")), std::nullopt);

  StreamingAssets::SetPacked(false);
  EXPECT_EQ(StreamingAssets::Path(), root);
}

}  // namespace
