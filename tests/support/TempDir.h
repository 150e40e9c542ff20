// A private temporary folder for one test: made unique under the system's temporary folder, removed
// with everything in it when the TempDir goes, with helpers to write and read files in it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Files.h"

namespace hh::test {

class TempDir {
public:
    // A new folder named after `name` (or, when empty, the running test) and a random suffix.
    // Throws when no folder can be made, so the test fails at its set-up rather than writing elsewhere.
    explicit TempDir(std::string_view name = {});
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string str() const { return path_.string(); }
    // The path of `name` inside the folder (which need not exist yet).
    std::filesystem::path file(std::string_view name) const { return path_ / name; }
    // Writes `content` to `name` (making its folders), replacing what was there; returns its path.
    std::filesystem::path write(std::string_view name, std::string_view content) const;
    // The bytes of `name`, or nothing when it cannot be read.
    std::optional<std::string> read(std::string_view name) const;
    // Removes everything in the folder, keeping the folder itself.
    void clear() const;

private:
    std::optional<TempFolder> folder_;
    std::filesystem::path path_;
};

}  // namespace hh::test
