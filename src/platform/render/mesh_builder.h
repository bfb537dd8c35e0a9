#pragma once
// Collects vertices and triangles for procedural meshes. Every triangle is
// turned so that its front (clockwise as seen by a viewer) faces along the
// vertex normals, so a shape only has to get its normals right. Shared by the
// mesh factory and the content's composed shapes.

#include <algorithm>
#include <memory>

#include "platform/render/mesh.h"

namespace eng {

struct MeshBuilder {
  std::shared_ptr<Mesh> mesh = std::make_shared<Mesh>();
  uint32_t Vertex(vec3 p, vec3 n, vec2 uv) {
    mesh->vertices.push_back(p);
    mesh->normals.push_back(n);
    mesh->uv.push_back(uv);
    return static_cast<uint32_t>(mesh->vertices.size() - 1);
  }
  void Tri(uint32_t a, uint32_t b, uint32_t c) {
    const auto& v = mesh->vertices;
    vec3 face = glm::cross(v[b] - v[a], v[c] - v[a]);
    vec3 want = mesh->normals[a] + mesh->normals[b] + mesh->normals[c];
    if (glm::dot(face, want) < 0) std::swap(b, c);
    mesh->indices.insert(mesh->indices.end(), {a, b, c});
  }
  void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    Tri(a, b, c);
    Tri(a, c, d);
  }
  // A (cols+1) x (rows+1) vertex grid starting at index `first`, row-major.
  void Grid(uint32_t first, int cols, int rows) {
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < cols; ++c) {
        uint32_t i = first + r * (cols + 1) + c;
        Quad(i, i + 1, i + cols + 2, i + cols + 1);
      }
  }
  // A flat face of four corners (in order around it) with its own normal.
  void Face(vec3 a, vec3 b, vec3 c, vec3 d, vec3 outward) {
    vec3 n = glm::cross(b - a, d - a);
    if (glm::length(n) < 1e-9f) n = glm::cross(c - b, a - b);
    n = glm::length(n) < 1e-9f ? outward : glm::normalize(n);
    if (glm::dot(n, outward) < 0) n = -n;
    uint32_t i = Vertex(a, n, {0, 0}), j = Vertex(b, n, {1, 0}), k = Vertex(c, n, {1, 1}), l = Vertex(d, n, {0, 1});
    Quad(i, j, k, l);
  }
  std::shared_ptr<Mesh> Done(const char* name) {
    mesh->name = name;
    mesh->RecalculateBounds();
    return mesh;
  }
};

}  // namespace eng
