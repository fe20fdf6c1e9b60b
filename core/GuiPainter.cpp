#include "core/GuiPainter.h"

#include "engine/Statics.h"

namespace QBUtils {

namespace {

class NullPainter final : public GuiPainter {
 public:
  void Box(const engine::Rect&, const std::string&, int, Align) override {}
  void Label(const engine::Rect&, const std::string&, int, Align) override {}
  bool Button(const engine::Rect&, const std::string&) override { return false; }
};

std::shared_ptr<GuiPainter>& CurrentPainter() {
  static std::shared_ptr<GuiPainter> painter = std::make_shared<NullPainter>();
  return painter;
}
GL_STATIC_RESET([] { CurrentPainter() = std::make_shared<NullPainter>(); });

}  // namespace

GuiPainter& GuiPainter::Current() { return *CurrentPainter(); }

void GuiPainter::SetCurrent(std::shared_ptr<GuiPainter> painter) {
  CurrentPainter() = painter ? std::move(painter) : std::make_shared<NullPainter>();
}

}  // namespace QBUtils
