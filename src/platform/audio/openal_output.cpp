/*
 * Wraps one OpenAL device and its context behind plain numeric ids. Opening tries the system's
 * output first and then the loopback device, whose time moves only when advance() renders frames
 * into a scratch buffer that is never played. Clip buffers are kept by name until the output is
 * destroyed, while voices are created, started and deleted on the caller's word. Methods that make
 * AL calls first make their own context current, because the current context is shared by the
 * outputs in the process.
 */
#include "platform/audio/openal_output.hpp"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <unordered_map>
#include <vector>

#include "platform/audio/wav_file.hpp"

namespace st {
namespace {

constexpr ALCint silent_rate_hz = 22050;
constexpr size_t silent_chunk_frames = 1024;
constexpr double longest_advance_s = 1.0;  // a stall does not make the silent device mix for ages
constexpr float lowest_pitch = 0.01f;      // AL refuses a pitch of 0 or below

// Raised after a device opens and lowered in ~Impl, so the two must stay paired for any Impl whose
// device is set.
int open_devices = 0;

// AL reads three floats from this pointer, which relies on x, y and z lying next to each other in
// glm::vec3.
ALfloat* al_vector(glm::vec3& v) { return &v.x; }
// A point 5 m ahead, (0, 0, 5), becomes (0, 0, -5), which is ahead for AL too. Directions take the
// same flip.
glm::vec3 to_al(const glm::vec3& engine) { return {engine.x, engine.y, -engine.z}; }

/// OpenAL Soft reads its log level once, at its first call. Unless the user asked for its log,
/// it stays quiet, so a machine with no sound card gets our one line instead of its error dump.
bool user_wants_openal_log() {
    // Worked out on the first call only: after the setenv below, a second look would find the
    // variable set and take it for the user's wish.
    static const bool wants = [] {
        const bool set = std::getenv("ALSOFT_LOGLEVEL") != nullptr;
        if (!set) ::setenv("ALSOFT_LOGLEVEL", "0", 1);
        return set;
    }();
    return wants;
}

/// Keeps stderr closed while the default device is probed: ALSA prints its own failure lines
/// (no card, unknown PCM) straight to stderr, and OpenAL offers no way to stop it.
class StderrHidden {
public:
    explicit StderrHidden(bool hide) {
        if (!hide) return;
        std::fflush(stderr);
        saved_ = ::dup(STDERR_FILENO);
        const int null_fd = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        // If any step fails, stderr stays as it was and saved_ returns to -1, which tells the
        // destructor that there is nothing to restore.
        if (saved_ < 0 || null_fd < 0 || ::dup2(null_fd, STDERR_FILENO) < 0) {
            if (saved_ >= 0) ::close(saved_);
            saved_ = -1;
        }
        // Descriptor 2 now refers to /dev/null by itself, so this one can go.
        if (null_fd >= 0) ::close(null_fd);
    }
    ~StderrHidden() {
        if (saved_ < 0) return;
        std::fflush(stderr);
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
    }
    // A copy would restore and close the same saved descriptor a second time.
    StderrHidden(const StderrHidden&) = delete;
    StderrHidden& operator=(const StderrHidden&) = delete;

private:
    int saved_ = -1;
};

// Expects 1 or 2 channels and 8 or 16 bits, which parse_wav() has checked; other values would fall
// through to stereo or 16 bits.
ALenum al_format(const PcmSound& sound) {
    if (sound.channels == 1) return sound.bits_per_sample == 8 ? AL_FORMAT_MONO8 : AL_FORMAT_MONO16;
    return sound.bits_per_sample == 8 ? AL_FORMAT_STEREO8 : AL_FORMAT_STEREO16;
}

VoiceState voice_state(ALint al_state) {
    switch (al_state) {
    case AL_PLAYING: return VoiceState::Playing;
    case AL_PAUSED: return VoiceState::Paused;
    case AL_STOPPED: return VoiceState::Stopped;
    default: return VoiceState::Initial;
    }
}

}  // namespace

struct OpenAlOutput::Impl {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    LPALCRENDERSAMPLESSOFT render_samples = nullptr;  // set on the silent device only
    std::vector<ALshort> scratch;                      // where the silent device mixes to
    double unmixed_frames = 0;                         // the part of a frame carried to the next advance
    std::unordered_map<std::string, ALuint> buffers;   // by clip name; 0 for a silent clip

    ~Impl() {
        // The order matters: buffers are deleted while their context is current, the context is
        // released before it is destroyed, and the device closes last, when no context is left on
        // it. Either pointer may be null after a failed open.
        if (context) {
            use();
            for (const auto& [name, buffer] : buffers)
                if (buffer) alDeleteBuffers(1, &buffer);
            // Another output that is still alive makes its own context current again through
            // use().
            alcMakeContextCurrent(nullptr);
            alcDestroyContext(context);
        }
        if (device) {
            alcCloseDevice(device);
            --open_devices;
        }
    }

    /// AL calls go to the current context; two outputs may be alive at once (one per engine).
    void use() const {
        if (alcGetCurrentContext() != context) alcMakeContextCurrent(context);
    }

    // Needs device to be set. On failure a context that was created stays in the field, and ~Impl
    // destroys it.
    bool make_context(const ALCint* attributes) {
        context = alcCreateContext(device, attributes);
        if (!context || !alcMakeContextCurrent(context)) return false;
        // The distance model belongs to the context, so each new one has to be told.
        alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
        return true;
    }
};

std::unique_ptr<OpenAlOutput> OpenAlOutput::open(AudioDevice device, std::string& warning) {
    // Must come before the first ALC call, since the log level set in there is read only once.
    const bool hide_probe_noise = !user_wants_openal_log();
    auto impl = std::make_unique<Impl>();

    if (device == AudioDevice::Default) {
        {
            // The inner scope ends right after the probe, so stderr is back before anything else
            // runs.
            StderrHidden hidden(hide_probe_noise);
            impl->device = alcOpenDevice(nullptr);
        }
        if (impl->device) {
            ++open_devices;
            if (impl->make_context(nullptr)) return std::unique_ptr<OpenAlOutput>(new OpenAlOutput(std::move(impl)));
            // The assignment destroys the old Impl, which closes its device and lowers the count.
            // The new one starts with a null device, as the check after the loopback attempt
            // needs.
            impl = std::make_unique<Impl>();  // a device with no context is no use: fall back
        }
        // Reached only when the default device was asked for, so a caller who chose the silent one
        // gets no such warning.
        warning = "no sound device could be opened; the game runs silent";
    }

    // The silent device: OpenAL's loopback, which mixes only when asked, so sounds still start,
    // play for their length and end while nothing is heard.
    auto open_loopback = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    impl->render_samples = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (open_loopback && impl->render_samples) impl->device = open_loopback(nullptr);
    if (!impl->device) {
        warning = "no sound device could be opened and OpenAL has no silent one; the game runs silent";
        return nullptr;
    }
    ++open_devices;
    // A loopback context has to be told its output format. Stereo 16-bit at 22050 Hz is what
    // scratch and advance() count on; the 0 ends the list.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_SHORT_SOFT,
                                 ALC_FREQUENCY, silent_rate_hz, 0};
    if (!impl->make_context(attributes)) {
        warning = "no sound device could be opened and OpenAL's silent one failed; the game runs silent";
        return nullptr;
    }
    // 1024 frames of 2 channels make 2048 values, the most that one render call in advance()
    // writes.
    impl->scratch.resize(silent_chunk_frames * 2);
    return std::unique_ptr<OpenAlOutput>(new OpenAlOutput(std::move(impl)));
}

OpenAlOutput::OpenAlOutput(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here because unique_ptr needs the complete Impl to delete it, and the header only
// declares that type.
OpenAlOutput::~OpenAlOutput() = default;

int OpenAlOutput::open_device_count() { return open_devices; }
// open() looks the render function up only on the loopback path, so the pointer also marks the
// silent device.
bool OpenAlOutput::silent() const { return impl_->render_samples != nullptr; }

std::string OpenAlOutput::device_name() const {
    const ALCchar* name = alcGetString(impl_->device, ALC_DEVICE_SPECIFIER);
    return name ? name : "";
}

std::optional<unsigned> OpenAlOutput::loaded_clip(const std::string& clip_name) const {
    auto it = impl_->buffers.find(clip_name);
    if (it == impl_->buffers.end()) return std::nullopt;
    return it->second;
}

// Each outcome is stored, failures as 0, so a caller that asks loaded_clip() first reads a bad
// file and gets its warning only once.
unsigned OpenAlOutput::load_clip(const std::string& clip_name, const std::filesystem::path& file, std::string& warning) {
    ALuint buffer = 0;
    if (!file.empty()) {
        const WavResult wav = read_wav_file(file);
        if (!wav.sound) {
            warning = "audio clip '" + clip_name + "': " + wav.error + "; it plays silent";
        } else {
            impl_->use();
            // Clears an error left by earlier calls, so that the check below speaks for this clip
            // alone.
            alGetError();
            alGenBuffers(1, &buffer);
            const PcmSound& sound = *wav.sound;
            alBufferData(buffer, al_format(sound), sound.samples.data(), static_cast<ALsizei>(sound.samples.size()),
                         sound.sample_rate_hz);
            // One check covers both calls, as AL holds the first error until it is read. If no
            // buffer was made, the id is still 0, which AL lets us delete without effect.
            if (alGetError() != AL_NO_ERROR) {
                alDeleteBuffers(1, &buffer);
                buffer = 0;
                warning = "audio clip '" + clip_name + "': " + file.string() + ": OpenAL refused its samples; it plays silent";
            }
        }
    }
    // For a name already present, emplace would keep the old entry and nothing would own the new
    // buffer.
    assert(!impl_->buffers.contains(clip_name) && "a clip is loaded once");
    impl_->buffers.emplace(clip_name, buffer);
    return buffer;
}

size_t OpenAlOutput::loaded_clip_count() const { return impl_->buffers.size(); }

unsigned OpenAlOutput::create_voice() {
    impl_->use();
    alGetError();
    ALuint voice = 0;
    alGenSources(1, &voice);
    if (alGetError() != AL_NO_ERROR) return 0;
    // With a rolloff of 1, the gain is 1 up to 3 m, 3/6 = 0.5 at 6 m, and stays at 3/60 = 0.05
    // from 60 m on.
    alSourcef(voice, AL_REFERENCE_DISTANCE, voice_reference_distance_m);
    alSourcef(voice, AL_MAX_DISTANCE, voice_max_distance_m);
    return voice;
}

void OpenAlOutput::delete_voice(unsigned voice) {
    impl_->use();
    alSourceStop(voice);
    alSourcei(voice, AL_BUFFER, 0);
    alDeleteSources(1, &voice);
}

void OpenAlOutput::apply(unsigned voice, const VoiceSettings& settings) {
    impl_->use();
    // AL rejects a negative gain and would keep the previous one; clamping turns it into silence.
    alSourcef(voice, AL_GAIN, std::max(0.0f, settings.gain));
    alSourcef(voice, AL_PITCH, std::max(lowest_pitch, settings.pitch));
    alSourcei(voice, AL_LOOPING, settings.looping ? AL_TRUE : AL_FALSE);
    if (settings.spatial) {
        // The position is left as it was, (0, 0, 0) for a voice that was not spatial, until
        // place() sets it.
        alSourcei(voice, AL_SOURCE_RELATIVE, AL_FALSE);
        alSourcef(voice, AL_ROLLOFF_FACTOR, 1.0f);
    } else {
        // At the listener, wherever it goes: no direction, no fading.
        alSourcei(voice, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(voice, AL_POSITION, 0.0f, 0.0f, 0.0f);
        alSourcef(voice, AL_ROLLOFF_FACTOR, 0.0f);
    }
}

// Meant for spatial voices: on one that apply() made relative, AL would take the point as an
// offset from the listener.
void OpenAlOutput::place(unsigned voice, const glm::vec3& world_position) {
    impl_->use();
    const glm::vec3 p = to_al(world_position);
    alSource3f(voice, AL_POSITION, p.x, p.y, p.z);
}

void OpenAlOutput::start(unsigned voice, unsigned buffer) {
    impl_->use();
    // AL refuses a new buffer on a playing or paused source, so the stop comes first. Buffer 0
    // then detaches the old clip and nothing is played.
    alSourceStop(voice);
    alSourcei(voice, AL_BUFFER, static_cast<ALint>(buffer));
    if (buffer) alSourcePlay(voice);
}

void OpenAlOutput::stop(unsigned voice) {
    impl_->use();
    alSourceStop(voice);
}

void OpenAlOutput::pause(unsigned voice) {
    impl_->use();
    alSourcePause(voice);
}

// For paused voices: alSourcePlay carries on from where they paused, but would restart a playing
// one from its beginning.
void OpenAlOutput::resume(unsigned voice) {
    impl_->use();
    alSourcePlay(voice);
}

VoiceState OpenAlOutput::state(unsigned voice) const {
    impl_->use();
    ALint al_state = AL_INITIAL;
    alGetSourcei(voice, AL_SOURCE_STATE, &al_state);
    return voice_state(al_state);
}

void OpenAlOutput::place_listener(const glm::vec3& world_position, const glm::vec3& forward, const glm::vec3& up) {
    impl_->use();
    const glm::vec3 p = to_al(world_position), at = to_al(forward), u = to_al(up);
    alListener3f(AL_POSITION, p.x, p.y, p.z);
    // AL takes both directions in one array, "at" first and then "up".
    const ALfloat orientation[] = {at.x, at.y, at.z, u.x, u.y, u.z};
    alListenerfv(AL_ORIENTATION, orientation);
}

// At 60 frames a second each call adds 367.5 frames: the first renders 367 and carries 0.5, the
// next renders 368. A 5 s stall counts as 1 s, or 22050 frames: 21 full chunks and one of 546.
void OpenAlOutput::advance(double real_seconds) {
    if (!impl_->render_samples || real_seconds <= 0) return;
    impl_->unmixed_frames += std::min(real_seconds, longest_advance_s) * silent_rate_hz;
    auto frames = static_cast<size_t>(impl_->unmixed_frames);
    impl_->unmixed_frames -= static_cast<double>(frames);
    while (frames > 0) {
        const size_t chunk = std::min(frames, silent_chunk_frames);
        // Each chunk overwrites the last in scratch; rendering is what makes the voices progress
        // and end. The call names its device, so no use() is needed.
        impl_->render_samples(impl_->device, impl_->scratch.data(), static_cast<ALCsizei>(chunk));
        frames -= chunk;
    }
}

VoiceReadout OpenAlOutput::read_voice(unsigned voice) const {
    impl_->use();
    VoiceReadout r;
    ALint value = 0;
    alGetSourcei(voice, AL_BUFFER, &value);
    r.buffer = static_cast<unsigned>(value);
    r.state = state(voice);
    alGetSourcef(voice, AL_GAIN, &r.gain);
    alGetSourcef(voice, AL_PITCH, &r.pitch);
    alGetSourcei(voice, AL_LOOPING, &value);
    r.looping = value == AL_TRUE;
    alGetSourcei(voice, AL_SOURCE_RELATIVE, &value);
    r.relative = value == AL_TRUE;
    alGetSourcefv(voice, AL_POSITION, al_vector(r.position));
    alGetSourcef(voice, AL_REFERENCE_DISTANCE, &r.reference_distance);
    alGetSourcef(voice, AL_MAX_DISTANCE, &r.max_distance);
    alGetSourcef(voice, AL_ROLLOFF_FACTOR, &r.rolloff);
    return r;
}

ListenerReadout OpenAlOutput::read_listener() const {
    impl_->use();
    ListenerReadout r;
    alGetListenerfv(AL_POSITION, al_vector(r.position));
    ALfloat orientation[6] = {};
    alGetListenerfv(AL_ORIENTATION, orientation);
    r.at = {orientation[0], orientation[1], orientation[2]};
    r.up = {orientation[3], orientation[4], orientation[5]};
    r.inverse_distance_clamped = alGetInteger(AL_DISTANCE_MODEL) == AL_INVERSE_DISTANCE_CLAMPED;
    return r;
}

}  // namespace st
