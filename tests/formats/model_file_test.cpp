// The glTF model reader: the shipped models load, and a damaged file is refused with its
// path, the place in it and what was expected.

#include "formats/model_file.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace skv {
namespace {

namespace fs = std::filesystem;

// A temporary content directory that lives as long as the object. The process id keeps test
// processes running side by side apart, but two objects in one process would share the path, so a
// test makes just one.
struct TempDir {
    fs::path dir = fs::temp_directory_path() / ("skv_models_" + std::to_string(::getpid()));
    TempDir() { fs::create_directories(dir / "models"); }
    ~TempDir() {
        // The overload with an error code does not throw; an exception leaving a destructor would
        // end the whole test run.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

// One triangle: three positions, three normals and three 16-bit indices (80 bytes).
std::string triangle_bin(uint16_t last_index = 2) {
    const float p[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    const float n[9] = {0, 0, 1, 0, 0, 1, 0, 0, 1};
    // The fourth value is padding: three indices take 6 bytes, and with it the block takes 8,
    // which makes 36 + 36 + 8 = 80.
    const uint16_t i[4] = {0, 1, last_index, 0};
    std::string out(80, '\0');
    // The offsets 0, 36 and 72 must agree with the bufferViews in kGltf, and the total with its
    // byteLength of 80.
    std::memcpy(out.data(), p, 36);
    std::memcpy(out.data() + 36, n, 36);
    std::memcpy(out.data() + 72, i, 8);
    return out;
}

// A valid model for the damage cases to alter by text replacement, so its exact spacing and line
// breaks matter. Both primitives use the same accessors and differ in their material; the root
// node has no mesh and its child has one.
const std::string kGltf = R"({
 "asset": {"version": "2.0"}, "scene": 0, "scenes": [{"nodes": [0]}],
 "nodes": [{"name": "root", "children": [1]}, {"name": "part", "mesh": 0}],
 "meshes": [{"name": "part", "primitives": [{"attributes": {"POSITION": 0, "NORMAL": 1},
   "indices": 2, "material": 0, "mode": 4}, {"attributes": {"POSITION": 0, "NORMAL": 1},
   "indices": 2, "material": 1, "mode": 4}]}],
 "materials": [{"name": "paint", "pbrMetallicRoughness": {"baseColorFactor": [1, 0.5, 0, 1]}},
   {"name": "lamp", "extensions": {"KHR_materials_unlit": {}}}],
 "extensionsUsed": ["KHR_materials_unlit"],
 "accessors": [
   {"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3",
    "min": [0, 0, 0], "max": [1, 1, 0]},
   {"bufferView": 1, "componentType": 5126, "count": 3, "type": "VEC3"},
   {"bufferView": 2, "componentType": 5123, "count": 3, "type": "SCALAR"}],
 "bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": 36},
   {"buffer": 0, "byteOffset": 36, "byteLength": 36},
   {"buffer": 0, "byteOffset": 72, "byteLength": 6}],
 "buffers": [{"uri": "tri.bin", "byteLength": 80}]
})";

// Changes the first match only, so "mode": 4 alters primitive 0 and leaves primitive 1 alone. A
// pattern that is not found fails the test, so an edit to kGltf cannot quietly turn a damaged case
// into a good one.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

void write(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary) << bytes;
}

TEST(ModelFile, ReadsNodesByPathWithOneMeshPerMaterial) {
    TempDir t;
    write(t.dir / "tri.gltf", kGltf);
    write(t.dir / "tri.bin", triangle_bin());
    ModelLoad load = ModelFile::load((t.dir / "tri.gltf").string());
    ASSERT_TRUE(load.ok()) << load.error;
    EXPECT_EQ(load.model->name, "tri");
    ASSERT_EQ(load.model->nodes.size(), 1u);  // the root has no mesh of its own
    const ModelNode& n = load.model->nodes[0];
    // The path joins the names from the root down with '/', which is why a node's name may not
    // contain one.
    EXPECT_EQ(n.path, "root/part");
    ASSERT_EQ(n.primitives.size(), 2u);
    EXPECT_EQ(n.primitives[0].material, "paint");
    EXPECT_EQ(n.primitives[0].look.color, (Color{1, 0.5f, 0, 1}));
    EXPECT_FALSE(n.primitives[0].look.unlit);
    EXPECT_EQ(n.primitives[1].material, "lamp");
    EXPECT_TRUE(n.primitives[1].look.unlit);
    const MeshData& m = *n.primitives[0].mesh;
    ASSERT_EQ(m.vertices.size(), 3u);
    // The file stores 16-bit indices; the mesh holds them widened to 32 bits.
    EXPECT_EQ(m.indices, (std::vector<uint32_t>{0, 1, 2}));
    EXPECT_FLOAT_EQ(m.vertices[1].position.x, 1);
    EXPECT_FLOAT_EQ(m.vertices[2].normal.z, 1);
}

struct Damage {
    const char* name;
    std::string gltf;
    std::string bin;
    const char* expected;  // part of the message after the path
};

TEST(ModelFile, RefusesADamagedFileNamingThePlaceAndWhatWasExpected) {
    const std::string bin = triangle_bin();
    // Each entry pairs a glTF text with the bytes of tri.bin. In short_view the normals need 3 x 3
    // floats of 4 bytes, which is 36, but the view is cut to 24. In positions_as_pairs the pattern
    // includes the comma and line break after the type, which only the position accessor has, so
    // the normals stay as they are.
    const Damage cases[] = {
        {"not_json", "{ \"asset\": ", bin, ""},
        {"old_version", replaced(kGltf, "\"2.0\"", "\"1.0\""), bin, "version"},
        {"missing_buffer", replaced(kGltf, "tri.bin", "gone.bin"), bin, "gone.bin"},
        {"short_buffer", kGltf, bin.substr(0, 50), ""},
        {"short_view",
         replaced(kGltf, "\"byteOffset\": 36, \"byteLength\": 36",
                  "\"byteOffset\": 36, \"byteLength\": 24"),
         bin, "mesh 'part' primitive 0: NORMAL: expected 36 bytes in its view of 24 bytes"},
        {"index_past_the_vertices", kGltf, triangle_bin(7),
         "mesh 'part' primitive 0: index 7 is past the 3 vertices of its POSITION"},
        {"lines", replaced(kGltf, "\"mode\": 4", "\"mode\": 1"), bin,
         "mesh 'part' primitive 0: expected triangles (mode 4), found mode 1"},
        {"no_normals", replaced(kGltf, "\"POSITION\": 0, \"NORMAL\": 1}", "\"POSITION\": 0}"), bin,
         "mesh 'part' primitive 0: expected a NORMAL attribute"},
        {"positions_as_pairs",
         replaced(kGltf, "\"count\": 3, \"type\": \"VEC3\",\n",
                  "\"count\": 3, \"type\": \"VEC2\",\n"),
         bin, "mesh 'part' primitive 0: POSITION: expected VEC3 of 32-bit floats"},
        {"no_material", replaced(kGltf, "\"indices\": 2, \"material\": 0,", "\"indices\": 2,"), bin,
         "mesh 'part' primitive 0: expected a material, found index -1"},
        {"unnamed_material", replaced(kGltf, "{\"name\": \"lamp\", ", "{"), bin,
         "mesh 'part' primitive 1: material 1: expected a name"},
        {"unnamed_node", replaced(kGltf, "{\"name\": \"part\", \"mesh\": 0}", "{\"mesh\": 0}"), bin,
         "node 1: expected a name without '/'"},
        {"no_mesh_anywhere", replaced(kGltf, ", \"mesh\": 0}", "}"), bin,
         "scene: expected a node with a mesh"},
    };
    TempDir t;
    for (const Damage& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = t.dir / (std::string(c.name) + ".gltf");
        write(file, c.gltf);
        // The directory serves the whole table, so the buffer is written anew for each case;
        // otherwise the cut or altered bytes of one case would reach the next. gone.bin is never
        // written.
        write(t.dir / "tri.bin", c.bin);
        ModelLoad load = ModelFile::load(file.string());
        ASSERT_FALSE(load.ok());
        EXPECT_EQ(load.model, nullptr);
        // The message must begin with the full path of the file, followed by a colon and a space.
        EXPECT_EQ(load.error.rfind(file.string() + ": ", 0), 0u) << load.error;
        EXPECT_NE(load.error.find(c.expected), std::string::npos) << load.error;
    }
}

TEST(ModelFile, TheShippedModelsLoadAndEachBikeIsItsOwn) {
    std::vector<std::string> warnings;
    auto set = ModelFile::load_all(SKV_CONTENT_DIR, warnings);
    // front() is evaluated only when the check fails, and then the list has at least one entry.
    EXPECT_TRUE(warnings.empty()) << warnings.front();
    ASSERT_EQ(set->size(), ModelDressing::names().size());
    size_t previous = 0;
    for (int i = 0; i < 5; ++i) {
        const Model* bike = set->find(ModelDressing::bike(i));
        ASSERT_NE(bike, nullptr);
        ASSERT_FALSE(bike->nodes.empty());
        EXPECT_EQ(bike->nodes[0].path, "bike_crb");
        EXPECT_EQ(bike->nodes[0].primitives[0].material, "paint");  // the skin's renderer
        const size_t vertices = bike->nodes[0].primitives[0].mesh->vertices.size();
        // Compares the vertex count of the paint mesh with that of the bike before, so it notices
        // two neighbours with the same mesh but not, say, the first and the third. The first bike
        // is compared with 0, which also rules out an empty mesh. The message counts bikes from 1.
        EXPECT_NE(vertices, previous) << "bike " << i + 1 << " has the paint of the one before";
        previous = vertices;
    }
    const Model* rider = set->find("rider");
    ASSERT_NE(rider, nullptr);
    EXPECT_EQ(rider->nodes[0].path, "biker-v3");
    EXPECT_EQ(rider->nodes[0].primitives[0].material, "suit");
}

TEST(ModelFile, AMissingModelIsLeftOutWithAWarningNamingIt) {
    TempDir t;
    // The two loops make two kinds of gap: cone gets neither of its files, while rider gets its
    // .gltf but not the .bin.
    for (const std::string& name : ModelDressing::names())
        if (name != "cone")
            fs::copy_file(fs::path(SKV_CONTENT_DIR) / "models" / (name + ".gltf"),
                          t.dir / "models" / (name + ".gltf"));
    for (const std::string& name : ModelDressing::names())
        if (name != "cone" && name != "rider")
            fs::copy_file(fs::path(SKV_CONTENT_DIR) / "models" / (name + ".bin"),
                          t.dir / "models" / (name + ".bin"));
    std::vector<std::string> warnings;
    auto set = ModelFile::load_all(t.dir.string(), warnings);
    // Stops the test on a wrong count, since the lines below index both entries. They also fix the
    // order: rider is reported before cone.
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[0].find("models/rider.gltf: "), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[1].find("models/cone.gltf: "), std::string::npos) << warnings[1];
    EXPECT_EQ(set->find("rider"), nullptr);
    EXPECT_EQ(set->find("cone"), nullptr);
    // A model whose files are both there still loads, so one failure does not end the reading of
    // the set.
    EXPECT_NE(set->find("bike_3"), nullptr);
}

}  // namespace
}  // namespace skv
