/*
 * Feeds argument lists to app::ParseCommandLine, which yields either options or an error text: one
 * valid list, then malformed ones.
 */
#include <gtest/gtest.h>

#include "app/CommandLine.h"

namespace {

TEST(CommandLine, ParsesEveryOption) {
  auto r = app::ParseCommandLine({"--headless", "--frames", "10", "--data", "/tmp/d", "--assets", "a", "--settings",
                                  "s.json", "--input", "in.txt", "--screenshot", "shot.png", "--scene", "SceneImagePickerTest"});
  // Ends the test on failure, because the checks below dereference the options.
  ASSERT_TRUE(r.options) << r.error;
  EXPECT_TRUE(r.options->headless);
  EXPECT_EQ(r.options->frames, 10);
  EXPECT_EQ(r.options->dataDir, "/tmp/d");
  EXPECT_EQ(r.options->assetsDir, "a");
  EXPECT_EQ(r.options->settingsFile, "s.json");
  EXPECT_EQ(r.options->inputFile, "in.txt");
  EXPECT_EQ(r.options->screenshotFile, "shot.png");
  EXPECT_EQ(r.options->scene, "SceneImagePickerTest");
}

TEST(CommandLine, RejectsUnknownOptionsAndMissingValues) {
  // A number must fill the whole word, so "5x" fails despite its leading digit; "--data" followed
  // by "--headless" lacks a value.
  const std::vector<std::vector<std::string>> bad = {
      {"--fast"}, {"--frames"}, {"--frames", "ten"}, {"--frames", "-1"}, {"--frames", "5x"},
      {"--data"}, {"--data", "--headless"}, {"extra"}, {"--scene"},
  };
  for (const auto& args : bad) {
    auto r = app::ParseCommandLine(args);
    // Reads args[0], so no list above may be empty.
    EXPECT_FALSE(r.options) << args[0];
    EXPECT_FALSE(r.error.empty());
  }
}

}  // namespace
