// Helpers of the events tests: a clean world with the shipped configuration files and the
// simulated events plug-in, the plug-in's Java calls as text, and a log capture.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/device/Device.h"
#include "engine/device/EventsPlugin.h"
#include "engine/device/NativePlugins.h"
#include "engine/host/EventsNatives.h"
#include "engine/scene/Object.h"
#include "engine/storage/Resources.h"
#include "engine/storage/StreamingAssets.h"
#include "events/Ad.h"
#include "events/Internet.h"
#include "events/Policy.h"
#include "events/QBEvents.h"
#include "events/Sharing.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"

namespace eventstest {

using Events = QBEvents::QBEvents;

// "method(arg, arg)" for every call of the plug-in's class since the last clear.
inline std::vector<std::string> JavaCalls(const std::string& only = "") {
  std::vector<std::string> out;
  for (const engine::JavaCall& c : engine::NativeRegistry::CallsOf(engine::EventsPlugin::kJavaClass)) {
    if (!only.empty() && c.method != only) continue;
    std::string text = c.method + "(";
    for (size_t i = 0; i < c.args.size(); ++i) text += (i ? ", " : "") + engine::JavaDebugString(c.args[i]);
    out.push_back(text + ")");
  }
  return out;
}

// The messages the plug-in has sent, as "method text" (its record).
inline std::vector<std::string> SentMessages() {
  std::vector<std::string> out;
  for (const auto& e : engine::EventsPlugin::Record())
    if (e.kind == "message") out.push_back(e.line);
  return out;
}

// Subscribes to every facade event (and the component's loaded and failed notices); each
// raise hands `note` its name, as "Interstitial.Ready" or "Policy.Accepted(base)".
inline void ListenToFacades(const std::function<void(const std::string&)>& note) {
  using QBEvents::Ad;
  using QBEvents::Policy;
  auto plain = [&note](engine::Event<>& event, const std::string& name) { event.Add([note, name] { note(name); }); };
  auto texted = [&note](engine::Event<const std::string&>& event, const std::string& name) {
    event.Add([note, name](const std::string& t) { note(name + "(" + t + ")"); });
  };
  plain(Ad::Unknown(), "Ad.Unknown");
  plain(Ad::CrossClicked(), "Ad.CrossClicked");
  plain(Ad::Interstitial::Ready(), "Interstitial.Ready");
  plain(Ad::Interstitial::CommercialReady(), "Interstitial.CommercialReady");
  plain(Ad::Interstitial::Impression(), "Interstitial.Impression");
  plain(Ad::Interstitial::Closed(), "Interstitial.Closed");
  plain(Ad::Interstitial::Unknown(), "Interstitial.Unknown");
  plain(Ad::RewardedVideo::Ready(), "RewardedVideo.Ready");
  plain(Ad::RewardedVideo::Impression(), "RewardedVideo.Impression");
  plain(Ad::RewardedVideo::Closed(), "RewardedVideo.Closed");
  plain(Ad::RewardedVideo::Unknown(), "RewardedVideo.Unknown");
  Ad::RewardedVideo::Success().Add([note](int r) { note("RewardedVideo.Success(" + std::to_string(r) + ")"); });
  plain(Policy::Ready(), "Policy.Ready");
  plain(Policy::Shown(), "Policy.Shown");
  plain(Policy::Unknown(), "Policy.Unknown");
  texted(Policy::Error(), "Policy.Error");
  texted(Policy::Accepted(), "Policy.Accepted");
  texted(Policy::Revoked(), "Policy.Revoked");
  plain(QBEvents::Internet::Succeeded(), "Internet.Succeeded");
  plain(QBEvents::Internet::NotEstablished(), "Internet.NotEstablished");
  plain(QBEvents::Sharing::Completed(), "Sharing.Completed");
  plain(QBEvents::Sharing::Canceled(), "Sharing.Canceled");
  texted(QBEvents::Sharing::Error(), "Sharing.Error");
  plain(Events::InterstitialLoadedEvent(), "InterstitialLoaded");
  plain(Events::InterstitialFailedEvent(), "InterstitialFailed");
}

class EventsTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::Resources::SetRoot(std::string(GL_ASSETS_DIR) + "/Resources");
    engine::StreamingAssets::SetRoot(std::string(GL_ASSETS_DIR) + "/StreamingAssets");
    log.Attach();
    engine::RegisterEventsNatives();
  }
  // Applies device settings and registers the plug-in again under them.
  void Settings(const std::string& json) {
    ASSERT_EQ(engine::Device::ApplySettingsJson(json), "");
    engine::RegisterEventsNatives();
  }
  // An events component on its own object; the configuration reader's first run (frame 1)
  // opens the barrier and starts it.
  Events* StartComponent(const std::string& objectName = "Events") {
    Events* c = engine::Object::Create(objectName)->AddComponent<Events>();
    Frames(1);
    return c;
  }

  testsupport::LogCapture log;
};

}  // namespace eventstest
