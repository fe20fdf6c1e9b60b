// MapShapes: the country shapes of the world map, read from the resource "map/shapes"
// (the format is described in tools/README.md).
//
// Map units, y up, the whole map (the "frame") centred on the origin. Per country: its box
// (the box of its tappable land, which is the country image's rectangle), the tappable
// land as one vector shape, the far overseas parts ("decor": drawn in the country's
// colour, never hit, outside the box) as another, and whether it is drawn last (micro-
// states and enclaves, so they stay visible and tappable over their neighbours), and the
// border lines it draws over its fill. Drawing order: the countries that are not drawn
// last in file order, then those that are, in file order. A micro-state also carries the
// centre of its minimum target (CountryMarker.h) and the area of its land.
//
// Reading ~225 000 vertices and finding the borders takes a noticeable part of start-up, so
// Load first reads the packed form beside the text (the resource path + "-packed":
// the same content as numbers in binary, the border lines already found; tools/glshapes
// writes it from the text and the data tests check that it matches), and only without
// it, or when it cannot be read, the text, walked once without a JSON tree
// (engine/format/JsonCursor.h). A load is kept for the rest of the process and shared:
// the same text gives the same shapes (the shapes are immutable). A missing or unreadable
// resource, or a country entry that cannot be read, logs one error line (prefix
// "MapShapes: ") and leaves that part out. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Math.h"
#include "engine/render/VectorShape.h"
#include "engine/storage/Resources.h"
#include "map/BorderLines.h"

namespace GLD {

struct CountryShape {
  std::string key;
  engine::Rect box;                             // map units: the tappable land's box
  bool micro = false;                           // small land: a minimum target while small on screen
  engine::Vector2 centre;                       // micro: where its minimum target sits, map units
  bool coast = true;                            // micro: some of its outline is coast (else landlocked)
  float landArea = 0;                           // of the tappable land, map units²
  bool enclave = false;                         // inside another country's outline
  bool drawLast = false;                        // micro or enclave
  std::shared_ptr<engine::VectorShape> shape;   // tappable land, map units
  std::shared_ptr<engine::VectorShape> decor;   // far overseas parts, map units; none when it has none
  std::shared_ptr<const BorderLines> borders;   // the border lines this country draws (BorderLines.h)
};

class MapShapes {
 public:
  engine::Rect frame;   // the whole map (84 N to 60 S, 180 W to 180 E)
  engine::Rect bounds;  // everything drawn (a little past the frame across 180 degrees)
  std::vector<CountryShape> countries;  // in file (catalogue) order

  // The country with that key, or none.
  const CountryShape* Find(std::string_view key) const;

  // The shapes of the resource at `resourcePath`; null (logged) when it is missing or is
  // not the format. Shared: see the banner.
  static std::shared_ptr<const MapShapes> Load(std::string_view resourcePath = "map/shapes");
  // The same from a text (tests).
  static std::shared_ptr<const MapShapes> Parse(std::string_view text, const std::string& where = "text");
  // Drops the kept loads: the next load reads its text again (benchmarks of a first use).
  static void ForgetLoads();

  // ---- The packed form (little-endian; its layout is in tools/README.md)
  // These shapes packed, naming the text they were read from by its size and FNV-1a hash
  // (32 bits), which the data checks compare.
  std::string Pack(std::uint32_t sourceBytes, std::uint32_t sourceHash) const;
  // Shapes from packed bytes; null (logged with `where`) when they are not that form.
  static std::shared_ptr<const MapShapes> Unpack(std::string_view bytes, const std::string& where = "bytes");
  // FNV-1a over the bytes, the hash Pack records.
  static std::uint32_t SourceHash(std::string_view text);

 private:
  static std::shared_ptr<const MapShapes> ParseKept(std::string_view text, const std::string& where,
                                                    std::shared_ptr<engine::TextAsset> asset);
};

}  // namespace GLD
