/*
 * Turns JSON objects into materials and into component steps, and hands the readers for both to a
 * ContentLibrary. Reading and building happen at different times: a reader takes its values from
 * the Fields at once, reporting mistakes there, and returns a lambda that later sets up the
 * component on a built object. The lambdas therefore capture values and shared pointers, since the
 * Fields is gone when they run. A reader must also ask for each key it supports, because Fields
 * reports keys nobody asked for as unknown.
 */
#include "platform/content/engine_readers.h"

#include "platform/animation/animator.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/sound_library.h"
#include "platform/content/content_library.h"
#include "platform/content/mesh_composer.h"
#include "platform/core/assets.h"
#include "platform/core/game_object.h"
#include "platform/core/paths.h"
#include "platform/render/lens_flare.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/text_mesh.h"
#include "platform/render/texture.h"

namespace eng::content {

// Both stay outside the unnamed namespace below; inside it they would declare separate local
// functions that the definitions in the other files do not satisfy.
void RegisterPhysicsReaders(ContentLibrary& library);  // engine_readers_physics.cpp
void RegisterVehicleReaders(ContentLibrary& library);  // engine_readers_vehicle.cpp

namespace {

std::shared_ptr<Material> ReadMaterial(Fields& f, const std::string& name) {
  std::string shaderName = f.String("shader", "Standard");
  // An unknown shader is reported and replaced by Standard, so reading goes on and later mistakes
  // in the same material are found in the same run.
  auto shader = Shader::Find(shaderName);
  if (!shader) {
    f.Error("shader", "unknown shader '" + shaderName + "'");
    shader = Shader::Find("Standard");
  }
  auto m = std::make_shared<Material>(shader);
  m->name = name;
  // Has guards each setter, so a property the content leaves out keeps what the new material
  // starts with. The fallback only counts when the value is present but malformed: "metallic":
  // "high" is reported and sets 0.
  if (f.Has("color")) m->SetColor("_Color", f.Color("color", vec4(1)));
  if (f.Has("metallic")) m->SetFloat("_Metallic", f.Float("metallic", 0));
  if (f.Has("smoothness")) m->SetFloat("_Glossiness", f.Float("smoothness", 0.5f));
  if (f.Has("emission")) m->SetColor("_EmissionColor", f.Color("emission", vec4(0, 0, 0, 1)));
  if (f.Has("texture")) {
    std::string file = f.String("texture");
    std::string path = Paths::Join(f.library().fileRoot(), file);
    if (auto tex = Texture::LoadPNG(path))
      m->SetTexture("_MainTex", tex);
    else
      f.Error("texture", "cannot read the picture '" + file + "'");
  }
  if (const Json* props = f.Get("properties")) {
    // Checked before calling Object, which would otherwise report the wrong type in its own words.
    if (!props->is_object()) {
      f.Error("properties", std::string("expected an object of shader properties, got ") + JsonTypeName(*props));
    } else {
      Fields p = f.Object("properties", "material properties");
      // Values are sorted by type: 0.3 becomes a float property, while [1, 0, 0] or "#ff0000"
      // becomes a colour with alpha 1. They are applied after the named settings above, so a
      // "_Color" here replaces the one from "color".
      for (const std::string& key : p.Keys()) {
        const Json* v = p.Get(key);
        // Keys also lists entries whose value is null; Get returns nullptr for those and they set
        // nothing.
        if (!v) continue;
        if (v->is_number())
          m->SetFloat(key, p.Float(key, 0));
        else
          m->SetColor(key, p.Color(key, vec4(1)));
      }
    }
  }
  for (const std::string& k : f.StringList("keywords")) m->EnableKeyword(k);
  if (f.Has("renderQueue")) m->renderQueueOverride = f.Int("renderQueue", -1);
  return m;
}

// "mesh" on a node: a named mesh or an inline one, with optional
// "materials" (replacing the mesh's own, one per sub-mesh) and shadow flags.
ComponentStep ReadNodeMesh(Fields& node) {
  std::shared_ptr<ComposedMesh> mesh;
  const Json* v = node.Get("mesh");
  if (v && v->is_string()) {
    mesh = node.Ref<ComposedMesh>("mesh", "meshes");
  } else if (v && v->is_object()) {
    Fields inline_ = node.Object("mesh", "mesh");
    mesh = ComposeMesh(inline_, node.label());
  } else if (v) {
    node.Error("mesh", std::string("expected a mesh name or a mesh with \"parts\", got ") + JsonTypeName(*v));
  }
  std::vector<std::shared_ptr<Material>> materials;
  bool overrideMaterials = node.Has("materials");
  if (overrideMaterials) {
    materials = node.RefList<Material>("materials", "materials");
    // One material per sub-mesh: a mesh with 3 sub-meshes and a list of 2 is reported. The check
    // is skipped when the mesh itself failed, as there is no count to compare with.
    if (mesh && static_cast<int>(materials.size()) != mesh->mesh->subMeshCount())
      node.Error("materials", "the mesh has " + std::to_string(mesh->mesh->subMeshCount()) +
                                  " materials, the list names " + std::to_string(materials.size()));
  }
  // Read before the return below, so that a node whose mesh failed does not also get its shadow
  // flags reported as unknown fields.
  bool cast = node.Bool("castShadows", true);
  bool receive = node.Bool("receiveShadows", true);
  if (!mesh) return {};
  if (!overrideMaterials) materials = mesh->materials;
  auto shared = mesh->mesh;
  // The step holds the mesh and materials by shared pointer, which keeps them alive between builds
  // and makes each copy draw the same objects.
  return [shared, materials, cast, receive](GameObject& go, const BuildContext&) {
    auto* r = go.AddComponent<MeshRenderer>();
    r->SetMesh(shared);
    r->SetSharedMaterials(materials);
    r->castShadows = cast;
    r->receiveShadows = receive;
  };
}

// Serves both the "Light" component and the "light" node key, so a field added here works in both
// forms.
ComponentStep ReadLight(Fields& f) {
  LightType type = f.Enum<LightType>(
      "type", {{"spot", LightType::Spot}, {"point", LightType::Point}, {"directional", LightType::Directional}},
      LightType::Point);
  vec4 color = f.Color("color", vec4(1));
  float intensity = f.Float("intensity", 1);
  float range = f.Float("range", 10);
  float spotAngle = f.Float("spotAngle", 30);
  LightShadows shadows = f.Enum<LightShadows>(
      "shadows", {{"none", LightShadows::None}, {"hard", LightShadows::Hard}, {"soft", LightShadows::Soft}},
      LightShadows::None);
  bool enabled = f.Bool("enabled", true);
  return [=](GameObject& go, const BuildContext&) {
    auto* l = go.AddComponent<Light>();
    l->type = type;
    l->color = color;
    l->intensity = intensity;
    l->range = range;
    l->spotAngle = spotAngle;
    l->shadows = shadows;
    if (!enabled) l->SetEnabled(false);
  };
}

ComponentStep ReadLensFlare(Fields& f) {
  float brightness = f.Float("brightness", 1);
  vec4 color = f.Color("color", vec4(1));
  float fadeSpeed = f.Float("fadeSpeed", 3);
  return [=](GameObject& go, const BuildContext&) {
    auto* lf = go.AddComponent<LensFlare>();
    lf->brightness = brightness;
    lf->color = color;
    lf->fadeSpeed = fadeSpeed;
    lf->flare = Flare::Default();
  };
}

ComponentStep ReadTextMesh(Fields& f) {
  std::string text = f.String("text");
  int fontSize = f.Int("fontSize", 32);
  float characterSize = f.Float("characterSize", 0.1f);
  vec4 color = f.Color("color", vec4(1));
  bool bold = f.Bool("bold", false);
  TextAnchor anchor = f.Enum<TextAnchor>("anchor",
                                         {{"UpperLeft", TextAnchor::UpperLeft},
                                          {"UpperCenter", TextAnchor::UpperCenter},
                                          {"UpperRight", TextAnchor::UpperRight},
                                          {"MiddleLeft", TextAnchor::MiddleLeft},
                                          {"MiddleCenter", TextAnchor::MiddleCenter},
                                          {"MiddleRight", TextAnchor::MiddleRight},
                                          {"LowerLeft", TextAnchor::LowerLeft},
                                          {"LowerCenter", TextAnchor::LowerCenter},
                                          {"LowerRight", TextAnchor::LowerRight}},
                                         TextAnchor::MiddleCenter);
  TextAlignment alignment = f.Enum<TextAlignment>(
      "alignment", {{"Left", TextAlignment::Left}, {"Center", TextAlignment::Center}, {"Right", TextAlignment::Right}},
      TextAlignment::Center);
  return [=](GameObject& go, const BuildContext&) {
    auto* t = go.AddComponent<TextMesh>();
    t->SetText(text);
    t->fontSize = fontSize;
    t->characterSize = characterSize;
    t->color = color;
    t->bold = bold;
    t->anchor = anchor;
    t->alignment = alignment;
  };
}

// The humanoid's bones by their content names; a bone may be left out.
ComponentStep ReadAnimator(Fields& f) {
  std::vector<NodeRef> bones(kHumanBoneCount);
  // Node gives an empty NodeRef for an absent key without reporting it. The list has a fixed size
  // so that the index stays the bone's enum value even with gaps.
  for (int i = 0; i < kHumanBoneCount; ++i) bones[i] = f.Node(HumanBoneName(static_cast<HumanBodyBones>(i)));
  return [bones](GameObject& go, const BuildContext& ctx) {
    auto* a = go.AddComponent<Animator>();
    for (int i = 0; i < kHumanBoneCount; ++i)
      if (eng::Transform* t = ctx.Transform(bones[i])) a->SetBone(static_cast<HumanBodyBones>(i), t);
  };
}

}  // namespace

void RegisterEngineReaders(ContentLibrary& library) {
  library.AddKind<Material>("materials", "material", ReadMaterial);
  library.AddKind<ComposedMesh>("meshes", "mesh", ComposeMesh);
  // Sounds are made by the audio service from its recipes (content/sounds);
  // a reference only needs the name to be known there.
  RegisterAudioAssetLoaders();
  library.AddExternalKind<AudioClip>("sounds", "sound",
                                     [](const std::string& name) { return Assets::Load<AudioClip>(name); });

  ComponentRegistry& r = library.components();
  r.AddNodeKey("mesh", ReadNodeMesh);
  // The Fields passed in covers the whole node, so the light is read from the nested object. If
  // that is missing or not an object, the step is empty and no Light is added.
  r.AddNodeKey("light", [](Fields& node) {
    Fields f = node.Object("light", "light");
    return f.valid() ? ReadLight(f) : ComponentStep{};
  });
  r.Add("Light", ReadLight);
  r.Add("LensFlare", ReadLensFlare);
  r.Add("TextMesh", ReadTextMesh);
  r.Add("Animator", ReadAnimator);
  RegisterPhysicsReaders(library);
  RegisterVehicleReaders(library);
}

}  // namespace eng::content
