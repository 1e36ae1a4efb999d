#include "platform/ads/ad_service.hpp"

#include <algorithm>

#include "platform/services/trace.hpp"

namespace st {

void AdService::trace_call(const char* call, const std::string& placement) {
    if (!trace_ || !trace_->enabled()) return;
    TraceEvent ev = {{"ev", "ad"}, {"call", call}};
    if (!placement.empty()) ev["placement"] = placement;
    trace_->write(std::move(ev));
}

void AdService::initialize(const std::string& game_id, bool /*test_mode*/) {
    if (initialized_) return;  // the game calls this every GUI pass
    initialized_ = true;
    game_id_ = game_id;
    trace_call("initialize", "");
}

bool AdService::loaded(const std::string& placement) const {
    return std::find(loaded_.begin(), loaded_.end(), placement) != loaded_.end();
}

void AdService::load(const std::string& placement, AdLoadListener* listener, SceneRef owner) {
    if (loaded(placement) || std::find(loading_.begin(), loading_.end(), placement) != loading_.end()) return;
    loading_.push_back(placement);
    trace_call("load", placement);
    pending_.push_back({Pending::Kind::Loaded, placement, listener, nullptr, owner});
}

void AdService::show(const std::string& placement, AdShowListener* listener, SceneRef owner) {
    ++shows_;
    trace_call("show", placement);
    // The stand-in "shows" an ad that ends at once; a real one would take the screen.
    std::erase(loaded_, placement);
    pending_.push_back({Pending::Kind::ShowStart, placement, nullptr, listener, owner});
    pending_.push_back({Pending::Kind::ShowComplete, placement, nullptr, listener, owner});
}

void AdService::deliver_callbacks() {
    if (pending_.empty()) return;
    std::vector<Pending> due;
    due.swap(pending_);  // callbacks may call back in; what they queue waits for the next frame
    for (Pending& p : due) {
        if (p.kind == Pending::Kind::Loaded) {
            std::erase(loading_, p.placement);
            if (!loaded(p.placement)) loaded_.push_back(p.placement);
        }
        if (!p.owner.alive()) continue;
        switch (p.kind) {
            case Pending::Kind::Loaded:
                if (p.load_listener) p.load_listener->OnAdLoaded(p.placement);
                break;
            case Pending::Kind::ShowStart:
                if (p.show_listener) p.show_listener->OnShowStart(p.placement);
                break;
            case Pending::Kind::ShowComplete:
                if (p.show_listener) p.show_listener->OnShowComplete(p.placement, AdShowCompletion::Completed);
                break;
        }
    }
}

}  // namespace st
