/*
 * Turns pictures into mipmapped GL textures and remembers them in two maps, one keyed by asset
 * pointer and one by name. A lookup tries the asset map first and fills it on a miss, from the
 * name map, a generated pattern or a file. Setting a name drops the asset entries that carry it,
 * so their next lookup resolves them afresh. Entries can share a texture, and the owned flag marks
 * the one that deletes it. Construction, uploads and destruction make GL calls, so the context
 * must be current for them.
 */
#include "platform/render/gl/texture_cache.hpp"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstdio>

namespace st::gl {

TextureCache::TextureCache(std::filesystem::path asset_dir) : asset_dir_(std::move(asset_dir)) {
    white_ = upload(Image(1, 1, {255, 255, 255, 255}));
}

TextureCache::~TextureCache() {
    glDeleteTextures(1, &white_.id);
    for (auto& [asset, loaded] : by_asset_)
        if (loaded.owned) glDeleteTextures(1, &loaded.texture.id);
    for (auto& [name, named] : by_name_)
        if (named.owned) glDeleteTextures(1, &named.texture.id);
}

GpuTexture TextureCache::upload(const Image& image) {
    GpuTexture t;
    t.width = image.width;
    t.height = image.height;
    glGenTextures(1, &t.id);
    glBindTexture(GL_TEXTURE_2D, t.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Pictures too small to matter keep 8 bits (the white pixel, small icons).
    const GLenum format = image.width * image.height >= 128 * 128 && flat_and_cut_out(image) ? GL_RGB5_A1 : GL_RGBA8;
    // Storage for every level at once: levels given one by one make the driver move the picture
    // into a larger allocation and keep both until it is next drawn.
    int levels = 1;
    // One more level for each halving of the longer side down to 1: 256x64 gives 9 levels, 5x3
    // gives 3 (sides 5, 2, 1).
    for (int size = std::max(image.width, image.height); size > 1; size /= 2) ++levels;
    glTexStorage2D(GL_TEXTURE_2D, levels, format, image.width, image.height);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    // The smaller levels, halved on the CPU (see half_size).
    Image level_image;
    const Image* above = &image;
    for (int level = 1; level < levels; ++level) {
        // The new image is complete before it is assigned, so above may already point at
        // level_image.
        level_image = half_size(*above);
        glTexSubImage2D(GL_TEXTURE_2D, level, 0, 0, level_image.width, level_image.height, GL_RGBA, GL_UNSIGNED_BYTE,
                        level_image.rgba.data());
        above = &level_image;
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    return t;
}

const GpuTexture& TextureCache::get(const TextureRef& texture) {
    const Texture* asset = texture.get();
    if (!asset) return white_;
    // The reference handed out survives later insertions, but set_named erases the entry when it
    // is given this texture's name.
    if (auto it = by_asset_.find(asset); it != by_asset_.end()) return it->second.texture;

    Loaded loaded{texture, {}, true};
    if (auto named = by_name_.find(asset->name); named != by_name_.end()) {
        loaded.texture = named->second.texture;
        loaded.owned = false;
    } else if (asset->file.empty()) {
        loaded.texture = upload(procedural_texture(asset->name));
    } else {
        std::string error;
        const Image image = load_image(asset_dir_ / asset->file, error);
        if (image.empty()) {
            std::fprintf(stderr, "render: texture \"%s\": %s; drawing it plain\n", asset->name.c_str(), error.c_str());
            // The failure is cached as well, so the file is not tried again on each draw. The
            // entry is not owned because the destructor deletes white_ itself.
            loaded.texture = white_;
            loaded.owned = false;
        } else {
            loaded.texture = upload(image);
        }
    }
    return by_asset_.emplace(asset, std::move(loaded)).first->second.texture;
}

void TextureCache::set_named(std::string_view name, Named named) {
    // Materials that already resolved this name pick up the new picture on their next draw.
    for (auto it = by_asset_.begin(); it != by_asset_.end();) {
        if (it->first->name == name) {
            // An entry that borrowed a named texture is not owned; that texture goes with its
            // by_name_ entry below.
            if (it->second.owned) glDeleteTextures(1, &it->second.texture.id);
            it = by_asset_.erase(it);
        } else {
            ++it;
        }
    }
    if (auto old = by_name_.find(name); old != by_name_.end()) {
        if (old->second.owned) glDeleteTextures(1, &old->second.texture.id);
        by_name_.erase(old);
    }
    // With id 0 nothing is stored, so the next get falls back to the asset's file or pattern.
    if (named.texture.id != 0) by_name_.emplace(std::string(name), named);
}

void TextureCache::set_image(std::string_view name, const Image& image) { set_named(name, {upload(image), true}); }

void TextureCache::set_render_texture(std::string_view name, unsigned id, int width, int height) {
    set_named(name, {{id, width, height}, false});
}

}  // namespace st::gl
