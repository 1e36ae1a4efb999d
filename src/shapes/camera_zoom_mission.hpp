// The fly-over camera over a finished shape: it holds still for 5 s, then flies along its own
// forward direction and climbs, each until it crosses its stop line. The lines depend on whether
// the screen stands upright or lies on its side, and follow the device when it turns. The player
// hands the view back after 20 s; the camera object goes 35 s after it came.
#pragma once
#include <glm/vec3.hpp>
#include <vector>

#include "platform/scene/component.hpp"

namespace st {

class CameraZoomMission final : public Component {
    ST_COMPONENT(CameraZoomMission)
public:
    static constexpr double hold_seconds = 5;
    static constexpr double life_seconds = 35;

    float forwardSpeed = 0;   // scene setting: units per second along its own forward direction
    float liftUpSpeed = 0;    // scene setting: units per second along its own up direction
    bool go = false;          // true 5 s after creation: it moves only then
    float screenWidth = 0, screenHeight = 0;  // pixels, of the measured camera's view
    glm::vec3 pointMax{0.0f};  // the viewport corner (1, 1) in pixels
    SceneRef cameraObject;    // whose camera is measured; its own object until set
    // Index 0 on a portrait screen (narrower than high), 1 otherwise.
    std::vector<float> x_end{-18.0f, -22.5f};  // the flight goes on while the world x is greater
    std::vector<float> y_end{6.0f, 8.0f};      // the climb goes on while the world height is less

    void visit(FieldVisitor& v) override;
    void start() override;
    void fixedUpdate() override;
    void update() override;

    void setCameraObject(const SceneRef& cam) { cameraObject = cam; }

private:
    Routine start_go(double seconds);
    void measure_screen();
};

}  // namespace st
