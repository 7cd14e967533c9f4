#include "platform/scene_renderer.hpp"

#include <algorithm>

#include "common/camera.hpp"
#include "common/light.hpp"
#include "common/mesh_renderer.hpp"
#include "common/world.hpp"

namespace skv {

namespace {

// Fragment shaders compute in full precision (which ES wants said).
const char* kFragmentHead = "precision highp float;\n";

// The sky's colour along a view direction: the gradient the sky is drawn with above the
// horizon, going over to the fog colour (which the picture is cleared to) below it. Far meshes
// fade into it, so that they melt into the sky behind them.
const char* kSkyColour = R"(
uniform vec3 u_sky_top;
uniform vec3 u_sky_horizon;
uniform vec3 u_fog_color;
vec3 sky_colour(vec3 dir) {
    float e = dir.y;
    return e >= 0.0 ? mix(u_sky_horizon, u_sky_top, sqrt(clamp(e, 0.0, 1.0)))
                    : mix(u_sky_horizon, u_fog_color, clamp(-e * 6.0, 0.0, 1.0));
}
)";

// Light per vertex (low-poly shapes): the sky's light from above and below (a hemisphere) and
// the sun's, kept apart so that the fragments can shadow the sun's alone. Per fragment: fog by
// the depth in front of the camera, which interpolates exactly across large triangles; with
// SHADOWED the sun's shadow from the shadow map (a filtered lookup), with GLOSSY the sun's
// highlight. Built three ways for the surface: plain colour, where the colour is lit per vertex
// and no fragment fetches a texel; CHECKER, where a two-colour checker is worked out from the
// texture coordinates; and TEXTURED, for every other texture. A software rasteriser runs both
// sides of a branch, so what a mesh does not need is left out of its program altogether.
const char* kMeshVs = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
uniform mat4 u_model;
uniform mat3 u_normal;
uniform mat4 u_view_proj;
uniform int u_unlit;
uniform vec4 u_color;
uniform vec3 u_light_dir;
uniform vec3 u_light_color;
uniform vec3 u_ambient;
uniform vec3 u_ground;
uniform vec3 u_camera;
out vec3 v_sky;
out vec3 v_sun;
out vec3 v_eye;
#ifdef SHADOWED
uniform mat4 u_shadow_matrix;
uniform float u_shadow_offset;  // world units along the normal before the lookup
out vec3 v_shadow;
#endif
#ifdef GLOSSY
out vec3 v_normal;
#endif
#if defined(TEXTURED) || defined(CHECKER)
out vec2 v_uv;
#endif
void main() {
    vec4 w = u_model * vec4(a_position, 1.0);
    vec3 n = normalize(u_normal * a_normal);
    if (u_unlit != 0) {
        v_sky = vec3(1.0);
        v_sun = vec3(0.0);
    } else {
        v_sky = mix(u_ground, u_ambient, 0.5 + 0.5 * n.y);
        v_sun = u_light_color * max(dot(n, -u_light_dir), 0.0);
    }
#if defined(TEXTURED) || defined(CHECKER)
    v_uv = a_uv;
#else
    v_sky *= u_color.rgb;
    v_sun *= u_color.rgb;
#endif
    v_eye = w.xyz - u_camera;
#ifdef SHADOWED
    v_shadow = (u_shadow_matrix * vec4(w.xyz + n * u_shadow_offset, 1.0)).xyz;
#endif
#ifdef GLOSSY
    v_normal = n;
#endif
    gl_Position = u_view_proj * w;
}
)";

const char* kMeshFs = R"(
in vec3 v_sky;
in vec3 v_sun;
in vec3 v_eye;
uniform vec4 u_color;
uniform vec3 u_forward;
uniform vec2 u_fog_range;  // start, 1 / (end - start)
out vec4 o_color;
#ifdef TEXTURED
in vec2 v_uv;
uniform sampler2D u_tex;
#endif
#ifdef CHECKER
in vec2 v_uv;
uniform vec2 u_cells;              // cells across and down one repeat
uniform vec2 u_texel;              // one texel of the texture, in cells
uniform vec4 u_check_a, u_check_b; // the two colours, times the material's
#endif
#ifdef SHADOWED
in vec3 v_shadow;
uniform highp sampler2DShadow u_shadow_map;
// 1 in the sun, 0 in shadow: one lookup whose filter blends the comparisons of four texels (a
// software rasteriser pays for every lookup). Towards the map's edges the shadows fade out.
float sunlight() {
    vec2 edge = min(v_shadow.xy, vec2(1.0) - v_shadow.xy);
    float fade = clamp(min(edge.x, edge.y) * 16.0, 0.0, 1.0);
    float lit = texture(u_shadow_map, vec3(v_shadow.xy, min(v_shadow.z, 1.0)));
    return mix(1.0, lit, fade);
}
#endif
#ifdef GLOSSY
in vec3 v_normal;
uniform vec3 u_light_dir;
uniform vec3 u_light_color;
uniform vec2 u_shine;  // the highlight's strength and exponent
#endif
void main() {
#ifdef SHADOWED
    float sun = sunlight();
#else
    float sun = 1.0;
#endif
    vec3 light = v_sky + v_sun * sun;
#ifdef TEXTURED
    vec4 base = u_color * texture(u_tex, v_uv);
    vec3 c = base.rgb * light;
    float alpha = base.a;
#elif defined(CHECKER)
    // The checker averaged over the pixel's footprint (at least one texel wide, as the
    // texture's bilinear filter blends): 0 in the cells of a, 1 in those of b.
    vec2 p = v_uv * u_cells;
    vec2 w = max(fwidth(p), u_texel);
    vec2 i = 2.0 * (abs(fract((p - 0.5 * w) * 0.5) - 0.5) - abs(fract((p + 0.5 * w) * 0.5) - 0.5)) / w;
    vec4 base = mix(u_check_a, u_check_b, 0.5 - 0.5 * i.x * i.y);
    vec3 c = base.rgb * light;
    float alpha = base.a;
#else
    vec3 c = light;
    float alpha = u_color.a;
#endif
#ifdef GLOSSY
    vec3 n = normalize(v_normal);
    vec3 h = normalize(-u_light_dir - normalize(v_eye));
    float facing = step(0.0, dot(n, -u_light_dir));
    c += u_light_color * (u_shine.x * facing * sun * pow(max(dot(n, h), 0.0), u_shine.y));
#endif
    float f = clamp((dot(v_eye, u_forward) - u_fog_range.x) * u_fog_range.y, 0.0, 1.0);
    c = mix(c, sky_colour(normalize(v_eye)), f);
    o_color = vec4(c, alpha);
}
)";

// A grid over the whole screen whose corners take the sky colour of their view ray; the
// pixels only blend between them (the gradient is smooth, so a few dozen rows are enough,
// and a software rasteriser shades the sky for almost nothing).
constexpr int kSkyColumns = 8, kSkyRows = 32;

const char* kSkyVs = R"(
uniform ivec2 u_grid;  // columns, rows
uniform vec3 u_right;
uniform vec3 u_up;
uniform vec3 u_forward;
out vec3 v_color;
void main() {
    // Two triangles per cell: corners (0,0) (1,0) (1,1) and (0,0) (1,1) (0,1).
    int cell = gl_VertexID / 6, corner = gl_VertexID - cell * 6;
    int cx = cell % u_grid.x, cy = cell / u_grid.x;
    int ox = (corner == 1 || corner == 2 || corner == 4) ? 1 : 0;
    int oy = (corner == 2 || corner == 4 || corner == 5) ? 1 : 0;
    vec2 p = vec2(float(cx + ox), float(cy + oy)) / vec2(u_grid) * 2.0 - 1.0;
    v_color = sky_colour(normalize(u_forward + p.x * u_right + p.y * u_up));
    gl_Position = vec4(p, 1.0, 1.0);  // on the far plane: only where nothing else was drawn
}
)";

const char* kSkyFs = R"(
in vec3 v_color;
out vec4 o_color;
void main() { o_color = vec4(v_color, 1.0); }
)";

bool visible(const Component& c) {
    return c.enabled() && !c.game_object().destroyed() && c.game_object().active_in_hierarchy();
}

void set3(GLint loc, Vec3 v) {
    glUniform3f(loc, v.x, v.y, v.z);
}
void set3(GLint loc, Color c, float k = 1) {
    glUniform3f(loc, c.r * k, c.g * k, c.b * k);
}

}  // namespace

SceneRenderer::~SceneRenderer() {
    if (empty_vao_) glDeleteVertexArrays(1, &empty_vao_);
}

bool SceneRenderer::build_mesh_pass(MeshPass& pass, const char* define, std::string& error) {
    const std::string head = define;  // the version line comes from ShaderProgram::build
    const std::string vs = head + kMeshVs;
    const std::string fs = head + kFragmentHead + kSkyColour + kMeshFs;
    if (!pass.program.build(vs.c_str(), fs.c_str(), error)) return false;
    const ShaderProgram& m = pass.program;
    MeshUniforms& u = pass.u;
    u.model = m.uniform("u_model");
    u.normal = m.uniform("u_normal");
    u.view_proj = m.uniform("u_view_proj");
    u.color = m.uniform("u_color");
    u.unlit = m.uniform("u_unlit");
    u.tex = m.uniform("u_tex");
    u.light_dir = m.uniform("u_light_dir");
    u.light_color = m.uniform("u_light_color");
    u.ambient = m.uniform("u_ambient");
    u.ground = m.uniform("u_ground");
    u.sky_top = m.uniform("u_sky_top");
    u.sky_horizon = m.uniform("u_sky_horizon");
    u.fog_color = m.uniform("u_fog_color");
    u.fog_range = m.uniform("u_fog_range");
    u.camera = m.uniform("u_camera");
    u.forward = m.uniform("u_forward");
    u.cells = m.uniform("u_cells");
    u.texel = m.uniform("u_texel");
    u.check_a = m.uniform("u_check_a");
    u.check_b = m.uniform("u_check_b");
    u.shine = m.uniform("u_shine");
    u.shadow_map = m.uniform("u_shadow_map");
    u.shadow_matrix = m.uniform("u_shadow_matrix");
    u.shadow_offset = m.uniform("u_shadow_offset");
    return true;
}

bool SceneRenderer::init(std::string& error) {
    const char* surfaces[kPassCount] = {"", "#define CHECKER 1\n", "#define TEXTURED 1\n"};
    for (int p = 0; p < kPassCount; ++p)
        for (int v = 0; v < kVariants; ++v) {
            const std::string define = std::string(surfaces[p]) +
                                       ((v & kShadowed) ? "#define SHADOWED 1\n" : "") +
                                       ((v & kGlossy) ? "#define GLOSSY 1\n" : "");
            if (!build_mesh_pass(passes_[p * kVariants + v], define.c_str(), error)) return false;
        }
    const std::string sky_vs = std::string(kSkyColour) + kSkyVs;
    const std::string sky_fs = std::string(kFragmentHead) + kSkyFs;
    if (!sky_shader_.build(sky_vs.c_str(), sky_fs.c_str(), error)) return false;
    const ShaderProgram& s = sky_shader_;
    su_ = {s.uniform("u_grid"),     s.uniform("u_right"),   s.uniform("u_up"),
           s.uniform("u_forward"),  s.uniform("u_sky_top"), s.uniform("u_sky_horizon"),
           s.uniform("u_fog_color")};
    glGenVertexArrays(1, &empty_vao_);
    opaque_.reserve(1024);
    transparent_.reserve(256);
    casters_.reserve(1024);
    // Without a depth texture to draw into, the blob shadows stay.
    std::string why;
    if (!shadow_map_.init(why)) shadow_error_ = why;
    return true;
}

void SceneRenderer::keep_step(const World& world) {
    blend_.begin_step(&world);
    for (const MeshRenderer* r : world.all_of<MeshRenderer>())
        if (r->mesh && visible(*r))
            blend_.keep(r->creation_number(), r->game_object().world_matrix());
    for (const Camera* k : world.all_of<Camera>())
        if (visible(*k)) {
            const GameObject& o = k->game_object();
            blend_.keep_camera(k->creation_number(), o.position(), o.rotation());
            break;
        }
}

void SceneRenderer::draw(const World& world, GpuResourceCache& cache, int width, int height,
                         float alpha) {
    draw_count_ = 0;
    caster_count_ = 0;
    shadowed_ = false;
    blend_.begin_frame(&world, alpha);
    const Camera* cam = nullptr;
    const Light* light = nullptr;
    opaque_.clear();
    transparent_.clear();
    casters_.clear();
    for (const Camera* k : world.all_of<Camera>())
        if (visible(*k)) {
            cam = k;
            break;
        }
    for (const Light* l : world.all_of<Light>())
        if (visible(*l)) {
            light = l;
            break;
        }
    had_camera_ = cam != nullptr;
    glViewport(0, 0, width, height);
    glDepthMask(GL_TRUE);
    if (!cam) {
        glClearColor(0.05f, 0.06f, 0.08f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }
    const GameObject& co = cam->game_object();
    Vec3 cam_position = co.position();
    Quat cam_rotation = co.rotation();
    if (blend_.blending()) blend_.camera(cam->creation_number(), cam_position, cam_rotation);
    view_.set(cam_position, cam_rotation, cam->field_of_view,
              float(width) / float(std::max(height, 1)), cam->near_clip, cam->far_clip);

    Vec3 light_dir{0.35f, -0.8f, 0.45f};
    Color light_color{1, 1, 1, 1}, ambient{0.45f, 0.47f, 0.52f, 1}, ground = ambient;
    float intensity = 1;
    if (light) {
        light_dir = light->game_object().forward();
        light_color = light->color;
        ambient = light->ambient;
        ground = light->ground;
        intensity = light->intensity;
    }
    light_dir = light_dir.normalized();
    // The sun casts shadows only from above the horizon.
    const bool shadows = shadows_wanted_ && shadow_map_.ready() && light_dir.y < -0.05f;
    if (shadows) shadow_map_.fit(view_, light_dir);

    const Vec3 eye = view_.position(), fwd = view_.forward();
    culled_count_ = 0;
    triangle_count_ = 0;
    for (const MeshRenderer* r : world.all_of<MeshRenderer>()) {
        if (!r->mesh || !visible(*r)) continue;
        // A blob under a bike stands in for the shadow the map casts.
        if (shadows && r->shadow_stand_in) continue;
        const GpuMesh* g = cache.mesh(r->mesh);
        if (!g) continue;
        Mat4 model = r->game_object().world_matrix();
        if (blend_.blending()) model = blend_.model(r->creation_number(), model);
        Vec3 centre = model.transform_point(g->centre);
        float grow = std::max({Vec3{model.m[0], model.m[1], model.m[2]}.length(),
                               Vec3{model.m[4], model.m[5], model.m[6]}.length(),
                               Vec3{model.m[8], model.m[9], model.m[10]}.length()});
        const float radius = g->radius * grow;
        // Casters out of view may still shade what is in it.
        if (shadows && r->cast_shadow && !r->material.transparent &&
            shadow_map_.reaches(centre, radius))
            casters_.push_back({g, model});
        if (!view_.sphere_visible(centre, radius)) {
            ++culled_count_;
            continue;
        }
        float depth = dot(centre - eye, fwd);
        // A mesh round the camera (the road, the ground, water) lies under much of the
        // rest: it goes after the nearer meshes, the widest last, so that the depth test
        // spares the pixels they cover.
        const bool around =
            !r->material.transparent && (centre - eye).length_sq() < radius * radius;
        if (around) depth = std::max(depth, radius);
        DrawItem item{r, g, nullptr, kPlain, 0, around, model, depth};
        if (r->material.main_texture) {
            item.texture = &cache.gpu_texture(r->material.main_texture);
            item.pass = uint8_t(pass_of(item.texture->pattern));
        }
        int variant = 0;
        if (!r->material.unlit) {
            if (shadows && shadow_map_.covers(centre, radius)) variant |= kShadowed;
            if (r->material.specular > 0) variant |= kGlossy;
        }
        item.program = uint8_t(item.pass * kVariants + variant);
        (r->material.transparent ? transparent_ : opaque_).push_back(item);
    }
    // Opaque meshes by program (few switches), each near to far (less overdraw), then the
    // meshes round the camera near to far whatever their program; blended ones far to near.
    std::sort(opaque_.begin(), opaque_.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.around != b.around) return b.around;
        if (!a.around && a.program != b.program) return a.program < b.program;
        return a.depth < b.depth;
    });
    std::sort(transparent_.begin(), transparent_.end(),
              [](const DrawItem& a, const DrawItem& b) { return a.depth > b.depth; });

    // The sun's view first, so that the picture's own drawing is not broken off by it.
    if (shadows) {
        shadow_map_.begin();
        for (const ShadowCaster& c : casters_)
            shadow_map_.draw(c.model, c.mesh->vao, c.mesh->index_count);
        shadow_map_.end();
        caster_count_ = int(casters_.size());
        shadowed_ = true;
        glViewport(0, 0, width, height);
    }

    // The picture starts as fog, the sky is laid over it, then the meshes over both.
    glClearColor(cam->fog_color.r, cam->fog_color.g, cam->fog_color.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    draw_sky(*cam);

    const float texel = shadow_map_.texel();
    for (MeshPass& pass : passes_) {
        const MeshUniforms& u = pass.u;
        pass.program.use();
        glUniformMatrix4fv(u.view_proj, 1, GL_FALSE, view_.view_projection().m);
        if (u.tex >= 0) glUniform1i(u.tex, 0);
        set3(u.light_dir, light_dir);
        set3(u.light_color, light_color, intensity);
        set3(u.ambient, ambient);
        set3(u.ground, ground);
        set3(u.sky_top, cam->sky_top);
        set3(u.sky_horizon, cam->sky_horizon);
        set3(u.fog_color, cam->fog_color);
        glUniform2f(u.fog_range, cam->fog_start,
                    1.0f / std::max(cam->fog_end - cam->fog_start, 0.001f));
        set3(u.camera, eye);
        set3(u.forward, fwd);
        glUniform1i(u.shadow_map, 1);
        glUniformMatrix4fv(u.shadow_matrix, 1, GL_FALSE, shadow_map_.to_texture().m);
        glUniform1f(u.shadow_offset, 1.5f * texel);
    }
    if (shadows) {
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, shadow_map_.texture());
    }
    glActiveTexture(GL_TEXTURE0);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    draw_items(opaque_);
    glDisable(GL_CULL_FACE);
    if (!transparent_.empty()) {
        glEnable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        draw_items(transparent_);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
    }
    glDisable(GL_DEPTH_TEST);
    glBindVertexArray(0);
    if (shadows) {
        // The map is drawn into again next frame: no unit may hold it then.
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, 0);
        glActiveTexture(GL_TEXTURE0);
    }
}

// Over the picture, before everything else; it writes no depth. Rows below the horizon
// whose every corner has gone over to the fog colour are the cleared picture already.
void SceneRenderer::draw_sky(const Camera& cam) {
    glDepthMask(GL_FALSE);
    sky_shader_.use();
    glUniform2i(su_.grid, kSkyColumns, kSkyRows);
    set3(su_.right, view_.right() * view_.tan_half_x());
    set3(su_.up, view_.up() * view_.tan_half_y());
    set3(su_.forward, view_.forward());
    set3(su_.sky_top, cam.sky_top);
    set3(su_.sky_horizon, cam.sky_horizon);
    set3(su_.fog_color, cam.fog_color);
    glBindVertexArray(empty_vao_);
    const int first = fog_rows();
    if (first < kSkyRows)
        glDrawArrays(GL_TRIANGLES, 6 * kSkyColumns * first, 6 * kSkyColumns * (kSkyRows - first));
    glDepthMask(GL_TRUE);
}

int SceneRenderer::fog_rows() const {
    // The corners' view rays as the sky's vertex shader makes them; a small margin keeps
    // the rounding on the shader's side of the clamp.
    const Vec3 right = view_.right() * view_.tan_half_x(), up = view_.up() * view_.tan_half_y();
    const Vec3 fwd = view_.forward();
    for (int edge = 0; edge <= kSkyRows; ++edge) {
        const float py = float(edge) / float(kSkyRows) * 2 - 1;
        for (int col = 0; col <= kSkyColumns; ++col) {
            const float px = float(col) / float(kSkyColumns) * 2 - 1;
            if (-(fwd + right * px + up * py).normalized().y * 6 < 1.001f)
                return std::max(edge - 1, 0);
        }
    }
    return kSkyRows;
}

bool SceneRenderer::drawn_model(const MeshRenderer& r, Mat4& model) const {
    for (const std::vector<DrawItem>* items : {&opaque_, &transparent_})
        for (const DrawItem& it : *items)
            if (it.renderer == &r) {
                model = it.model;
                return true;
            }
    return false;
}

int SceneRenderer::pass_of(const TexturePattern& p) {
    switch (p.kind) {
        case TexturePattern::Kind::solid:
            return kPlain;
        case TexturePattern::Kind::checker:
            return kChecker;
        case TexturePattern::Kind::picture:
            break;
    }
    return kTextured;
}

void SceneRenderer::draw_items(std::vector<DrawItem>& items) {
    GLuint bound_tex = 0;
    int program = -1;
    int front = 0;  // 1: clockwise, 2: mirrored
    for (const DrawItem& it : items) {
        const GpuMesh* g = it.mesh;
        const Material& mat = it.renderer->material;
        if (it.program != program) {
            passes_[it.program].program.use();
            program = it.program;
        }
        const MeshUniforms& u = passes_[it.program].u;
        // The texture's colours go into the material's colour where it has only one or two.
        Color c = mat.color;
        if (it.pass == kTextured) {
            if (it.texture->id != bound_tex) {
                glBindTexture(GL_TEXTURE_2D, it.texture->id);
                bound_tex = it.texture->id;
            }
        } else if (it.texture) {
            const TexturePattern& p = it.texture->pattern;
            if (it.pass == kPlain) {
                c = {c.r * p.a.r, c.g * p.a.g, c.b * p.a.b, c.a * p.a.a};
            } else {
                glUniform2f(u.cells, p.cells_x, p.cells_y);
                glUniform2f(u.texel, p.texel_x, p.texel_y);
                glUniform4f(u.check_a, c.r * p.a.r, c.g * p.a.g, c.b * p.a.b, c.a * p.a.a);
                glUniform4f(u.check_b, c.r * p.b.r, c.g * p.b.g, c.b * p.b.b, c.a * p.b.a);
            }
        }
        const float* m = it.model.m;
        // Normals: the inverse transpose of the linear part.
        Mat4 inv = it.model.inverse_affine();
        float nm[9];
        for (int col = 0; col < 3; ++col)
            for (int r = 0; r < 3; ++r) nm[col * 3 + r] = inv.m[r * 4 + col];
        float det = m[0] * (m[5] * m[10] - m[9] * m[6]) - m[4] * (m[1] * m[10] - m[9] * m[2]) +
                    m[8] * (m[1] * m[6] - m[5] * m[2]);
        // Meshes face outward by the left-handed rule, which OpenGL sees as clockwise; a
        // mirroring scale turns that round.
        int want = det < 0 ? 2 : 1;
        if (want != front) {
            glFrontFace(want == 1 ? GL_CW : GL_CCW);
            front = want;
        }
        glUniformMatrix4fv(u.model, 1, GL_FALSE, m);
        glUniformMatrix3fv(u.normal, 1, GL_FALSE, nm);
        glUniform4f(u.color, c.r, c.g, c.b, c.a);
        glUniform1i(u.unlit, mat.unlit ? 1 : 0);
        if (u.shine >= 0) glUniform2f(u.shine, mat.specular, std::max(mat.shininess, 1.0f));
        glBindVertexArray(g->vao);
        glDrawElements(GL_TRIANGLES, g->index_count, GL_UNSIGNED_INT, nullptr);
        ++draw_count_;
        triangle_count_ += g->index_count / 3;
    }
}

}  // namespace skv
