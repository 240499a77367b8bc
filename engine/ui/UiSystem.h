// UiSystem: the engine system of the interface. At the frame's start it routes the frame's pointer
// events (PointerRouter), keeps the mouse-over look, feeds typed text to the focused input field and
// moves the keyboard and gamepad focus (FocusNavigator, whose ring it draws over the canvases);
// after LateUpdate it takes new Notices as toasts; when the RenderSystem draws, it draws the canvases
// (order 100) and the toasts at the top of the screen (order 200).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/PointerRouter.h"
#include "engine/ui/TextRenderer.h"

namespace rb {

class Image;
class Text;

class UiSystem : public EngineSystem, public RenderOverlay {
 public:
  UiSystem();
  ~UiSystem() override;
  UiSystem(const UiSystem&) = delete;
  UiSystem& operator=(const UiSystem&) = delete;

  static UiSystem* current();

  void OnFrameStart() override;
  void OnLateUpdate() override;
  void OnSceneUnloaded(Scene&) override {
    router_.CancelAll();
    texts_.ReleaseAll();
  }

  int overlayOrder() const override { return 100; }
  void DrawOverlay(Painter& painter) override;
  void OnRendererDestroyed() override { texts_.Clear(); }
  void CollectRasterUses(Scene& scene, std::vector<RasterUse>& out) override;

  PointerRouter& router() { return router_; }
  FocusNavigator& focus() { return focus_; }
  TextCache& texts() { return texts_; }

  // Toasts: each notice shows for toastSeconds (unscaled), at most kMaxToasts at once.
  float toastSeconds = 4;
  static constexpr size_t kMaxToasts = 3;
  std::vector<std::string> visibleToasts() const;

 private:
  struct Toast {
    std::string text;
    double until;
  };
  class ToastLayer : public RenderOverlay {
   public:
    explicit ToastLayer(UiSystem& ui) : ui_(ui) {}
    int overlayOrder() const override { return 200; }
    void DrawOverlay(Painter& p) override { ui_.drawToasts(p); }

   private:
    UiSystem& ui_;
  };
  void drawImage(Painter& p, const UiNode& n, Image& img);
  void drawText(Painter& p, const UiNode& n, Text& t);
  void drawToasts(Painter& p);
  void typeIntoFocused();

  PointerRouter router_;
  FocusNavigator focus_;
  TextCache texts_;
  std::vector<Toast> toasts_;
  ToastLayer toastLayer_{*this};
  std::vector<Canvas*> canvases_;
  std::vector<Vec2> fanPts_, fanUvs_;
};

}  // namespace rb
