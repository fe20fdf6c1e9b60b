// ButtonInternetCheck: a button behaviour that shows the no-connection notice
// (Notification::ShowNotification(NoInternet)) when its button is clicked while the device
// reports no network (GameDev::InternetChecker::IsInternetEnabled); online it does nothing.
// It answers the click of the button on its own object beside whatever else listens.
// Main thread only.
#pragma once

#include "core/AbstractButtonView.h"

class ButtonInternetCheck : public GameDev::Extensions::AbstractButtonView {
 protected:
  void OnButtonClicked() override;
};
