/*
 * Compiles a vertex and a fragment shader, each behind the shared prologue, and links them into
 * one GL program owned by the object. A GL context must be current for building and for
 * destruction.
 */
#include "platform/shader_program.hpp"

#include <vector>

namespace skv {

namespace {

GLuint compile(GLenum kind, const char* source, std::string& error) {
    GLuint s = glCreateShader(kind);
    const char* parts[2] = {kGlslPrologue, source};
    // Null lengths tell GL that both strings end in a zero byte.
    glShaderSource(s, 2, parts, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        // At least one zeroed character, so an empty log still reads as a valid string.
        std::vector<char> log(size_t(len > 1 ? len : 1), '\0');
        glGetShaderInfoLog(s, GLsizei(log.size()), nullptr, log.data());
        error = std::string(kind == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") +
                log.data();
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

ShaderProgram::~ShaderProgram() {
    if (program_) glDeleteProgram(program_);
}

bool ShaderProgram::build(const char* vertex_source, const char* fragment_source,
                          std::string& error) {
    GLuint vs = compile(GL_VERTEX_SHADER, vertex_source, error);
    if (!vs) return false;
    GLuint fs = compile(GL_FRAGMENT_SHADER, fragment_source, error);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // The linked program keeps what it needs; shaders still attached are only marked, and go when
    // the program is deleted.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetProgramiv(p, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> log(size_t(len > 1 ? len : 1), '\0');
        glGetProgramInfoLog(p, GLsizei(log.size()), nullptr, log.data());
        error = std::string("link: ") + log.data();
        glDeleteProgram(p);
        return false;
    }
    // The old program is replaced only after a successful link, so a failed rebuild leaves it
    // usable.
    if (program_) glDeleteProgram(program_);
    program_ = p;
    return true;
}

}  // namespace skv
