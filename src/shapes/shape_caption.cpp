/*
 * Keeps a text mesh in step with the shell's locale, comparing the two each frame and rewriting
 * the text only on a change.
 */
#include "shapes/shape_caption.hpp"

#include "platform/render/text3d.hpp"
#include "platform/scene/scene.hpp"
#include "shell/game_controller.hpp"
#include "shell/locale_rule.hpp"

namespace st {

void ShapeCaption::visit(FieldVisitor& v) {
    v.field("text_iw", text_iw);
    v.field("locale", locale);
}

void ShapeCaption::start() {
    find_game_shell(scene(), game_shell_, game_controller_);
    // This has to come before show(), which may overwrite the scene's text with the Hebrew one.
    if (const TextMesh* t = object().get<TextMesh>()) text_en_ = t->text;
    show(game_locale(game_controller_.get(), locale));
}

void ShapeCaption::update() {
    const int now = game_locale(game_controller_.get(), locale);
    if (now != locale) show(now);
}

void ShapeCaption::show(int new_locale) {
    locale = new_locale;
    TextMesh* t = object().get<TextMesh>();
    // Any locale other than Hebrew gets the scene's own text.
    const std::string& wanted = locale == locale_hebrew ? text_iw : text_en_;
    if (t && t->text != wanted) t->set_text(wanted);
}

}  // namespace st
