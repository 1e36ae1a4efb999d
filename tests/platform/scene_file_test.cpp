// Tests of the scene-file loader: a good file builds assets, templates and the world with every
// kind of field, and each kind of bad file raises one SceneFileError that says where and what.
#include "platform/scene/scene_file.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <glm/gtc/epsilon.hpp>
#include <string>
#include <vector>

#include "platform/render/camera.hpp"
#include "platform/runner/platform_components.hpp"
#include "test_support.hpp"

namespace st::test {
namespace {

using nlohmann::json;

/// One field of every kind a component may list.
class Gadget final : public Component {
    ST_COMPONENT(Gadget)
public:
    // The defaults in this class are part of the tests: the second Gadget under Hub lists no
    // fields and is expected to keep count 0, a partner that is not alive and empty scores.
    // Changing one of those initial values breaks ComponentFieldsOfEveryKindAreLoaded.
    bool on = false;
    int count = 0;
    float speed = 0.0f;
    double weight_kg = 0.0;
    std::string title;
    glm::vec3 offset{0.0f};
    // In a scene file the references are texts with a marker: "@Name" or "@Parent/Child" for an
    // object, "#Name" for a template. A null stands for no reference.
    SceneRef partner;
    TemplateRef spawns;
    // Written like an object reference, but it resolves to the Probe on that object. An object
    // that exists without a Probe is an error of its own: "@Sun" gives 'the object "Sun" has no
    // Probe', not 'no object'.
    ComponentRef<Probe> probe;
    // Clips and textures carry no marker, just the name declared under assets. Each is looked up
    // among its own kind, so a texture's name given here is refused.
    AudioClipRef voice;
    TextureRef skin;
    // The lists repeat the scalar kinds element by element, so that an error can point at one
    // element: a bad second score is reported as scores[1].
    std::vector<bool> flags;
    std::vector<int> scores;
    std::vector<float> speeds;
    std::vector<std::string> words;
    std::vector<glm::vec3> points;
    std::vector<SceneRef> pins;
    std::vector<TemplateRef> kinds;
    std::vector<AudioClipRef> voices;
    std::vector<TextureRef> skins;

    // The names given here are the keys a scene file uses. Their order shows as well: the case
    // with the unknown field "colour" expects the message to list these twenty names in exactly
    // this order, so a field added, renamed or moved here must be changed in that text too.
    void visit(FieldVisitor& v) override {
        v.field("on", on);
        v.field("count", count);
        v.field("speed", speed);
        v.field("weight_kg", weight_kg);
        v.field("title", title);
        v.field("offset", offset);
        v.field("partner", partner);
        v.field("spawns", spawns);
        v.field("probe", probe);
        v.field("voice", voice);
        v.field("skin", skin);
        v.field("flags", flags);
        v.field("scores", scores);
        v.field("speeds", speeds);
        v.field("words", words);
        v.field("points", points);
        v.field("pins", pins);
        v.field("kinds", kinds);
        v.field("voices", voices);
        v.field("skins", skins);
    }
};

// True when x, y and z each differ by less than 0.0001, which leaves room for rounding when
// transforms are computed. For an expected 2.5, a value of 2.50005 passes and 2.5002 does not. The
// tolerance is absolute, so it suits the small coordinates used here and not very large ones.
bool near(const glm::vec3& a, const glm::vec3& b) { return glm::all(glm::epsilonEqual(a, b, 1e-4f)); }

// Supplies a scene through EngineFixture and a registry that knows just the two test components.
// GoogleTest builds a new fixture for each test, so nothing loaded in one test is seen by the
// next, while several loads within one test add to the same scene.
class SceneFileTest : public EngineFixture {
protected:
    SceneFileTest() {
        // One bad-structure case expects the text "known types: Gadget, Probe", so registering a
        // further type here changes that message. The list there starts with Gadget although Probe
        // is registered first.
        registry.add<Probe>();
        registry.add<Gadget>();
    }
    // Nothing is read from disk: file_name is only the label that error messages start with. The
    // text must be valid JSON, because json::parse raises its own exception type for bad syntax,
    // which error_of does not catch.
    void load(const std::string& text, const std::string& file_name = "good.json") {
        load_scene_json(scene(), registry, json::parse(text), file_name);
    }
    /// The message of the one SceneFileError loading `text` raises, or "" (and a failure) when none.
    std::string error_of(const std::string& text, const std::string& file_name = "bad.json") {
        try {
            // Loads into the fixture's scene, not a fresh one, so a test can load a first document
            // and then check how a second one clashes with it.
            load(text, file_name);
        } catch (const SceneFileError& e) {
            return e.what();
        }
        ADD_FAILURE() << "no SceneFileError for " << text;
        return "";
    }
    // Also used by the table tests below, which make a new scene for each case but need no new
    // registry.
    ComponentRegistry registry;
};

// --- a good file -----------------------------------------------------------------------------

constexpr const char* good_document = R"({
  "assets": {
    "clips": ["voice/en/hello", {"name": "sound/applause", "file": "sound/applause.wav", "seconds": 2.5}],
    "textures": ["skin/ethan", {"name": "skin/runner", "file": "skin/runner.png"}]
  },
  "templates": {
    "Boat": {
      "tag": "boat", "position": [12, 0, -40],
      "components": [{"type": "Gadget", "partner": "@Deck/Flag", "probe": "@Flag", "spawns": "#Crate"}],
      "children": [{"name": "Deck", "children": [{"name": "Flag", "components": [{"type": "Probe", "label": "flag"}]}]}]
    },
    "Crate": {"tag": "crate", "active": false}
  },
  "world": [
    {"name": "Sun", "tag": "sun", "position": [0, 10, 0], "rotation": [0, 90, 0], "scale": [2, 2, 2]},
    {"name": "Dock", "tag": "dock", "active": false, "position": [5, 0, 0],
     "children": [{"name": "Post", "position": [0, 1, 0]}, {"name": "Rope"}, {"name": "Bell"}]},
    {"name": "Hub", "components": [
      {"type": "Gadget", "on": true, "count": -7, "speed": 2.5, "weight_kg": 0.125, "title": "Shape Town",
       "offset": [1, 2.5, -3], "partner": "@Dock/Rope", "spawns": "#Boat", "probe": "@Later",
       "voice": "sound/applause", "skin": "skin/ethan",
       "flags": [true, false], "scores": [3, 1, 2], "speeds": [0.5, 1], "words": ["a", "b c"], "points": [[1, 2, 3], [4, 5, 6]],
       "pins": ["@Sun", null, "@Bell"], "kinds": ["#Crate", "#Boat"], "voices": ["voice/en/hello"],
       "skins": ["skin/runner", "skin/ethan"]},
      {"type": "Gadget"}
    ]},
    {"name": "Later", "components": {"Probe": {"label": "later", "counter": 3, "target": "@Sun"}}}
  ]
})";

TEST_F(SceneFileTest, GoodFileDeclaresItsAssets) {
    load(good_document);
    const AssetCatalog& assets = scene().assets();
    // Asserted, not merely expected, because the next lines dereference the clip and would have
    // nothing to read if it were not declared.
    ASSERT_TRUE(assets.clip("voice/en/hello").valid());
    // The clip is listed as a bare text, so it has a name but no file. The object form beside it,
    // "sound/applause", sets both the file and the seconds.
    EXPECT_EQ(assets.clip("voice/en/hello")->file, "");
    EXPECT_DOUBLE_EQ(assets.clip("voice/en/hello")->length_s, 1.0) << "a clip named alone lasts one second";
    ASSERT_TRUE(assets.clip("sound/applause").valid());
    EXPECT_EQ(assets.clip("sound/applause")->file, "sound/applause.wav");
    EXPECT_DOUBLE_EQ(assets.clip("sound/applause")->length_s, 2.5);
    ASSERT_TRUE(assets.texture("skin/runner").valid());
    EXPECT_EQ(assets.texture("skin/runner")->file, "skin/runner.png");
    EXPECT_TRUE(assets.texture("skin/ethan").valid());
    EXPECT_FALSE(assets.texture("voice/en/hello").valid()) << "clips and textures are kept apart";
}

TEST_F(SceneFileTest, WorldObjectsGetTransformsTagsActiveFlagsAndChildrenInOrder) {
    load(good_document);
    // The sum is 1 for Sun, 4 for Dock with Post, Rope and Bell, 1 for Hub and 1 for Later. The
    // inactive Dock and its children count; Boat and Crate do not.
    EXPECT_EQ(scene().object_count(), 7u) << "Sun, Dock and its three children, Hub, Later; templates not counted";

    SceneObject* sun = scene().find_with_tag("sun");
    ASSERT_NE(sun, nullptr);
    EXPECT_EQ(sun->name(), "Sun");
    EXPECT_TRUE(near(sun->local_position(), {0, 10, 0}));
    EXPECT_TRUE(near(sun->local_euler_angles(), {0, 90, 0}));
    EXPECT_TRUE(near(sun->local_scale(), {2, 2, 2}));

    // An inactive object is missed by the lookups of the game but is there, with its children.
    EXPECT_EQ(scene().find_with_tag("dock"), nullptr);
    // This lookup also finds inactive objects, which is why it is used to reach Dock here and in
    // the next test.
    SceneObject* dock = scene().find_tag_or_name_any("dock");
    ASSERT_NE(dock, nullptr);
    EXPECT_FALSE(dock->active_self());
    // Asserted before the children are read by index. The order Post, Rope, Bell is that of the
    // "children" array in the file.
    ASSERT_EQ(dock->child_count(), 3);
    EXPECT_EQ(dock->child(0)->name(), "Post");
    EXPECT_EQ(dock->child(1)->name(), "Rope");
    EXPECT_EQ(dock->child(2)->name(), "Bell");
    EXPECT_FALSE(dock->child(0)->active()) << "a child of an inactive object is inactive";
    // Dock stands at (5, 0, 0) and Post at (0, 1, 0) within it. Dock has no rotation or scale of
    // its own, so the world position is the plain sum, (5, 1, 0).
    EXPECT_TRUE(near(dock->child(0)->position(), {5, 1, 0})) << "a child's position is local to its parent";

    SceneObject* hub = scene().find("Hub");
    ASSERT_NE(hub, nullptr);
    EXPECT_TRUE(hub->active());
    // Hub gives no "tag", and a missing tag reads as an empty text; its name is not used instead.
    EXPECT_EQ(hub->tag(), "");
    EXPECT_EQ(hub->components().size(), 2u);
}

TEST_F(SceneFileTest, ComponentFieldsOfEveryKindAreLoaded) {
    load(good_document);
    SceneObject* hub = scene().find("Hub");
    ASSERT_NE(hub, nullptr);
    // Hub carries two Gadgets, and get returns the first, the one with its fields filled in. The
    // second is reached by its index further down.
    auto* g = hub->get<Gadget>();
    ASSERT_NE(g, nullptr);
    SceneObject* dock = scene().find_tag_or_name_any("dock");
    SceneObject* later = scene().find("Later");
    ASSERT_NE(dock, nullptr);
    ASSERT_NE(later, nullptr);

    EXPECT_TRUE(g->on);
    EXPECT_EQ(g->count, -7);
    EXPECT_FLOAT_EQ(g->speed, 2.5f);
    EXPECT_DOUBLE_EQ(g->weight_kg, 0.125);
    EXPECT_EQ(g->title, "Shape Town");
    EXPECT_TRUE(near(g->offset, {1, 2.5f, -3}));
    // The path names the parent first, so the match must be the Rope under Dock. Children keep
    // their file order, which makes Rope child 1.
    EXPECT_EQ(g->partner.get(), dock->child(1)) << "\"@Dock/Rope\" is the child Rope of Dock";
    EXPECT_EQ(g->spawns, scene().find_template("Boat"));
    EXPECT_EQ(g->spawns.name, "Boat");
    // Hub comes before Later in the world array, so this reference can only be resolved once the
    // objects after Hub and their components exist. A loader that resolved each field while
    // reading it would fail here.
    EXPECT_EQ(g->probe.get(), later->get<Probe>()) << "a reference to an object listed later in the file";
    EXPECT_EQ(g->voice, scene().assets().clip("sound/applause"));
    EXPECT_EQ(g->skin, scene().assets().texture("skin/ethan"));

    // The expected vector stands in its own parentheses because the preprocessor does not treat
    // braces as grouping: the comma in {true, false} would otherwise split it into two macro
    // arguments.
    EXPECT_EQ(g->flags, (std::vector<bool>{true, false}));
    EXPECT_EQ(g->scores, (std::vector<int>{3, 1, 2}));
    EXPECT_EQ(g->speeds, (std::vector<float>{0.5f, 1.0f}));
    EXPECT_EQ(g->words, (std::vector<std::string>{"a", "b c"}));
    ASSERT_EQ(g->points.size(), 2u);
    EXPECT_TRUE(near(g->points[1], {4, 5, 6}));
    // Three entries, not two: a null inside a list keeps its place, so "@Bell" stays at index 2.
    ASSERT_EQ(g->pins.size(), 3u);
    EXPECT_EQ(g->pins[0].get(), scene().find("Sun"));
    EXPECT_FALSE(g->pins[1].alive()) << "null is no object";
    EXPECT_EQ(g->pins[2].get(), dock->child(2)) << "\"@Bell\" finds a child at any depth";
    ASSERT_EQ(g->kinds.size(), 2u);
    EXPECT_EQ(g->kinds[0].name, "Crate");
    EXPECT_EQ(g->kinds[1], scene().find_template("Boat"));
    ASSERT_EQ(g->voices.size(), 1u);
    EXPECT_EQ(g->voices[0].name(), "voice/en/hello");
    ASSERT_EQ(g->skins.size(), 2u);
    EXPECT_EQ(g->skins[0].name(), "skin/runner");

    // Fields a file leaves out keep the component's own defaults.
    auto* blank = dynamic_cast<Gadget*>(hub->components()[1].get());
    // The cast gives null when the second component is not a Gadget, and the assertion stops the
    // test before the pointer is used.
    ASSERT_NE(blank, nullptr);
    EXPECT_EQ(blank->count, 0);
    EXPECT_FALSE(blank->partner.alive());
    EXPECT_TRUE(blank->scores.empty());

    // The object form of "components", keyed by type.
    auto* p = later->get<Probe>();
    // Later writes its component as {"Probe": {...}} instead of an array entry with a "type". Both
    // forms must fill the fields alike, references included.
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->label, "later");
    EXPECT_EQ(p->counter, 3);
    EXPECT_EQ(p->target.get(), scene().find("Sun"));
}

TEST_F(SceneFileTest, TemplatesStayOutOfTheWorldUntilSpawned) {
    load(good_document);
    TemplateRef boat = scene().find_template("Boat");
    ASSERT_TRUE(boat.valid());
    // The template's objects are built at load time and can be inspected through root, even though
    // the scene's lookups below do not return them.
    EXPECT_TRUE(boat.root->is_template());
    EXPECT_EQ(boat.root->tag(), "boat");
    EXPECT_TRUE(near(boat.root->local_position(), {12, 0, -40}));
    EXPECT_EQ(scene().template_names(), (std::vector<std::string>{"Boat", "Crate"}));

    // Boat's own tag and name and the nested Flag are tried, the last lookup being the one that
    // also finds inactive objects. Being missed there shows that a template is more than an
    // inactive object.
    EXPECT_EQ(scene().find_with_tag("boat"), nullptr);
    EXPECT_EQ(scene().find("Boat"), nullptr);
    EXPECT_EQ(scene().find("Flag"), nullptr);
    EXPECT_EQ(scene().find_tag_or_name_any("boat"), nullptr);
    for (SceneObject* o : scene().tagged_objects()) EXPECT_FALSE(o->is_template()) << o->name();

    // References inside a template point into the template's own tree.
    auto* g = boat.root->get<Gadget>();
    ASSERT_NE(g, nullptr);
    // Guards the double step below: Boat has the one child Deck, and Flag is Deck's first child.
    ASSERT_EQ(boat.root->child_count(), 1);
    SceneObject* flag = boat.root->child(0)->child(0);
    ASSERT_NE(flag, nullptr);
    // The path "@Deck/Flag" starts below the template's root and does not name Boat itself. The
    // probe field says just "@Flag" and arrives at the same object, as a single name is found at
    // any depth.
    EXPECT_EQ(g->partner.get(), flag);
    EXPECT_EQ(g->probe.get(), flag->get<Probe>());
    EXPECT_EQ(g->spawns.name, "Crate");

    // From here on the lookups that returned null above are expected to succeed, because the copy
    // belongs to the world and the template does not.
    SceneObject* copy = scene().spawn(boat);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(scene().find_with_tag("boat"), copy);
    EXPECT_NE(scene().find("Flag"), nullptr);
    // Seven objects from the file plus the copies of Boat, Deck and Flag make 10. The template's
    // own three are still left out.
    EXPECT_EQ(scene().object_count(), 7u + 3u);
}

TEST_F(SceneFileTest, TheProjectsSmallSceneLoadsFromDisk) {
    // The file on disk holds a Camera, a type the fixture does not register, so the platform's
    // components must be added before the load; an unknown type is an error.
    register_platform_components(registry);
    load_scene_file(scene(), registry, std::filesystem::path(ST_TEST_DATA_DIR) / "small_scene.json");
    SceneObject* camera = scene().find_with_tag("MainCamera");
    ASSERT_NE(camera, nullptr);
    ASSERT_NE(camera->get<Camera>(), nullptr);
    // The expected tag, field of view and template name mirror small_scene.json, so an edit to
    // that file has to be matched here.
    EXPECT_FLOAT_EQ(camera->get<Camera>()->fieldOfView, 55.0f);
    EXPECT_TRUE(scene().find_template("Ball").valid());
}

// --- bad fields ------------------------------------------------------------------------------

/// A small world around one Gadget whose fields are `fields` (a JSON object's inside).
std::string world_with_gadget(const std::string& fields) {
    // The text is spliced in right after "type": "Gadget" and a comma, so it must be one or more
    // members without outer braces: "on": 1 becomes {"type": "Gadget", "on": 1}. An empty text
    // would leave a trailing comma and fail to parse. The surroundings matter to the cases: one
    // clip, one texture, one template, a Sun without a Probe, and a Rope that exists only under
    // Dock.
    return R"({"assets": {"clips": ["voice/en/hello"], "textures": ["skin/ethan"]},
               "templates": {"Crate": {}},
               "world": [{"name": "Sun"}, {"name": "Dock", "children": [{"name": "Rope"}]},
                         {"name": "Hub", "components": [{"type": "Gadget", )" +
           fields + R"(}]}]})";
}

struct BadField {
    std::string fields;    // inside the Gadget's object
    // For lists this includes the zero-based index, as in flags[1] for the second element.
    std::string field;     // the field the message must name
    // May be just a piece of the message. Some cases also include the "got" part, to pin down how
    // the wrong value is quoted.
    std::string expected;  // what it must say was expected
};

TEST_F(SceneFileTest, WrongFieldValuesNameTheFileObjectFieldAndWhatWasExpected) {
    // The whole-number cases cover the edges of a 32-bit int, which ends at 2147483647: 3000000000
    // and its negative are both outside and must be refused, not wrapped. In the list cases a good
    // element usually comes first, as "@Sun" before "@Ghost", so an index of 1 shows that the
    // loader counts elements. "@Dock/Sun" fails although Sun exists, because Sun is not under
    // Dock.
    const std::vector<BadField> cases = {
        {R"("on": 1)", "on", "expected true or false, got 1"},
        {R"("count": 2.5)", "count", "expected a whole number, got 2.5"},
        {R"("count": "3")", "count", "expected a whole number"},
        {R"("count": 3000000000)", "count", "expected a whole number"},
        {R"("count": -3000000000)", "count", "expected a whole number"},
        // 2^64 - 1 would read as -1 through a signed 64-bit number.
        {R"("count": 18446744073709551615)", "count", "expected a whole number"},
        {R"("speed": "fast")", "speed", "expected a number, got \"fast\""},
        {R"("weight_kg": true)", "weight_kg", "expected a number"},
        {R"("title": 5)", "title", "expected a text, got 5"},
        {R"("offset": [1, 2])", "offset", "expected [x, y, z], got [1,2]"},
        {R"("offset": [1, "2", 3])", "offset", "expected [x, y, z]"},
        {R"("partner": "Sun")", "partner", "expected \"@Name\" of an object in the same tree, \"@/Name\" of one in the world, or null"},
        {R"("partner": "@")", "partner", "expected \"@Name\""},
        {R"("partner": "@Missing")", "partner", "no object \"Missing\" in the world"},
        {R"("partner": "@Dock/Sun")", "partner", "no object \"Dock/Sun\" in the world"},
        {R"("partner": "@Dock/Rope/Knot")", "partner", "no object \"Dock/Rope/Knot\""},
        {R"("spawns": "Crate")", "spawns", "expected \"#Name\" of a template, or null"},
        {R"("spawns": "#Missing")", "spawns", "no template is named \"Missing\""},
        {R"("probe": "@Sun")", "probe", "the object \"Sun\" has no Probe"},
        {R"("probe": "@Missing")", "probe", "no object \"Missing\""},
        {R"("voice": 3)", "voice", "expected the name of an audio clip"},
        {R"("voice": "voice/en/bye")", "voice", "no audio clip named \"voice/en/bye\" is declared under assets/clips"},
        {R"("voice": "skin/ethan")", "voice", "no audio clip named \"skin/ethan\""},
        {R"("skin": "voice/en/hello")", "skin", "no texture named \"voice/en/hello\" is declared under assets/textures"},
        {R"("flags": true)", "flags", "expected an array, got true"},
        {R"("flags": [true, 0])", "flags[1]", "expected true or false, got 0"},
        {R"("scores": 3)", "scores", "expected an array, got 3"},
        {R"("scores": [1, "two"])", "scores[1]", "expected a whole number, got \"two\""},
        {R"("speeds": [1, null])", "speeds[1]", "expected a number"},
        {R"("words": ["a", 2])", "words[1]", "expected a text"},
        {R"("points": [[1, 2, 3], [1, 2]])", "points[1]", "expected [x, y, z]"},
        {R"("pins": ["@Sun", "@Ghost"])", "pins[1]", "no object \"Ghost\" in the world"},
        {R"("kinds": ["#Crate", "#Ghost"])", "kinds[1]", "no template is named \"Ghost\""},
        {R"("voices": ["sound/none"])", "voices[0]", "no audio clip named \"sound/none\""},
        {R"("skins": [1])", "skins[0]", "expected the name of a texture"},
        {R"("colour": "red")", "colour",
         "unknown field \"colour\"; its fields are on, count, speed, weight_kg, title, offset, partner, spawns, probe, "
         "voice, skin, flags, scores, speeds, words, points, pins, kinds, voices, skins"},
    };
    for (const BadField& c : cases) {
        SCOPED_TRACE(c.fields);
        // Each case gets a new scene. The surrounding document always defines the template Crate,
        // so in a reused scene the second case would stop at "a template of this name exists
        // already" before reaching its field. The clock is declared first and is therefore
        // destroyed after the scene built on it.
        Clock clock;
        Scene fresh(clock);
        std::string message;
        try {
            load_scene_json(fresh, registry, json::parse(world_with_gadget(c.fields)), "bad.json");
            ADD_FAILURE() << "loaded without an error";
            // Without an error there is no message to check, so the case is recorded as failed
            // once and the loop goes on with the next.
            continue;
        } catch (const SceneFileError& e) {
            message = e.what();
        }
        // The place is the same for every case, since the faulty Gadget is Hub's first component.
        // Searching backwards from position 0 can match only at the start, so the message must
        // begin with this text.
        const std::string where = "bad.json: world/Hub: components[0] (Gadget): ";
        EXPECT_EQ(message.rfind(where, 0), 0u) << message;
        EXPECT_NE(message.find(c.field), std::string::npos) << message;
        EXPECT_NE(message.find(c.expected), std::string::npos) << message;
    }
}

// --- bad structure ---------------------------------------------------------------------------

struct BadDocument {
    // Must be valid JSON, however wrong its structure: a syntax error would leave json::parse as
    // another exception type and end the test. Broken syntax is tested with files further down.
    std::string document;
    // Each part must occur somewhere in the message; their order is not checked. This lets a case
    // pin the place and the list of allowed keys without the wording between them.
    std::vector<std::string> message_parts;  // after "bad.json: "
};

TEST_F(SceneFileTest, BadStructureNamesTheFilePlaceAndWhatWasExpected) {
    // The places follow the document. An object without a usable name appears as world/Object, a
    // template takes its name from its key, and children add to the path, as in world/Dock/Post. A
    // component in an array is named by index, components[0], with its type in brackets once that
    // is known; in the object form the type is the key. The Sun case shows the limit of a
    // template: Sun exists in the world, yet "@Sun" is not found from inside Boat.
    const std::vector<BadDocument> cases = {
        {R"([1, 2])", {"the file must hold a JSON object"}},
        {R"("world")", {"the file must hold a JSON object"}},
        {R"({"objects": []})", {"unknown section \"objects\"", "\"assets\", \"templates\" or \"world\""}},
        {R"({"world": {"Sun": {}}})", {"world: expected an array of objects"}},
        {R"({"world": [5]})", {"world/Object: expected an object, got 5"}},
        {R"({"templates": []})", {"templates: expected an object of templates by name"}},
        {R"({"templates": {"Boat": 3}})", {"templates/Boat: expected an object, got 3"}},
        // Components.
        {R"({"world": [{"name": "Hub", "components": [{"type": "Gizmo"}]}]})",
         {"world/Hub: components[0] (Gizmo): no component type is named \"Gizmo\"", "known types: Gadget, Probe"}},
        {R"({"world": [{"name": "Hub", "components": {"Gizmo": {}}}]})",
         {"world/Hub: Gizmo: no component type is named \"Gizmo\""}},
        {R"({"world": [{"name": "Hub", "components": [{"label": "x"}]}]})",
         {"world/Hub: components[0]: expected an object with a \"type\""}},
        {R"({"world": [{"name": "Hub", "components": [{"type": 3}]}]})",
         {"world/Hub: components[0]: expected an object with a \"type\""}},
        {R"({"world": [{"name": "Hub", "components": "Probe"}]})",
         {"world/Hub: \"components\" expects an array of {\"type\": ...} objects, got \"Probe\""}},
        {R"({"world": [{"name": "Hub", "components": {"Probe": 3}}]})",
         {"world/Hub: components.Probe: expected an object of fields, got 3"}},
        {R"({"world": [{"name": "Hub", "components": [{"type": "Probe", "colour": "red"}]}]})",
         {"world/Hub: components[0] (Probe): unknown field \"colour\"; its fields are label, counter, target"}},
        {R"({"world": [{"name": "Dock", "children": [{"name": "Post", "components": [{"type": "Probe", "counter": "x"}]}]}]})",
         {"world/Dock/Post: components[0] (Probe): counter: expected a whole number, got \"x\""}},
        // A template's references stay inside the template.
        {R"({"templates": {"Boat": {"components": [{"type": "Probe", "target": "@Sun"}]}}, "world": [{"name": "Sun"}]})",
         {"templates/Boat: components[0] (Probe): target: no object \"Sun\" in this template"}},
        // Object keys.
        {R"({"world": [{"name": "Hub", "position": [1, 2]}]})", {"world/Hub: \"position\" expects [x, y, z], got [1,2]"}},
        {R"({"world": [{"name": "Hub", "position": "here"}]})", {"world/Hub: \"position\" expects [x, y, z]"}},
        {R"({"world": [{"name": "Hub", "rotation": [0, "north", 0]}]})",
         {"world/Hub: \"rotation\" expects Euler angles [x, y, z] in degrees"}},
        {R"({"world": [{"name": "Hub", "scale": 2}]})", {"world/Hub: \"scale\" expects [x, y, z], got 2"}},
        {R"({"world": [{"name": "Hub", "colour": "red"}]})",
         {"world/Hub: unknown key \"colour\"", "name, tag, active, position, rotation, scale, components, children"}},
        {R"({"world": [{"name": 5}]})", {"\"name\" expects a non-empty text, got 5"}},
        {R"({"world": [{"name": ""}]})", {"\"name\" expects a non-empty text"}},
        {R"({"world": [{"name": "Hub", "tag": 1}]})", {"world/Hub: \"tag\" expects a text, got 1"}},
        {R"({"world": [{"name": "Hub", "active": "yes"}]})", {"world/Hub: \"active\" expects true or false, got \"yes\""}},
        {R"({"world": [{"name": "Hub", "children": {"name": "Post"}}]})", {"world/Hub: \"children\" expects an array of objects"}},
        {R"({"world": [{"name": "Hub", "children": [{"name": "Post", "active": 0}]}]})",
         {"world/Hub/Post: \"active\" expects true or false"}},
        // Assets.
        {R"({"assets": []})", {"assets: expected an object with \"clips\" and \"textures\""}},
        {R"({"assets": {"sounds": []}})", {"assets: unknown kind \"sounds\"; expected \"clips\" or \"textures\""}},
        {R"({"assets": {"clips": "voice/en/hello"}})", {"assets/clips: expected an array"}},
        {R"({"assets": {"clips": ["a", 3]}})", {"assets/clips[1]: expected a name or an object, got 3"}},
        {R"({"assets": {"clips": [""]}})", {"assets/clips[0]: an asset needs a non-empty name"}},
        {R"({"assets": {"clips": [{"file": "a.wav"}]}})", {"assets/clips[0]: an asset needs a non-empty name"}},
        {R"({"assets": {"clips": [{"name": "a", "seconds": 0}]}})",
         {"assets/clips[0]: unexpected \"seconds\": 0", "\"seconds\" (above 0)"}},
        {R"({"assets": {"textures": [{"name": "a", "seconds": 2}]}})",
         {"assets/textures[0]: unexpected \"seconds\": 2", "a texture has \"name\" and \"file\""}},
    };
    for (const BadDocument& c : cases) {
        SCOPED_TRACE(c.document);
        // A scene of its own for each case, so that objects or templates from one document cannot
        // satisfy a lookup or cause a name clash in the next.
        Clock clock;
        Scene fresh(clock);
        std::string message;
        try {
            load_scene_json(fresh, registry, json::parse(c.document), "bad.json");
            ADD_FAILURE() << "loaded without an error";
            continue;
        } catch (const SceneFileError& e) {
            message = e.what();
        }
        EXPECT_EQ(message.rfind("bad.json: ", 0), 0u) << message;
        for (const std::string& part : c.message_parts) EXPECT_NE(message.find(part), std::string::npos) << message;
    }
}

TEST_F(SceneFileTest, ASecondFileMayNotRedefineATemplate) {
    // The first Crate has a tag and the second has none, which is how the last check can tell
    // which definition is still in place.
    load(R"({"templates": {"Crate": {"tag": "crate"}}})", "first.json");
    // The label differs from the first load to show that the message blames the file that repeats
    // the name, not the one that defined it.
    const std::string message = error_of(R"({"templates": {"Crate": {}}})", "second.json");
    EXPECT_EQ(message, "second.json: templates/Crate: a template of this name exists already");
    EXPECT_EQ(scene().find_template("Crate").root->tag(), "crate") << "the first definition stays";
}

TEST_F(SceneFileTest, ASecondFileMayUseTheTemplatesAndAssetsOfTheFirst) {
    load(R"({"assets": {"clips": ["voice/en/hello"]}, "templates": {"Crate": {}}})", "first.json");
    // This document declares neither Crate nor the clip itself. Both names must be found in what
    // the first load left in the scene, so the order of the two loads matters.
    load(R"({"world": [{"name": "Hub", "components": [{"type": "Gadget", "spawns": "#Crate", "voice": "voice/en/hello"}]}]})",
         "second.json");
    auto* g = scene().find("Hub")->get<Gadget>();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->spawns.name, "Crate");
    EXPECT_TRUE(g->voice.valid());
}

// --- files on disk ---------------------------------------------------------------------------

class SceneFileOnDisk : public SceneFileTest {
protected:
    std::filesystem::path write(const std::string& name, const std::string& text) {
        const std::filesystem::path file = folder.path() / name;
        // The stream is a temporary, destroyed at the end of this statement, so the text is
        // flushed and the file closed before the path is handed to the loader. Writing the same
        // name again replaces the old content, which the loop over broken files relies on.
        std::ofstream(file) << text;
        return file;
    }
    // The counterpart of error_of for files: it goes through load_scene_file, so syntax errors
    // also arrive as SceneFileError here.
    std::string load_error(const std::filesystem::path& file) {
        try {
            load_scene_file(scene(), registry, file);
        } catch (const SceneFileError& e) {
            return e.what();
        }
        ADD_FAILURE() << "no SceneFileError for " << file;
        return "";
    }
    TempDir folder;
};

TEST_F(SceneFileOnDisk, GoodFileLoads) {
    // The same document that the tests above load from memory, so a failure here alone points to
    // the reading of the file and not to the building of the scene.
    load_scene_file(scene(), registry, write("good.json", good_document));
    EXPECT_NE(scene().find("Hub"), nullptr);
}

TEST_F(SceneFileOnDisk, InvalidJsonNamesTheFileAndTheLine) {
    struct Case {
        std::string text;
        // Counted from 1, as editors do.
        int line;
    };
    const std::vector<Case> cases = {
        {"{\n  \"world\": [\n    {\"name\": \"A\"}\n    {\"name\": \"B\"}\n  ]\n}\n", 4},  // a missing comma
        {"{\n  \"world\": [\n    {\"name\": \"A\"},\n  ]\n}\n", 4},                     // a trailing comma
        {"{\n  \"world\": []\n", 3},                                                     // cut short
        // Fails today: the string left open on line 3 is reported on line 4, because the error's
        // byte offset points at the newline itself and load_scene_file (scene_file.cpp, the line
        // count after json::parse) counts that newline too.
        {"{\n  \"world\": [\n    {\"name\": \"A}\n  ]\n}\n", 3},
    };
    // The scene is shared by these cases, unlike in the tables above: text that does not parse
    // yields no document to build objects from.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::filesystem::path file = write("broken.json", c.text);
        const std::string message = load_error(file);
        // Path, line and reason are joined by colons, the usual form of a compiler message. Only
        // this beginning is compared, since the parser's own wording may follow.
        const std::string head = file.string() + ":" + std::to_string(c.line) + ": not valid JSON";
        EXPECT_EQ(message.rfind(head, 0), 0u) << message;
    }
}

TEST_F(SceneFileOnDisk, ErrorsInsideAFileNameItsPath) {
    const std::filesystem::path file = write("typo.json", R"({"world": [{"name": "Hub", "colour": "red"}]})");
    // Valid JSON with a wrong key: the path is followed directly by the place in the document,
    // world/Hub, and not by a line number as for a syntax error.
    EXPECT_EQ(load_error(file).rfind(file.string() + ": world/Hub: unknown key \"colour\"", 0), 0u);
}

TEST_F(SceneFileOnDisk, AMissingFileIsNamed) {
    const std::filesystem::path file = folder.path() / "nowhere.json";
    const std::string message = load_error(file);
    // Compared as a whole, so the message must hold nothing beyond the path and this reason. The
    // file name is never written to the folder, which makes it missing for certain.
    EXPECT_EQ(message, file.string() + ": cannot be read (missing, or no permission)");
}

TEST_F(SceneFileOnDisk, AFolderIsRefusedLikeAnUnreadableFile) {
    // std::ifstream opens a folder and only fails when it is read, with an std::ios_failure.
    try {
        load_scene_file(scene(), registry, folder.path());
        ADD_FAILURE() << "a folder loaded as a scene";
    } catch (const SceneFileError& e) {
        // Only the path and the colon are required, which leaves the wording of the reason open.
        EXPECT_EQ(std::string(e.what()).rfind(folder.path().string() + ":", 0), 0u) << e.what();
    } catch (const std::exception& e) {
        // Handlers are tried in order, so this one gets what is not a SceneFileError. It turns a
        // stray standard exception, such as a stream failure, into a test failure that shows its
        // text.
        ADD_FAILURE() << "not a SceneFileError: " << e.what();
    }
}

}  // namespace
}  // namespace st::test
