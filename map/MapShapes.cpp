#include "map/MapShapes.h"

#include <cmath>
#include <functional>
#include <map>
#include <utility>

#include "engine/format/JsonNode.h"
#include "engine/base/Log.h"
#include "engine/storage/Resources.h"

namespace GLD {

namespace {

const char* kPrefix = "MapShapes: ";

bool ReadBox(const engine::JsonNode& node, engine::Rect& out) {
  if (!node.IsArray() || node.Count() != 4) return false;
  for (std::size_t i = 0; i < 4; ++i)
    if (!node[i].IsNumber()) return false;
  out = engine::Rect::MinMaxRect(node[0].AsFloat(), node[1].AsFloat(), node[2].AsFloat(), node[3].AsFloat());
  return out.width >= 0 && out.height >= 0;
}

// A ring is a flat list x0, y0, x1, y1, ... of at least three points.
bool ReadRing(const engine::JsonNode& node, std::vector<engine::Vector2>& out) {
  if (!node.IsArray() || node.Count() % 2 != 0 || node.Count() < 6) return false;
  out.clear();
  out.reserve(node.Count() / 2);
  for (std::size_t i = 0; i < node.Count(); i += 2) {
    const engine::JsonNode x = node[i], y = node[i + 1];
    if (!x.IsNumber() || !y.IsNumber()) return false;
    out.push_back({x.AsFloat(), y.AsFloat()});
  }
  return true;
}

// A list of polygons, each a list of rings (outline first, then holes).
bool ReadPolygons(const engine::JsonNode& node, std::vector<engine::ShapePolygon>& out) {
  if (!node.IsArray()) return false;
  for (std::size_t p = 0; p < node.Count(); ++p) {
    const engine::JsonNode rings = node[p];
    if (!rings.IsArray() || rings.Count() == 0) return false;
    engine::ShapePolygon polygon;
    if (!ReadRing(rings[0], polygon.outer)) return false;
    for (std::size_t r = 1; r < rings.Count(); ++r) {
      std::vector<engine::Vector2> hole;
      if (!ReadRing(rings[r], hole)) return false;
      polygon.holes.push_back(std::move(hole));
    }
    out.push_back(std::move(polygon));
  }
  return true;
}

// The area of polygons with holes (rings in either direction).
float AreaOf(const std::vector<engine::ShapePolygon>& polygons) {
  auto ring = [](const std::vector<engine::Vector2>& r) {
    double a = 0;
    for (std::size_t i = 0, j = r.size() - 1; i < r.size(); j = i++)
      a += (static_cast<double>(r[j].x) - r[i].x) * (static_cast<double>(r[j].y) + r[i].y);
    return std::fabs(a / 2);
  };
  double total = 0;
  for (const engine::ShapePolygon& p : polygons) {
    total += ring(p.outer);
    for (const auto& h : p.holes) total -= ring(h);
  }
  return static_cast<float>(total);
}

}  // namespace

const CountryShape* MapShapes::Find(std::string_view key) const {
  for (const CountryShape& c : countries)
    if (c.key == key) return &c;
  return nullptr;
}

std::shared_ptr<const MapShapes> MapShapes::Parse(std::string_view text, const std::string& where) {
  // Kept for the process (see the header): the shapes are immutable data, keyed by content.
  static std::map<std::size_t, std::pair<std::string, std::shared_ptr<const MapShapes>>> loaded;
  const std::size_t hash = std::hash<std::string_view>{}(text);
  if (auto it = loaded.find(hash); it != loaded.end() && it->second.first == text) return it->second.second;

  std::string error;
  const engine::JsonNode root = engine::JsonNode::Parse(text, &error);
  if (root.IsMissing()) {
    engine::Debug::LogError(kPrefix + where + " is not JSON: " + error);
    return nullptr;
  }
  auto shapes = std::make_shared<MapShapes>();
  const engine::JsonNode list = root["countries"];
  if (root["format"].AsInt() != 1 || !ReadBox(root["frame"], shapes->frame) || !list.IsArray()) {
    engine::Debug::LogError(kPrefix + where + " is not the shapes format 1 (format, frame, countries)");
    return nullptr;
  }
  if (!ReadBox(root["bounds"], shapes->bounds)) shapes->bounds = shapes->frame;
  shapes->countries.reserve(list.Count());
  for (std::size_t i = 0; i < list.Count(); ++i) {
    const engine::JsonNode entry = list[i];
    CountryShape c;
    c.key = entry["key"].Value();
    std::vector<engine::ShapePolygon> land, decor;
    if (c.key.empty() || !ReadBox(entry["box"], c.box) || !ReadPolygons(entry["shapes"], land) || land.empty() ||
        (entry.HasMember("decor") && !ReadPolygons(entry["decor"], decor))) {
      engine::Debug::LogError(kPrefix + where + ": country entry " + std::to_string(i) + " (\"" + c.key +
                              "\") cannot be read; left out");
      continue;
    }
    c.micro = entry["micro"].AsBool();
    const engine::JsonNode centre = entry["centre"];
    if (centre.IsArray() && centre.Count() == 2 && centre[0].IsNumber() && centre[1].IsNumber())
      c.centre = {centre[0].AsFloat(), centre[1].AsFloat()};
    else
      c.centre = c.box.center();
    c.landArea = AreaOf(land);
    c.coast = !entry.HasMember("coast") || entry["coast"].AsBool();
    c.enclave = entry["enclave"].AsBool();
    c.drawLast = entry["drawLast"].AsBool() || c.micro || c.enclave;
    c.shape = engine::VectorShape::Create(std::move(land));
    if (!decor.empty()) c.decor = engine::VectorShape::Create(std::move(decor));
    shapes->countries.push_back(std::move(c));
  }
  // Borders, found over the whole map in drawing order.
  std::vector<size_t> order;
  for (int pass = 0; pass < 2; ++pass)
    for (size_t i = 0; i < shapes->countries.size(); ++i)
      if (shapes->countries[i].drawLast == (pass == 1)) order.push_back(i);
  std::vector<BorderInput> inputs;
  for (size_t i : order) {
    const CountryShape& c = shapes->countries[i];
    BorderInput in;
    in.drawsWholeOutline = c.drawLast;
    for (const engine::VectorShape* part : {c.shape.get(), c.decor.get()}) {
      if (!part) continue;
      for (const engine::ShapePolygon& p : part->polygons()) {
        in.rings.push_back(p.outer);
        for (const auto& h : p.holes) in.rings.push_back(h);
      }
    }
    inputs.push_back(std::move(in));
  }
  const auto borders = BuildBorderLines(inputs);
  for (size_t k = 0; k < order.size(); ++k) shapes->countries[order[k]].borders = borders[k];
  loaded[hash] = {std::string(text), shapes};
  return shapes;
}

std::shared_ptr<const MapShapes> MapShapes::Load(std::string_view resourcePath) {
  auto asset = engine::Resources::LoadText(resourcePath);
  if (!asset) {
    engine::Debug::LogError(kPrefix + std::string("the resource \"") + std::string(resourcePath) + "\" is missing");
    return nullptr;
  }
  return Parse(asset->Text(), "the resource \"" + std::string(resourcePath) + "\"");
}

}  // namespace GLD
