// The banner-cross word setters: when each listens to the cross's clicks, and that a click
// then sets its word.
#include <gtest/gtest.h>

#include "analytics/AnalyticsDictionaryExtensions.h"
#include "analytics/CrossClickedAnalyticsKey.h"
#include "events/Ad.h"
#include "support/EngineFixture.h"

namespace {

using StageDev::AnalyticsBridge::AnalyticsDictionaryExtensions;
using StageDev::AnalyticsBridge::CrossClickedAnalyticsKey;

// Drives both setter types through the same click, so the tests differ only in when the setter
// starts and stops listening.
class CrossClickWordSettersTest : public testsupport::EngineTest {
 protected:
  // Clears the word, clicks the cross, and answers whether a setter wrote the word again.
  static bool ClickSets(const std::string& key) {
    // Without this the word from an earlier click would pass for a new one.
    AnalyticsDictionaryExtensions::SetAnalyticsWord(key, "");
    QBEvents::Ad::OnCrossClicked();
    return AnalyticsDictionaryExtensions::GetAnalyticsWord(key) == "cross";
  }
  template <class Setter>
  static Setter* Make(const std::string& key) {
    // Key and value are filled in after the component exists, so a setter has to read them at the
    // click.
    auto* setter = engine::Object::Create("Setter")->AddComponent<Setter>();
    setter->key = key;
    setter->value = "cross";
    return setter;
  }
};

TEST_F(CrossClickWordSettersTest, TheCrossClickKeyListensFromItsFirstRunUntilDestroyed) {
  CrossClickedAnalyticsKey* setter = Make<CrossClickedAnalyticsKey>("banner");
  EXPECT_FALSE(ClickSets("banner")) << "not before its first run";
  Frames(1);
  EXPECT_TRUE(ClickSets("banner"));
  setter->SetEnabled(false);
  EXPECT_TRUE(ClickSets("banner")) << "disabled, it still listens";
  // Destruction is given a frame to take effect before the next click.
  engine::Object::Destroy(&setter->gameObject());
  Frames(1);
  EXPECT_FALSE(ClickSets("banner"));
  // The subscription itself is gone, so no handler is left pointing at a destroyed component.
  EXPECT_EQ(QBEvents::Ad::CrossClicked().Count(), 0u);
}

// No frame is run here: this setter listens as soon as it is added, where the other one waits for
// its first run.
TEST_F(CrossClickWordSettersTest, TheKeySetterListensWhileEnabled) {
  ButtonAnalyticsKeySetter* setter = Make<ButtonAnalyticsKeySetter>("cross_place");
  EXPECT_TRUE(ClickSets("cross_place"));
  setter->SetEnabled(false);
  EXPECT_FALSE(ClickSets("cross_place"));
  setter->SetEnabled(true);
  EXPECT_TRUE(ClickSets("cross_place"));
  EXPECT_EQ(QBEvents::Ad::CrossClicked().Count(), 1u) << "enabled again, it listens once";
}

}  // namespace
