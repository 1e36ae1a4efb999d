// A text shown in the world (mission titles, captions). Hebrew texts are stored in visual
// order and drawn as stored.
#pragma once
#include <string>

#include "platform/scene/component.hpp"

namespace st {

class TextMesh final : public Component {
    ST_COMPONENT(TextMesh)
public:
    std::string text;
    float characterSize = 1.0f;  // world units per em
    glm::vec3 color{1.0f};

    void visit(FieldVisitor& v) override;
    void onPresenceChanged() override;
    /// Sets the text shown (traced).
    void set_text(const std::string& new_text);

private:
    int render_slot_ = -1;  // place in the renderer's list of texts
};

}  // namespace st
