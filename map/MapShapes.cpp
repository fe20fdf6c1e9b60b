/*
 * Builds the map's country shapes from JSON text or from a compact binary form, and writes that
 * form. Load tries the binary resource first and falls back to the text, which goes through
 * ParseKept: entries are read, unreadable ones dropped, borders computed over all the rest, and
 * vector shapes created. Successful loads are shared through a process-wide table without a lock,
 * so loading belongs on one thread. Pack and Unpack must agree on every field and its order.
 */
#include "engine/base/AsciiText.h"
#include "map/MapShapes.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <utility>

#include "engine/format/JsonCursor.h"
#include "engine/format/JsonText.h"
#include "engine/base/Log.h"
#include "engine/storage/Resources.h"

namespace GLD {

namespace {

const char* kPrefix = "MapShapes: ";

// The reading below follows the node reader's rules for the values it takes (a key written
// twice keeps the last value; `micro` and the other flags read as JsonNode::AsBool does,
// `key` as Value(), `format` as AsInt), walking the text once without building a tree.
using engine::JsonCursor;
using engine::JsonCursorKind;

// A number list; false (the value skipped) when the value is not an array of numbers.
bool ReadNumbers(JsonCursor& in, std::vector<float>& out) {
  out.clear();
  if (in.Peek() != JsonCursorKind::Array) {
    in.Skip();
    return false;
  }
  in.EnterArray();
  bool ok = true;
  double v = 0;
  while (in.NextElement()) {
    if (in.Peek() == JsonCursorKind::Number) {
      if (!in.ReadNumber(v)) return false;
      out.push_back(static_cast<float>(v));
    } else {
      ok = false;
      if (!in.Skip()) return false;
    }
  }
  // A wrong element does not end the loop, so the cursor still passes the whole array and the next
  // member can be read. An empty array succeeds with an empty list; callers check the length.
  return ok && !in.failed();
}

// The order is min x, min y, max x, max y: [10, 20, 40, 60] gives a width of 30 and a height of
// 40. Swapped corners give a negative size and are refused, while a size of zero is accepted.
bool ReadBox(JsonCursor& in, engine::Rect& out) {
  std::vector<float> n;
  if (!ReadNumbers(in, n) || n.size() != 4) return false;
  out = engine::Rect::MinMaxRect(n[0], n[1], n[2], n[3]);
  return out.width >= 0 && out.height >= 0;
}

// A ring is a flat list x0, y0, x1, y1, ... of at least three points.
bool ReadRing(JsonCursor& in, std::vector<engine::Vector2>& out, std::vector<float>& numbers) {
  // Eight numbers make four points; seven are refused as an incomplete pair, and four as fewer
  // than three points.
  if (!ReadNumbers(in, numbers) || numbers.size() % 2 != 0 || numbers.size() < 6) return false;
  out.clear();
  out.reserve(numbers.size() / 2);
  for (size_t i = 0; i < numbers.size(); i += 2) out.push_back({numbers[i], numbers[i + 1]});
  return true;
}

// A list of polygons, each a list of rings (outline first, then holes); false (the rest of
// the value skipped) at the first part that is not.
bool ReadPolygons(JsonCursor& in, std::vector<engine::ShapePolygon>& out) {
  out.clear();
  if (in.Peek() != JsonCursorKind::Array) {
    in.Skip();
    return false;
  }
  in.EnterArray();
  // Each ReadRing call overwrites it, so nothing may rely on its contents after the next ring is
  // read.
  static std::vector<float> numbers;  // reused: one buffer for every ring
  bool ok = true;
  while (in.NextElement()) {
    // Once one part is bad, the remaining elements are only skipped. That leaves the cursor after
    // the value, so the countries that follow can still be read.
    if (!ok || in.Peek() != JsonCursorKind::Array) {
      ok = false;
      if (!in.Skip()) return false;
      continue;
    }
    in.EnterArray();
    engine::ShapePolygon polygon;
    size_t rings = 0;
    while (in.NextElement()) {
      if (!ok) {
        if (!in.Skip()) return false;
        continue;
      }
      if (rings++ == 0) {
        ok = ReadRing(in, polygon.outer, numbers);
      } else {
        std::vector<engine::Vector2> hole;
        ok = ReadRing(in, hole, numbers);
        polygon.holes.push_back(std::move(hole));
      }
      if (in.failed()) return false;
    }
    if (in.failed()) return false;
    // A polygon without rings has no outline, so it spoils the whole list.
    if (rings == 0) ok = false;
    if (ok) out.push_back(std::move(polygon));
  }
  return ok && !in.failed();
}

// A scalar as the node reader converts it; containers read as null.
struct Scalar {
  JsonCursorKind kind = JsonCursorKind::Null;
  std::string text;  // a string's text
  double number = 0;
  bool flag = false;
};

bool ReadScalar(JsonCursor& in, Scalar& out) {
  // Cleared first because callers reuse one Scalar: a skipped container must read as null, not as
  // the previous member's value.
  out = Scalar{};
  switch (in.Peek()) {
    case JsonCursorKind::String: out.kind = JsonCursorKind::String; return in.ReadString(out.text);
    case JsonCursorKind::Number: out.kind = JsonCursorKind::Number; return in.ReadNumber(out.number);
    case JsonCursorKind::Bool: out.kind = JsonCursorKind::Bool; return in.ReadBool(out.flag);
    default: return in.Skip();
  }
}

// Null and containers give an empty text, which as a key makes ReadEntry reject the country.
std::string ValueOf(const Scalar& s) {
  switch (s.kind) {
    case JsonCursorKind::String: return s.text;
    case JsonCursorKind::Number: return engine::JsonText::Number(s.number);
    case JsonCursorKind::Bool: return s.flag ? "true" : "false";
    default: return {};
  }
}

// Any number but 0 is true. Of the strings, only "true" in any letter case counts, so "1" as a
// string is false while the number 1 is true.
bool BoolOf(const Scalar& s) {
  switch (s.kind) {
    case JsonCursorKind::Bool: return s.flag;
    case JsonCursorKind::Number: return s.number != 0;
    case JsonCursorKind::String: {
      return engine::AsciiLower(s.text) == "true";
    }
    default: return false;
  }
}

// Text that does not parse counts as 0. A format written as the string "1", or as true, therefore
// passes the format test like the number 1.
double NumberOf(const Scalar& s) {
  switch (s.kind) {
    case JsonCursorKind::Bool: return s.flag ? 1 : 0;
    case JsonCursorKind::Number: return s.number;
    case JsonCursorKind::String: return engine::JsonText::ParseNumber(s.text).value_or(0);
    default: return 0;
  }
}

// One entry of "countries", read whole; false when a part of it cannot be read (it is then
// left out; the cursor stays on the text unless the text itself is broken).
struct Entry {
  CountryShape shape;
  std::vector<engine::ShapePolygon> land, decor;
  bool readable = false;
};

// Members may come in any order, so values are collected in locals and combined after the loop:
// the centre may need the box, and drawLast depends on two other flags.
Entry ReadEntry(JsonCursor& in) {
  Entry e;
  if (in.Peek() != JsonCursorKind::Object) {
    in.Skip();
    return e;
  }
  in.EnterObject();
  // decorOk starts true because decor may be absent, whereas box and shapes must appear and be
  // valid.
  bool boxOk = false, landOk = false, decorOk = true, hasCoast = false, coast = false, hasCentre = false;
  bool micro = false, enclave = false, drawLast = false;
  engine::Vector2 centre;
  std::string name;
  Scalar s;
  while (in.NextMember(name)) {
    if (name == "key") {
      ReadScalar(in, s);
      e.shape.key = ValueOf(s);
    } else if (name == "box") {
      boxOk = ReadBox(in, e.shape.box);
    } else if (name == "shapes") {
      landOk = ReadPolygons(in, e.land);
    } else if (name == "decor") {
      decorOk = ReadPolygons(in, e.decor);
    } else if (name == "centre") {
      std::vector<float> n;
      hasCentre = ReadNumbers(in, n) && n.size() == 2;
      if (hasCentre) centre = {n[0], n[1]};
    } else if (name == "micro" || name == "enclave" || name == "drawLast" || name == "coast") {
      ReadScalar(in, s);
      const bool v = BoolOf(s);
      if (name == "micro") micro = v;
      else if (name == "enclave") enclave = v;
      else if (name == "drawLast") drawLast = v;
      else hasCoast = true, coast = v;
    } else {
      in.Skip();
    }
    // The text itself is broken here; readable is still false, so the partial entry is not used.
    if (in.failed()) return e;
  }
  CountryShape& c = e.shape;
  e.readable = !c.key.empty() && boxOk && landOk && !e.land.empty() && decorOk;
  c.micro = micro;
  // A missing or malformed centre falls back to the middle of the box and does not make the entry
  // unreadable.
  c.centre = hasCentre ? centre : c.box.center();
  c.coast = !hasCoast || coast;
  c.enclave = enclave;
  // micro or enclave forces this on, even where the file says drawLast is false.
  c.drawLast = drawLast || micro || enclave;
  return e;
}

// The area of polygons with holes (rings in either direction).
float AreaOf(const std::vector<engine::ShapePolygon>& polygons) {
  // Shoelace sum: the square (0,0), (2,0), (2,2), (0,2) sums to 8, halved to 4. The absolute value
  // makes the ring's direction irrelevant, so a hole of area 1 always leaves 3. An empty ring
  // gives 0, as its loop never runs.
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

// Scans in list order, so the first of two equal keys wins. The pointer refers into countries and
// lasts only as long as this MapShapes.
const CountryShape* MapShapes::Find(std::string_view key) const {
  for (const CountryShape& c : countries)
    if (c.key == key) return &c;
  return nullptr;
}

namespace {

// Loads kept for the process (see the header): the shapes are immutable data, keyed by the
// text's content. A resource's text is held by its asset (which the resources store keeps
// anyway), any other text by a copy.
struct Kept {
  std::shared_ptr<engine::TextAsset> asset;
  std::string packed;  // a load of a packed resource: the resources root and its path
  std::string copy;
  std::shared_ptr<const MapShapes> shapes;
  std::string_view Text() const { return asset ? std::string_view(asset->Text()) : std::string_view(copy); }
};
std::multimap<std::size_t, Kept>& KeptLoads() {
  static std::multimap<std::size_t, Kept> loads;
  return loads;
}

}  // namespace

// Drops only the table's share: shapes that a caller still holds stay alive.
void MapShapes::ForgetLoads() { KeptLoads().clear(); }

std::shared_ptr<const MapShapes> MapShapes::Parse(std::string_view text, const std::string& where) {
  return ParseKept(text, where, nullptr);
}

std::shared_ptr<const MapShapes> MapShapes::ParseKept(std::string_view text, const std::string& where,
                                                      std::shared_ptr<engine::TextAsset> asset) {
  auto& loads = KeptLoads();
  // The same asset is recognised by its pointer, which avoids hashing and comparing a long text.
  if (asset)
    for (const auto& [hash, kept] : loads)
      if (kept.asset == asset) return kept.shapes;
  const std::size_t hash = std::hash<std::string_view>{}(text);
  // The hash only narrows the search; comparing the full text decides, so a collision cannot
  // return another map. Packed loads are passed over because they hold no text to compare.
  for (auto [it, end] = loads.equal_range(hash); it != end; ++it)
    if (it->second.packed.empty() && it->second.Text() == text) return it->second.shapes;

  JsonCursor in(text);
  auto shapes = std::make_shared<MapShapes>();
  std::vector<Entry> entries;
  bool formatOk = false, frameOk = false, boundsOk = false, listOk = false;
  std::string name;
  if (in.EnterObject()) {
    while (in.NextMember(name)) {
      if (name == "format") {
        Scalar s;
        ReadScalar(in, s);
        formatOk = engine::JsonText::SaturateToInt(NumberOf(s)) == 1;
      } else if (name == "frame") {
        frameOk = ReadBox(in, shapes->frame);
      } else if (name == "bounds") {
        boundsOk = ReadBox(in, shapes->bounds);
      } else if (name == "countries") {
        entries.clear();
        listOk = in.Peek() == JsonCursorKind::Array;
        if (!listOk) {
          in.Skip();
          continue;
        }
        in.EnterArray();
        while (in.NextElement()) entries.push_back(ReadEntry(in));
      } else {
        in.Skip();
      }
    }
  }
  if (!in.Finish()) {
    engine::Debug::LogError(kPrefix + where + " is not JSON: " + in.error());
    return nullptr;
  }
  if (!formatOk || !frameOk || !listOk) {
    engine::Debug::LogError(kPrefix + where + " is not the shapes format 1 (format, frame, countries)");
    return nullptr;
  }
  // bounds is optional: when absent or malformed it becomes the frame.
  if (!boundsOk) shapes->bounds = shapes->frame;
  // These point into entries, which must not grow or be reordered from here on.
  std::vector<Entry*> kept;  // the readable entries, in file order
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (entries[i].readable) {
      kept.push_back(&entries[i]);
      continue;
    }
    engine::Debug::LogError(kPrefix + where + ": country entry " + std::to_string(i) + " (\"" + entries[i].shape.key +
                            "\") cannot be read; left out");
  }
  // Borders, found over the whole map in drawing order. The rings are lent to the border
  // step and handed back (moved, not copied: they are ~225 000 points).
  std::vector<size_t> order;
  // The first pass takes ordinary countries and the second those drawn last, each in file order.
  // With drawLast false, true, false the order is 0, 2, 1.
  for (int pass = 0; pass < 2; ++pass)
    for (size_t i = 0; i < kept.size(); ++i)
      if (kept[i]->shape.drawLast == (pass == 1)) order.push_back(i);
  // Lending and returning both walk through this one function, so the rings come back to their
  // places by position alone. Changing the sequence for one of them would swap rings between
  // polygons.
  auto eachRing = [](Entry& e, auto&& f) {
    for (auto* part : {&e.land, &e.decor})
      for (engine::ShapePolygon& p : *part) {
        f(p.outer);
        for (auto& h : p.holes) f(h);
      }
  };
  std::vector<BorderInput> inputs;
  for (size_t i : order) {
    BorderInput in;
    in.drawsWholeOutline = kept[i]->shape.drawLast;
    eachRing(*kept[i], [&](std::vector<engine::Vector2>& ring) { in.rings.push_back(std::move(ring)); });
    inputs.push_back(std::move(in));
  }
  // Until the loop below has run, the entries' rings are moved-from, so nothing may read land or
  // decor in between.
  const auto borders = BuildBorderLines(inputs);
  for (size_t k = 0; k < order.size(); ++k) {
    size_t r = 0;
    eachRing(*kept[order[k]], [&](std::vector<engine::Vector2>& ring) { ring = std::move(inputs[k].rings[r++]); });
    // borders follows the drawing order while kept follows the file: with the order 0, 2, 1,
    // borders[1] belongs to kept[2].
    kept[order[k]]->shape.borders = borders[k];
  }
  shapes->countries.reserve(kept.size());
  for (Entry* e : kept) {
    CountryShape c = std::move(e->shape);
    // Measured before the next line moves the polygons away.
    c.landArea = AreaOf(e->land);
    c.shape = engine::VectorShape::Create(std::move(e->land));
    // Stays null when there is no decor, which Pack tests for.
    if (!e->decor.empty()) c.decor = engine::VectorShape::Create(std::move(e->decor));
    shapes->countries.push_back(std::move(c));
  }
  // Only a successful parse gets this far, so a text that failed is read and logged again next
  // time.
  Kept load;
  load.shapes = shapes;
  if (asset)
    load.asset = std::move(asset);
  else
    load.copy.assign(text);
  loads.emplace(hash, std::move(load));
  return shapes;
}

namespace {

// ---- The packed form ------------------------------------------------------------------
constexpr char kMagic[8] = {'G', 'L', 'S', 'H', 'A', 'P', 'E', 'S'};
// Unpack refuses any other number, so a change to the packed layout needs a new one here.
constexpr std::uint32_t kPackedVersion = 1;

// One bit each, so they add up: coast with drawLast is 2 + 8 = 10. The values are stored in packed
// data, so renumbering would make existing data read wrongly.
enum Flag : std::uint32_t { kMicro = 1, kCoast = 2, kEnclave = 4, kDrawLast = 8 };

// Numbers are appended as they lie in memory, so a reader needs the same byte order and float
// format as the writer.
class Packer {
 public:
  void U32(std::uint32_t v) { Raw(&v, 4); }
  void F32(float v) { Raw(&v, 4); }
  void Box(const engine::Rect& r) {
    for (float v : {r.xMin(), r.yMin(), r.xMax(), r.yMax()}) F32(v);
  }
  void Text(const std::string& t) {
    U32(static_cast<std::uint32_t>(t.size()));
    out_.append(t);
    // Zeros fill up to a multiple of four: 5 characters take 4 + 5 + 3 = 12 bytes. The outer
    // remainder keeps a length of 8 from getting four needless zeros.
    out_.append((4 - t.size() % 4) % 4, '\0');
  }
  void Points(const std::vector<engine::Vector2>& points) {
    U32(static_cast<std::uint32_t>(points.size()));
    static_assert(sizeof(engine::Vector2) == 8, "a point is packed as two floats");
    Raw(points.data(), points.size() * sizeof(engine::Vector2));
  }
  void Polygons(const std::vector<engine::ShapePolygon>& polygons) {
    U32(static_cast<std::uint32_t>(polygons.size()));
    for (const engine::ShapePolygon& p : polygons) {
      // The outline is counted too, so a polygon with two holes writes 3, and 0 can only mean
      // damaged data.
      U32(static_cast<std::uint32_t>(1 + p.holes.size()));
      Points(p.outer);
      for (const auto& h : p.holes) Points(h);
    }
  }
  std::string Take() { return std::move(out_); }

 private:
  void Raw(const void* p, std::size_t n) { out_.append(static_cast<const char*>(p), n); }
  std::string out_;
};

// Reads what Packer wrote; every read is checked against the end, and the first one that
// does not fit fails the whole read.
class Unpacker {
 public:
  // Only a view is kept, so the bytes must outlive the reader.
  explicit Unpacker(std::string_view bytes) : in_(bytes) {}
  bool ok() const { return ok_; }
  bool AtEnd() const { return at_ == in_.size(); }
  std::uint32_t U32() {
    std::uint32_t v = 0;
    Raw(&v, 4);
    return v;
  }
  float F32() {
    float v = 0;
    Raw(&v, 4);
    return v;
  }
  engine::Rect Box() {
    const float x0 = F32(), y0 = F32(), x1 = F32(), y1 = F32();
    return engine::Rect::MinMaxRect(x0, y0, x1, y1);
  }
  std::string Text() {
    const std::uint32_t n = U32();
    if (!Fits(n + (4 - n % 4) % 4)) return {};
    std::string t(in_.substr(at_, n));
    at_ += n + (4 - n % 4) % 4;
    return t;
  }
  // A count of things at least `eachBytes` long each, refused when the rest cannot hold them.
  std::uint32_t Count(std::size_t eachBytes) {
    const std::uint32_t n = U32();
    // Tested before the caller sizes a vector by it: 1000 points need 8000 bytes, so with 100 left
    // the count becomes 0 and no large block is allocated.
    if (ok_ && !Fits(static_cast<std::size_t>(n) * eachBytes)) ok_ = false;
    return ok_ ? n : 0;
  }
  void Points(std::vector<engine::Vector2>& out) {
    const std::uint32_t n = Count(sizeof(engine::Vector2));
    out.resize(n);
    Raw(out.data(), static_cast<std::size_t>(n) * sizeof(engine::Vector2));
  }
  void Polygons(std::vector<engine::ShapePolygon>& out) {
    // Four bytes is the least a polygon can take, namely its ring count.
    out.resize(Count(4));
    for (engine::ShapePolygon& p : out) {
      const std::uint32_t rings = Count(4);
      if (rings == 0) ok_ = false;
      // Must come before the subtraction below: with 0 rings, rings - 1 would wrap to 4294967295.
      if (!ok_) return;
      Points(p.outer);
      p.holes.resize(rings - 1);
      for (auto& h : p.holes) Points(h);
    }
  }

 private:
  // at_ never passes the end, so the subtraction cannot wrap, whereas adding n to at_ could
  // overflow.
  bool Fits(std::size_t n) const { return n <= in_.size() - at_; }
  // A failure lasts: later reads leave their target untouched and do not move, so callers can read
  // a run of fields and test ok() once.
  void Raw(void* p, std::size_t n) {
    if (!ok_ || !Fits(n)) {
      ok_ = false;
      return;
    }
    // With n at 0 the target may be the null data pointer of an empty vector, which memcpy must
    // not be given.
    if (n) std::memcpy(p, in_.data() + at_, n);
    at_ += n;
  }
  std::string_view in_;
  std::size_t at_ = 0;
  bool ok_ = true;
};

}  // namespace

std::uint32_t MapShapes::SourceHash(std::string_view text) {
  // This is 32-bit FNV-1a, with products wrapping modulo 2^32. Unlike std::hash, it gives the same
  // result in every build, which a value stored in packed data needs. The unsigned char keeps
  // bytes above 127 from being sign-extended.
  std::uint32_t h = 2166136261u;
  for (unsigned char c : text) h = (h ^ c) * 16777619u;
  return h;
}

// landArea is not written, since Unpack computes it again from the land. Each country must have
// its shape set, as it is dereferenced without a test.
std::string MapShapes::Pack(std::uint32_t sourceBytes, std::uint32_t sourceHash) const {
  Packer out;
  // Each letter takes a whole four-byte word, so the mark is 32 bytes long.
  for (char c : kMagic) out.U32(static_cast<unsigned char>(c));
  out.U32(kPackedVersion);
  out.U32(sourceBytes);
  out.U32(sourceHash);
  out.Box(frame);
  out.Box(bounds);
  out.U32(static_cast<std::uint32_t>(countries.size()));
  for (const CountryShape& c : countries) {
    out.Text(c.key);
    out.Box(c.box);
    out.U32((c.micro ? kMicro : 0u) | (c.coast ? kCoast : 0u) | (c.enclave ? kEnclave : 0u) | (c.drawLast ? kDrawLast : 0u));
    out.F32(c.centre.x);
    out.F32(c.centre.y);
    out.Polygons(c.shape->polygons());
    out.Polygons(c.decor ? c.decor->polygons() : std::vector<engine::ShapePolygon>{});
    // Null borders are written as an empty list, and come back from Unpack as an empty
    // BorderLines, not as null.
    const auto& lines = c.borders ? c.borders->lines() : std::vector<std::vector<engine::Vector2>>{};
    out.U32(static_cast<std::uint32_t>(lines.size()));
    for (const auto& line : lines) out.Points(line);
  }
  return out.Take();
}

std::shared_ptr<const MapShapes> MapShapes::Unpack(std::string_view bytes, const std::string& where) {
  Unpacker in(bytes);
  bool magic = true;
  for (char c : kMagic) magic = in.U32() == static_cast<unsigned char>(c) && magic;
  if (!magic || in.U32() != kPackedVersion) {
    engine::Debug::LogError(kPrefix + where + " is not the packed shapes format 1");
    return nullptr;
  }
  in.U32();  // the text it was made from: for the data checks
  in.U32();
  auto shapes = std::make_shared<MapShapes>();
  shapes->frame = in.Box();
  shapes->bounds = in.Box();
  shapes->countries.resize(in.Count(4));
  for (CountryShape& c : shapes->countries) {
    c.key = in.Text();
    c.box = in.Box();
    const std::uint32_t flags = in.U32();
    c.micro = flags & kMicro;
    c.coast = flags & kCoast;
    c.enclave = flags & kEnclave;
    c.drawLast = flags & kDrawLast;
    c.centre.x = in.F32();
    c.centre.y = in.F32();
    std::vector<engine::ShapePolygon> land, decor;
    in.Polygons(land);
    in.Polygons(decor);
    std::vector<std::vector<engine::Vector2>> lines(in.Count(4));
    for (auto& line : lines) in.Points(line);
    // Stops before shapes are made from incomplete data; the test after the loop then rejects the
    // whole load.
    if (!in.ok()) break;
    c.landArea = AreaOf(land);
    c.shape = engine::VectorShape::Create(std::move(land));
    if (!decor.empty()) c.decor = engine::VectorShape::Create(std::move(decor));
    c.borders = std::make_shared<const BorderLines>(std::move(lines));
  }
  // Leftover bytes are refused as well as missing ones, since either means the counts do not match
  // the data.
  if (!in.ok() || !in.AtEnd()) {
    engine::Debug::LogError(kPrefix + where + " is cut short or damaged");
    return nullptr;
  }
  return shapes;
}

std::shared_ptr<const MapShapes> MapShapes::Load(std::string_view resourcePath) {
  auto& loads = KeptLoads();
  const std::string packedPath = std::string(resourcePath) + "-packed";
  // The root is part of the key because the same path under another root can hold a different map.
  const std::string packedKey = engine::Resources::Root() + "\n" + packedPath;
  for (const auto& [hash, kept] : loads)
    if (kept.packed == packedKey) return kept.shapes;
  if (auto bytes = engine::Resources::ReadBytes(packedPath)) {
    // When Unpack fails it has logged the reason, and the load goes on to the JSON text.
    if (auto shapes = Unpack(*bytes, "the resource \"" + packedPath + "\"")) {
      Kept load;
      load.packed = packedKey;
      load.shapes = shapes;
      // Filed under 0 because there is no text to hash; the scan at the top finds it by its packed
      // key.
      loads.emplace(0, std::move(load));
      return shapes;
    }
  }
  auto asset = engine::Resources::LoadText(resourcePath);
  if (!asset) {
    engine::Debug::LogError(kPrefix + std::string("the resource \"") + std::string(resourcePath) + "\" is missing");
    return nullptr;
  }
  const std::string_view text = asset->Text();
  // text is a view into the asset's own text, so the asset is handed over with it and stays alive
  // throughout the parse.
  return ParseKept(text, "the resource \"" + std::string(resourcePath) + "\"", std::move(asset));
}

}  // namespace GLD
