// Shared test fixtures: a headless engine with a throw-away data folder and a captured trace,
// and a probe component that logs every call it receives.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/window.hpp"
#include "platform/runner/engine.hpp"
#include "platform/scene/component.hpp"
#include "platform/scene/contact.hpp"
#include "platform/scene/scene_object.hpp"

namespace st::test {

/// A folder under the system's temp folder, removed with everything in it at the end.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

/// The whole of a file (empty when it cannot be read), and a file written with `text`.
/// An offscreen window of this size for a render test; none, and why in `failure`, where the
/// machine cannot make a GL ES context. `es30_only`: no more than GL ES 3.0 offers, as on phones.
std::unique_ptr<Window> open_offscreen_window(int width, int height, std::string& failure, bool es30_only = false);

std::string read_text(const std::filesystem::path& file);
void write_text(const std::filesystem::path& file, const std::string& text);

/// Logs "<name>.<call>" for every engine call into a shared log.
class Probe final : public Component {
    ST_COMPONENT(Probe)
public:
    std::string label = "probe";
    int counter = 0;
    SceneRef target;
    std::vector<std::string>* log = nullptr;

    void visit(FieldVisitor& v) override {
        v.field("label", label);
        v.field("counter", counter);
        v.field("target", target);
        v.method("bump", this, &Probe::bump);
        v.method("add", this, &Probe::add);
    }
    void start() override { note("start"); }
    void fixedUpdate() override { note("fixedUpdate"); }
    void onCollisionEnter(const Collision&) override { note("collision"); }
    void onTriggerEnter(SceneObject&) override { note("triggerEnter"); }
    void update() override { note("update"); }
    void onAnimatorIK(int) override { note("ik"); }
    void onAnimatorMove() override { note("animatorMove"); }
    void lateUpdate() override { note("lateUpdate"); }
    void onGUI() override { note("gui"); }
    void bump() { ++counter; }
    void add(int n, float scale) { counter += static_cast<int>(static_cast<float>(n) * scale); }

    void note(const std::string& call) {
        if (log) log->push_back(label + "." + call);
    }
};

/// A headless engine at 60 frames a second, with the trace captured in `events`.
class EngineFixture : public ::testing::Test {
protected:
    EngineFixture();
    Scene& scene() { return engine->scene(); }
    /// Runs whole frames until `seconds` more of unscaled time have passed.
    void run_seconds(double seconds);
    void run_frames(int frames);
    /// The captured events of one kind ("spawn", "destroy", ...).
    std::vector<TraceEvent> events_of(const std::string& kind) const;

    TempDir data;
    std::unique_ptr<Engine> engine;
    std::vector<TraceEvent> events;
};

}  // namespace st::test
