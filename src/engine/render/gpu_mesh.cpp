/*
 * Holds one mesh in GL buffers behind a vertex array and draws it once or as many instances.
 * Upload creates the GL objects on its first call and refills them later; both draw methods use
 * the index count it stored and do nothing while that is zero. Instance data stays in the caller's
 * buffer, and DrawInstanced only points the vertex array at it.
 */
#include "engine/render/gpu_mesh.h"

#include <cstddef>

#include "engine/graphics/draw_batches.h"

namespace Engine::Render {

GpuMesh::~GpuMesh() {
    if (_ibo) glDeleteBuffers(1, &_ibo);
    if (_vbo) glDeleteBuffers(1, &_vbo);
    if (_vao) glDeleteVertexArrays(1, &_vao);
}

void GpuMesh::Upload(const MeshData& data, bool dynamic) {
    // The attribute layout is stored in the vertex array, so it is set once; refilling the same
    // buffers leaves it valid.
    if (!_vao) {
        glGenVertexArrays(1, &_vao);
        glGenBuffers(1, &_vbo);
        glGenBuffers(1, &_ibo);
        glBindVertexArray(_vao);
        glBindBuffer(GL_ARRAY_BUFFER, _vbo);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<void*>(offsetof(MeshVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
        // The index buffer binding is part of the vertex array too, so binding _vao brings it back
        // for later uploads and draws.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _ibo);
    }
    glBindVertexArray(_vao);
    const GLenum usage = dynamic ? GL_STREAM_DRAW : GL_STATIC_DRAW;
    // The array buffer binding is not part of the vertex array and must be set again on each
    // upload.
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                 data.vertices.data(), usage);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
                 data.indices.data(), usage);
    _count = static_cast<GLsizei>(data.indices.size());
    glBindVertexArray(0);
}

void GpuMesh::DrawInstanced(GLuint buffer, size_t offset, int count) {
    if (!_count || count <= 0) return;
    glBindVertexArray(_vao);
    // Each glVertexAttribPointer call captures the buffer bound at that moment, so this has to
    // come first.
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    // Locations 2..5: the model matrix's columns; 6: colour; 7: emission; one record per instance.
    const GLsizei stride = sizeof(MeshInstance);
    // A mat4 input takes four locations, one per column: column 2 is location 4, 32 bytes into the
    // matrix.
    for (int c = 0; c < 4; ++c) {
        const GLuint loc = static_cast<GLuint>(2 + c);
        // Enabling and the divisor persist in the vertex array, so once is enough; the pointers
        // change with each batch's offset.
        if (!_instanceAttributes) {
            glEnableVertexAttribArray(loc);
            glVertexAttribDivisor(loc, 1);
        }
        glVertexAttribPointer(loc, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offset + offsetof(MeshInstance, model) + sizeof(glm::vec4) * c));
    }
    for (GLuint loc : {6u, 7u}) {
        if (!_instanceAttributes) {
            glEnableVertexAttribArray(loc);
            glVertexAttribDivisor(loc, 1);
        }
    }
    glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset + offsetof(MeshInstance, color)));
    glVertexAttribPointer(7, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset + offsetof(MeshInstance, emission)));
    _instanceAttributes = true;
    glDrawElementsInstanced(GL_TRIANGLES, _count, GL_UNSIGNED_INT, nullptr, count);
}

void GpuMesh::Draw() const {
    if (!_count) return;
    glBindVertexArray(_vao);
    glDrawElements(GL_TRIANGLES, _count, GL_UNSIGNED_INT, nullptr);
}

}  // namespace Engine::Render
