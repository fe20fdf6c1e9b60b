/*
 * Draws finished GUI items through Dear ImGui draw lists, replays those lists with SDL's renderer,
 * and turns ImGui's input state into GUI events. In each frame NewFrame comes first, then Present
 * for the GUI passes, then Render. The ImGui context is made only when a pass first has items, so
 * inFrame_ records that NewFrame ran while imguiFrame_ records that an ImGui frame is really open.
 * Every method that touches ImGui makes this object's context current first or runs right after
 * one that did, since other contexts may share the font atlas.
 */
#include "engine/gui/GuiImGui.h"

#include <SDL.h>
#include <imgui.h>
#include <backends/imgui_impl_sdl.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/base/UnicodeText.h"
#include "engine/gui/GuiFont.h"
#include "engine/base/Log.h"
#include "engine/render/SdlTextureCache.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {

// Channels are clamped before rounding, so values outside 0 to 1 cannot spill into a neighbouring
// byte: 0.5 becomes 128 and 1.7 becomes 255.
ImU32 ToU32(const Color& c) {
  auto byte = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  return IM_COL32(byte(c.r), byte(c.g), byte(c.b), byte(c.a));
}

// Intersection of two rectangles. Disjoint ones give size zero, not a negative size: spans 0 to 10
// and 20 to 30 give x 20 and width 0.
Rect Clamp(const Rect& a, const Rect& b) {
  const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// The background a state shows: its own, else the plain state's of the same on/off side.
const std::shared_ptr<Texture2D>& BackgroundOf(const GUIStyle& s, GuiStyleStateId id) {
  const GUIStyleState& st = StyleState(s, id);
  if (st.background) return st.background;
  const bool on = id == GuiStyleStateId::OnNormal || id == GuiStyleStateId::OnHover ||
                  id == GuiStyleStateId::OnActive || id == GuiStyleStateId::OnFocused;
  // An "on" state without any "on" background still falls through to the normal one, which may
  // itself be null; TextureFor then returns null and no background is drawn.
  if (on && s.onNormal.background) return s.onNormal.background;
  return s.normal.background;
}

// Both helpers rely on anchors being numbered row by row from the upper left: value 5 gives 5 % 3
// = 2 and 5 / 3 = 1, so right and middle.
int HorizontalPart(TextAnchor a) { return static_cast<int>(a) % 3; }  // 0 left, 1 centre, 2 right
int VerticalPart(TextAnchor a) { return static_cast<int>(a) / 3; }    // 0 upper, 1 middle, 2 lower

}  // namespace

// Uninstalls only if this object is the installed backend, so that destroying an idle one leaves
// another in place.
GuiImGui::~GuiImGui() {
  if (Gui::Backend() == this) Gui::Uninstall();
  Shutdown();
}

// Only stores the pointers; ImGui and the font wait for MakeContext. The window may be null, which
// means no input and a display size taken from the renderer. Neither pointer is owned. Calling it
// again shuts the earlier setup down first, even when the new renderer is null.
bool GuiImGui::Init(SDL_Window* window, SDL_Renderer* renderer) {
  Shutdown();
  if (!renderer) {
    Debug::LogError("GuiImGui: Init needs a renderer");
    return false;
  }
  window_ = window;
  renderer_ = renderer;
  ready_ = true;
  return true;
}

bool GuiImGui::MakeContext() {
  if (context_) return true;
  // The font atlas (the TTF read and rasterised) and its texture cost a noticeable part of
  // start-up, and most runs never draw a GUI: they are made here, on the first pass that
  // draws.
  ImFontAtlas* atlas = GuiFont::Default().atlas();
  // Passing an atlas in makes it shared, so destroying the context does not free it.
  context_ = ImGui::CreateContext(atlas);
  ImGui::SetCurrentContext(context_);
  ImGuiIO& io = ImGui::GetIO();
  // Null names keep ImGui from writing its settings and log files.
  io.IniFilename = nullptr;
  io.LogFilename = nullptr;
  io.BackendRendererName = "engine_sdl_renderer";
  // Promises that RenderDrawData honours VtxOffset, which lets one draw list hold more vertices
  // than 16-bit indices can reach.
  io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
  io.FontGlobalScale = 0.5f;  // the atlas is rasterised at twice ImGui's usual size

  unsigned char* pixels = nullptr;
  int w = 0, h = 0;
  atlas->GetTexDataAsRGBA32(&pixels, &w, &h);
  fontTexture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, w, h);
  if (!fontTexture_) {
    Debug::LogError(std::string("GuiImGui: cannot make the font texture: ") + SDL_GetError());
    // Undoes the half-made context, so the other methods see none. With ready_ false as well,
    // Present returns early until Init is called again.
    ImGui::DestroyContext(context_);
    context_ = nullptr;
    ready_ = false;  // no second try every frame
    return false;
  }
  SDL_UpdateTexture(fontTexture_, nullptr, pixels, 4 * w);
  SDL_SetTextureBlendMode(fontTexture_, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(fontTexture_, SDL_ScaleModeLinear);
  atlas->SetTexID(static_cast<ImTextureID>(fontTexture_));
  if (window_) ImGui_ImplSDL2_InitForSDLRenderer(window_);
  return true;
}

void GuiImGui::Shutdown() {
  // Makes repeated calls harmless, including the one Init makes on a fresh object.
  if (!ready_ && !context_) return;
  if (Gui::Backend() == this && Gui::InPass()) Gui::Uninstall();
  ready_ = false;
  inFrame_ = false;
  // Init ran but nothing was ever drawn, so there are no ImGui or SDL resources to release.
  if (!context_) {
    window_ = nullptr;
    renderer_ = nullptr;
    return;
  }
  ImGui::SetCurrentContext(context_);
  // The open frame and the SDL platform backend both live in the context, so they are closed
  // before DestroyContext.
  if (imguiFrame_) ImGui::EndFrame();
  imguiFrame_ = false;
  if (window_) ImGui_ImplSDL2_Shutdown();
  textures_.Clear();
  ImFontAtlas* atlas = GuiFont::Default().atlas();
  // Another GuiImGui may have bound its own texture to the shared atlas; only this object's
  // binding is cleared.
  if (atlas->TexID == static_cast<ImTextureID>(fontTexture_)) atlas->SetTexID(nullptr);
  if (fontTexture_) SDL_DestroyTexture(fontTexture_);
  fontTexture_ = nullptr;
  ImGui::DestroyContext(context_);
  context_ = nullptr;
  window_ = nullptr;
  renderer_ = nullptr;
}

void GuiImGui::ProcessEvent(const SDL_Event& event) {
  // Events that arrive before the first drawn pass are dropped, as there is no context to take
  // them.
  if (!context_ || !window_) return;
  ImGui::SetCurrentContext(context_);
  ImGui_ImplSDL2_ProcessEvent(&event);
}

void GuiImGui::NewFrame() {
  if (!ready_) return;
  if (!context_) {  // nothing drawn yet: the ImGui frame starts with the first pass that draws
    inFrame_ = true;
    return;
  }
  // With a context present, the ImGui frame opens here, before any pass, so CollectInput has fresh
  // input to read.
  BeginImGuiFrame();
}

void GuiImGui::BeginImGuiFrame() {
  ImGui::SetCurrentContext(context_);
  ImGuiIO& io = ImGui::GetIO();
  // ImGui needs each NewFrame closed before the next. This covers a frame that was begun but never
  // rendered.
  if (imguiFrame_) ImGui::EndFrame();
  // The shared atlas may have been bound to another context's texture meanwhile.
  GuiFont::Default().atlas()->SetTexID(static_cast<ImTextureID>(fontTexture_));
  if (window_) {
    ImGui_ImplSDL2_NewFrame();
  } else {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    io.DisplaySize = ImVec2(static_cast<float>(w), static_cast<float>(h));
    // Without a window there is no platform backend to measure time, and ImGui requires a positive
    // step, so a fixed one is used.
    io.DeltaTime = 1.0f / 60.0f;
  }
  ImGui::NewFrame();
  inFrame_ = true;
  imguiFrame_ = true;
}

// Inside an ImGui frame this is the size that frame was begun with, so layout and drawing agree.
// Before that it asks the window, or the renderer if there is no window, and gives 0 by 0 when it
// has neither.
Vector2 GuiImGui::ScreenSize() {
  if (context_ && imguiFrame_) {
    ImGui::SetCurrentContext(context_);
    const ImVec2 s = ImGui::GetIO().DisplaySize;
    return {s.x, s.y};
  }
  int w = 0, h = 0;
  if (window_)
    SDL_GetWindowSize(window_, &w, &h);
  else if (renderer_)
    SDL_GetRendererOutputSize(renderer_, &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

// Appends this frame's input to the list and leaves what is already there. It reads state that
// ImGui's NewFrame prepared, so it yields nothing until an ImGui frame is open. Only mouse button
// 0 is reported.
void GuiImGui::CollectInput(std::vector<GuiInputEvent>& events) {
  if (!context_ || !window_ || !imguiFrame_) return;
  ImGui::SetCurrentContext(context_);
  ImGuiIO& io = ImGui::GetIO();
  using K = GuiInputEvent::Kind;
  // ImGui marks an unavailable pointer with an invalid position. lastPointer_ then keeps the last
  // valid one, which PointerUp reports.
  if (ImGui::IsMousePosValid(&io.MousePos)) {
    const Vector2 p(io.MousePos.x, io.MousePos.y);
    if (p != lastPointer_) events.push_back({K::PointerMove, p, 0, {}});
    lastPointer_ = p;
  }
  if (io.MouseClicked[0])
    events.push_back({K::PointerDown, Vector2(io.MouseClickedPos[0].x, io.MouseClickedPos[0].y), 0, {}});
  if (io.MouseReleased[0]) events.push_back({K::PointerUp, lastPointer_, 0, {}});
  if (io.MouseWheel != 0) events.push_back({K::Wheel, {}, io.MouseWheel, {}});
  if (!io.InputQueueCharacters.empty()) {
    std::string text;
    // All characters typed in the frame go into a single Text event, encoded as UTF-8.
    for (ImWchar c : io.InputQueueCharacters) UnicodeText::AppendUtf8(text, c);
    events.push_back({K::Text, {}, 0, text});
  }
  static const std::pair<ImGuiKey, const char*> keys[] = {
      {ImGuiKey_Backspace, "backspace"}, {ImGuiKey_Delete, "delete"}, {ImGuiKey_Enter, "return"},
      {ImGuiKey_KeyPadEnter, "return"},  {ImGuiKey_Escape, "escape"}, {ImGuiKey_Tab, "tab"},
      {ImGuiKey_LeftArrow, "left"},      {ImGuiKey_RightArrow, "right"}, {ImGuiKey_Home, "home"},
      {ImGuiKey_End, "end"},
  };
  // The true argument asks for key repeat, so a held arrow or backspace keeps producing events.
  for (const auto& [key, name] : keys)
    if (ImGui::IsKeyPressed(ImGui::GetKeyIndex(key), true)) events.push_back({K::Key, {}, 0, name});
}

// Gives the SDL copy of a texture, creating it on first use and uploading again when updateCount
// has changed. Null means no texture was given or SDL could not create one; a failed creation is
// tried again on the next call.
SDL_Texture* GuiImGui::TextureFor(const std::shared_ptr<Texture2D>& texture) {
  if (!texture) return nullptr;
  const int w = texture->width(), h = texture->height();
  // Must stay a reference: the new SDL texture and its update count are written back into the
  // cache through it.
  SdlTextureCache::Entry& e = textures_.For(texture);
  if (!e.texture) {
    e.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!e.texture) return nullptr;
    SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(e.texture, SDL_ScaleModeLinear);
  }
  if (e.updateCount != texture->updateCount()) {
    // Textures keep the bottom row first; SDL wants the top row first.
    std::vector<Color32> rows(static_cast<size_t>(w) * static_cast<size_t>(h));
    auto src = texture->pixels();
    // Row y lands in row h - 1 - y: with four rows, row 0 is copied to row 3.
    for (int y = 0; y < h; ++y)
      std::copy_n(src.begin() + static_cast<std::ptrdiff_t>(y) * w, w,
                  rows.begin() + static_cast<std::ptrdiff_t>(h - 1 - y) * w);
    SDL_UpdateTexture(e.texture, nullptr, rows.data(), 4 * w);
    e.updateCount = texture->updateCount();
  }
  return e.texture;
}

// Queues one item in paint order: background, image, text, caret. Nothing reaches the screen until
// Render. After PushClipRect every way out must pop the clip, or later items would inherit it.
void GuiImGui::DrawItem(ImDrawList* list, const GuiDrawItem& item) {
  if (item.kind == GuiControlKind::DragArea || item.kind == GuiControlKind::ScrollView) return;
  // Clipping to the item's own rectangle as well cuts off text or images that overflow it.
  const Rect visible = Clamp(item.clip, item.rect);
  if (visible.width <= 0 || visible.height <= 0) return;
  list->PushClipRect(ImVec2(visible.x, visible.y), ImVec2(visible.xMax(), visible.yMax()), false);
  const GUIStyle& style = item.style;
  const Rect& r = item.rect;

  // Background, nine-sliced: the border stays unstretched, the middle stretches.
  if (SDL_Texture* bg = TextureFor(BackgroundOf(style, item.state))) {
    const auto& tex = BackgroundOf(style, item.state);
    const float tw = static_cast<float>(tex->width()), th = static_cast<float>(tex->height());
    // Borders are limited to the texture's size so that the texture coordinates below stay within
    // 0 to 1.
    float l = std::min(static_cast<float>(style.border.left), tw), rt = std::min(static_cast<float>(style.border.right), tw);
    float t = std::min(static_cast<float>(style.border.top), th), b = std::min(static_cast<float>(style.border.bottom), th);
    // Shrinks both borders in proportion when they do not fit: 6 + 6 in a width of 9 gives 0.75,
    // so each takes 4.5 and the middle column vanishes.
    const float sx = l + rt > r.width && l + rt > 0 ? r.width / (l + rt) : 1.0f;
    const float sy = t + b > r.height && t + b > 0 ? r.height / (t + b) : 1.0f;
    const float xs[4] = {r.x, r.x + l * sx, r.xMax() - rt * sx, r.xMax()};
    const float ys[4] = {r.y, r.y + t * sy, r.yMax() - b * sy, r.yMax()};
    // A 16-pixel texture with borders of 6 is split at 0, 0.375, 0.625 and 1.
    const float us[4] = {0, l / tw, 1 - rt / tw, 1};
    const float vs[4] = {0, t / th, 1 - b / th, 1};
    const ImU32 tint = ToU32(item.backgroundTint);
    for (int j = 0; j < 3; ++j)
      for (int i = 0; i < 3; ++i) {
        // Skips cells that are empty on screen or in the texture, such as the left column when the
        // left border is 0.
        if (xs[i + 1] - xs[i] <= 0 || ys[j + 1] - ys[j] <= 0 || us[i + 1] <= us[i] || vs[j + 1] <= vs[j]) continue;
        list->AddImage(static_cast<ImTextureID>(bg), ImVec2(xs[i], ys[j]), ImVec2(xs[i + 1], ys[j + 1]),
                       ImVec2(us[i], vs[j]), ImVec2(us[i + 1], vs[j + 1]), tint);
      }
  }
  if (item.kind == GuiControlKind::ScrollbarTrack || item.kind == GuiControlKind::ScrollbarThumb) {
    list->PopClipRect();
    return;
  }

  Rect content = style.padding.Remove(r);
  if (item.kind == GuiControlKind::Window)  // the title sits in the band above the padding
    content = Rect(r.x + style.padding.left, r.y, r.width - static_cast<float>(style.padding.horizontal()),
                   static_cast<float>(style.padding.top));
  content.x += style.contentOffset.x;
  content.y += style.contentOffset.y;
  const int hPart = HorizontalPart(style.alignment);
  // Window titles are centred vertically in their band whatever the style's alignment; the
  // horizontal part still applies.
  const int vPart = item.kind == GuiControlKind::Window ? 1 : VerticalPart(style.alignment);
  auto alignX = [&](float width, const Rect& in) {
    // Content wider than the rectangle overhangs both sides equally when centred: 120 in 100
    // starts 10 to the left.
    return hPart == 0 ? in.x : hPart == 1 ? in.x + (in.width - width) / 2 : in.xMax() - width;
  };
  auto alignY = [&](float height, const Rect& in) {
    return vPart == 0 ? in.y : vPart == 1 ? in.y + (in.height - height) / 2 : in.yMax() - height;
  };

  // Image, scaled down to fit (never up), before or above the text.
  Rect textRect = content;
  const bool showImage = item.content.image && style.imagePosition != ImagePosition::TextOnly;
  const bool showText = style.imagePosition != ImagePosition::ImageOnly && !item.content.text.empty();
  if (showImage) {
    if (SDL_Texture* img = TextureFor(item.content.image)) {
      const float iw = static_cast<float>(item.content.image->width());
      const float ih = static_cast<float>(item.content.image->height());
      const bool above = style.imagePosition == ImagePosition::ImageAbove;
      // An image above text may use at most half the height, which leaves the rest for the text.
      const float boxW = content.width, boxH = above && showText ? content.height / 2 : content.height;
      // A 64 by 32 image in a 32 by 32 box gets min(1, 0.5, 1) = 0.5 and is drawn 32 by 16.
      const float scale = std::min({1.0f, boxW / iw, boxH / ih});
      const float w = iw * scale, h = ih * scale;
      float x, y;
      if (style.imagePosition == ImagePosition::ImageLeft && showText) {
        x = content.x;
        y = alignY(h, content);
        textRect = Rect(content.x + w, content.y, std::max(0.0f, content.width - w), content.height);
      } else if (above) {
        x = content.x + (content.width - w) / 2;
        y = content.y;
        textRect = Rect(content.x, content.y + h, content.width, std::max(0.0f, content.height - h));
      } else {
        // Reached only when no text is shown, so the style's alignment places the image and
        // textRect needs no change.
        x = alignX(w, content);
        y = alignY(h, content);
      }
      // The corner is floored to a whole pixel, which keeps an unscaled image from being blurred
      // by linear filtering.
      list->AddImage(static_cast<ImTextureID>(img), ImVec2(std::floor(x), std::floor(y)),
                     ImVec2(std::floor(x) + w, std::floor(y) + h), ImVec2(0, 0), ImVec2(1, 1),
                     ToU32(item.contentTint));
    }
  }

  const GuiFont& font = GuiFont::Default();
  const float size = static_cast<float>(style.EffectiveFontSize());
  const ImU32 textColor = ToU32(StyleState(style, item.state).textColor * item.contentTint);
  float caretX = textRect.x, caretY = alignY(size, textRect);
  if (showText) {
    const std::string& text = item.content.text;
    auto lines = font.Lines(text, size, style.wordWrap ? textRect.width : 0);
    // The block of lines is aligned vertically as a whole, while each line is aligned horizontally
    // on its own width.
    float y = alignY(font.LineHeight(size) * static_cast<float>(lines.size()), textRect);
    for (const auto& line : lines) {
      const float x = alignX(line.width, textRect);
      list->AddText(font.font(), size, ImVec2(std::floor(x), std::floor(y)), textColor, text.data() + line.begin,
                    text.data() + line.end);
      // Overwritten for each line, so the caret ends up after the last one. For text ending in
      // '\n' that is the empty line below.
      caretX = x + line.width;
      caretY = y;
      y += font.LineHeight(size);
    }
  } else {
    // With no text, the caret stands where a line of zero width would be placed.
    caretX = alignX(0, textRect);
  }
  // A negative value means the item has no caret.
  if (item.caret >= 0) {
    const float x = std::floor(caretX) + 1;
    list->AddLine(ImVec2(x, std::floor(caretY)), ImVec2(x, std::floor(caretY) + size), textColor, 1.0f);
  }
  list->PopClipRect();
}

// Queues the items of one pass. Further passes in the same frame append to the same list and so
// paint over earlier ones.
void GuiImGui::Present(const std::vector<GuiDrawItem>& items) {
  if (!ready_) return;
  if (!inFrame_) {
    // The process ends here, so the message must reach standard error whatever the log says.
    Debug::SetEchoToStderr(true);
    Debug::LogAssertion("GuiImGui: NewFrame must be called before the GUI pass ends");
    std::abort();
  }
  if (!context_) {
    // An empty pass does not justify making the font and context.
    if (items.empty()) return;
    if (!MakeContext()) return;
    // NewFrame ran before the context existed and only set inFrame_, so the ImGui frame has to be
    // opened here.
    BeginImGuiFrame();
  }
  ImGui::SetCurrentContext(context_);
  // This list belongs to no ImGui window and is drawn behind all of them.
  ImDrawList* list = ImGui::GetBackgroundDrawList();
  for (const auto& item : items) DrawItem(list, item);
}

void GuiImGui::Render() {
  // No ImGui frame was opened, so there is nothing to draw, but the flag is cleared so that the
  // next frame needs its own NewFrame.
  if (!context_ || !imguiFrame_) {
    inFrame_ = false;
    return;
  }
  ImGui::SetCurrentContext(context_);
  ImGui::Render();
  inFrame_ = false;
  imguiFrame_ = false;
  RenderDrawData();
  // Runs after drawing because the draw commands hold plain SDL texture pointers, which must stay
  // valid until then.
  textures_.EvictDead();
}

// Replays ImGui's draw lists on the renderer, then restores the viewport and clip the caller had
// set.
void GuiImGui::RenderDrawData() {
  ImDrawData* data = ImGui::GetDrawData();
  if (!data || data->CmdListsCount == 0) return;
  SDL_Rect oldViewport;
  SDL_RenderGetViewport(renderer_, &oldViewport);
  // Kept apart from the rectangle, because restoring needs to know whether clipping was on at all.
  const SDL_bool hadClip = SDL_RenderIsClipEnabled(renderer_);
  SDL_Rect oldClip;
  SDL_RenderGetClipRect(renderer_, &oldClip);
  SDL_RenderSetViewport(renderer_, nullptr);
  int fbW = 0, fbH = 0;
  SDL_GetRendererOutputSize(renderer_, &fbW, &fbH);
  const ImVec2 offset = data->DisplayPos;
  for (int n = 0; n < data->CmdListsCount; ++n) {
    const ImDrawList* cmdList = data->CmdLists[n];
    const ImDrawVert* vtx = cmdList->VtxBuffer.Data;
    const ImDrawIdx* idx = cmdList->IdxBuffer.Data;
    for (const ImDrawCmd& cmd : cmdList->CmdBuffer) {
      if (cmd.UserCallback) {
        // ImDrawCallback_ResetRenderState is a marker value, not a function, and must not be
        // called.
        if (cmd.UserCallback != ImDrawCallback_ResetRenderState) cmd.UserCallback(cmdList, &cmd);
        continue;
      }
      // Clip rectangles are made relative to the display origin and cut to the output: a span of
      // -5 to 50 becomes 0 to 50.
      const float x0 = std::max(cmd.ClipRect.x - offset.x, 0.0f), y0 = std::max(cmd.ClipRect.y - offset.y, 0.0f);
      const float x1 = std::min(cmd.ClipRect.z - offset.x, static_cast<float>(fbW));
      const float y1 = std::min(cmd.ClipRect.w - offset.y, static_cast<float>(fbH));
      if (x1 <= x0 || y1 <= y0) continue;
      SDL_Rect clip{static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0), static_cast<int>(y1 - y0)};
      SDL_RenderSetClipRect(renderer_, &clip);
      const ImDrawVert* v = vtx + cmd.VtxOffset;
      // Indices count from VtxOffset, so only the vertices after it are passed: 1000 in the buffer
      // with offset 600 leaves 400.
      const int count = cmdList->VtxBuffer.Size - static_cast<int>(cmd.VtxOffset);
      // Position, colour and texture coordinates are interleaved in ImDrawVert, so all three
      // pointers step by its size and nothing is copied.
      SDL_RenderGeometryRaw(renderer_, static_cast<SDL_Texture*>(cmd.GetTexID()), &v->pos.x,
                            static_cast<int>(sizeof(ImDrawVert)), reinterpret_cast<const SDL_Color*>(&v->col),
                            static_cast<int>(sizeof(ImDrawVert)), &v->uv.x, static_cast<int>(sizeof(ImDrawVert)),
                            count, idx + cmd.IdxOffset, static_cast<int>(cmd.ElemCount), sizeof(ImDrawIdx));
    }
  }
  SDL_RenderSetViewport(renderer_, &oldViewport);
  // A null rectangle turns clipping off again.
  SDL_RenderSetClipRect(renderer_, hadClip ? &oldClip : nullptr);
}

}  // namespace engine
