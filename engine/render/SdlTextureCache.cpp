/*
 * Finds, renews and drops the SDL textures kept for engine textures. For returns an entry whose
 * null SDL texture tells the caller to make one. Paths that empty or drop an entry destroy its SDL
 * texture first, because the raw pointer frees nothing itself.
 */
#include "engine/render/SdlTextureCache.h"

#include <SDL.h>

namespace engine {

SdlTextureCache::Entry& SdlTextureCache::For(const std::shared_ptr<Texture2D>& texture) {
  Entry& e = entries_[texture.get()];
  if (e.texture && (e.source.lock() != texture || e.width != texture->width() || e.height != texture->height())) {
    SDL_DestroyTexture(e.texture);
    e.texture = nullptr;
  }
  if (!e.texture) {
    e.source = texture;
    e.width = texture->width();
    e.height = texture->height();
    // A texture at count 7 is noted as 8, so comparing the counts shows a difference.
    e.updateCount = texture->updateCount() + 1;
  }
  return e;
}

void SdlTextureCache::Erase(const Texture2D* texture) {
  auto it = entries_.find(texture);
  if (it == entries_.end()) return;
  if (it->second.texture) SDL_DestroyTexture(it->second.texture);
  entries_.erase(it);
}

void SdlTextureCache::EvictDead() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.source.expired()) {
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

void SdlTextureCache::Clear() {
  for (auto& [key, entry] : entries_)
    if (entry.texture) SDL_DestroyTexture(entry.texture);
  entries_.clear();
}

}  // namespace engine
