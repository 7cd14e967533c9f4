#pragma once
// Draws every canvas tree over the scene: images (colour, sprite, fill) and texts, in
// hierarchy order, canvases by their sort order.

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/mesh_data.hpp"
#include "common/ui_rect.hpp"
#include "platform/font_atlas.hpp"
#include "platform/gpu_resource_cache.hpp"
#include "platform/shader_program.hpp"

namespace skv {

class World;
class GameObject;
class Canvas;
class UiImage;
class UiText;

class UiRenderer {
  public:
    static constexpr const char* kRegularFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* kBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

    UiRenderer() = default;
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    bool init(std::string& error);
    void draw(const World& world, GpuResourceCache& cache, int width, int height);

    int last_quad_count() const { return quads_; }
    // Font atlases baked so far (one per weight and size step).
    int baked_font_count() const;
    // Draw calls of the last frame (one per run of quads with the same texture).
    int last_batch_count() const { return int(batches_.size()); }

  private:
    struct UiVertex {
        float x, y, u, v, r, g, b, a;
    };
    // A run of the frame's vertices drawn with one texture.
    struct Batch {
        GLuint texture;
        GLint first;
        GLsizei count;
    };
    struct Line {
        size_t begin, end, next;
        float width;
    };
    void draw_tree(const GameObject& o, float scale);
    void draw_image(const UiImage& img, const ScreenRect& r, Color tint);
    void draw_text(const UiText& t, const ScreenRect& r, float scale);
    Line next_line(std::string_view text, size_t pos, float max_width, const FontAtlas& f,
                   float k) const;
    FontAtlas* font(bool bold, float pixel_size);
    // Bakes the fonts of every text of the world, shown or not, when the texts or the window
    // size change: a popup that appears mid-race finds its font ready.
    void warm_fonts(const World& world);
    void use_texture(GLuint tex);
    void push(float x, float y, float u, float v, Color c);
    void rect_point(const ScreenRect& r, float fx, float fy, Color c);
    // Closes the open batch; draw_batches() uploads the frame's vertices once and draws.
    void end_batch();
    void draw_batches();

    // Textured quads (sprites, glyphs) and plain colour ones (the white texture's batches).
    ShaderProgram shader_, plain_shader_;
    GLint u_screen_ = -1, u_tex_ = -1, u_plain_screen_ = -1;
    GLuint white_ = 0;
    bool plain_in_use_ = false;
    GLuint vao_ = 0, vbo_ = 0;
    std::vector<UiVertex> verts_;
    std::vector<Batch> batches_;
    size_t batch_start_ = 0;
    GLuint texture_ = 0;
    GpuResourceCache* cache_ = nullptr;
    float screen_w_ = 0, screen_h_ = 0;
    int quads_ = 0;

    static constexpr std::array<float, 8> kFontSizes{14, 20, 28, 40, 56, 80, 112, 160};
    std::array<std::array<std::unique_ptr<FontAtlas>, kFontSizes.size()>, 2> fonts_;
    std::array<bool, 2> font_failed_{false, false};
    size_t warmed_texts_ = 0;
    int warmed_scene_ = -1;
    float warmed_w_ = 0, warmed_h_ = 0;

    struct CanvasEntry {
        const Canvas* canvas;
        size_t order;
    };
    std::vector<CanvasEntry> canvases_;
};

}  // namespace skv
