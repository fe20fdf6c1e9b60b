// UiParts: the few builders the app's window, panel and list templates are made of, so they
// share one look and one set of layout rules (app/ScreenLayout.h) and follow the night
// theme (app/Palette.h).
//
// - Positions and sizes are in the canvas's reference units (y up unless a helper says
//   otherwise).
// - Colours come as tones: a graphic gets its day colour and, where the scene has a theme
//   switch (GLD::UI::ThemeSwitcher, found when the graphic is built), a
//   GLD::UI::UIWiewController with both, so every box, text and icon follows the theme. A
//   template built before the scene's switch exists stays in day colours.
// - Texts wrap at blanks and hyphens and shrink to fit their box down to
//   layout::kMinFontSize, never breaking a word that fits at that size.
// - Windows: WindowBox is a pop-up's box, centred, layout::kWindowWidth wide on a landscape
//   screen and the screen's width less margins on a portrait one, as high as the rows put
//   in it (WindowRow, top to bottom); WindowClose puts the close cross in its corner. New
//   windows are made of the same rows, so they fit every screen as these do.
#pragma once

#include <string>
#include <utility>

#include "app/Palette.h"
#include "app/ScreenLayout.h"
#include "core/GetLocalization.h"
#include "core/WordId.h"
#include "engine/base/Color.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

namespace app::ui {

// A child with a rectangle: anchors, pivot, size delta and anchored position.
engine::Object* Rect(engine::Object* parent, const std::string& name, engine::Vector2 anchorMin,
                     engine::Vector2 anchorMax, engine::Vector2 pivot, engine::Vector2 position, engine::Vector2 size);
// A child that fills its parent, inset by (left, bottom) and (right, top).
engine::Object* Fill(engine::Object* parent, const std::string& name, engine::Vector2 lowerLeft = {},
                     engine::Vector2 upperRight = {});

// Gives `graphic` the tone (see banner); answers it.
template <class G>
G* Themed(G* graphic, const palette::Tone& tone);
void FollowTone(engine::Graphic& graphic, const palette::Tone& tone);
// The caret of a text field in the ink of the theme.
void ThemeCaret(engine::InputField& field);

// A flat box (an Image) of the tone on `o`.
engine::Image* Box(engine::Object* o, const palette::Tone& tone, bool takesPointer = true);
// An image of a fixed colour (a flag, a photo, a hit area); follows no theme.
engine::Image* AddImage(engine::Object* o, engine::Color color, bool takesPointer = true);

// A text filling `parent` (inset by `inset` on each side), wrapping and shrinking to fit;
// never a pointer target.
engine::Text* Label(engine::Object* parent, const std::string& name, const std::string& text, int fontSize,
                    engine::TextAnchor alignment, const palette::Tone& tone, float inset = 0);
// The same in a fixed colour that follows no theme (the share picture's words).
engine::Text* FixedLabel(engine::Object* parent, const std::string& name, const std::string& text, int fontSize,
                         engine::TextAnchor alignment, engine::Color color);
// A label showing one word of the word lists, in the current language (it follows a
// change of language); the word is there at once and again at the label's first run.
engine::Text* WordLabel(engine::Object* parent, const std::string& name, Localization::WordId word, int fontSize,
                        engine::TextAnchor alignment, const palette::Tone& tone, float inset = 0);

// ---- Windows
// A pop-up's box on its (full-screen) root: see banner. Its rows are laid out top to bottom.
engine::Object* WindowBox(engine::Object& root, const std::string& name = "Box");
// A row of the box, `height` high and as wide as the box's inside.
engine::Object* WindowRow(engine::Object* box, const std::string& name, float height);
// The two halves of a row, a gap between them (two buttons side by side).
std::pair<engine::Object*, engine::Object*> SplitRow(engine::Object* row);
// A title row with a word (room is left for the close cross).
engine::Text* WindowTitle(engine::Object* box, Localization::WordId word);
// A button filling `row` with a word on it; answers the button's object.
engine::Object* WindowButton(engine::Object* row, const std::string& name, Localization::WordId word,
                             const palette::Tone& back, const palette::Tone& ink);
// A message window's box on `root`: the title, the message and one centred "OK" button,
// whose object is answered (the caller puts on it what closes the window).
engine::Object* MessageBox(engine::Object& root, Localization::WordId title, Localization::WordId message,
                           const std::string& okName);
// The close cross in the box's top-right corner, outside its rows; answers its object.
engine::Object* WindowClose(engine::Object* box);

// ---- Templates
template <class G>
G* Themed(G* graphic, const palette::Tone& tone) {
  FollowTone(*graphic, tone);
  return graphic;
}

}  // namespace app::ui
