#pragma once
// Vertex data on the GPU: position and normal per vertex, 32-bit indices.
#include <cstddef>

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
    // Draws count instances whose records (MeshInstance) start at offset bytes into buffer.
    void DrawInstanced(GLuint buffer, size_t offset, int count);
    GLsizei indexCount() const { return _count; }

private:
    GLuint _vao = 0, _vbo = 0, _ibo = 0;
    GLsizei _count = 0;
    bool _instanceAttributes = false;
};

}  // namespace Engine::Render
