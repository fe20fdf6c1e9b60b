#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/base/Log.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Log lines only clutter test output; GL_TEST_LOG=1 shows them.
  const char* show = std::getenv("GL_TEST_LOG");
  engine::Debug::SetEchoToStderr(show && *show == '1');
  return RUN_ALL_TESTS();
}
