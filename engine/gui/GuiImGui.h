// GuiImGui: the window backend of the immediate-mode GUI, over Dear ImGui and SDL2.
//
// What it does, as a checklist:
//   [x] draws every pass of Gui.h with ImGui's draw lists on an SDL_Renderer: style
//       backgrounds (nine-sliced by the style's border, tinted), texts in the GUI font
//       at each control's font size with its alignment and wrapping, images of
//       GUIContent, text-field carets, scrollbars, window titles, tooltips
//   [x] renders ImGui's draw data itself with SDL_RenderGeometryRaw (the packaged
//       library carries no SDL_Renderer backend), textures made from Texture2D pixels
//       and re-uploaded when their updateCount() changes
//   [x] takes pointer, wheel, text and key input from SDL events through ImGui's SDL2
//       platform backend (touches arrive as SDL's mouse events)
//   [x] runs without a window on a software renderer (display size from the renderer,
//       input only injected), so a headless host can put the same GUI in its picture
//   [ ] ImGui's own widgets are not used by the engine GUI (an engine tool may still
//       draw them between NewFrame and Render)
//
// The host calls, on the main thread, in this order each frame:
//   ProcessEvent(e) for every SDL event; NewFrame() before the World frame's GUI pass;
//   Render() after it, before presenting the renderer.
// Init once after making the renderer; Shutdown (or destroy) before destroying it.
// Install with Gui::Install(backend) to make it the GUI's backend.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/gui/Gui.h"
#include "engine/render/SdlTextureCache.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;
struct ImGuiContext;
struct ImDrawList;

namespace engine {

class GuiImGui : public GuiBackend {
 public:
  GuiImGui() = default;
  ~GuiImGui() override;
  GuiImGui(const GuiImGui&) = delete;
  GuiImGui& operator=(const GuiImGui&) = delete;

  // Binds the backend to the renderer (and to the window for input when one is given).
  // The ImGui context, its font atlas and font texture are made on the first pass that
  // draws something, so a run that never shows a GUI never pays for them; until then
  // SDL events are not handed to ImGui. False, logged, without a renderer; a font
  // texture that cannot be made is logged then, and the backend draws nothing after it.
  bool Init(SDL_Window* window, SDL_Renderer* renderer);
  void Shutdown();
  bool IsInitialized() const { return ready_; }

  // Hands one SDL event to ImGui (no-op without a window).
  void ProcessEvent(const SDL_Event& event);
  void NewFrame();
  // Ends ImGui's frame and draws it onto the renderer (its current target).
  void Render();

  // ---- GuiBackend
  const char* Name() const override { return "imgui"; }
  Vector2 ScreenSize() override;
  void CollectInput(std::vector<GuiInputEvent>& events) override;
  void Present(const std::vector<GuiDrawItem>& items) override;

 private:
  SDL_Texture* TextureFor(const std::shared_ptr<Texture2D>& texture);
  bool MakeContext();
  void BeginImGuiFrame();
  void DrawItem(ImDrawList* list, const GuiDrawItem& item);
  void RenderDrawData();

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  ImGuiContext* context_ = nullptr;
  SDL_Texture* fontTexture_ = nullptr;
  bool ready_ = false;       // Init succeeded
  bool inFrame_ = false;     // between NewFrame and Render
  bool imguiFrame_ = false;  // ImGui's own frame is open (only once a context exists)
  Vector2 lastPointer_{-1e9f, -1e9f};
  SdlTextureCache textures_;
};

}  // namespace engine
