#pragma once
// A screen as read from a UI layout file: a canvas and a tree of named elements.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/math.hpp"
#include "common/mesh_data.hpp"
#include "common/ui_image.hpp"
#include "common/ui_rect.hpp"
#include "common/ui_text.hpp"

namespace skv {

// A text style of the file's [fonts] table.
struct UiFont {
    std::string name;
    float size = 32;
    bool bold = false;
};

struct UiImageSpec {
    Color color{1, 1, 1, 1};
    std::string sprite;  // a generated sprite's name; "" is a plain rectangle
    UiImage::Fill fill = UiImage::Fill::none;
    float fill_amount = 1;
    bool full_screen = false;
};

struct UiTextSpec {
    std::string string;
    float size = 32;
    bool bold = false;
    Color color{1, 1, 1, 1};
    UiText::Align align = UiText::Align::center;
};

struct UiButtonSpec {
    struct Target {
        std::string object;  // found by name when clicked: the built tree first, then the scene
        std::string operation;
    };
    std::vector<Target> on_click;
    bool interactable = true;
};

struct UiElement {
    std::string name;
    int parent = -1;  // index of an earlier element, -1 for the canvas
    int line = 0;     // in the layout file
    bool active = true;
    UiPlacement place;
    std::optional<UiPlacement> portrait;  // used on screens taller than wide
    std::optional<UiImageSpec> image;
    std::optional<UiTextSpec> text;
    std::optional<UiButtonSpec> button;
};

struct UiLayout {
    std::string path;
    std::string canvas_name = "Canvas";
    Vec2 reference_resolution{1280, 720};
    float match_width_or_height = 0.5f;
    int sort_order = 0;
    std::vector<UiElement> elements;  // parents before their children

    // The index of a named element, or -1.
    int find(std::string_view name) const {
        for (size_t i = 0; i < elements.size(); ++i)
            if (elements[i].name == name) return int(i);
        return -1;
    }
};

}  // namespace skv
