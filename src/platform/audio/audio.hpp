// Audio sources: a component that plays one clip at a time. Starting a clip cuts off what the
// source was playing. A source set to play from its creation starts when it is created (the
// footstep loops play from creation and are only ever muted and unmuted). Sources of an
// inactive or destroyed object are silent.
//
// This is the data side shared by every backend: the headless run keeps time by the clip's
// length; the windowed backend (AudioSystem) hears about every change through AudioSourceEvents
// and plays the same state through OpenAL.
#pragma once
#include <string>

#include "platform/scene/component.hpp"

namespace st {

class AudioSourceEvents;

class AudioSource final : public Component {
    ST_COMPONENT(AudioSource)
public:
    AudioClipRef clip;
    bool loop = false;
    bool mute = false;
    bool playOnAwake = false;  // play from creation
    float pitch = 1.0f;
    float volume = 1.0f;
    bool spatial = false;      // positioned in 3D with distance fading; the player's voice is 2D

    ~AudioSource() override;

    void visit(FieldVisitor& v) override;
    void start() override;
    void onDestroy() override;
    void onActiveChanged(bool active) override;

    void play();
    /// Sets the clip and plays it (a voice line).
    void play(const AudioClipRef& new_clip);
    void stop();
    void set_mute(bool muted);
    void set_pitch(float new_pitch);
    void set_loop(bool looping);
    bool isPlaying() const;
    /// How often a play cut off a clip of this source that was still heard, and what the last
    /// clip so cut was (for the soak's count of voice lines cut short).
    int cut_offs() const { return cut_offs_; }
    const std::string& last_cut_clip() const { return last_cut_clip_; }
    /// "<object>#<index>": the name traces use (index among the object's audio sources).
    std::string trace_name() const;
    /// The backend that heard from this source is going away before it: no more reports to it.
    void detach_audio_events() { reported_to_ = nullptr; }

private:
    /// The engine's sound backend, if any; remembered so the destructor can say goodbye without
    /// reaching through a scene that may be half torn down.
    AudioSourceEvents* report_to();
    AudioSourceEvents* listening_backend() const;

    double started_at_s_ = 0;
    bool playing_ = false;
    int cut_offs_ = 0;
    std::string last_cut_clip_;
    bool cut_noted_ = false;  // play(clip) looked before changing the clip
    void note_cut_off();
    AudioSourceEvents* reported_to_ = nullptr;
};

}  // namespace st
