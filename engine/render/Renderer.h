// engine/render: pictures and drawing: textures and sprites, the PNG and JPEG codecs
// (with the JPEG marker reader for EXIF orientation), vector shapes, fonts, and the
// renderer (GPU in a window, software off screen). It uses base/ only; what is drawn
// where is ui/'s business.
//
// Renderer: 2D triangles onto a picture, over SDL2's renderer (SDL_RenderGeometry).
//
// Two backends behind one type, chosen explicitly:
//   - software: SDL's software renderer on a surface of its own (off screen, headless,
//     camera render targets); needs no video driver at all.
//   - window: the renderer of an SDL window, the GPU (accelerated) one when the system
//     has it, else the software one on the window surface.
// Coordinates are target pixels with y UP and (0, 0) at the bottom-left corner (the
// engine's screen convention); the flip to SDL's y-down happens here and only here.
// Any finite geometry fills exactly the pixels it covers, however far it reaches past
// the picture: a triangle beyond a band round the picture is clipped to the band in
// floating point before anything is rounded; one with a corner that is not finite is
// dropped.
//
// Drawing is batched: consecutive triangles with the same texture and blend are sent in
// one SDL call, so keep flat fills together. Opaque flat fills are written without
// blending; anything with alpha below 255 is blended. Off screen, opaque one-colour
// triangles are filled row by row straight into the picture (pixel centres inside the
// triangle, the rule a GPU follows), because SDL's software triangle filler tests every
// pixel of each triangle's bounding box and a map has tens of thousands of small ones; what
// SDL still draws off screen (textures, blends, shading) goes, for a large batch, in strips
// on the helper threads (SetStripsForSdl). Texture2D (CPU pixels, bottom row first) is uploaded to an SDL texture on
// first use and again whenever its updateCount() changed; the cache holds the texture
// weakly and drops the upload when the texture is gone.
//
// Every call is for the main thread. Nothing is drawn until Flush (or ReadPixels /
// Present, which flush first).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Math.h"
#include "engine/render/SdlTextureCache.h"
#include "engine/render/Texture.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;

namespace engine {

// One vertex: position in target pixels (y up), colour, texture coordinate (0..1, v up).
struct RenderVertex {
  float x = 0, y = 0;
  Color32 color{255, 255, 255, 255};
  float u = 0, v = 0;
};

// A 2D affine map of points, p -> (a x + c y + tx, b x + d y + ty) (scene/'s Affine2D).
struct PointMap {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
};

class Renderer {
 public:
  // ---- Creation
  // Off screen: a width x height RGBA picture drawn by the software renderer.
  static std::unique_ptr<Renderer> CreateSoftware(int width, int height);
  // For a window: accelerated when `preferAccelerated` and available, else software.
  // Null (logged) when SDL refuses both.
  static std::unique_ptr<Renderer> CreateForWindow(SDL_Window* window, bool preferAccelerated);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // ---- Facts
  int width() const { return width_; }
  int height() const { return height_; }
  bool isSoftware() const { return software_; }
  const std::string& backendName() const { return name_; }
  SDL_Renderer* sdl() const { return renderer_; }
  // Off screen only: a new picture size (content cleared). A window follows its window.
  void Resize(int width, int height);
  // Window only: re-reads the output size after the window changed.
  void SyncOutputSize();

  // ---- Drawing
  void Clear(const Color& color);  // the whole picture, ignoring the clip
  // Null: no clip. Otherwise only pixels inside the rectangle (target pixels, y up).
  void SetClip(const Rect* rect);
  // Triangles by index; texture null draws flat colour. Indices refer to `vertices`.
  void DrawTriangles(const RenderVertex* vertices, int vertexCount, const int* indices, int indexCount,
                     const std::shared_ptr<Texture2D>& texture = nullptr);
  // A one-colour mesh drawn by reference: the points `local` mapped by `map` into target
  // pixels, then drawn exactly as DrawTriangles draws them. Off screen, an opaque mesh is
  // only noted here and mapped and filled at Flush (a large batch's on the helper threads),
  // so the arrays must stay as they are until the next Flush (a shape's kept meshes do).
  void DrawMesh(const Vector2* local, int vertexCount, const int* indices, int indexCount, const PointMap& map,
                Color32 color);
  // An axis-aligned rectangle of one colour.
  void FillRect(const Rect& rect, Color32 color);
  void Flush();

  // ---- Results
  // The picture as RGBA, bottom row first, opaque (flushes first).
  std::vector<Color32> ReadPixels();
  // The block of w x h pixels at (x, y) (target pixels, y up; it must lie inside the
  // picture) into `dst`, bottom row first, rows `dstWidth` pixels apart, opaque
  // (flushes first). Off screen it is one pass over the picture, with no copy between.
  void ReadBlock(Color32* dst, int dstWidth, int x, int y, int w, int h);
  // Window only: shows the picture.
  void Present();

  // ---- Keeping a picture (off screen only: a window's picture is not ours to read)
  bool CanKeepPicture() const { return surface_ != nullptr; }
  // The whole picture as it stands (flushes first) into `out`, and put back from it.
  void KeepPicture(std::vector<std::uint32_t>& out);
  void PutBackPicture(const std::vector<std::uint32_t>& kept);

  // A part of the open batch, in drawing order: a run of its own triangles or a mesh drawn
  // by reference (the span fill reads them).
  struct BatchPart {
    const Vector2* local = nullptr;  // null: triangles [first, first + count) of the batch's own
    const int* indices = nullptr;
    int vertexCount = 0;
    size_t first = 0, count = 0;  // a mesh: its count triangles
    PointMap map;
    Color32 color;
  };

  // Off screen, a large batch SDL draws is drawn in strips on the helper threads, each by
  // an SDL renderer of its own clipped to its strip, the same pixels as one SDL call (the
  // tests compare the two with this off).
  void SetStripsForSdl(bool on) { sdlStrips_ = on; }

  // ---- Metrics
  size_t cachedTextureCount() const { return textures_.size(); }
  long batchesLastFlushes() const { return batches_; }  // SDL calls made so far

 private:
  Renderer() = default;
  // The SDL texture of `texture` for `renderer`, made or uploaded again as needed.
  static SDL_Texture* Upload(SDL_Renderer* renderer, SdlTextureCache& cache, const std::shared_ptr<Texture2D>& texture);
  // The open batch (its n vertices) drawn by SDL in strips on the helper threads; false
  // (nothing drawn) when it is too small for that to gain.
  bool DrawSdlBatchInStrips(int n, SDL_Texture* tex);
  void DropStrips();
  // Off screen: opaque one-colour triangles are filled as spans straight into the
  // surface (the batch has no shaded triangle).
  void FillOpaqueSpans();
  // Off screen: every pixel of the picture set to `c`, as SDL's clear sets it.
  void ClearPixels(Color32 c);
  void DrawBatch();  // the open batch onto the picture (Flush clears it)
  // Adds triangles to the open batch (clipped to the guard band), as DrawTriangles draws.
  void AppendTriangles(const RenderVertex* vertices, int vertexCount, const int* indices, int indexCount,
                       const std::shared_ptr<Texture2D>& texture);
  // The meshes of the open batch mapped and appended in its order, for a batch SDL draws.
  void AppendMeshParts();
  // A mesh's points in target pixels, into `out` (a scratch buffer).
  static const RenderVertex* MapMesh(std::vector<RenderVertex>& out, const Vector2* local, int vertexCount,
                                     const PointMap& map, Color32 color);
  // The batch's own triangles since the last part become a part of their own.
  void EndOwnRun();

  SDL_Renderer* renderer_ = nullptr;
  SDL_Surface* surface_ = nullptr;  // software off screen only
  bool software_ = true;
  bool ownsWindowRenderer_ = false;
  std::string name_;
  int width_ = 0, height_ = 0;
  bool clipOn_ = false;
  int clipX0_ = 0, clipY0_ = 0, clipX1_ = 0, clipY1_ = 0;  // SDL pixels (y down), end exclusive
  long batches_ = 0;

  // The open batch.
  std::shared_ptr<Texture2D> batchTexture_;
  bool batchBlended_ = false;
  std::vector<float> xy_;
  std::vector<Color32> colors_;
  std::vector<float> uv_;
  std::vector<int> indices_;
  // Off screen, whether a flat unblended batch has a triangle whose corners differ in colour
  // (SDL draws such a batch; the span fill draws the others).
  bool batchShaded_ = false;
  // Once the open batch holds a mesh drawn by reference, its parts in drawing order.
  std::vector<BatchPart> parts_;
  size_t partedTriangles_ = 0;  // triangles of indices_ already in parts_
  size_t meshVertices_ = 0;     // vertices of the meshes in parts_
  // Mapped points: of a mesh drawn as the batch's own triangles, and of the parts a flush
  // appends. Two buffers, as that flush can come while the first is being drawn.
  std::vector<RenderVertex> meshScratch_;
  std::vector<RenderVertex> partScratch_;
  SdlTextureCache textures_;
  // The strips' SDL renderers, each on a surface of its own over this picture's pixels
  // (SDL keeps a clip and the blit's state in the surfaces), with textures of their own.
  struct SdlStrip {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    SdlTextureCache textures;
  };
  std::vector<std::unique_ptr<SdlStrip>> strips_;
  bool sdlStrips_ = true;
};

// ---- RenderTexture -----------------------------------------------------------------
// An off-screen picture a camera can render into (software renderer), and the one the
// pixel read-back reads from.
class RenderTexture {
 public:
  RenderTexture(int width, int height);
  int width() const { return width_; }
  int height() const { return height_; }
  Renderer& renderer();  // made on first use

  // The target that ReadPixels reads from; null means none.
  static RenderTexture* active();
  static void SetActive(RenderTexture* target);

  // Copies the block `source` (target pixels, y up) of the active target into `texture`
  // with its lower-left corner at (destX, destY). Misuse (no active target, a block
  // that does not fit) asserts. Call texture.Apply() to show the result.
  static void ReadPixels(Texture2D& texture, const Rect& source, int destX, int destY);
  // All pixels, bottom row first.
  std::vector<Color32> GetPixels();

  // Releases the picture memory; the object stays usable (it is made again on use).
  void Release();

 private:
  int width_, height_;
  std::unique_ptr<Renderer> renderer_;
};

}  // namespace engine
