// The engine's services as components reach them: scene().services().prefs->set(...).
#pragma once
#include <vector>

#include "platform/scene/render_lists.hpp"

namespace st {

class PreferenceStore;
class Device;
class Input;
class Random;
class AdService;
class Trace;
class Animator;
class TouchControls;
class PhysicsWorld;
class Navigation;
class Gui;
class AudioSourceEvents;
struct LanguageSettings;

/// The (virtual) screen: what a camera's viewport maps onto, in pixels.
struct Screen {
    int width = 1280;
    int height = 720;
    bool portrait() const { return width < height; }
};

struct EngineServices {
    PreferenceStore* prefs = nullptr;
    Device* device = nullptr;
    Input* input = nullptr;
    Random* random = nullptr;
    AdService* ads = nullptr;
    Trace* trace = nullptr;
    Gui* gui = nullptr;
    const LanguageSettings* language = nullptr;
    Screen screen;
    std::vector<Animator*> animators;
    TouchControls* touch_controls = nullptr;  // the live on-screen controls, if any (the script's touches)  // sampled in the animation pass, in creation order
    PhysicsWorld* physics = nullptr;   // bodies, colliders, joints and the character's moves
    Navigation* navigation = nullptr;  // the navigation mesh and the agents that walk it
    AudioSourceEvents* audio = nullptr;  // the engine's AudioSystem: audio sources report play, stop and changes
    RenderLists render;                // what the renderer draws, kept by the drawable components
};

}  // namespace st
