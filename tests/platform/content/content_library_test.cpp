// The content loader: broken files give messages that name the file, the
// place and the problem; templates build independent copies whose child
// references point into their own copy.

#include <gtest/gtest.h>

#include <set>

#include "platform/content/content_library.h"
#include "platform/content/content_template.h"
#include "platform/core/game_object.h"
#include "support/game_fixture.h"

using namespace eng;
using namespace eng::content;
using testing_support::FixtureOptions;
using testing_support::GameFixture;

namespace {

// The asset kind these tests load through the library. Templates refer to a palette by name and
// hold it through a shared_ptr, so it is the one thing two built copies are meant to have in
// common.
struct Palette {
  vec4 colour{1};
};

// RegisterTestKinds maps these values to the names "Calm" and "Angry" by hand; a new value stays
// unreadable from JSON until it is added to that table too.
enum class Mood { Calm = 0, Angry = 1 };

// A component with one field of every kind the readers use.
class Probe : public Component {
 public:
  float speed = 0;
  int count = 0;
  std::string label;
  Mood mood = Mood::Calm;
  // Raw pointers, not owned: target and mounts refer to nodes of the same built copy as the
  // component, so they are good only while that copy exists.
  Transform* target = nullptr;
  std::vector<Transform*> mounts;
  std::shared_ptr<Palette> palette;
  // Tells three outcomes apart: -1 if Awake never ran, 0 if it ran before the build step filled
  // the fields, and the authored speed if it ran after.
  float speedSeenInAwake = -1;
  void Awake() override { speedSeenInAwake = speed; }
};

// Must run before any text is loaded, because the section and component names given here decide
// what the loader accepts. "palettes" is the section in the file; "palette" is the word used in
// messages such as "no palette named 'Redd'".
void RegisterTestKinds(ContentLibrary& lib) {
  lib.AddKind<Palette>("palettes", "palette", [](Fields& f, const std::string&) {
    auto p = std::make_shared<Palette>();
    p->colour = f.Color("colour", p->colour);
    return p;
  });
  // Works in two stages. This outer function reads and checks the JSON fields while the template
  // is compiled; the step it returns runs for each copy that is built. Reading goes on after a bad
  // field, which is how one component can report both its speed and its count.
  lib.components().Add("Probe", [](Fields& f) -> ComponentStep {
    float speed = f.Float("speed", 0);
    int count = f.Int("count", 0);
    std::string label = f.String("label");
    Mood mood = f.Enum<Mood>("mood", {{"Calm", Mood::Calm}, {"Angry", Mood::Angry}}, Mood::Calm);
    // A NodeRef stands for a path inside the template, not for an object, since no objects exist
    // yet. The build context turns it into a Transform of the copy being built.
    NodeRef target = f.Node("target");
    std::vector<NodeRef> mounts = f.NodeList("mounts");
    auto palette = f.Ref<Palette>("palette", "palettes");
    // Captures by value because the step is used after this reader has returned, when its locals
    // and the Fields object are gone. Copying the palette pointer shares the palette instead of
    // duplicating it.
    return [=](GameObject& go, const BuildContext& ctx) {
      // The component is added first and filled afterwards, so Awake has to be held back until the
      // whole step is done; speedSeenInAwake checks that.
      auto* p = go.AddComponent<Probe>();
      p->speed = speed;
      p->count = count;
      p->label = label;
      p->mood = mood;
      p->target = ctx.Transform(target);
      p->mounts = ctx.Transforms(mounts);
      p->palette = palette;
    };
  });
}

// Registers the kinds in its constructor, so each test gets a fresh library that is ready for
// LoadText and carries no errors over from another test.
struct Library {
  ContentLibrary lib;
  Library() { RegisterTestKinds(lib); }
};

// Covers both spellings of a colour, a channel array and a hex string. Neither gives an alpha:
// "#0000ff" is expected to read as (0, 0, 1, 1).
const char* kPalettes = R"({ "palettes": { "Red": { "colour": [1, 0, 0] }, "Blue": { "colour": "#0000ff" } } })";

}  // namespace

TEST(ContentErrors, BrokenFilesNameTheFileThePlaceAndTheProblem) {
  struct Case {
    const char* what;
    const char* text;
    const char* expected;  // the whole message of the first error
  };
  // Places are written as slash paths with array positions counted from 0, so "up" in [0, "up", 0]
  // is at position/1. The bad JSON text is 26 characters long, hence the end of input at column
  // 27. Only palettes is registered by this test; the other section names in the list come from
  // the library, so a new built-in section changes that message. The cycle is reported under C
  // because compiling A enters C, which then asks for A again.
  const Case cases[] = {
      {"bad JSON", R"({ "templates": { "A": { } )",
       "broken.json: bad JSON: parse error at line 1, column 27: syntax error while parsing object - unexpected "
       "end of input; expected '}'"},
      {"duplicate key", R"({ "templates": { "A": { "position": [0, 0, 0], "position": [1, 0, 0] } } })",
       "broken.json: /templates/A/position: duplicate key 'position' (only one value would be kept)"},
      {"unknown section", R"({ "templplates": { } })",
       "broken.json: /templplates: unknown section 'templplates'; expected one of materials, meshes, palettes, "
       "templates"},
      {"unknown component", R"({ "templates": { "A": { "components": { "Prob": { } } } } })",
       "broken.json: /templates/A/components/Prob: unknown component 'Prob'"},
      {"wrong type", R"({ "templates": { "A": { "components": { "Probe": { "speed": "fast" } } } } })",
       "broken.json: /templates/A/components/Probe/speed: expected a number, got a string"},
      {"wrong type in a vector", R"({ "templates": { "A": { "children": { "B": { "position": [0, "up", 0] } } } } })",
       "broken.json: /templates/A/children/B/position/1: expected a number, got a string"},
      {"not a whole number", R"({ "templates": { "A": { "components": { "Probe": { "count": 2.5 } } } } })",
       "broken.json: /templates/A/components/Probe/count: expected a whole number, got 2.5"},
      {"missing child", R"({ "templates": { "A": { "children": { "Arm": { } },
          "components": { "Probe": { "target": "Arm/Hand" } } } } })",
       "broken.json: /templates/A/components/Probe/target: no child at the path 'Arm/Hand' in this template"},
      {"missing child in a list", R"({ "templates": { "A": { "children": { "M0": { } },
          "components": { "Probe": { "mounts": ["M0", "M1"] } } } } })",
       "broken.json: /templates/A/components/Probe/mounts/1: no child at the path 'M1' in this template"},
      {"missing reference", R"({ "templates": { "A": { "components": { "Probe": { "palette": "Redd" } } } } })",
       "broken.json: /templates/A/components/Probe/palette: no palette named 'Redd' (did you mean 'Red'?)"},
      {"missing nested template", R"({ "templates": { "A": { "children": { "B": { "template": "Wheel" } } } } })",
       "broken.json: /templates/A/children/B/template: no template named 'Wheel'"},
      {"unknown field", R"({ "templates": { "A": { "components": { "Probe": { "sped": 3 } } } } })",
       "broken.json: /templates/A/components/Probe/sped: unknown field 'sped' of component Probe"},
      {"unknown node key", R"({ "templates": { "A": { "children": { "B": { "positon": [0, 0, 0] } } } } })",
       "broken.json: /templates/A/children/B/positon: unknown field 'positon' of child 'B'"},
      {"unknown enum value", R"({ "templates": { "A": { "components": { "Probe": { "mood": "Sad" } } } } })",
       "broken.json: /templates/A/components/Probe/mood: unknown value \"Sad\"; expected one of Calm, Angry"},
      {"colour out of range", R"({ "palettes": { "P": { "colour": [1, 2, 0] } } })",
       "broken.json: /palettes/P/colour/1: colour channels are 0..1, got 2"},
      {"children not an object", R"({ "templates": { "A": { "children": [ { } ] } } })",
       "broken.json: /templates/A/children: expected an object of children by name, got an array"},
      {"template used inside itself", R"({ "templates": { "A": { "children": { "B": { "template": "C" } } },
          "C": { "children": { "D": { "template": "A" } } } } })",
       "broken.json: /templates/C/children/D/template: template 'A' is used inside itself"},
      {"definition not an object", R"({ "templates": { "A": 3 } })",
       "broken.json: /templates/A: expected an object for template 'A', got a number"},
      {"file not an object", R"([1, 2])", "broken.json: a content file holds an object of sections, got an array"},
  };
  for (const Case& c : cases) {
    // The cases share the same assertion lines, so this trace is what names the failing one.
    SCOPED_TRACE(c.what);
    Library l;
    // Loaded without faults and before the broken file, so the first error belongs to broken.json,
    // and "Redd" has a near match to suggest.
    l.lib.LoadText("palettes.json", kPalettes);
    l.lib.LoadText("broken.json", c.text);
    l.lib.CompileAll();
    // Stops here if nothing was reported, since the next line reads the first error.
    ASSERT_FALSE(l.lib.ok());
    EXPECT_EQ(l.lib.errors()[0].ToString(), c.expected) << l.lib.errors().ToString();
  }
}

TEST(ContentErrors, NamesDeclaredTwiceAcrossFilesAreReportedWithBothFiles) {
  Library l;
  l.lib.LoadText("a.json", kPalettes);
  l.lib.LoadText("b.json", R"({ "palettes": { "Red": { } } })");
  // CompileAll is not called: a repeated name is found while loading. The error is filed under the
  // later file and mentions the earlier one.
  ASSERT_EQ(l.lib.errors().size(), 1u);
  EXPECT_EQ(l.lib.errors()[0].ToString(), "b.json: /palettes/Red: palette 'Red' is declared twice (also in a.json)");
}

TEST(ContentErrors, EveryProblemIsReportedNotOnlyTheFirst) {
  Library l;
  l.lib.LoadText("many.json", R"({ "templates": {
      "A": { "components": { "Probe": { "speed": "x", "count": "y" } } },
      "B": { "components": { "Nope": { } } } } })");
  l.lib.CompileAll();
  // Two bad fields in A plus one unknown component in B make 3. The exact count also fails if one
  // mistake is reported twice, and the Contains checks below leave the order open.
  EXPECT_EQ(l.lib.errors().size(), 3u) << l.lib.errors().ToString();
  EXPECT_TRUE(l.lib.errors().Contains("/templates/A/components/Probe/speed"));
  EXPECT_TRUE(l.lib.errors().Contains("/templates/A/components/Probe/count"));
  EXPECT_TRUE(l.lib.errors().Contains("/templates/B/components/Nope"));
}

TEST(ContentTemplates, ReferencesAcrossFilesResolveInAnyOrder) {
  Library l;
  // The template names a palette from a file read after it.
  l.lib.LoadText("t.json", R"({ "templates": { "A": { "components": { "Probe": { "palette": "Blue" } } } } })");
  l.lib.LoadText("p.json", kPalettes);
  l.lib.CompileAll();
  ASSERT_TRUE(l.lib.ok()) << l.lib.errors().ToString();
  // Needed only from here on, as loading and compiling create no game objects. Being declared
  // after the library, it is destroyed first.
  GameFixture game(FixtureOptions{.gameScenes = false, .runObjects = false});
  GameObject* a = Instantiate(*l.lib.Find<ContentTemplate>("templates", "A"));
  auto* probe = a->GetComponent<Probe>();
  ASSERT_NE(probe, nullptr);
  ASSERT_NE(probe->palette, nullptr);
  EXPECT_EQ(probe->palette->colour, vec4(0, 0, 1, 1));
  // Assets are shared, not copied.
  EXPECT_EQ(probe->palette, l.lib.Find<Palette>("palettes", "Blue"));
}

TEST(ContentTemplates, TwoCopiesShareNoObjectsAndPointIntoThemselves) {
  Library l;
  // Cart exercises nesting: Left is built from Wheel, takes its own position and gains an extra
  // child, Cap. In mounts, "." means the node that holds the component.
  l.lib.LoadText("t.json", R"({ "templates": {
    "Wheel": { "children": { "Hub": { "position": [0.1, 0, 0] } },
               "components": { "Probe": { "label": "wheel", "target": "Hub" } } },
    "Cart": {
      "position": [0, 1, 0],
      "components": { "Probe": { "speed": 4.5, "count": 3, "label": "cart", "mood": "Angry",
                                 "target": "Body/Seat", "mounts": ["Body", ".", "Left"] } },
      "children": {
        "Body": { "position": [0, 0.5, 0], "rotation": [0, 90, 0], "scale": 2,
                  "children": { "Seat": { "active": false, "tag": "Player" } } },
        "Left": { "template": "Wheel", "position": [-1, 0, 0],
                  "children": { "Cap": { } } }
      } } } })");
  l.lib.CompileAll();
  ASSERT_TRUE(l.lib.ok()) << l.lib.errors().ToString();
  auto cart = l.lib.Find<ContentTemplate>("templates", "Cart");
  ASSERT_NE(cart, nullptr);

  GameFixture game(FixtureOptions{.gameScenes = false, .runObjects = false});
  GameObject* a = Instantiate(*cart);
  GameObject* b = Instantiate(*cart);

  // Gathers the addresses of every game object and component under a root, inactive ones included,
  // using a stack instead of recursion. Visiting order is irrelevant because the result is a set.
  // Palettes are not collected, as sharing those is allowed.
  auto collect = [](GameObject* root) {
    std::set<const void*> out;
    std::vector<Transform*> stack{root->transform()};
    while (!stack.empty()) {
      Transform* t = stack.back();
      stack.pop_back();
      out.insert(t->gameObject());
      for (const auto& c : t->gameObject()->components()) out.insert(c.get());
      for (Transform* child : t->children()) stack.push_back(child);
    }
    return out;
  };
  std::set<const void*> inA = collect(a), inB = collect(b);
  // Without equal sizes, a second copy that came out incomplete could still pass the check for
  // shared objects.
  EXPECT_EQ(inA.size(), inB.size());
  for (const void* p : inA) EXPECT_EQ(inB.count(p), 0u) << "an object is shared between the copies";

  // Both copies get the same checks, so building the first must leave the template unchanged for
  // the second.
  for (GameObject* copy : {a, b}) {
    auto* probe = copy->GetComponent<Probe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_FLOAT_EQ(probe->speed, 4.5f);
    EXPECT_FLOAT_EQ(probe->speedSeenInAwake, 4.5f) << "fields must be set before creation runs";
    EXPECT_EQ(probe->count, 3);
    EXPECT_EQ(probe->label, "cart");
    EXPECT_EQ(probe->mood, Mood::Angry);
    // The lookup starts at this copy's own root, so a pointer into the other copy fails even
    // though the path is the same.
    EXPECT_EQ(probe->target, copy->transform()->Find("Body/Seat"));
    ASSERT_EQ(probe->mounts.size(), 3u);
    EXPECT_EQ(probe->mounts[0], copy->transform()->Find("Body"));
    EXPECT_EQ(probe->mounts[1], copy->transform());
    EXPECT_EQ(probe->mounts[2], copy->transform()->Find("Left"));

    // The nested template's own reference points into its own part of this copy.
    Transform* left = copy->transform()->Find("Left");
    ASSERT_NE(left, nullptr);
    auto* wheelProbe = left->gameObject()->GetComponent<Probe>();
    ASSERT_NE(wheelProbe, nullptr);
    EXPECT_EQ(wheelProbe->label, "wheel");
    // Wheel's root becomes the Left node itself, which is why its Probe sits on Left and its path
    // "Hub" is resolved from there, not from the cart's root.
    EXPECT_EQ(wheelProbe->target, left->Find("Hub"));
    EXPECT_NE(left->Find("Cap"), nullptr);
    EXPECT_NEAR(left->localPosition().x, -1.f, 1e-6f);  // the node's placement wins over the part's

    Transform* body = copy->transform()->Find("Body");
    // The template gives scale as the single number 2, which has to reach the y axis as well.
    EXPECT_NEAR(body->localScale().y, 2.f, 1e-6f);
    EXPECT_NEAR(body->localPosition().y, 0.5f, 1e-6f);
    Transform* seat = copy->transform()->Find("Body/Seat");
    // Find must also reach inactive nodes, or seat would be null here.
    EXPECT_FALSE(seat->gameObject()->activeSelf());
    EXPECT_TRUE(seat->gameObject()->CompareTag("Player"));
  }
  EXPECT_NE(a->GetComponent<Probe>()->target, b->GetComponent<Probe>()->target);
}
