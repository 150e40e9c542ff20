// Feeds arbitrary bytes to the advertising network's settings reader (`--ads FILE`, ads.json): it
// must refuse them with a reason or read them, never crash or hang. Settings it reads hold what the
// network relies on (1 to 1000 outcomes a format, times from 0 to 3600 s) and, written out again,
// read back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "platform/services/AdNetwork.h"

using hh::AdFormat;
using hh::AdFormatSettings;
using hh::AdOutcome;
using hh::AdSettings;

namespace {
bool sane(double seconds) {
    return seconds >= 0 && seconds <= 3600;
}

nlohmann::json toJson(const AdFormatSettings& f) {
    nlohmann::json outcomes = nlohmann::json::array();
    for (AdOutcome o : f.outcomes)
        outcomes.push_back(o == AdOutcome::Fill ? "ok" : o == AdOutcome::NoFill ? "fail" : "error");
    return {{"outcomes", outcomes}, {"latency", f.latency}};
}

nlohmann::json toJson(AdSettings& s) {
    nlohmann::json j = {{"banner", toJson(s.forFormat(AdFormat::Banner))},
                        {"interstitial", toJson(s.forFormat(AdFormat::Interstitial))},
                        {"rewarded", toJson(s.forFormat(AdFormat::Rewarded))},
                        {"rewardAfter", s.rewardAfter},
                        {"interstitialCloseAfter", s.interstitialCloseAfter}};
    if (s.autoCloseAfter) j["autoCloseAfter"] = *s.autoCloseAfter;
    return j;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    std::optional<AdSettings> first = AdSettings::parse(text, error);
    if (!first) {
        if (error.empty()) std::abort();
        return 0;
    }
    for (AdFormat f : {AdFormat::Banner, AdFormat::Interstitial, AdFormat::Rewarded}) {
        const AdFormatSettings& s = first->forFormat(f);
        if (s.outcomes.empty() || s.outcomes.size() > 1000 || !sane(s.latency)) std::abort();
    }
    if (!sane(first->rewardAfter) || !sane(first->interstitialCloseAfter) ||
        (first->autoCloseAfter && !sane(*first->autoCloseAfter)))
        std::abort();
    const std::string written = toJson(*first).dump();
    std::optional<AdSettings> second = AdSettings::parse(written, error);
    if (!second || toJson(*second).dump() != written) std::abort();
    return 0;
}
