#pragma once
// Builds engine UI objects (canvas, rectangles, images, texts, buttons) from a UI layout.

#include <string>
#include <string_view>
#include <vector>

#include "common/game_object.hpp"
#include "formats/ui_layout.hpp"

namespace skv {

class World;

// The objects of one built layout, found by their element names while game code binds them.
class UiTree {
  public:
    UiTree(World& world, const UiLayout& layout) : world_(&world), layout_(&layout) {}

    GameObject* root() const { return root_; }
    // The object of a named element (or of the canvas), or null.
    GameObject* object(std::string_view name) const;
    // The same, logging once when the layout lacks it.
    GameObject* require(std::string_view name);
    // A component of a named element, logging once when the layout lacks either.
    template <class T>
    T* require(std::string_view name) {
        GameObject* o = require(name);
        T* c = o ? o->get_component<T>() : nullptr;
        if (o && !c) missing(name, " with the right kind (image, text or button)");
        return c;
    }
    // Names the binding asked for that the layout lacks.
    const std::vector<std::string>& missing() const { return missing_; }

  private:
    friend class UiBuilder;
    void missing(std::string_view name, std::string_view what);

    World* world_;
    const UiLayout* layout_;
    GameObject* root_ = nullptr;
    std::vector<GameObject*> objects_;  // one per element of the layout
    std::vector<std::string> missing_;
};

class UiBuilder {
  public:
    // Builds the layout's canvas and elements under `parent` (the scene's root when null).
    static UiTree build(World& world, const UiLayout& layout, GameObject* parent = nullptr);
};

}  // namespace skv
