/*
 * Carries out timed commands against a running engine. feed() walks the command list with a cursor
 * that only moves forward, and run() turns each due command into calls on the input, scene,
 * services or device. run() answers through its return value: an empty string means done or
 * skipped, while other text is stored as the error and ends playback, since feed() does nothing
 * once an error is set. Objects are looked up when their command runs, so a script may name one
 * that does not exist yet at the start.
 */
#include "platform/runner/script_player.hpp"

#include <cstdio>

#include "platform/gui/gui_taps.hpp"
#include "platform/runner/dump.hpp"
#include "platform/touch/touch_controls.hpp"
#include "platform/runner/engine.hpp"
#include "platform/scene/euler.hpp"
#include "platform/scene/field_access.hpp"
#include "platform/services/printable_text.hpp"

namespace st {

ScriptPlayer::ScriptPlayer(Engine& engine, std::vector<ScriptCommand> commands, std::string file_name)
    : engine_(engine), commands_(std::move(commands)), file_(std::move(file_name)) {}

void ScriptPlayer::feed() {
    // The added nanosecond absorbs rounding: a command at 0.5 still runs in a frame whose clock
    // reads 0.4999999999.
    const double now = engine_.clock().unscaled_s() + 1e-9;
    // The first command not yet due holds back those after it: with times 2 then 1, both run in
    // the feed that reaches 2 s.
    while (!failed() && next_ < commands_.size() && commands_[next_].at_s <= now) {
        // The cursor moves on before the command runs, so a failing command is never retried, and
        // finished() can be true together with failed().
        const ScriptCommand& c = commands_[next_++];
        std::string problem = run(c);
        if (!problem.empty()) {
            error_ = printable(file_ + ":" + std::to_string(c.line) + ": " + problem);
            engine_.trace().log(error_);
        }
    }
}

std::string ScriptPlayer::run(const ScriptCommand& c) {
    using K = ScriptCommand::Kind;
    Input& input = engine_.input();
    Scene& scene = engine_.scene();
    auto target = [&](const std::string& name) -> SceneObject* { return scene.find_tag_or_name_any(name); };
    // On a miss, the message lists the types of the live components the object does have, so a
    // misspelt name is easy to correct in the script.
    auto component_of = [&](SceneObject& o, const std::string& type, std::string& problem) -> Component* {
        if (Component* comp = o.find_component(type)) return comp;
        std::string types;
        for (auto& comp : o.components())
            if (comp->alive()) types += (types.empty() ? "" : ", ") + std::string(comp->type_name());
        problem = "'" + o.name() + "' has no component " + type + "; it has " + (types.empty() ? "none" : types);
        return nullptr;
    };
    switch (c.kind) {
        case K::KeyDown:
        case K::KeyUp:
            if (auto key = key_from_name(c.name)) input.set_key(*key, c.kind == K::KeyDown);
            else return "unknown key '" + c.name + "'";
            return {};
        case K::ButtonDown:
        case K::ButtonUp:
            if (auto b = button_from_name(c.name)) input.set_button(*b, c.kind == K::ButtonDown);
            else return "unknown button '" + c.name + "'";
            return {};
        case K::Axis:
            if (auto a = axis_from_name(c.name)) input.set_axis(*a, static_cast<float>(c.a));
            else return "unknown axis '" + c.name + "'";
            return {};
        case K::Tap:
            // Unlike the stick and zone commands, a tap goes straight to the input and works
            // without touch controls.
            push_tap(input, engine_.services().screen, static_cast<float>(c.a), static_cast<float>(c.b));
            return {};
        case K::Stick:
        case K::StickRelease:
        case K::ZonePress:
        case K::ZoneRelease:
        case K::ZoneTap:
            // Existing touch controls take the command and on_touch is the fallback. With neither,
            // the command counts as done and only the first one prints a warning, so the script
            // plays on.
            if (TouchControls* touch = engine_.services().touch_controls) {
                const int zone = static_cast<int>(c.a);
                if (c.kind == K::Stick) touch->script_stick(static_cast<float>(c.a), static_cast<float>(c.b));
                if (c.kind == K::StickRelease) touch->script_stick_release();
                if (c.kind == K::ZonePress) touch->script_zone(zone, true, false);
                if (c.kind == K::ZoneRelease) touch->script_zone(zone, false, true);
                // Press and release are separate flags, so a tap sets both in one call.
                if (c.kind == K::ZoneTap) touch->script_zone(zone, true, true);
                return {};
            }
            if (on_touch) return on_touch(c);
            if (!warned_touch_) {
                std::fprintf(stderr, "%s:%d: warning: no touch controls are on screen yet; this touch is skipped\n", file_.c_str(), c.line);
                warned_touch_ = true;
            }
            return {};
        case K::Teleport:
        case K::TeleportTo: {
            SceneObject* o = target(c.name);
            if (!o) return "no live object has the tag or name '" + c.name + "'";
            if (c.kind == K::Teleport) {
                o->set_position({static_cast<float>(c.a), static_cast<float>(c.b), static_cast<float>(c.c)});
                o->set_rotation(yaw_rotation(static_cast<float>(c.d)));
            } else {
                SceneObject* to = target(c.target);
                if (!to) return "no live object has the tag or name '" + c.target + "'";
                // Only the position is copied; the object keeps its own rotation.
                o->set_position(to->position());
            }
            return {};
        }
        case K::Screen:
            // The stored size changes before the handler runs, so code the handler reaches reads
            // the new one.
            engine_.services().screen = Screen{static_cast<int>(c.a), static_cast<int>(c.b)};
            if (on_screen_resized) on_screen_resized(static_cast<int>(c.a), static_cast<int>(c.b));
            return {};
        case K::Set:
        case K::Call: {
            SceneObject* o = target(c.name);
            if (!o) return "no live object has the tag or name '" + c.name + "'";
            std::string problem;
            Component* comp = component_of(*o, c.component, problem);
            if (!comp) return problem;
            if (c.kind == K::Set) return set_field(*comp, c.member, c.args.empty() ? "" : c.args.front());
            return call_method(*comp, c.member, c.args);
        }
        case K::Dump: {
            std::string problem;
            // A failed write without a reason needs a text of its own, because an empty return
            // would count as success.
            if (!write_dump(scene, c.name, problem)) return problem.empty() ? "cannot write the dump file " + c.name : problem;
            return {};
        }
        case K::Screenshot:
            if (on_screenshot) return on_screenshot(c.name);
            if (!warned_screenshot_) {
                std::fprintf(stderr, "%s:%d: warning: a headless run draws nothing; screenshots are skipped\n", file_.c_str(), c.line);
                warned_screenshot_ = true;
            }
            return {};
        case K::Quit:
            // Commands already due still run after this one in the same feed, as its loop does not
            // look at the quit request.
            engine_.device().quit();
            return {};
    }
    // Every case above returns, so this is reached only by a kind that has no case, which then
    // stops the script with a message.
    return "unhandled command";
}

}  // namespace st
