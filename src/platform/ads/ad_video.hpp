// The stand-in ad service's own video: it takes the whole screen over the game for the length of
// the ad (bright circles, squares and bars drifting and bouncing, a bar showing how much is
// left), lets no tap through to the game's buttons, and offers a round close button after
// close_after_s. It runs on unscaled time, so a paused game does not hold it up. When it ends or
// is closed it tells the service, which removes it and completes the show.
#pragma once
#include <string>

#include "platform/ads/ad_service.hpp"
#include "platform/gui/gui.hpp"
#include "platform/scene/component.hpp"

namespace st {

class AdVideo final : public Component {
    ST_COMPONENT(AdVideo)
public:
    /// Seconds into the video before it may be closed.
    static constexpr double close_after_s = 5.0;

    void start() override;
    void onGUI() override;

    /// Plays `length_s` seconds for the service; `listener` and `owner` are handed back to it.
    void play(AdService& service, std::string placement, double length_s, AdShowListener* listener, SceneRef owner);
    /// Seconds since the video began.
    double elapsed_s() const;
    bool closable() const { return elapsed_s() >= close_after_s; }
    /// Where the close button is, in pixels (x, y, w, h) of the current screen.
    GuiRect close_button_rect() const;

private:
    void finish(AdShowCompletion how);

    AdService* service_ = nullptr;
    std::string placement_;
    double length_s_ = 0;
    AdShowListener* listener_ = nullptr;
    SceneRef owner_;
    double started_at_s_ = -1;  // unscaled seconds; below 0 until started
    bool finished_ = false;
    GuiContent content_;        // reused by every control, so a frame allocates nothing
};

}  // namespace st
