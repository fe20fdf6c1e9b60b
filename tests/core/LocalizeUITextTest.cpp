// LocalizeUIText: an interface text with bracketed keys, localized once in the device
// language, formatted, and the component gone.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "CoreTestSupport.h"
#include "core/Localizator.h"
#include "core/LocalizeUIText.h"
#include "core/QBConfigHolders.h"
#include "engine/ui/Canvas.h"
#include "engine/device/Device.h"
#include "engine/ui/Text.h"

namespace {

using engine::SystemLanguage;
using Localization::Localizator;
using Localization::LocalizeUIText;

// Runs LocalizeUIText on labels in a small engine world and reads back the text it leaves after a
// frame. SetUp copies the XML tables into a temporary asset root, fills the language list and
// makes a canvas; MakeText then builds a label under that canvas, and Frames lets the component
// work. The last test needs no world and calls the static Format directly.
class LocalizeUITextTest : public coretest::CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    // Without an error_code argument copy_file throws on a missing source or an existing target,
    // so a broken fixture stops the test here and not later as a wrong text.
    for (const char* name : {"loc", "user_loc", "fake_update_loc"})
      std::filesystem::copy_file(std::filesystem::path(GL_TEST_FIXTURES) / "loc" / (std::string(name) + ".xml"),
                                 assets_.Root() / "Resources" / (std::string(name) + ".xml"));
    assets_.Use();
    QBConfigsParser::QBAppConfigInside::availableLanguages = {"EN", "DE", "ES", "FR", "RU"};
    // No app config is parsed in this fixture, so the list and its loaded flag are set by hand.
    QBConfigsParser::QBAppConfigInside::_loaded = true;
    canvas_ = engine::Object::Create("Canvas");
    canvas_->AddComponent<engine::Canvas>();
  }
  // A text object under the canvas with a LocalizeUIText set up before it wakes.
  engine::Text* MakeText(const std::string& source, bool upper = false, bool firstToUpper = false) {
    engine::Object* o = engine::Object::Create("Label", canvas_);
    o->SetActive(false);
    auto* text = o->AddComponent<engine::Text>();
    text->SetText(source);
    auto* localize = o->AddComponent<LocalizeUIText>();
    localize->upperText = upper;
    localize->firstToUpper = firstToUpper;
    o->SetActive(true);
    return text;
  }

  coretest::TempAssets assets_;
  engine::Object* canvas_ = nullptr;
};

TEST_F(LocalizeUITextTest, AnInterfaceTextShowsItsKeysInEnglishAndInRussian) {
  // Both languages run in one world, so the Russian label is made after the English one was
  // localized. The ": 12 " outside the brackets must come through unchanged.
  for (auto [language, expected] : {std::pair{SystemLanguage::English, "Visited: 12 countries"},
                                    std::pair{SystemLanguage::Russian, "Посещено: 12 стран"}}) {
    engine::Application::SetSystemLanguage(language);
    engine::Text* text = MakeText("[visited]: 12 [countries]");
    Frames(1);
    EXPECT_EQ(text->text(), expected);
    EXPECT_EQ(text->gameObject().GetComponent<LocalizeUIText>(), nullptr);  // removed itself
  }
}

TEST_F(LocalizeUITextTest, WithTheTableNotLoadedItLocalizesInTheRaiseAndLeavesNoHandler) {
  // Taken before any label exists, so the comparison at the end holds whatever else is subscribed.
  const size_t before = Localizator::onInitedEvent().Count();
  engine::Text* first = MakeText("[wanted]");
  engine::Text* second = MakeText("[visited]", true);
  Frames(1);
  EXPECT_TRUE(Localizator::isInited);
  EXPECT_EQ(first->text(), "Wanted");
  EXPECT_EQ(second->text(), "VISITED");
  Frames(1);  // the destroys have taken effect
  EXPECT_EQ(Localizator::onInitedEvent().Count(), before);
}

TEST_F(LocalizeUITextTest, AComponentDestroyedBeforeTheRaiseIsNotCalledAndUnsubscribes) {
  engine::Text* text = MakeText("[visited]");
  Frames(1);  // localized and gone
  engine::Text* late = MakeText("[visited]");
  // No frame has run since MakeText, so the component goes before it can localize, and the label
  // keeps its raw key.
  engine::Object::Destroy(late->gameObject().GetComponent<LocalizeUIText>());
  Frames(1);
  EXPECT_EQ(late->text(), "[visited]");
  EXPECT_EQ(text->text(), "Visited");
}

TEST_F(LocalizeUITextTest, FirstToUpperGivesLowerCaseWithAnUpperCaseFirstCharacter) {
  engine::Text* text = MakeText("[mixed]", false, true);
  Frames(1);
  EXPECT_EQ(text->text(), "Mixed case text");
}

TEST(LocalizeUITextFormat, CaseChangesFollowUnicodesRootRules) {
  struct Case {
    std::string text;
    bool upper, first;
    std::string expected;
  };
  // Upper-casing can change the length: "straße" has six letters and "STRASSE" seven. With both
  // flags set the first-letter rule wins, so "MiXeD" gives "Mixed" and not "MIXED".
  const Case cases[] = {
      {"Посещено стран", true, false, "ПОСЕЩЕНО СТРАН"},
      {"straße", true, false, "STRASSE"},
      {"istanbul", true, false, "ISTANBUL"},  // no Turkish dotted capital I
      {"сМеШаННый ТЕКСТ", false, true, "Смешанный текст"},
      {"ы", false, true, "Ы"},
      {"x", true, false, "X"},
      {"", true, false, ""},
      {"", false, true, ""},
      {"𐐨𐐩", false, true, "𐐀𐐩"},  // a first character outside the Basic Multilingual Plane
      {"MiXeD", true, true, "Mixed"},
      {"plain", false, false, "plain"},
  };
  for (const Case& c : cases) EXPECT_EQ(LocalizeUIText::Format(c.text, c.upper, c.first), c.expected) << c.text;
}

}  // namespace
