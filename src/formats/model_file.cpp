/*
 * Loads a glTF file through tinygltf and converts its scene into a flat list of named nodes with
 * checked triangle meshes. ModelFile::load parses the file and walks the scene's root nodes with
 * Reader; node recurses into children and calls primitive, which gathers vertex data through
 * floats and indices, and both of these locate their data with bytes. A false return unwinds the
 * whole walk, with the message kept in Reader::error. The Model is handed out only after the walk
 * ends without an error, so a caller gets a whole model or none.
 */
#include "formats/model_file.hpp"

#ifdef SKV_TINYGLTF_HERE
// Where no tinygltf library is linked (the web build) its code is compiled here; the models
// carry no images.
#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#endif
#include <tiny_gltf.h>

#include <cmath>
#include <cstring>
#include <filesystem>

namespace skv {

namespace {

struct Reader {
    // Held by reference, so the parsed glTF must outlive the Reader; load keeps both on its stack.
    const tinygltf::Model& m;
    std::string where;  // "mesh 'x' primitive 2"
    std::string error;

    // Keeps the first message, so a later failure cannot hide the cause. It returns false in every
    // case, which lets a check end with "return fail(...)". The place comes from where, which node
    // and primitive set as they go.
    bool fail(const std::string& what) {
        if (error.empty()) error = where + ": " + what;
        return false;
    }

    // The bytes of an accessor of `components` floats per element (or of a scalar index
    // type), checked against its view and buffer.
    bool floats(int index, const char* name, int type, int components, std::vector<float>& out) {
        if (index < 0 || size_t(index) >= m.accessors.size())
            return fail(std::string(name) + ": expected an accessor, found index " +
                        std::to_string(index));
        const tinygltf::Accessor& a = m.accessors[size_t(index)];
        // Normalized integers and other component types are refused here, because the copy below
        // takes the stored bytes as floats without converting them.
        if (a.type != type || a.componentType != TINYGLTF_COMPONENT_TYPE_FLOAT || a.normalized)
            return fail(std::string(name) + ": expected " + (components == 3 ? "VEC3" : "VEC2") +
                        " of 32-bit floats");
        const unsigned char* base = nullptr;
        size_t stride = 0;
        if (!bytes(a, name, size_t(components) * 4, base, stride)) return false;
        out.resize(a.count * size_t(components));
        // Elements are copied one by one because a stride may leave gaps between them. With 3
        // components and a stride of 32, element 2 is read from bytes 64 to 75 after base and
        // lands in out[6] to out[8]. memcpy also copes with a base that is not aligned for floats.
        for (size_t i = 0; i < a.count; ++i)
            std::memcpy(&out[i * size_t(components)], base + i * stride, size_t(components) * 4);
        for (float v : out)
            if (!std::isfinite(v)) return fail(std::string(name) + ": expected finite numbers");
        return true;
    }

    // Finds where an accessor's data starts and how far apart its elements are; element is the
    // size of one element in bytes. base points into the model's own buffer, so it holds only
    // while the model lives, and both outputs are set for use only when the result is true.
    bool bytes(const tinygltf::Accessor& a, const char* name, size_t element,
               const unsigned char*& base, size_t& stride) {
        if (a.sparse.isSparse) return fail(std::string(name) + ": expected a dense accessor");
        if (a.bufferView < 0 || size_t(a.bufferView) >= m.bufferViews.size())
            return fail(std::string(name) + ": expected a buffer view");
        // Refusing 0 also keeps count - 1 below from wrapping around. The ceiling is eight times
        // the vertex limit because index lists pass through here too and may be longer than the
        // vertex list; primitive applies the tighter limit to the positions.
        if (a.count == 0 || a.count > ModelFile::kMaxVertices * 8)
            return fail(std::string(name) + ": expected 1 to " +
                        std::to_string(ModelFile::kMaxVertices * 8) + " elements");
        const tinygltf::BufferView& v = m.bufferViews[size_t(a.bufferView)];
        if (v.buffer < 0 || size_t(v.buffer) >= m.buffers.size())
            return fail(std::string(name) + ": expected a buffer");
        const std::vector<unsigned char>& data = m.buffers[size_t(v.buffer)].data;
        // In glTF a stride of 0 stands for tightly packed elements, so the element's own size is
        // the step.
        stride = v.byteStride ? v.byteStride : element;
        // The last element needs its own bytes but no full stride after it. With byteOffset 4, 3
        // elements, stride 16 and element 12 this gives 4 + 2 * 16 + 12 = 48 bytes, where counting
        // three full strides would refuse a view that ends right after the last element.
        const size_t need = a.byteOffset + (a.count - 1) * stride + element;
        if (v.byteOffset + v.byteLength > data.size() || need > v.byteLength)
            return fail(std::string(name) + ": expected " + std::to_string(need) +
                        " bytes in its view of " + std::to_string(v.byteLength) +
                        " bytes (buffer of " + std::to_string(data.size()) + ")");
        base = data.data() + v.byteOffset + a.byteOffset;
        return true;
    }

    // Fills out with triangle corners as indices into the primitive's own vertices. The unindexed
    // branch appends, so out must come in empty, as it does from the fresh mesh in primitive. For
    // 6 vertices without indices it gives 0 to 5, two triangles.
    bool indices(int index, size_t vertices, std::vector<uint32_t>& out) {
        if (index < 0) {  // unindexed: the vertices in order
            if (vertices % 3) return fail("expected a whole number of triangles");
            for (size_t i = 0; i < vertices; ++i) out.push_back(uint32_t(i));
            return true;
        }
        if (size_t(index) >= m.accessors.size())
            return fail("indices: expected an accessor, found index " + std::to_string(index));
        const tinygltf::Accessor& a = m.accessors[size_t(index)];
        size_t size = a.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE    ? 1
                      : a.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT ? 2
                      : a.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT   ? 4
                                                                                  : 0;
        if (a.type != TINYGLTF_TYPE_SCALAR || size == 0)
            return fail("indices: expected unsigned bytes, shorts or ints");
        const unsigned char* base = nullptr;
        size_t stride = 0;
        if (!bytes(a, "indices", size, base, stride)) return false;
        if (a.count % 3) return fail("indices: expected a whole number of triangles");
        out.resize(a.count);
        for (size_t i = 0; i < a.count; ++i) {
            // All three index sizes are widened to 32 bits, so the mesh has one index type
            // whatever the file uses.
            uint32_t v = 0;
            if (size == 1) v = base[i * stride];
            if (size == 2) {
                uint16_t s;
                std::memcpy(&s, base + i * stride, 2);
                v = s;
            }
            if (size == 4) std::memcpy(&v, base + i * stride, 4);
            // Indices count from 0, so with 120 vertices 119 is the last one accepted. Without
            // this check a bad index would reach past the vertex list of whoever draws the mesh.
            if (v >= vertices)
                return fail("index " + std::to_string(v) + " is past the " +
                            std::to_string(vertices) + " vertices of its POSITION");
            out[i] = v;
        }
        return true;
    }

    // Builds one mesh with its material. out is filled at the very end, after the last check, so a
    // failed primitive leaves it untouched.
    bool primitive(const tinygltf::Primitive& p, const std::string& mesh_name,
                   ModelPrimitive& out) {
        // glTF takes triangles when a primitive names no mode, and -1 is tinygltf's value for an
        // unset one.
        if (p.mode != TINYGLTF_MODE_TRIANGLES && p.mode != -1)
            return fail("expected triangles (mode 4), found mode " + std::to_string(p.mode));
        // -2 marks an attribute the file does not list. It differs from -1, so a listed attribute
        // with a bad index is reported by floats as such, and a missing TEXCOORD_0 can be let
        // through.
        auto attr = [&p](const char* n) {
            auto it = p.attributes.find(n);
            return it == p.attributes.end() ? -2 : it->second;
        };
        int pos = attr("POSITION"), nor = attr("NORMAL"), tex = attr("TEXCOORD_0");
        if (pos == -2) return fail("expected a POSITION attribute");
        if (nor == -2) return fail("expected a NORMAL attribute");
        std::vector<float> ps, ns, ts;
        if (!floats(pos, "POSITION", TINYGLTF_TYPE_VEC3, 3, ps)) return false;
        if (!floats(nor, "NORMAL", TINYGLTF_TYPE_VEC3, 3, ns)) return false;
        if (tex != -2 && !floats(tex, "TEXCOORD_0", TINYGLTF_TYPE_VEC2, 2, ts)) return false;
        const size_t n = ps.size() / 3;
        if (n > ModelFile::kMaxVertices)
            return fail("expected at most " + std::to_string(ModelFile::kMaxVertices) +
                        " vertices");
        if (ns.size() != ps.size())
            return fail("NORMAL: expected " + std::to_string(n) + " normals, one per POSITION");
        // ts is empty only when the file has no texture coordinates, since bytes refuses an
        // accessor of 0 elements.
        if (!ts.empty() && ts.size() / 2 != n)
            return fail("TEXCOORD_0: expected " + std::to_string(n) + " pairs, one per POSITION");
        auto mesh = std::make_shared<MeshData>();
        mesh->name = mesh_name;
        if (!indices(p.indices, n, mesh->indices)) return false;
        mesh->vertices.resize(n);
        for (size_t i = 0; i < n; ++i) {
            Vertex& v = mesh->vertices[i];
            v.position = {ps[3 * i], ps[3 * i + 1], ps[3 * i + 2]};
            v.normal = Vec3{ns[3 * i], ns[3 * i + 1], ns[3 * i + 2]}.normalized();
            if (!ts.empty()) v.uv = {ts[2 * i], ts[2 * i + 1]};
        }
        // glTF allows a primitive without a material, but here the material's name is part of the
        // result, so both the material and a name are required.
        if (p.material < 0 || size_t(p.material) >= m.materials.size())
            return fail("expected a material, found index " + std::to_string(p.material));
        const tinygltf::Material& mat = m.materials[size_t(p.material)];
        if (mat.name.empty())
            return fail("material " + std::to_string(p.material) + ": expected a name");
        const std::vector<double>& c = mat.pbrMetallicRoughness.baseColorFactor;
        if (c.size() != 4)
            return fail("material '" + mat.name + "': expected a baseColorFactor of 4 numbers");
        out.mesh = std::move(mesh);
        out.material = mat.name;
        out.look.color = {float(c[0]), float(c[1]), float(c[2]), float(c[3])};
        out.look.unlit = mat.extensions.count("KHR_materials_unlit") > 0;
        out.look.transparent = mat.alphaMode == "BLEND";
        return true;
    }

    // Visits a node and then its children, depth first, so a parent's entry comes before those of
    // its children. A node without a mesh gives no entry but still adds its name to the path: a
    // mesh node "wheel" under a plain node "bike" becomes "bike/wheel".
    bool node(int index, const std::string& parent, int depth, Model& out) {
        if (index < 0 || size_t(index) >= m.nodes.size())
            return fail("expected a node, found index " + std::to_string(index));
        // Roots have depth 0. The limit also ends the recursion when a file makes a node its own
        // descendant.
        if (depth > 32) return fail("expected nodes nested at most 32 deep");
        const tinygltf::Node& n = m.nodes[size_t(index)];
        where = "node " + std::to_string(index);
        // The slash separates the names in a path, so a name holding one would read as two levels.
        if (n.name.empty() || n.name.find('/') != std::string::npos)
            return fail("expected a name without '/'");
        const std::string path = parent.empty() ? n.name : parent + "/" + n.name;
        if (n.mesh >= 0) {
            if (size_t(n.mesh) >= m.meshes.size())
                return fail("expected a mesh, found index " + std::to_string(n.mesh));
            const tinygltf::Mesh& mesh = m.meshes[size_t(n.mesh)];
            ModelNode mn;
            mn.path = path;
            for (size_t i = 0; i < mesh.primitives.size(); ++i) {
                where = "mesh '" + mesh.name + "' primitive " + std::to_string(i);
                ModelPrimitive p;
                // An unnamed mesh takes the name of its node. A mesh used by several nodes is
                // converted again for each of them.
                if (!primitive(mesh.primitives[i], mesh.name.empty() ? n.name : mesh.name, p))
                    return false;
                mn.primitives.push_back(std::move(p));
            }
            out.nodes.push_back(std::move(mn));
        }
        for (int ch : n.children)
            if (!node(ch, path, depth + 1, out)) return false;
        return true;
    }
};

}  // namespace

ModelLoad ModelFile::load(const std::string& path) {
    ModelLoad out;
    tinygltf::TinyGLTF loader;
    tinygltf::Model m;
    std::string err, warn;
    bool ok = false;
    // Exceptions thrown inside tinygltf become an ordinary error text here, with ok still false.
    try {
        ok = loader.LoadASCIIFromFile(&m, &err, &warn, path);
    } catch (const std::exception& e) {
        err = e.what();
    }
    if (!ok) {
        while (!err.empty() && (err.back() == '\n' || err.back() == ' ')) err.pop_back();
        out.error = path + ": " + (err.empty() ? std::string("cannot read the glTF") : err);
        return out;
    }
    if (m.asset.version != "2.0") {
        out.error = path + ": asset: expected version \"2.0\", found \"" + m.asset.version + "\"";
        return out;
    }
    if (m.scenes.empty()) {
        out.error = path + ": expected a scene";
        return out;
    }
    if (m.defaultScene >= int(m.scenes.size())) {
        out.error = path + ": scene: expected a scene index below " +
                    std::to_string(m.scenes.size()) + ", found " + std::to_string(m.defaultScene);
        return out;
    }
    // A negative defaultScene means the file names none, and then the first scene is taken; the
    // checks above make sure that scene 0 exists and that a named one is in range.
    const tinygltf::Scene& scene = m.scenes[size_t(m.defaultScene >= 0 ? m.defaultScene : 0)];
    auto model = std::make_shared<Model>();
    // The name is the file name without folder and extension: "content/models/bike_1.gltf" gives
    // "bike_1".
    model->name = std::filesystem::path(path).stem().string();
    Reader r{m, "scene", ""};
    for (int n : scene.nodes)
        if (!r.node(n, "", 0, *model)) break;
    // Nodes that carry no mesh pass the walk without an error, so a scene made only of them is
    // caught here.
    if (r.error.empty() && model->nodes.empty()) r.error = "scene: expected a node with a mesh";
    if (!r.error.empty()) {
        out.error = path + ": " + r.error;
        return out;
    }
    out.model = std::move(model);
    return out;
}

// A bad file costs one warning and does not stop the loop, so the result is a set in every case,
// possibly an empty one.
std::shared_ptr<const ModelSet> ModelFile::load_all(const std::string& content_dir,
                                                    std::vector<std::string>& warnings) {
    auto set = std::make_shared<ModelSet>();
    for (const std::string& name : ModelDressing::names()) {
        std::string path = (std::filesystem::path(content_dir) / "models" / (name + ".gltf"))
                               .lexically_normal()
                               .string();
        ModelLoad load = ModelFile::load(path);
        if (load.ok())
            set->add(load.model);
        else
            warnings.push_back(load.error + "; its objects keep their built look");
    }
    return set;
}

}  // namespace skv
