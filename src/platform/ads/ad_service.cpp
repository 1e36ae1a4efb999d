/*
 * Turns load and show requests into queued Pending entries, which deliver_callbacks later hands to
 * the listeners, so no listener is called from inside its own request. A placement passes from
 * loading_ to loaded_ on delivery and leaves loaded_ when a show of it is accepted. A show with a
 * clip creates an AdVideo object and gets its completion through video_finished; one without a
 * clip queues start and completion together.
 */
#include "platform/ads/ad_service.hpp"

#include <algorithm>

#include "platform/ads/ad_video.hpp"
#include "platform/scene/scene.hpp"
#include "platform/services/trace.hpp"

namespace st {

void AdService::trace_call(const char* call, const std::string& placement) {
    if (!trace_ || !trace_->enabled()) return;
    TraceEvent ev = {{"ev", "ad"}, {"call", call}};
    if (!placement.empty()) ev["placement"] = placement;
    trace_->write(std::move(ev));
}

void AdService::trace_video(const char* what, const std::string& placement) {
    if (!trace_ || !trace_->enabled()) return;
    trace_->write({{"ev", "ad"}, {"video", what}, {"placement", placement}});
}

std::string AdService::video_clip_name(const std::string& placement) { return "ad/" + placement; }

void AdService::initialize(const std::string& game_id, bool /*test_mode*/) {
    // The first game id stays; an id passed later is ignored.
    if (initialized_) return;  // the game calls this every GUI pass
    initialized_ = true;
    game_id_ = game_id;
    trace_call("initialize", "");
}

bool AdService::loaded(const std::string& placement) const {
    return std::find(loaded_.begin(), loaded_.end(), placement) != loaded_.end();
}

void AdService::load(const std::string& placement, AdLoadListener* listener, SceneRef owner) {
    // A repeated load queues nothing, so its listener gets no OnAdLoaded, even if it differs from
    // the first one.
    if (loaded(placement) || std::find(loading_.begin(), loading_.end(), placement) != loading_.end()) return;
    loading_.push_back(placement);
    trace_call("load", placement);
    pending_.push_back({Pending::Kind::Loaded, placement, listener, nullptr, owner});
}

void AdService::show(const std::string& placement, AdShowListener* listener, SceneRef owner) {
    ++shows_;
    trace_call("show", placement);
    // A refused show has already been counted and traced, but it returns before the erase below,
    // so its placement stays loaded.
    if (showing()) {
        pending_.push_back({Pending::Kind::ShowFailure, placement, nullptr, listener, owner});
        return;
    }
    // Each accepted show uses up the load. Whether the placement was loaded is not checked here.
    std::erase(loaded_, placement);
    SceneObject* asker = owner.get();
    // A dead owner leaves the clip empty, so the early return below also guards the later use of
    // asker.
    const AudioClipRef ad = asker ? asker->scene().assets().clip(video_clip_name(placement)) : AudioClipRef();
    pending_.push_back({Pending::Kind::ShowStart, placement, nullptr, listener, owner});
    if (!ad) {  // nothing to play: the show is over at once
        pending_.push_back({Pending::Kind::ShowComplete, placement, nullptr, listener, owner});
        return;
    }
    SceneObject& screen = asker->scene().create("AdVideo");
    screen.add<AdVideo>()->play(*this, placement, ad->length_s, listener, owner);
    video_ = SceneRef(&screen);
    trace_video("start", placement);
}

void AdService::video_finished(const std::string& placement, AdShowListener* listener, SceneRef owner,
                               AdShowCompletion how) {
    trace_video(how == AdShowCompletion::Completed ? "end" : "closed", placement);
    if (SceneObject* screen = video_.get()) screen->scene().destroy(*screen);
    // Cleared before the completion is delivered, so a listener can ask for another show from
    // OnShowComplete without being refused because of this video.
    video_ = {};
    pending_.push_back({Pending::Kind::ShowComplete, placement, nullptr, listener, owner, how});
}

void AdService::deliver_callbacks() {
    if (pending_.empty()) return;
    std::vector<Pending> due;
    due.swap(pending_);  // callbacks may call back in; what they queue waits for the next frame
    for (Pending& p : due) {
        if (p.kind == Pending::Kind::Loaded) {
            // Done ahead of the owner check: the placement becomes loaded even if whoever asked
            // for it is gone.
            std::erase(loading_, p.placement);
            if (!loaded(p.placement)) loaded_.push_back(p.placement);
        }
        // Checked for each entry, since a callback earlier in the same batch may have destroyed
        // this owner.
        if (!p.owner.alive()) continue;
        switch (p.kind) {
            case Pending::Kind::Loaded:
                if (p.load_listener) p.load_listener->OnAdLoaded(p.placement);
                break;
            case Pending::Kind::ShowStart:
                if (p.show_listener) p.show_listener->OnShowStart(p.placement);
                break;
            case Pending::Kind::ShowComplete:
                if (p.show_listener) p.show_listener->OnShowComplete(p.placement, p.completion);
                break;
            case Pending::Kind::ShowFailure:
                if (p.show_listener) p.show_listener->OnShowFailure(p.placement, error_already_showing, "an ad is showing");
                break;
        }
    }
}

}  // namespace st
