/*
 * Routes each drag to one of two nested scroll views and snaps the sideways one open or shut.
 * OnBeginDrag picks the direction, and OnDrag and OnEndDrag rely on that choice, so it must come
 * first. A sideways end starts the Magnet routine, which the next drag stops.
 */
#include "map/DoubleScrollRectInputHandler.h"

#include <cmath>

#include "engine/time/Time.h"
#include "engine/time/Wait.h"

namespace GLD::UI {

engine::RectFrame* DoubleScrollRectInputHandler::Content() const {
  engine::ScrollRect* h = horizontalRect.get();
  return h ? h->content.get() : nullptr;
}

void DoubleScrollRectInputHandler::Start() {
  for (engine::ScrollRect* view : {horizontalRect.get(), verticalRect.get()}) {
    if (!view) continue;
    view->horizontal = false;
    view->vertical = false;
  }
  IsDeletePanelOpened = false;
}

void DoubleScrollRectInputHandler::CloseAtOnce() {
  if (engine::RectFrame* content = Content()) {
    const engine::Vector3 p = content->localPosition();
    content->SetLocalPosition({0, p.y, p.z});
  }
}

void DoubleScrollRectInputHandler::OnBeginDrag(engine::PointerEventData& eventData) {
  // A snap still running would keep moving the content against the finger.
  StopRoutine(magnet_);
  if (engine::InputField* input = inputField.get()) input->DeactivateInputField();
  IsHorizontalDelta = std::fabs(eventData.delta.x) > std::fabs(eventData.delta.y);
  engine::ScrollRect* h = horizontalRect.get();
  engine::ScrollRect* v = verticalRect.get();
  if (IsHorizontalDelta) {
    if (h) {
      h->horizontal = true;
      h->OnBeginDrag(eventData);
    }
    if (v) v->vertical = false;
  } else {
    if (v) v->vertical = true;
    // The content is shut before the vertical view takes the drag, so the text does not scroll
    // with the delete field showing.
    if (IsDeletePanelOpened) CloseAtOnce();
    if (v) v->OnBeginDrag(eventData);
    if (h) h->horizontal = false;
  }
}

void DoubleScrollRectInputHandler::OnDrag(engine::PointerEventData& eventData) {
  if (engine::ScrollRect* target = IsHorizontalDelta ? horizontalRect.get() : verticalRect.get())
    target->OnDrag(eventData);
}

void DoubleScrollRectInputHandler::OnEndDrag(engine::PointerEventData& eventData) {
  if (!IsHorizontalDelta) {
    if (engine::ScrollRect* v = verticalRect.get()) v->OnEndDrag(eventData);
    return;
  }
  if (engine::ScrollRect* h = horizontalRect.get()) h->OnEndDrag(eventData);
  engine::RectFrame* content = Content();
  engine::RectFrame* field = deleteButtonFeild.get();
  if (!content || !field) return;
  const float width = field->rect().width;
  const engine::Vector3 now = content->localPosition();
  // With a width of 200, content at x = -120 gives 0.6 and opens to -200, while -80 gives 0.4 and
  // returns to 0. A zero width counts as 0 instead of dividing by zero.
  const float ratio = width > 0 ? -now.x / width : 0.0f;
  const bool open = ratio > MagnetBorder;
  IsDeletePanelOpened = open;
  magnet_ = StartRoutine(Magnet({open ? -width : 0.0f, now.y, 0.0f}));
}

void DoubleScrollRectInputHandler::OnPointerClick(engine::PointerEventData&) {
  if (engine::InputField* input = inputField.get()) input->ActivateInputField();
  if (IsDeletePanelOpened) {
    CloseAtOnce();
    if (engine::ScrollRect* h = horizontalRect.get()) {
      h->horizontal = false;
      h->vertical = false;
    }
  }
}

engine::Routine DoubleScrollRectInputHandler::Magnet(engine::Vector3 target) {
  double t = 0;
  const double duration = TIME_TO_MAGNATE;
  while (t < duration) {
    // Fetched anew each frame, because the scroll view or its content may be gone after the wait.
    engine::RectFrame* content = Content();
    if (!content) co_return;
    engine::Vector3 p = engine::Vector3::Lerp(content->localPosition(), target, static_cast<float>(t / duration));
    p.z = 0;
    content->SetLocalPosition(p);
    co_await engine::WaitFrame();
    t += engine::Time::deltaTime();
  }
  // The loop's last step stops short of a full lerp, so this puts the content exactly on target.
  if (engine::RectFrame* content = Content()) content->SetLocalPosition(target);
}

}  // namespace GLD::UI
