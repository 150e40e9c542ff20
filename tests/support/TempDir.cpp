/*
 * Creates the test's folder once, in the constructor, and does all file work through the path
 * taken from it. The TempFolder in folder_ owns the folder, so writing, reading and clearing are
 * valid only while the TempDir lives.
 */
#include "TempDir.h"

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace hh::test {

namespace {

// The running test's name as a file-name part: a parameterised test's '/' and other odd characters
// become '-'.
std::string testName() {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    if (!info) return "test";
    std::string name = std::string(info->test_suite_name()) + "-" + info->name();
    // isalnum is undefined for a negative char, hence the cast. A test "Case/0" of suite "Roads"
    // gives "Roads-Case-0".
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') c = '-';
    return name;
}

}  // namespace

TempDir::TempDir(std::string_view name) {
    std::string why;
    const std::string prefix = "hillhaul-" + (name.empty() ? testName() : std::string(name)) + "-";
    folder_ = TempFolder::make(prefix, why);
    if (!folder_) throw std::runtime_error("no temporary folder for the test: " + why);
    path_ = folder_->path();
}

std::filesystem::path TempDir::write(std::string_view name, std::string_view content) const {
    const std::filesystem::path p = file(name);
    std::filesystem::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    if (!out) throw std::runtime_error("cannot write " + p.string());
    return p;
}

std::optional<std::string> TempDir::read(std::string_view name) const {
    std::ifstream in(file(name), std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream s;
    // Streaming an empty file sets the fail bit on s, not on in, so an empty file still reads as
    // "" and not as nothing.
    s << in.rdbuf();
    return s.str();
}

void TempDir::clear() const {
    // Only the top level is walked; remove_all takes each subfolder whole.
    for (const auto& entry : std::filesystem::directory_iterator(path_))
        std::filesystem::remove_all(entry.path());
}

}  // namespace hh::test
