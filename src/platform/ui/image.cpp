/*
 * Builds the meshes for sprite and raw texture graphics. OnPopulateMesh turns the sprite's pixel
 * region into texture coordinates, fits the rectangle to the picture's shape if asked, then hands
 * both to the routine for the current type. Each routine cuts positions and texture coordinates by
 * matching fractions, so a part of the rectangle shows the matching part of the picture.
 * AppendState writes the inputs of that work into a key, so a new field that changes the mesh
 * belongs there too.
 */
#include "platform/ui/image.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/rect_transform.h"

namespace eng::ui {

// Pixels divided by texture size: a region from x 64 to 96 in a texture 256 wide gives u 0.25 to
// 0.375. A missing or empty texture yields the full range, which also avoids dividing by zero.
vec4 Sprite::uv() const {
  if (!texture || texture->width() == 0 || texture->height() == 0) return {0, 0, 1, 1};
  float w = float(texture->width()), h = float(texture->height());
  return {rect.x / w, rect.y / h, rect.xMax() / w, rect.yMax() / h};
}

std::shared_ptr<Texture> Image::mainTexture() const { return sprite ? sprite->texture : nullptr; }

void Image::SetNativeSize() {
  if (!sprite) return;
  rectTransform()->SetSizeDelta(sprite->size());
}

void Image::AppendState(std::string& key) const {
  Graphic::AppendState(key);
  // The pointer alone would miss edits made inside the same Sprite object, so its region, border
  // and scale go into the key as well.
  Put(key, sprite.get());
  if (sprite) {
    Put(key, sprite->rect);
    Put(key, sprite->border);
    Put(key, sprite->pixelsPerUnit);
  }
  Put(key, type);
  Put(key, preserveAspect);
  Put(key, fillCenter);
  Put(key, fillMethod);
  Put(key, fillAmount);
  Put(key, fillClockwise);
  Put(key, fillOrigin);
  Put(key, pixelsPerUnitMultiplier);
}

void Image::OnPopulateMesh(UiMesh& mesh, const Rect& rect, float) {
  vec4 uv = sprite ? sprite->uv() : vec4(0, 0, 1, 1);
  Rect r = rect;
  // Shrinks one side and centres the result. A 200x100 sprite in a 100x100 rectangle has aspect 2
  // against 1, so the height becomes 50 and y moves up by 25. The height tests keep both divisions
  // away from zero.
  if (preserveAspect && sprite && type != Type::Sliced && sprite->rect.height > 0 && r.height > 0) {
    float spriteAspect = sprite->rect.width / sprite->rect.height;
    float rectAspect = r.width / r.height;
    if (spriteAspect > rectAspect) {
      float h = r.width / spriteAspect;
      r.y += (r.height - h) * 0.5f;
      r.height = h;
    } else {
      float w = r.height * spriteAspect;
      r.x += (r.width - w) * 0.5f;
      r.width = w;
    }
  }
  switch (type) {
    case Type::Simple:
      Simple(mesh, r, uv);
      break;
    case Type::Sliced:
      // Sliced dereferences the sprite unchecked, so this test must stay in front of it. Without a
      // border there is nothing to slice and one quad is enough.
      if (sprite && sprite->border != vec4(0.f))
        Sliced(mesh, r, uv);
      else
        Simple(mesh, r, uv);
      break;
    case Type::Filled:
      Filled(mesh, r, uv);
      break;
  }
}

void Image::Simple(UiMesh& mesh, Rect r, vec4 uv) const {
  mesh.AddQuad({r.x, r.y}, {r.xMax(), r.yMax()}, {uv.x, uv.y}, {uv.z, uv.w}, color);
}

void Image::Sliced(UiMesh& mesh, const Rect& r, vec4 uv) const {
  const Sprite& s = *sprite;
  // A 20 pixel border at 1 pixel per unit and a multiplier of 2 comes out 10 units thick. The
  // floor of 0.01 keeps a zero multiplier from dividing by zero.
  float ppu = s.pixelsPerUnit * std::max(0.01f, pixelsPerUnitMultiplier);
  vec4 b = s.border / ppu;  // left, bottom, right, top in local units
  // A rectangle smaller than its borders shrinks them in proportion.
  float sx = b.x + b.z > r.width && b.x + b.z > 0 ? r.width / (b.x + b.z) : 1.f;
  // Borders of 30 and 30 in a height of 40 are scaled by 2/3 to 20 each, which leaves nothing for
  // the middle row.
  float sy = b.y + b.w > r.height && b.y + b.w > 0 ? r.height / (b.y + b.w) : 1.f;
  b.x *= sx;
  b.z *= sx;
  b.y *= sy;
  b.w *= sy;
  float tw = s.texture ? float(s.texture->width()) : 1.f, th = s.texture ? float(s.texture->height()) : 1.f;
  const float xs[4] = {r.x, r.x + b.x, r.xMax() - b.z, r.xMax()};
  const float ys[4] = {r.y, r.y + b.y, r.yMax() - b.w, r.yMax()};
  // These use the unscaled border, so a shrunken corner still shows its whole artwork, only
  // smaller.
  const float us[4] = {uv.x, uv.x + s.border.x / tw, uv.z - s.border.z / tw, uv.z};
  const float vs[4] = {uv.y, uv.y + s.border.y / th, uv.w - s.border.w / th, uv.w};
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x) {
      if (x == 1 && y == 1 && !fillCenter) continue;
      // Drops cells with no area, such as the left column of a sprite without a left border.
      if (xs[x + 1] - xs[x] <= 0 || ys[y + 1] - ys[y] <= 0) continue;
      mesh.AddQuad({xs[x], ys[y]}, {xs[x + 1], ys[y + 1]}, {us[x], vs[y]}, {us[x + 1], vs[y + 1]}, color);
    }
}

void Image::Filled(UiMesh& mesh, Rect r, vec4 uv) const {
  float fill = Clamp01(fillAmount);
  if (fill <= 0) return;
  if (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical) {
    int axis = fillMethod == FillMethod::Horizontal ? 0 : 1;
    vec2 min(r.x, r.y), max(r.xMax(), r.yMax());
    vec2 uvMin(uv.x, uv.y), uvMax(uv.z, uv.w);
    // Origin 1 keeps the right or top edge and moves the opposite one: 200 units at a fill of 0.25
    // start at 150. Cutting the texture coordinates equally reveals the picture instead of
    // squeezing it.
    if (fillOrigin == 1) {
      min[axis] = max[axis] - (max[axis] - min[axis]) * fill;
      uvMin[axis] = uvMax[axis] - (uvMax[axis] - uvMin[axis]) * fill;
    } else {
      max[axis] = min[axis] + (max[axis] - min[axis]) * fill;
      uvMax[axis] = uvMin[axis] + (uvMax[axis] - uvMin[axis]) * fill;
    }
    mesh.AddQuad(min, max, uvMin, uvMax, color);
    return;
  }
  // Radial: a fan from the centre to points on the rectangle's edge. Angles
  // are measured in the unit square, so corners sit at 45 degrees whatever
  // the rectangle's shape, and a fill of 0.25 covers a quarter of the image.
  const float startAngles[4] = {-90.f, 0.f, 90.f, 180.f};
  // Degrees run counterclockwise from the right with y up, so -90 is the bottom and a clockwise
  // sweep is negative. The clamp keeps the index inside the table.
  float start = startAngles[std::clamp(fillOrigin, 0, 3)];
  float sweep = fill * 360.f * (fillClockwise ? -1.f : 1.f);
  auto point = [&](float degrees) {
    float a = glm::radians(degrees);
    vec2 d(std::cos(a), std::sin(a));
    float t = 1.f / std::max(std::abs(d.x), std::abs(d.y));
    return d * t;  // on the edge of [-1, 1]^2
  };
  auto toVertex = [&](vec2 n) {
    vec2 f = n * 0.5f + 0.5f;
    vec2 pos(r.x + f.x * r.width, r.y + f.y * r.height);
    vec2 tex(uv.x + f.x * (uv.z - uv.x), uv.y + f.y * (uv.w - uv.y));
    return mesh.AddVertex(pos, tex, color);
  };
  uint16_t centre = toVertex(vec2(0.f));
  std::vector<float> angles{start};
  // Corner angles crossed by the sweep, in sweep order.
  float end = start + sweep;
  float step = sweep > 0 ? 90.f : -90.f;
  // First corner strictly beyond the start. From -90 it is -45 counterclockwise and -135
  // clockwise.
  float corner = sweep > 0 ? std::floor((start - 45.f) / 90.f) * 90.f + 45.f + 90.f
                           : std::ceil((start - 45.f) / 90.f) * 90.f + 45.f - 90.f;
  // Without these extra points a triangle would cut straight across a corner. Half a clockwise
  // turn from the bottom visits -90, -135, -225 and -270, giving three triangles.
  for (; sweep > 0 ? corner < end : corner > end; corner += step) angles.push_back(corner);
  angles.push_back(end);
  uint16_t prev = toVertex(point(angles[0]));
  for (size_t i = 1; i < angles.size(); ++i) {
    uint16_t next = toVertex(point(angles[i]));
    mesh.AddTriangle(centre, prev, next);
    prev = next;
  }
}

void RawImage::AppendState(std::string& key) const {
  Graphic::AppendState(key);
  Put(key, texture.get());
  Put(key, uvRect);
}

void RawImage::OnPopulateMesh(UiMesh& mesh, const Rect& r, float) {
  // The region is passed on unclamped, so a uvRect wider than 1 yields coordinates beyond the 0..1
  // range.
  mesh.AddQuad({r.x, r.y}, {r.xMax(), r.yMax()}, {uvRect.x, uvRect.y}, {uvRect.xMax(), uvRect.yMax()}, color);
}

}  // namespace eng::ui
