// ButtonLoggerHotSpot: the log console's invisible hot spot, built into a screen canvas.
//
// The builder makes the child "ButtonLogger" of the canvas object it is given: a square
// of `size` canvas units in one corner, with a transparent image (still hit by the event
// system), a button and QBLogging::ButtonLogger. It belongs in a corner free of controls
// of the map's "Static Objects" template, on a canvas drawn over the map, last among its
// siblings so nothing of that canvas covers it. Six taps on it raise the console's open
// request. The top-right corner is the default: the console's password field opens in the
// top-left one, and a tap into the field should not count as a tap on the hot spot. The
// map scene puts it bottom-left, the strip the console's window leaves free: under the
// window it would take no taps, as a press on the window is the window's.
#pragma once

namespace engine {
class Object;
}

namespace app {

enum class ScreenCorner { TopLeft, TopRight, BottomLeft, BottomRight };

// Returns the hot spot's object. `canvasObject` holds (or lies under) a screen canvas.
engine::Object* BuildButtonLoggerHotSpot(engine::Object& canvasObject, ScreenCorner corner = ScreenCorner::TopRight,
                                         float size = 120);

}  // namespace app
