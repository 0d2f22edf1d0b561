#pragma once
// A linked GLSL program. Sources are written once for both GL 3.3 core and GLES 3; the version line
// and precision are added here.
#include <epoxy/gl.h>

#include <string>

namespace platform {

class ShaderProgram {
public:
    ShaderProgram() = default;
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    // Logs the compiler's message and returns false on failure.
    bool Build(const std::string& name, const char* vertexBody, const char* fragmentBody);
    GLuint id() const { return program_; }
    GLint Uniform(const char* name) const { return glGetUniformLocation(program_, name); }
    void Use() const { glUseProgram(program_); }

private:
    GLuint program_ = 0;
};

}  // namespace platform
