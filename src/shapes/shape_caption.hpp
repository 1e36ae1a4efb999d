// The name of a finished solid shown over it during the fly-over, in the game's language: the
// English name is its text as the scene gives it, the Hebrew one (visual order) is written in
// when the game shell's locale is Hebrew, and followed if the language is changed meanwhile.
#pragma once
#include <string>

#include "platform/scene/component.hpp"

namespace st {

class GameController;
class TextMesh;

class ShapeCaption final : public Component {
    ST_COMPONENT(ShapeCaption)
public:
    std::string text_iw;  // scene setting: the Hebrew name, in visual order
    int locale = 0;

    void visit(FieldVisitor& v) override;
    void start() override;
    void update() override;

private:
    void show(int new_locale);

    std::string text_en_;  // the text the scene gave, kept for a change back to English
    SceneRef game_shell_;
    ComponentRef<GameController> game_controller_;
};

}  // namespace st
