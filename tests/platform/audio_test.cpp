// The audio backend: WAV files read (or refused with a clear reason), the null backend of
// headless runs touching no device, and OpenAL playing what the sources ask for, on OpenAL Soft's
// null driver and on the silent device. Two runs in a child process check what cannot be checked
// in this one (OpenAL reads its settings once per process): a tone recorded through the wave
// writer is heard and a muted one is not, and a machine with no sound card prints one line.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <glm/gtc/quaternion.hpp>
#include <glm/geometric.hpp>
#include <numbers>
#include <thread>

#include "platform/audio/audio.hpp"
#include "platform/audio/audio_system.hpp"
#include "platform/audio/wav_file.hpp"
#include "platform/render/camera.hpp"
#include "test_support.hpp"

// POSIX leaves it to the program to declare environ. run_child walks it to build the child's
// environment.
extern char** environ;

namespace st {
namespace {

// ---------------------------------------------------------------------------------------------
// Test WAVs, written here: a sine on the left channel and its negation on the right, so a swap
// of channels or a wrong interleave shows.

struct Tone {
    // The test cases fill this struct by position, as in {2, 16, 22050, 0.1}, so reordering the
    // fields would change their meaning. The defaults give 0.25 * 8000 = 2000 frames of 16-bit
    // mono.
    int channels = 1;
    int bits = 16;
    int rate_hz = 8000;
    double seconds = 0.25;
    double frequency_hz = 440;
    double amplitude = 0.5;
};

// Both the written samples and the expected values come from this formula, so a test compares what
// was read with the exact wave, before rounding. Channels other than 0 get the negated sine.
double tone_value(const Tone& t, size_t frame, int channel) {
    const double v = t.amplitude * std::sin(2 * std::numbers::pi * t.frequency_hz * static_cast<double>(frame) / t.rate_hz);
    return channel == 0 ? v : -v;
}

// Samples are interleaved frame by frame, left before right, as PCM data in a WAV file is laid
// out. The frame count is rounded, not cut: 0.25 s at 22050 Hz is 5512.5 frames and gives 5513.
std::vector<uint8_t> tone_samples(const Tone& t) {
    std::vector<uint8_t> out;
    const auto frames = static_cast<size_t>(std::lround(t.seconds * t.rate_hz));
    for (size_t f = 0; f < frames; ++f)
        for (int c = 0; c < t.channels; ++c) {
            const double v = tone_value(t, f, c);
            if (t.bits == 8) {
                // 8-bit WAV samples are unsigned with silence at 128. A value of 0.5 becomes 128 +
                // 63.5, rounded to 192, and -0.5 becomes 65.
                out.push_back(static_cast<uint8_t>(std::lround(128 + v * 127)));
            } else {
                // 16-bit samples are signed and stored low byte first. Going through int16_t and
                // then uint16_t keeps the two's complement bits for the shift below: -0.5 rounds
                // to -16384, which is 0xC000 and is written as 00 C0.
                const auto s = static_cast<uint16_t>(static_cast<int16_t>(std::lround(v * 32767)));
                out.push_back(static_cast<uint8_t>(s & 0xFF));
                out.push_back(static_cast<uint8_t>(s >> 8));
            }
        }
    return out;
}

void put_u16(std::vector<uint8_t>& b, uint32_t v) {
    b.push_back(static_cast<uint8_t>(v & 0xFF));
    b.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}

// Little-endian like put_u16: the low half goes first.
void put_u32(std::vector<uint8_t>& b, uint32_t v) {
    put_u16(b, v & 0xFFFF);
    put_u16(b, v >> 16);
}

// The size in the header is the caller's claim and may differ from the body, which is how a test
// makes a truncated chunk. The id must have at least four characters. The pad byte follows the
// real body size and is not counted in the claim, since RIFF chunks start at even offsets.
void put_chunk(std::vector<uint8_t>& b, const char* id, const std::vector<uint8_t>& body, uint32_t claimed_size) {
    b.insert(b.end(), id, id + 4);
    put_u32(b, claimed_size);
    b.insert(b.end(), body.begin(), body.end());
    if (body.size() % 2) b.push_back(0);
}

/// A WAV file with every part open to damage.
struct WavBuilder {
    // The defaults describe a plain 16-bit mono PCM file. A test changes one or two fields and
    // leaves the rest valid, so that a refusal can be put down to that change.
    uint16_t format = 1;
    uint16_t channels = 1;
    uint32_t rate_hz = 8000;
    uint16_t bits = 16;
    bool extensible = false;
    uint16_t sub_format = 1;
    std::vector<uint8_t> data;
    std::optional<uint32_t> claimed_data_size;      // what the data chunk's header says
    std::vector<uint8_t> chunk_before_data;         // a 'LIST' chunk, if any
    bool with_format = true, with_data = true;
    // Applies only to the plain format chunk; with extensible set, bytes() ignores it and the
    // chunk is 40 bytes long.
    size_t format_size = 16;

    // Builds the format chunk first, then the RIFF header and the chosen chunks, and fills in the
    // total size last. Nothing is checked here, so impossible values such as a rate of 0 reach the
    // parser as given.
    std::vector<uint8_t> bytes() const {
        std::vector<uint8_t> fmt;
        // 0xFFFE marks an extensible format chunk; the real sample format then stands in the
        // sub-format further on.
        put_u16(fmt, extensible ? 0xFFFE : format);
        put_u16(fmt, channels);
        put_u32(fmt, rate_hz);
        // Bytes per second, then bytes per frame: 22050 Hz stereo at 16 bits gives 22050 * 2 * 16
        // / 8 = 88200 and 4.
        put_u32(fmt, rate_hz * channels * bits / 8);
        put_u16(fmt, static_cast<uint16_t>(channels * bits / 8));
        put_u16(fmt, bits);
        if (extensible) {
            // The extension is 22 bytes: 2 for the valid bits, 4 for the speaker mask and 16 for
            // the sub-format, whose first two bytes are sub_format. With the 16 common bytes and
            // this size field the chunk comes to 40.
            put_u16(fmt, 22);
            put_u16(fmt, bits);
            // The speaker mask: 3 is front left and front right, 4 is front centre. Anything but
            // stereo gets the mono mask.
            put_u32(fmt, channels == 2 ? 3 : 4);
            put_u16(fmt, sub_format);
            const uint8_t guid_rest[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
            fmt.insert(fmt.end(), guid_rest, guid_rest + 14);
        } else {
            // Cuts or pads the 16 bytes written so far. A size of 14 drops the bits field, while
            // 18 adds two zero bytes, which read as an extension of length 0.
            fmt.resize(format_size);
        }
        // The four zeros hold the place of the RIFF size, which is known only once the chunks are
        // in.
        std::vector<uint8_t> out = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
        if (with_format) put_chunk(out, "fmt ", fmt, static_cast<uint32_t>(fmt.size()));
        if (!chunk_before_data.empty())
            put_chunk(out, "LIST", chunk_before_data, static_cast<uint32_t>(chunk_before_data.size()));
        // Without a claimed size the header tells the truth about the data, even after a test has
        // shortened it.
        if (with_data) put_chunk(out, "data", data, claimed_data_size.value_or(static_cast<uint32_t>(data.size())));
        // The RIFF size leaves out the 'RIFF' tag and the size field itself, hence the 8. It is
        // written low byte first and follows the real length, so a false data size shows only in
        // the data chunk.
        const auto riff_size = static_cast<uint32_t>(out.size() - 8);
        for (int i = 0; i < 4; ++i) out[4 + static_cast<size_t>(i)] = static_cast<uint8_t>(riff_size >> (8 * i));
        return out;
    }
};

WavBuilder tone_wav(const Tone& t) {
    WavBuilder w;
    w.channels = static_cast<uint16_t>(t.channels);
    w.bits = static_cast<uint16_t>(t.bits);
    w.rate_hz = static_cast<uint32_t>(t.rate_hz);
    w.data = tone_samples(t);
    return w;
}

// Creates the parent folders first, so names such as "sound/notes.wav" work in an empty temp
// folder. The stream closes on return, so the file is complete before a reader opens it.
void write_file(const std::filesystem::path& file, const std::vector<uint8_t>& bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// ---------------------------------------------------------------------------------------------
// Reading WAV files.

TEST(WavFile, ReadsPcmOfEveryKindItPlays) {
    struct Case {
        const char* name;
        Tone tone;
    };
    const Case cases[] = {
        {"8-bit mono", {1, 8, 8000}},
        {"16-bit mono", {1, 16, 22050}},
        {"8-bit stereo", {2, 8, 11025}},
        {"16-bit stereo", {2, 16, 44100}},
    };
    // Each case leaves out the last fields of Tone, so all four are a 0.25 s tone of 440 Hz at
    // half amplitude. The rates differ, so a reader that assumed one would fail.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const WavResult r = parse_wav(tone_wav(c.tone).bytes());
        // An assertion rather than an expectation, because the lines below dereference the sound.
        ASSERT_TRUE(r.sound) << r.error;
        const PcmSound& s = *r.sound;
        EXPECT_EQ(s.channels, c.tone.channels);
        EXPECT_EQ(s.bits_per_sample, c.tone.bits);
        EXPECT_EQ(s.sample_rate_hz, c.tone.rate_hz);
        // The number of frames was rounded to a whole one, so the length may be off by less than
        // one frame: 2756 frames at 11025 Hz last a little under 0.25 s.
        EXPECT_NEAR(s.length_s(), c.tone.seconds, 1.0 / c.tone.rate_hz);
        // One and a half quantization steps. Writing rounds by up to half a step, and the rest
        // leaves room for the scale the reader divides by.
        const double tolerance = c.tone.bits == 8 ? 1.5 / 127 : 1.5 / 32767;
        // Frame 0 is no use here: the sine is 0 there on both channels, so a swap would not show.
        // The last frame checks that the data is read to its end.
        for (size_t frame : {size_t{3}, size_t{101}, s.frame_count() - 1})
            for (int channel = 0; channel < s.channels; ++channel)
                EXPECT_NEAR(s.sample(frame, channel), tone_value(c.tone, frame, channel), tolerance)
                    << "frame " << frame << " channel " << channel;
    }
}

TEST(WavFile, ReadsTheLayoutsOtherToolsWrite) {
    // 0.1 s at 22050 Hz is 2205 frames of 4 bytes, 8820 bytes of data.
    const Tone tone{2, 16, 22050, 0.1};
    WavBuilder extensible = tone_wav(tone);
    extensible.extensible = true;  // what sox and OpenAL's wave writer produce
    WavBuilder odd_chunk_first = tone_wav(tone);
    // The header says 5 bytes but 6 are stored. A reader that skips only 5 would look for the next
    // chunk one byte too early and miss the data.
    odd_chunk_first.chunk_before_data = {'I', 'N', 'F', 'O', 'x'};  // odd size: padded to even
    WavBuilder torn_last_frame = tone_wav(tone);
    // Removing 3 of 8820 bytes leaves 2204 whole frames and a single stray byte. The data size in
    // the header shrinks with it, so this is an incomplete frame and not a truncated chunk.
    torn_last_frame.data.resize(torn_last_frame.data.size() - 3);  // a cut-off recording
    WavBuilder long_format = tone_wav(tone);
    long_format.format_size = 18;  // a format chunk with an empty extension

    const size_t frames = tone_samples(tone).size() / 4;
    const std::pair<const char*, std::pair<WavBuilder, size_t>> cases[] = {
        {"extensible PCM", {extensible, frames}},
        {"odd-sized chunk before the data", {odd_chunk_first, frames}},
        {"torn last frame", {torn_last_frame, frames - 1}},
        {"18-byte format chunk", {long_format, frames}},
    };
    for (const auto& [name, c] : cases) {
        SCOPED_TRACE(name);
        const WavResult r = parse_wav(c.first.bytes());
        ASSERT_TRUE(r.sound) << r.error;
        EXPECT_EQ(r.sound->frame_count(), c.second);
        // Channel 1 holds the negated sine, so data read from a wrong offset or with the channels
        // swapped fails here even when the frame count is right.
        EXPECT_NEAR(r.sound->sample(7, 1), tone_value(tone, 7, 1), 1.5 / 32767);
    }
}

TEST(WavFile, RefusesWhatItCannotPlayWithTheReason) {
    // 0.1 s at 8000 Hz in 16-bit mono is 800 frames, the 1600 bytes that the truncation message
    // below reports as left.
    const Tone tone{1, 16, 8000, 0.1};
    // Starts from a fresh valid file for each case, so changes never add up from one case to the
    // next.
    auto with = [&](auto change) {
        WavBuilder w = tone_wav(tone);
        change(w);
        return w.bytes();
    };
    std::vector<uint8_t> header_cut = with([](WavBuilder&) {});
    // The format chunk's header still claims 16 bytes, of which 6 remain, and these are the two
    // numbers the expected message gives.
    header_cut.resize(12 + 8 + 6);  // RIFF header, then a format chunk cut short

    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* error;
    };
    // The text case is 13 bytes, longer than the 12-byte RIFF header, so it has to be refused for
    // its content and not for its length. Where an error text is only part of the message, it
    // holds the piece that matters for the case.
    const Case cases[] = {
        {"empty", {}, "not a RIFF/WAVE file"},
        {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!', '!'}, "not a RIFF/WAVE file"},
        {"RIFF but not WAVE", {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'A', 'V', 'I', ' '}, "not a RIFF/WAVE file"},
        {"data cut short", with([](WavBuilder& w) { w.claimed_data_size = 8000; }),
         "truncated: the 'data' chunk needs 8000 bytes, 1600 are left"},
        {"format chunk cut short", header_cut, "truncated: the 'fmt ' chunk needs 16 bytes, 6 are left"},
        {"no format chunk", with([](WavBuilder& w) { w.with_format = false; }), "no 'fmt ' chunk"},
        {"no data chunk", with([](WavBuilder& w) { w.with_data = false; }), "no 'data' chunk"},
        {"format chunk too small", with([](WavBuilder& w) { w.format_size = 14; }),
         "the 'fmt ' chunk is 14 bytes; 16 expected at least"},
        {"float samples", with([](WavBuilder& w) { w.format = 3; w.bits = 32; }),
         "format 3 (IEEE float); only uncompressed PCM (format 1) is played"},
        {"extensible float samples", with([](WavBuilder& w) { w.extensible = true; w.sub_format = 3; }),
         "format 3 (IEEE float)"},
        {"ADPCM", with([](WavBuilder& w) { w.format = 2; }), "format 2 (ADPCM)"},
        {"24-bit", with([](WavBuilder& w) { w.bits = 24; }), "24 bits per sample; 8 or 16 expected"},
        {"six channels", with([](WavBuilder& w) { w.channels = 6; }), "6 channels; mono or stereo expected"},
        {"no sample rate", with([](WavBuilder& w) { w.rate_hz = 0; }), "sample rate 0 Hz"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const WavResult r = parse_wav(c.bytes);
        EXPECT_FALSE(r.sound);
        // A substring search, so a case may list just the start or the middle of the full message.
        EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
    }
}

TEST(WavFile, ErrorsNameTheFile) {
    test::TempDir dir;
    // This also creates the sound folder, so the second read below fails on the missing file
    // itself and not on a missing folder.
    write_file(dir.path() / "sound/notes.wav", {'n', 'o', 't', 'e', 's'});
    const WavResult bad = read_wav_file(dir.path() / "sound/notes.wav");
    EXPECT_EQ(bad.error, (dir.path() / "sound/notes.wav").string() + ": not a RIFF/WAVE file");
    const WavResult missing = read_wav_file(dir.path() / "sound/horn.wav");
    EXPECT_EQ(missing.error, (dir.path() / "sound/horn.wav").string() + ": no such file");
}

// ---------------------------------------------------------------------------------------------
// The null backend: what headless runs use.

TEST(NullAudio, HeadlessRunsTouchNoDeviceAndKeepTimeByTheClip) {
    // The catalog says the clip lasts 0.5 s while the file holds 0.25 s. The null backend loads no
    // file, so the catalog length is what keeps the time.
    test::TempDir data;
    EngineConfig config;
    config.data_dir = data.path();
    Engine engine(config);
    write_file(data.path() / "tone.wav", tone_wav({}).bytes());
    engine.scene().assets().add_clip({"tone", "tone.wav", 0.5});
    SceneObject& o = engine.scene().create("Speaker");
    auto* source = o.add<AudioSource>();
    source->clip = engine.scene().assets().clip("tone");
    source->playOnAwake = true;
    source->spatial = true;

    engine.frame();
    // Both setters are called while the source plays, so they have to work with no device behind
    // them.
    source->set_mute(true);
    source->set_pitch(2.0f);
    EXPECT_EQ(engine.audio().backend(), AudioBackend::Null);
    EXPECT_TRUE(source->isPlaying());
    // 18 frames of 1/60 s make 0.3 s. At pitch 2 the 0.5 s clip is over after 0.25 s; at pitch 1
    // it would still be playing, so this also shows that the pitch counts.
    for (int i = 0; i < 18; ++i) engine.frame();  // 0.3 s of 0.25 s at pitch 2
    EXPECT_FALSE(source->isPlaying());
    // The source is destroyed while it plays, and the next frame has to cope with its being gone.
    source->play();
    engine.scene().destroy(o);
    engine.frame();

    EXPECT_EQ(AudioSystem::open_device_count(), 0);
    EXPECT_EQ(engine.audio().loaded_clip_count(), 0u);
    EXPECT_FALSE(engine.audio().listener());
}

TEST(NullAudio, SourcesAndTheSystemMayGoInEitherOrder) {
    // Both orders must leave nothing reporting to freed memory (run under ASan). A scene torn
    // down calls no onDestroy: only a source's goodbye as it is freed gives its voice back, so on
    // a device a system still holding a dead source shows in its voice count, sanitizer or not.
    struct Case {
        const char* name;
        bool on_device, system_first;
    };
    test::TempDir assets;
    for (const Case c : {Case{"null backend, system first", false, true}, {"null backend, sources first", false, false},
                         {"silent device, system first", true, true}, {"silent device, sources first", true, false}}) {
        SCOPED_TRACE(c.name);
        Clock clock;
        // System and scene are held by unique_ptr so that each case can choose which of them goes
        // first.
        auto system = std::make_unique<AudioSystem>();
        system->on_warning = [](const std::string& w) { ADD_FAILURE() << w; };
        if (c.on_device) system->open_device(assets.path(), AudioDevice::Silent);
        ASSERT_EQ(system->backend(), c.on_device ? AudioBackend::OpenAL : AudioBackend::Null);
        // The services hold a plain pointer to the system and are handed to the scene by address.
        // They are declared before the scene and so outlive it in both orders.
        EngineServices services;
        services.audio = system.get();
        auto scene = std::make_unique<Scene>(clock);
        scene->set_services(&services);
        scene->assets().add_clip({"tone", "", 1.0});
        auto* source = scene->create("Speaker").add<AudioSource>();
        source->clip = scene->assets().clip("tone");
        scene->run_starts();
        source->play();
        source->set_mute(true);
        // Only a real backend hands out voices; on the null backend the source plays without one.
        EXPECT_EQ(system->voice_count(), c.on_device ? 1u : 0u);
        // With the system gone, freeing the scene's source must not call back into it. In the
        // other order the source has to give its voice back, which the count below checks.
        if (c.system_first) system.reset();
        scene.reset();
        if (system) {
            EXPECT_EQ(system->voice_count(), 0u) << "the system still holds the torn-down scene's source";
        }
        system.reset();
    }
}

// ---------------------------------------------------------------------------------------------
// OpenAL.

/// OpenAL Soft reads the driver list at its first call in the process.
void use_openal_null_driver() { ::setenv("ALSOFT_DRIVERS", "null", 1); }

// The engine's z axis points the other way from OpenAL's: (40, 2, 25) becomes (40, 2, -25).
// Negating one axis also turns a left-handed system into OpenAL's right-handed one.
glm::vec3 engine_to_al(const glm::vec3& v) { return {v.x, v.y, -v.z}; }

// Compares by distance, with one tolerance for the whole vector, and prints both points on
// failure.
void expect_near(const glm::vec3& a, const glm::vec3& b, const char* what) {
    EXPECT_NEAR(glm::distance(a, b), 0.0f, 1e-4f) << what << ": (" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x
                                                   << ", " << b.y << ", " << b.z << ")";
}

/// A headless engine whose audio is opened on OpenAL, with clips in a temp assets folder.
class OpenAlAudio : public test::EngineFixture {
protected:
    // SilentDeviceAudio overrides this to run on the other device. SetUp can rely on the override
    // because GoogleTest calls it after the fixture is fully constructed.
    virtual AudioDevice device() const { return AudioDevice::Default; }

    void SetUp() override {
        // Has to come before the engine's audio is opened, since later changes to the variable are
        // not read.
        use_openal_null_driver();
        // The null driver mixes in real time on its own thread: clips here outlast any test.
        add_clip("tone", Tone{.seconds = 5, .frequency_hz = 440}, 5.0);
        add_clip("chime", Tone{.seconds = 5, .frequency_hz = 880}, 5.0);
        // Set before the device is opened, so a warning raised while opening is collected as well.
        audio().on_warning = [this](const std::string& w) { warnings.push_back(w); };
        audio().open_device(assets.path(), device());
        // Without these two checks a test could pass on the null backend or on the silent fallback
        // and prove nothing about the device it names.
        ASSERT_EQ(audio().backend(), AudioBackend::OpenAL);
        ASSERT_EQ(audio().silent_device(), device() == AudioDevice::Silent);
    }

    // The catalog length is given apart from the tone's real length, so a test can make the two
    // disagree and see which one is followed.
    void add_clip(const std::string& name, const Tone& tone, double catalog_length_s) {
        write_file(assets.path() / (name + ".wav"), tone_wav(tone).bytes());
        scene().assets().add_clip({name, name + ".wav", catalog_length_s});
    }

    AudioSystem& audio() { return engine->audio(); }
    AudioClipRef clip(const std::string& name) { return scene().assets().clip(name); }

    // The object owns the source, so the returned reference is good only until the scene frees
    // that object.
    AudioSource& add_source(const std::string& object, const glm::vec3& position, bool spatial) {
        SceneObject& o = scene().create(object);
        o.set_position(position);
        auto* s = o.add<AudioSource>();
        s->spatial = spatial;
        s->clip = clip("tone");
        return *s;
    }

    Camera& add_camera(const std::string& name, const glm::vec3& position, float yaw_degrees, float depth) {
        SceneObject& o = scene().create(name);
        o.set_position(position);
        o.set_rotation(glm::angleAxis(glm::radians(yaw_degrees), glm::vec3(0, 1, 0)));
        auto* c = o.add<Camera>();
        c->depth = depth;
        return *c;
    }

    // Returns a copy taken at the moment of the call, so a test has to ask again after a change.
    // With no voice it records a failure and returns a default readout instead of dereferencing an
    // empty optional.
    VoiceReadout voice(const AudioSource& s) {
        std::optional<VoiceReadout> v = audio().voice_of(s);
        EXPECT_TRUE(v) << "no voice";
        return v.value_or(VoiceReadout{});
    }

    test::TempDir assets;
    std::vector<std::string> warnings;
};

TEST_F(OpenAlAudio, StartingAClipCutsOffTheLastOnTheSameVoice) {
    AudioSource& voice_line = add_source("Player", {}, false);
    engine->frame();
    voice_line.play();
    const VoiceReadout first = voice(voice_line);
    EXPECT_EQ(first.state, VoiceState::Playing);
    // In OpenAL buffer 0 means no buffer, so a nonzero one shows that the clip's samples were
    // loaded and attached.
    EXPECT_NE(first.buffer, 0u);

    voice_line.play(clip("chime"));
    const VoiceReadout second = voice(voice_line);
    EXPECT_EQ(second.state, VoiceState::Playing);
    // A new buffer while the voice count stays at 1 shows that the same voice was given the other
    // clip, with no second one mixed over it.
    EXPECT_NE(second.buffer, first.buffer);
    EXPECT_EQ(audio().voice_count(), 1u);

    voice_line.play(clip("tone"));  // loaded once, kept by name
    EXPECT_EQ(voice(voice_line).buffer, first.buffer);
    // Three plays but two loads: the second play of "tone" got the buffer of the first.
    EXPECT_EQ(audio().loaded_clip_count(), 2u);
    EXPECT_TRUE(voice_line.isPlaying());
    EXPECT_TRUE(warnings.empty());
}

TEST_F(OpenAlAudio, MutedLoopsPlayOnAtGainZero) {
    AudioSource& footsteps = add_source("Player", {}, false);
    // These are plain fields set before the first frame; playOnAwake then starts the source in
    // that frame already muted.
    footsteps.loop = footsteps.playOnAwake = footsteps.mute = true;
    footsteps.volume = 0.8f;
    engine->frame();
    EXPECT_EQ(voice(footsteps).state, VoiceState::Playing);
    EXPECT_EQ(voice(footsteps).gain, 0.0f);
    EXPECT_TRUE(voice(footsteps).looping);

    footsteps.set_mute(false);
    // Muting leaves the volume field alone, so the gain returns to 0.8 without being set again.
    EXPECT_FLOAT_EQ(voice(footsteps).gain, 0.8f);
    footsteps.set_mute(true);
    EXPECT_EQ(voice(footsteps).gain, 0.0f);
    EXPECT_EQ(voice(footsteps).state, VoiceState::Playing);
    EXPECT_TRUE(footsteps.isPlaying());
}

TEST_F(OpenAlAudio, PitchLoopStopAndFieldsSetDirectlyReachTheVoice) {
    AudioSource& s = add_source("Horn", {}, false);
    engine->frame();
    s.play();
    s.set_pitch(1.5f);
    s.set_loop(true);
    // No frame runs between the setters and this check, so a setter has to reach the voice at
    // once. Fields written directly, as below, get there with the next frame.
    EXPECT_FLOAT_EQ(voice(s).pitch, 1.5f);
    EXPECT_TRUE(voice(s).looping);

    s.volume = 0.25f;  // as the script's "set Horn.AudioSource.volume" does
    s.pitch = 0.75f;
    engine->frame();
    EXPECT_FLOAT_EQ(voice(s).gain, 0.25f);
    EXPECT_FLOAT_EQ(voice(s).pitch, 0.75f);

    s.stop();
    // A stopped source keeps its voice: if stop() gave it back, voice() would fail here.
    EXPECT_EQ(voice(s).state, VoiceState::Stopped);
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(OpenAlAudio, SpatialSourcesSitAtTheirObjectsAndTheVoiceAtTheListener) {
    // The camera is turned by 90 degrees and stands off the origin, so a mistake in the axes or in
    // the order of rotation and translation cannot cancel out.
    Camera& camera = add_camera("MainCamera", {2, 1.5f, -4}, 90, 0);
    AudioSource& far_source = add_source("Fountain", {40, 2, 25}, true);
    AudioSource& player_voice = add_source("Player", {1, 0, 1}, false);
    engine->frame();
    far_source.play();
    player_voice.play();
    engine->frame();

    const VoiceReadout far_voice = voice(far_source);
    expect_near(far_voice.position, engine_to_al({40, 2, 25}), "far source");
    EXPECT_FALSE(far_voice.relative);
    // The test sets neither distance, so 3 and 60 are the values a source starts with.
    EXPECT_FLOAT_EQ(far_voice.reference_distance, 3.0f);
    EXPECT_FLOAT_EQ(far_voice.max_distance, 60.0f);
    EXPECT_GT(far_voice.rolloff, 0.0f);

    const VoiceReadout near_voice = voice(player_voice);
    EXPECT_TRUE(near_voice.relative);
    // With relative set, the position is measured from the listener. Zero means right at the ear,
    // whatever the object's own position, here (1, 0, 1).
    expect_near(near_voice.position, {0, 0, 0}, "the voice");
    EXPECT_EQ(near_voice.rolloff, 0.0f);  // never fades

    const ListenerReadout listener = audio().listener().value();
    EXPECT_TRUE(listener.inverse_distance_clamped);
    expect_near(listener.position, engine_to_al({2, 1.5f, -4}), "listener");

    // A source to the camera's right is heard on the listener's right, however AL counts axes.
    SceneObject& eye = camera.object();
    // The point is 10 units along the camera's own x axis, carried into world space with the
    // camera's turn and position.
    far_source.object().set_position(eye.transform_point({10, 0, 0}));
    engine->frame();
    const glm::vec3 to_source = voice(far_source).position - listener.position;
    // In a right-handed system forward cross up points right: (0, 0, -1) x (0, 1, 0) = (1, 0, 0).
    // The listener readout from before the move still holds, because only the source has moved.
    const glm::vec3 listener_right = glm::cross(listener.at, listener.up);
    // A projection of 10 together with a length of 10 leaves nothing for the other axes, so the
    // source is exactly to the right.
    EXPECT_NEAR(glm::dot(to_source, listener_right), 10.0f, 1e-3f);
    EXPECT_NEAR(glm::length(to_source), 10.0f, 1e-3f);
}

TEST_F(OpenAlAudio, TheListenerIsTheEnabledCameraWithTheHighestDepth) {
    add_camera("Low", {1, 0, 0}, 0, 0);
    Camera& main = add_camera("Main", {2, 0, 0}, 0, 5);
    Camera& disabled = add_camera("Disabled", {3, 0, 0}, 0, 9);
    Camera& hidden = add_camera("Hidden", {4, 0, 0}, 0, 8);
    // This camera is ruled out before the first frame. "Hidden", the next highest, is ruled out
    // only after one frame, so the choice has to be made again and not kept from the start.
    disabled.set_enabled(false);
    engine->frame();
    hidden.object().set_active(false);
    engine->frame();
    expect_near(audio().listener()->position, engine_to_al({2, 0, 0}), "depth 5");

    // The next one down takes over, so "Low" with depth 0 becomes the listener.
    main.set_enabled(false);
    engine->frame();
    expect_near(audio().listener()->position, engine_to_al({1, 0, 0}), "depth 0");
}

TEST_F(OpenAlAudio, DeactivatedAndDestroyedSourcesGiveBackTheirVoices) {
    AudioSource& a = add_source("A", {}, true);
    AudioSource& b = add_source("B", {}, true);
    engine->frame();
    a.play();
    b.play();
    ASSERT_EQ(audio().voice_count(), 2u);

    a.object().set_active(false);
    // Checked without a frame in between: deactivating gives the voice back at once.
    EXPECT_EQ(audio().voice_count(), 1u);
    EXPECT_FALSE(a.isPlaying());
    a.object().set_active(true);
    a.play();
    EXPECT_EQ(voice(a).state, VoiceState::Playing);

    scene().destroy(a.object());
    scene().destroy(b.object());
    // The objects are freed only in a later frame, but their voices have to be back as soon as
    // they are destroyed.
    EXPECT_EQ(audio().voice_count(), 0u);
    engine->frame();  // frees them: the system must not look at them again
    engine->frame();
}

TEST_F(OpenAlAudio, SuspendPausesWhatPlaysAndResumePlaysOnlyThat) {
    AudioSource& music = add_source("Music", {}, false);
    AudioSource& footsteps = add_source("Footsteps", {}, false);
    AudioSource& done = add_source("Done", {}, false);
    music.loop = footsteps.loop = footsteps.mute = true;
    engine->frame();
    music.play();
    footsteps.play();
    done.play();
    // Played and then stopped, so it holds a voice that resume() could wrongly start again.
    done.stop();

    audio().suspend();
    EXPECT_EQ(voice(music).state, VoiceState::Paused);
    EXPECT_EQ(voice(footsteps).state, VoiceState::Paused);
    EXPECT_EQ(voice(done).state, VoiceState::Stopped);
    EXPECT_TRUE(music.isPlaying());  // it goes on when the app comes back
    AudioSource& late = add_source("Late", {}, false);
    // A frame while suspended must neither wake the paused voices nor let the new source sound;
    // the play() after it is held back as well.
    engine->frame();
    late.play();
    EXPECT_EQ(voice(late).state, VoiceState::Paused);

    audio().resume();
    EXPECT_EQ(voice(music).state, VoiceState::Playing);
    EXPECT_EQ(voice(footsteps).state, VoiceState::Playing);
    EXPECT_EQ(voice(late).state, VoiceState::Playing);
    EXPECT_EQ(voice(done).state, VoiceState::Stopped);
}

TEST_F(OpenAlAudio, MissingAndBadClipFilesWarnOnceAndPlaySilentForTheirLength) {
    // No file is written for this clip, while "notes" below gets one that is not a WAV. Each
    // stands for one kind of failure.
    scene().assets().add_clip({"horn", "sound/horn.wav", 0.5});
    write_file(assets.path() / "sound/notes.wav", {'n', 'o', 't', 'e', 's'});
    scene().assets().add_clip({"notes", "sound/notes.wav", 0.5});
    AudioSource& s = add_source("Car", {}, true);
    engine->frame();

    s.play(clip("horn"));
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("'horn'"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find((assets.path() / "sound/horn.wav").string() + ": no such file"), std::string::npos) << warnings[0];
    // The voice has no buffer, yet the source counts as playing: its time then runs by the catalog
    // length of 0.5 s, which the 36 frames of 1/60 s outlast.
    EXPECT_EQ(voice(s).buffer, 0u);
    EXPECT_TRUE(s.isPlaying());
    for (int i = 0; i < 36; ++i) engine->frame();  // 0.6 s
    EXPECT_FALSE(s.isPlaying());

    s.play(clip("horn"));
    // The failure is remembered per clip: the same clip does not warn again, but the next bad one
    // warns for itself.
    EXPECT_EQ(warnings.size(), 1u);
    s.play(clip("notes"));
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[1].find("sound/notes.wav: not a RIFF/WAVE file"), std::string::npos) << warnings[1];
    s.play(clip("tone"));
    EXPECT_EQ(voice(s).state, VoiceState::Playing);  // a good clip after bad ones
}

TEST_F(OpenAlAudio, ClipFilesAreLookedUpInTheSceneFolderFirstThenTheAddedOnes) {
    test::TempDir rendered;
    // This folder is added after the assets folder given to open_device, which is therefore
    // searched first.
    audio().add_clip_folder(rendered.path());
    write_file(rendered.path() / "voice/en/hello.wav", tone_wav({}).bytes());
    write_file(rendered.path() / "sound/chime.wav", tone_wav({}).bytes());
    write_file(assets.path() / "sound/chime.wav", {'b', 'a', 'd'});  // the scene's own file wins
    scene().assets().add_clip({"voice/en/hello", "voice/en/hello.wav", 1.0});
    scene().assets().add_clip({"sound/chime", "sound/chime.wav", 1.0});
    scene().assets().add_clip({"sound/horn", "sound/horn.wav", 1.0});
    AudioSource& s = add_source("Player", {}, false);
    engine->frame();

    s.play(clip("voice/en/hello"));
    // Only the added folder has this file, so a loaded buffer proves that the search went on past
    // the first folder.
    EXPECT_NE(voice(s).buffer, 0u);
    EXPECT_TRUE(warnings.empty());
    s.play(clip("sound/chime"));
    ASSERT_EQ(warnings.size(), 1u);
    // The search stops at the first file of that name. It is not readable as a WAV, and the good
    // file in the added folder does not stand in for it.
    EXPECT_NE(warnings[0].find((assets.path() / "sound/chime.wav").string() + ": not a RIFF/WAVE file"), std::string::npos)
        << warnings[0];
    s.play(clip("sound/horn"));
    ASSERT_EQ(warnings.size(), 2u);
    // "sound/horn" is in neither folder, so the message names both, in the order they were
    // searched.
    EXPECT_EQ(warnings[1], "audio clip 'sound/horn': sound/horn.wav: no such file in " + assets.path().string() + ", " +
                               rendered.path().string() + "; it plays silent");
}

/// The silent device mixes only as frames pass, so what AL hears is exact.
class SilentDeviceAudio : public OpenAlAudio {
protected:
    AudioDevice device() const override { return AudioDevice::Silent; }
};

TEST_F(SilentDeviceAudio, IsPlayingFollowsWhatAlHears) {
    // The catalog says 3 s; the files are shorter: only AL can know when they end.
    add_clip("short", Tone{.seconds = 0.25}, 3.0);
    // At pitch 2 this 0.5 s file also ends after 0.25 s, so one pair of checks fits both cases:
    // still playing at 0.15 s, over at 0.4 s.
    add_clip("half", Tone{.seconds = 0.5}, 3.0);
    struct Case {
        const char* clip;
        float pitch;
    };
    for (const Case c : {Case{"short", 1.0f}, Case{"half", 2.0f}}) {
        SCOPED_TRACE(c.clip);
        AudioSource& s = add_source(c.clip, {}, false);
        s.pitch = c.pitch;
        engine->frame();
        s.play(clip(c.clip));
        run_seconds(0.15);
        EXPECT_TRUE(s.isPlaying());
        run_seconds(0.25);
        EXPECT_FALSE(s.isPlaying());
        EXPECT_EQ(voice(s).state, VoiceState::Stopped);
    }
}

TEST_F(SilentDeviceAudio, NothingEndsWhileSuspended) {
    add_clip("short", Tone{.seconds = 0.25}, 3.0);
    AudioSource& s = add_source("Bell", {}, false);
    engine->frame();
    // The suspension comes right after the start, so nearly all of the 0.25 s is still to play
    // after a full second has passed; the 0.4 s after resume() are enough to finish it.
    s.play(clip("short"));
    audio().suspend();
    run_seconds(1.0);
    EXPECT_TRUE(s.isPlaying());
    audio().resume();
    run_seconds(0.4);
    EXPECT_FALSE(s.isPlaying());
}

TEST(OpenAlAudioOpening, SourcesAlreadyPlayingStartOverOnTheDevice) {
    use_openal_null_driver();
    test::TempDir data;
    EngineConfig config;
    config.data_dir = data.path();
    Engine engine(config);
    write_file(data.path() / "steps.wav", tone_wav({}).bytes());
    engine.scene().assets().add_clip({"steps", "steps.wav", 0.25});
    auto* footsteps = engine.scene().create("Player").add<AudioSource>();
    footsteps->clip = engine.scene().assets().clip("steps");
    footsteps->loop = footsteps->playOnAwake = footsteps->mute = true;
    engine.frame();  // started on the null backend, before any device

    // No frame follows, so opening the device has to give the running source a voice itself and
    // carry over its loop and mute.
    engine.audio().open_device(data.path(), AudioDevice::Silent);
    const std::optional<VoiceReadout> v = engine.audio().voice_of(*footsteps);
    ASSERT_TRUE(v);
    EXPECT_EQ(v->state, VoiceState::Playing);
    EXPECT_EQ(v->gain, 0.0f);
    EXPECT_TRUE(v->looping);
}

// ---------------------------------------------------------------------------------------------
// Runs in a child process, where OpenAL starts from settings of its own.

constexpr const char* child_mode_variable = "ST_AUDIO_CHILD_MODE";  // "tone", "muted" or "no-device"
// The folder shared by both processes: the child leaves its tone and the "device" file there, and
// run_child sends its stderr there too.
constexpr const char* child_dir_variable = "ST_AUDIO_CHILD_DIR";
// Long enough to leave sound to measure after the 50 ms that peak_after_start skips and to pass
// the 0.15 s minimum in the recording test.
constexpr double recorded_seconds = 0.3;

struct ChildRun {
    // Stays -1 when the child cannot be started. On Linux that value does not read as a normal
    // exit, so child_succeeded reports a failure.
    int status = -1;
    std::string err;
};

/// This test program again, running only the child test, with OpenAL's own settings replaced.
ChildRun run_child(const std::string& mode, const std::filesystem::path& dir, const std::vector<std::string>& openal_env) {
    const std::string exe = std::filesystem::read_symlink("/proc/self/exe").string();
    // The child test is named DISABLED_, so the filter alone would not run it; the other flag is
    // needed too.
    std::vector<std::string> args = {exe, "--gtest_also_run_disabled_tests", "--gtest_filter=AudioChild.DISABLED_Run"};
    std::vector<std::string> env;
    // This process may have set ALSOFT_DRIVERS to "null" itself. If that reached the child, it
    // would compete with the settings passed in openal_env, so such variables are left out before
    // the new ones are added.
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "ALSOFT_", 7) != 0 && std::strncmp(*e, "ST_AUDIO_CHILD_", 15) != 0) env.emplace_back(*e);
    env.push_back(std::string(child_mode_variable) + "=" + mode);
    env.push_back(std::string(child_dir_variable) + "=" + dir.string());
    env.insert(env.end(), openal_env.begin(), openal_env.end());

    // posix_spawn wants arrays of char* that end in a null pointer. The pointers lead into the
    // strings, so args and env must stay alive and unchanged until the spawn.
    auto pointers = [](std::vector<std::string>& strings) {
        std::vector<char*> p;
        for (std::string& s : strings) p.push_back(s.data());
        p.push_back(nullptr);
        return p;
    };
    std::vector<char*> argv = pointers(args), envp = pointers(env);
    const std::string err_file = (dir / "child.stderr").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Descriptor 1 is stdout: the child's test report is dropped so it does not mix with this one.
    // Descriptor 2, stderr, goes to a file because its exact text is what one test compares.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    ChildRun run;
    // Waiting for the child's end makes sure that its stderr and the other files it writes are
    // finished before they are read.
    if (posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv.data(), envp.data()) == 0) waitpid(pid, &run.status, 0);
    posix_spawn_file_actions_destroy(&actions);
    run.err = test::read_text(err_file);
    return run;
}

// The exit code means something only if the process ended by itself, so a crash by signal is ruled
// out first.
bool child_succeeded(const ChildRun& run) { return WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0; }

/// The loudest sample after the first 50 ms (the writer may start before the tone does).
float peak_after_start(const PcmSound& sound) {
    float peak = 0;
    // A twentieth of the rate is 50 ms, or 2205 frames at 44100 Hz. A recording shorter than that
    // gives a peak of 0, which would pass for silence, so the caller checks the length first.
    for (auto f = static_cast<size_t>(sound.sample_rate_hz / 20); f < sound.frame_count(); ++f)
        for (int c = 0; c < sound.channels; ++c) peak = std::max(peak, std::abs(sound.sample(f, c)));
    return peak;
}

TEST(AudioChild, DISABLED_Run) {
    const char* mode = std::getenv(child_mode_variable);
    const char* dir_text = std::getenv(child_dir_variable);
    // The variables are set only by run_child; someone running the disabled tests by hand gets a
    // skip, not a failure.
    if (!mode || !dir_text) GTEST_SKIP() << "run by the tests that record through OpenAL";
    const std::filesystem::path dir = dir_text;
    EngineConfig config;
    config.data_dir = dir / "data";
    Engine engine(config);
    write_file(dir / "tone.wav", tone_wav({.seconds = 1, .frequency_hz = 440}).bytes());
    engine.scene().assets().add_clip({"tone", "tone.wav", 1.0});
    auto* source = engine.scene().create("Speaker").add<AudioSource>();
    source->clip = engine.scene().assets().clip("tone");
    source->loop = source->playOnAwake = true;
    source->mute = std::string(mode) == "muted";

    engine.audio().open_device(dir);
    // The temporary stream closes at the end of the statement. The parent reads this word to tell
    // a machine that cannot run the test from a real failure.
    std::ofstream(dir / "device") << (engine.audio().silent_device() ? "silent" : "heard");
    // Opening the device is all this mode needs: the line about the missing sound device has to
    // come from that alone.
    if (std::string(mode) == "no-device") return;
    ASSERT_FALSE(engine.audio().silent_device());
    // One frame starts the source through playOnAwake. After that OpenAL's own thread mixes while
    // this one sleeps, and the looping 1 s tone outlasts the wait.
    engine.frame();
    std::this_thread::sleep_for(std::chrono::duration<double>(recorded_seconds));  // the writer runs in real time
}

TEST(AudioRecording, AToneIsHeardAndAMutedOneIsNot) {
    for (const char* mode : {"tone", "muted"}) {
        SCOPED_TRACE(mode);
        test::TempDir dir;
        const std::filesystem::path conf = dir.path() / "alsoft.conf";
        const std::filesystem::path recording = dir.path() / "out.wav";
        // Picks OpenAL Soft's wave writer as the only driver and 16-bit samples, a size that
        // parse_wav accepts. The stream closes at the end of the statement, before the child
        // starts and reads the file.
        std::ofstream(conf) << "[general]\ndrivers = wave\nsample-type = int16\n[wave]\nfile = " << recording.string() << "\n";
        const ChildRun run = run_child(mode, dir.path(), {"ALSOFT_CONF=" + conf.string()});
        ASSERT_TRUE(child_succeeded(run)) << run.err;
        if (test::read_text(dir.path() / "device") != "heard") GTEST_SKIP() << "OpenAL's wave writer could not be set up";
        const WavResult wav = read_wav_file(recording);
        ASSERT_TRUE(wav.sound) << wav.error;
        // Guards the muted case above all: a recording with hardly any samples would look silent
        // without proving anything.
        ASSERT_GT(wav.sound->length_s(), 0.15) << "the recording is too short to judge";
        // OpenAL dithers its 16-bit output: silence is a least significant bit or two.
        const float dither_floor = 4.0f / 32768;
        if (std::string(mode) == "tone") EXPECT_GT(peak_after_start(*wav.sound), 0.05f);
        else EXPECT_LT(peak_after_start(*wav.sound), dither_floor);
    }
}

TEST(AudioRecording, NoSoundCardIsOneLineAndASilentGame) {
    test::TempDir dir;
    // ALSA alone, as a desktop with no card and no sound server has it.
    const ChildRun run = run_child("no-device", dir.path(), {"ALSOFT_DRIVERS=alsa"});
    ASSERT_TRUE(child_succeeded(run)) << run.err;
    if (test::read_text(dir.path() / "device") != "silent") GTEST_SKIP() << "this machine has a sound device";
    // The whole of stderr is compared, so a second line from anywhere in the child, such as a
    // library's own complaint, fails the test.
    EXPECT_EQ(run.err, "shapetown: no sound device could be opened; the game runs silent\n");
}


// --- clips cut off by the next one (headless: the clip's length keeps the time) -----------------

class AudioCutOffs : public test::EngineFixture {};

TEST_F(AudioCutOffs, APlayWhileTheLastClipIsStillHeardCountsAsACutAndNamesTheClipCut) {
    // No files are written for these clips; without a device the 2.0 s of the catalog decide when
    // each is over.
    scene().assets().add_clip({"line_a", "line_a.wav", 2.0});
    scene().assets().add_clip({"line_b", "line_b.wav", 2.0});
    AudioSource& voice = *scene().create("Voice").add<AudioSource>();
    engine->run_for(0.1);
    voice.play(scene().assets().clip("line_a"));
    engine->run_for(1.0);
    voice.play(scene().assets().clip("line_b"));  // line_a had a second to go
    EXPECT_EQ(voice.cut_offs(), 1);
    EXPECT_EQ(voice.last_cut_clip(), "line_a");
    // Longer than the 2.0 s of line_b, so it ends by itself and the play after it cuts nothing.
    engine->run_for(2.5);
    voice.play(scene().assets().clip("line_a"));  // line_b was over
    EXPECT_EQ(voice.cut_offs(), 1);
    engine->run_for(0.5);
    voice.play();  // the same clip again from the start cuts itself off
    EXPECT_EQ(voice.cut_offs(), 2);
    EXPECT_EQ(voice.last_cut_clip(), "line_a");
    voice.stop();
    voice.play(scene().assets().clip("line_b"));  // stopped: nothing was heard to cut
    // The count stays at 2 although line_a was only half a second in: stop() ended it, and a cut
    // is counted only when a play() interrupts a clip.
    EXPECT_EQ(voice.cut_offs(), 2);
}

}  // namespace
}  // namespace st
