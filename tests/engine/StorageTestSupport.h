// Helpers shared by the storage tests: a scratch folder per test and a log recorder.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "support/LogCapture.h"
#include "support/ScratchDir.h"

namespace storage_test {

using testsupport::ScratchDir;

// Records the error lines logged while it lives (see LogCapture).
class ErrorLog : public testsupport::LogCapture {
 public:
  bool Contains(const std::string& part) const { return LogCapture::Contains(errors, part); }
};

}  // namespace storage_test
