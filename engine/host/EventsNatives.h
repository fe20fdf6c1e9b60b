// EventsNatives: the simulated native events plug-in (engine/device/EventsPlugin.h) joined
// to a run of the frame loop.
//
// RegisterEventsNatives registers the Java class "com.qzn.events.Event" (unless the device
// settings' "events" section says "absent") with:
//   - the run's real clock (Time::realTime) and frame count for its timers and record;
//   - a FrameStart system that ticks it once a frame, after the frame's messages were
//     delivered (so what a tick sends arrives at the next frame);
//   - a GUI overlay that covers the whole screen while an ad is up (its kind and the
//     seconds left), so a tap meant for the ad never reaches the map;
//   - the consent screen, a GUI overlay drawn as one full-screen window (so it takes every
//     tap and the wheel) while the plug-in waits for a person: a title and a text, links to
//     the settings' privacy and terms addresses (Application::OpenURL; a link without an
//     address is left out) and "Accept" (EventsPlugin::AcceptOnScreen), laid out for the
//     screen of each pass;
//   - the plug-in's own files (the stored consent) in the data folder; without a data
//     folder nothing is read or stored;
//   - the record file: with "record" set, every entry is one JSON line of that file of the
//     data folder, which each registration starts anew.
// Call it once a run (the hosts' services do) and again after a statics reset, like every
// simulation. Main thread only.
#pragma once

namespace engine {

void RegisterEventsNatives();

}  // namespace engine
