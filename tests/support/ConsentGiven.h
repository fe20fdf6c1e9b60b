// ConsentGiven: runs that tap the map answer the consent screen first. Every fresh data
// folder starts with the simulated events plug-in's consent screen over the map, which takes
// every tap; with these device settings the plug-in accepts at once and shows nothing.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/device/Device.h"

namespace testsupport {

inline constexpr const char* kConsentAccepted = R"({"events": {"policy": {"answer": "accepted"}}})";
// The same as a file for the app binary (also the README's desktop runs).
inline const std::string kConsentAcceptedFile = std::string(GL_ASSETS_DIR) + "/../examples/consented.json";

// Applies kConsentAccepted to the device settings (before the events plug-in is registered).
inline void AnswerConsentAtOnce() { ASSERT_EQ(engine::Device::ApplySettingsJson(kConsentAccepted), ""); }

}  // namespace testsupport
