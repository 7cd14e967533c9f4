#pragma once
// The level selection's full-screen preview: fades the shown picture out, swaps in the
// picture of the level now selected and fades it in, one alpha step per frame.

#include <vector>

#include "common/component.hpp"
#include "common/mesh_data.hpp"

namespace skv {

class UiImage;

class level_screen_fade_inout : public Component {
  public:
    std::vector<TextureRef> sp;  // one preview per level
    int sp_num = 0;
    float change = 0.05f;
    // The faded picture; unset, the image on this object.
    Handle<UiImage> picture_image;

    // Shows picture 0 at once, fully opaque, and ends a fade under way.
    void show_ist_level_img();

    void on_start() override;
    void update() override;
    OpTable ops() const override;

  private:
    void show(int i);
    UiImage* picture() const;

    bool dec_alpha = true, inc_alpha = false;
    float r = 1, g = 1, b = 1, a = 1;
};

}  // namespace skv
