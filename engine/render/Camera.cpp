/*
 * Keeps a list of woken cameras, picks the main one from it, and maps between world units and
 * screen pixels. The conversions all rest on one scale, pixels per unit, taken from the screen's
 * height and the drawn half height.
 */
#include "engine/render/Camera.h"

#include "engine/render/Screen.h"

namespace rb {

std::vector<Ref<Camera>>& Camera::awakeCameras() {
  static std::vector<Ref<Camera>> cameras;
  return cameras;
}

void Camera::Awake() { awakeCameras().emplace_back(this); }

Camera* Camera::main() {
  auto& cameras = awakeCameras();
  // Dead references go first, so the loop below can use each camera without a null test.
  std::erase_if(cameras, [](const Ref<Camera>& c) { return !c; });
  Camera* first = nullptr;
  for (const Ref<Camera>& ref : cameras) {
    Camera* c = ref.get();
    const GameObject& go = c->gameObject();
    if (!c->enabled() || !go.activeInHierarchy() || go.isDestroyPending()) continue;
    if (c->gameObject().CompareTag("MainCamera")) return c;
    if (!first) first = c;
  }
  return first;
}

float Camera::ViewHalfHeightAt(float size) const {
  float h = size > 1e-4f ? size : 1e-4f;
  const float aspect = Screen::aspect();
  // With size 4.02 and fitAspect 16:9, a 4:3 screen gives 4.02 * 1.333 = 5.36, and the half width
  // stays about 7.15.
  if (fitAspect > 0 && aspect < fitAspect) h *= fitAspect / aspect;
  return h;
}

float Camera::PixelsPerUnitAt(float size) const {
  return static_cast<float>(Screen::height()) / (2.0f * ViewHalfHeightAt(size));
}

float Camera::pixelsPerUnit() const { return PixelsPerUnitAt(orthographicSize); }

Vec2 Camera::viewSize() const {
  float k = pixelsPerUnit();
  return {static_cast<float>(Screen::width()) / k, static_cast<float>(Screen::height()) / k};
}

Affine2 Camera::worldToScreen() const {
  float k = pixelsPerUnit();
  Vec3 c = transform().position();
  Affine2 m;
  m.a = k;
  // The negative scale turns y up into y down; the offsets put the camera's position at the middle
  // of the screen.
  m.d = -k;
  m.tx = static_cast<float>(Screen::width()) * 0.5f - k * c.x;
  m.ty = static_cast<float>(Screen::height()) * 0.5f + k * c.y;
  return m;
}

Vec2 Camera::WorldToScreenPoint(Vec2 world) const { return worldToScreen().apply(world); }
Vec2 Camera::ScreenToWorldPoint(Vec2 screen) const { return worldToScreen().inverse().apply(screen); }

}  // namespace rb
