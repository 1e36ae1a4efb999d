// What an audio source tells the sound backend. AudioSource is the data side (its fields, its
// traces, the clip-length clock of headless runs); whoever plays sound for real listens here. With
// no listener (a bare scene in a test) the sources keep working on their own.
#pragma once
#include <optional>

namespace st {

class AudioSource;

class AudioSourceEvents {
public:
    virtual ~AudioSourceEvents() = default;

    /// The source (re)started its clip from the beginning, cutting off what it was playing.
    virtual void source_played(AudioSource& source) = 0;
    virtual void source_stopped(AudioSource& source) = 0;
    /// Mute, pitch, loop or volume changed (fields set directly are picked up every frame).
    virtual void source_changed(AudioSource& source) = 0;
    /// Its object was deactivated or destroyed: it plays nothing until it plays again.
    virtual void source_silenced(AudioSource& source) = 0;
    /// The source's memory is going away; no more calls about it.
    virtual void source_gone(AudioSource& source) = 0;
    /// Whether the source is heard playing, or nothing when the backend cannot tell (no device,
    /// a silent clip): the source's own clock answers then.
    virtual std::optional<bool> source_playing(const AudioSource& source) const = 0;
};

}  // namespace st
