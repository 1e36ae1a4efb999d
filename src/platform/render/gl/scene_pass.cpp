/*
 * Draws a scene through its cameras into a target. For each camera collect() sorts the visible
 * meshes into member lists, then come the shadow map, opaque meshes, skinned characters, sky, 3D
 * texts and last the transparent meshes, far to near. draw_items() turns a list into instanced
 * draws, one for each run of equal mesh and texture. The lists are refilled for every camera,
 * while programs and shadow map persist until set_detail() changes them. The steps share GL's
 * global state, so their order and the state they leave behind matter.
 */
#include "platform/render/gl/scene_pass.hpp"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <glm/ext/matrix_transform.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/matrix.hpp>
#include <glm/trigonometric.hpp>

#include "platform/scene/engine_services.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/environment.hpp"
#include "platform/render/gl/shaders.hpp"
#include "platform/render/light.hpp"
#include "platform/render/renderer.hpp"
#include "platform/render/skinned_mesh.hpp"
#include "platform/render/text3d.hpp"
#include "platform/scene/scene.hpp"

namespace st::gl {

namespace {

// The sun of a scene without a Light: high, from the front left, so that fronts and left sides
// are lit and shadows fall back and to the right.
const glm::vec3 default_sun_direction = glm::normalize(glm::vec3(0.45f, -0.8f, 0.4f));

// Picks the enabled component with the lowest serial, so the choice does not depend on the list's
// order. Gives null when none is enabled.
template <class T>
T* first_enabled(const RenderList<T>& list) {
    T* best = nullptr;
    for (size_t i = 0; i < list.size(); ++i)
        if (T* t = list[i]; t->enabled() && (!best || t->serial() < best->serial())) best = t;
    return best;
}

/// A scale that is never zero, so normals (divided by it) stay finite.
float safe_scale(float s) { return std::abs(s) < 1e-5f ? (s < 0.0f ? -1e-5f : 1e-5f) : s; }

// The quaternion's parts are taken by name, so w lands last however glm stores them. A flat scale
// such as (2, 0, 2) goes out as (2, 0.00001, 2).
Instance make_instance(const glm::vec3& position, const glm::quat& rotation, const glm::vec3& scale, const glm::vec4& color) {
    return {{position.x, position.y, position.z},
            {rotation.x, rotation.y, rotation.z, rotation.w},
            {safe_scale(scale.x), safe_scale(scale.y), safe_scale(scale.z)},
            {color.r, color.g, color.b, color.a}};
}

void set_vec3(int location, const glm::vec3& v) { glUniform3f(location, v.x, v.y, v.z); }

}  // namespace

// Light and environment are chosen separately, so a scene with only one of them gets the defaults
// for the other.
WorldLook resolve_world_look(const RenderLists& lists) {
    WorldLook look;
    if (const Light* light = first_enabled(lists.lights)) {
        // A light's direction is the way its rays travel; shading needs the opposite, from the
        // surface to the sun.
        look.to_sun = -light->direction();
        look.sun_color = light->color * std::max(light->intensity, 0.0f);
        // A strength of 0 or less counts as no shadows, which spares the whole shadow map pass.
        look.shadows = light->shadows && light->shadowStrength > 0.0f;
        look.shadow_strength = std::clamp(light->shadowStrength, 0.0f, 1.0f);
    } else {
        static const Light defaults;  // its settings only: it is on no object
        look.to_sun = -default_sun_direction;
        look.sun_color = defaults.color * defaults.intensity;
        look.shadows = defaults.shadows;
        look.shadow_strength = defaults.shadowStrength;
    }
    static const Environment defaults;
    const Environment* env = first_enabled(lists.environments);
    if (!env) env = &defaults;
    look.sky = env->skyColor;
    look.horizon = env->horizonColor;
    look.ambient_sky = env->ambientSky;
    look.ambient_ground = env->ambientGround;
    look.fog_color = env->fogColor;
    look.fog_density = std::max(env->fogDensity, 0.0f);
    return look;
}

// The fragment source is a temporary that lives until Program's constructor returns. That is long
// enough, because the shader is compiled inside it.
ScenePass::LitProgram::LitProgram(int shadow_taps, bool textured)
    : program(textured ? "lit textured" : "lit", lit_vertex_shader,
              lit_fragment_variant(lit_fragment_shader, shadow_taps, textured).c_str()) {
    u = LitUniforms::of(program);
}

// Builds the program on first request and keeps it. The tap count is rounded to one of the three
// forms first: 2 or 3 taps share the program for 4.
ScenePass::LitProgram& ScenePass::lit(int shadow_taps, bool textured) {
    const int slot = shadow_taps_slot(shadow_taps);
    std::unique_ptr<LitProgram>& program = lit_programs_[slot][textured ? 1 : 0];
    if (!program) program = std::make_unique<LitProgram>(shadow_taps_of_slot(slot), textured);
    return *program;
}

// The program must be in use before set(), since glUniform calls write to the current program.
void ScenePass::use_lit(bool textured, const LitFrame& f) {
    LitProgram& p = lit(f.shadow_taps, textured);
    p.program.use();
    p.u.set(f);
}

// The shadow map is made here at no less than 64 pixels a side, so shadow_texture_ and its
// framebuffer exist before any camera draws.
ScenePass::ScenePass(MeshCache& meshes, TextureCache& textures, const FontAtlas* font, unsigned atlas_texture,
                     int shadow_map_px, float shadow_distance_m, RenderStats& stats)
    : meshes_(meshes), textures_(textures), font_(font), atlas_texture_(atlas_texture),
      shadow_map_px_(std::max(shadow_map_px, 64)), shadow_distance_m_(shadow_distance_m), stats_(stats),
      depth_("depth", depth_vertex_shader, depth_fragment_shader),
      sky_("sky", sky_vertex_shader, sky_fragment_shader), text_("text3d", text3d_vertex_shader, text3d_fragment_shader),
      skinned_(textures, stats) {
    depth_view_projection_ = depth_.uniform("u_view_projection");
    sky_u_ = {sky_.uniform("u_inverse_turn_projection"), sky_.uniform("u_sky"), sky_.uniform("u_horizon"),
              sky_.uniform("u_to_sun"), sky_.uniform("u_sun_color")};
    text_u_ = {text_.uniform("u_view_projection"), text_.uniform("u_atlas"), text_.uniform("u_fog_color"),
               text_.uniform("u_fog_density"), text_.uniform("u_eye")};
    make_shadow_map();
    // The sky has no vertex data, but a core profile still wants a vertex array bound for a draw;
    // this one stays empty.
    glGenVertexArrays(1, &empty_vertex_array_);
    glGenVertexArrays(1, &text_vertex_array_);
    glGenBuffers(1, &text_buffer_);
    // The attribute layout is recorded once. It stays valid when draw_texts() enlarges the buffer,
    // because the buffer keeps its name and only its storage is replaced.
    glBindVertexArray(text_vertex_array_);
    glBindBuffer(GL_ARRAY_BUFFER, text_buffer_);
    const auto stride = static_cast<GLsizei>(sizeof(TextVertex));
    glEnableVertexAttribArray(AttrPosition);
    glVertexAttribPointer(AttrPosition, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(TextVertex, position)));
    glEnableVertexAttribArray(AttrUv);
    glVertexAttribPointer(AttrUv, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(TextVertex, uv)));
    glEnableVertexAttribArray(AttrColor);
    glVertexAttribPointer(AttrColor, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(TextVertex, color)));
    glBindVertexArray(0);
}

// Serves both the first creation, where the names are still 0, and a change of size, where the old
// texture and framebuffer are deleted first.
void ScenePass::make_shadow_map() {
    if (shadow_texture_) glDeleteTextures(1, &shadow_texture_);
    if (shadow_framebuffer_) glDeleteFramebuffers(1, &shadow_framebuffer_);
    // The shadow map: depth compared in the sampler, filtered, so each read is already a 2x2 blend.
    glGenTextures(1, &shadow_texture_);
    glBindTexture(GL_TEXTURE_2D, shadow_texture_);
    // 16 bits: the sun's view is at most a few hundred metres deep, a few millimetres a step, and
    // the map takes half the memory of 24 (which the driver keeps in 32).
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, shadow_map_px_, shadow_map_px_, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_SHORT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Reading this texture compares a reference depth with the stored one and gives the lit share.
    // LEQUAL counts a point as lit when it is no farther from the sun than what the map holds.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadow_framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadow_framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadow_texture_, 0);
    // There is no colour image, so colour drawing and reading are switched off; older GL versions
    // call the framebuffer incomplete otherwise.
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Applies a quality preset, rebuilding only what differs. Negative sizes and distances are raised
// to 0, and a draw distance of 0 means no limit.
void ScenePass::set_detail(const QualitySettings& quality) {
    min_object_px_ = std::max(quality.min_object_px, 0.0f);
    coarse_below_px_ = std::max(quality.coarse_below_px, 0.0f);
    // Slots are compared, not tap counts: going from 3 taps to 4 stays in slot 1 and throws
    // nothing away.
    if (shadow_taps_slot(quality.shadow_taps) != shadow_taps_slot(shadow_taps_)) {
        // The programs for the old number of shadow reads, and the driver's compiled forms of
        // them, are of no more use (the intro measures at high, then most machines keep another).
        for (int slot = 0; slot < 3; ++slot)
            if (slot != shadow_taps_slot(quality.shadow_taps)) {
                lit_programs_[slot][0].reset();
                lit_programs_[slot][1].reset();
            }
        skinned_.keep_only_shadow_taps(quality.shadow_taps);
    }
    shadow_taps_ = quality.shadow_taps;
    shadow_distance_m_ = quality.shadow_distance_m;
    draw_distance_m_ = std::max(quality.draw_distance_m, 0.0f);
    // Held to the same minimum as in the constructor, so a preset asking for 32 compares as 64 and
    // does not remake the map on every call.
    const int shadow_map_px = std::max(quality.shadow_map_px, 64);
    if (shadow_map_px != shadow_map_px_) {
        shadow_map_px_ = shadow_map_px;
        make_shadow_map();
    }
}

// Builds the plain, textured and skinned programs for the current tap count ahead of drawing;
// otherwise lit() would compile them in the middle of the first frame that needs them.
void ScenePass::build_programs() {
    lit(shadow_taps_, false);
    lit(shadow_taps_, true);
    skinned_.build_programs(shadow_taps_);
}

ScenePass::~ScenePass() {
    glDeleteFramebuffers(1, &shadow_framebuffer_);
    glDeleteTextures(1, &shadow_texture_);
    glDeleteVertexArrays(1, &empty_vertex_array_);
    glDeleteVertexArrays(1, &text_vertex_array_);
    glDeleteBuffers(1, &text_buffer_);
}

// Draws the cameras in rising depth and returns how many were drawn; with none, the target is left
// untouched. Take depths 0, 1, 2 and 3 where 0 and 2 clear to the sky: drawing starts at depth 2
// and the result is 2. The first one drawn gets the sky even if it does not ask for it, so no old
// picture shows through.
int ScenePass::draw_cameras(Scene& scene, const FrameTarget& target, const PoseHistory* poses) {
    if (!scene.has_services()) return 0;
    const RenderList<Camera>& list = scene.services().render.cameras;
    cameras_.clear();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i]->drawing()) cameras_.push_back(list[i]);
    // The serial breaks ties, so cameras of equal depth keep the same order from frame to frame.
    std::sort(cameras_.begin(), cameras_.end(), [](const Camera* a, const Camera* b) {
        return a->depth != b->depth ? a->depth < b->depth : a->serial() < b->serial();
    });
    // A camera that clears to the sky hides all the cameras drawn before it: start there.
    size_t first = 0;
    for (size_t i = 0; i < cameras_.size(); ++i)
        if (cameras_[i]->clearToSky) first = i;
    poses_ = poses;
    for (size_t i = first; i < cameras_.size(); ++i)
        draw_camera(scene, *cameras_[i], target, i == first ? Background::Sky : Background::Keep);
    // The history is borrowed for this call only. Cleared, it cannot be read by a later
    // draw_camera() call made from elsewhere, which then uses the poses of the moment.
    poses_ = nullptr;
    return static_cast<int>(cameras_.size() - first);
}

// Draws one camera's view from start to end. A target without area is refused up front, as the
// aspect would divide by its height.
void ScenePass::draw_camera(Scene& scene, Camera& camera, const FrameTarget& target, Background background) {
    if (!scene.has_services() || target.width <= 0 || target.height <= 0) return;
    const RenderLists& lists = scene.services().render;
    const WorldLook look = resolve_world_look(lists);

    // A camera without a render slot has no place in the history, so its present pose is used.
    const DrawnPose seen_from = poses_ && camera.render_slot() >= 0
                                    ? poses_->camera(static_cast<size_t>(camera.render_slot()), camera)
                                    : pose_now(camera.object());
    const glm::vec3 eye = seen_from.position;
    const glm::quat turn = seen_from.rotation;
    const float aspect = static_cast<float>(target.width) / static_cast<float>(target.height);
    const glm::mat4 view = view_matrix(eye, turn);
    glm::mat4 projection = projection_matrix(camera.fieldOfView, aspect, camera.nearClip, camera.farClip);
    // A render texture keeps its rows from the top, as images do: draw it upside down.
    if (target.top_down) projection = glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, -1.0f, 1.0f)) * projection;
    const glm::mat4 view_projection = projection * view;
    const Frustum frustum = Frustum::from(view_projection);

    ShadowView shadow;
    const bool shadows = look.shadows;
    if (shadows)
        shadow = fit_shadow_view(eye, turn, camera.fieldOfView, aspect, std::max(camera.nearClip, 0.01f),
                                 std::min(shadow_distance_m_, camera.farClip), -look.to_sun, shadow_map_px_);

    TinyCull tiny;
    tiny.eye = eye;
    // How many pixels one metre covers at a distance of one metre: a target 1080 high with a 90
    // degree field gives 540 / tan(45°) = 540. The clamp keeps the tangent away from 0 and from
    // infinity.
    tiny.pixels_per_metre_at_1m = 0.5f * static_cast<float>(target.height) /
                                  std::tan(glm::radians(std::clamp(camera.fieldOfView, 1.0f, 179.0f)) * 0.5f);
    tiny.min_pixels = min_object_px_;
    tiny.coarse_below_pixels = coarse_below_px_;
    // Must run before the shadow map, which draws the casters gathered here. The map in turn comes
    // before the target is bound, because it switches framebuffer and viewport.
    collect(lists, eye, frustum, shadows ? &shadow : nullptr, tiny);
    if (shadows) draw_shadow_map(shadow);

    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glViewport(0, 0, target.width, target.height);
    // glClear obeys the write masks and the scissor box, so these are reset before clearing.
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDisable(GL_SCISSOR_TEST);
    if (background == Background::Keep) {
        // The colours of the cameras below stay. Only their depths go, so nothing of theirs can
        // hide this camera's objects.
        glClear(GL_DEPTH_BUFFER_BIT);
    } else {
        if (background == Background::Transparent) glClearColor(0, 0, 0, 0);
        else glClearColor(look.horizon.r, look.horizon.g, look.horizon.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Triangles wound with cross(b - a, c - a) outwards turn clockwise on screen in a left-handed
    // world; flipped rows turn them back.
    glFrontFace(target.top_down ? GL_CCW : GL_CW);
    glDisable(GL_BLEND);

    // Takes clip coordinates from -1..1 to the 0..1 of texture coordinates and stored depth: -1
    // becomes 0, 0 becomes 0.5.
    const glm::mat4 to_map = glm::translate(glm::mat4(1.0f), glm::vec3(0.5f)) * glm::scale(glm::mat4(1.0f), glm::vec3(0.5f));
    LitFrame f;
    f.view_projection = view_projection;
    f.shadow_matrix = to_map * shadow.view_projection;
    // One and a half shadow texels in world units, so the offset grows with the coarseness of the
    // map: texels of 0.04 m give 0.06 m.
    f.normal_offset = shadow.texel_world * 1.5f;
    f.shadow_texel = 1.0f / static_cast<float>(shadow_map_px_);
    // Without shadows the map is not redrawn for this camera and may hold an earlier view, so its
    // strength is set to 0.
    f.shadow_strength = shadows ? look.shadow_strength : 0.0f;
    f.to_sun = look.to_sun;
    f.sun_color = look.sun_color;
    f.ambient_sky = look.ambient_sky;
    f.ambient_ground = look.ambient_ground;
    f.fog_color = look.fog_color;
    f.fog_density = look.fog_density;
    f.eye = eye;
    f.shadow_taps = shadow_taps_;
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadow_texture_);
    // Unit 0 is made active again because the later texture binds, in draw_items() and
    // draw_texts(), do not choose a unit themselves.
    glActiveTexture(GL_TEXTURE0);

    // Plain colours first, then the textured, so the program changes once; by mesh within each,
    // and the instances of each near to far.
    const unsigned white = textures_.white().id;
    // Equal mesh and texture must end up side by side, since draw_items() joins only neighbours
    // into one draw. Distance decides last, within such a run.
    std::sort(opaque_.begin(), opaque_.end(), [white](const DrawItem& a, const DrawItem& b) {
        const bool a_textured = a.texture != white, b_textured = b.texture != white;
        if (a_textured != b_textured) return b_textured;
        if (a.mesh != b.mesh) return a.mesh < b.mesh;
        if (a.texture != b.texture) return a.texture < b.texture;
        return a.depth_sq < b.depth_sq;
    });
    // Handed over in pieces to a software renderer: the first third of the opaque triangles, the
    // rest, then the characters (whose vertices cost the most to prepare) while those are drawn.
    draw_items(opaque_, opaque_instances_, &f, true, hand_over_early_);
    if (hand_over_early_ && !opaque_.empty()) glFlush();
    skinned_.draw(f);

    // Below a level camera's horizon the sky is the colour the frame was cleared to.
    const int sky_from_row = background != Background::Sky ? target.height
                             : target.top_down            ? 0
                                                          : sky_lowest_row(projection, turn, look.to_sun, target.height);
    // Any background but Sky gives the full height here and skips the pass. Rows count from the
    // bottom, as the scissor does: with height 1080 and lowest row 400, the 680 rows from 400 up
    // are drawn.
    if (sky_from_row < target.height) {
        if (sky_from_row > 0) {
            glEnable(GL_SCISSOR_TEST);
            glScissor(0, sky_from_row, target.width, target.height - sky_from_row);
        }
        // The sky comes after the opaque objects with the depth test still on, and leaves no depth
        // of its own. Culling is off so that the triangle's winding does not matter under either
        // front face setting.
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        sky_.use();
        glm::mat4 turn_only = view;
        // Dropping the camera's position leaves only its turn, so the inverse leads from the
        // screen to directions and the sky does not shift as the camera moves.
        turn_only[3] = glm::vec4(0, 0, 0, 1);
        const glm::mat4 inverse = glm::inverse(projection * turn_only);
        glUniformMatrix4fv(sky_u_.inverse_turn_projection, 1, GL_FALSE, glm::value_ptr(inverse));
        set_vec3(sky_u_.sky, look.sky);
        set_vec3(sky_u_.horizon, look.horizon);
        set_vec3(sky_u_.to_sun, look.to_sun);
        set_vec3(sky_u_.sun_color, look.sun_color);
        glBindVertexArray(empty_vertex_array_);
        // One triangle with no attributes behind it; the vertex shader has to place its three
        // corners itself.
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ++stats_.draw_calls;
        ++stats_.triangles;
        // Left on, the scissor would cut the texts and transparent meshes off below the sky's
        // lowest row.
        glDisable(GL_SCISSOR_TEST);
    }

    glEnable(GL_BLEND);
    // Alpha has its own factors so that the target's coverage adds up rightly. Alpha 0.5 over an
    // empty pixel leaves 0.5, where the colour factors would give 0.25; over an opaque pixel it
    // stays 1.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    draw_texts(lists, frustum, view_projection, eye, look);

    if (!transparent_.empty()) {
        // The sky and the texts both switch culling off, so it is turned on again here.
        glEnable(GL_CULL_FACE);
        // Blending depends on order, so the farthest comes first. The distance is that of each
        // bounding sphere's centre, so large objects that overlap are ordered only roughly.
        std::sort(transparent_.begin(), transparent_.end(),
                  [](const DrawItem& a, const DrawItem& b) { return a.depth_sq > b.depth_sq; });
        draw_items(transparent_, transparent_instances_, &f);
    }
    // Depth writes go back on and blending off for whatever draws next; with the mask off, a later
    // clear would leave the old depths standing.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

// Sorts each mesh into the opaque, transparent and caster lists, or passes it on to the skinned
// pass. Size and distance are tested first, then shadow casting, then the view. A null shadow
// means that no casters are gathered.
void ScenePass::collect(const RenderLists& lists, const glm::vec3& eye, const Frustum& view, const ShadowView* shadow,
                        const TinyCull& tiny) {
    opaque_.clear();
    transparent_.clear();
    casters_.clear();
    skinned_.clear();
    for (size_t i = 0; i < lists.meshes.size(); ++i) {
        MeshRenderer* r = lists.meshes[i];
        if (!r->enabled()) continue;
        const Material& material = r->material();
        // Nothing of it would show, so it is skipped before any lookup and is not counted as
        // culled.
        if (material.color.a <= 0.0f) continue;
        const DrawnPose pose = drawn_mesh_pose(poses_, i, *r);
        if (r->mesh == SkinnedMesh::mesh_kind) {
            skinned_.collect(*r, pose, view, shadow, tiny);
            continue;
        }
        const int mesh = meshes_.find(r->mesh);
        // A reference into the cache's storage: it must not be used after another find(), which
        // may add a mesh and move it.
        const BoundingSphere& bounds = meshes_.mesh(mesh).bounds;
        const glm::vec3 position = pose.position;
        const glm::quat rotation = pose.rotation;
        const glm::vec3 scale = pose.scale * r->size;
        // Scaled, turned, then moved, in the order an instance is placed. A centre at (0, 0.5, 0)
        // with scale (1, 4, 1) lies 2 above the position before turning.
        const glm::vec3 center = position + rotation * (bounds.center * scale);
        // The largest axis decides, so the sphere still encloses an unevenly scaled mesh: radius
        // 0.5 with scale (1, 4, 1) becomes 2. Absolute values keep mirrored scales from giving a
        // negative radius.
        const float radius = bounds.radius * std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
        const Instance instance = make_instance(position, rotation, scale, material.color);
        const bool opaque = material.color.a >= 1.0f;
        // Measured to the near side of the sphere: with a limit of 200 m, an object 210 m away
        // with radius 20 counts as 190 and stays.
        if ((draw_distance_m_ > 0.0f && glm::distance(center, eye) - radius > draw_distance_m_) ||
            tiny.too_small(center, radius)) {
            ++stats_.meshes_culled;  // too far or too small to see, and so is its shadow
            continue;
        }
        const int coarseness = tiny.coarseness(center, radius);
        // Tested before the view, because an object outside the picture can still throw its shadow
        // into it. Transparent objects cast none. The caster takes a form one level coarser than
        // the drawn one, and needs neither texture nor distance.
        if (shadow && opaque && r->castShadows && shadow->may_cast(center, radius))
            casters_.push_back({coarser_form(mesh, coarseness + 1), 0, 0.0f, instance});
        if (!view.intersects(center, radius)) {
            ++stats_.meshes_culled;
            continue;
        }
        const unsigned texture = textures_.get(material.texture).id;
        const float to_eye = glm::distance(center, eye);
        // Opaque objects are ranked by their far side, so a large one around the eye comes after
        // small ones near it: ground 5 m away with radius 100 counts as 105, a chair at 10 m with
        // radius 1 as 11.
        const float depth = opaque ? to_eye + radius : to_eye;
        const int drawn = coarser_form(mesh, coarseness);
        (opaque ? opaque_ : transparent_).push_back({drawn, texture, depth * depth, instance});
    }
    // Added rather than set, so that the counts of several cameras sum up.
    stats_.meshes_drawn += static_cast<int>(opaque_.size() + transparent_.size());
    stats_.shadow_casters += static_cast<int>(casters_.size());
}

// Stops at the coarsest form there is: asked for 2 levels where only one exists, it takes one
// step. With 0 levels the mesh comes back unchanged.
int ScenePass::coarser_form(int mesh, int levels) const {
    for (; levels > 0 && meshes_.mesh(mesh).coarse >= 0; --levels) mesh = meshes_.mesh(mesh).coarse;
    return mesh;
}

// Uploads all instances at once and draws each run of equal mesh and texture in one call. A null
// lit_frame means that the caller has already put its own program in use, as the shadow pass does,
// and no textures are bound.
void ScenePass::draw_items(const std::vector<DrawItem>& items, InstanceBuffer& buffer, const LitFrame* lit_frame,
                           bool nearest_first, bool hand_over_first_third) {
    if (items.empty()) return;
    upload_.clear();
    groups_.clear();
    for (const DrawItem& item : items) {
        // A new group starts wherever mesh or texture changes. Box, box, sphere gives a group from
        // 0 with 2 instances and one from 2 with 1, so an unsorted list costs more draws but still
        // draws everything.
        if (groups_.empty() || groups_.back().mesh != item.mesh || groups_.back().texture != item.texture)
            groups_.push_back({item.mesh, item.texture, upload_.size(), 0, item.depth_sq});
        upload_.push_back(item.instance);
        ++groups_.back().count;
        groups_.back().nearest_sq = std::min(groups_.back().nearest_sq, item.depth_sq);
    }
    const unsigned white = textures_.white().id;
    if (nearest_first) {
        // Each kind of mesh in the order of its nearest instance (plain colours still before the
        // textured): what is drawn first hides what is behind it, whose pixels are then never lit.
        std::stable_sort(groups_.begin(), groups_.end(), [white](const Group& a, const Group& b) {
            const bool a_textured = a.texture != white, b_textured = b.texture != white;
            if (a_textured != b_textured) return b_textured;
            return a.nearest_sq < b.nearest_sq;
        });
    }
    // Each group remembers where its instances start, so reordering the groups has not disturbed
    // the instances uploaded here.
    buffer.upload(upload_);
    // A value no real texture name is expected to have, so the first textured group binds its own.
    unsigned bound_texture = ~0u;
    int textured_program = -1;  // which lit program is in use: none yet
    auto triangles_of = [this](const Group& g) {
        return static_cast<long>(meshes_.mesh(g.mesh).index_count / 3) * static_cast<long>(g.count);
    };
    long hand_over_at = -1;  // triangles drawn, none: no hand-over
    if (hand_over_first_third) {
        long total = 0;
        for (const Group& g : groups_) total += triangles_of(g);
        // The flush waits for the first group boundary at or past a third. With groups of 2000,
        // 2500 and 4500 triangles the mark is 3000, and the flush comes before the last group. A
        // total below 3 gives 0 and no flush.
        hand_over_at = total / 3;
    }
    long drawn = 0;
    for (const Group& g : groups_) {
        if (hand_over_at > 0 && drawn >= hand_over_at) {
            glFlush();
            hand_over_at = -1;
        }
        drawn += triangles_of(g);
        meshes_.bind_instances(g.mesh, buffer, g.first);
        if (lit_frame) {
            const bool textured = g.texture != white;
            // The starting -1 equals neither 0 nor 1, so the first group always selects a program
            // and sets the frame's uniforms.
            if (textured_program != static_cast<int>(textured)) {
                use_lit(textured, *lit_frame);
                textured_program = textured;
            }
            if (textured && g.texture != bound_texture) {
                glBindTexture(GL_TEXTURE_2D, g.texture);
                bound_texture = g.texture;
            }
        }
        glDrawElementsInstanced(GL_TRIANGLES, meshes_.mesh(g.mesh).index_count, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(g.count));
        ++stats_.draw_calls;
        stats_.triangles += triangles_of(g);
    }
}

void ScenePass::draw_shadow_map(const ShadowView& shadow) {
    glBindFramebuffer(GL_FRAMEBUFFER, shadow_framebuffer_);
    glViewport(0, 0, shadow_map_px_, shadow_map_px_);
    glDepthMask(GL_TRUE);
    // Cleared even when nothing casts, or the shadows of the last view would remain in the map.
    glClear(GL_DEPTH_BUFFER_BIT);
    if (casters_.empty() && !skinned_.has_casters()) return;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Set anew because a camera drawing to a top-down target leaves the opposite winding; the map
    // itself is never flipped.
    glFrontFace(GL_CW);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depths a little away from the sun, more on steep slopes, so that lit
    // surfaces do not shadow themselves through rounding.
    glPolygonOffset(2.0f, 4.0f);
    depth_.use();
    glUniformMatrix4fv(depth_view_projection_, 1, GL_FALSE, glm::value_ptr(shadow.view_projection));
    // Casters all carry texture 0, so ordering by mesh alone yields one draw per mesh.
    std::sort(casters_.begin(), casters_.end(), [](const DrawItem& a, const DrawItem& b) { return a.mesh < b.mesh; });
    draw_items(casters_, shadow_instances_, nullptr);
    skinned_.draw_shadows(shadow.view_projection);
    // The offset must not carry over into the camera's own drawing, where it would shift the
    // depths of visible surfaces.
    glDisable(GL_POLYGON_OFFSET_FILL);
}

// Lays out every visible text anew and gathers all glyphs into one vertex list, so that any number
// of texts costs a single draw. Corners are placed in the world here, as texts have no instance
// data.
void ScenePass::draw_texts(const RenderLists& lists, const Frustum& view, const glm::mat4& view_projection,
                           const glm::vec3& eye, const WorldLook& look) {
    if (!font_ || lists.texts.size() == 0) return;
    text_vertices_.clear();
    for (size_t i = 0; i < lists.texts.size(); ++i) {
        const TextMesh* t = lists.texts[i];
        if (!t->enabled() || t->text.empty()) continue;
        // Laid out at size 1; the character size enters through the scale below, together with the
        // object's own.
        font_->layout(t->text, 1.0f, TextAlign::Center, layout_);
        const DrawnPose pose = drawn_text_pose(poses_, i, *t);
        const glm::vec3 position = pose.position;
        const glm::quat rotation = pose.rotation;
        const glm::vec3 scale = pose.scale * t->characterSize;
        // Half the block's diagonal reaches its corners from the centre: a block of 3 by 4 gives
        // 2.5, before scaling.
        const float radius = 0.5f * std::hypot(layout_.width, layout_.height) *
                             std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
        if (!view.intersects(position, radius)) continue;
        const float half_w = layout_.width * 0.5f, half_h = layout_.height * 0.5f;
        // The text lies in the object's XY plane, centred on it, reading along +X: it faces -Z.
        auto corner = [&](float x, float y, float u, float v) {
            // Layout has y growing downwards, the world upwards, so y is subtracted: in a block 2
            // high, y = 0 lands at +1 and y = 2 at -1.
            const glm::vec3 p = position + rotation * (glm::vec3(x - half_w, half_h - y, 0.0f) * scale);
            return TextVertex{{p.x, p.y, p.z}, {u, v}, {t->color.r, t->color.g, t->color.b, 1.0f}};
        };
        for (const GlyphQuad& q : layout_.quads) {
            const TextVertex a = corner(q.x0, q.y0, q.u0, q.v0), b = corner(q.x1, q.y0, q.u1, q.v0),
                             c = corner(q.x1, q.y1, q.u1, q.v1), d = corner(q.x0, q.y1, q.u0, q.v1);
            // Two triangles that share the diagonal from the top left a to the bottom right c.
            text_vertices_.insert(text_vertices_.end(), {a, b, c, a, c, d});
        }
    }
    if (text_vertices_.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, text_buffer_);
    if (text_vertices_.size() > text_capacity_) {
        // Twice what is needed now, so text that grows a little does not allocate again: 600
        // vertices make room for 1200.
        text_capacity_ = text_vertices_.size() * 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(text_capacity_ * sizeof(TextVertex)), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(text_vertices_.size() * sizeof(TextVertex)),
                    text_vertices_.data());
    // Texts are flat, and without culling they can also be seen from behind, where they read
    // mirrored.
    glDisable(GL_CULL_FACE);
    text_.use();
    glUniformMatrix4fv(text_u_.view_projection, 1, GL_FALSE, glm::value_ptr(view_projection));
    glUniform1i(text_u_.atlas, 0);
    set_vec3(text_u_.fog_color, look.fog_color);
    glUniform1f(text_u_.fog_density, look.fog_density);
    set_vec3(text_u_.eye, eye);
    glBindTexture(GL_TEXTURE_2D, atlas_texture_);
    glBindVertexArray(text_vertex_array_);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(text_vertices_.size()));
    ++stats_.draw_calls;
    stats_.triangles += static_cast<long>(text_vertices_.size() / 3);
}

}  // namespace st::gl
