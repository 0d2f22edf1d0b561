/*
 * Turns two shader bodies into a linked program: each gets the header that suits the current
 * context, both are compiled, then linked. The context must be current before Build, since even
 * the choice of header depends on it. A failure logs GL's message and deletes the objects made so
 * far.
 */
#include "platform/render/ShaderProgram.h"

#include <SDL2/SDL.h>

#include <vector>

#include "platform/core/Log.h"

namespace platform {

namespace {
// GLSL wants the version line first, so the bodies must not bring their own. GLES fragment shaders
// have no default float precision, hence the extra lines there.
std::string Header() {
    const bool es = !epoxy_is_desktop_gl();
    return es ? "#version 300 es\nprecision highp float;\nprecision highp int;\n" : "#version 330 core\n";
}

GLuint Compile(GLenum kind, const std::string& src, const std::string& name) {
    GLuint s = glCreateShader(kind);
    const char* text = src.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        // At least one zeroed byte, so the log reads as an empty string when GL reports a length
        // of 0.
        std::vector<char> log(static_cast<std::size_t>(std::max(len, 1)));
        glGetShaderInfoLog(s, len, nullptr, log.data());
        Log::Error("shader {} ({}) does not compile: {}", name,
                   kind == GL_VERTEX_SHADER ? "vertex" : "fragment", log.data());
        glDeleteShader(s);
        return 0;
    }
    return s;
}
}  // namespace

ShaderProgram::~ShaderProgram() {
    // A program may outlive its context; GL calls without a current one are undefined.
    if (program_ && SDL_GL_GetCurrentContext()) glDeleteProgram(program_);
}

bool ShaderProgram::Build(const std::string& name, const char* vertexBody, const char* fragmentBody) {
    GLuint vs = Compile(GL_VERTEX_SHADER, Header() + vertexBody, name);
    GLuint fs = Compile(GL_FRAGMENT_SHADER, Header() + fragmentBody, name);
    // Both shaders are compiled before this test, so one run logs the errors of both.
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return false;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    // Only marks the shaders: GL keeps them while they are attached and frees them with the
    // program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetProgramiv(program_, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> log(static_cast<std::size_t>(std::max(len, 1)));
        glGetProgramInfoLog(program_, len, nullptr, log.data());
        Log::Error("shader {} does not link: {}", name, log.data());
        glDeleteProgram(program_);
        program_ = 0;
        return false;
    }
    return true;
}

}  // namespace platform
