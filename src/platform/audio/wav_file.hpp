// Reading the clips' WAV files: uncompressed PCM, 8 or 16 bits, mono or stereo, any sample rate,
// as sox, espeak-ng and most editors write them. Anything else is refused with a reason a person
// can act on ("24 bits per sample; 8 or 16 expected").
#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace st {

struct PcmSound {
    int channels = 1;           // 1 mono, 2 stereo (interleaved left, right)
    int bits_per_sample = 16;   // 8: unsigned, centred on 128; 16: signed, in native byte order
    int sample_rate_hz = 0;
    std::vector<uint8_t> samples;

    int bytes_per_frame() const { return channels * bits_per_sample / 8; }
    size_t frame_count() const { return samples.size() / static_cast<size_t>(bytes_per_frame()); }
    double length_s() const { return static_cast<double>(frame_count()) / sample_rate_hz; }
    /// One channel of one frame, scaled to [-1, 1].
    float sample(size_t frame, int channel) const;
};

/// Exactly one of the two is set.
struct WavResult {
    std::optional<PcmSound> sound;
    std::string error;  // "truncated: the 'data' chunk needs 8000 bytes, 1200 are left"
};

/// Parses a whole WAV file held in memory.
WavResult parse_wav(std::span<const uint8_t> bytes);

/// Reads and parses a file; the error names the file ("assets/sound/horn.wav: not a RIFF/WAVE file").
WavResult read_wav_file(const std::filesystem::path& file);

}  // namespace st
