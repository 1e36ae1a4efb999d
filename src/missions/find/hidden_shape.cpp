/*
 * A hidden shape lives in two phases, split by destroyOnGo. Before it is set, start() puts the
 * shape at one of the places the constructor copied in, update() offers the take button while the
 * player is near, and a collision, a trigger or the take action leads to collect(). collect() sets
 * the flag, reports the find and hides the shape, but the object stays alive until play_audios()
 * has finished with its AudioSource and destroys it.
 */
#include "missions/find/hidden_shape.hpp"

#include <algorithm>
#include <glm/geometric.hpp>

#include "input/player_controller_stick.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/random/random.hpp"
#include "platform/render/renderer.hpp"
#include "platform/scene/contact.hpp"
#include "platform/scene/engine_services.hpp"
#include "platform/scene/scene.hpp"
#include "player/player_controller.hpp"
#include "shell/game_controller.hpp"
#include "shell/locale_rule.hpp"

namespace st {

// kind_ is a reference, so the kind passed in must outlive the shape; FindShapeAndCollect passes a
// static one. Its places pointer is followed without a check and must not be null.
HiddenShape::HiddenShape(const HiddenShapeKind& kind) : kind_(kind) {
    for (size_t type = 0; type < 4; ++type)
        for (size_t column = 0; column < 4; ++column) {
            const glm::vec3 p = (*kind.places)[type][column];
            shape_initial_x[type][column] = p.x;
            shape_initial_y[type][column] = p.y;
            shape_initial_z[type][column] = p.z;
        }
}

// The same shapeType is bound under the name the kind gives, so pyramids and prisms can use
// different setting names in the scene.
void HiddenShape::visit(FieldVisitor& v) {
    v.field("hit_audio", hit_audio);
    if (kind_.decorated) v.field("StarDodecahedra", StarDodecahedra);
    v.field("playerObject", playerObject);
    v.field("playerController", playerController);
    v.field("playerControllerStick", playerControllerStick);
    v.field("explosion", explosion);
    v.field(kind_.type_field, shapeType);
    v.field("helpFindArrows", helpFindArrows);
    v.field("good_job", good_job);
    v.field("good_job_iw", good_job_iw);
    v.field("audioSource", audioSource);
    v.field("destroyOnGo", destroyOnGo);
    v.field("locale", locale);
    v.field("gameControllerObject", gameControllerObject);
    v.field("gameController", gameController);
    v.method("checkAndCollect", this, &HiddenShape::checkAndCollect);
    v.method("collect", this, &HiddenShape::collect);
}

void HiddenShape::start() {
    locale = apply_locale_rule(scene(), language);
    SceneObject* player = scene().find_with_tag("Player");
    playerObject = SceneRef(player);
    playerController = player ? player->get<PlayerController>() : nullptr;
    playerControllerStick = player ? player->get<PlayerControllerStick>() : nullptr;
    audioSource = object().get<AudioSource>();
    find_game_shell(scene(), gameControllerObject, gameController);

    // The clamp protects only this table lookup: a scene value of 7 reads row 3 and -1 reads row
    // 0, while shapeType itself stays as it was.
    const size_t type = static_cast<size_t>(std::clamp(shapeType, 0, 3));
    // The result is used as an index, so this relies on range() leaving out its upper bound:
    // columns 0 to 3.
    const auto column = static_cast<size_t>(scene().services().random->range(0, 4));
    object().set_position({shape_initial_x[type][column], shape_initial_y[type][column], shape_initial_z[type][column]});

    // The decoration is the shape's own, so it goes (and hides) with it.
    if (kind_.decorated && StarDodecahedra.valid())
        if (SceneObject* star = scene().spawn(StarDodecahedra, object().position(), object().rotation(), &object()))
            star->set_parent(&object());
}

// A collected shape is still updated while its sounds play; without the destroyOnGo test it would
// switch the take button back on after collect() had switched it off.
void HiddenShape::update() {
    locale = game_locale(gameController.get(), locale);
    const SceneObject* player = playerObject.get();
    if (!player || destroyOnGo) return;
    if (glm::distance(object().position(), player->position()) < reach)
        if (PlayerControllerStick* stick = playerControllerStick.get()) stick->enableTakeButton(true);
}

// The tag is a second way to know the player, for when playerObject is empty or refers to an
// object that has since been replaced.
bool HiddenShape::is_player(const SceneObject* other) const {
    return other && (other == playerObject.get() || other->tag() == "Player");
}

// Only the child collects: the football, a walker or the ground touching a shape leaves it there.
void HiddenShape::onCollisionEnter(const Collision& collision) {
    if (is_player(collision.other.get())) collect();
}

void HiddenShape::onTriggerEnter(SceneObject& other) {
    if (is_player(&other)) collect();
}

void HiddenShape::onTake(PlayerController& /*player*/) { checkAndCollect(); }

// The take action brings no distance with it, so the reach is tested here; a player exactly 5
// units away is too far.
void HiddenShape::checkAndCollect() {
    const SceneObject* player = playerObject.get();
    if (!player || destroyOnGo) return;
    if (glm::distance(object().position(), player->position()) < reach) collect();
}

void HiddenShape::collect() {
    // A shape is found once: a second touch or take in the moments before it goes does nothing.
    if (destroyOnGo) return;
    // Set before anything else, so that a call arriving during the steps below already finds the
    // shape collected.
    destroyOnGo = true;

    const Rigidbody* body = object().get<Rigidbody>();
    const glm::vec3 at = body ? body->worldCenterOfMass() : object().position();
    if (SceneObject* burst = scene().spawn(explosion, at, glm::quat(1, 0, 0, 0), &object())) {
        // The burst belongs to the mission: a mission that ends takes it along.
        if (SceneObject* mission = object().parent()) burst->set_parent(mission);
        scene().destroy_after(burst->ref(), explosion_s);
    }
    // The member pointer lets each kind report to its own PlayerController method; shapeType tells
    // that method which of the four was found.
    if (PlayerController* pc = playerController.get()) (pc->*kind_.set_found)(shapeType);
    if (PlayerControllerStick* stick = playerControllerStick.get()) stick->enableTakeButton(false);
    hide();
    start_routine(play_audios(praise_after_s));
    scene().destroy(helpFindArrows);
}

// Only the looks, the colliders and the children are switched off. The object itself stays active,
// since its AudioSource and the routine that removes it are still needed.
void HiddenShape::hide() {
    for (const auto& c : object().components()) {
        if (auto* look = dynamic_cast<MeshRenderer*>(c.get())) look->set_enabled(false);
        if (auto* body = dynamic_cast<Collider*>(c.get())) body->set_enabled(false);
    }
    for (SceneObject* child : object().children()) child->set_active(false);
}

Routine HiddenShape::play_audios(float duration) {
    AudioSource* source = audioSource.get();
    if (source) source->play(hit_audio);
    co_await wait_seconds(duration);
    // With removal_s 2.5 and a duration of 1, 1.5 s are left. A praise of 3 s raises that to 3, so
    // the shape goes 4 s after its collection; with no praise it goes after 2.5 s. The max with 0
    // keeps the wait from being negative when duration exceeds removal_s.
    double left_s = std::max(0.0, kind_.removal_s - duration);
    // The praise is drawn from the list that is played, so a shorter Hebrew list is never
    // read past its end; the shape stays (unseen) until the praise is over.
    const std::vector<AudioClipRef>& praise = locale == locale_hebrew ? good_job_iw : good_job;
    // Fetched again because the component may have gone during the wait, which would leave the
    // earlier pointer dangling.
    source = audioSource.get();
    if (source && !praise.empty()) {
        const AudioClipRef& clip = praise[static_cast<size_t>(scene().services().random->range(0, static_cast<int>(praise.size())))];
        source->play(clip);
        if (clip.valid()) left_s = std::max(left_s, clip->length_s);
    }
    co_await wait_seconds(left_s);
    scene().destroy(object());
}

}  // namespace st
