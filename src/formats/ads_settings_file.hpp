#pragma once
// Reads the house ad network's settings (ads.toml): load time, fill and failure rates, how long
// full-screen ads last, and the named boolean, float and string settings.
//
// A file that cannot be used is refused with its path, the line, the field and what was
// expected; the caller keeps the defaults. The loader never throws.

#include <cstdint>
#include <string>
#include <string_view>

#include "common/ad_provider.hpp"

namespace skv {

struct AdsSettings {
    float load_seconds = 1.5f;
    float fill_rate = 1;
    float failure_rate = 0;
    float interstitial_close_seconds = 3;
    float rewarded_seconds = 10;
    uint64_t seed = 7;
    AdRemoteValues named;
};

struct AdsSettingsLoad {
    AdsSettings settings;
    std::string error;  // set on failure
    bool ok() const { return error.empty(); }
};

class AdsSettingsFile {
  public:
    static constexpr size_t kMaxFileBytes = 64 * 1024;
    static constexpr size_t kMaxNamed = 256;
    static constexpr const char* file_name = "ads.toml";

    // The keys of the file over `base`; a list of named settings replaces the base's list.
    static AdsSettingsLoad load(const std::string& path, const AdsSettings& base = {});
    static AdsSettingsLoad parse(std::string_view text, const std::string& path,
                                 const AdsSettings& base = {});
    // The content's settings, then the data directory's file over them when there is one
    // (data_dir may be empty). Problems go to `problems`, and the settings read before stay.
    static AdsSettings load_layered(const std::string& content_dir, const std::string& data_dir,
                                    std::string& problems);
};

}  // namespace skv
