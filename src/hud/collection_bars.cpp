// The collection bars of the find missions, their detail views and find maps, and the cube
// palette of the building game: drawn in the HUD's pass between the movie-place offer and the
// countdown, and not at all while the game is paused.
//
// The pyramids' bar and the prisms' bar are one piece of code over two sets of fields (FindKind).
// A detail view owns the turning model it spawns: the model goes when the view closes, when
// another view opens, after a stop-all and with the next mission, so models never pile up in
// front of the camera. A bar comes back (after a detail view or a find map) only while its find
// mission's instance is in the city: a mission that ended meanwhile leaves no stale bar behind.
#include <algorithm>
#include <array>
#include <cmath>
#include <glm/vec4.hpp>

#include "hud/countdown_text.hpp"
#include "hud/find_map_frame.hpp"
#include "hud/hud_fonts.hpp"
#include "hud/hud_look.hpp"
#include "platform/render/renderer.hpp"
#include "platform/scene/field_access.hpp"
#include "platform/scene/field_visitor.hpp"
#include "platform/scene/scene.hpp"
#include "player/player_controller.hpp"

namespace st {

using P = PlayerController;

/// The fields of one find mission's bar: the pyramids' or the prisms'.
struct PlayerController::FindKind {
    ActionMission mission;
    const char* tag;         // the hidden shapes' tag
    const char* type_field;  // the hidden shape's field that says which of the four it is
    std::vector<bool> P::*found;
    bool P::*bar;
    bool P::*details;
    bool P::*map;
    int P::*selected;
    int P::*map_number;
    std::vector<TextureRef> P::*icon_missing;
    std::vector<TextureRef> P::*icon_found;
    std::vector<TextureRef> P::*maps;
    std::vector<TextureRef> P::*maps_portrait;
    std::vector<TemplateRef> P::*model;
    std::vector<AudioClipRef> P::*voice;
    std::vector<AudioClipRef> P::*voice_iw;
    std::vector<std::string> P::*name;
    std::vector<std::string> P::*name_iw;
    std::vector<std::string> P::*detail;
    std::vector<std::string> P::*detail_iw;
    float time_top_landscape;  // the mission time's rectangle on a landscape screen
    glm::vec4 name_button;     // the colour of the names' buttons
};

namespace {

constexpr int shapes_per_bar = 4;
constexpr int cube_kinds = 8;
constexpr float detail_view_s = 15;

// Base font sizes, before the text scale: portrait, landscape.
constexpr int detail_font_portrait = 17, detail_font_landscape = 15;
constexpr int name_font_portrait = 17, name_font_landscape = 15;
constexpr int time_font_portrait = 50, time_font_landscape = 45;
// The detail text wraps at spaces to its rectangle and gets smaller only down to this, so a child
// can still read it (14 pixels on a screen 720 wide).
constexpr int detail_font_smallest = 14;

// The look: an icon is its own card (the picture has its plate); the names are buttons of their
// kind's colour.
constexpr glm::vec4 pyramid_names{0.93f, 0.52f, 0.12f, 1.0f};
constexpr glm::vec4 prism_names{0.12f, 0.60f, 0.42f, 1.0f};
constexpr float pin_size = 0.09f;         // of the map's shorter side

const P::FindKind pyramids{ActionMission::FindPyramids, "pyramid", "pyramidType", &P::pyramid_found,
                           &P::collectedPyramidsBarAppear, &P::collectedPyramidsDetailsAppear,
                           &P::newMissionActionPyramidMapAppear, &P::selected_pyramid, &P::map_number_pyramid,
                           &P::pyramidIcon_0, &P::pyramidIcon_1, &P::mission_action_pyramid_map,
                           &P::mission_action_pyramid_map_portrait, &P::pyramid_rotor, &P::pyramidDetailAudio,
                           &P::pyramidDetailAudio_iw, &P::pyramid_name, &P::pyramid_name_iw, &P::pyramid_detail,
                           &P::pyramid_detail_iw, 0.55f, pyramid_names};
const P::FindKind prisms{ActionMission::FindPrisms, "prism", "prismType", &P::prism_found,
                         &P::collectedPrismasBarAppear, &P::collectedPrismasDetailsAppear,
                         &P::newMissionActionPrismMapAppear, &P::selected_prism, &P::map_number_prism,
                         &P::prismIcon_0, &P::prismIcon_1, &P::mission_action_prism_map,
                         &P::mission_action_prism_map_portrait, &P::prism_rotor, &P::prismDetailAudio,
                         &P::prismDetailAudio_iw, &P::prism_name, &P::prism_name_iw, &P::prism_detail,
                         &P::prism_detail_iw, 0.55f, prism_names};  // lower, it would lie on the icons

void icon_look(Gui& gui) {
    gui.skin().button_background = glm::vec4(0.0f);  // none: the picture is the card
    gui.skin().button_depth = 0;
    gui.skin().text_shadow = glm::vec4(0.0f);
}

template <class T>
const T* entry(const std::vector<T>& list, int i) {
    return i >= 0 && static_cast<size_t>(i) < list.size() ? &list[static_cast<size_t>(i)] : nullptr;
}

const std::string& text_of(const std::vector<std::string>& english, const std::vector<std::string>& hebrew,
                           int locale, int i) {
    static const std::string none;
    const std::string* t = entry(locale != 0 ? hebrew : english, i);
    return t ? *t : none;
}

/// The hidden shape number i of a find mission's instance: the one whose type field says i, or
/// else the instance's child i.
SceneObject* hidden_shape(SceneObject& root, const char* tag, const char* type_field, int i) {
    std::vector<SceneObject*> todo{&root};
    while (!todo.empty()) {
        SceneObject* o = todo.back();
        todo.pop_back();
        if (o->tag() == tag)
            for (const auto& c : o->components()) {
                const auto fields = dump_fields(*c);
                if (auto it = fields.find(type_field); it != fields.end() && it->is_number_integer() && *it == i) return o;
            }
        for (SceneObject* child : o->children()) todo.push_back(child);
    }
    return root.child(i);
}

}  // namespace

void PlayerController::visit_collection_bars(FieldVisitor& v) {
    v.field("pyramid_name", pyramid_name);
    v.field("pyramid_name_iw", pyramid_name_iw);
    v.field("pyramid_detail", pyramid_detail);
    v.field("pyramid_detail_iw", pyramid_detail_iw);
    v.field("prism_name", prism_name);
    v.field("prism_name_iw", prism_name_iw);
    v.field("prism_detail", prism_detail);
    v.field("prism_detail_iw", prism_detail_iw);
    v.field("mission_action_pyramid_map_portrait", mission_action_pyramid_map_portrait);
    v.field("mission_action_prism_map_portrait", mission_action_prism_map_portrait);
    v.field("find_map_pin", find_map_pin);
    v.method("choose_pyramid", this, &PlayerController::choose_pyramid);
    v.method("choose_prism", this, &PlayerController::choose_prism);
    v.method("start_delayed_enable_pyramids_bar", this, &PlayerController::start_delayed_enable_pyramids_bar);
    v.method("start_delayed_enable_prismas_bar", this, &PlayerController::start_delayed_enable_prismas_bar);
    v.method("close_detail_views", this, &PlayerController::close_detail_views);
    v.method("setPyramidFound", this, &PlayerController::setPyramidFound);
    v.method("setPrismFound", this, &PlayerController::setPrismFound);
}

void PlayerController::draw_collection_bars(Gui& gui) {
    const Camera* main = getCameraMain();
    if (!main || paused) return;
    const glm::vec3 corner = main->ViewportToScreenPoint({1, 1, 0});
    const HudView view{corner.x, corner.y, textScale()};
    for (const FindKind* kind : {&pyramids, &prisms}) {
        draw_find_bar(gui, view, *kind);
        draw_find_map(gui, view, *kind);
    }
    draw_cube_palette(gui, view);
    gui.skin().clip_text = true;
    gui.skin().button_depth = 0;
}

void PlayerController::draw_find_bar(Gui& gui, const HudView& view, const FindKind& k) {
    const bool portrait = screenWidth < screenHeight;
    if (this->*k.details) {
        // Lying, the bottom quarter holds too few lines of a readable size: the text may also
        // take the band of the hidden bar's time above it, under the turning model.
        const GuiRect rect = portrait ? view.rect(0.2f, 0.6f, 0.8f, 0.85f) : view.rect(0.2f, 0.6f, 0.8f, 1.0f);
        const std::string& text = text_of(this->*k.detail, this->*k.detail_iw, locale, this->*k.selected);
        gui.skin().label_plate = hud_look::label_plate;
        gui.skin().text_shadow = glm::vec4(0.0f);
        gui.skin().button_depth = 0;
        gui.skin().word_wrap = true;
        gui.skin().font_size = fitted_wrapped_font_size(
            hud_font_size(view.scale, portrait ? detail_font_portrait : detail_font_landscape),
            hud_font_size(view.scale, detail_font_smallest), text, rect.w, rect.h, wrapped_text_);
        gui.label(rect, text_content(text));
        gui.skin().word_wrap = false;
    }
    if (!(this->*k.bar)) return;

    const float top = portrait ? 0.6f : 0.75f, middle = portrait ? 0.75f : 0.9f, bottom = portrait ? 0.85f : 1.0f;
    gui.skin().font_size = hud_font_size(view.scale, portrait ? name_font_portrait : name_font_landscape);
    const std::vector<bool>& found = this->*k.found;
    for (int i = 0; i < shapes_per_bar; ++i) {
        const GuiRect icon = view.rect(0.2f + 0.15f * i, top, 0.35f + 0.15f * i, middle);
        icon_look(gui);
        const bool is_found = static_cast<size_t>(i) < found.size() && found[static_cast<size_t>(i)];
        const TextureRef* image = entry(is_found ? this->*k.icon_found : this->*k.icon_missing, i);
        guiContent.text.clear();
        guiContent.image = image ? *image : TextureRef();
        const bool tapped = gui.button(icon, guiContent);
        guiContent.image = {};
        if (tapped) {
            choose_shape(k, i);
            return;
        }
    }
    for (int i = 0; i < shapes_per_bar; ++i) {
        const GuiRect rect = view.rect(0.2f + 0.15f * i, middle, 0.35f + 0.15f * i, bottom);
        const std::string& name = text_of(this->*k.name, this->*k.name_iw, locale, i);
        gui.skin().button_background = k.name_button;
        gui.skin().corner_radius = rect.h * hud_look::button_rounding * 0.6f;
        gui.skin().button_depth = rect.h * hud_look::button_depth;
        gui.skin().text_shadow = hud_look::text_rim;
        set_hud_font(gui, view, portrait ? name_font_portrait : name_font_landscape, name, rect);
        if (gui.button(rect, text_content(name))) {
            choose_shape(k, i);
            return;
        }
    }
    const GuiRect time_rect = portrait ? view.rect(0.35f, 0.8f, 0.65f, 1.0f)
                                       : view.rect(0.35f, k.time_top_landscape, 0.65f, k.time_top_landscape + 0.2f);
    gui.skin().label_plate = hud_look::label_plate;
    gui.skin().text_shadow = glm::vec4(0.0f);
    gui.skin().button_depth = 0;
    text_content(countdown_text(countDownSeconds - (static_cast<float>(time()) - startTimeMission)));
    set_hud_font(gui, view, portrait ? time_font_portrait : time_font_landscape, guiContent.text, time_rect);
    gui.label(time_rect, guiContent);
}

void PlayerController::draw_find_map(Gui& gui, const HudView& view, const FindKind& k) {
    if (!(this->*k.map)) return;
    const GuiRect rect = view.rect(0.0f, 0.1f, 1.0f, 0.9f);
    const TextureRef* landscape = entry(this->*k.maps, this->*k.map_number);
    const TextureRef* portrait = entry(this->*k.maps_portrait, this->*k.map_number);
    const bool portrait_picture = screenWidth < screenHeight && portrait && portrait->valid();
    gui.skin().button_background = hud_look::map_card;
    gui.skin().corner_radius = hud_look::map_rounding * std::min(view.width, view.height);
    gui.skin().button_depth = 0;
    guiContent.text.clear();
    guiContent.image = portrait_picture ? *portrait : landscape ? *landscape : TextureRef();
    const bool tapped = gui.button(rect, guiContent);
    guiContent.image = {};
    // The pin where the shape lies now, its point on the spot (a label: a tap on it closes the map).
    if (const SceneObject* shape = find_map_shape_.get(); shape && find_map_pin.valid()) {
        const find_map::Frame frame =
            find_map::frame({find_map_ground_.x, find_map_ground_.y}, find_map_ground_.z, portrait_picture);
        const GuiRect picture = find_map::picture_in_button(rect, portrait_picture);
        const glm::vec2 at = find_map::place_on_picture(frame, {shape->position().x, shape->position().z});
        const float size = pin_size * std::min(picture.w, picture.h);
        const float px = picture.x + at.x * picture.w, py = picture.y + at.y * picture.h;
        gui.skin().label_plate = glm::vec4(0.0f);
        guiContent.image = find_map_pin;
        gui.label(GuiRect{px - size * 0.5f, py - size, size, size}, guiContent);
        guiContent.image = {};
    }
    if (!tapped) return;
    this->*k.map = false;
    find_map_shape_ = {};
    this->*k.bar = action_instance(k.mission) != nullptr;  // the bar of a mission still on
}

void PlayerController::draw_cube_palette(Gui& gui, const HudView& view) {
    if (!buildingCubesBarAppear) return;
    const bool portrait = screenWidth < screenHeight;
    // Lying, the palette stands a little higher than the bars' icons: the next mission's countdown
    // is under it (the bars hide the countdown, the palette does not).
    const float top = portrait ? 0.6f : 0.7f, bottom = portrait ? 0.75f : 0.85f;
    guiContent.text.clear();
    for (int i = 0; i < cube_kinds; ++i) {
        const GuiRect rect = view.rect(0.2f + 0.075f * i, top, 0.275f + 0.075f * i, bottom);
        icon_look(gui);
        const TextureRef* image = entry(i == buildCubeSelected ? buildCubeIcon_1 : buildCubeIcon_0, i);
        guiContent.image = image ? *image : TextureRef();
        if (gui.button(rect, guiContent)) buildCubeSelected = i;
    }
    guiContent.image = {};
}

void PlayerController::choose_pyramid(int i) { choose_shape(pyramids, i); }
void PlayerController::choose_prism(int i) { choose_shape(prisms, i); }

void PlayerController::choose_shape(const FindKind& k, int i) {
    if (i < 0 || i >= shapes_per_bar) return;
    const std::vector<bool>& found = this->*k.found;
    if (static_cast<size_t>(i) >= found.size() || !found[static_cast<size_t>(i)]) {
        this->*k.bar = false;
        this->*k.map = true;
        this->*k.map_number = i;
        point_find_map_at(k, i);
        return;
    }
    // One detail view at a time: one that is open closes first, and takes its model with it.
    if (this->*pyramids.details) close_detail_view(pyramids);
    if (this->*prisms.details) close_detail_view(prisms);
    this->*k.bar = false;
    this->*k.selected = i;
    this->*k.details = true;
    if (const TemplateRef* model = entry(this->*k.model, i)) {
        detail_model_ = SceneRef(scene().spawn(*model, &object()));
        // The model's template stands where it is seen beside the text, in the camera's own axes.
        if (SceneObject* m = detail_model_.get(); m && getCameraMain()) m->set_parent(&getCameraMain()->object(), false);
    }
    detail_close_ = start_routine(k.mission == ActionMission::FindPyramids ? start_delayed_enable_pyramids_bar(detail_view_s)
                                                                            : start_delayed_enable_prismas_bar(detail_view_s));
    // The Hebrew list is used only where the English one has the entry.
    if (const AudioClipRef* english = entry(this->*k.voice, i)) {
        const AudioClipRef* hebrew = entry(this->*k.voice_iw, i);
        play_voice(*english, hebrew ? *hebrew : *english);
    }
}

Routine PlayerController::start_delayed_enable_pyramids_bar(float seconds) {
    co_await wait_seconds(seconds);
    detail_close_ = {};
    close_detail_view(pyramids);
}

Routine PlayerController::start_delayed_enable_prismas_bar(float seconds) {
    co_await wait_seconds(seconds);
    detail_close_ = {};
    close_detail_view(prisms);
}

void PlayerController::close_detail_view(const FindKind& k) {
    if (this->*k.details) {
        stop_routine(detail_close_);
        detail_close_ = {};
        scene().destroy(detail_model_);
        detail_model_ = {};
    }
    this->*k.details = false;
    this->*k.bar = action_instance(k.mission) != nullptr;
}

void PlayerController::close_detail_views() {
    stop_routine(detail_close_);
    detail_close_ = {};
    scene().destroy(detail_model_);
    detail_model_ = {};
    collectedPyramidsDetailsAppear = false;
    collectedPrismasDetailsAppear = false;
}

void PlayerController::point_find_map_at(const FindKind& k, int i) {
    find_map_shape_ = {};
    SceneObject* root = action_instance(k.mission);
    if (!root) return;
    find_map_shape_ = SceneRef(hidden_shape(*root, k.tag, k.type_field, i));
    // The ground the maps were framed on: the city's "Ground", as tools/maps frames it.
    if (const SceneObject* ground = scene().find("Ground"))
        if (const MeshRenderer* mesh = ground->get<MeshRenderer>())
            find_map_ground_ = {ground->position().x, ground->position().z, 0.5f * std::max(mesh->size.x, mesh->size.z)};
}

}  // namespace st
