// AutoInterstitialScene: one scene allowed (or not) to trigger the automatic interstitial.
//
// The record belongs to the events component (events/, which names it as its nested
// QBEvents::QBEvents::AutoInterstitialScene); it lives here because the bootstrapper,
// below the events layer, holds and hands over a list of them. Lists are shared by
// pointer: "no list" (null) and an empty list mean different things.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace QBEvents {

struct AutoInterstitialScene {
  using List = std::vector<AutoInterstitialScene>;

  std::string name;
  bool skip = false;

  // fromInspector false: a present `source` is answered unchanged (the same list); an
  // absent one becomes a new list with one entry {name, skip false} per scene name of
  // "auto_interstitial_scenes" (empty when the file names none).
  // fromInspector true: an absent `source` becomes an empty list; when scene names are
  // configured, each entry's `skip` becomes true exactly when its name is none of them.
  static std::shared_ptr<List> UpdateList(std::shared_ptr<List> source, bool fromInspector);
};

}  // namespace QBEvents
