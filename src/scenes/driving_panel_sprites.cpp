/*
 * Draws the driving panel's pictures in code instead of loading them, and hands them out as
 * sprites cut from one shared 1024 by 1024 texture. Shapes are signed distance functions; Cover
 * turns a distance into edge coverage and Paint stacks the covered layers into one colour. The
 * constructor, run by the first Get, reserves a cell in a Sheet for each picture and icon along
 * with the function that shades it. Sheet::Render then shades the cells on a few threads and
 * uploads the result. The order matters: cells are added before Render, and the sprites receive
 * their texture after it.
 */
#include "scenes/driving_panel_sprites.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/texture.h"
#include "platform/ui/image.h"

namespace game {

using eng::vec2;
using eng::vec3;
using eng::vec4;

namespace {

// --- signed distances (negative inside) ---------------------------------------

float Circle(vec2 p, float r) { return glm::length(p) - r; }
// A rounded box whose `half` already includes the corner radius, so r must not exceed the smaller
// half size. For p = (10, 0), half = {5, 11} and r = 3, q is (8, -8) and the result is 8 - 3 = 5,
// the gap to the edge at x = 5.
float Box(vec2 p, vec2 half, float r) {
  vec2 q = glm::abs(p) - half + vec2(r);
  return glm::length(glm::max(q, vec2(0.f))) + std::min(std::max(q.x, q.y), 0.f) - r;
}
// A line with round ends: h is the nearest place along a to b, clamped so that points past an end
// measure to that end. a and b must differ, since their squared distance is the divisor.
float Seg(vec2 p, vec2 a, vec2 b, float r) {
  vec2 pa = p - a, ba = b - a;
  float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.f, 1.f);
  return glm::length(pa - ba * h) - r;
}
// Distance to a polygon given in either winding order. d stays squared until the return, which
// saves a root per edge. v needs at least one point, and neighbouring points must differ because
// the edge length is a divisor.
float Poly(vec2 p, const std::vector<vec2>& v) {
  float d = glm::dot(p - v[0], p - v[0]);
  float s = 1.f;
  for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
    vec2 e = v[j] - v[i], w = p - v[i];
    vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.f, 1.f);
    d = std::min(d, glm::dot(b, b));
    // Counts edge crossings of a horizontal ray from p: an edge counts when it spans p.y and p
    // lies on the proper side of it, and each one flips the sign. With >= at one end and < at the
    // other, a corner level with p is not counted twice.
    bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
  }
  return s * std::sqrt(d);
}
// Union of two shapes; Cut below removes b from a. Both keep the outline right, but away from it
// the value may be only a bound on the true distance, so growing or outlining a combined shape can
// distort it.
float U(float a, float b) { return std::min(a, b); }
float Cut(float a, float b) { return std::max(a, -b); }
// Turns the sample point clockwise, so a shape drawn in the result appears turned
// counter-clockwise: Turn((0, 1), 90) gives (1, 0). A negative angle therefore leans the shape to
// the right.
vec2 Turn(vec2 p, float degrees) {
  float a = glm::radians(degrees), c = std::cos(a), s = std::sin(a);
  return {p.x * c + p.y * s, -p.x * s + p.y * c};
}
// Coverage of a distance given in pixels.
float Cover(float dPixels) { return std::clamp(0.5f - dPixels, 0.f, 1.f); }
float Smooth(float e0, float e1, float x) {
  float t = std::clamp((x - e0) / (e1 - e0), 0.f, 1.f);
  return t * t * (3 - 2 * t);
}
// Clockwise angle from straight up, degrees in (-180, 180].
float Bearing(vec2 p) { return glm::degrees(std::atan2(p.x, p.y)); }

// Layers painted bottom to top, premultiplied while they stack.
struct Paint {
  // Colour already multiplied by a, so c may only be read as a plain colour after the division in
  // Out.
  vec3 c{0.f};
  float a = 0;
  // Half-covering black and then half-covering white gives c = 0.5 and a = 0.5 + 0.5 * 0.5 = 0.75,
  // which Out turns into a grey of 0.67 at alpha 0.75.
  void Over(vec3 colour, float cover) {
    c = colour * cover + c * (1 - cover);
    a = cover + a * (1 - cover);
  }
  // Nearly empty pixels take the fallback colour, which avoids dividing by zero. Bilinear
  // filtering mixes such pixels into the edge, so the fallback should be close to the picture's
  // own colours.
  vec4 Out(vec3 fallback) const { return a > 1e-4f ? vec4(c / a, a) : vec4(fallback, 0.f); }
};

// --- icons: white shapes on a 128-unit grid centred on the origin -----------------

float IconShape(const std::string& n, vec2 p) {
  // Returns a distance in grid units, with y up and both axes running from -64 to 64. p is a copy,
  // so branches that serve a mirrored pair simply flip it and draw one shape.
  if (n == "horn") {
    // A trumpet: mouthpiece, tube, a flaring bell with a rim; sound to the right.
    float mouth = Box(p - vec2(-50, 0), {5, 11}, 3);
    float tube = Box(p - vec2(-30, 0), {17, 6}, 2);
    float bell = Poly(p, {{-14, -6}, {-14, 6}, {14, 30}, {14, -30}}) - 2;
    float rim = Box(p - vec2(16, 0), {4, 32}, 3);
    // Each wave is a ring 8 units thick, cut to a wedge that opens to the right from (18, 0). On
    // the axis they cover x = 36 to 44 and 50 to 58; the last term of the return keeps them right
    // of x = 28, clear of the rim.
    float wave1 = std::max(std::abs(Circle(p - vec2(18, 0), 22)) - 4, std::abs(p.y) - (p.x - 18) * 1.1f);
    float wave2 = std::max(std::abs(Circle(p - vec2(18, 0), 36)) - 4, std::abs(p.y) - (p.x - 18) * 1.1f);
    return U(U(U(mouth, tube), U(bell, rim)), std::max(U(wave1, wave2), 28 - p.x));
  }
  if (n == "lowBeam" || n == "highBeam") {
    float lens = Cut(Box(p - vec2(18, 0), {24, 32}, 24), -(p.x - 4));  // flat back on the left
    lens = U(lens, Seg(p, {4, -32}, {4, 32}, 5));
    // A huge distance means nothing drawn yet: the first union replaces it.
    float rays = 1e9f;
    // The low beam's rays slope down to the left, the one from y = 22 ending at y = 8; the high
    // beam's stay level.
    float drop = n == "lowBeam" ? 14.f : 0.f;
    for (float y : {22.f, 0.f, -22.f}) rays = U(rays, Seg(p, {-12, y}, {-46, y - drop}, 5));
    return U(lens, rays);
  }
  if (n == "indicatorLeft" || n == "indicatorRight") {
    if (n == "indicatorRight") p.x = -p.x;
    return Poly(p, {{-48, 0}, {-6, 40}, {-6, 16}, {44, 16}, {44, -16}, {-6, -16}, {-6, -40}}) - 3;
  }
  if (n == "hazard") {
    // Taking abs of a distance and subtracting makes an outline. Adding 5 first shifts it inwards,
    // so this band runs from 11 units inside the triangle to 1 outside, whereas the inner one is
    // centred on its edge.
    float outer = std::abs(Poly(p, {{0, 48}, {50, -38}, {-50, -38}}) + 5) - 6;
    float inner = std::abs(Poly(p, {{0, 16}, {20, -18}, {-20, -18}})) - 5;
    return U(outer, inner);
  }
  if (n == "power") {
    float ring = std::abs(Circle(p, 36)) - 8;
    // Opens the ring at the top for the bar: at y = 36 the wedge reaches about 26 units to each
    // side, while the bar takes 8.
    ring = Cut(ring, Poly(p, {{0, -4}, {-44, 64}, {44, 64}}));
    return U(ring, Seg(p, {0, 2}, {0, 48}, 8));
  }
  if (n == "handbrake") {
    float ring = std::abs(Circle(p, 34)) - 6;
    float stem = Seg(p, {-10, -20}, {-10, 22}, 6);
    // The right half of a ring around (-2, 10). The two short lines at y = 22 and y = -2 meet its
    // ends and join it to the stem, forming a P.
    float bowl = std::max(std::abs(Circle(p - vec2(-2, 10), 12)) - 6, -(p.x + 4));
    bowl = U(bowl, U(Seg(p, {-10, 22}, {-2, 22}, 6), Seg(p, {-10, -2}, {-2, -2}, 6)));
    // Of a larger ring only the parts beyond 38 units to the left and right remain, as brackets
    // around the circle.
    float brackets = std::max(std::abs(Circle(p, 52)) - 5, 38 - std::abs(p.x));
    return U(U(ring, U(stem, bowl)), brackets);
  }
  if (n == "modeWheel") {
    float rim = std::abs(Circle(p, 42)) - 8;
    float spokes = U(Seg(p, {0, 0}, {-40, -8}, 7), U(Seg(p, {0, 0}, {40, -8}, 7), Seg(p, {0, 0}, {0, -40}, 7)));
    return U(U(rim, spokes), Circle(p, 13));
  }
  if (n == "modeArrows" || n == "arrowLeft" || n == "arrowRight") {
    if (n == "arrowRight") p.x = -p.x;
    float left = Poly(p, {{-44, 0}, {-8, 32}, {-8, -32}}) - 5;
    if (n != "modeArrows") return Poly(p, {{-40, 0}, {26, 44}, {26, -44}}) - 8;
    return U(left, Poly(p, {{44, 0}, {8, 32}, {8, -32}}) - 5);
  }
  if (n == "modeTilt") {
    // Only the phone and its dot use the turned q; the arc and its arrow heads use p and so stay
    // upright.
    vec2 q = Turn(p - vec2(0, 8), -24);
    float phone = std::abs(Box(q, {20, 38}, 7)) - 5;
    float dot = Circle(q - vec2(0, -28), 4);
    // Keeps the bottom of a circle around (0, 22), below y = -26. It ends there at about x = -36
    // and 36, where the arrow heads sit.
    float arc = std::max(std::abs(Circle(p - vec2(0, 22), 60)) - 4, p.y + 26);
    arc = std::max(arc, std::abs(p.x) - 40);
    float headL = Poly(p, {{-48, -22}, {-30, -20}, {-44, -38}});
    float headR = Poly(p, {{48, -22}, {30, -20}, {44, -38}});
    return U(U(phone, dot), U(arc, U(headL, headR)));
  }
  if (n == "modeJoystick") {
    float base = Box(p - vec2(0, -36), {40, 10}, 6);
    float stick = Seg(p, {0, -28}, {0, 10}, 6);
    return U(base, U(stick, Circle(p - vec2(0, 24), 18)));
  }
  if (n == "speaker") {
    float box = Box(p - vec2(-32, 0), {11, 15}, 3);
    float cone = Poly(p, {{-22, 15}, {2, 38}, {2, -38}, {-22, -15}});
    float w1 = std::max(std::abs(Circle(p - vec2(2, 0), 22)) - 4, std::abs(p.y) - (p.x - 2));
    float w2 = std::max(std::abs(Circle(p - vec2(2, 0), 40)) - 4, std::abs(p.y) - (p.x - 2));
    return U(U(box, cone), std::max(U(w1, w2), 10 - p.x));
  }
  if (n == "leftDrive" || n == "rightDrive") {
    if (n == "rightDrive") p.x = -p.x;
    float axle = Seg(p, {-30, 0}, {30, 0}, 4);
    float driven = Box(p - vec2(-34, 0), {13, 32}, 5);
    float idle = std::abs(Box(p - vec2(34, 0), {11, 30}, 5)) - 4;
    float arrow = Poly(p, {{-34, 54}, {-50, 38}, {-18, 38}});
    return U(U(axle, driven), U(idle, arrow));
  }
  if (n == "reset") {
    float b = Bearing(p);
    float ring = std::abs(Circle(p, 34)) - 7;
    // Leaves a gap clockwise from just right of the top; the arrow head covers the end of the ring
    // at 10 degrees.
    if (b > 10 && b < 70) ring = 1e9f;
    float head = Poly(p, {{8, 52}, {30, 30}, {2, 20}});
    return U(ring, head);
  }
  if (n == "gearUp" || n == "gearDown") {
    if (n == "gearDown") p.y = -p.y;
    return U(Seg(p, {-32, -16}, {0, 18}, 11), Seg(p, {0, 18}, {32, -16}, 11));
  }
  if (n == "driveRear" || n == "driveFront" || n == "driveAll") {
    // The chassis from above, nose up; the driven wheels solid, the others outlined.
    float frame = U(Seg(p, {0, -34}, {0, 34}, 4), U(Seg(p, {-28, 34}, {28, 34}, 4), Seg(p, {-28, -34}, {28, -34}, 4)));
    // driveAll matches neither name, so both flags are true and all four wheels are solid.
    bool front = n != "driveRear", rear = n != "driveFront";
    float wheels = 1e9f;
    for (float sx : {-1.f, 1.f}) {
      float f = Box(p - vec2(sx * 38, 34), {10, 17}, 4), r = Box(p - vec2(sx * 38, -34), {12, 19}, 4);
      // The outline straddles the wheel's edge, so an undriven wheel reaches 3 units further out
      // than a solid one.
      wheels = U(wheels, front ? f : std::abs(f) - 3);
      wheels = U(wheels, rear ? r : std::abs(r) - 3);
    }
    return U(frame, wheels);
  }
  if (n == "gearAuto") {
    // A shift gate with the lever at D.
    float gate = std::abs(Box(p, {20, 46}, 14)) - 4;
    return U(gate, Circle(p - vec2(0, -22), 13));
  }
  if (n == "gearSemi")
    return U(U(Seg(p, {-26, 10}, {0, 38}, 8), Seg(p, {0, 38}, {26, 10}, 8)),
             U(Seg(p, {-26, -10}, {0, -38}, 8), Seg(p, {0, -38}, {26, -10}, 8)));
  if (n == "gearManual") {
    // The H pattern with a knob.
    float h = U(Seg(p, {-30, -36}, {-30, 36}, 6), U(Seg(p, {30, -36}, {30, 36}, 6), Seg(p, {-30, 0}, {30, 0}, 6)));
    h = U(h, Seg(p, {0, -36}, {0, 36}, 6));
    return U(h, Circle(p - vec2(30, 36), 13));
  }
  if (n == "throttlePedal") {
    float plate = std::abs(Box(Turn(p, -12), {22, 40}, 8)) - 6;
    return U(plate, U(Seg(Turn(p, -12), {-10, 12}, {10, 12}, 4), Seg(Turn(p, -12), {-10, -8}, {10, -8}, 4)));
  }
  if (n == "throttleGradual") {
    float ramp = Poly(p, {{-46, -38}, {46, -38}, {46, 36}});
    return Cut(ramp, Poly(p, {{-22, -30}, {38, -30}, {38, 18}}));
  }
  // A name without a branch above gets a plain disc, so a misspelt name shows up as a dot rather
  // than an error.
  return Circle(p, 40);
}

// The constructor makes one icon per entry, and Icon finds only these names. A new entry needs a
// matching branch in IconShape and room in the sheet.
const char* const kIconNames[] = {
    "horn",       "lowBeam",   "highBeam",   "indicatorLeft", "indicatorRight", "hazard",        "power",
    "handbrake",  "modeWheel", "modeArrows", "modeTilt",      "modeJoystick",   "speaker",       "leftDrive",
    "rightDrive", "reset",     "gearUp",     "gearDown",      "arrowLeft",      "arrowRight",    "driveRear",
    "driveFront", "driveAll",  "gearAuto",   "gearSemi",      "gearManual",     "throttlePedal", "throttleGradual"};

// --- coloured pictures ---------------------------------------------------------

// A leather rim with a tube shading, an orange top marker and stitching;
// three brushed spokes; a dark hub with a bevelled ring and a gold emblem.
vec4 SteeringWheel(vec2 px, float half) {
  // Everything below is in units of R, with 1 at the wheel's outer limit; dividing by `pixel`
  // turns a distance back into pixels for Cover. The 3 pixels left over leave room for the
  // outline's soft edge.
  const float R = half - 3.f;
  vec2 u = px / R;
  float r = glm::length(u), ang = Bearing(u);
  const float pixel = 1.f / R;
  const vec3 light = glm::normalize(vec3(-0.45f, 0.7f, 0.6f));

  // The rim covers radii 0.77 to 0.98.
  float rimD = std::abs(r - 0.875f) - 0.105f;
  float spokes = 1e9f;
  // Bearings clockwise from the top: left, right and straight down. The spokes run from 0.2 to
  // 0.8, under both hub and rim, so no gap shows; hub and rim are painted later to hide the ends.
  for (float a : {-102.f, 102.f, 180.f}) {
    vec2 dir(std::sin(glm::radians(a)), std::cos(glm::radians(a)));
    spokes = U(spokes, Seg(u, dir * 0.2f, dir * 0.8f, a == 180.f ? 0.085f : 0.075f));
  }
  float hub = Circle(u, 0.31f);
  float all = U(rimD, U(spokes, hub));

  Paint out;
  out.Over(vec3(0.f), 0.5f * Cover((all - 0.018f) / pixel));  // a dark outline reads over any sky
  // Cover is 0 from half a pixel outside a shape, so skipping the layer beyond one pixel saves
  // work without changing the picture.
  if (spokes < pixel) {
    float bevel = 1.f - Smooth(0.f, 0.035f, -spokes);
    float v = 0.42f + 0.18f * (u.y + 1.f) * 0.5f + 0.25f * bevel;
    v += 0.03f * std::sin((u.x * 0.7f + u.y) * 160.f);  // brushed grain
    out.Over(vec3(v * 0.96f, v, v * 1.04f), Cover(spokes / pixel));
  }
  if (hub < pixel) {
    float v = 0.13f + 0.08f * (u.y + 0.3f);
    vec3 c(v, v, v * 1.08f);
    float bevel = std::abs(r - 0.29f) - 0.02f;
    c = glm::mix(c, vec3(0.62f, 0.63f, 0.66f) * (0.7f + 0.4f * u.y / 0.3f), Cover(bevel / pixel));
    float emblem = std::abs(r - 0.12f) - 0.022f;
    c = glm::mix(c, vec3(0.92f, 0.7f, 0.22f), Cover(emblem / pixel));
    c = glm::mix(c, vec3(0.92f, 0.7f, 0.22f), Cover(Circle(u, 0.045f) / pixel));
    out.Over(c, Cover(hub / pixel));
  }
  if (rimD < pixel) {
    // Position across the rim, -1 at the inner edge and 1 at the outer. The normal below leans
    // along the radius by t, which shades the flat band as a round tube: it faces the viewer at r
    // = 0.875 and points fully outwards at r = 0.98.
    float t = std::clamp((r - 0.875f) / 0.105f, -1.f, 1.f);
    vec2 radial = r > 1e-6f ? u / r : vec2(0.f, 1.f);
    vec3 n = glm::normalize(vec3(radial * t, std::sqrt(std::max(0.f, 1.f - t * t))));
    float diff = std::max(glm::dot(n, light), 0.f);
    float specular = std::pow(diff, 28.f);
    bool marker = std::abs(ang) < 7.f;
    vec3 base = marker ? vec3(0.95f, 0.55f, 0.08f) : vec3(0.09f, 0.09f, 0.1f);
    // Finger grips along the inside of the rim.
    if (!marker && t < -0.35f) base *= 0.8f + 0.35f * (0.5f + 0.5f * std::sin(glm::radians(ang) * 40.f));
    vec3 c = base * (0.55f + 0.9f * diff) + vec3(0.55f) * specular;
    // Stitches lie on a thin line at t = 0.55 to 0.69, 150 to a full turn. Whole numbers here and
    // in the grips make the pattern meet without a seam at the bottom, where the bearing jumps
    // from 180 to -180.
    if (!marker && std::abs(t - 0.62f) < 0.07f && std::sin(glm::radians(ang) * 150.f) > 0.2f) c = vec3(0.38f);
    out.Over(c, Cover(rimD / pixel));
  }
  return out.Out(vec3(0.1f));
}

// Dial: a dark face, a metal bezel and ticks for 0..200 in steps of 10,
// one degree per unit from -100 degrees (0) to +100 degrees (200).
vec4 Dial(vec2 px, float half) {
  const float R = half - 2.f;
  vec2 u = px / R;
  float r = glm::length(u), ang = Bearing(u);
  const float pixel = 1.f / R;
  Paint out;
  float face = Circle(u, 0.97f);
  vec3 faceC = glm::mix(vec3(0.11f, 0.12f, 0.15f), vec3(0.035f, 0.04f, 0.05f), std::clamp(r, 0.f, 1.f));
  out.Over(faceC, 0.9f * Cover(face / pixel));
  // The scale's band: light, turning red from 160.
  if (ang >= -100.5f && ang <= 100.5f) {
    float band = std::abs(r - 0.895f) - 0.012f;
    vec3 bc = ang > 60.f ? vec3(0.9f, 0.15f, 0.1f) : vec3(0.75f, 0.78f, 0.82f);
    out.Over(bc, Cover(band / pixel));
    // Each pixel tests only its nearest tick. At 33 degrees k is lround(13.3) = 13, a minor tick
    // at 30 degrees; `across` is then the arc length of the remaining 3 degrees, about 0.044 at r
    // = 0.85, well outside the tick's 0.008.
    int k = std::clamp(static_cast<int>(std::lround((ang + 100.f) / 10.f)), 0, 20);
    float tickAng = -100.f + k * 10.f;
    float across = r * glm::radians(std::abs(ang - tickAng));
    bool major = k % 2 == 0;
    float inner = major ? 0.72f : 0.8f, width = major ? 0.014f : 0.008f;
    // The largest of three limits: the sides, the inner end and the outer end at 0.885, just
    // inside the band.
    float d = std::max(across - width, std::max(inner - r, r - 0.885f));
    vec3 tc = k >= 16 ? vec3(1.f, 0.25f, 0.18f) : (major ? vec3(0.97f) : vec3(0.62f));
    out.Over(tc, Cover(d / pixel));
  }
  // Painted after the face and scale so that it covers the face's edge at 0.97.
  float bezel = std::abs(r - 0.965f) - 0.035f;
  float v = 0.32f + 0.38f * (u.y + 1.f) * 0.5f;
  out.Over(vec3(v, v, v * 1.05f), Cover(bezel / pixel));
  out.Over(vec3(0.9f), 0.35f * Cover((std::abs(r - 0.93f) - 0.004f) / pixel));
  // A faint glass reflection over the top half.
  if (face < 0) out.Over(vec3(1.f), 0.05f * Smooth(0.f, 0.9f, u.y) * (1.f - Smooth(0.7f, 0.97f, r)));
  return out.Out(vec3(0.05f));
}

// The needle points up from its pivot, 36 pixels above the bottom edge.
vec4 Needle(vec2 px, float w, float h) {
  // With h = 176 the pivot is at px.y = -52 and the tip 136 pixels above it, which leaves 4 pixels
  // free at the top. Whatever rotates the sprite must turn it about this pivot, not the centre.
  vec2 p = px + vec2(0.f, h * 0.5f - 36.f);  // origin at the pivot
  float len = h - 40.f;
  float body = Poly(p, {{-7, 0}, {-2.2f, len}, {2.2f, len}, {7, 0}, {4, -30}, {-4, -30}});
  Paint out;
  out.Over(vec3(0.f), 0.45f * Cover(body - 1.5f));
  vec3 c = glm::mix(vec3(0.95f, 0.2f, 0.08f), vec3(1.f, 0.55f, 0.3f), Cover(std::abs(p.x) - 1.2f));
  out.Over(c, Cover(body));
  (void)w;
  return out.Out(vec3(0.95f, 0.2f, 0.08f));
}

// Here, and in the round pictures below, distances are in units of R and multiplied by R to give
// Cover its pixels.
vec4 NeedleCap(vec2 px, float half) {
  float R = half - 2.f;
  vec2 u = px / R;
  Paint out;
  float v = 0.18f + 0.25f * (u.y + 1.f) * 0.5f;
  out.Over(vec3(v), Cover((glm::length(u) - 1.f) * R));
  out.Over(vec3(0.7f), Cover((std::abs(glm::length(u) - 0.85f) - 0.08f) * R));
  return out.Out(vec3(0.2f));
}

// A metal pedal plate with rubber grip bars; the gas pedal is tall and
// narrow, the brake wide.
vec4 Pedal(vec2 px, float w, float h) {
  vec2 halfSize(w * 0.5f - 4.f, h * 0.5f - 4.f);
  float plate = Box(px, halfSize, 22.f);
  Paint out;
  out.Over(vec3(0.f), 0.5f * Cover(Box(px - vec2(0, -4), halfSize, 22.f) - 3.f));  // shadow
  float t = std::clamp((px.y + halfSize.y) / (2 * halfSize.y), 0.f, 1.f);
  float v = 0.5f + 0.25f * t;
  // 1 at the plate's edge, fading to 0 eight pixels inside, for a bright border.
  float rim = 1.f - Smooth(0.f, 8.f, -plate);
  vec3 metal = vec3(v * 0.97f, v, v * 1.04f) + vec3(0.2f) * rim;
  out.Over(metal, Cover(plate));
  float pitch = 30.f;
  // Repeats one bar every 30 pixels, with yy the offset from the nearest bar's centre, -15 to 15.
  // fmod keeps the sign of its input, so 1000 pitches are added to keep it positive: px.y = 40
  // gives 30055 mod 30 = 25, and yy = 10.
  float yy = std::fmod(px.y + 1000.f * pitch + pitch * 0.5f, pitch) - pitch * 0.5f;
  float bar = Box(vec2(px.x, yy), {halfSize.x - 20.f, 7.f}, 6.f);
  if (std::abs(px.y) < halfSize.y - 24.f) {
    out.Over(vec3(0.12f, 0.12f, 0.13f), Cover(bar));
    out.Over(vec3(0.32f), 0.8f * Cover(std::abs(bar + 5.f) - 1.f) * (yy > 0 ? 1.f : 0.f));
  }
  return out.Out(vec3(0.6f));
}

vec4 JoystickBase(vec2 px, float half) {
  float R = half - 2.f;
  vec2 u = px / R;
  float r = glm::length(u);
  Paint out;
  out.Over(vec3(0.06f, 0.07f, 0.09f), 0.55f * Cover((r - 0.98f) * R));
  out.Over(vec3(1.f), 0.55f * Cover((std::abs(r - 0.93f) - 0.03f) * R));
  for (float a : {0.f, 90.f, 180.f, 270.f}) {
    vec2 q = Turn(u, a);
    // Poly works in pixels here, so its result goes to Cover unscaled. Turning the point by
    // quarter turns repeats the one arrow on all four sides.
    float tri = Poly(q * R, {{0, 0.84f * R}, {0.09f * R, 0.72f * R}, {-0.09f * R, 0.72f * R}});
    out.Over(vec3(1.f), 0.6f * Cover(tri));
  }
  return out.Out(vec3(0.1f));
}

vec4 JoystickKnob(vec2 px, float half) {
  float R = half - 3.f;
  vec2 u = px / R;
  float r = glm::length(u);
  Paint out;
  out.Over(vec3(0.f), 0.45f * Cover((glm::length(u - vec2(0, -0.05f)) - 1.f) * R));
  // The normal of a half sphere, of length 1 while r is at most 1. Further out it is not, but the
  // knob ends at 0.94, so those values are not seen.
  vec3 n(u, std::sqrt(std::max(0.f, 1.f - r * r)));
  float diff = std::max(glm::dot(n, glm::normalize(vec3(-0.4f, 0.6f, 0.7f))), 0.f);
  vec3 c = vec3(0.3f, 0.32f, 0.36f) * (0.5f + 0.8f * diff) + vec3(0.5f) * std::pow(diff, 30.f);
  out.Over(c, Cover((r - 0.94f) * R));
  out.Over(vec3(0.75f), 0.6f * Cover((std::abs(r - 0.55f) - 0.03f) * R));
  return out.Out(vec3(0.3f));
}

// A round button face, white (tinted by the Image colour): lighter at the
// top, a darker lip at the bottom edge.
vec4 RoundButton(vec2 px, float half) {
  float R = half - 2.f;
  vec2 u = px / R;
  float r = glm::length(u);
  float v = 0.82f + 0.18f * Smooth(-0.6f, 0.9f, u.y);
  // The product limits the darkening to pixels that are both near the edge and in the lower part;
  // `edge` does the same for a highlight at the top, moving v up to 60% of the way to white.
  float lip = Smooth(0.86f, 0.98f, r) * Smooth(0.2f, -0.6f, u.y);
  v *= 1.f - 0.3f * lip;
  float edge = Smooth(0.9f, 0.96f, r) * Smooth(-0.2f, 0.7f, u.y);
  v += (1.f - v) * 0.6f * edge;
  // Colour is set even where alpha is 0, so filtering at the edge brings in no dark fringe.
  return vec4(v, v, v, Cover((r - 0.985f) * R));
}

vec4 GaugeRing(vec2 px, float half) {
  float R = half - 2.f;
  float r = glm::length(px) / R;
  return vec4(1, 1, 1, Cover((std::abs(r - 0.9f) - 0.08f) * R));
}

// --- the texture -------------------------------------------------------------

class Sheet {
 public:
  // Starts fully transparent, so the gaps between cells stay empty.
  explicit Sheet(int size) : size_(size), rgba_(size_t(size) * size * 4, 0) {}
  // Places cells left to right in rows and only records the shading for Render. After the first
  // three pictures x_ is 1020, so the 144 wide gas pedal starts a new row at y = 448 + 4 = 452. w
  // must fit size_, and the caller keeps the total height within it: the present cells end at 992
  // of 1024, with places for three more icons in the last row.
  eng::Rect Add(int w, int h, std::function<vec4(vec2)> shade) {
    if (x_ + w > size_) {
      x_ = 0;
      y_ += rowH_ + kPad;
      rowH_ = 0;
    }
    eng::Rect r{float(x_), float(y_), float(w), float(h)};
    x_ += w + kPad;
    rowH_ = std::max(rowH_, h);
    jobs_.push_back({r, std::move(shade)});
    return r;
  }
  // Shades every cell, rows shared between a few threads: this runs while
  // the first driving scene builds, once per run.
  std::shared_ptr<eng::Texture> Render() {
    // One work item per pixel row, as pairs of job and row, so costly pictures spread over the
    // threads.
    std::vector<std::pair<size_t, int>> rows;
    for (size_t j = 0; j < jobs_.size(); ++j)
      for (int y = 0; y < int(jobs_[j].rect.height); ++y) rows.emplace_back(j, y);
    std::atomic<size_t> next{0};
    auto work = [&] {
      // fetch_add gives each row to exactly one worker, so no two write the same bytes. Shading
      // functions do run at the same time, so they must not change shared state.
      for (size_t i; (i = next.fetch_add(1)) < rows.size();) {
        const Job& job = jobs_[rows[i].first];
        int cy = rows[i].second, w = int(job.rect.width), h = int(job.rect.height);
        uint8_t* px = rgba_.data() + (size_t(job.rect.y + cy) * size_ + size_t(job.rect.x)) * 4;
        for (int cx = 0; cx < w; ++cx, px += 4) {
          // Samples pixel centres with the origin in the middle of the cell: a 96 wide cell gives
          // -47.5 to 47.5. The first row has the lowest y, so the picture's bottom is stored
          // first. Clamping matters because highlights can pass 1, which would not fit a byte.
          vec4 c = glm::clamp(job.shade(vec2(cx + 0.5f - w * 0.5f, cy + 0.5f - h * 0.5f)), vec4(0.f), vec4(1.f));
          for (int k = 0; k < 4; ++k) px[k] = static_cast<uint8_t>(std::lround(c[k] * 255.f));
        }
      }
    };
    // hardware_concurrency may return 0 when unknown. The calling thread is one of the workers,
    // hence the loop from 1.
    unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
    std::vector<std::thread> pool;
    for (unsigned t = 1; t < threads; ++t) pool.emplace_back(work);
    work();
    // All rows must be finished before the pixels are uploaded.
    for (auto& t : pool) t.join();
    auto tex = eng::Texture::Create(size_, size_, rgba_.data());
    tex->mipmaps = false;
    tex->filterMode = eng::FilterMode::Bilinear;
    tex->wrapMode = eng::TextureWrapMode::Clamp;
    return tex;
  }

 private:
  // Empty pixels between cells, so bilinear sampling at a cell's border does not pick up its
  // neighbour.
  static constexpr int kPad = 4;
  struct Job {
    eng::Rect rect;
    std::function<vec4(vec2)> shade;
  };
  // x_ and y_ mark the next free place; rowH_ is the tallest cell in the current row and sets
  // where the next one starts.
  int size_, x_ = 0, y_ = 0, rowH_ = 0;
  std::vector<uint8_t> rgba_;
  std::vector<Job> jobs_;
};

// The texture stays unset, since it does not exist until Render; the constructor fills it in.
std::shared_ptr<eng::ui::Sprite> MakeSprite(const char* name, eng::Rect rect) {
  auto s = std::make_shared<eng::ui::Sprite>();
  s->name = name;
  s->rect = rect;
  return s;
}

}  // namespace

struct DrivingPanelSprites::Icons {
  // The transparent comparator lets Icon look up a string_view without building a string.
  std::map<std::string, std::shared_ptr<eng::ui::Sprite>, std::less<>> byName;
};

// Built on the first call, which therefore bears the whole drawing cost. The language makes this
// safe for simultaneous first calls: the others wait.
const DrivingPanelSprites& DrivingPanelSprites::Get() {
  static DrivingPanelSprites sprites;
  return sprites;
}

// Null for an unknown name. The pictures kept as members, such as the dial, are not found here.
std::shared_ptr<eng::ui::Sprite> DrivingPanelSprites::Icon(std::string_view name) const {
  auto it = icons_->byName.find(name);
  return it != icons_->byName.end() ? it->second : nullptr;
}

DrivingPanelSprites::DrivingPanelSprites() : icons_(std::make_shared<Icons>()) {
  Sheet sheet(1024);
  std::vector<std::shared_ptr<eng::ui::Sprite>> all;
  // `all` holds the same sprite objects as the members and the icon map, so setting the texture
  // through it at the end reaches them too.
  auto add = [&](const char* name, int w, int h, std::function<vec4(vec2)> shade) {
    all.push_back(MakeSprite(name, sheet.Add(w, h, std::move(shade))));
    return all.back();
  };
  // The numbers inside each lambda must match its cell: 224 is half of 448.
  steeringWheel = add("steeringWheel", 448, 448, [](vec2 p) { return SteeringWheel(p, 224.f); });
  dial = add("dial", 384, 384, [](vec2 p) { return Dial(p, 192.f); });
  joystickBase = add("joystickBase", 176, 176, [](vec2 p) { return JoystickBase(p, 88.f); });
  gasPedal = add("gasPedal", 144, 240, [](vec2 p) { return Pedal(p, 144.f, 240.f); });
  brakePedal = add("brakePedal", 208, 176, [](vec2 p) { return Pedal(p, 208.f, 176.f); });
  needle = add("needle", 32, 176, [](vec2 p) { return Needle(p, 32.f, 176.f); });
  needleCap = add("needleCap", 56, 56, [](vec2 p) { return NeedleCap(p, 28.f); });
  joystickKnob = add("joystickKnob", 112, 112, [](vec2 p) { return JoystickKnob(p, 56.f); });
  roundButton = add("roundButton", 128, 128, [](vec2 p) { return RoundButton(p, 64.f); });
  gaugeRing = add("gaugeRing", 160, 160, [](vec2 p) { return GaugeRing(p, 80.f); });
  const int iconPx = 96;
  // Grid units per pixel, 1.33. The point is multiplied by it to reach the icon grid and the
  // distance divided by it to return to pixels, so edges stay one pixel soft whatever iconPx is.
  const float scale = 128.f / iconPx;
  for (const char* name : kIconNames) {
    // The lambda copies n because it runs in Render, after this loop's variable is gone.
    std::string n = name;
    auto s =
        add(name, iconPx, iconPx, [n, scale](vec2 p) { return vec4(1, 1, 1, Cover(IconShape(n, p * scale) / scale)); });
    icons_->byName[n] = s;
  }
  std::shared_ptr<eng::Texture> tex = sheet.Render();
  for (auto& s : all) s->texture = tex;
}

}  // namespace game
