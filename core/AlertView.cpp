/*
 * Opens and closes the notice window through a single routine. OnCreated decides which view stays,
 * Show starts the routine, and Hide only deactivates the window while the routine runs on to its
 * end.
 */
#include "core/AlertView.h"

#include "engine/base/Statics.h"

GL_STATIC_RESET([] { AlertView::instance.reset(); });

AlertView* AlertView::Build(engine::Object* parent) {
  engine::Object* root = engine::Object::Create("AlertView", parent);
  engine::Object* window = engine::Object::Create("WindowNoConnection", root);
  window->SetActive(false);
  auto* view = root->AddComponent<AlertView>();
  view->WindowNoConnection = window;
  return view;
}

void AlertView::OnCreated() {
  Notification::OnCreated();
  if (instance && instance.get() != this) {
    engine::Object::Destroy(&gameObject());
    return;
  }
  instance = this;
  engine::Object::KeepAcrossLoads(&gameObject());
}

void AlertView::Show() {
  // The old routine has to stop first, or it would close the window at its own deadline: Show at 0
  // s and again at 1.5 s keeps it up until 3.5 s.
  if (closeTimer_.IsRunning()) StopRoutine(closeTimer_);
  closeTimer_ = StartRoutine(CloseAfterTime());
}

void AlertView::Hide() {
  if (WindowNoConnection) WindowNoConnection->SetActive(false);
}

engine::Routine AlertView::CloseAfterTime() {
  if (WindowNoConnection) WindowNoConnection->SetActive(true);
  co_await engine::WaitReal(timeClose);
  if (WindowNoConnection) WindowNoConnection->SetActive(false);
}
