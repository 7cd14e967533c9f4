/*
 * Draws the world's canvases over the frame as coloured, textured triangles in screen pixels, with
 * y pointing up. init() must succeed first; draw() then bakes fonts, sorts the root canvases and
 * walks their object trees, where draw_image() and draw_text() append vertices to one shared list.
 * use_texture() and end_batch() cut that list into runs of one texture, and draw_batches() uploads
 * it once and draws the runs in order. Since there is no depth test, the order of the walk alone
 * decides what covers what.
 */
#include "platform/ui_renderer.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "common/canvas.hpp"
#include "common/game_object.hpp"
#include "common/ui_button.hpp"
#include "common/ui_image.hpp"
#include "common/ui_text.hpp"
#include "common/world.hpp"

namespace skv {

namespace {

// Maps pixels to clip space: on an 800 x 600 screen (400, 300) lands on (0, 0), and pixel (0, 0)
// on (-1, -1), the bottom left corner.
const char* kUiVs = R"(
layout(location = 0) in vec2 a_pos;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform vec2 u_screen;
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = vec4(a_pos / u_screen * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* kUiFs = R"(
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_tex;
out vec4 o_color;
void main() { o_color = v_color * texture(u_tex, v_uv); }
)";

// Plain colour (panels, bars, the tint): no texel to fetch.
const char* kUiPlainFs = R"(
in vec4 v_color;
out vec4 o_color;
void main() { o_color = v_color; }
)";

// Decodes one UTF-8 code point at `i` and moves past it; malformed bytes read as '?'.
uint32_t next_codepoint(std::string_view s, size_t& i) {
    // The caller must make sure that i < s.size(). At least one byte is consumed per call, so
    // loops over a text end even on malformed input.
    unsigned char c = static_cast<unsigned char>(s[i++]);
    if (c < 0x80) return c;
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
    if (extra < 0) return '?';
    // The mask keeps the lead byte's payload bits: 0x1F, 0x0F or 0x07 for one, two or three
    // further bytes. For C3 A9 that gives 3, then 3 << 6 | 0x29 = 0xE9.
    uint32_t cp = c & (0x3Fu >> extra);
    for (int k = 0; k < extra; ++k) {
        // The byte that breaks the sequence is not consumed, so the next call decodes it on its
        // own and a good character after a cut-off one survives.
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return '?';
        cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3Fu);
    }
    return cp;
}

// Tells nothing about inactive objects; draw() and draw_tree() test for those themselves.
bool live(const Component& c) {
    return c.enabled() && !c.game_object().destroyed();
}

Color times(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

}  // namespace

UiRenderer::~UiRenderer() {
    // The GL context that init() ran in must still be current here.
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

bool UiRenderer::init(std::string& error) {
    if (!shader_.build(kUiVs, kUiFs, error)) return false;
    if (!plain_shader_.build(kUiVs, kUiPlainFs, error)) return false;
    u_screen_ = shader_.uniform("u_screen");
    u_tex_ = shader_.uniform("u_tex");
    u_plain_screen_ = plain_shader_.uniform("u_screen");
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // The offsets 0, 8 and 16 below must match the order in which push() fills a UiVertex: two
    // floats of position, two of texture coordinates, four of colour. The vertex array records the
    // buffer bound at each glVertexAttribPointer call, so vbo_ has to be bound before them.
    const GLsizei stride = sizeof(UiVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(8));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(16));
    glBindVertexArray(0);
    verts_.reserve(24 * 1024);
    batches_.reserve(256);
    canvases_.reserve(16);
    return true;
}

FontAtlas* UiRenderer::font(bool bold, float pixel_size) {
    int b = bold ? 1 : 0;
    // One failed load turns off the whole weight, at every size, so that a missing font is neither
    // loaded nor reported again on each frame.
    if (font_failed_[size_t(b)]) return nullptr;
    // Takes the first baked size that is at least 95% of the wanted one, else the last. For 20
    // pixels a size of 19 will do, being enlarged only slightly. This relies on kFontSizes rising.
    size_t i = 0;
    while (i + 1 < kFontSizes.size() && kFontSizes[i] < pixel_size * 0.95f) ++i;
    auto& slot = fonts_[size_t(b)][i];
    if (!slot) {
        auto f = std::make_unique<FontAtlas>();
        std::string error;
        if (!f->load(bold ? kBoldFont : kRegularFont, kFontSizes[i], error)) {
            std::fprintf(stderr, "skarvello: text is not drawn: %s\n", error.c_str());
            font_failed_[size_t(b)] = true;
            return nullptr;
        }
        slot = std::move(f);
    }
    return slot.get();
}

int UiRenderer::baked_font_count() const {
    int n = 0;
    for (const auto& weight : fonts_)
        for (const auto& f : weight) n += f ? 1 : 0;
    return n;
}

void UiRenderer::warm_fonts(const World& world) {
    size_t texts = 0;
    for (const UiText* t : world.all_of<UiText>()) texts += t ? 1 : 0;
    // Scans the texts again only when their number, the scene or the screen size changes. A
    // changed font_size alone goes unnoticed here, and draw_text() then bakes the size on first
    // use.
    if (texts == warmed_texts_ && world.scene_index() == warmed_scene_ && screen_w_ == warmed_w_ &&
        screen_h_ == warmed_h_)
        return;
    warmed_texts_ = texts;
    warmed_scene_ = world.scene_index();
    warmed_w_ = screen_w_;
    warmed_h_ = screen_h_;
    const Vec2 screen{screen_w_, screen_h_};
    for (const UiText* t : world.all_of<UiText>()) {
        // Inactive texts are warmed as well, so that a panel opened later does not stall on baking
        // its font.
        if (t->game_object().destroyed()) continue;
        // The nearest canvas up the hierarchy sets the scale, as when the text is drawn.
        float scale = 1;
        for (const GameObject* o = &t->game_object(); o; o = o->parent())
            if (const Canvas* c = o->get_of_kind<Canvas>()) {
                scale = c->scale_factor(screen);
                break;
            }
        const float px = t->font_size * scale;
        if (px >= 1) font(t->bold, px);
    }
}

void UiRenderer::draw(const World& world, GpuResourceCache& cache, int width, int height) {
    cache_ = &cache;
    quads_ = 0;
    batches_.clear();
    // The size has to be stored before warm_fonts(), which scales the texts by it and compares it
    // with the last scan's.
    screen_w_ = float(width);
    screen_h_ = float(height);
    warm_fonts(world);
    // Root canvases (no canvas above them), steady in creation order within a sort order.
    canvases_.clear();
    size_t n = 0;
    for (const Canvas* cv : world.all_of<Canvas>()) {
        if (!live(*cv) || !cv->game_object().active_in_hierarchy()) continue;
        // A nested canvas is reached by the tree walk of the canvas above it; listing it here too
        // would draw it twice.
        bool nested = false;
        for (const GameObject* p = cv->game_object().parent(); p && !nested; p = p->parent())
            nested = p->get_of_kind<Canvas>() != nullptr;
        if (!nested) canvases_.push_back({cv, n++});
    }
    if (canvases_.empty()) return;
    // std::sort may reorder equal elements, so the collecting number breaks ties. Lower sort
    // orders are drawn first and end up underneath.
    std::sort(canvases_.begin(), canvases_.end(), [](const CanvasEntry& a, const CanvasEntry& b) {
        return a.canvas->sort_order != b.canvas->sort_order
                   ? a.canvas->sort_order < b.canvas->sort_order
                   : a.order < b.order;
    });

    // The quads of all canvases first (fonts and sprites are uploaded as they are met), then
    // one upload and a draw per run of one texture.
    white_ = cache.white_texture();
    texture_ = 0;
    verts_.clear();
    batch_start_ = 0;
    for (const CanvasEntry& e : canvases_)
        draw_tree(e.canvas->game_object(), e.canvas->scale_factor({screen_w_, screen_h_}));
    // Runs are otherwise closed only when the texture changes, so without this call the last one
    // would never be drawn.
    end_batch();
    if (batches_.empty()) return;

    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // The alpha channel has its own factors so that it gathers coverage: a source alpha of 0.5
    // over 1 stays 0.5 + 0.5 = 1, where GL_SRC_ALPHA would leave 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(vao_);
    // The vertex array does not hold the GL_ARRAY_BUFFER binding, and the upload in draw_batches()
    // needs it.
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    draw_batches();
    glBindVertexArray(0);
    // Depth test and face culling stay off; whatever draws next has to enable them itself if it
    // needs them.
    glDisable(GL_BLEND);
}

void UiRenderer::draw_tree(const GameObject& o, float scale) {
    // Returning here leaves out the whole subtree, whereas a component that is not live is skipped
    // alone and the children are still walked.
    if (!o.active_self() || o.destroyed()) return;
    const Vec2 screen{screen_w_, screen_h_};
    const UiRect* rect = o.get_of_kind<UiRect>();
    for (const auto& comp : o.components()) {
        const Component* c = comp.get();
        if (!live(*c)) continue;
        // `scale` is this call's own copy: a nested canvas changes it for the components after it
        // and for its children, not for its siblings.
        if (c->kind() == ComponentKind::canvas)
            scale = static_cast<const Canvas*>(c)->scale_factor(screen);
        if (c->kind() == ComponentKind::ui_image) {
            const auto* img = static_cast<const UiImage*>(c);
            // An image with neither full_screen nor a rectangle gets an empty one and is dropped
            // by the size test below.
            ScreenRect r = img->full_screen ? ScreenRect{0, 0, screen_w_, screen_h_}
                           : rect           ? rect->screen_rect(screen)
                                            : ScreenRect{};
            if (r.w <= 0 || r.h <= 0) continue;
            // A button tints its own image: darker while held, faded while not interactable.
            Color tint{1, 1, 1, 1};
            if (const UiButton* b = o.get_of_kind<UiButton>(); b && live(*b)) {
                if (!b->interactable)
                    tint = {0.78f, 0.78f, 0.78f, 0.5f};
                else if (b->pressed())
                    tint = {0.78f, 0.78f, 0.78f, 1};
            }
            draw_image(*img, r, tint);
        } else if (c->kind() == ComponentKind::ui_text) {
            const auto* txt = static_cast<const UiText*>(c);
            if (rect && !txt->text.empty()) draw_text(*txt, rect->screen_rect(screen), scale);
        }
    }
    // Children come after their parent's own components and so lie on top of them.
    for (const GameObject* ch : o.children()) draw_tree(*ch, scale);
}

// Each batch keeps the texture it was built for, so that a font or sprite uploaded in the
// middle of the frame cannot change what earlier quads sample.
void UiRenderer::use_texture(GLuint tex) {
    if (tex == texture_) return;
    // The run must be closed before texture_ changes, because end_batch() stores the current
    // texture_ with it.
    end_batch();
    texture_ = tex;
}

void UiRenderer::end_batch() {
    const size_t end = verts_.size();
    // Empty runs are dropped, such as the one before the frame's first texture.
    if (end > batch_start_)
        batches_.push_back({texture_, GLint(batch_start_), GLsizei(end - batch_start_)});
    batch_start_ = end;
}

void UiRenderer::push(float x, float y, float u, float v, Color c) {
    verts_.push_back({x, y, u, v, c.r, c.g, c.b, c.a});
}

// A point of a rectangle by fractions across and up; v = 0 is the sprite's top row.
void UiRenderer::rect_point(const ScreenRect& r, float fx, float fy, Color c) {
    push(r.x + fx * r.w, r.y + fy * r.h, fx, 1 - fy, c);
}

void UiRenderer::draw_image(const UiImage& img, const ScreenRect& r, Color tint) {
    Color c = times(img.color, tint);
    if (c.a <= 0) return;
    // An image without a sprite uses the white texture, which draw_batches() recognises and draws
    // with the plain shader.
    use_texture(img.sprite ? cache_->texture(img.sprite) : cache_->white_texture());
    float amount = img.fill == UiImage::Fill::none ? 1.0f : clamp01(img.fill_amount);
    if (!(amount > 0)) return;
    // Texture coordinates follow the same fractions as the corners, so a partial fill crops the
    // sprite instead of squeezing it: 0.25 across a 200 pixel image draws 50 pixels showing the
    // sprite's left quarter.
    auto quad = [&](float fx0, float fy0, float fx1, float fy1) {
        rect_point(r, fx0, fy0, c);
        rect_point(r, fx1, fy0, c);
        rect_point(r, fx1, fy1, c);
        rect_point(r, fx0, fy0, c);
        rect_point(r, fx1, fy1, c);
        rect_point(r, fx0, fy1, c);
        ++quads_;
    };
    switch (img.fill) {
        case UiImage::Fill::none:
            quad(0, 0, 1, 1);
            break;
        case UiImage::Fill::horizontal:
            quad(0, 0, amount, 1);
            break;  // from the left
        case UiImage::Fill::vertical:
            quad(0, 0, 1, amount);
            break;  // from the bottom
        case UiImage::Fill::radial: {
            // Clockwise from the top, as a fan from the centre to the rectangle's edge.
            auto edge = [&](float deg, float& fx, float& fy) {
                float a = deg * kDeg2Rad;
                float dx = std::sin(a), dy = std::cos(a);
                // Stretches the direction until its longer part reaches the border. At 45 degrees
                // both parts become 1, giving the corner (1, 1); at 90 degrees the point is (1,
                // 0.5). The angles are measured in fractions of the rectangle, so 45 degrees is a
                // corner whatever its proportions.
                float t = 1.0f / std::max(std::fabs(dx), std::fabs(dy));
                fx = 0.5f + dx * t * 0.5f;
                fy = 0.5f + dy * t * 0.5f;
            };
            float end = amount * 360;
            float prev = 0, px = 0, py = 0;
            edge(0, px, py);
            // The fan needs a point at each corner it passes, or a triangle would cut the corner
            // off. An amount of 0.25 ends at 90 degrees and gives two triangles, 0 to 45 and 45 to
            // 90.
            const float stops[] = {45, 135, 225, 315, 360};
            for (float s : stops) {
                float to = std::min(s, end);
                if (to <= prev) continue;
                float nx, ny;
                edge(to, nx, ny);
                rect_point(r, 0.5f, 0.5f, c);
                rect_point(r, px, py, c);
                rect_point(r, nx, ny, c);
                ++quads_;
                prev = to;
                px = nx;
                py = ny;
                if (to >= end) break;
            }
            break;
        }
    }
}

UiRenderer::Line UiRenderer::next_line(std::string_view text, size_t pos, float max_width,
                                       const FontAtlas& f, float k) const {
    // Greedy wrap at spaces; a word longer than the line stays whole.
    float w = 0;
    size_t i = pos;
    // Remembers the last space: where the line would end, where the next would begin and the width
    // up to it. With letters 20 wide, a space 10 and a limit of 100, the second b of "aaa bbb"
    // would reach 110, so the line ends at 3 with width 60 and the next begins at 4.
    size_t break_end = std::string_view::npos, break_next = 0;
    float break_width = 0;
    while (i < text.size()) {
        size_t at = i;
        uint32_t cp = next_codepoint(text, i);
        if (cp == '\n') return {pos, at, i, w};
        if (cp == '\r') continue;
        float adv = f.glyph(cp).advance * k;
        // A space never causes a wrap itself, so spaces may run past the limit.
        if (cp == ' ') {
            break_end = at;
            break_width = w;
            break_next = i;
        } else if (w + adv > max_width && break_end != std::string_view::npos) {
            return {pos, break_end, break_next, break_width};
        }
        w += adv;
    }
    return {pos, text.size(), text.size(), w};
}

void UiRenderer::draw_text(const UiText& t, const ScreenRect& r, float scale) {
    float px = t.font_size * scale;
    // The negated test also stops a NaN size.
    if (!(px >= 1) || t.color.a <= 0) return;
    FontAtlas* f = font(t.bold, px);
    if (!f) return;
    const float k = px / f->pixel_height();
    const std::string_view text = t.text;
    // Slack so that a line that fits exactly does not wrap on rounding.
    const float max_w = std::max(r.w, 1.0f) + 0.5f;
    // Lines are counted first because centring needs the height of the whole block. Both passes
    // must give next_line() the same width and scale, or they would break the text differently.
    int lines = 0;
    for (size_t pos = 0; pos <= text.size();) {
        Line l = next_line(text, pos, max_w, *f, k);
        ++lines;
        // A newline at the very end opens no further line: "Go\n" counts as one.
        if (l.next >= text.size()) break;
        pos = l.next;
    }
    const float line_h = f->line_height() * k;
    // In a rectangle at y = 100 and 60 high, two lines of 20 make a block of 40 with its top at
    // 150; an ascent of 15 puts the baselines at 135 and 115.
    const float block = float(lines) * line_h;
    // Centred vertically; the first baseline one ascent below the block's top.
    float baseline = std::round(r.y + r.h * 0.5f + block * 0.5f - f->ascent() * k);
    use_texture(f->texture());
    for (size_t pos = 0; pos <= text.size();) {
        Line l = next_line(text, pos, max_w, *f, k);
        float x = t.align == UiText::Align::left    ? r.x
                  : t.align == UiText::Align::right ? r.x + r.w - l.width
                                                    : r.x + (r.w - l.width) * 0.5f;
        x = std::round(x);
        for (size_t i = l.begin; i < l.end;) {
            uint32_t cp = next_codepoint(text, i);
            // next_line() gives a carriage return no width, so it must not move x here either, or
            // aligned lines would shift.
            if (cp == '\r') continue;
            const FontAtlas::Glyph& g = f->glyph(cp);
            // A glyph without an area, as a space may be, adds no vertices but still advances x.
            if (g.x1 > g.x0) {
                float x0 = x + g.x0 * k, x1 = x + g.x1 * k;
                float y0 = baseline + g.y0 * k, y1 = baseline + g.y1 * k;
                push(x0, y0, g.u0, g.v0, t.color);
                push(x1, y0, g.u1, g.v0, t.color);
                push(x1, y1, g.u1, g.v1, t.color);
                push(x0, y0, g.u0, g.v0, t.color);
                push(x1, y1, g.u1, g.v1, t.color);
                push(x0, y1, g.u0, g.v1, t.color);
                ++quads_;
            }
            x += g.advance * k;
        }
        baseline -= line_h;
        if (l.next >= text.size()) break;
        pos = l.next;
    }
}

void UiRenderer::draw_batches() {
    // Fresh storage of the frame's own size: the driver need not wait for the last frame's
    // draws, and a small block is reused by its allocator instead of mapped anew.
    const size_t bytes = verts_.size() * sizeof(UiVertex);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(bytes), verts_.data(), GL_STREAM_DRAW);
    // Uniforms stay with their program when another is used, so setting them once per program and
    // frame is enough. Index 1 is the plain shader.
    bool uniforms_set[2] = {false, false};
    plain_in_use_ = false;
    bool any_program = false;
    GLuint bound = 0;
    for (const Batch& b : batches_) {
        // Multiplying by white changes nothing, so these runs look the same without the texture
        // fetch.
        const bool plain = b.texture == white_;
        // any_program forces the first use() call; plain_in_use_ starts false and would otherwise
        // pass for a textured shader already in use.
        if (!any_program || plain != plain_in_use_) {
            (plain ? plain_shader_ : shader_).use();
            plain_in_use_ = plain;
            any_program = true;
            if (!uniforms_set[plain ? 1 : 0]) {
                if (plain) {
                    glUniform2f(u_plain_screen_, screen_w_, screen_h_);
                } else {
                    glUniform2f(u_screen_, screen_w_, screen_h_);
                    glUniform1i(u_tex_, 0);
                }
                uniforms_set[plain ? 1 : 0] = true;
            }
        }
        // A plain run leaves the binding alone, so text on both sides of a panel binds its atlas
        // once.
        if (!plain && b.texture != bound) {
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, b.texture);
            bound = b.texture;
        }
        glDrawArrays(GL_TRIANGLES, b.first, b.count);
    }
}

}  // namespace skv
