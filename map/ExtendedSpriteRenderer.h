// ExtendedSpriteRenderer and EraseExtensionMethods: maps between world positions and the
// texture pixels of a sprite renderer, and safe pixel reads and writes; EraseManager and
// IgnoreRadialLayout, two components the scenes carry without behaviour.
//
// World positions are 2D (x, y of the 3D position). The sprite's bottom-left corner is the
// renderer's position less its bounds' half-size (extents), its top-right corner the
// position plus it. Texture pixels are 100 to a world unit.
//
// ExtendedSpriteRenderer:
// - When created `inited` is false and, unless disableAutoInit, Init runs. Init runs once:
//   spriteRenderer = its object's renderer; boxSize = the renderer's bounds size;
//   textureSize = the sprite's rectangle in pixels; tex = the sprite's texture; texWidth,
//   texHeight = the texture's size. (Without a renderer or a sprite they stay empty, and
//   every pixel reads clear black.)
// - GetTexturePosition(hit) = (hit - bottom-left) x textureSize / boxSize per axis;
//   GetTexturePosition(hit, texX, texY) the same with (texX, texY). GetWorldPos(x, y) =
//   bottom-left + (x, y) / 100.
// - GetPixel(x, y) and GetPixel32(x, y): the pixel inside the texture, clear black
//   (0, 0, 0, 0) outside. The overloads on a 2D position truncate it toward zero; a
//   coordinate that is not a number or lies beyond the range of an int (a zero boxSize
//   makes them) reads clear black.
// - GetPixelClamped(x, y): x and y clamped to the texture, then read.
// - SetPixel(x, y, colour): written only inside the texture, and not applied (the caller
//   uploads the texture).
// EraseExtensionMethods: the same mappings on a given renderer, from its bounds and sprite at
// the time of the call; GetPixel(tex, vec) truncates and clamps to the edge pixels (a
// position that is not a number or beyond an int's range reads clear black).
// Main thread only.
#pragma once

#include <memory>

#include "engine/base/Color.h"
#include "engine/base/Math.h"
#include "engine/render/Texture.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "engine/ui/SpriteRenderer.h"

class ExtendedSpriteRenderer : public engine::Component {
 public:
  engine::Ref<engine::SpriteRenderer> spriteRenderer;
  float texWidth = 0;
  float texHeight = 0;
  std::shared_ptr<engine::Texture2D> tex;
  engine::Vector2 boxSize;      // the sprite's size in world units
  engine::Vector2 textureSize;  // the sprite's rectangle in pixels
  bool inited = false;
  bool disableAutoInit = false;

  void Init();
  engine::Vector2 worldBotLeftPosition() const;
  engine::Vector2 worldTopRightPosition() const;
  engine::Vector2 GetTexturePosition(engine::Vector2 hitPoint) const;
  engine::Vector2 GetTexturePosition(engine::Vector2 hitPoint, int texX, int texY) const;
  engine::Vector2 GetWorldPos(int x, int y) const;
  engine::Color GetPixel(int x, int y) const;
  engine::Color GetPixel(engine::Vector2 pos) const;
  engine::Color GetPixelClamped(int x, int y) const;
  void SetPixel(int x, int y, const engine::Color& colour);
  engine::Color GetPixel32(int x, int y) const;
  engine::Color GetPixel32(engine::Vector2 pos) const;

 protected:
  void OnCreated() override;

 private:
  bool Inside(int x, int y) const;
};

class EraseExtensionMethods {
 public:
  static engine::Vector2 GetTexturePosition(const engine::SpriteRenderer& renderer, engine::Vector2 hitPoint);
  static engine::Vector2 GetWorldPos(const engine::SpriteRenderer& renderer, int x, int y);
  static engine::Color GetPixel(const engine::Texture2D& tex, engine::Vector2 vec);
};

// Carried by the erase scene's manager object; `cube` is for the scene. No operations.
class EraseManager : public engine::Component {
 public:
  engine::Ref<engine::Transform> cube;
};

// A marker the scenes put on elements a radial layout must leave alone. No operations.
class IgnoreRadialLayout : public engine::Component {};
