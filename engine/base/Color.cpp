#include "engine/base/Color.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float Clamp01(float v) { return v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f; }  // NaN -> 0

std::uint8_t ToByte(float v) {
  // nearbyint rounds ties to even under the default rounding mode, as the engine does.
  return static_cast<std::uint8_t>(std::nearbyint(Clamp01(v) * 255.0f));
}

std::uint8_t LerpByte(std::uint8_t a, std::uint8_t b, float t) {
  const float v = static_cast<float>(a) + static_cast<float>(b - a) * t;
  // Unclamped t can leave the byte range; saturate instead of wrapping.
  return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 255.0f));
}

// One sector of the hexcone: `dominant` is the largest channel, `one` and `two` the
// others in hue order, `offset` the sector's start in sixths.
void HsvFromDominant(float offset, float dominant, float one, float two, float& H, float& S, float& V) {
  V = dominant;
  if (V == 0.0f) {
    H = 0.0f;
    S = 0.0f;
    return;
  }
  const float smallest = std::min(one, two);
  const float chroma = V - smallest;
  if (chroma != 0.0f) {
    S = chroma / V;
    H = offset + (one - two) / chroma;
  } else {
    S = 0.0f;
    H = offset + (one - two);
  }
  H /= 6.0f;
  if (H < 0.0f) H += 1.0f;
}

}  // namespace

Color Color::Lerp(const Color& a, const Color& b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }

void Color::RGBToHSV(const Color& rgb, float& H, float& S, float& V) {
  if (rgb.b > rgb.g && rgb.b > rgb.r) {
    HsvFromDominant(4.0f, rgb.b, rgb.r, rgb.g, H, S, V);
  } else if (rgb.g > rgb.r) {
    HsvFromDominant(2.0f, rgb.g, rgb.b, rgb.r, H, S, V);
  } else {
    HsvFromDominant(0.0f, rgb.r, rgb.g, rgb.b, H, S, V);
  }
}

Color Color::HSVToRGB(float H, float S, float V, bool hdr) {
  Color out(V, V, V, 1.0f);
  if (S == 0.0f) return out;
  if (V == 0.0f) return Color(0.0f, 0.0f, 0.0f, 1.0f);
  const float h6 = std::isfinite(H) ? H * 6.0f : 0.0f;
  const float sectorFloor = std::floor(h6);
  const float f = h6 - sectorFloor;
  const float p = V * (1.0f - S);
  const float q = V * (1.0f - S * f);
  const float t = V * (1.0f - S * (1.0f - f));
  // fmod keeps the sector in 0..5 for any hue, negative ones included.
  int sector = static_cast<int>(std::fmod(sectorFloor, 6.0f));
  if (sector < 0) sector += 6;
  switch (sector) {
    case 0: out = Color(V, t, p); break;
    case 1: out = Color(q, V, p); break;
    case 2: out = Color(p, V, t); break;
    case 3: out = Color(p, q, V); break;
    case 4: out = Color(t, p, V); break;
    default: out = Color(V, p, q); break;
  }
  if (!hdr) {
    out.r = std::clamp(out.r, 0.0f, 1.0f);
    out.g = std::clamp(out.g, 0.0f, 1.0f);
    out.b = std::clamp(out.b, 0.0f, 1.0f);
  }
  return out;
}

Color32::Color32(const Color& c) : r(ToByte(c.r)), g(ToByte(c.g)), b(ToByte(c.b)), a(ToByte(c.a)) {}

Color32 Color32::Lerp(const Color32& a, const Color32& b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }

Color32 Color32::LerpUnclamped(const Color32& a, const Color32& b, float t) {
  return Color32(LerpByte(a.r, b.r, t), LerpByte(a.g, b.g, t), LerpByte(a.b, b.b, t), LerpByte(a.a, b.a, t));
}

}  // namespace engine
