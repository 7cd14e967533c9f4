/*
 * Turns a layout into world objects in two passes: the first creates the elements with their
 * rectangles, images and texts, the second adds the buttons, which may point at elements further
 * on. The returned tree finds objects by name through the layout, whose elements share their
 * indices with the tree's object list. The tree keeps a pointer to the layout, so the layout has
 * to outlive the lookups.
 */
#include "scenes/ui_builder.hpp"

#include "art/ui_sprites.hpp"
#include "common/canvas.hpp"
#include "common/ui_button.hpp"
#include "common/world.hpp"

namespace skv {

// The canvas name is tried first and so hides an element of the same name. The size check covers a
// tree whose objects are not built yet.
GameObject* UiTree::object(std::string_view name) const {
    if (name == layout_->canvas_name) return root_;
    int i = layout_->find(name);
    return i >= 0 && size_t(i) < objects_.size() ? objects_[size_t(i)] : nullptr;
}

GameObject* UiTree::require(std::string_view name) {
    GameObject* o = object(name);
    if (!o) missing(name, "");
    return o;
}

void UiTree::missing(std::string_view name, std::string_view what) {
    // One report per name: a later miss on the same name stays silent, even if this time the
    // component is lacking rather than the object.
    for (const std::string& m : missing_)
        if (m == name) return;
    missing_.emplace_back(name);
    world_->log().error(layout_->path + ": expected an element '" + std::string(name) + "'" +
                        std::string(what) + "; the screen is built without it");
}

UiTree UiBuilder::build(World& world, const UiLayout& layout, GameObject* parent) {
    UiTree tree(world, layout);
    GameObject& root = world.create_object(layout.canvas_name, parent);
    Canvas& cv = root.add_component<Canvas>();
    cv.reference_resolution = layout.reference_resolution;
    cv.match_width_or_height = layout.match_width_or_height;
    cv.sort_order = layout.sort_order;
    UiRect& all = root.add_component<UiRect>();
    all.anchor_min = {0, 0};
    all.anchor_max = {1, 1};
    all.size = {0, 0};
    tree.root_ = &root;

    UiSprites& sprites = world.statics<UiSprites>();
    tree.objects_.reserve(layout.elements.size());
    for (const UiElement& e : layout.elements) {
        // The parent is read from the objects made so far, so the layout must list a parent before
        // its children; a negative index means the canvas.
        GameObject* up = e.parent >= 0 ? tree.objects_[size_t(e.parent)] : &root;
        GameObject& o = world.create_object(e.name, up);
        UiRect& r = o.add_component<UiRect>();
        r.place(e.place);
        r.portrait = e.portrait;
        if (e.image) {
            UiImage& img = o.add_component<UiImage>();
            img.color = e.image->color;
            if (!e.image->sprite.empty()) img.sprite = sprites.get(e.image->sprite);
            img.fill = e.image->fill;
            img.fill_amount = e.image->fill_amount;
            img.full_screen = e.image->full_screen;
        }
        if (e.text) {
            UiText& t = o.add_component<UiText>();
            t.text = e.text->string;
            t.font_size = e.text->size;
            t.bold = e.text->bold;
            t.color = e.text->color;
            t.align = e.text->align;
        }
        tree.objects_.push_back(&o);
    }
    // Buttons last, so that a target may be any element of the tree; other targets are
    // looked up in the scene at each click.
    for (size_t i = 0; i < layout.elements.size(); ++i) {
        const UiElement& e = layout.elements[i];
        GameObject& o = *tree.objects_[i];
        if (e.button) {
            UiButton& b = o.add_component<UiButton>();
            b.interactable = e.button->interactable;
            for (const UiButtonSpec::Target& t : e.button->on_click) {
                if (GameObject* target = tree.object(t.object))
                    b.add_target(*target, t.operation);
                else
                    b.add_target(t.object, t.operation);
            }
        }
        // Comes after the element's button, so the object has its components before it is switched
        // off.
        if (!e.active) o.set_active(false);
    }
    return tree;
}

}  // namespace skv
