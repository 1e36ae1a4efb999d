/*
 * start() schedules the title's removal and picks its language; update() then reads the locale
 * each frame, so a change of language shows while the title is still there.
 */
#include "missions/find/mission_find_3d_pyramides_title.hpp"

#include "platform/scene/scene.hpp"
#include "shell/game_controller.hpp"
#include "shell/locale_rule.hpp"

namespace st {

void Mission_Find_3D_Pyramides_Title::start() {
    scene().destroy_after(object().ref(), shown_s);
    SystemLanguage language = SystemLanguage::Unknown;
    show_language(apply_locale_rule(scene(), language));
}

void Mission_Find_3D_Pyramides_Title::update() {
    const SceneObject* shell = scene().find_with_tag("GameController");
    show_language(game_locale(shell ? shell->get<GameController>() : nullptr, shown_locale_));
}

// Children are switched only when the locale changes. shown_locale_ begins at -1, which lets the
// first real locale through.
void Mission_Find_3D_Pyramides_Title::show_language(int locale) {
    if (locale == shown_locale_) return;
    shown_locale_ = locale;
    if (SceneObject* english = object().find_child("English")) english->set_active(locale != locale_hebrew);
    if (SceneObject* hebrew = object().find_child("Hebrew")) hebrew->set_active(locale == locale_hebrew);
}

}  // namespace st
