// PlayerController and the video ad: accepting an offer shows the ad and moves the mission cycle
// on at once, whether the ad shows, is skipped, fails or never loaded.
#include "player/player_controller.hpp"

#include "platform/scene/engine_services.hpp"
#include "platform/scene/scene.hpp"

namespace st {

void PlayerController::showInterstitial() {
    if (AdService* ads = scene().services().ads) {
        ads->show(adUnitId, &adCallbacks_, SceneRef(&object()));
        ads->initialize(gameId, false);
    }
    // Every routine stops (the pending next-mission timer among them) and what they would have
    // put back is put back; then exactly one step of the cycle.
    stop_queued_mission();
    destroy_any_mission();
    next_mission();
}

}  // namespace st
