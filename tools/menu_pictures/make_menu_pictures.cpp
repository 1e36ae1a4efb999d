// Renders the main menu's pictures from the game itself, at build time: the level chooser's rows
// and toggle pictures from the finished solids the scene shows after each shape mission, the
// avatar buttons from the player template dressed in each look (by the game shell's own
// setAvatar), and the controls help map in both languages from the touch controls' layout and
// icons and the texts the scene gives the game shell.
//
// Usage: make_menu_pictures SCENE_FILE OUTPUT_FOLDER [STAMP_FILE]
//   Each picture is written as OUTPUT_FOLDER/<last part of its texture name>.png, the name the
//   game shell's field gives ("gui/level_button_0" -> level_button_0.png). A picture whose bytes
//   did not change is left alone; new ones replace old ones in one rename. The stamp file, when
//   given, is written at the end, for the build to know the pictures are up to date.
//
// A scene that cannot be loaded now (someone is half-way through changing it) or a machine with
// no offscreen GL keeps the pictures there are: a warning, no stamp (so the next build tries
// again), and exit status 0, so the rest of the build goes on. A picture that cannot be drawn or
// written is an error.
//
// Runs offscreen (EGL), with a throw-away data folder: nothing of a player's own is touched.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "game_components.hpp"
#include "input/player_controller_stick.hpp"
#include "bar_pictures.hpp"
#include "pictures.hpp"
#include "platform/render/gl_renderer.hpp"
#include "platform/render/renderer.hpp"
#include "platform/render/window.hpp"
#include "platform/runner/engine.hpp"
#include "platform/scene/component_registry.hpp"
#include "platform/scene/scene_file.hpp"
#include "platform/touch/touch_controls.hpp"
#include "player/player_controller.hpp"
#include "shell/game_controller.hpp"
#include "studio.hpp"

namespace fs = std::filesystem;
using namespace st;
using namespace st::pictures;

namespace {

// Sizes in pixels: the largest each is drawn at (a 2560-pixel screen), so nothing is blown up.
constexpr int row_px = 256;            // level and avatar rows: a tenth of the screen's height
constexpr int toggle_px = 160;         // the landscape toggles
constexpr int toggle_portrait_px = 208;
constexpr int help_map_px = 1024;
constexpr int photo_px = 384;          // photographed larger and drawn down, for smooth edges
constexpr int bar_icon_px = 192;       // a bar's icon: at most a sixth of a 1280-pixel-high screen
constexpr int map_pin_px = 128;

// The avatar buttons' plates, one soft colour each, so avatars that share a body stay apart.
const Colour avatar_plates[] = {rgb(150, 200, 245), rgb(250, 170, 160), rgb(250, 225, 150), rgb(170, 225, 170),
                                rgb(205, 185, 240), rgb(245, 185, 215), rgb(175, 225, 220), rgb(250, 200, 140),
                                rgb(200, 210, 160), rgb(240, 160, 200), rgb(225, 195, 160), rgb(160, 215, 250)};

std::string file_name_of(const TextureRef& texture) {
    const std::string& name = texture.name();
    const size_t slash = name.rfind('/');
    return (slash == std::string::npos ? name : name.substr(slash + 1)) + ".png";
}

std::string read_bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

class Writer {
public:
    explicit Writer(fs::path folder) : folder_(std::move(folder)) { fs::create_directories(folder_); }

    void write(const TextureRef& texture, const Image& image) {
        if (!texture.valid() || image.empty()) {
            std::fprintf(stderr, "make_menu_pictures: nothing to draw for \"%s\"\n", texture.name().c_str());
            failed_ = true;
            return;
        }
        const fs::path target = folder_ / file_name_of(texture);
        const fs::path temp = folder_ / ("." + file_name_of(texture) + ".tmp-" + std::to_string(::getpid()));
        std::string error;
        if (!save_png(temp, image, error)) {
            std::fprintf(stderr, "make_menu_pictures: %s\n", error.c_str());
            failed_ = true;
            return;
        }
        std::error_code ec;
        if (fs::exists(target, ec) && read_bytes(target) == read_bytes(temp)) {
            fs::remove(temp, ec);
            return;
        }
        fs::rename(temp, target, ec);  // in one step: a game starting now reads the old or the new picture
        if (ec) {
            std::fprintf(stderr, "make_menu_pictures: cannot write %s: %s\n", target.c_str(), ec.message().c_str());
            failed_ = true;
        }
        ++written_;
    }
    bool failed() const { return failed_; }
    int written() const { return written_; }

private:
    fs::path folder_;
    bool failed_ = false;
    int written_ = 0;
};

Colour colour_of(const TemplateRef& t) {
    const MeshRenderer* mesh = t.valid() ? t.root->get_in_children<MeshRenderer>() : nullptr;
    return mesh ? Colour(mesh->color, 1.0f) : Colour(0.7f, 0.7f, 0.7f, 1.0f);
}

Image load_icon(const fs::path& asset_dir, const TextureRef& texture) {
    if (!texture.valid() || texture->file.empty()) return {};
    std::string error;
    Image image = load_image(asset_dir / texture->file, error);
    if (image.empty()) std::fprintf(stderr, "make_menu_pictures: %s\n", error.c_str());
    return image;
}

TouchLayout touch_layout(const Scene& scene, const PlayerController& player, const fs::path& asset_dir) {
    TouchLayout layout;
    // The controls the player's touch adapter spawns.
    TemplateRef touch = scene.find_template("TouchControls");
    if (const PlayerControllerStick* stick = player.object().get<PlayerControllerStick>()) touch = stick->ctrl_orig;
    const TouchControls* t = touch.valid() ? touch.root->get_in_children<TouchControls>() : nullptr;
    if (!t) return layout;
    layout.zone_rects = t->zone_rects;
    for (const TextureRef& icon : t->zone_icons) layout.zone_icons.push_back(load_icon(asset_dir, icon));
    layout.stick_x = t->stick_centre.x;
    layout.stick_y = t->stick_centre.y;
    layout.stick_radius = t->stick_radius;
    layout.stick_base = load_icon(asset_dir, t->stick_base);
    layout.stick_knob = load_icon(asset_dir, t->stick_knob);
    return layout;
}

/// The player's collection bars and cube palette: each hidden shape from the turning model of its
/// detail view, stood upright, and each cube kind from the cube the take action places; the pin
/// of the find maps.
void make_bar_pictures(Studio& studio, Writer& writer, const FontAtlas& font, const PlayerController& player) {
    struct Kind {
        const std::vector<TemplateRef>& models;
        const std::vector<TextureRef>& missing;
        const std::vector<TextureRef>& found;
    };
    for (const Kind& kind : {Kind{player.pyramid_rotor, player.pyramidIcon_0, player.pyramidIcon_1},
                             Kind{player.prism_rotor, player.prismIcon_0, player.prismIcon_1}}) {
        for (size_t i = 0; i < kind.models.size(); ++i) {
            Shot shot;
            shot.size_px = photo_px;
            shot.yaw_degrees = 20;
            shot.pitch_degrees = 24;
            shot.fill = 1.3f;  // framed by a sphere round its box: the solid itself fills less
            const Image photo = studio.photograph(kind.models[i], shot, [](SceneObject& copy) {
                copy.set_rotation(glm::quat(1, 0, 0, 0));  // upright, not leaning towards a camera
            });
            const Colour colour = colour_of(kind.models[i]);
            if (i < kind.missing.size()) writer.write(kind.missing[i], find_icon_picture(font, photo, colour, false, bar_icon_px));
            if (i < kind.found.size()) writer.write(kind.found[i], find_icon_picture(font, photo, colour, true, bar_icon_px));
        }
    }
    for (size_t i = 0; i < player.BuildingCube.size(); ++i) {
        Shot shot;
        shot.size_px = photo_px;
        shot.yaw_degrees = 30;
        shot.pitch_degrees = 28;
        shot.fill = 0.8f;
        const Image photo = studio.photograph(player.BuildingCube[i], shot);
        if (i < player.buildCubeIcon_0.size()) writer.write(player.buildCubeIcon_0[i], cube_icon_picture(photo, false, bar_icon_px));
        if (i < player.buildCubeIcon_1.size()) writer.write(player.buildCubeIcon_1[i], cube_icon_picture(photo, true, bar_icon_px));
    }
    if (player.find_map_pin.valid()) writer.write(player.find_map_pin, map_pin_picture(rgb(230, 40, 40), map_pin_px));
}

constexpr int pictures_kept = -1;  // make_pictures: nothing made, the old pictures stay

/// Makes every picture; returns the exit status, or pictures_kept.
int make_pictures(const fs::path& scene_file, const fs::path& out_dir, const fs::path& data_dir) {
    const fs::path asset_dir = scene_file.parent_path().parent_path();
    EngineConfig config;
    config.data_dir = data_dir;
    config.screen = Screen{photo_px, photo_px};
    Engine engine(config);
    ComponentRegistry registry;
    register_game_components(registry);
    try {
        load_scene_file(engine.scene(), registry, scene_file);
    } catch (const SceneFileError& e) {
        std::fprintf(stderr, "make_menu_pictures: warning: %s; the pictures there are stay\n", e.what());
        return pictures_kept;
    }
    SceneObject* shell_object = engine.scene().find_with_tag("GameController");
    GameController* shell = shell_object ? shell_object->get<GameController>() : nullptr;
    const PlayerController* player =
        shell && shell->player_orig.valid() ? shell->player_orig.root->get<PlayerController>() : nullptr;
    if (!shell || !player) {
        std::fprintf(stderr, "make_menu_pictures: %s has no game shell with a player template\n", scene_file.c_str());
        return 1;
    }

    WindowOptions window_options;
    window_options.offscreen = true;
    window_options.width = photo_px;
    window_options.height = photo_px;
    std::string error;
    std::unique_ptr<Window> window = Window::open(window_options, error);
    if (!window) {
        std::fprintf(stderr, "make_menu_pictures: warning: %s; the pictures there are stay\n", error.c_str());
        return pictures_kept;
    }
    RendererOptions renderer_options;
    renderer_options.asset_dir = asset_dir;
    GlRenderer renderer(*window, engine.services().screen, renderer_options);
    std::unique_ptr<FontAtlas> font = FontAtlas::build(default_font_file(), error);
    if (!font) {
        std::fprintf(stderr, "make_menu_pictures: %s\n", error.c_str());
        return 1;
    }
    Studio studio(engine, renderer);
    Writer writer(out_dir);

    // The levels: each finished solid, from a little above and to the side.
    for (size_t j = 0; j < shell->levelButton.size(); ++j) {
        const TemplateRef solid = j < player->object_completed_3d.size() ? player->object_completed_3d[j] : TemplateRef{};
        Shot shot;
        shot.size_px = photo_px;
        shot.yaw_degrees = 25;
        shot.pitch_degrees = 22;
        const Image photo = studio.photograph(solid, shot);
        const Colour colour = colour_of(solid);
        writer.write(shell->levelButton[j], level_row_picture(photo, colour, false, row_px));
        if (j < shell->levelDisabledButton.size())
            writer.write(shell->levelDisabledButton[j], level_row_picture(photo, colour, true, row_px));
        if (j < shell->levelImage.size()) writer.write(shell->levelImage[j], level_toggle_picture(photo, colour, toggle_px));
        if (j < shell->levelImageP.size())
            writer.write(shell->levelImageP[j], level_toggle_picture(photo, colour, toggle_portrait_px));
    }

    // The avatars: the player template dressed by the shell's own rule, from the knees up.
    for (size_t i = 0; i < shell->avatarButton.size(); ++i) {
        Shot shot;
        shot.size_px = photo_px;
        shot.framed_by_hand = true;
        shot.look_at = {0, 1.2f, 0};
        shot.distance = 2.7f;
        shot.yaw_degrees = 18;
        shot.pitch_degrees = 6;
        const Image portrait = studio.photograph(shell->player_orig, shot, [&](SceneObject& copy) {
            shell->player = SceneRef(&copy);
            shell->setAvatar(static_cast<int>(i));
        });
        shell->player = {};
        const Colour plate = avatar_plates[i % std::size(avatar_plates)];
        writer.write(shell->avatarButton[i], avatar_picture(portrait, plate, false, row_px));
        if (i < shell->avatarDisabledButton.size())
            writer.write(shell->avatarDisabledButton[i], avatar_picture(portrait, plate, true, row_px));
    }

    make_bar_pictures(studio, writer, *font, *player);
    writer.write(shell->languageChooserButton, language_toggle_picture(*font, toggle_portrait_px));
    writer.write(shell->helpControlsMapButtonIcon, help_toggle_picture(*font, toggle_portrait_px));
    const TouchLayout touch = touch_layout(engine.scene(), *player, asset_dir);
    writer.write(shell->helpControlsMapButton,
                 help_map_picture(*font, touch, HelpMapTexts::from(shell->helpMapText), false, help_map_px));
    writer.write(shell->helpControlsMapButton_iw,
                 help_map_picture(*font, touch, HelpMapTexts::from(shell->helpMapText_iw), true, help_map_px));
    std::printf("make_menu_pictures: %d picture(s) changed in %s\n", writer.written(), out_dir.c_str());
    return writer.failed() ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: make_menu_pictures SCENE_FILE OUTPUT_FOLDER [STAMP_FILE]\n");
        return 2;
    }
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    std::string data_template = (fs::temp_directory_path() / "shapetown-pictures-XXXXXX").string();
    if (!::mkdtemp(data_template.data())) {
        std::perror("make_menu_pictures: a temporary folder");
        return 1;
    }
    const int status = make_pictures(argv[1], argv[2], data_template);
    std::error_code ignored;
    fs::remove_all(data_template, ignored);
    if (status == pictures_kept) return 0;
    if (status == 0 && argc == 4) std::ofstream(argv[3]) << "menu pictures made\n";
    return status;
}
