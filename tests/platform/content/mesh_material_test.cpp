// Materials and composed meshes from content: parts merge per material into
// sub-meshes, the second paint layer is marked in the vertex colours, and
// the shapes the factory lacks face outwards with the renderer's winding.

#include <gtest/gtest.h>

#include "platform/content/content_library.h"
#include "platform/content/content_template.h"
#include "platform/content/mesh_composer.h"
#include "platform/core/game_object.h"
#include "platform/render/mesh_renderer.h"
#include "support/game_fixture.h"

using namespace eng;
using namespace eng::content;
using testing_support::FixtureOptions;
using testing_support::GameFixture;

namespace {

// Compiles JSON text into materials, meshes and templates and inspects the results, then checks
// the geometry of three shapes built by direct calls. The content tests load text into a
// ContentLibrary, run CompileAll and only then read errors or call Find. They share this text, in
// which Wheel includes the Hub mesh and both templates use Wheel, so a change to its names, radii
// or materials reaches the expected values and messages below.
const char* kRim = R"({
  "materials": {
    "RimPaint": { "color": [0.8, 0.1, 0.1], "metallic": 0.4, "smoothness": 0.7,
                  "properties": { "_Color2": [1, 1, 1, 1], "_Metallic2": 1 } },
    "Rubber": { "color": "#202020", "smoothness": 0.1 }
  },
  "meshes": {
    "Hub": { "parts": [ { "shape": "cylinder", "radius": 0.1, "height": 0.1, "rotation": [0, 0, 90], "material": "RimPaint" } ] },
    "Wheel": { "parts": [
      { "shape": "tyre", "radius": 0.5, "width": 0.3, "rimRadius": 0.3, "material": "Rubber" },
      { "shape": "tube", "outerRadius": 0.3, "innerRadius": 0.26, "height": 0.2, "rotation": [0, 0, 90],
        "material": "RimPaint", "layer": 2 },
      { "mesh": "Hub", "position": [0.05, 0, 0] }
    ] }
  },
  "templates": {
    "WheelPart": { "mesh": "Wheel", "castShadows": false },
    "GreyWheel": { "mesh": "Wheel", "materials": ["Rubber", "Rubber"] }
  } })";

}  // namespace

TEST(ContentMeshes, PartsMergePerMaterialAndMarkTheSecondLayer) {
  ContentLibrary lib;
  lib.LoadText("rim.json", kRim);
  lib.CompileAll();
  ASSERT_TRUE(lib.ok()) << lib.errors().ToString();

  auto paint = lib.Find<Material>("materials", "RimPaint");
  ASSERT_NE(paint, nullptr);
  EXPECT_EQ(paint->name, "RimPaint");
  // The short JSON fields land in shader properties: color in _Color, metallic in _Metallic and
  // smoothness in _Glossiness. Names under "properties" are used as written.
  EXPECT_FLOAT_EQ(paint->GetColor("_Color").r, 0.8f);
  EXPECT_FLOAT_EQ(paint->GetFloat("_Metallic"), 0.4f);
  EXPECT_FLOAT_EQ(paint->GetFloat("_Glossiness"), 0.7f);
  EXPECT_FLOAT_EQ(paint->GetFloat("_Metallic2"), 1.f);
  // Hex 20 is 32, so each channel of #202020 is 32 / 255, about 0.125, with no colour space
  // conversion on top.
  EXPECT_NEAR(lib.Find<Material>("materials", "Rubber")->GetColor("_Color").g, 32.f / 255.f, 1e-6f);

  auto wheel = lib.Find<ComposedMesh>("meshes", "Wheel");
  ASSERT_NE(wheel, nullptr);
  // Rubber, then the rim paint shared by the tube and the included hub.
  ASSERT_EQ(wheel->mesh->subMeshCount(), 2);
  ASSERT_EQ(wheel->materials.size(), 2u);
  // Compares pointers: the composed mesh refers to the library's own materials, not to copies.
  // Their order matters because a template's "materials" list replaces them by position.
  EXPECT_EQ(wheel->materials[0], lib.Find<Material>("materials", "Rubber"));
  EXPECT_EQ(wheel->materials[1], paint);
  // The tube (layer 2) is marked alpha 0, the hub and the tyre stay on layer 1.
  ASSERT_EQ(wheel->mesh->colors.size(), wheel->mesh->vertices.size());
  int layer2 = 0, layer1 = 0;
  for (size_t i = 0; i < wheel->mesh->vertices.size(); ++i) {
    vec3 v = wheel->mesh->vertices[i];
    // The quarter turn about z lays the tube along x, so the distance from the axle is measured in
    // y and z alone.
    float r = std::sqrt(v.y * v.y + v.z * v.z);
    if (wheel->mesh->colors[i].a == 0.f) {
      ++layer2;
      // The tube's inner radius is 0.26, and 0.259 leaves room for rounding. Hub vertices lie at
      // most 0.1 from the axle, so one marked as second layer by mistake would fail here.
      EXPECT_GE(r, 0.259f) << "only the tube is on the second layer";
    } else {
      ++layer1;
    }
  }
  EXPECT_GT(layer2, 0);
  EXPECT_GT(layer1, 0);
  // Half the wheel's height comes from the tyre radius of 0.5; with the tolerance, values from
  // 0.49 to 0.59 pass.
  EXPECT_NEAR(wheel->mesh->bounds.extents.y, 0.5f + 0.04f, 0.05f);
}

TEST(ContentMeshes, CopiesShareTheMeshButHaveTheirOwnRenderers) {
  ContentLibrary lib;
  lib.LoadText("rim.json", kRim);
  lib.CompileAll();
  ASSERT_TRUE(lib.ok()) << lib.errors().ToString();
  GameFixture game(FixtureOptions{.gameScenes = false, .runObjects = false});
  auto tpl = lib.Find<ContentTemplate>("templates", "WheelPart");
  auto* a = Instantiate(*tpl)->GetComponent<MeshRenderer>();
  auto* b = Instantiate(*tpl)->GetComponent<MeshRenderer>();
  ASSERT_TRUE(a && b);
  EXPECT_NE(a, b);
  EXPECT_EQ(a->mesh(), b->mesh());
  EXPECT_EQ(a->sharedMaterials(), b->sharedMaterials());
  EXPECT_FALSE(a->castShadows);
  auto* grey = Instantiate(*lib.Find<ContentTemplate>("templates", "GreyWheel"))->GetComponent<MeshRenderer>();
  // GreyWheel names Rubber twice because the list needs one entry for each sub-mesh. Slot 1,
  // RimPaint in the mesh itself, therefore becomes Rubber.
  ASSERT_EQ(grey->sharedMaterials().size(), 2u);
  EXPECT_EQ(grey->sharedMaterials()[1], lib.Find<Material>("materials", "Rubber"));
}

TEST(ContentMeshes, BrokenMeshesAndMaterialsAreReported) {
  struct Case {
    const char* text;
    const char* expected;
  };
  // The path points at the offending value when there is one, such as parts/0/shape. A missing
  // field has no place of its own, so the path stops at the object that lacks it, parts/0.
  const Case cases[] = {
      {R"({ "meshes": { "M": { "parts": [ { "shape": "donut", "material": "Rubber" } ] } } })",
       "m.json: /meshes/M/parts/0/shape: unknown shape 'donut'"},
      {R"({ "meshes": { "M": { "parts": [ { "shape": "box", "size": [1, 1], "material": "Rubber" } ] } } })",
       "m.json: /meshes/M/parts/0/size: expected an array of 3 numbers, got an array of 2"},
      {R"({ "meshes": { "M": { "parts": [ { "shape": "box" } ] } } })",
       "m.json: /meshes/M/parts/0: missing field 'material' of mesh part"},
      {R"({ "meshes": { "M": { "parts": [ { "shape": "box", "material": "Rubbr" } ] } } })",
       "m.json: /meshes/M/parts/0/material: no material named 'Rubbr' (did you mean 'Rubber'?)"},
      {R"({ "meshes": { "M": { "parts": [ { "shape": "box", "radius": 2, "material": "Rubber" } ] } } })",
       "m.json: /meshes/M/parts/0/radius: unknown field 'radius' of mesh part"},
      {R"({ "materials": { "X": { "shader": "Shiny" } } })", "m.json: /materials/X/shader: unknown shader 'Shiny'"},
      {R"({ "templates": { "T": { "mesh": "Wheel", "materials": ["Rubber"] } } })",
       "m.json: /templates/T/materials: the mesh has 2 materials, the list names 1"},
      {R"({ "templates": { "T": { "mesh": 5 } } })",
       "m.json: /templates/T/mesh: expected a mesh name or a mesh with \"parts\", got a number"},
      {R"({ "templates": { "T": { "castShadows": false } } })",
       "m.json: /templates/T/castShadows: unknown field 'castShadows' of template 'T'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // A new library for each case keeps errors from carrying over. The rim text goes in first
    // because the snippets lean on it: 'Rubbr' gets its suggestion from Rubber, and template T
    // needs Wheel with its two materials.
    ContentLibrary lib;
    lib.LoadText("rim.json", kRim);
    lib.LoadText("m.json", c.text);
    lib.CompileAll();
    ASSERT_FALSE(lib.ok());
    EXPECT_TRUE(lib.errors().Contains(c.expected)) << lib.errors().ToString();
  }
}

TEST(ContentMeshes, ExtraShapesFaceOutwards) {
  struct Case {
    const char* what;
    std::shared_ptr<Mesh> mesh;
    // Only the sign of its dot product with the normals is used, so the result need not have unit
    // length.
    std::function<vec3(vec3)> outward;  // roughly outward at a surface point
  };
  // For the torus, the nearest point on the ring of radius 0.2 is subtracted: (0.23, 0, 0) gives
  // (0.03, 0, 0), while (0.17, 0, 0) on the inner side gives (-0.03, 0, 0), towards the axis.
  const Case cases[] = {
      {"torus", TorusMesh(0.2f, 0.03f, 24, 8), [](vec3 p) { return p - glm::normalize(vec3(p.x, 0, p.z)) * 0.2f; }},
      {"wedge", WedgeMesh({1, 0.5f, 2}, 0.6f, 0.2f), [](vec3 p) { return p; }},
      {"arc", ArcMesh(0.6f, 0.55f, 0.4f, -80, 80, 12),
       [](vec3 p) {
         // Outward from the wall's middle radius (the shell is thin).
         float r = std::sqrt(p.y * p.y + p.z * p.z);
         // On the x axis there is no radial direction, and dividing by r would give NaN.
         vec3 radial = r > 1e-6f ? vec3(0, p.y, p.z) / r : vec3(0);
         // 0.575 lies midway between the radii 0.6 and 0.55, so the radial part is +0.025 on the
         // outer wall and -0.025 on the inner one. The x part serves the two side faces.
         return radial * (r - 0.575f) + vec3(p.x, 0, 0) * 0.5f;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Mesh& m = *c.mesh;
    ASSERT_GT(m.triangleCount(), 0u);
    int wrong = 0;
    for (size_t t = 0; t < m.indices.size(); t += 3) {
      vec3 a = m.vertices[m.indices[t]], b = m.vertices[m.indices[t + 1]], d = m.vertices[m.indices[t + 2]];
      vec3 face = glm::cross(b - a, d - a);
      vec3 n = m.normals[m.indices[t]] + m.normals[m.indices[t + 1]] + m.normals[m.indices[t + 2]];
      // A triangle without area has a zero cross product and so counts as wrong too.
      if (glm::dot(face, n) <= 0) ++wrong;  // winding agrees with the normals
      vec3 centre = (a + b + d) / 3.f;
      if (glm::dot(n, c.outward(centre)) < -1e-6f) ++wrong;  // and the normals point out
    }
    EXPECT_EQ(wrong, 0);
  }
}
