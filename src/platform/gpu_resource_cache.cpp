/*
 * Keeps GL copies of meshes and textures, uploaded on first request and found again by the address
 * of their source data. Each entry also holds a reference that does not keep the source alive;
 * once it has expired, a lookup at that address replaces the copy and evict_dead() frees it. Live
 * data is not uploaded again, so later edits to it do not show. A null or unusable texture is
 * answered with a shared white one. The GL context must be current for uploads and deletions.
 */
#include "platform/gpu_resource_cache.hpp"

#include "platform/texture_upload.hpp"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace skv {

GpuResourceCache::~GpuResourceCache() {
    clear();
}

// Handles are forgotten along with the GL objects, so the cache can be used again afterwards and
// the white texture is remade on demand.
void GpuResourceCache::clear() {
    for (auto& [key, e] : meshes_) release(e.gpu);
    for (auto& [key, e] : textures_)
        if (e.gpu.id) glDeleteTextures(1, &e.gpu.id);
    meshes_.clear();
    textures_.clear();
    if (white_.id) glDeleteTextures(1, &white_.id);
    white_ = {};
}

const GpuMesh* GpuResourceCache::mesh(const MeshRef& m) {
    if (!m || m->indices.empty() || m->vertices.empty()) return nullptr;
    auto it = meshes_.find(m.get());
    if (it != meshes_.end()) {
        // A new mesh can be allocated at a freed one's address. The expired reference exposes
        // that; without this test the old shape would be returned for the new mesh.
        if (!it->second.ref.expired()) return &it->second.gpu;
        release(it->second.gpu);
        it->second = {m, upload(*m)};
        return &it->second.gpu;
    }
    return &meshes_.emplace(m.get(), MeshEntry{m, upload(*m)}).first->second.gpu;
}

GLuint GpuResourceCache::texture(const TextureRef& t) {
    return gpu_texture(t).id;
}

const GpuTexture& GpuResourceCache::gpu_texture(const TextureRef& t) {
    if (!t) {
        white_texture();
        return white_;
    }
    auto it = textures_.find(t.get());
    if (it != textures_.end()) {
        if (it->second.ref.expired()) {
            if (it->second.gpu.id) glDeleteTextures(1, &it->second.gpu.id);
            it->second = {t, upload_with_pattern(*t)};
        }
    } else {
        it = textures_.emplace(t.get(), TextureEntry{t, upload_with_pattern(*t)}).first;
    }
    // An id of 0 means the data could not be uploaded. The entry stays, so the upload is not
    // repeated on each request.
    if (it->second.gpu.id) return it->second.gpu;
    white_texture();
    return white_;
}

GLuint GpuResourceCache::white_texture() {
    if (!white_.id) {
        TextureData w;
        w.width = w.height = 1;
        w.rgba = {255, 255, 255, 255};
        white_ = upload_with_pattern(w);
    }
    return white_.id;
}

void GpuResourceCache::evict_dead() {
    for (auto it = meshes_.begin(); it != meshes_.end();)
        if (it->second.ref.expired()) {
            // The GL objects go first, since erasing the entry loses their names.
            release(it->second.gpu);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    for (auto it = textures_.begin(); it != textures_.end();)
        if (it->second.ref.expired()) {
            if (it->second.gpu.id) glDeleteTextures(1, &it->second.gpu.id);
            it = textures_.erase(it);
        } else {
            ++it;
        }
}

// Expects at least one vertex, which mesh() checks: the bounds start from vertices[0].
GpuMesh GpuResourceCache::upload(const MeshData& m) {
    GpuMesh g;
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ebo);
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(m.vertices.size() * sizeof(Vertex)), m.vertices.data(),
                 GL_STATIC_DRAW);
    // The element buffer binding is stored in the vertex array, so this must happen while g.vao is
    // bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
    // Indices past the vertices would read outside the buffer: those triangles are dropped.
    std::vector<uint32_t> safe;
    const std::vector<uint32_t>* indices = &m.indices;
    for (uint32_t i : m.indices)
        if (i >= m.vertices.size()) {
            safe.reserve(m.indices.size());
            // Whole triangles are dropped to keep the others aligned: with 3 vertices, indices 0 1
            // 2 0 1 7 leave 0 1 2.
            for (size_t t = 0; t + 2 < m.indices.size(); t += 3)
                if (m.indices[t] < m.vertices.size() && m.indices[t + 1] < m.vertices.size() &&
                    m.indices[t + 2] < m.vertices.size())
                    safe.insert(safe.end(), {m.indices[t], m.indices[t + 1], m.indices[t + 2]});
            indices = &safe;
            break;
        }
    // A trailing partial triangle is cut: 8 indices give 6.
    size_t count = indices->size() - indices->size() % 3;
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(count * sizeof(uint32_t)), indices->data(),
                 GL_STATIC_DRAW);
    const GLsizei stride = sizeof(Vertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, uv)));
    glBindVertexArray(0);
    g.index_count = GLsizei(count);
    Vec3 lo = m.vertices[0].position, hi = lo;
    for (const Vertex& v : m.vertices)
        for (int k = 0; k < 3; ++k) {
            lo[k] = std::min(lo[k], v.position[k]);
            hi[k] = std::max(hi[k], v.position[k]);
        }
    // The bounding sphere sits at the middle of the box and reaches the farthest vertex: x from -1
    // to 3 gives a centre x of 1.
    g.centre = (lo + hi) * 0.5f;
    for (const Vertex& v : m.vertices)
        g.radius = std::max(g.radius, distance(v.position, g.centre));
    return g;
}

void GpuResourceCache::release(GpuMesh& g) {
    if (g.vao) glDeleteVertexArrays(1, &g.vao);
    if (g.vbo) glDeleteBuffers(1, &g.vbo);
    if (g.ebo) glDeleteBuffers(1, &g.ebo);
    g = {};
}

GpuTexture GpuResourceCache::upload_with_pattern(const TextureData& t) const {
    GpuTexture g;
    g.id = upload(t);
    if (g.id) g.pattern = TexturePattern::of(t);
    return g;
}

GLuint GpuResourceCache::upload(const TextureData& t) const {
    // Too little pixel data would make GL read past its end. The sizes are widened before
    // multiplying because 30000 x 30000 x 4 does not fit a 32-bit int.
    if (t.width <= 0 || t.height <= 0 || t.rgba.size() < size_t(t.width) * size_t(t.height) * 4)
        return 0;
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    // Rows from the top: v = 0 is the top row.
    TextureUpload::mipmapped(t.width, t.height, 4, t.rgba.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    nearest_mip_ ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    return id;
}

}  // namespace skv
