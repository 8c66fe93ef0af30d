#pragma once
// Vertex data on the GPU: position and normal per vertex, 32-bit indices.
#include "engine/graphics/primitive_mesh.h"
#include "engine/render/gl.h"

namespace Engine::Render {

class GpuMesh {
public:
    GpuMesh() = default;
    ~GpuMesh();
    GpuMesh(const GpuMesh&) = delete;
    GpuMesh& operator=(const GpuMesh&) = delete;

    // Replaces the contents; dynamic meshes (tubes) are refilled every frame.
    void Upload(const MeshData& data, bool dynamic = false);
    void Draw() const;
    GLsizei indexCount() const { return _count; }

private:
    GLuint _vao = 0, _vbo = 0, _ibo = 0;
    GLsizei _count = 0;
};

}  // namespace Engine::Render
