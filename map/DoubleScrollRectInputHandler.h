// DoubleScrollRectInputHandler: drives a text input that sits in two nested scroll
// views: up and down scrolls the text, a sideways swipe reveals a delete field beside it.
// It sits on the input's object, so it receives that object's drags and clicks and hands
// them on. Handlers, in slot order: end-drag, begin-drag, drag, click.
//
// - First run (Start): neither scroll view may scroll; the delete field counts as closed.
// - Begin-drag: a running snap stops; the input loses focus; the direction is fixed for
//   the whole drag from that event's delta: sideways when |dx| > |dy| (a tie is
//   vertical). Sideways: horizontalRect may scroll sideways and takes the drag,
//   verticalRect may not scroll. Vertical: verticalRect may scroll and takes the drag;
//   an open delete field jumps shut (x = 0, y kept); horizontalRect may not scroll.
// - Drag and end-drag go to the scroll view of the drag's direction. A sideways drag's
//   end snaps: open when -(content x) / (delete field width) > MagnetBorder, to
//   (-width, y) or (0, y) over TIME_TO_MAGNATE seconds (each frame the content moves by
//   lerp from where it is, t / TIME_TO_MAGNATE, t summing the scaled frame time; it ends
//   exactly on target). IsDeletePanelOpened is what the last snap decided.
// - Click: the input takes focus; when IsDeletePanelOpened the content jumps to x = 0
//   and horizontalRect may scroll in neither direction. Only a snap changes
//   IsDeletePanelOpened, so after such an instant close it stays true (kept as the
//   panel has always behaved: later clicks and vertical drags repeat the invisible close
//   until the next sideways drag).
// Main thread only; the snap routine ends with the component's object.
#pragma once

#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/scene/Object.h"
#include "engine/time/Routine.h"
#include "engine/ui/ScrollRect.h"
#include "engine/scene/Transform.h"

namespace GLD::UI {

class DoubleScrollRectInputHandler : public engine::Component,
                                     public engine::IEndDragHandler,
                                     public engine::IBeginDragHandler,
                                     public engine::IDragHandler,
                                     public engine::IPointerClickHandler {
 public:
  // ---- Scene data
  engine::Ref<engine::ScrollRect> horizontalRect;  // its content holds the input and the delete field
  engine::Ref<engine::ScrollRect> verticalRect;
  engine::Ref<engine::InputField> inputField;
  engine::Ref<engine::RectFrame> deleteButtonFeild;
  float MagnetBorder = 0.5f;     // share of the delete field's width past which it snaps open
  float TIME_TO_MAGNATE = 0.6f;  // snap duration, seconds of scaled time

  // ---- State
  bool IsHorizontalDelta = false;    // the current drag is sideways
  bool IsDeletePanelOpened = false;  // the last snap opened the delete field

  void OnEndDrag(engine::PointerEventData& eventData) override;
  void OnBeginDrag(engine::PointerEventData& eventData) override;
  void OnDrag(engine::PointerEventData& eventData) override;
  void OnPointerClick(engine::PointerEventData& eventData) override;

 protected:
  void Start() override;

 private:
  engine::RectFrame* Content() const;
  void CloseAtOnce();  // content x = 0, y kept
  engine::Routine Magnet(engine::Vector3 target);
  engine::RoutineHandle magnet_;
};

}  // namespace GLD::UI
