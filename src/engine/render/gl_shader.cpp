/*
 * Builds a GL program from two sources and sets its uniforms by name. Build replaces the current
 * program only after a successful link, so a failed rebuild leaves the previous one usable. The
 * Set overloads go through Location, which remembers each name's location for the current program.
 * GL writes uniforms to the program in use, so Use must come before Set.
 */
#include "engine/render/gl_shader.h"

#include <vector>

#include <glm/gtc/type_ptr.hpp>

#include "engine/core/log.h"

namespace Engine::Render {

namespace {
GLuint Compile(std::string_view name, GLenum kind, const char* source) {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        // The extra byte keeps the buffer non-empty and zero-terminated even when the reported
        // length is 0.
        std::vector<char> log(static_cast<size_t>(len) + 1);
        glGetShaderInfoLog(s, len, nullptr, log.data());
        Log::Error("shader '{}' ({}): {}", name, kind == GL_VERTEX_SHADER ? "vertex" : "fragment", log.data());
        glDeleteShader(s);
        return 0;
    }
    return s;
}
}  // namespace

Shader::~Shader() {
    if (_program) glDeleteProgram(_program);
}

bool Shader::Build(std::string_view name, const char* vertexSource, const char* fragmentSource) {
    GLuint vs = Compile(name, GL_VERTEX_SHADER, vertexSource);
    GLuint fs = Compile(name, GL_FRAGMENT_SHADER, fragmentSource);
    // Both stages are compiled before this test, so errors in either are logged in one go; the one
    // that did compile is released here.
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return false;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // Attached shaders are only marked for deletion, and GL frees them together with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetProgramiv(p, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> log(static_cast<size_t>(len) + 1);
        glGetProgramInfoLog(p, len, nullptr, log.data());
        Log::Error("shader '{}' does not link: {}", name, log.data());
        glDeleteProgram(p);
        return false;
    }
    if (_program) glDeleteProgram(_program);
    _program = p;
    // Locations belong to one linked program, so old entries could point at the wrong uniforms.
    _locations.clear();
    return true;
}

GLint Shader::Location(const char* name) {
    auto it = _locations.find(name);
    if (it != _locations.end()) return it->second;
    const GLint loc = glGetUniformLocation(_program, name);
    // A name the program does not use gives -1, which is cached too; GL ignores writes to -1.
    _locations.emplace(name, loc);
    return loc;
}

void Shader::Set(const char* name, float v) { glUniform1f(Location(name), v); }
void Shader::Set(const char* name, int v) { glUniform1i(Location(name), v); }
void Shader::Set(const char* name, const glm::vec2& v) { glUniform2fv(Location(name), 1, glm::value_ptr(v)); }
void Shader::Set(const char* name, const glm::vec3& v) { glUniform3fv(Location(name), 1, glm::value_ptr(v)); }
void Shader::Set(const char* name, const glm::vec4& v) { glUniform4fv(Location(name), 1, glm::value_ptr(v)); }
void Shader::Set(const char* name, const glm::mat3& v) {
    // GLM stores matrices by column as GL expects, hence no transpose.
    glUniformMatrix3fv(Location(name), 1, GL_FALSE, glm::value_ptr(v));
}
void Shader::Set(const char* name, const glm::mat4& v) {
    glUniformMatrix4fv(Location(name), 1, GL_FALSE, glm::value_ptr(v));
}

}  // namespace Engine::Render
