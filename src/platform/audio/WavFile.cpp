/*
 * Builds a complete WAV image in memory, a 44-byte header followed by the converted samples, and
 * then writes it to disk in one go. The put helpers append integers low byte first, as the format
 * requires, whatever the machine's own byte order.
 */
#include "platform/audio/WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>

namespace hh {
namespace {
void put16(std::string& b, uint16_t v) {
    b.push_back(static_cast<char>(v & 0xff));
    b.push_back(static_cast<char>(v >> 8));
}
void put32(std::string& b, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
}  // namespace

bool WavFile::write(const std::string& path, const std::vector<float>& samples, int channels, int sampleRate,
                    std::string& error) {
    if (channels <= 0 || sampleRate <= 0) {
        error = "bad channel count or sample rate";
        return false;
    }
    uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::string b;
    b.reserve(44 + dataBytes);
    b += "RIFF";
    // The RIFF size leaves out its own 8 bytes: 44 - 8 = 36, plus the data.
    put32(b, 36 + dataBytes);
    b += "WAVEfmt ";
    put32(b, 16);
    put16(b, 1);  // PCM
    put16(b, static_cast<uint16_t>(channels));
    put32(b, static_cast<uint32_t>(sampleRate));
    put32(b, static_cast<uint32_t>(sampleRate * channels * 2));
    put16(b, static_cast<uint16_t>(channels * 2));
    put16(b, 16);
    b += "data";
    put32(b, dataBytes);
    for (float s : samples) {
        // NaN and infinity become silence, since lround has no defined result for them.
        float c = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
        // Scaling by 32767 maps -1 and 1 symmetrically and cannot overflow int16_t.
        put16(b, static_cast<uint16_t>(static_cast<int16_t>(std::lround(c * 32767.0f))));
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    out.write(b.data(), static_cast<std::streamsize>(b.size()));
    if (!out) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace hh
