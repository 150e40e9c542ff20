// Writes sound to a WAV file (16-bit PCM), so clips can be listened to and measured outside the game.
#pragma once

#include <string>
#include <vector>

namespace hh {

class WavFile {
public:
    // `samples` interleaved by `channels`, nominally -1..1 (clipped). Returns false, with `error` set,
    // when the file cannot be written.
    static bool write(const std::string& path, const std::vector<float>& samples, int channels,
                      int sampleRate, std::string& error);
};

}  // namespace hh
