// Small value types of the engine: 2D/3D vectors, colours, a 2D affine matrix and the usual helpers.
// The game is top-down: x right, y up, z is depth (kept at 0 for world objects). Rotations are degrees
// about the depth axis, counter-clockwise.
#pragma once

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Str.h"

namespace rb {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kRad2Deg = 57.29578f;
constexpr float kDeg2Rad = kPi / 180.0f;

// A plain value: the arithmetic operators return new vectors, and only the compound ones change
// the vector itself.
struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  Vec2& operator+=(Vec2 o) {
    x += o.x;
    y += o.y;
    return *this;
  }
  Vec2& operator-=(Vec2 o) {
    x -= o.x;
    y -= o.y;
    return *this;
  }
  Vec2& operator*=(float s) {
    x *= s;
    y *= s;
    return *this;
  }
  // Exact comparison of the floats, with no tolerance for rounding.
  constexpr bool operator==(const Vec2&) const = default;
  float magnitude() const { return std::sqrt(x * x + y * y); }
  // Saves the square root when lengths are only compared; compare it with a squared limit.
  constexpr float sqrMagnitude() const { return x * x + y * y; }
  // Unit vector, or zero for a (near) zero vector.
  Vec2 normalized() const {
    float m = magnitude();
    return m > 1e-5f ? Vec2{x / m, y / m} : Vec2{};
  }
  static constexpr float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
  static float Distance(Vec2 a, Vec2 b) { return (a - b).magnitude(); }
  // t is not clamped, unlike in Mathf::Lerp: 1.5 goes half the distance beyond b.
  static Vec2 Lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
  // Steps at most maxDelta along the straight line and lands exactly on the target. From (0, 0) to
  // (3, 4) with maxDelta 2, m is 5 and the result is (1.2, 1.6).
  static Vec2 MoveTowards(Vec2 cur, Vec2 target, float maxDelta) {
    Vec2 d = target - cur;
    float m = d.magnitude();
    // The zero test matters for a negative maxDelta, where the first test does not catch m == 0
    // and the division below would give NaN.
    if (m <= maxDelta || m == 0.0f) return target;
    return cur + d / m * maxDelta;
  }
  // Appended piece by piece: g++ 12 warns falsely (-Wrestrict) on a literal + std::string&&.
  std::string ToString() const {
    std::string s(1, '(');
    s.append(Fixed2(x)).append(", ").append(Fixed2(y)).push_back(')');
    return s;
  }
  static std::string Fixed2(float v);
};
inline constexpr Vec2 operator*(float s, Vec2 v) { return v * s; }

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  constexpr Vec3(Vec2 v) : x(v.x), y(v.y), z(0) {}  // NOLINT: implicit like the design's 2D/3D mixing
  // Explicit because it drops z, while the conversion from Vec2 loses nothing.
  constexpr explicit operator Vec2() const { return {x, y}; }
  constexpr Vec2 xy() const { return {x, y}; }
  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator-() const { return {-x, -y, -z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vec3& operator+=(Vec3 o) {
    x += o.x;
    y += o.y;
    z += o.z;
    return *this;
  }
  Vec3& operator-=(Vec3 o) {
    x -= o.x;
    y -= o.y;
    z -= o.z;
    return *this;
  }
  constexpr bool operator==(const Vec3&) const = default;
  float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
  static Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
  static float Distance(Vec3 a, Vec3 b) { return (a - b).magnitude(); }
  std::string ToString() const {
    std::string s(1, '(');
    s.append(Vec2::Fixed2(x)).append(", ").append(Vec2::Fixed2(y)).append(", ").append(Vec2::Fixed2(z));
    s.push_back(')');
    return s;
  }
};
inline constexpr Vec3 operator*(float s, Vec3 v) { return v * s; }

// Channels run from 0 to 1 for ordinary colours, but nothing here clamps them. The default is
// opaque white.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  constexpr bool operator==(const Color&) const = default;
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Red() { return {1, 0, 0, 1}; }
  static constexpr Color Yellow() { return {1, 0.92f, 0.016f, 1}; }  // the engine's stock yellow
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  // Blends alpha like the other channels; t outside [0, 1] extrapolates.
  static Color Lerp(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
  }
  // "#rrggbb" or "#rrggbbaa"; anything else gives white.
  static Color FromHex(std::string_view hex);
  std::string ToString() const;
};

namespace Mathf {
// The upper bound is applied last, so hi wins if lo is greater than hi.
inline float Clamp(float v, float lo, float hi) { return std::min(std::max(v, lo), hi); }
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// Never overshoots for a maxDelta of 0 or more: from 1 to 10 in steps of 4 it gives 5, 9, then 10.
inline float MoveTowards(float cur, float target, float maxDelta) {
  if (std::fabs(target - cur) <= maxDelta) return target;
  return cur + (target > cur ? maxDelta : -maxDelta);
}
// Smallest signed difference between two angles in degrees, in (-180, 180].
inline float DeltaAngle(float from, float to) {
  // fmod keeps the sign of its first argument, so d lies between -360 and 360 and one correction
  // is enough. From 350 to 10, d is -340 and becomes 20; a difference of -180 becomes 180.
  float d = std::fmod(to - from, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  if (d <= -180.0f) d += 360.0f;
  return d;
}
// Turns the shorter way round. The result is not wrapped: from 358 towards 10 with maxDelta 5, d
// is 12 and the answer is 363.
inline float MoveTowardsAngle(float cur, float target, float maxDelta) {
  float d = DeltaAngle(cur, target);
  if (std::fabs(d) <= maxDelta) return target;
  return cur + (d > 0 ? maxDelta : -maxDelta);
}
// Wraps t into the range from 0 up to length, for negative t too, because floor rounds down:
// Repeat(-1, 3) is -1 + 3 = 2. The length must not be 0.
inline float Repeat(float t, float length) { return t - std::floor(t / length) * length; }
}  // namespace Mathf

// 2D affine transform (rotation, non-uniform scale, translation) as a 2x3 matrix.
struct Affine2 {
  // The defaults form the identity. (a, b) is where the x axis goes and (c, d) where the y axis
  // goes.
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;  // x' = a*x + c*y + tx ; y' = b*x + d*y + ty
  // Scales first, then rotates, then translates. With t (5, 0), 90 degrees and s (2, 1), the point
  // (1, 0) goes to (2, 0), then (0, 2), then (5, 2).
  static Affine2 TRS(Vec2 t, float degrees, Vec2 s) {
    float r = degrees * kDeg2Rad, cs = std::cos(r), sn = std::sin(r);
    return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y};
  }
  // The product applies o first and this matrix second, so a parent's transform stands on the left
  // of its child's.
  Affine2 operator*(const Affine2& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  // Leaves out the translation, as suits directions and offsets rather than positions.
  Vec2 applyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
  Affine2 inverse() const {
    float det = a * d - b * c;
    // A scale of 0 on either axis cannot be undone; the identity is returned instead of dividing
    // by (nearly) zero.
    if (std::fabs(det) < 1e-12f) return {};
    float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    // The translation is undone through the inverted 2x2 part. For scale 2 and tx 6, ia is 0.5 and
    // the new tx is -3, so 8 maps back to 1.
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
  }
};

}  // namespace rb
