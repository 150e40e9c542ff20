// Feeds arbitrary bytes to the remote settings answer's reader: it must refuse them with a reason or
// read them, never crash or hang. An answer it reads, written out again as a document, reads back to
// the same settings, and the typed reads keep their promises (a float is finite, a whole number fits
// 32 bits or gives the default).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "platform/services/RemoteConfig.h"

using hh::ConfigResponse;

namespace {
nlohmann::json toJson(const ConfigResponse::Value& v) {
    if (const bool* b = std::get_if<bool>(&v)) return *b;
    if (const int64_t* n = std::get_if<int64_t>(&v)) return *n;
    if (const double* d = std::get_if<double>(&v)) return *d;
    if (const std::string* s = std::get_if<std::string>(&v)) return *s;
    return nullptr;
}

bool same(const ConfigResponse::Value& a, const ConfigResponse::Value& b) {
    const double* x = std::get_if<double>(&a);
    const double* y = std::get_if<double>(&b);
    // A number beyond a double reads as an infinity, which JSON writes as null.
    if (x && !std::isfinite(*x)) return std::holds_alternative<std::monostate>(b);
    if (x && y) return *x == *y || (std::isnan(*x) && std::isnan(*y));
    return a == b;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    std::optional<ConfigResponse> first = ConfigResponse::parse(text, error);
    if (!first) {
        if (error.empty()) std::abort();
        return 0;
    }
    nlohmann::json doc;
    doc["assignmentId"] = first->assignmentId;
    doc["settings"] = nlohmann::json::object();
    for (const auto& entry : first->settings)
        doc["settings"][entry.first] = toJson(entry.second);
    std::optional<ConfigResponse> second =
        ConfigResponse::parse(doc.dump(-1, ' ', false, nlohmann::json::error_handler_t::strict), error);
    if (!second || second->assignmentId != first->assignmentId ||
        second->settings.size() != first->settings.size())
        std::abort();
    for (const auto& entry : first->settings) {
        auto it = second->settings.find(entry.first);
        if (it == second->settings.end() || !same(entry.second, it->second)) std::abort();
        if (!std::isfinite(first->getFloat(entry.first, 0))) std::abort();
        if (const int64_t* n = std::get_if<int64_t>(&entry.second))
            if ((*n > INT32_MAX || *n < INT32_MIN) && first->getInt(entry.first, 7) != 7) std::abort();
    }
    return 0;
}
