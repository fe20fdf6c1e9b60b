// ExtensionMethods: small helpers on vectors, texts, colours, routines, textures and lists.
//
// - Texts count characters, not bytes: a UTF-8 text is cut between whole characters
//   (a byte that starts no valid character counts as one). A negative count, or one
//   longer than the text, throws std::out_of_range.
// - Shuffle draws from the engine's Random (engine/base/Random.h).
// - Plain functions without state; main thread where they touch engine objects.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Math.h"
#include "engine/scene/Object.h"
#include "engine/base/Random.h"
#include "engine/render/Texture.h"

class ExtensionMethods {
 public:
  // ---- Vectors: a copy with one coordinate replaced
  static engine::Vector3 WithX(const engine::Vector3& v, float x) { return {x, v.y, v.z}; }
  static engine::Vector3 WithY(const engine::Vector3& v, float y) { return {v.x, y, v.z}; }
  static engine::Vector3 WithZ(const engine::Vector3& v, float z) { return {v.x, v.y, z}; }
  static engine::Vector2 WithX(const engine::Vector2& v, float x) { return {x, v.y}; }
  static engine::Vector2 WithY(const engine::Vector2& v, float y) { return {v.x, y}; }
  // Turned counter-clockwise by `degrees`.
  static engine::Vector2 Rotate(const engine::Vector2& v, float degrees);

  // ---- Texts
  static std::string CutLeft(std::string_view s, int num);   // without the first num characters
  static std::string Left(std::string_view s, int num);      // the first num characters
  static std::string CutRight(std::string_view s, int num);  // without the last num characters
  static std::string Right(std::string_view s, int num);     // the last num characters

  // ---- Colours: a copy with alpha replaced
  static engine::Color WithAlpha(const engine::Color& c, float alpha) { return {c.r, c.g, c.b, alpha}; }
  static engine::Color32 WithAlpha(engine::Color32 c, std::uint8_t alpha) { return {c.r, c.g, c.b, alpha}; }

  // ---- Routines: stops the routine of the component; nothing when none is given
  static void StopCoroutineSafely(engine::Component& component, const engine::RoutineHandle& routine);

  // ---- Textures
  // The block's pixels as 32-bit colours, row by row from its first (bottom) row, each
  // converted from the float colour.
  static std::vector<engine::Color32> GetPixels32(const engine::Texture2D& texture, int x, int y, int blockWidth,
                                                  int blockHeight);
  static engine::Color32 GetPixel32(const engine::Texture2D& texture, int x, int y) { return texture.GetPixel32(x, y); }
  static void SetPixel32(engine::Texture2D& texture, int x, int y, engine::Color32 colour) {
    texture.SetPixel32(x, y, colour);
  }

  // ---- Lists: shuffled in place; 0 or 1 elements stay as they are
  template <class T>
  static void Shuffle(std::vector<T>& list) {
    int n = static_cast<int>(list.size());
    while (n > 1) {
      const int k = engine::Random::Range(0, n);
      --n;
      using std::swap;
      swap(list[static_cast<std::size_t>(k)], list[static_cast<std::size_t>(n)]);
    }
  }
};
