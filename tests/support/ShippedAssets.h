// ShippedAssets: a copy of the app's shipped assets to change for one test.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/ScratchDir.h"

namespace testsupport {

// Copies the shipped assets to "<dir>/assets" with one text of "qb_project.txt" replaced
// (a failure when the text is not there); answers the copy's folder.
inline std::string CopyAssetsWith(const ScratchDir& dir, const std::string& from, const std::string& to) {
  std::filesystem::copy(GL_ASSETS_DIR, dir.path() / "assets", std::filesystem::copy_options::recursive);
  const std::string project = "assets/StreamingAssets/qb_project.txt";
  std::string json = dir.Get(project);
  const size_t at = json.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) json.replace(at, from.size(), to);
  dir.Put(project, json);
  return (dir.path() / "assets").string();
}

}  // namespace testsupport
