// The automation protocol: `rambash --headless --automation` reads one JSON object per line on stdin
// and answers each with one JSON object on stdout ({"ok":true,...} or {"ok":false,"error":"..."});
// log lines go to stderr only. Game time moves only on `step`.
//
//   Command.h     line -> Command or error text (pure; the fuzz target's entry)
//   Dispatcher.h  Command -> answer, acting on the running engine between frames (also the in-process
//                 driver of tests: Dispatcher::Request)
//   Session.h     the line loop over an input and an output stream
//   ObjectLookup.h, JsonReflector.h  naming objects and turning a component's fields into JSON
//
// Commands: step {seconds|frames}, scene, load {scene}, click {name}, axis {h,v}, key {key},
// type {name,text[,replace][,submit]}, find {name}, text {name}, objects [{component}],
// inspect {name,component}, prefs, set_pref {key, int|float|string}, log, sounds, screenshot {path},
// quit, push {sender,text}, memory (the heap bytes in use and the resident size), focus (the
// keyboard's focus: its object, whether its ring shows, the stops in front in reading order).
// `find` and `inspect` also answer "rect": [x, y, w, h], a canvas element's rectangle in the
// window's pixels from its top-left (null when the object is not drawn on a canvas), so that
// outside checks can see overlaps without reading pixels.
#pragma once

#include "engine/automation/Command.h"
#include "engine/automation/Dispatcher.h"
#include "engine/automation/JsonReflector.h"
#include "engine/automation/ObjectLookup.h"
#include "engine/automation/Session.h"
