/*
 * Turns the bytes of a WAV file into PCM samples or a readable reason for refusing them.
 * read_wav_file() loads the whole file and passes it to parse_wav(), which walks the chunks until
 * it has a format and the data, checks the format, and copies out the whole frames. The small byte
 * readers do no bounds checks, so their callers compare sizes first. Failures travel as text in
 * the result, and the path is put in front in read_wav_file().
 */
#include "platform/audio/wav_file.hpp"

#include <bit>
#include <cstring>
#include <fstream>
#include <iterator>
#include <utility>

namespace st {
namespace {

constexpr size_t riff_header_bytes = 12;  // "RIFF", size, "WAVE"
constexpr size_t chunk_header_bytes = 8;  // id, size
constexpr size_t plain_format_bytes = 16;
constexpr size_t extensible_format_bytes = 40;
constexpr uint16_t format_pcm = 1;
constexpr uint16_t format_extensible = 0xFFFE;  // the real format is the first two bytes of its sub-format

// Little-endian whatever the machine's own order: the bytes 0x22 0x56 give 0x5622, or 22050. The
// caller makes sure that at + 1 is inside.
uint16_t read_u16(std::span<const uint8_t> b, size_t at) {
    return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}

// The casts come before the shifts because a byte of 0x80 or more, shifted by 24, does not fit an
// int.
uint32_t read_u32(std::span<const uint8_t> b, size_t at) {
    return static_cast<uint32_t>(b[at]) | (static_cast<uint32_t>(b[at + 1]) << 8) |
           (static_cast<uint32_t>(b[at + 2]) << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

// The array of 5 is four letters and the closing zero, which is not compared; short ids carry a
// space, as in "fmt ".
bool tag_is(std::span<const uint8_t> b, size_t at, const char (&tag)[5]) {
    for (size_t i = 0; i < 4; ++i)
        if (b[at + i] != static_cast<uint8_t>(tag[i])) return false;
    return true;
}

/// The chunk's id as printable text: ids of damaged files can be any bytes.
std::string chunk_name(std::span<const uint8_t> b, size_t at) {
    std::string name = "'";
    for (size_t i = 0; i < 4; ++i) name += (b[at + i] >= 0x20 && b[at + i] < 0x7F) ? static_cast<char>(b[at + i]) : '?';
    return name + "'";
}

std::string format_description(uint16_t format) {
    switch (format) {
    case 2: return "format 2 (ADPCM)";
    case 3: return "format 3 (IEEE float)";
    case 6: return "format 6 (A-law)";
    case 7: return "format 7 (mu-law)";
    case 0x55: return "format 0x55 (MP3)";
    default: return "format " + std::to_string(format);
    }
}

WavResult fail(std::string error) { return {std::nullopt, std::move(error)}; }

struct Format {
    uint16_t code = 0;
    uint16_t channels = 0;
    uint32_t sample_rate_hz = 0;
    uint16_t bits_per_sample = 0;
};

/// The 'fmt ' chunk's body, or an error.
std::optional<Format> read_format(std::span<const uint8_t> body, std::string& error) {
    if (body.size() < plain_format_bytes) {
        error = "the 'fmt ' chunk is " + std::to_string(body.size()) + " bytes; 16 expected at least";
        return std::nullopt;
    }
    Format f;
    f.code = read_u16(body, 0);
    f.channels = read_u16(body, 2);
    f.sample_rate_hz = read_u32(body, 4);
    // Bytes 8 to 13, the byte rate and block size, are skipped: the frame size is worked out from
    // channels and bits instead.
    f.bits_per_sample = read_u16(body, 14);
    if (f.code == format_extensible) {
        if (body.size() < extensible_format_bytes) {
            error = "the extensible 'fmt ' chunk is " + std::to_string(body.size()) + " bytes; 40 expected";
            return std::nullopt;
        }
        f.code = read_u16(body, 24);
    }
    return f;
}

}  // namespace

float PcmSound::sample(size_t frame, int channel) const {
    // For 16-bit stereo, frame 10 of channel 1 starts at 10 * 4 + 1 * 16 / 8 = 42.
    const size_t at = frame * static_cast<size_t>(bytes_per_frame()) + static_cast<size_t>(channel * bits_per_sample / 8);
    // 0 gives -1, 128 gives 0 and 255 gives just under 1.
    if (bits_per_sample == 8) return (static_cast<float>(samples[at]) - 128.0f) / 128.0f;
    int16_t value;
    // Copied because the bytes need not be aligned for an int16_t; parse_wav() has already put
    // them in native order.
    std::memcpy(&value, &samples[at], sizeof value);
    return static_cast<float>(value) / 32768.0f;
}

WavResult parse_wav(std::span<const uint8_t> bytes) {
    if (bytes.size() < riff_header_bytes || !tag_is(bytes, 0, "RIFF") || !tag_is(bytes, 8, "WAVE"))
        return fail("not a RIFF/WAVE file");

    // The RIFF size in the header is often wrong (streaming writers leave it unset), so the chunks
    // are walked up to the end of the bytes instead.
    std::optional<Format> format;
    std::optional<std::span<const uint8_t>> data;
    size_t at = riff_header_bytes;
    // Stops once both chunks are found, in either order, so damage after them does not matter.
    // Fewer than 8 bytes at the end are ignored.
    while (at + chunk_header_bytes <= bytes.size() && !(format && data)) {
        const size_t size = read_u32(bytes, at + 4);
        const size_t body_at = at + chunk_header_bytes;
        const size_t left = bytes.size() - body_at;
        // Must precede subspan(), which does not check its range.
        if (size > left)
            return fail("truncated: the " + chunk_name(bytes, at) + " chunk needs " + std::to_string(size) + " bytes, " +
                        std::to_string(left) + " are left");
        const std::span<const uint8_t> body = bytes.subspan(body_at, size);
        if (tag_is(bytes, at, "fmt ")) {
            std::string error;
            format = read_format(body, error);
            if (!format) return fail(error);
        } else if (tag_is(bytes, at, "data")) {
            data = body;
        }
        // A 5-byte body at 20 ends at 25, so the next chunk starts at 26.
        at = body_at + size + (size & 1);  // chunks are padded to an even size
    }
    if (!format) return fail("no 'fmt ' chunk");
    if (!data) return fail("no 'data' chunk");

    // These checks also protect the arithmetic below: zero channels or bits would make frame_bytes
    // 0 and divide by it.
    if (format->code != format_pcm)
        return fail(format_description(format->code) + "; only uncompressed PCM (format 1) is played");
    if (format->channels != 1 && format->channels != 2)
        return fail(std::to_string(format->channels) + " channels; mono or stereo expected");
    if (format->bits_per_sample != 8 && format->bits_per_sample != 16)
        return fail(std::to_string(format->bits_per_sample) + " bits per sample; 8 or 16 expected");
    if (format->sample_rate_hz == 0 || format->sample_rate_hz > 384000)
        return fail("sample rate " + std::to_string(format->sample_rate_hz) + " Hz; 1 to 384000 expected");

    PcmSound sound;
    sound.channels = format->channels;
    sound.bits_per_sample = format->bits_per_sample;
    sound.sample_rate_hz = static_cast<int>(format->sample_rate_hz);
    const size_t frame_bytes = static_cast<size_t>(sound.bytes_per_frame());
    // With 4-byte frames, 1003 bytes give 250 frames, so 1000 bytes are kept.
    const size_t whole_frames_bytes = data->size() / frame_bytes * frame_bytes;  // a torn last frame is dropped
    sound.samples.assign(data->begin(), data->begin() + static_cast<std::ptrdiff_t>(whole_frames_bytes));
    // WAV samples are little-endian, while PcmSound promises native order.
    if constexpr (std::endian::native == std::endian::big) {
        if (sound.bits_per_sample == 16)
            for (size_t i = 0; i + 1 < sound.samples.size(); i += 2) std::swap(sound.samples[i], sound.samples[i + 1]);
    }
    return {std::move(sound), {}};
}

WavResult read_wav_file(const std::filesystem::path& file) {
    // With an error code, the file checks report trouble as false instead of throwing.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec))
        return fail(file.string() + ": " + (std::filesystem::exists(file, ec) ? "not a file" : "no such file"));
    std::ifstream in(file, std::ios::binary);
    if (!in) return fail(file.string() + ": cannot be read");
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Reaching the end of the file does not set bad(); a real read error does.
    if (in.bad()) return fail(file.string() + ": cannot be read");
    WavResult result = parse_wav(bytes);
    if (!result.sound) result.error = file.string() + ": " + result.error;
    return result;
}

}  // namespace st
