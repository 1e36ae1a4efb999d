/*
 * Plays the state of the audio sources through an OpenAL output. A source gets an entry, keyed by
 * its address, at its first report, and the entry gets a voice once the source plays while an
 * output is open. Events start, stop or release voices, and update carries over fields that
 * changed without an event. With no output the entries still record the sources, and
 * source_playing gives no answer, so the sources' own clocks decide. Suspending marks the voices
 * it pauses, and resuming restarts just the marked ones.
 */
#include "platform/audio/audio_system.hpp"

#include <algorithm>
#include <cstdio>

#include "platform/audio/audio.hpp"
#include "platform/render/camera.hpp"
#include "platform/scene/assets.hpp"
#include "platform/scene/scene_object.hpp"

namespace st {
namespace {

VoiceSettings settings_of(const AudioSource& source) {
    VoiceSettings s;
    s.gain = source.mute ? 0.0f : std::max(0.0f, source.volume);  // muted voices play on, unheard
    s.pitch = source.pitch;
    s.looping = source.loop;
    s.spatial = source.spatial;
    return s;
}

/// The main camera: the enabled one on an active object with the highest depth (the first
/// listed on a tie), or none.
const Camera* listening_camera(const RenderList<Camera>& cameras) {
    const Camera* best = nullptr;
    for (size_t i = 0; i < cameras.size(); ++i) {
        const Camera* c = cameras[i];
        if (c->drawing() && (!best || c->depth > best->depth)) best = c;
    }
    return best;
}

}  // namespace

AudioSystem::AudioSystem() {
    on_warning = [](const std::string& message) { std::fprintf(stderr, "shapetown: %s\n", message.c_str()); };
}

AudioSystem::~AudioSystem() {
    // Sources that outlive the system must not report to it any more.
    for (auto& [key, entry] : sources_) {
        // Voices are given back while the output still exists. Detaching then clears the pointer
        // that the source's destructor would otherwise call through.
        release_voice(entry);
        entry.source->detach_audio_events();
    }
}

void AudioSystem::open_device(const std::filesystem::path& asset_dir, AudioDevice device) {
    if (output_) return;
    // Goes to the front, so this folder is searched before those already listed.
    clip_folders_.insert(clip_folders_.begin(), asset_dir);
    std::string warning;
    output_ = OpenAlOutput::open(device, warning);
    if (!warning.empty()) warn(warning);
    if (!output_) return;
    // Sources that began before the output opened have run on their own clocks, and those still
    // playing get a voice now. Their entries exist already, so source_played adds nothing to the
    // map during this loop.
    for (auto& [key, entry] : sources_)
        if (entry.source->isPlaying()) source_played(*entry.source);
}

bool AudioSystem::silent_device() const { return output_ && output_->silent(); }

int AudioSystem::open_device_count() { return OpenAlOutput::open_device_count(); }

AudioSystem::Entry& AudioSystem::entry_of(AudioSource& source) {
    // Creates the entry on a source's first report. source_gone looks the source up instead, so a
    // farewell never adds one.
    Entry& entry = sources_[&source];
    entry.source = &source;
    return entry;
}

bool AudioSystem::give_voice(Entry& entry) {
    // A voice is kept from one play to the next; 0 means there is none.
    if (entry.voice) return true;
    if (!output_) return false;
    entry.voice = output_->create_voice();
    if (!entry.voice) {
        // Warns once in the system's lifetime, however many sounds find no voice.
        if (!warned_out_of_voices_) warn("too many sounds at once; the newest play silent");
        warned_out_of_voices_ = true;
        return false;
    }
    // Forced because `applied` may still hold the settings of a voice released earlier; if they
    // matched, the new voice would never receive them.
    sync(entry, true);
    return true;
}

void AudioSystem::sync(Entry& entry, bool force) {
    const VoiceSettings settings = settings_of(*entry.source);
    if (force || settings != entry.applied) {
        output_->apply(entry.voice, settings);
        entry.applied = settings;
    }
    // The position is not part of the compared settings, since an object can move while they stay
    // the same, so a spatial voice is placed on every sync.
    if (settings.spatial) output_->place(entry.voice, entry.source->object().position());
}

void AudioSystem::release_voice(Entry& entry) {
    if (entry.voice && output_) output_->delete_voice(entry.voice);
    entry.voice = 0;
    entry.buffer = 0;
    // Clearing the mark keeps resume from acting on an entry that has no voice left.
    entry.paused_for_suspend = false;
}

unsigned AudioSystem::clip_buffer(const AudioClip& clip) {
    // Needs an open output; source_played makes sure of that through give_voice. Clips are looked
    // up by name, so two clips with the same name share one buffer.
    if (const std::optional<unsigned> loaded = output_->loaded_clip(clip.name)) return *loaded;
    std::filesystem::path file;
    std::string warning;
    if (!clip.file.empty()) {
        std::error_code ec;
        // The first folder that has the file wins. With the error code, a folder that cannot be
        // read counts as not having it instead of throwing.
        for (const std::filesystem::path& folder : clip_folders_)
            if (std::filesystem::exists(folder / clip.file, ec)) {
                file = folder / clip.file;
                break;
            }
        if (file.empty() && clip_folders_.size() == 1) file = clip_folders_[0] / clip.file;  // its error names the path
        if (file.empty()) {
            std::string folders;
            for (const std::filesystem::path& folder : clip_folders_) folders += (folders.empty() ? "" : ", ") + folder.string();
            warning = "audio clip '" + clip.name + "': " + clip.file + ": no such file in " + folders + "; it plays silent";
        }
    }
    // Reached even with an empty path, for a clip that has no file or whose file was not found.
    const unsigned buffer = output_->load_clip(clip.name, file, warning);
    if (!warning.empty()) warn(warning);
    return buffer;
}

void AudioSystem::warn(const std::string& message) {
    if (on_warning) on_warning(message);
}

void AudioSystem::source_played(AudioSource& source) {
    // The entry is made before the checks, so a source that plays with no output open is still
    // found by open_device later.
    Entry& entry = entry_of(source);
    if (!source.clip.valid() || !give_voice(entry)) return;
    entry.buffer = clip_buffer(*source.clip.get());
    // A voice from an earlier play may hold old settings; they are brought up to date before the
    // sound starts.
    sync(entry, false);
    output_->start(entry.voice, entry.buffer);
    entry.paused_for_suspend = false;
    // A sound started during suspension is paused at once and marked, so resume lets it be heard.
    // Without a buffer there is nothing to pause.
    if (suspended_ && entry.buffer) {
        output_->pause(entry.voice);
        entry.paused_for_suspend = true;
    }
}

void AudioSystem::source_stopped(AudioSource& source) {
    Entry& entry = entry_of(source);
    // The voice stays with the entry for the next play. Dropping the mark below keeps resume from
    // reviving a sound that was stopped while suspended.
    if (entry.voice) output_->stop(entry.voice);
    entry.paused_for_suspend = false;
}

void AudioSystem::source_changed(AudioSource& source) {
    Entry& entry = entry_of(source);
    if (entry.voice) sync(entry, false);
}

// Gives the voice back but keeps the entry, so the source can take a new voice when it plays
// again.
void AudioSystem::source_silenced(AudioSource& source) { release_voice(entry_of(source)); }

void AudioSystem::source_gone(AudioSource& source) {
    auto it = sources_.find(&source);
    if (it == sources_.end()) return;
    // Must come before the erase, because the voice's number is held only in the entry.
    release_voice(it->second);
    sources_.erase(it);
}

std::optional<bool> AudioSystem::source_playing(const AudioSource& source) const {
    auto it = sources_.find(&source);
    // A voice without a buffer counts as unknown, not as stopped, so a clip that could not be
    // loaded still lasts its proper length by the source's clock.
    if (!output_ || it == sources_.end() || !it->second.voice || !it->second.buffer) return std::nullopt;
    const VoiceState state = output_->state(it->second.voice);
    return state == VoiceState::Playing || state == VoiceState::Paused;  // paused: only while suspended
}

void AudioSystem::update(const RenderList<Camera>& cameras, double real_seconds) {
    if (!output_) return;
    // With no camera drawing, the listener stays where it was last placed.
    if (const Camera* camera = listening_camera(cameras)) {
        const SceneObject& o = camera->object();
        output_->place_listener(o.position(), o.forward(), o.up());
    }
    // Picks up fields that were set directly and objects that moved; unchanged settings are not
    // applied again.
    for (auto& [key, entry] : sources_)
        if (entry.voice) sync(entry, false);
    // Real time that passes during suspension is not handed to the output.
    if (!suspended_) output_->advance(real_seconds);
}

void AudioSystem::suspend() {
    if (suspended_) return;
    suspended_ = true;
    if (!output_) return;
    // Only voices playing at this moment are marked, so one that has stopped or run out is not
    // started again by resume.
    for (auto& [key, entry] : sources_)
        if (entry.voice && output_->state(entry.voice) == VoiceState::Playing) {
            output_->pause(entry.voice);
            entry.paused_for_suspend = true;
        }
}

void AudioSystem::resume() {
    if (!suspended_) return;
    suspended_ = false;
    if (!output_) return;
    for (auto& [key, entry] : sources_)
        if (entry.paused_for_suspend) {
            output_->resume(entry.voice);
            entry.paused_for_suspend = false;
        }
}

size_t AudioSystem::voice_count() const {
    // Counts voices held, whether or not they sound just now: a stopped source keeps its voice and
    // is included.
    return static_cast<size_t>(std::count_if(sources_.begin(), sources_.end(), [](const auto& e) { return e.second.voice != 0; }));
}

size_t AudioSystem::loaded_clip_count() const { return output_ ? output_->loaded_clip_count() : 0; }

std::optional<VoiceReadout> AudioSystem::voice_of(const AudioSource& source) const {
    auto it = sources_.find(&source);
    if (!output_ || it == sources_.end() || !it->second.voice) return std::nullopt;
    return output_->read_voice(it->second.voice);
}

std::optional<ListenerReadout> AudioSystem::listener() const {
    if (!output_) return std::nullopt;
    return output_->read_listener();
}

}  // namespace st
