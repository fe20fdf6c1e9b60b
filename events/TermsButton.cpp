/*
 * Opens the legal pages from two kinds of button. TermsButton gets its click through its base view
 * and falls back to the no-connection notice when it has no usable address. PrivacyButton
 * subscribes itself to the button it finds and keeps a reference, through which it unsubscribes
 * when destroyed.
 */
#include "events/TermsButton.h"

#include <algorithm>
#include <optional>
#include <string>

#include "core/CustomResourcesManager.h"
#include "core/Notification.h"
#include "engine/base/Log.h"
#include "engine/device/Device.h"
#include "events/ButtonInternetCheck.h"
#include "events/Policy.h"

namespace {

bool IsBlank(const std::string& text) {
  // all_of is true for an empty text, so that counts as blank too.
  return std::all_of(text.begin(), text.end(), [](char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
  });
}

}  // namespace

void TermsButton::OnCreated() {
  GameDev::Extensions::AbstractButtonView::OnCreated();
  if (!GetComponent<ButtonInternetCheck>()) gameObject().AddComponent<ButtonInternetCheck>();
}

void TermsButton::OnButtonClicked() {
  if (CustomCode::CustomResourcesManager::isInit) {
    // Stays without a value for a term that is neither of the two, which then ends in the notice.
    std::optional<std::string> url;
    if (term == Terms::TermsOfUse) url = QBEvents::Policy::GetTosUrl();
    else if (term == Terms::PrivacyPolicy) url = QBEvents::Policy::GetPrivacyUrl();
    if (url && !IsBlank(*url)) {
      engine::Application::OpenURL(*url);
      return;
    }
  }
  GameDev::Notifications::Notification::ShowNotification().Raise(GameDev::Notifications::NotificationType::NoInternet);
}

void PrivacyButton::OnCreated() {
  engine::Button* button = GetComponent<engine::Button>();
  if (!button) {
    engine::Debug::LogError("PrivacyButton: no button on '" + gameObject().name() + "'");
    return;
  }
  button_ = button;
  button->onClick.Add(this, &PrivacyButton::HandleStageAction);
}

void PrivacyButton::OnDestroy() {
  // The reference is empty when creation found no button, and then there is nothing to remove.
  if (engine::Button* b = button_.get()) b->onClick.Remove(this, &PrivacyButton::HandleStageAction);
  button_.reset();
}

void PrivacyButton::HandleStageAction() {
  engine::Debug::Log("OPEN POLICY");
  engine::Application::OpenURL(QBEvents::Policy::GetPrivacyUrl().value_or(""));
}
