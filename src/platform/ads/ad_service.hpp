// The interstitial video-ad service: a local stand-in with the shape of a phone ad SDK. It
// accepts initialise, load and show, calls its listeners a frame later, and shows nothing from
// any network. Repeated calls are harmless: initialising twice, loading what is loaded.
#pragma once
#include <string>
#include <vector>

#include "platform/scene/handle.hpp"

namespace st {

class Trace;

enum class AdShowCompletion { Skipped, Completed };

class AdLoadListener {
public:
    virtual void OnAdLoaded(const std::string& placement) = 0;
    virtual void OnAdFailedToLoad(const std::string& placement, int error, const std::string& message) = 0;

protected:
    ~AdLoadListener() = default;
};

class AdShowListener {
public:
    virtual void OnShowFailure(const std::string& placement, int error, const std::string& message) = 0;
    virtual void OnShowStart(const std::string& placement) = 0;
    virtual void OnShowClick(const std::string& placement) = 0;
    virtual void OnShowComplete(const std::string& placement, AdShowCompletion state) = 0;

protected:
    ~AdShowListener() = default;
};

class AdService {
public:
    explicit AdService(Trace* trace = nullptr) : trace_(trace) {}
    void set_trace(Trace* trace) { trace_ = trace; }

    /// `owner` is the scene object the listener lives on: a destroyed owner is never called back.
    void initialize(const std::string& game_id, bool test_mode);
    void load(const std::string& placement, AdLoadListener* listener, SceneRef owner);
    void show(const std::string& placement, AdShowListener* listener, SceneRef owner);

    bool initialized() const { return initialized_; }
    bool loaded(const std::string& placement) const;
    int shows() const { return shows_; }

    /// Delivers the callbacks that are due; the engine calls it once a frame.
    void deliver_callbacks();

private:
    struct Pending {
        enum class Kind { Loaded, ShowStart, ShowComplete } kind;
        std::string placement;
        AdLoadListener* load_listener = nullptr;
        AdShowListener* show_listener = nullptr;
        SceneRef owner;
    };
    void trace_call(const char* call, const std::string& placement);
    Trace* trace_;
    bool initialized_ = false;
    std::string game_id_;
    std::vector<std::string> loaded_, loading_;
    std::vector<Pending> pending_;
    int shows_ = 0;
};

}  // namespace st
