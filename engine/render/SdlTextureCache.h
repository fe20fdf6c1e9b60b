// SdlTextureCache: the SDL textures made from engine textures, one per engine texture,
// for whoever draws them through one SDL renderer (the scene renderer, the GUI back end).
//
// An entry is keyed by the engine texture's address and remembers the texture it was made
// from, weakly: an address reused by a new texture, or a texture of another size, empties
// its entry (the SDL texture destroyed) so the caller makes it again. The caller owns the
// making and the uploading, since its pixel rows and formats are its own; the cache owns
// destroying. Clear before the SDL renderer that made the textures goes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/render/Texture.h"

struct SDL_Texture;

namespace engine {

class SdlTextureCache {
 public:
  struct Entry {
    std::weak_ptr<Texture2D> source;
    SDL_Texture* texture = nullptr;
    std::uint64_t updateCount = 0;
    int width = 0, height = 0;
  };

  SdlTextureCache() = default;
  SdlTextureCache(const SdlTextureCache&) = delete;
  SdlTextureCache& operator=(const SdlTextureCache&) = delete;
  ~SdlTextureCache() { Clear(); }

  // The entry for `texture`; with no SDL texture when there was none yet or it no longer
  // fits (another texture at the address, another size). An entry without one is new: its
  // source, size and an update count that forces the first upload are already set.
  Entry& For(const std::shared_ptr<Texture2D>& texture);
  void Erase(const Texture2D* texture);
  // Drops the entries whose engine texture is gone.
  void EvictDead();
  void Clear();
  std::size_t size() const { return entries_.size(); }

 private:
  std::unordered_map<const Texture2D*, Entry> entries_;
};

}  // namespace engine
