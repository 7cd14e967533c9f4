#pragma once
// A linked GLSL program built from vertex and fragment source.

#include <string>

#include "platform/gl_api.hpp"

namespace skv {

class ShaderProgram {
  public:
    ShaderProgram() = default;
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    // Compiles and links; on failure returns false and fills `error` with the driver's log.
    bool build(const char* vertex_source, const char* fragment_source, std::string& error);
    GLuint id() const { return program_; }
    GLint uniform(const char* name) const { return glGetUniformLocation(program_, name); }
    void use() const { glUseProgram(program_); }

  private:
    GLuint program_ = 0;
};

}  // namespace skv
