// The glTF form, written with tinygltf: one mesh with a primitive per face kind,
// each with its own material, sharing one embedded buffer.
#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#include <tiny_gltf.h>

#include <cstring>
#include <stdexcept>

#include "apps/trackgen/road_writers.h"

namespace trackgen {

namespace {

// A distinct colour per face kind, so the ends, sides and surface read apart.
constexpr double kColours[6][3] = {{0.85, 0.25, 0.2},  {0.2, 0.35, 0.85}, {0.55, 0.55, 0.55},
                                   {0.55, 0.55, 0.55}, {0.3, 0.3, 0.32},  {0.45, 0.35, 0.25}};

// Appends the raw bytes of the values and answers the byte offset where they start. The bytes are
// copied with memcpy, so T must be a plain type such as float or std::uint32_t. With 5 bytes
// already present, three zeros are added and the offset is 8.
template <class T>
std::size_t Append(std::vector<unsigned char>& data, const std::vector<T>& values) {
    // Accessors need 4-byte aligned offsets.
    while (data.size() % 4 != 0) {
        data.push_back(0);
    }
    const std::size_t offset = data.size();
    data.resize(offset + values.size() * sizeof(T));
    // An empty vector may have a null data pointer, which must not reach memcpy.
    if (!values.empty()) {
        std::memcpy(data.data() + offset, values.data(), values.size() * sizeof(T));
    }
    return offset;
}

// Describes a byte range of buffer 0, the only buffer this writer makes, and answers the view's
// index, which is how glTF objects refer to each other.
int AddView(tinygltf::Model& model, std::size_t offset, std::size_t length, int target) {
    tinygltf::BufferView view;
    view.buffer = 0;
    view.byteOffset = offset;
    view.byteLength = length;
    view.target = target;
    model.bufferViews.push_back(view);
    return static_cast<int>(model.bufferViews.size() - 1);
}

// Gives a view its element type. The count is in elements, not bytes or floats: 300 position
// floats are 100 VEC3 elements.
int AddAccessor(tinygltf::Model& model, int view, int component, std::size_t count, int type) {
    tinygltf::Accessor accessor;
    accessor.bufferView = view;
    accessor.componentType = component;
    accessor.count = count;
    accessor.type = type;
    model.accessors.push_back(accessor);
    return static_cast<int>(model.accessors.size() - 1);
}

}  // namespace

// Joins the vertices of all pieces into shared arrays and sorts the triangles by face kind. The
// model is then built from the bottom up, since each object needs the index of the one below it:
// bytes, views, accessors, primitives, mesh, node, scene.
void WriteGltf(const SampledRoad& road, std::ostream& out) {
    // Flat arrays in step with each other: vertex k has its position and normal at 3k and its
    // texture coordinate at 2k. All three must grow for each vertex, or the shared indices would
    // no longer fit.
    std::vector<float> positions, normals, uv;
    std::array<std::vector<std::uint32_t>, 6> indices;
    float min[3] = {0, 0, 0}, max[3] = {0, 0, 0};
    // The number of vertices in the pieces already added, which turns a piece's own index into one
    // for the whole road. If the first two pieces have 100 vertices each, index 5 of the third
    // becomes 205.
    std::uint32_t base = 0;
    for (const SampledPiece& p : road.pieces) {
        // Normals and texture coordinates are used only when there is one per vertex; otherwise up
        // and (0, 0) fill in, which keeps the arrays in step.
        const bool has_normals = p.normals.size() == p.vertices.size();
        const bool has_uv = p.uv.size() == p.vertices.size();
        for (std::size_t i = 0; i < p.vertices.size(); ++i) {
            const float v[3] = {p.vertices[i].x, p.vertices[i].y, -p.vertices[i].z};
            for (int axis = 0; axis < 3; ++axis) {
                // The first vertex of the road sets both bounds. Starting from the zeros instead
                // would stretch the box to the origin for a road that lies away from it. Empty
                // pieces in front do no harm, because base is still 0 after them.
                if (base == 0 && i == 0) {
                    min[axis] = max[axis] = v[axis];
                }
                min[axis] = std::min(min[axis], v[axis]);
                max[axis] = std::max(max[axis], v[axis]);
                positions.push_back(v[axis]);
            }
            const platform::Vector3 n = has_normals ? p.normals[i] : platform::Vector3::Up();
            normals.insert(normals.end(), {n.x, n.y, -n.z});
            const platform::Vector2 t = has_uv ? p.uv[i] : platform::Vector2();
            uv.insert(uv.end(), {t.x, t.y});
        }
        for (std::size_t kind = 0; kind < 6; ++kind) {
            // Reversed order: negating z mirrors the road (see road_writers.h).
            const auto& list = p.triangles[kind];
            // Steps through whole triples only, so one or two indices left at the end are ignored.
            // The triangle (4, 5, 6) is written as (4, 6, 5).
            for (std::size_t t = 0; t + 2 < list.size(); t += 3) {
                for (const std::size_t corner : {0u, 2u, 1u}) {
                    indices[kind].push_back(base + static_cast<std::uint32_t>(list[t + corner]));
                }
            }
        }
        // Moves on only after the triangles have been added, since they still need this piece's
        // own base.
        base += static_cast<std::uint32_t>(p.vertices.size());
    }

    tinygltf::Model model;
    model.asset.version = "2.0";
    model.asset.generator = "seamroad-trackgen";
    model.buffers.emplace_back();
    // A reference into the buffer list, so no further buffer may be added while it is in use.
    std::vector<unsigned char>& data = model.buffers[0].data;
    const std::size_t vertex_count = positions.size() / 3;

    // glTF accessors may not be empty: an empty road is a scene with one empty node.
    if (vertex_count > 0) {
        const int position_accessor =
            AddAccessor(model,
                        AddView(model, Append(data, positions), positions.size() * sizeof(float),
                                TINYGLTF_TARGET_ARRAY_BUFFER),
                        TINYGLTF_COMPONENT_TYPE_FLOAT, vertex_count, TINYGLTF_TYPE_VEC3);
        // glTF requires the bounds on position accessors. The accessor is reached by its index,
        // because adding others may move the list's elements.
        model.accessors[static_cast<std::size_t>(position_accessor)].minValues = {min[0], min[1],
                                                                                  min[2]};
        model.accessors[static_cast<std::size_t>(position_accessor)].maxValues = {max[0], max[1],
                                                                                  max[2]};
        const int normal_accessor =
            AddAccessor(model,
                        AddView(model, Append(data, normals), normals.size() * sizeof(float),
                                TINYGLTF_TARGET_ARRAY_BUFFER),
                        TINYGLTF_COMPONENT_TYPE_FLOAT, vertex_count, TINYGLTF_TYPE_VEC3);
        const int uv_accessor =
            AddAccessor(model,
                        AddView(model, Append(data, uv), uv.size() * sizeof(float),
                                TINYGLTF_TARGET_ARRAY_BUFFER),
                        TINYGLTF_COMPONENT_TYPE_FLOAT, vertex_count, TINYGLTF_TYPE_VEC2);

        tinygltf::Mesh mesh;
        mesh.name = "road";
        // A material is added for every kind, even one without triangles, so that a material's
        // index equals its kind. Skipping it for empty kinds would shift the later colours and
        // names.
        for (std::size_t kind = 0; kind < 6; ++kind) {
            tinygltf::Material material;
            material.name = FACE_KINDS[kind];
            material.pbrMetallicRoughness.baseColorFactor = {kColours[kind][0], kColours[kind][1],
                                                             kColours[kind][2], 1.0};
            material.pbrMetallicRoughness.metallicFactor = 0.0;
            material.pbrMetallicRoughness.roughnessFactor = 0.8;
            model.materials.push_back(material);
            if (indices[kind].empty()) {
                continue;  // glTF accessors may not be empty
            }
            // The primitives share the three vertex accessors and differ only in their indices and
            // material, so no vertex is stored twice.
            tinygltf::Primitive primitive;
            primitive.attributes["POSITION"] = position_accessor;
            primitive.attributes["NORMAL"] = normal_accessor;
            primitive.attributes["TEXCOORD_0"] = uv_accessor;
            primitive.indices = AddAccessor(model,
                                            AddView(model, Append(data, indices[kind]),
                                                    indices[kind].size() * sizeof(std::uint32_t),
                                                    TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER),
                                            TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT,
                                            indices[kind].size(), TINYGLTF_TYPE_SCALAR);
            primitive.material = static_cast<int>(kind);
            primitive.mode = TINYGLTF_MODE_TRIANGLES;
            mesh.primitives.push_back(primitive);
        }
        // A glTF mesh needs at least one primitive, so vertices without any triangle leave the
        // node without a mesh.
        if (!mesh.primitives.empty()) {
            model.meshes.push_back(mesh);
        }
    }
    tinygltf::Node node;
    node.name = "road";
    if (!model.meshes.empty()) {
        node.mesh = 0;
    }
    model.nodes.push_back(node);
    tinygltf::Scene scene;
    scene.nodes.push_back(0);
    model.scenes.push_back(scene);
    model.defaultScene = 0;
    // A glTF buffer may not have zero length, so a road without vertices is written with no buffer
    // at all.
    if (data.empty()) {
        model.buffers.clear();
    }

    tinygltf::TinyGLTF writer;
    // Writes readable JSON text rather than the binary form. A failed write becomes an exception,
    // which the program reports with status 1.
    if (!writer.WriteGltfSceneToStream(&model, out, /*prettyPrint=*/true, /*writeBinary=*/false)) {
        throw std::runtime_error("tinygltf could not write the glTF model");
    }
}

}  // namespace trackgen
