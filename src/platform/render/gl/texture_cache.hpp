// Textures on the GPU. A material's texture is read once from its file under the assets folder
// (through stb_image), or generated when it has no file; a picture given by name (a generated
// icon) or a render texture of that name takes the place of either.
#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/render/image.hpp"
#include "platform/scene/assets.hpp"

namespace st::gl {

struct GpuTexture {
    unsigned id = 0;
    int width = 1, height = 1;
};

class TextureCache {
public:
    explicit TextureCache(std::filesystem::path asset_dir);
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    /// One white pixel: what a material without a texture samples.
    const GpuTexture& white() const { return white_; }
    /// The texture a material or GUI item names (white for none).
    const GpuTexture& get(const TextureRef& texture);
    /// Uses `image` for every texture of that name from now on.
    void set_image(std::string_view name, const Image& image);
    /// Uses a render texture's colour for every texture of that name; `id` 0 forgets it.
    void set_render_texture(std::string_view name, unsigned id, int width, int height);

    /// Uploads a picture with mipmaps, repeating at the edges.
    static GpuTexture upload(const Image& image);

private:
    struct Named {
        GpuTexture texture;
        bool owned = false;  // false for render textures: their owner deletes them
    };
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    struct Loaded {
        TextureRef ref;  // keeps the asset alive, so its address is never reused by another
        GpuTexture texture;
        bool owned = true;
    };
    void set_named(std::string_view name, Named named);

    std::filesystem::path asset_dir_;
    GpuTexture white_;
    std::unordered_map<const Texture*, Loaded> by_asset_;
    std::unordered_map<std::string, Named, NameHash, std::equal_to<>> by_name_;
};

}  // namespace st::gl
