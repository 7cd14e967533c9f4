#pragma once
// A saved store that passes everything on to another and notes, for every key a run touches,
// the value the key held when the run first touched it: the saved values a replay starts from.

#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "common/saved_store.hpp"
#include "formats/replay_file.hpp"

namespace skv {

class ReplayStore : public SavedStore {
  public:
    explicit ReplayStore(SavedStore& inner) : inner_(inner) {}

    int32_t get_int(std::string_view key, int32_t fallback) const override;
    void set_int(std::string_view key, int32_t value) override;
    std::string get_string(std::string_view key, std::string_view fallback) const override;
    void set_string(std::string_view key, std::string_view value) override;
    void flush() override { inner_.flush(); }
    void end_frame() override { inner_.end_frame(); }
    void sync_frame() override { inner_.sync_frame(); }

    // The values the run found, sorted by key; keys it found empty are left out.
    std::vector<ReplayValue> found() const;

  private:
    using Value = std::variant<int32_t, std::string>;
    void note(std::string_view key) const;

    SavedStore& inner_;
    mutable std::map<std::string, std::optional<Value>, std::less<>> found_;
};

}  // namespace skv
