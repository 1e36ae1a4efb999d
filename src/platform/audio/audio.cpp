/*
 * Keeps the play state of a sound source and reports changes to the sound backend when there is
 * one. The methods update the fields first and then report through report_to, which remembers the
 * backend for the destructor's farewell. isPlaying takes the backend's answer where it has one,
 * and otherwise works from the start time that play stored and the clip's length.
 */
#include "platform/audio/audio.hpp"

#include <cmath>

#include "platform/audio/audio_source_events.hpp"
#include "platform/scene/engine_services.hpp"
#include "platform/services/trace.hpp"
#include "platform/scene/field_access.hpp"
#include "platform/scene/scene.hpp"

namespace st {

AudioSource::~AudioSource() {
    if (reported_to_) reported_to_->source_gone(*this);
}

AudioSourceEvents* AudioSource::listening_backend() const {
    return scene().has_services() ? scene().services().audio : nullptr;
}

AudioSourceEvents* AudioSource::report_to() {
    // When the scene offers no backend any more, the remembered one stays, so late reports still
    // reach whoever knows this source.
    if (AudioSourceEvents* backend = listening_backend()) reported_to_ = backend;
    return reported_to_;
}

void AudioSource::visit(FieldVisitor& v) {
    v.field("clip", clip);
    v.field("loop", loop);
    v.field("mute", mute);
    v.field("playOnAwake", playOnAwake);
    v.field("pitch", pitch);
    v.field("volume", volume);
    v.field("spatial", spatial);
    // play is overloaded; the cast picks the version without arguments.
    v.method("play", this, static_cast<void (AudioSource::*)()>(&AudioSource::play));
    v.method("stop", this, &AudioSource::stop);
}

void AudioSource::start() {
    if (playOnAwake) play();
}

void AudioSource::onDestroy() {
    playing_ = false;
    if (AudioSourceEvents* backend = report_to()) backend->source_silenced(*this);
}

void AudioSource::onActiveChanged(bool active) {
    // Becoming active again does not restart the sound; only another play does.
    if (active) return;
    playing_ = false;  // an inactive object plays no sound
    if (AudioSourceEvents* backend = report_to()) backend->source_silenced(*this);
}

std::string AudioSource::trace_name() const {
    int index = 0;
    for (auto& c : object().components()) {
        // Stopping at itself makes the index the number of live audio sources listed before this
        // one: the third is "#2".
        if (c.get() == this) break;
        if (c->alive() && dynamic_cast<const AudioSource*>(c.get())) ++index;
    }
    return object().name() + "#" + std::to_string(index);
}

void AudioSource::play() {
    if (!alive() || !object().active()) return;
    // Has to come before playing_ and the start time change, because it asks isPlaying, which
    // reads both.
    note_cut_off();
    playing_ = clip.valid();
    started_at_s_ = scene().clock().unscaled_s();
    if (AudioSourceEvents* backend = report_to()) {
        if (playing_) backend->source_played(*this);
        else backend->source_stopped(*this);  // no clip: still cuts off what was playing
    }
    if (Trace* trace = scene().tracing()) trace->write({{"ev", "play"}, {"source", trace_name()}, {"clip", clip.name()}});
}

void AudioSource::play(const AudioClipRef& new_clip) {
    // Looks while `clip` still names the old sound; after the assignment below, isPlaying and the
    // recorded name would refer to the new one.
    if (alive() && object().active()) note_cut_off();
    clip = new_clip;
    cut_noted_ = true;
    play();
}

void AudioSource::note_cut_off() {
    if (cut_noted_) {
        cut_noted_ = false;
        return;
    }
    if (!isPlaying()) return;
    ++cut_offs_;
    last_cut_clip_ = clip.name();
}

void AudioSource::stop() {
    // The backend is told of every stop, but the trace is written only if the flag was set. The
    // flag stays set when a clip simply runs out, so it does not mean the clip was still heard.
    const bool was = playing_;
    playing_ = false;
    if (AudioSourceEvents* backend = report_to()) backend->source_stopped(*this);
    if (Trace* trace = was ? scene().tracing() : nullptr) trace->write({{"ev", "audio"}, {"source", trace_name()}, {"stop", true}});
}

void AudioSource::set_mute(bool muted) {
    // Setting the same value again is dropped here, so callers may repeat it without repeated
    // reports or trace lines.
    if (muted == mute) return;
    mute = muted;
    if (AudioSourceEvents* backend = report_to()) backend->source_changed(*this);
    if (Trace* trace = scene().tracing()) trace->write({{"ev", "audio"}, {"source", trace_name()}, {"mute", mute}});
}

void AudioSource::set_pitch(float new_pitch) {
    if (new_pitch == pitch) return;
    pitch = new_pitch;
    if (AudioSourceEvents* backend = report_to()) backend->source_changed(*this);
    if (Trace* trace = scene().tracing()) trace->write({{"ev", "audio"}, {"source", trace_name()}, {"pitch", tidy(pitch)}});
}

void AudioSource::set_loop(bool looping) {
    if (looping == loop) return;
    loop = looping;
    if (AudioSourceEvents* backend = report_to()) backend->source_changed(*this);
}

bool AudioSource::isPlaying() const {
    if (!playing_ || !clip.valid()) return false;
    if (const AudioSourceEvents* backend = listening_backend())
        if (const std::optional<bool> heard = backend->source_playing(*this)) return *heard;
    if (loop) return true;
    // Audio runs on real time, and a higher pitch plays the clip faster.
    const double elapsed = (scene().clock().unscaled_s() - started_at_s_) * std::max(0.01f, pitch);
    return elapsed < clip->length_s;
}

}  // namespace st
