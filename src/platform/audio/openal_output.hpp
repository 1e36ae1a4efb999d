// The OpenAL side of the audio system: one device and its context, the clips' buffers kept by
// clip name, and AL sources ("voices"). AL's own types stay in the .cpp; ids here are plain
// unsigned numbers.
//
// Space: the engine is left-handed (+Z forward, +X right), AL right-handed (-Z forward), so z is
// negated on the way in. Readouts give AL's own numbers.
#pragma once
#include <filesystem>
#include <glm/vec3.hpp>
#include <memory>
#include <optional>
#include <string>

namespace st {

enum class AudioDevice {
    Default,  // the system's sound output, or else the silent one
    Silent,   // mixes only as time is advanced and plays nothing (a machine with no sound card)
};

enum class VoiceState { Initial, Playing, Paused, Stopped };

struct VoiceSettings {
    float gain = 1.0f;     // 0 while muted: a muted voice keeps playing
    float pitch = 1.0f;
    bool looping = false;
    bool spatial = false;  // positioned in the world with distance fading; else fixed at the listener
    bool operator==(const VoiceSettings&) const = default;
};

/// Distance fading of spatial voices: full volume up to the reference distance, then falling as
/// reference / distance, no further fall beyond the maximum distance.
constexpr float voice_reference_distance_m = 3.0f;
constexpr float voice_max_distance_m = 60.0f;

/// What AL holds for one voice.
struct VoiceReadout {
    unsigned buffer = 0;
    VoiceState state = VoiceState::Initial;
    float gain = 0, pitch = 0;
    bool looping = false;
    bool relative = false;  // placed relative to the listener (2D)
    glm::vec3 position{0.0f};
    float reference_distance = 0, max_distance = 0, rolloff = 0;
};

struct ListenerReadout {
    glm::vec3 position{0.0f}, at{0.0f}, up{0.0f};
    bool inverse_distance_clamped = false;
};

class OpenAlOutput {
public:
    /// Opens `device`; when the default one fails, the silent one, and `warning` says so. Nothing
    /// (and a warning) only if OpenAL offers neither.
    static std::unique_ptr<OpenAlOutput> open(AudioDevice device, std::string& warning);
    OpenAlOutput(const OpenAlOutput&) = delete;
    OpenAlOutput& operator=(const OpenAlOutput&) = delete;
    ~OpenAlOutput();

    /// How many devices this process has open right now (a headless run must have none).
    static int open_device_count();
    bool silent() const;
    std::string device_name() const;

    /// The buffer kept for this clip name, if the clip was loaded before (0: a silent clip).
    std::optional<unsigned> loaded_clip(const std::string& clip_name) const;
    /// Loads the clip's WAV file and keeps it by the clip's name. An empty path, or a bad file
    /// (`warning` then names it), keeps a silent clip: 0.
    unsigned load_clip(const std::string& clip_name, const std::filesystem::path& file, std::string& warning);
    size_t loaded_clip_count() const;

    /// A new voice, or 0 when AL has no more sources to give.
    unsigned create_voice();
    void delete_voice(unsigned voice);
    void apply(unsigned voice, const VoiceSettings& settings);
    void place(unsigned voice, const glm::vec3& world_position);
    /// Plays `buffer` from its start, cutting off what the voice was playing (0: silence).
    void start(unsigned voice, unsigned buffer);
    void stop(unsigned voice);
    void pause(unsigned voice);
    void resume(unsigned voice);
    VoiceState state(unsigned voice) const;

    void place_listener(const glm::vec3& world_position, const glm::vec3& forward, const glm::vec3& up);
    /// Moves the silent device's time on (other devices mix on their own thread, in real time).
    void advance(double real_seconds);

    VoiceReadout read_voice(unsigned voice) const;
    ListenerReadout read_listener() const;

private:
    struct Impl;
    explicit OpenAlOutput(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace st
