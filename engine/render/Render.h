// Drawing of the world: the window or offscreen target, cameras, sprites, texture offsets, animators
// and screenshots. Include this one header.
//
//   engine.AddSystem(std::make_unique<InputSystem>());
//   engine.AddSystem(std::make_unique<UiSystem>());                 // engine/ui: canvases, pointer, toasts
//   auto& render = engine.AddSystem(std::make_unique<RenderSystem>(RenderSystem::Options{
//       .headless = headless, .width = 1280, .height = 720, .fullscreen = fullscreen}));
//   render.onFocusChanged.AddListener([](bool focused) { if (!focused) PauseTheBattle(); });
//   RunFrameLoop(engine);                                          // windowed; headless runs call Frame()
//   render.Screenshot("shot.png");                                  // any time; offscreen when headless
//
// In a scene builder:
//   auto& cam = s.CreateObject("Main Camera");
//   cam.tag = "MainCamera";
//   cam.AddComponent<Camera>().orthographicSize = 4.02f;            // 4.02 units above and below the centre
//   auto& floor = s.CreateObject("Floor").AddComponent<SpriteRenderer>();
//   floor.sprite = Sprite::Load("assets/sprites/arena/floor.svg");
//   floor.drawSize = {40, 24};
//   floor.tiled = true;                                             // repeat the tile over 40x24 units
//   floor.sortingOrder = -10;
//   arrow.material().mainTextureOffset.x -= 0.1f;                  // scrolls a repeating texture
//
// Conventions: world units are metres, y up; 100 SVG pixels are one world unit. Screen points are
// pixels of the drawn output, origin top-left, y down. Sprites are rasterised from SVG at the size they
// are drawn (see TextureCache); a missing or broken file logs one line and draws as a magenta box.
// The frame: OnFrameStart reads input and handles F11 / Alt+Enter (full screen) and F3 (debug
// overlay); OnRender draws and presents. Headless runs draw only for Screenshot/DrawFrame.
#pragma once

#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/Painter.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
