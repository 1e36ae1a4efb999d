// The scene-file loader on any bytes: it loads, or refuses with one SceneFileError of one clean
// line. Any other exception, a crash or a sanitizer report is a finding. One component type here
// holds a field of every kind the loader fills, so every branch of the field reader is reached.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "check.hpp"
#include "platform/scene/component.hpp"
#include "platform/scene/field_visitor.hpp"
#include "platform/scene/scene.hpp"
#include "platform/scene/scene_file.hpp"

namespace st {
namespace {

class EveryField final : public Component {
    ST_COMPONENT(EveryField)
public:
    bool on = false;
    int count = 0;
    float speed = 0;
    double weight = 0;
    std::string title;
    glm::vec3 offset{0.0f};
    SceneRef partner;
    TemplateRef spawns;
    ComponentRef<EveryField> other;
    AudioClipRef voice;
    TextureRef skin;
    std::vector<int> scores;
    std::vector<bool> flags;
    std::vector<float> speeds;
    std::vector<std::string> words;
    std::vector<glm::vec3> points;
    std::vector<SceneRef> pins;
    std::vector<TemplateRef> kinds;
    std::vector<AudioClipRef> voices;
    std::vector<TextureRef> skins;

    void visit(FieldVisitor& v) override {
        v.field("on", on);
        v.field("count", count);
        v.field("speed", speed);
        v.field("weight", weight);
        v.field("title", title);
        v.field("offset", offset);
        v.field("partner", partner);
        v.field("spawns", spawns);
        v.field("other", other);
        v.field("voice", voice);
        v.field("skin", skin);
        v.field("scores", scores);
        v.field("flags", flags);
        v.field("speeds", speeds);
        v.field("words", words);
        v.field("points", points);
        v.field("pins", pins);
        v.field("kinds", kinds);
        v.field("voices", voices);
        v.field("skins", skins);
    }
};

const ComponentRegistry& registry() {
    static const ComponentRegistry r = [] {
        ComponentRegistry made;
        made.add<EveryField>();
        return made;
    }();
    return r;
}

}  // namespace
}  // namespace st

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace st;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Clock clock;
    Scene scene(clock);
    try {
        load_scene_text(scene, registry(), text, "fuzz.json");
    } catch (const SceneFileError& e) {
        const std::string_view message = e.what();
        fuzz::expect(fuzz::is_one_clean_line(message), "a scene file error is one clean line");
        fuzz::expect(message.rfind("fuzz.json", 0) == 0, "a scene file error names the file first");
        fuzz::expect(message.size() < 4096, "a scene file error is short");
    }
    return 0;
}
