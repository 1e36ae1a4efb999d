// Assets by name: audio clips and textures. The scene file declares them; components keep
// references that say which asset they mean, and "none" when the name was left empty.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace st {

struct AudioClip {
    std::string name;
    std::string file;       // a WAV file under the assets folder, or empty for a silent clip
    double length_s = 1.0;  // how long it plays
    std::string caption;    // the words spoken, as shown on screen while it plays (lines break at "\n"); may be empty
};

struct Texture {
    std::string name;
    std::string file;  // an image under the assets folder, or empty for a generated one
};

template <class Asset>
class AssetRef {
public:
    AssetRef() = default;
    explicit AssetRef(std::shared_ptr<const Asset> asset) : asset_(std::move(asset)) {}
    bool valid() const { return asset_ != nullptr; }
    explicit operator bool() const { return valid(); }
    const Asset* get() const { return asset_.get(); }
    const Asset* operator->() const { return asset_.get(); }
    const std::string& name() const {
        static const std::string none;
        return asset_ ? asset_->name : none;
    }
    bool operator==(const AssetRef& other) const { return asset_ == other.asset_; }

private:
    std::shared_ptr<const Asset> asset_;
};

using AudioClipRef = AssetRef<AudioClip>;
using TextureRef = AssetRef<Texture>;

/// Every asset the loaded scene files declared, by name.
class AssetCatalog {
public:
    void add_clip(AudioClip clip) { auto name = clip.name; clips_[name] = std::make_shared<const AudioClip>(std::move(clip)); }
    void add_texture(Texture texture) { auto name = texture.name; textures_[name] = std::make_shared<const Texture>(std::move(texture)); }
    AudioClipRef clip(std::string_view name) const { return find(clips_, name); }
    TextureRef texture(std::string_view name) const { return find(textures_, name); }
    const auto& clips() const { return clips_; }
    const auto& textures() const { return textures_; }

private:
    template <class A>
    static AssetRef<A> find(const std::map<std::string, std::shared_ptr<const A>, std::less<>>& m, std::string_view name) {
        auto it = m.find(name);
        return it == m.end() ? AssetRef<A>() : AssetRef<A>(it->second);
    }
    std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> clips_;
    std::map<std::string, std::shared_ptr<const Texture>, std::less<>> textures_;
};

}  // namespace st
