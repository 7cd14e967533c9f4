#pragma once
// GPU copies of meshes and textures, made on first use and kept per data object.
//
// Entries are keyed by the data's address and watch it through a weak reference: data that
// has gone away is released by evict_dead(), and a new object at a reused address is
// uploaded afresh.

#include <memory>
#include <unordered_map>

#include "common/mesh_data.hpp"
#include "platform/gl_api.hpp"
#include "platform/texture_pattern.hpp"

namespace skv {

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ebo = 0;
    GLsizei index_count = 0;
    // A sphere round the mesh in its own space, for culling.
    Vec3 centre;
    float radius = 0;
};

// A texture on the GPU and what its pixels amount to.
struct GpuTexture {
    GLuint id = 0;
    TexturePattern pattern;
};

class GpuResourceCache {
  public:
    GpuResourceCache() = default;
    ~GpuResourceCache();
    GpuResourceCache(const GpuResourceCache&) = delete;
    GpuResourceCache& operator=(const GpuResourceCache&) = delete;

    // Null for an empty mesh.
    const GpuMesh* mesh(const MeshRef& m);
    // A plain white texture for none (and for malformed pixel data).
    GLuint texture(const TextureRef& t);
    // The same, with the texture's pattern; none (and malformed data) is plain white.
    const GpuTexture& gpu_texture(const TextureRef& t);
    GLuint white_texture();
    // Mipmapped textures sample the nearest level bilinearly instead of blending two levels:
    // half the texel reads, which a software rasteriser feels. For textures uploaded later.
    void set_nearest_mip(bool on) { nearest_mip_ = on; }
    bool nearest_mip() const { return nearest_mip_; }
    // Releases the copies of data that no longer exists.
    void evict_dead();
    void clear();

    size_t mesh_count() const { return meshes_.size(); }
    size_t texture_count() const { return textures_.size(); }

  private:
    struct MeshEntry {
        std::weak_ptr<const MeshData> ref;
        GpuMesh gpu;
    };
    struct TextureEntry {
        std::weak_ptr<const TextureData> ref;
        GpuTexture gpu;
    };
    static GpuMesh upload(const MeshData& m);
    static void release(GpuMesh& g);
    GLuint upload(const TextureData& t) const;
    GpuTexture upload_with_pattern(const TextureData& t) const;

    std::unordered_map<const MeshData*, MeshEntry> meshes_;
    std::unordered_map<const TextureData*, TextureEntry> textures_;
    GpuTexture white_;
    bool nearest_mip_ = false;
};

}  // namespace skv
