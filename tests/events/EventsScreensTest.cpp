// The legal buttons tapped through the event system (the terms button's address, start-up
// and connection cases; the privacy button), the consent trigger in a scene loaded after
// start-up and in the start-up scene, the screen classifier and the banner tweak.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "EventsTestSupport.h"
#include "core/CustomResourcesManager.h"
#include "core/Notification.h"
#include "core/QBConfigHolders.h"
#include "core/StartupTestSupport.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "events/ButtonInternetCheck.h"
#include "events/GPDRHandler.h"
#include "events/IosBannerController.h"
#include "events/TermsButton.h"
#include "map/DeviceTypeChecker.h"
#include "support/UiTestSupport.h"

namespace {

using engine::Object;
using eventstest::JavaCalls;
using testsupport::Pointer;
using CRM = CustomCode::CustomResourcesManager;
using Strings = std::vector<std::string>;

// Taps a real button on a headless canvas and watches two outcomes: the addresses the application
// opened and the notices shown. SetUp builds the canvas and a bare button, a test adds the
// component it examines, one Pointer::Step gives that component its first run, and Tap then
// presses it. Tests that go through several cases call SetUp again to start each from a clean
// world. The consent and banner tests leave the button alone and read the plug-in's Java calls
// instead.
class EventsScreensTest : public eventstest::EventsTest {
 protected:
  void SetUp() override {
    EventsTest::SetUp();
    testsupport::OpenHeadlessUi(400, 300);
    Object* canvas = Object::Create("Canvas");
    canvas->AddComponent<engine::Canvas>()->renderMode = engine::RenderMode::ScreenSpaceOverlay;
    button = Object::Create("Button", canvas);
    // Stretched over the whole 400 x 300 canvas, so the tap at its centre, (200, 150), lands on
    // it.
    engine::RectFrame::Of(*button).Stretch();
    button->AddComponent<engine::Image>();
    button->AddComponent<engine::Button>();
    // Reset here and not just at construction, because some tests call SetUp several times on one
    // fixture object.
    notices = 0;
    urlsAtNotice.clear();
    // Records how many addresses were open when the notice came, which tells later whether the
    // opening or the notice was first.
    GameDev::Notifications::Notification::ShowNotification().Add([this](GameDev::Notifications::NotificationType) {
      ++notices;
      urlsAtNotice.push_back(engine::Application::OpenedUrls().size());
    });
  }
  void TearDown() override {
    // The UI host opened in SetUp is closed before the base fixture takes down the world under it.
    engine::Host::Close();
    EventsTest::TearDown();
  }
  static void Tap() { Pointer::Tap({200, 150}); }

  Object* button = nullptr;
  int notices = 0;
  std::vector<size_t> urlsAtNotice;  // addresses opened when each notice came
};

TEST_F(EventsScreensTest, TheTermsButtonOpensAPresentAddressAndOtherwiseShowsTheNotice) {
  using Terms = TermsButton::Terms;
  using Reach = engine::NetworkReachability;
  struct Case {
    const char* name;
    bool startupEnded;
    Reach reach;
    std::optional<std::string> address;  // none: the plug-in answers null
    Terms term;
    Strings opened;
    int notices;
  };
  const std::string https = "https://example.org/terms";
  // Two sources of notices add up: the terms button gives one when start-up has not ended or the
  // address is null, empty or blank, and the connection check gives one when offline. Offline
  // without an address therefore makes 1 + 1 = 2, while offline with an address still opens it and
  // makes 1.
  const Case cases[] = {
      {"before the end of start-up", false, Reach::ReachableViaLocalAreaNetwork, https, Terms::TermsOfUse, {}, 1},
      {"online", true, Reach::ReachableViaCarrierDataNetwork, https, Terms::TermsOfUse, {https}, 0},
      {"offline: opened, then the check's notice", true, Reach::NotReachable, https, Terms::TermsOfUse, {https}, 1},
      {"no address", true, Reach::ReachableViaLocalAreaNetwork, std::nullopt, Terms::TermsOfUse, {}, 1},
      {"offline without an address: both notices", true, Reach::NotReachable, std::nullopt, Terms::TermsOfUse, {}, 2},
      {"an empty address", true, Reach::ReachableViaLocalAreaNetwork, "", Terms::TermsOfUse, {}, 1},
      {"a blank address", true, Reach::ReachableViaLocalAreaNetwork, " \t ", Terms::TermsOfUse, {}, 1},
      {"the privacy policy's", true, Reach::ReachableViaLocalAreaNetwork, https, Terms::PrivacyPolicy, {https}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    const char* getter = c.term == Terms::TermsOfUse ? "getTosUrl" : "getPrivacyUrl";
    // An absent address becomes an empty JavaValue, the plug-in's null, which is a different case
    // from the empty string.
    engine::NativeRegistry::SetReturn(engine::EventsPlugin::kJavaClass, getter,
                                      c.address ? engine::JavaValue(*c.address) : engine::JavaValue());
    CRM::isInit = c.startupEnded;
    engine::Application::SetInternetReachability(c.reach);
    // The term is chosen before the first step, so the component has it by its first run and by
    // the tap.
    button->AddComponent<TermsButton>()->term = c.term;
    EXPECT_EQ(button->GetComponents<ButtonInternetCheck>().size(), 1u) << "the terms button added its check";
    Pointer::Step();
    Tap();
    EXPECT_EQ(engine::Application::OpenedUrls(), c.opened);
    EXPECT_EQ(notices, c.notices);
    // Holds for the offline case with an address: one address already open at the first notice
    // means the opening came before the check's notice.
    if (!c.opened.empty() && c.notices) {
      EXPECT_EQ(urlsAtNotice.front(), 1u) << "its own handler runs first";
    }
    EXPECT_EQ(JavaCalls().size(), c.startupEnded ? 1u : 0u) << "before the end of start-up it asks for nothing";
  }
}

TEST_F(EventsScreensTest, ACheckAlreadyOnTheObjectIsKeptAlone) {
  button->AddComponent<ButtonInternetCheck>();
  button->AddComponent<TermsButton>();
  EXPECT_EQ(button->GetComponents<ButtonInternetCheck>().size(), 1u);
  engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
  Pointer::Step();
  Tap();
  // A second check on the object would have raised a third notice.
  EXPECT_EQ(notices, 2) << "the check's notice and the terms button's (start-up has not ended)";
}

TEST_F(EventsScreensTest, ThePrivacyButtonOpensWhateverThePlugInAnswers) {
  button->AddComponent<PrivacyButton>();
  engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
  Pointer::Step();
  // Both answers are set after the component's first run, so opening each of them shows that the
  // address is asked for at the tap. Even the empty one is opened, unlike with the terms button.
  for (const char* answer : {"", "https://example.org/privacy"}) {
    engine::NativeRegistry::SetReturn(engine::EventsPlugin::kJavaClass, "getPrivacyUrl", engine::JavaValue(answer));
    log.Clear();
    Tap();
    EXPECT_EQ(engine::Application::OpenedUrls().back(), answer);
    EXPECT_TRUE(log.Contains("OPEN POLICY"));
  }
  EXPECT_EQ(engine::Application::OpenedUrls().size(), 2u);
  EXPECT_EQ(notices, 0) << "no test of the connection";
}

TEST_F(EventsScreensTest, TheConsentTriggerAsksOnceAtItsFirstRunOrAtTheEndOfStartUp) {
  // A scene loaded after start-up.
  CRM::isInit = true;
  auto* handler = Object::Create("GPDRHandler")->AddComponent<GPDRHandler>();
  EXPECT_TRUE(JavaCalls("showPolicyContent").empty()) << "at its first run, not at its creation";
  Pointer::Step();
  EXPECT_EQ(JavaCalls("showPolicyContent"), Strings{"showPolicyContent()"});
  EXPECT_FALSE(handler->enabled());
  // Further frames show that the request is not repeated once the handler has disabled itself.
  Pointer::Step(3);
  EXPECT_EQ(JavaCalls("showPolicyContent").size(), 1u);

  // The start-up scene: it asks when start-up ends, and only then.
  SetUp();
  coretest::UseStartupScenes([](CRM&) { Object::Create("GPDRHandler")->AddComponent<GPDRHandler>(); });
  // Stays -1 if the end of start-up is never raised, so 0 below means it was raised and nothing
  // had been asked by then.
  int askedAtTheEnd = -1;
  // Added before the scene is loaded, and so before the consent handler in it exists.
  CRM::EndInit().Add([&] { askedAtTheEnd = static_cast<int>(JavaCalls("showPolicyContent").size()); });
  engine::SceneManager::LoadScene(0);
  // Bounded, so a start-up that never ends fails at the assertion below instead of hanging the
  // test.
  for (int i = 0; i < 10 && !CRM::isInit; ++i) Pointer::Step();
  ASSERT_TRUE(CRM::isInit);
  EXPECT_EQ(askedAtTheEnd, 0) << "subscribed at its first run, before this test's handler";
  EXPECT_EQ(JavaCalls("showPolicyContent"), Strings{"showPolicyContent()"});
  Pointer::Step(3);
  EXPECT_EQ(JavaCalls("showPolicyContent").size(), 1u);
}

TEST_F(EventsScreensTest, TheScreenClassAndTheBannerTweak) {
  using Type = DeviceTypeChecker::DeviceType;
  struct Case {
    int width, height;
    const char* innerID;  // null: no build parameters read
    Type type;
  };
  // The shape of the screen decides first: 4:3 is Ipad, 16:9 is Iphone, and a width over two
  // heights is IphoneX (2340 > 2 * 1080 = 2160). Other shapes, portrait included, are Amazon if
  // innerID contains "amazon" in lower case, and Other if not.
  const Case cases[] = {
      {1024, 768, nullptr, Type::Ipad},
      {2048, 1536, "amazon_store", Type::Ipad},     // the ratio comes first
      {1920, 1080, nullptr, Type::Iphone},
      {1280, 720, nullptr, Type::Iphone},
      {2340, 1080, nullptr, Type::IphoneX},
      {2400, 1080, "amazon", Type::IphoneX},
      {2160, 1080, nullptr, Type::Other},           // exactly 2:1 is not wider than two heights
      {2160, 1080, "store_amazon_1", Type::Amazon},
      {1280, 800, nullptr, Type::Other},
      {1280, 800, "Amazon", Type::Other},           // case-sensitive
      {1280, 800, "globeledger_amazon", Type::Amazon},
      {1080, 1920, nullptr, Type::Other},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) + " " + (c.innerID ? c.innerID : "-"));
    QBConfigsParser::QBBuildParamsInside::_loaded = c.innerID != nullptr;
    // With no parameters read, innerID still holds "amazon", so a result of Other at 2160 x 1080
    // shows that _loaded is tested before the text is used.
    QBConfigsParser::QBBuildParamsInside::innerID = c.innerID ? c.innerID : "amazon";
    engine::Device::SetScreenSize(c.width, c.height);
    EXPECT_EQ(DeviceTypeChecker::GetDeviceType(), c.type);
  }
  // These are static members, so the flag is put back by hand.
  QBConfigsParser::QBBuildParamsInside::_loaded = false;

  // The banner is hidden on the IphoneX class alone: 2400 is over 2160, while 2160 itself is not.
  for (const auto& [width, hides] : std::vector<std::pair<int, bool>>{{2400, true}, {2160, false}}) {
    SCOPED_TRACE(width);
    SetUp();
    engine::Device::SetScreenSize(width, 1080);
    log.Clear();
    Object::Create("IosBannerController")->AddComponent<IosBannerController>();
    Pointer::Step();
    EXPECT_EQ(JavaCalls("setBannerVisible"), hides ? Strings{"setBannerVisible(False)"} : Strings{});
    EXPECT_EQ(log.Contains("SetBannerVisible false"), hides);
  }
}

}  // namespace
