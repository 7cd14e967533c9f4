#pragma once
// Scenes in their registered order, each built by a function; names match without regard
// to case.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace skv {

class World;

class SceneRegistry {
  public:
    using Builder = std::function<void(World&)>;
    void add(std::string name, Builder build);
    // Index in the registered order, or -1.
    int index_of(std::string_view name) const;
    const std::string& name_at(int index) const { return scenes_.at(size_t(index)).name; }
    const Builder& builder_at(int index) const { return scenes_.at(size_t(index)).build; }
    int count() const { return int(scenes_.size()); }

  private:
    struct Entry {
        std::string name;
        Builder build;
    };
    std::vector<Entry> scenes_;
};

}  // namespace skv
