#pragma once
// A linked GL program and its uniforms by name.
#include <string>
#include <string_view>
#include <unordered_map>

#include <glm/glm.hpp>

#include "engine/render/gl.h"

namespace Engine::Render {

class Shader {
public:
    Shader() = default;
    ~Shader();
    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;

    // Compiles and links; on failure logs the GL compiler's message with the shader's name.
    bool Build(std::string_view name, const char* vertexSource, const char* fragmentSource);
    void Use() const { glUseProgram(_program); }
    bool valid() const { return _program != 0; }

    void Set(const char* name, float v);
    void Set(const char* name, int v);
    void Set(const char* name, const glm::vec2& v);
    void Set(const char* name, const glm::vec3& v);
    void Set(const char* name, const glm::vec4& v);
    void Set(const char* name, const glm::mat3& v);
    void Set(const char* name, const glm::mat4& v);

private:
    GLint Location(const char* name);
    GLuint _program = 0;
    std::unordered_map<std::string, GLint> _locations;
};

}  // namespace Engine::Render
