// The frame of a fresh headless run (`globeledger --headless --frames N`, new data folder)
// that first draws the map: frame 1 runs the start-up scene, the data scene loads at its
// end and its store initialises in frame 2, at whose end the map scene is built; frame 3
// draws it. Pinned by MapRunTest (a change of the start-up's frame count fails it) and
// used by bench/map_bench.cpp.
#pragma once

namespace maprun {

inline constexpr long kFirstMapFrame = 3;

}  // namespace maprun
