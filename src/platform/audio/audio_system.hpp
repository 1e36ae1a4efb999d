// The engine's sound: plays what the audio sources ask for through OpenAL, or nothing at all.
//
// It starts on the null backend, which touches no device: headless runs stay there and their
// sources keep time by their clips' lengths. open_device() moves to OpenAL (the system's output,
// or else a silent device, with one warning line), so a machine with no sound card still runs.
//
// Each source that reports to it is kept in a registry (no scene scans). A source that plays gets
// an AL source of its own ("voice"), made on its first play and released when its object is
// deactivated or destroyed. Clips load on their first play and are kept by clip name; a missing or
// bad file is one warning naming it, and the clip plays silent for its length. The listener is the
// main camera (the enabled camera on an active object with the highest depth); spatial sources
// sit at their objects with distance fading, the others (the player's voice) at the listener.
#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/audio_source_events.hpp"
#include "platform/audio/openal_output.hpp"
#include "platform/scene/render_lists.hpp"

namespace st {

class AudioSource;
struct AudioClip;

enum class AudioBackend { Null, OpenAL };

class AudioSystem final : public AudioSourceEvents {
public:
    AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;
    ~AudioSystem() override;

    /// Moves to OpenAL. Clip files are looked up under `asset_dir`, then under the folders
    /// added. Never fails: with no sound device the game runs silent. Sources already playing
    /// start over on the device.
    void open_device(const std::filesystem::path& asset_dir, AudioDevice device = AudioDevice::Default);
    /// Another folder to look clip files up in (the sounds rendered at build time live beside
    /// the build, not with the scene).
    void add_clip_folder(const std::filesystem::path& folder) { clip_folders_.push_back(folder); }
    AudioBackend backend() const { return output_ ? AudioBackend::OpenAL : AudioBackend::Null; }
    /// On OpenAL's silent device: sounds play and end, nothing is heard.
    bool silent_device() const;

    /// Once a frame, after the late updates: the listener follows the main camera, spatial voices
    /// their objects, and fields the script set directly (volume, pitch, ...) reach AL.
    /// `real_seconds` is the frame's unscaled time, which moves the silent device on.
    void update(const RenderList<Camera>& cameras, double real_seconds);

    /// Going to the background: every playing voice pauses; resume() plays those on.
    void suspend();
    void resume();
    bool suspended() const { return suspended_; }

    /// Warnings (no device, a bad clip file); a line on stderr unless replaced.
    std::function<void(const std::string&)> on_warning;

    // What AL holds, for tests and diagnostics.
    size_t voice_count() const;
    size_t loaded_clip_count() const;
    std::optional<VoiceReadout> voice_of(const AudioSource& source) const;
    std::optional<ListenerReadout> listener() const;
    /// Devices this process has open (a headless run must have none).
    static int open_device_count();

private:
    struct Entry {
        AudioSource* source = nullptr;
        unsigned voice = 0;   // 0: none yet, or AL ran out of sources
        unsigned buffer = 0;  // the clip last started; 0: a silent clip
        VoiceSettings applied;
        bool paused_for_suspend = false;
    };

    void source_played(AudioSource& source) override;
    void source_stopped(AudioSource& source) override;
    void source_changed(AudioSource& source) override;
    void source_silenced(AudioSource& source) override;
    void source_gone(AudioSource& source) override;
    std::optional<bool> source_playing(const AudioSource& source) const override;

    Entry& entry_of(AudioSource& source);
    bool give_voice(Entry& entry);
    void sync(Entry& entry, bool force);
    void release_voice(Entry& entry);
    unsigned clip_buffer(const AudioClip& clip);
    void warn(const std::string& message);

    std::unordered_map<const AudioSource*, Entry> sources_;
    std::unique_ptr<OpenAlOutput> output_;
    std::vector<std::filesystem::path> clip_folders_;  // searched in order
    bool suspended_ = false;
    bool warned_out_of_voices_ = false;
};

}  // namespace st
