// The interstitial video-ad service: a local stand-in with the shape of a phone ad SDK. It
// accepts initialise, load and show, calls its listeners a frame later, records what it was
// asked in the trace, and reaches no network. Repeated calls are harmless: initialising twice,
// loading what is loaded.
//
// What a show plays: the scene's clip "ad/<placement>", if the scene declares one, is the ad for
// that placement. Its video is the service's own (a few seconds of bright shapes over the whole
// screen, as long as the clip, with a close button after 5 s: see ad_video.hpp); the show
// completes when it ends or is closed. A placement without such a clip has nothing to play: the
// show starts and completes at once. A show asked for while a video is on the screen fails.
#pragma once
#include <string>
#include <vector>

#include "platform/scene/handle.hpp"

namespace st {

class Trace;
class AdVideo;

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
    /// The error a show reports when a video is on the screen already.
    static constexpr int error_already_showing = 1;

    explicit AdService(Trace* trace = nullptr) : trace_(trace) {}
    void set_trace(Trace* trace) { trace_ = trace; }

    /// `owner` is the scene object the listener lives on: a destroyed owner is never called back.
    void initialize(const std::string& game_id, bool test_mode);
    void load(const std::string& placement, AdLoadListener* listener, SceneRef owner);
    /// Plays the placement's ad in the owner's scene (see above).
    void show(const std::string& placement, AdShowListener* listener, SceneRef owner);

    bool initialized() const { return initialized_; }
    bool loaded(const std::string& placement) const;
    int shows() const { return shows_; }
    /// A video is on the screen now.
    bool showing() const { return video_.alive(); }
    /// The clip that is the ad of a placement: "ad/<placement>".
    static std::string video_clip_name(const std::string& placement);

    /// Delivers the callbacks that are due; the engine calls it once a frame.
    void deliver_callbacks();
    /// The video of a show ended (played to its end, or closed); called by the video itself.
    void video_finished(const std::string& placement, AdShowListener* listener, SceneRef owner, AdShowCompletion how);

private:
    struct Pending {
        enum class Kind { Loaded, ShowStart, ShowComplete, ShowFailure } kind;
        std::string placement;
        AdLoadListener* load_listener = nullptr;
        AdShowListener* show_listener = nullptr;
        SceneRef owner;
        AdShowCompletion completion = AdShowCompletion::Completed;
    };
    void trace_call(const char* call, const std::string& placement);
    void trace_video(const char* what, const std::string& placement);
    Trace* trace_;
    bool initialized_ = false;
    std::string game_id_;
    std::vector<std::string> loaded_, loading_;
    std::vector<Pending> pending_;
    int shows_ = 0;
    SceneRef video_;  // the object showing the video, while there is one
};

}  // namespace st
