// The engine's services as components reach them: scene().services().prefs->set(...).
#pragma once
#include <vector>

namespace st {

class PreferenceStore;
class Device;
class Input;
class Random;
class AdService;
class Trace;
class Animator;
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
    const LanguageSettings* language = nullptr;
    Screen screen;
    std::vector<Animator*> animators;  // sampled in the animation pass, in creation order
};

}  // namespace st
