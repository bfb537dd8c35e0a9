/*
 * Makes the pictures for the part cards. Add queues recipes with the places their pictures go;
 * RenderAll has Photograph stage copies on a grid and render each batch into one sheet, then
 * writes the results to those places and empties the queue. If that is not possible, a pictogram
 * that DrawIcon computes from distance shapes serves every part. The target pointers passed to Add
 * must stay valid until RenderAll has run.
 */
#include "garage/card_icon_renderer.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/template.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_settings.h"
#include "platform/render/render_system.h"
#include "platform/render/texture.h"

namespace game {
namespace {

constexpr int kCellPixels = CardIconRenderer::kCellPixels;
constexpr int kMaxAtlasPixels = 2048;
// The most cells a sheet of 2048 pixels a side can hold. kCellPixels must not exceed 2048: with
// zero cells the batch loop in Photograph would never advance.
constexpr int kMaxCells = (kMaxAtlasPixels / kCellPixels) * (kMaxAtlasPixels / kCellPixels);
constexpr float kCellWorld = 1.f;            // metres per cell on the staging plane
// A sphere 0.88 m across in a 1 m cell leaves a margin of 0.06 m on each side, so an item does not
// reach into its neighbour's picture from any angle.
constexpr float kItemRadius = 0.44f;         // metres an item's bounding sphere is scaled to
const eng::vec3 kStaging{0.f, -800.f, 0.f};  // far below the garage floor
constexpr int kIconLayer = 30;               // so the garage camera could skip it if it ever overlapped

// The children need the layer too, since the icon camera's mask admits this layer alone.
void SetLayerRecursive(eng::GameObject* go, int layer) {
  go->SetLayer(layer);
  for (eng::Transform* child : go->transform()->children()) SetLayerRecursive(child->gameObject(), layer);
}

// Merges the boxes of the renderers that have a mesh. With none it returns false and leaves `out`
// untouched.
bool WorldBounds(eng::GameObject* go, eng::Bounds& out) {
  bool any = false;
  for (eng::MeshRenderer* r : go->GetComponentsInChildren<eng::MeshRenderer>()) {
    if (!r->mesh()) continue;
    eng::Bounds b = r->bounds();
    // The first box is copied, not merged, so the caller's initial box does not stretch the
    // result.
    if (!any) {
      out = b;
      any = true;
    } else {
      out.Encapsulate(b.min());
      out.Encapsulate(b.max());
    }
  }
  return any;
}

}  // namespace

void CardIconRenderer::Add(const std::shared_ptr<eng::Template>& recipe, std::shared_ptr<eng::Texture>* target) {
  if (!recipe || !target) return;
  // Recipes are matched by pointer: the same template is photographed once for all its targets,
  // while two templates with equal contents are photographed separately.
  for (Job& job : jobs_)
    if (job.recipe == recipe) {
      job.targets.push_back(target);
      return;
    }
  jobs_.push_back(Job{recipe, {target}});
}

void CardIconRenderer::RenderAll() {
  photographed_ = 0;
  if (jobs_.empty()) return;
  std::vector<std::shared_ptr<eng::Texture>> icons;
  eng::RenderSystem* renderer = eng::RenderSystem::Current();
  // The order of the tests matters: Photograph runs only with a working renderer.
  if (!renderer || renderer->isNull() || !Photograph(icons)) {
    // Nothing to photograph with: every part gets the same drawn pictogram.
    auto fallback = DrawIcon(IconGlyph::Wrench, {0.95f, 0.78f, 0.25f, 1.f});
    // Replaces the whole list, so a failure in a later batch also drops the pictures of earlier
    // ones, and there is still one entry for each job.
    icons.assign(jobs_.size(), fallback);
  }
  for (size_t i = 0; i < jobs_.size(); ++i)
    for (auto* target : jobs_[i].targets) *target = icons[i];
  jobs_.clear();
}

bool CardIconRenderer::Photograph(std::vector<std::shared_ptr<eng::Texture>>& out) {
  // Sized in advance because each batch writes its pictures at first + i, in the order of the
  // jobs.
  out.assign(jobs_.size(), nullptr);
  eng::GameObject* rig = eng::GameObject::Create("CardIconCamera");
  auto* camera = rig->AddComponent<eng::Camera>();
  camera->orthographic = true;
  camera->clearFlags = eng::CameraClearFlags::SolidColor;
  // Zero alpha leaves the area around a part transparent.
  camera->backgroundColor = {0, 0, 0, 0};
  camera->nearClipPlane = 0.5f;
  camera->farClipPlane = 20.f;
  camera->cullingMask = 1 << kIconLayer;
  camera->SetEnabled(false);  // drawn on demand only, never by the frame loop
  // A three-quarter view from the front right, a little from above: the
  // angle a parts catalogue shows its goods at.
  const eng::quat view = eng::EulerToQuat({22.f, 215.f, 0.f});
  rig->transform()->SetRotation(view);
  // The grid is laid out along the camera's own axes, so it lies parallel to the picture and its
  // cells match the sheet's squares.
  const eng::vec3 right = view * eng::kRight, up = view * eng::kUp, forward = view * eng::kForward;

  bool ok = true;
  for (size_t first = 0; first < jobs_.size() && ok; first += kMaxCells) {
    const int count = static_cast<int>(std::min<size_t>(kMaxCells, jobs_.size() - first));
    // Keeps the grid nearly square: 10 items give 4 columns and 3 rows, with two cells left empty.
    // Neither side can exceed that of a full sheet.
    const int cols = std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count)))));
    const int rows = (count + cols - 1) / cols;

    // Lay the items out on the plane facing the camera, cell (0, 0) at the bottom left.
    const eng::vec3 centre = kStaging;
    std::vector<eng::GameObject*> staged;
    for (int i = 0; i < count; ++i) {
      const int cx = i % cols, cy = i / cols;
      // Centres the grid on the staging point: with 4 columns the offsets are -1.5, -0.5, 0.5 and
      // 1.5 m.
      const eng::vec3 cell =
          centre + right * ((cx + 0.5f - cols * 0.5f) * kCellWorld) + up * ((cy + 0.5f - rows * 0.5f) * kCellWorld);
      eng::GameObject* copy = eng::Instantiate(*jobs_[first + i].recipe, nullptr, cell, eng::quat(1, 0, 0, 0));
      // A failed copy leaves its cell blank; the other items keep their places, because a cell
      // follows from i and not from the number staged.
      if (!copy) continue;
      staged.push_back(copy);
      SetLayerRecursive(copy, kIconLayer);
      eng::Bounds b;
      if (!WorldBounds(copy, b)) continue;
      // Half the box's diagonal, so the whole box fits the sphere whichever way it is turned. The
      // floor of 0.01 avoids a division by zero and limits the enlargement to 44 times.
      const float radius = std::max(0.01f, glm::length(b.extents));
      const float s = kItemRadius / radius;
      eng::Transform* t = copy->transform();
      t->SetLocalScale(t->localScale() * s);
      // Scaling about the pivot moved the centre; put the scaled centre on the cell.
      const eng::vec3 scaledCentre = cell + (b.center - cell) * s;
      // For example, with s = 0.22 a centre 1 m above the pivot ends up 0.22 m above the cell, and
      // the item is moved down by that much.
      t->SetPosition(t->position() + (cell - scaledCentre));
    }

    auto sheet = std::make_shared<eng::RenderTexture>(cols * kCellPixels, rows * kCellPixels, 24);
    sheet->filterMode = eng::FilterMode::Bilinear;
    sheet->wrapMode = eng::TextureWrapMode::Clamp;
    // A failure does not leave at once: the setting is still restored and the copies and camera
    // destroyed, and the loop condition then stops further batches.
    ok = sheet->Create();
    camera->targetTexture = sheet;
    // Half the grid's height, so the rows fill the sheet exactly from bottom to top.
    camera->orthographicSize = rows * kCellWorld * 0.5f;
    // Close in front of the grid: well inside the fog's start, so the parts
    // keep their colours. Shadows are kept short for the picture: the parts
    // have nothing to cast them on, and a full shadow pass would cost as much
    // as the picture itself (switching shadows off instead would build a
    // second set of shaders on the first start).
    rig->transform()->SetPosition(centre - forward * 5.f);
    // This setting is shared by the whole program, so it is put back right after the picture.
    const float shadowDistance = eng::QualitySettings::shadowDistance;
    eng::QualitySettings::shadowDistance = 0.1f;
    camera->Render();
    eng::QualitySettings::shadowDistance = shadowDistance;
    camera->targetTexture = nullptr;
    for (int i = 0; i < count; ++i) {
      const int cx = i % cols, cy = i / cols;
      // The rectangle is in fractions of the sheet: item 5 of a 4 by 3 grid is in column 1, row 1,
      // so it starts at (0.25, 0.333) and measures 0.25 by 0.333.
      out[first + i] = std::make_shared<CardIconTexture>(
          sheet, eng::Rect{float(cx) / cols, float(cy) / rows, 1.f / cols, 1.f / rows});
    }
    photographed_ += count;
    for (eng::GameObject* go : staged) eng::Destroy(go);
  }
  eng::Destroy(rig);
  return ok;
}

// ---- Drawn pictograms --------------------------------------------------------------

namespace {

// Signed distances in pixels (negative inside).
float Circle(eng::vec2 p, eng::vec2 c, float r) { return glm::length(p - c) - r; }
// The distance to the circle's line, less half the stroke, so the stroke is 2 * halfWidth thick.
float Ring(eng::vec2 p, eng::vec2 c, float r, float halfWidth) { return std::fabs(glm::length(p - c) - r) - halfWidth; }
// Clamping h holds the nearest point between a and b, which rounds the ends. The two points must
// differ, or the division is by zero.
float Segment(eng::vec2 p, eng::vec2 a, eng::vec2 b, float halfWidth) {
  const eng::vec2 pa = p - a, ba = b - a;
  const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.f, 1.f);
  return glm::length(pa - ba * h) - halfWidth;
}
// `half` includes the rounded corners: the box is shrunk by the radius and then grown again by it.
// The first term measures outside the shrunk box, the second inside.
float Box(eng::vec2 p, eng::vec2 c, eng::vec2 half, float radius = 0.f) {
  const eng::vec2 q = glm::abs(p - c) - half + eng::vec2(radius);
  return glm::length(glm::max(q, eng::vec2(0.f))) + std::min(std::max(q.x, q.y), 0.f) - radius;
}
// Convex polygon, vertices counter-clockwise.
float Polygon(eng::vec2 p, const std::vector<eng::vec2>& v) {
  // The result is the largest distance to an edge line, so a point is inside only when it is
  // behind all of them.
  float d = -1e9f;
  for (size_t i = 0; i < v.size(); ++i) {
    const eng::vec2 a = v[i], b = v[(i + 1) % v.size()];
    // The edge turned clockwise points outward for this vertex order: an edge running along (1, 0)
    // gives (0, -1). Clockwise vertices would turn the shape inside out.
    const eng::vec2 n = glm::normalize(eng::vec2(b.y - a.y, a.x - b.x));
    d = std::max(d, glm::dot(p - a, n));
  }
  return d;
}

// Layers are painted in list order, later ones on top; a colour with zero alpha marks a hole.
struct Layer {
  std::function<float(eng::vec2)> shape;
  eng::vec4 color;
};

}  // namespace

std::shared_ptr<eng::Texture> CardIconRenderer::DrawIcon(IconGlyph glyph, eng::vec4 accent) {
  const int n = kIconSize;
  const float s = n / 96.f;  // shapes are written for a 96-pixel icon
  auto P = [s](float x, float y) { return eng::vec2(x * s, y * s); };
  const eng::vec4 light{0.93f, 0.95f, 0.97f, 1.f};
  std::vector<Layer> layers;
  switch (glyph) {
    case IconGlyph::None:
      layers.push_back({[=](eng::vec2 p) { return Ring(p, P(48, 48), 27 * s, 4.5f * s); }, light});
      layers.push_back({[=](eng::vec2 p) { return Segment(p, P(29, 29), P(67, 67), 4.5f * s); }, light});
      break;
    case IconGlyph::Speaker:
      layers.push_back({[=](eng::vec2 p) { return Box(p, P(28, 48), P(8, 11), 2 * s); }, light});
      layers.push_back({[=](eng::vec2 p) { return Polygon(p, {P(30, 40), P(52, 22), P(52, 74), P(30, 56)}); }, light});
      // The shapes run after this loop has ended, so each captures its own copy of r.
      for (float r : {14.f, 26.f})
        layers.push_back({[=](eng::vec2 p) {
                            const float ring = Ring(p, P(52, 48), r * s, 3.2f * s);
                            return std::max(ring, -(p.x - 56 * s));  // right half only
                          },
                          accent});
      break;
    case IconGlyph::Horn:
      layers.push_back({[=](eng::vec2 p) { return Polygon(p, {P(18, 44), P(62, 26), P(62, 70), P(18, 52)}); }, light});
      layers.push_back({[=](eng::vec2 p) { return Box(p, P(66, 48), P(5, 24), 3 * s); }, accent});
      layers.push_back({[=](eng::vec2 p) { return Circle(p, P(18, 48), 7 * s); }, light});
      break;
    case IconGlyph::Paint:
      layers.push_back({[=](eng::vec2 p) { return Circle(p, P(48, 48), 30 * s); }, light});
      // Has to follow the disc, since a hole cuts only what was painted before it.
      layers.push_back({[=](eng::vec2 p) { return Circle(p, P(60, 38), 8 * s); }, {0, 0, 0, 0}});
      layers.push_back({[=](eng::vec2 p) { return Circle(p, P(36, 62), 6 * s); }, {0.90f, 0.22f, 0.20f, 1}});
      layers.push_back({[=](eng::vec2 p) { return Circle(p, P(52, 66), 6 * s); }, {0.98f, 0.78f, 0.15f, 1}});
      layers.push_back({[=](eng::vec2 p) { return Circle(p, P(33, 44), 6 * s); }, {0.20f, 0.55f, 0.95f, 1}});
      layers.push_back({[=](eng::vec2 p) { return Circle(p, P(44, 30), 6 * s); }, {0.25f, 0.80f, 0.35f, 1}});
      break;
    case IconGlyph::Tuning:
      for (float x : {32.f, 64.f})
        layers.push_back({[=](eng::vec2 p) { return Segment(p, P(x, 20), P(x, 76), 3 * s); }, light});
      layers.push_back({[=](eng::vec2 p) { return Box(p, P(32, 60), P(10, 6), 3 * s); }, accent});
      layers.push_back({[=](eng::vec2 p) { return Box(p, P(64, 36), P(10, 6), 3 * s); }, accent});
      break;
    case IconGlyph::Decal:
      layers.push_back({[=](eng::vec2 p) { return Box(p, P(48, 48), P(28, 22), 5 * s); }, light});
      layers.push_back({[=](eng::vec2 p) { return Polygon(p, {P(48, 66), P(39, 46), P(57, 46)}); }, accent});
      layers.push_back({[=](eng::vec2 p) { return Polygon(p, {P(48, 32), P(57, 52), P(39, 52)}); }, accent});
      break;
    case IconGlyph::Wrench:
      layers.push_back({[=](eng::vec2 p) { return Segment(p, P(30, 30), P(60, 60), 6 * s); }, light});
      layers.push_back({[=](eng::vec2 p) {
                          const float head = Circle(p, P(64, 64), 15 * s);
                          const float jaw = Box(p, P(70, 70), P(7, 7));
                          // Subtracts the jaw: inside it `jaw` is negative, so the maximum turns
                          // positive and the point counts as outside.
                          return std::max(head, -jaw);
                        },
                        light});
      layers.push_back({[=](eng::vec2 p) { return Circle(p, P(30, 30), 5 * s); }, accent});
      break;
  }

  std::vector<uint8_t> rgba(static_cast<size_t>(n) * n * 4, 0);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const eng::vec2 p(x + 0.5f, y + 0.5f);
      eng::vec4 c{0.f};
      for (const Layer& layer : layers) {
        // Gives edges a soft step one pixel wide: a distance of -0.5 is fully covered, 0 is half
        // covered and 0.5 is not covered.
        const float cover = std::clamp(0.5f - layer.shape(p), 0.f, 1.f);
        if (cover <= 0.f) continue;
        const float a = layer.color.a * cover;
        // Needs its own branch, because blending a colour with zero alpha would change nothing.
        if (layer.color.a == 0.f) {  // a hole: cuts through what is below
          c *= 1.f - cover;
          continue;
        }
        // "over" in premultiplied form
        c = eng::vec4(eng::vec3(layer.color) * a, a) + c * (1.f - a);
      }
      uint8_t* o = &rgba[(static_cast<size_t>(y) * n + x) * 4];
      // Divides the alpha back out, as the stored colour is not premultiplied: 0.465 at alpha 0.5
      // becomes 0.93, stored as 237. Empty pixels keep their zeros, which also avoids dividing by
      // zero.
      if (c.a > 0.f) {
        o[0] = static_cast<uint8_t>(std::clamp(c.r / c.a, 0.f, 1.f) * 255.f + 0.5f);
        o[1] = static_cast<uint8_t>(std::clamp(c.g / c.a, 0.f, 1.f) * 255.f + 0.5f);
        o[2] = static_cast<uint8_t>(std::clamp(c.b / c.a, 0.f, 1.f) * 255.f + 0.5f);
      }
      o[3] = static_cast<uint8_t>(std::clamp(c.a, 0.f, 1.f) * 255.f + 0.5f);
    }
  auto tex = eng::Texture::Create(n, n, rgba.data());
  tex->wrapMode = eng::TextureWrapMode::Clamp;
  tex->mipmaps = false;
  return tex;
}

}  // namespace game
