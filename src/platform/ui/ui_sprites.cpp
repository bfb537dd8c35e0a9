/*
 * Paints the built-in UI sprites and icons at run time into one 1024-pixel texture. Shapes are
 * signed distance functions, combined with Union and Subtract and turned into antialiased alpha by
 * Cover. The UiSprites constructor queues a shading function per cell with Atlas::Draw, which
 * hands back the cell's rectangle at once, so sprites can be set up before a pixel exists.
 * Atlas::Render then shades the cells in parallel, the texture is created from the result, and
 * only then do the sprites get their texture. The single instance is made on the first Get and
 * dropped by a process state reset, after which the next Get paints everything again.
 */
#include "platform/ui/ui_sprites.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <vector>

#include "platform/core/job_system.h"
#include "platform/core/process_state.h"

namespace eng::ui {
namespace {

// Signed distances in pixels (negative inside).
float Circle(vec2 p, float r) { return glm::length(p) - r; }
// The first term measures distance outside the rounded corner, the second the depth inside. With
// half 62 and r 40, the point (62, 0) gives q = (40, -22), so 40 + 0 - 40 = 0: exactly on the
// edge. The radius must not exceed either half size.
float RoundBox(vec2 p, vec2 half, float r) {
  vec2 q = glm::abs(p) - half + vec2(r);
  return glm::length(glm::max(q, vec2(0.f))) + std::min(std::max(q.x, q.y), 0.f) - r;
}
// A line with round ends: p is projected onto a-b, clamped to the ends, and r is half the
// thickness. The two ends must differ, or the projection divides by zero.
float Segment(vec2 p, vec2 a, vec2 b, float r) {
  vec2 pa = p - a, ba = b - a;
  float h = Clamp01(glm::dot(pa, ba) / glm::dot(ba, ba));
  return glm::length(pa - ba * h) - r;
}
// Keeps the smallest squared distance to an edge and takes one root at the end. The sign flips for
// every edge that a horizontal ray from p crosses, so an odd count means inside, whichever way the
// points wind. Needs at least one point and no two equal neighbours. Subtracting a number from the
// result grows the shape and rounds its corners by that much.
float Polygon(vec2 p, const std::vector<vec2>& v) {
  float d = glm::dot(p - v[0], p - v[0]);
  float s = 1.f;
  for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
    vec2 e = v[j] - v[i], w = p - v[i];
    vec2 b = w - e * Clamp01(glm::dot(w, e) / glm::dot(e, e));
    d = std::min(d, glm::dot(b, b));
    bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
  }
  return s * std::sqrt(d);
}
// Mirrors fold the plane until a single half of one point remains, so one edge test serves the
// whole star. The outer tips lie at r, one of them straight up, and the inner corners at r * rf:
// 54 and 0.46 put them at about 24.8.
float Star5(vec2 p, float r, float rf) {
  const vec2 k1(0.809016994375f, -0.587785252292f);
  const vec2 k2(-k1.x, k1.y);
  p.x = std::abs(p.x);
  p -= 2.f * std::max(glm::dot(k1, p), 0.f) * k1;
  p -= 2.f * std::max(glm::dot(k2, p), 0.f) * k2;
  p.x = std::abs(p.x);
  p.y -= r;
  vec2 ba = rf * vec2(-k1.y, k1.x) - vec2(0, 1);
  float h = std::clamp(glm::dot(p, ba) / glm::dot(ba, ba), 0.f, r);
  float side = p.y * ba.x - p.x * ba.y;
  return glm::length(p - ba * h) * (side < 0 ? -1.f : 1.f);
}
float Union(float a, float b) { return std::min(a, b); }
float Subtract(float a, float b) { return std::max(a, -b); }
// Turns the sample point clockwise, which makes the shape drawn with it appear turned
// counter-clockwise by the same angle.
vec2 Rotate(vec2 p, float degrees) {
  float a = glm::radians(degrees), c = std::cos(a), s = std::sin(a);
  return {p.x * c + p.y * s, -p.x * s + p.y * c};
}
// Coverage ramps over one pixel across the edge: distance -0.5 gives 1, 0 gives 0.5 and 0.5 gives
// 0. Distances must therefore be in atlas pixels, not in icon grid units.
float Cover(float d) { return Clamp01(0.5f - d); }
// Eases from 0 at e0 to 1 at e1 with flat ends; e0 and e1 must differ.
float Smooth(float e0, float e1, float x) {
  float t = Clamp01((x - e0) / (e1 - e0));
  return t * t * (3 - 2 * t);
}

// Icons are designed on a 128-unit grid centred on the origin.
float IconShape(const std::string& name, vec2 p) {
  // The order of the tests does not matter, but each name here also needs an entry in the
  // constructor's list to become an icon.
  if (name == "play") return Polygon(p, {{-28, -42}, {46, 0}, {-28, 42}}) - 6;
  if (name == "back")
    return Union(Segment(p, {-38, 0}, {40, 0}, 9),
                 Union(Segment(p, {-40, 0}, {-8, 32}, 9), Segment(p, {-40, 0}, {-8, -32}, 9)));
  if (name == "chevronLeft") return Union(Segment(p, {14, 38}, {-20, 0}, 11), Segment(p, {-20, 0}, {14, -38}, 11));
  if (name == "chevronRight") return Union(Segment(p, {-14, 38}, {20, 0}, 11), Segment(p, {20, 0}, {-14, -38}, 11));
  if (name == "caretDown") return Polygon(p, {{-32, 16}, {32, 16}, {0, -22}}) - 5;
  if (name == "close") return Union(Segment(p, {-32, -32}, {32, 32}, 10), Segment(p, {-32, 32}, {32, -32}, 10));
  if (name == "check") return Union(Segment(p, {-38, 4}, {-12, -26}, 11), Segment(p, {-12, -26}, {40, 30}, 11));
  if (name == "plus") return Union(Segment(p, {-38, 0}, {38, 0}, 11), Segment(p, {0, -38}, {0, 38}, 11));
  if (name == "minus") return Segment(p, {-38, 0}, {38, 0}, 11);
  if (name == "pause") return Union(RoundBox(p - vec2(-20, 0), {11, 40}, 5), RoundBox(p - vec2(20, 0), {11, 40}, 5));
  if (name == "star") return Star5(p, 54, 0.46f) - 3;
  if (name == "starOutline") return std::abs(Star5(p, 50, 0.46f) - 2) - 5;
  if (name == "settings") {
    float d = Circle(p, 36);
    // Eight teeth, 45 degrees apart, each the same box pushed 40 units out from the centre.
    for (int i = 0; i < 8; ++i) d = Union(d, RoundBox(Rotate(p, i * 45.f) - vec2(0, 40), {10, 14}, 3));
    return Subtract(d, Circle(p, 15));
  }
  if (name == "lock") {
    float body = RoundBox(p - vec2(0, -18), {38, 30}, 8);
    vec2 c(0, 14);
    // The upper half is an arc of radius 25 and the lower half two straight legs at x = -25 and
    // 25, so they meet at c.y. The legs end at -4, below the body's top edge at 12, which hides
    // their round ends.
    float shackle = p.y >= c.y ? std::abs(glm::length(p - c) - 25) - 8
                               : Union(Segment(p, {-25, -4}, {-25, c.y}, 8), Segment(p, {25, -4}, {25, c.y}, 8));
    float hole = Union(Circle(p - vec2(0, -12), 8), RoundBox(p - vec2(0, -26), {4, 10}, 2));
    return Subtract(Union(body, shackle), hole);
  }
  if (name == "home") {
    float roof = Polygon(p, {{-50, 2}, {50, 2}, {0, 48}}) - 3;
    float body = RoundBox(p - vec2(0, -20), {32, 26}, 3);
    float door = RoundBox(p - vec2(0, -32), {10, 16}, 2);
    return Subtract(Union(roof, body), door);
  }
  if (name == "cart") {
    float basket = Polygon(p, {{-36, 24}, {46, 24}, {36, -12}, {-26, -12}}) - 3;
    float inner = Polygon(p, {{-24, 14}, {32, 14}, {26, -2}, {-18, -2}});
    float handle = Segment(p, {-36, 24}, {-50, 40}, 6);
    float wheels = Union(Circle(p - vec2(-16, -30), 10), Circle(p - vec2(28, -30), 10));
    return Union(Union(Subtract(basket, inner), handle), wheels);
  }
  if (name == "wrench") {
    float handle = Segment(p, {-34, -34}, {14, 14}, 11);
    float head = Circle(p - vec2(24, 24), 24);
    float jaw = Union(Circle(p - vec2(36, 36), 12), RoundBox(Rotate(p - vec2(38, 38), 45), {8, 20}, 2));
    return Subtract(Union(handle, head), jaw);
  }
  if (name == "trophy") {
    float cup = RoundBox(p - vec2(0, 18), {30, 26}, 12);
    float handles = Union(std::abs(Circle(p - vec2(-32, 22), 14)) - 5, std::abs(Circle(p - vec2(32, 22), 14)) - 5);
    float stem = RoundBox(p - vec2(0, -18), {7, 14}, 2);
    float base = RoundBox(p - vec2(0, -38), {28, 7}, 3);
    return Union(Union(cup, handles), Union(stem, base));
  }
  if (name == "arrowUp")
    return Union(Segment(p, {0, -40}, {0, 34}, 10),
                 Union(Segment(p, {0, 38}, {-30, 8}, 10), Segment(p, {0, 38}, {30, 8}, 10)));
  if (name == "music") {
    float head = Circle(p - vec2(-14, -28), 17);
    float stem = Segment(p, {1, -28}, {1, 40}, 6);
    float flag = Segment(p, {1, 40}, {30, 20}, 7);
    return Union(Union(head, stem), flag);
  }
  if (name == "tractor") {
    float rear = Union(std::abs(Circle(p - vec2(-24, -16), 30)) - 7, Circle(p - vec2(-24, -16), 9));
    float front = Union(std::abs(Circle(p - vec2(36, -28), 17)) - 5, Circle(p - vec2(36, -28), 5));
    float hood = RoundBox(p - vec2(16, 2), {32, 13}, 4);
    float cabin = Subtract(RoundBox(p - vec2(-20, 30), {20, 24}, 4), RoundBox(p - vec2(-18, 34), {12, 14}, 2));
    float pipe = Segment(p, {34, 14}, {34, 40}, 4);
    return Union(Union(rear, front), Union(Union(hood, cabin), pipe));
  }
  if (name == "camera") {
    float body = RoundBox(p - vec2(0, -6), {46, 30}, 8);
    float top = RoundBox(p - vec2(-10, 28), {16, 8}, 3);
    float lens = std::abs(Circle(p - vec2(0, -6), 18)) - 5;
    // The cut-out has radius 23 and the lens ring covers 13 to 23. Their edges touch, so the
    // distance rises to 0 there and a thin seam shows between lens and body.
    return Union(Subtract(Union(body, top), Circle(p - vec2(0, -6), 23)), lens);
  }
  return Circle(p, 40);  // unknown name: a dot
}

// A packer and painter in one: cells are placed left to right in rows, and each row is as tall as
// its tallest cell. Draw only reserves space and stores work; the pixels stay transparent white
// until Render.
struct Atlas {
  int size;
  std::vector<uint8_t> rgba;  // bottom row first
  int x = 0, y = 0, rowH = 0;
  static constexpr int kPad = 6;  // keeps neighbours out of bilinear taps

  explicit Atlas(int s) : size(s), rgba(size_t(s) * s * 4, 0) {
    // Transparent texels carry white so filtering never darkens edges.
    for (size_t i = 0; i < rgba.size(); i += 4) rgba[i] = rgba[i + 1] = rgba[i + 2] = 255;
  }
  // A cell that would cross the right edge opens a new row. After the "circle" cell x is 1016, so
  // "ring", 128 wide, moves to x = 0 and y = 160 + 6 = 166. Height is not checked, so the cells
  // must fit by design; the present set ends at row 626.
  Rect Take(int w, int h) {
    if (x + w > size) {
      x = 0;
      y += rowH + kPad;
      rowH = 0;
    }
    Rect r{float(x), float(y), float(w), float(h)};
    x += w + kPad;
    rowH = std::max(rowH, h);
    return r;
  }
  // Queues a cell: `shade` gets the pixel centre relative to the cell centre
  // (y up) and returns a straight colour with coverage in alpha. It runs
  // later, in Render, so it must capture by value what does not outlive it.
  Rect Draw(int w, int h, std::function<vec4(vec2)> shade) {
    Rect r = Take(w, h);
    jobs.push_back(Job{r, std::move(shade)});
    return r;
  }
  // Draws every queued cell, rows spread over the job system's workers: the
  // atlas is made while the first scene starts, and a single core would take
  // a noticeable part of that.
  void Render() {
    // Work is split by row rather than by cell, so large cells spread over several workers. Each
    // row writes its own texels, so no locking is needed, but shading functions run concurrently
    // and must not change shared state.
    std::vector<std::pair<size_t, int>> rows;
    for (size_t j = 0; j < jobs.size(); ++j)
      for (int row = 0; row < int(jobs[j].rect.height); ++row) rows.emplace_back(j, row);
    JobSystem::ParallelFor(rows.size(), [&](size_t i) {
      const Job& job = jobs[rows[i].first];
      int cy = rows[i].second, w = int(job.rect.width), h = int(job.rect.height);
      uint8_t* px = rgba.data() + (size_t(job.rect.y + cy) * size + size_t(job.rect.x)) * 4;
      for (int cx = 0; cx < w; ++cx, px += 4) {
        // Samples sit at pixel centres: a 128-pixel cell runs from -63.5 to 63.5 on each axis.
        vec2 p(cx + 0.5f - w * 0.5f, cy + 0.5f - h * 0.5f);
        // Clamping comes before the conversion to bytes, so shading functions may overshoot 0..1
        // slightly.
        vec4 c = glm::clamp(job.shade(p), vec4(0.f), vec4(1.f));
        for (int k = 0; k < 4; ++k) px[k] = static_cast<uint8_t>(std::lround(c[k] * 255.f));
      }
    });
    jobs.clear();
  }

 private:
  struct Job {
    Rect rect;
    std::function<vec4(vec2)> shade;
  };
  std::vector<Job> jobs;
};

// The texture is left unset here, since the atlas texture does not exist until every cell is
// painted.
std::shared_ptr<Sprite> MakeSprite(std::string name, Rect rect, vec4 border, float ppu = 1.f) {
  auto s = std::make_shared<Sprite>();
  s->name = std::move(name);
  s->rect = rect;
  s->border = border;
  s->pixelsPerUnit = ppu;
  return s;
}

}  // namespace

namespace {
// The holder is a function static, so it is ready whenever it is first used, even during static
// initialisation.
std::unique_ptr<UiSprites>& Shared() {
  static std::unique_ptr<UiSprites> sprites;
  return sprites;
}
// The variable exists so that the registration runs at start-up. A reset destroys the instance, so
// a reference from Get must not be kept across it; sprites held by shared pointer live on.
[[maybe_unused]] const bool kResetRegistered = ProcessState::AddReset("UI sprites", [] { Shared().reset(); });
}  // namespace

UiSprites& UiSprites::Get() {
  if (!Shared()) Shared().reset(new UiSprites());  // the constructor is private
  return *Shared();
}

// An unknown name gives null here, unlike IconShape, which draws a dot.
std::shared_ptr<Sprite> UiSprites::Icon(std::string_view name) const {
  auto it = icons_.find(std::string(name));
  return it != icons_.end() ? it->second : nullptr;
}

UiSprites::UiSprites() {
  Atlas a(1024);
  std::vector<std::shared_ptr<Sprite>> all;
  // Every sprite must pass through here, because the list is what the final loop uses to hand out
  // the texture.
  auto add = [&](std::shared_ptr<Sprite> s) {
    all.push_back(s);
    return s;
  };

  {
    Rect r = a.Draw(8, 8, [](vec2) { return vec4(1.f); });
    // The inner texels only, so filtering never reaches the padding.
    white = add(MakeSprite("white", Rect{r.x + 2, r.y + 2, 4, 4}, vec4(0.f)));
  }
  // The shading functions below capture this by reference. That holds because Render runs before
  // the constructor returns.
  const float R = 40;  // corner radius of panels and buttons, pixels
  panel = add(MakeSprite("panel",
                         a.Draw(128, 128,
                                [&](vec2 p) {
                                  // The box stops 2 pixels short of the cell edge, leaving room
                                  // for the soft edge. Margin plus corner is 42 pixels, within the
                                  // 48-pixel border, so the curve lies wholly in the corner
                                  // pieces.
                                  float d = RoundBox(p, {62, 62}, R);
                                  float t = (p.y + 62) / 124;
                                  float v = 0.9f + 0.1f * t;
                                  float rim = Cover(std::abs(d + 2.5f) - 1.2f);
                                  v = v + (1.f - v) * rim;
                                  return vec4(v, v, v, Cover(d));
                                }),
                         vec4(48)));
  panelFlat = add(MakeSprite("panelFlat",
                             a.Draw(128, 128,
                                    [&](vec2 p) {
                                      return vec4(1, 1, 1, Cover(RoundBox(p, {62, 62}, R)));
                                    }),
                             vec4(48)));
  panelOutline =
      add(MakeSprite("panelOutline",
                     a.Draw(128, 128,
                            [&](vec2 p) {
                              // The band covers distances -6 to 0, a 6-pixel line lying wholly
                              // inside the box.
                              return vec4(1, 1, 1, Cover(std::abs(RoundBox(p, {60, 60}, R - 2) + 3.f) - 3.f));
                            }),
                     vec4(48)));
  button = add(MakeSprite("button",
                          a.Draw(160, 160,
                                 [&](vec2 p) {
                                   const float hh = 78, lip = 13;
                                   float d = RoundBox(p, {78, hh}, R + 4);
                                   float t = Clamp01((p.y + hh) / (2 * hh));
                                   float body = 0.8f + 0.2f * Smooth(0.1f, 1.f, t);
                                   // A bright line just under the top edge, a darker lip along the bottom.
                                   float top = Cover(std::abs(d + 4.f) - 1.5f) * Smooth(0.55f, 0.9f, t);
                                   body += (1.f - body) * top * 0.8f;
                                   // The lip is the lowest 13 pixels: below y = -66.5 the grey is
                                   // a flat 0.56, above -63.5 it is the body shade, with a short
                                   // blend between.
                                   float lipMix = Smooth(-hh + lip - 1.5f, -hh + lip + 1.5f, p.y);
                                   float v = 0.56f + (body - 0.56f) * lipMix;
                                   return vec4(v, v, v, Cover(d));
                                 }),
                          vec4(56)));
  shadow = add(MakeSprite("shadow",
                          a.Draw(160, 160,
                                 [&](vec2 p) {
                                   float d = RoundBox(p, {44, 44}, 30);
                                   // Fades from full at 18 pixels inside the box to nothing 30
                                   // pixels outside. Squaring makes it fall off sooner: halfway,
                                   // at d = 6, alpha is 0.25 instead of 0.5.
                                   float alpha = 1.f - Smooth(-18.f, 30.f, d);
                                   return vec4(0, 0, 0, alpha * alpha);
                                 }),
                          vec4(74)));
  pill = add(MakeSprite("pill",
                        a.Draw(128, 64,
                               [&](vec2 p) {
                                 return vec4(1, 1, 1, Cover(RoundBox(p, {62, 30}, 30)));
                               }),
                        vec4(31, 31, 31, 31)));
  circle = add(
      MakeSprite("circle", a.Draw(128, 128, [&](vec2 p) { return vec4(1, 1, 1, Cover(Circle(p, 62))); }), vec4(0.f)));
  ring = add(MakeSprite(
      "ring", a.Draw(128, 128, [&](vec2 p) { return vec4(1, 1, 1, Cover(std::abs(Circle(p, 54)) - 8)); }), vec4(0.f)));
  spinner = add(MakeSprite("spinner",
                           a.Draw(256, 256,
                                  [&](vec2 p) {
                                    const float Rr = 104, half = 13, sweep = 290;
                                    float ang = std::atan2(p.x, p.y) * 180.f / 3.14159265f;  // clockwise from the top
                                    if (ang < 0) ang += 360;
                                    auto at = [&](float deg) {
                                      float r = glm::radians(deg);
                                      return vec2(std::sin(r), std::cos(r)) * Rr;
                                    };
                                    // Inside the sweep the shape is a ring band; in the 70-degree
                                    // gap only the round caps at the two ends remain.
                                    float d = ang <= sweep
                                                  ? std::abs(glm::length(p) - Rr) - half
                                                  : std::min(glm::length(p - at(0)), glm::length(p - at(sweep))) - half;
                                    // Opacity climbs from 0.08 at the tail to 1 at the head. The
                                    // gap is split in the middle, 35 degrees past the head, so
                                    // each cap takes the opacity of the end it belongs to.
                                    float fade = ang <= sweep ? 0.08f + 0.92f * std::pow(ang / sweep, 1.6f)
                                                              : (ang - sweep < 35 ? 1.f : 0.08f);
                                    return vec4(1, 1, 1, Cover(d) * fade);
                                  }),
                           vec4(0.f)));
  vignette = add(MakeSprite("vignette",
                            a.Draw(256, 256,
                                   [&](vec2 p) {
                                     // The radius is about 1 at the middle of a side and 1.41 in a
                                     // corner, so the corners reach the full 0.85 while the
                                     // centre, up to 0.35, stays clear.
                                     float r = glm::length(p / vec2(128.f));
                                     return vec4(0, 0, 0, 0.85f * Smooth(0.35f, 1.25f, r));
                                   }),
                            vec4(0.f)));
  gradient = add(MakeSprite("gradient",
                            a.Draw(8, 256,
                                   [&](vec2 p) {
                                     float t = Clamp01((p.y + 128) / 256);
                                     return vec4(1, 1, 1, t);
                                   }),
                            vec4(0.f)));
  // Trim the gradient to its inner columns (no bleed from neighbours).
  gradient->rect = Rect{gradient->rect.x + 2, gradient->rect.y + 1, 4, gradient->rect.height - 2};

  const int iconPx = 96;
  // Grid units per atlas pixel, 128 / 96 = 1.33. Sample points are multiplied by it to reach the
  // icon grid, and distances divided by it to come back to pixels for Cover.
  const float scale = 128.f / iconPx;
  for (const char* name : {"play",   "back",   "chevronLeft", "chevronRight", "caretDown", "close", "check", "plus",
                           "minus",  "pause",  "star",        "starOutline",  "settings",  "lock",  "home",  "cart",
                           "wrench", "trophy", "arrowUp",     "music",        "tractor",   "camera"}) {
    std::string n = name;
    // The name is captured by value because n is gone by the time Render calls this.
    Rect r = a.Draw(iconPx, iconPx, [n, scale](vec2 p) {
      float d = IconShape(n, p * scale) / scale;
      return vec4(1, 1, 1, Cover(d));
    });
    icons_[n] = add(MakeSprite(n, r, vec4(0.f)));
  }
  {
    // The coin is the one coloured picture: gold face, darker rim, embossed star.
    Rect r = a.Draw(iconPx, iconPx, [&](vec2 p) {
      vec2 q = p * scale;
      float outer = Circle(q, 58), face = Circle(q, 47), line = std::abs(Circle(q, 40)) - 2.5f;
      float star = Star5(q - vec2(0, -2), 26, 0.48f);
      float t = Clamp01((q.y + 58) / 116);
      vec3 rim(0.72f, 0.45f, 0.06f);
      vec3 gold = glm::mix(vec3(0.93f, 0.62f, 0.1f), vec3(1.f, 0.9f, 0.42f), t);
      // Layers go from bottom to top: the rim colour everywhere, the gold face within radius 47, a
      // thin circle at 40, then the star. Alpha alone cuts the coin out at radius 58.
      vec3 c = glm::mix(rim, gold, Cover(face / scale));
      c = glm::mix(c, vec3(0.8f, 0.52f, 0.08f), Cover(line / scale) * 0.9f);
      c = glm::mix(c, vec3(0.82f, 0.54f, 0.08f), Cover(star / scale));
      return vec4(c, Cover(outer / scale));
    });
    icons_["coin"] = add(MakeSprite("coin", r, vec4(0.f)));
  }

  // Must come before the texture is created, since until now the cells are only queued and the
  // buffer holds transparent white.
  a.Render();
  atlas = Texture::Create(a.size, a.size, a.rgba.data());
  atlas->mipmaps = false;
  atlas->filterMode = FilterMode::Bilinear;
  atlas->wrapMode = TextureWrapMode::Clamp;
  for (auto& s : all) s->texture = atlas;
}

}  // namespace eng::ui
