// TermsButton and PrivacyButton: the legal buttons, which open the privacy policy or the
// terms of use at the address the events plug-in supplies (Policy.h). Neither plays the
// click sound.
//
// TermsButton (a view of the button on its own object):
// - Created: its click handler is registered first; then, when its object has no
//   ButtonInternetCheck, it adds one, so both answer one click and its own runs first
//   (offline, an address opens and then the no-connection notice shows).
// - Click: once start-up has ended (CustomResourcesManager::isInit), the address of its
//   `term` (Policy::GetTosUrl or GetPrivacyUrl) is opened with the system's URL handler when
//   it is present and not blank (white space only). Otherwise (before the end of start-up,
//   without an address) the no-connection notice shows.
//
// PrivacyButton (on an object with a button; it subscribes itself when created): writes
// "OPEN POLICY" to the engine log and opens whatever Policy::GetPrivacyUrl answers, with no
// test of the address or the connection.
//
// Main thread only.
#pragma once

#include "core/AbstractButtonView.h"
#include "engine/scene/Object.h"
#include "engine/ui/Selectable.h"

class TermsButton : public GameDev::Extensions::AbstractButtonView {
 public:
  enum class Terms { PrivacyPolicy = 0, TermsOfUse = 1 };

  Terms term = Terms::PrivacyPolicy;  // set in the scene

 protected:
  void OnCreated() override;
  void OnButtonClicked() override;
};

class PrivacyButton : public engine::Component {
 public:
  void HandleStageAction();

 protected:
  void OnCreated() override;
  void OnDestroy() override;

 private:
  engine::Ref<engine::Button> button_;
};
