// Color: the float colour (r, g, b, a, nominally 0..1) and the 32-bit colour (bytes).
//
// Plain values, no state. Color == is approximate (squared distance of the four
// components below 1e-10), as the engine's comparison; Color32 == is exact. A Color32
// widens to a Color implicitly (byte / 255); narrowing is explicit and rounds
// clamp01(c) x 255 to the nearest byte, ties to even. HSV helpers use hue, saturation and
// value in 0..1 (hue 0 and 1 both mean red), the usual hexcone model.
#pragma once

#include <cstdint>

namespace engine {

struct Color32;

// ---- Color -------------------------------------------------------------------------
struct Color {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 0.0f;

  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
  constexpr Color(const Color32& c);  // NOLINT: lossless, so implicit

  static const Color white, black, red, green, blue, yellow, cyan, magenta, gray, grey, clear;

  // Lerp clamps t to 0..1; LerpUnclamped does not.
  static Color Lerp(const Color& a, const Color& b, float t);
  static constexpr Color LerpUnclamped(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
  }

  // Hue, saturation and value of the colour's rgb (alpha ignored). Grey gives H = 0, S = 0;
  // black gives all three 0.
  static void RGBToHSV(const Color& rgb, float& H, float& S, float& V);
  // The opaque colour of (H, S, V). H wraps (1.25 is 0.25); with hdr false each channel is
  // clamped to 0..1, with hdr true a value above 1 gives channels above 1.
  static Color HSVToRGB(float H, float S, float V, bool hdr = true);
};

constexpr Color operator+(const Color& a, const Color& b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
constexpr Color operator-(const Color& a, const Color& b) { return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a}; }
// Component by component (tinting).
constexpr Color operator*(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
constexpr Color operator*(const Color& c, float s) { return {c.r * s, c.g * s, c.b * s, c.a * s}; }
constexpr Color operator*(float s, const Color& c) { return c * s; }
constexpr Color operator/(const Color& c, float s) { return {c.r / s, c.g / s, c.b / s, c.a / s}; }
constexpr bool operator==(const Color& x, const Color& y) {
  const Color d = x - y;
  return d.r * d.r + d.g * d.g + d.b * d.b + d.a * d.a < 1e-10f;
}
constexpr bool operator!=(const Color& x, const Color& y) { return !(x == y); }

// ---- Color32 -----------------------------------------------------------------------
// Four bytes in memory order r, g, b, a: an array of Color32 is RGBA32 pixel data.
struct Color32 {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  std::uint8_t a = 0;

  constexpr Color32() = default;
  constexpr Color32(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_, std::uint8_t a_) : r(r_), g(g_), b(b_), a(a_) {}
  explicit Color32(const Color& c);  // rounds, see the banner

  // Each byte a + (b - a) x clamp01(t), truncated toward zero.
  static Color32 Lerp(const Color32& a, const Color32& b, float t);
  static Color32 LerpUnclamped(const Color32& a, const Color32& b, float t);
};
static_assert(sizeof(Color32) == 4, "Color32 must be exactly four bytes (RGBA32 pixels)");

constexpr bool operator==(const Color32& x, const Color32& y) {
  return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
}
constexpr bool operator!=(const Color32& x, const Color32& y) { return !(x == y); }

constexpr Color::Color(const Color32& c) : r(c.r / 255.0f), g(c.g / 255.0f), b(c.b / 255.0f), a(c.a / 255.0f) {}

inline constexpr Color Color::white{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::black{0.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::red{1.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::green{0.0f, 1.0f, 0.0f, 1.0f};
inline constexpr Color Color::blue{0.0f, 0.0f, 1.0f, 1.0f};
inline constexpr Color Color::yellow{1.0f, 0.92156863f, 0.015686275f, 1.0f};
inline constexpr Color Color::cyan{0.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::magenta{1.0f, 0.0f, 1.0f, 1.0f};
inline constexpr Color Color::gray{0.5f, 0.5f, 0.5f, 1.0f};
inline constexpr Color Color::grey{0.5f, 0.5f, 0.5f, 1.0f};
inline constexpr Color Color::clear{0.0f, 0.0f, 0.0f, 0.0f};

}  // namespace engine
