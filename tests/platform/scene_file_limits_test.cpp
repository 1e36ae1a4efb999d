// Scene files that try the loader's limits: nesting deep enough to overflow a stack, numbers no
// float can hold, NUL and control bytes, huge values in a message, and things that are no file.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/runner/platform_components.hpp"
#include "platform/scene/scene_file.hpp"
#include "test_support.hpp"

namespace st::test {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

// Deep enough to overflow the stack of a loader that recursed per level (it did, under ASan at
// 10,000); 100,000 would take the test longer without showing more.
constexpr int deep = 20000;

class SceneFileLimits : public EngineFixture {
protected:
    SceneFileLimits() {
        register_platform_components(registry);
        registry.add<Probe>();
    }
    fs::path write(const std::string& text, const std::string& name = "scene.json") {
        const fs::path file = folder.path() / name;
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }
    // The loader's one message for the file, or a test failure when it loaded.
    std::string file_error(const fs::path& file) {
        try {
            load_scene_file(scene(), registry, file);
        } catch (const SceneFileError& e) {
            return e.what();
        }
        ADD_FAILURE() << "loaded without an error: " << file;
        return "";
    }
    std::string json_error(const json& document) {
        try {
            load_scene_json(scene(), registry, document, "mem.json");
        } catch (const SceneFileError& e) {
            return e.what();
        }
        ADD_FAILURE() << "loaded without an error";
        return "";
    }
    ComponentRegistry registry;
    TempDir folder;
};

std::string nested_arrays(int levels) { return "{\"world\": " + std::string(levels, '[') + std::string(levels, ']') + "}"; }

std::string nested_children(int levels) {
    std::string text = "{\"world\": [";
    for (int i = 0; i < levels; ++i) text += "{\"name\": \"N\", \"children\": [";
    text += "{\"name\": \"Leaf\"}";
    for (int i = 0; i < levels; ++i) text += "]}";
    return text + "]}";
}

TEST_F(SceneFileLimits, DeepNestingIsRefusedWithOneShortLine) {
    struct Case {
        const char* what;
        std::string text;
    };
    const Case cases[] = {
        {"arrays", nested_arrays(deep)},
        {"children", nested_children(deep / 2)},
        {"objects in a field", "{\"world\": [{\"name\": \"A\", \"components\": [{\"type\": \"Probe\", \"label\": " +
                                   [] {
                                       std::string t;
                                       for (int i = 0; i < deep; ++i) t += "{\"a\": ";
                                       return t + "1" + std::string(deep, '}');
                                   }() +
                                   "}]}]}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path file = write(c.text);
        const std::string message = file_error(file);
        EXPECT_EQ(message.rfind(file.string() + ": ", 0), 0u) << message.substr(0, 300);
        EXPECT_NE(message.find("nest deeper than"), std::string::npos) << message.substr(0, 300);
        EXPECT_LT(message.size(), 300u);
    }
}

TEST_F(SceneFileLimits, ADocumentBuiltInMemoryIsHeldToTheDepthOfChildrenToo) {
    json leaf = {{"name", "Leaf"}};
    for (int i = 0; i < 200; ++i) leaf = {{"name", "N"}, {"children", json::array({std::move(leaf)})}};
    const std::string message = json_error({{"world", json::array({std::move(leaf)})}});
    EXPECT_NE(message.find("nest deeper than"), std::string::npos) << message;
    EXPECT_LT(message.size(), 400u);
}

TEST_F(SceneFileLimits, ModestNestingStillLoads) {
    const fs::path file = write(nested_children(30));
    EXPECT_NO_THROW(load_scene_file(scene(), registry, file));
    EXPECT_NE(scene().find("Leaf"), nullptr);
}

TEST_F(SceneFileLimits, AHugeWrongValueIsQuotedAsAShortExcerpt) {
    // The message once serialised the whole value: megabytes for a big one, a stack overflow for a deep one.
    json big = json::array();
    for (int i = 0; i < 200000; ++i) big.push_back({{"k", std::string(20, 'x')}, {"n", i}});
    const std::string cases[] = {"tag", "position", "active"};
    for (const std::string& key : cases) {
        SCOPED_TRACE(key);
        const std::string message = json_error({{"world", json::array({{{"name", "A"}, {key, big}}})}});
        EXPECT_NE(message.find(key), std::string::npos) << message;
        EXPECT_LT(message.size(), 250u) << message;
        EXPECT_NE(message.find("..."), std::string::npos) << message;
    }
    const std::string long_text(1 << 20, 'y');
    const std::string message = json_error({{"world", json::array({{{"name", "A"}, {"active", long_text}}})}});
    EXPECT_LT(message.size(), 250u) << message.substr(0, 300);
}

TEST_F(SceneFileLimits, LongNamesAndKeysAreCutShortInTheMessage) {
    // Found by the scene-file fuzzer: a 4 KB key of backspaces, quoted whole and escaped to 16 KB.
    const std::string long_name(4000, '\b');
    const std::string escaped = json(long_name).dump();
    const std::string cases[] = {
        "{" + escaped + ": 1}",
        "{\"assets\": {" + escaped + ": []}}",
        "{\"world\": [{\"name\": \"A\", " + escaped + ": 1}]}",
        "{\"world\": [{\"name\": \"A\", \"components\": [{\"type\": " + escaped + "}]}]}",
        "{\"world\": [{\"name\": \"A\", \"components\": {" + escaped + ": 1}}]}",
        "{\"world\": [{\"name\": " + escaped + ", \"tag\": 5}]}",
        "{\"templates\": {" + escaped + ": {\"tag\": 5}}}",
        // The parser's own message quotes the token it read last: here 4 KB of an unclosed key.
        "{\"" + std::string(4000, 'b') + "\b",
        "{\"world\": [{\"name\": \"A\", \"position\": [1e9" + std::string(4000, '9') + ", 0, 0]}]}",
        "{\"world\": [{\"name\": \"A\", \"components\": [{\"type\": \"Probe\", \"target\": \"@" + long_name.substr(0, 10) +
            std::string(3000, 'x') + "\"}]}]}",
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text.substr(0, 60));
        const std::string message = file_error(write(text));
        EXPECT_LT(message.size(), 600u) << message;
        EXPECT_EQ(message.find('\b'), std::string::npos);
    }
}

TEST_F(SceneFileLimits, NumbersBeyondAFieldsRangeNameTheField) {
    struct Case {
        const char* object;
        const char* expected;  // in the message
    };
    const Case cases[] = {
        {R"({"name": "A", "position": [0, 1e39, 0]})", "\"position\""},
        {R"({"name": "A", "rotation": [-1e308, 0, 0]})", "\"rotation\""},
        {R"({"name": "A", "scale": [1, 1, 3.5e38]})", "\"scale\""},
        {R"({"name": "A", "components": [{"type": "Camera", "fieldOfView": 1e39}]})", "fieldOfView"},
        {R"({"name": "A", "components": [{"type": "Camera", "nearClip": -1e308}]})", "nearClip"},
        {R"({"name": "A", "components": [{"type": "Probe", "counter": 1e10}]})", "counter"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.object);
        const fs::path file = write(std::string("{\"world\": [") + c.object + "]}");
        const std::string message = file_error(file);
        EXPECT_NE(message.find("world/A"), std::string::npos) << message;
        EXPECT_NE(message.find(c.expected), std::string::npos) << message;
    }
    // Beyond a double, the parser itself refuses the number: still one line, never an escaped exception.
    const fs::path beyond = write(R"({"world": [{"name": "A", "components": [{"type": "Camera", "farClip": 1e999}]}]})");
    const std::string beyond_message = file_error(beyond);
    EXPECT_EQ(beyond_message.rfind(beyond.string() + ": not valid JSON", 0), 0u) << beyond_message;
    // The largest float itself is still a float.
    const fs::path file = write(R"({"world": [{"name": "A", "position": [3.4e38, -3.4e38, 0]}]})");
    EXPECT_NO_THROW(load_scene_file(scene(), registry, file));
}

TEST_F(SceneFileLimits, ANulByteOrAControlByteIsNeitherIgnoredNorEchoedRaw) {
    // The parser stops at a NUL: what followed it was once ignored.
    const fs::path nul = write(std::string("{\"world\": []}\0{\"world\": 7}", 27));
    const std::string nul_message = file_error(nul);
    EXPECT_NE(nul_message.find("NUL"), std::string::npos) << nul_message;

    const fs::path control = write("{\"world\": [{\"name\": \"A\", \"b\\u001b[2Jell\": 1}]}");
    const std::string message = file_error(control);
    EXPECT_EQ(message.find('\x1b'), std::string::npos) << message;
    EXPECT_NE(message.find("b\\x1b[2Jell"), std::string::npos) << message;
}

TEST_F(SceneFileLimits, WhatIsNoRegularFileIsRefusedWithoutBlockingOrReadingForever) {
    const fs::path fifo = folder.path() / "fifo.json";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const fs::path zero = folder.path() / "zero.json";
    fs::create_symlink("/dev/zero", zero);
    const fs::path missing = folder.path() / "missing.json";
    for (const fs::path& file : {fifo, zero}) {
        const std::string message = file_error(file);
        EXPECT_EQ(message.rfind(file.string() + ": ", 0), 0u) << message;
        EXPECT_NE(message.find("not a regular file"), std::string::npos) << message;
    }
    EXPECT_EQ(file_error(missing), missing.string() + ": cannot be read (missing, or no permission)");
}

}  // namespace
}  // namespace st::test
