// A label a scene places on the screen: a text (or an image) in a rectangle given as fractions of
// the screen (left, top, right, bottom, counted from the top-left), with a base font size that
// grows with the screen like the game's own texts. The intro's titles are such labels.
#pragma once
#include <string>
#include <vector>

#include "platform/scene/component.hpp"

namespace st {

class GuiLabel final : public Component {
    ST_COMPONENT(GuiLabel)
public:
    std::string text;                          // lines break only at "\n"; Hebrew as stored
    TextureRef image;
    std::vector<float> rect{0.1f, 0.1f, 0.9f, 0.2f};
    int font_size = 40;                        // at a screen 720 pixels wide or less
    std::string align = "middle-center";       // or "middle-left"
    glm::vec3 color{1.0f};
    float alpha = 1.0f;

    void visit(FieldVisitor& v) override;
    void onGUI() override;
};

/// The GUI's text scale for a screen this wide, in pixels: 0.75 up to 480, 1 up to 720, 1.5 up
/// to 1080, 2 beyond.
float gui_text_scale(float screen_width);

}  // namespace st
