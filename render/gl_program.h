#pragma once

#include <GLES3/gl3.h>

#include <string>
#include <string_view>

namespace render {

// A linked GLSL ES 3.00 program. Vertex inputs are bound to locations by the shaders'
// layout qualifiers. Needs a current GL context for its whole life.
class GlProgram {
 public:
  // Compiles and links; throws std::runtime_error with the GL log when it fails.
  GlProgram(std::string_view vertexSource, std::string_view fragmentSource);
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  [[nodiscard]] GLuint id() const { return program_; }
  // The location of uniform `name` (-1 when the shaders do not use it).
  [[nodiscard]] GLint uniform(const char* name) const;

 private:
  GLuint program_ = 0;
};

// A GL buffer, vertex array or texture name deleted with its owner.
class GlBuffer {
 public:
  GlBuffer() { glGenBuffers(1, &id_); }
  ~GlBuffer() { glDeleteBuffers(1, &id_); }
  GlBuffer(const GlBuffer&) = delete;
  GlBuffer& operator=(const GlBuffer&) = delete;
  [[nodiscard]] GLuint id() const { return id_; }

 private:
  GLuint id_ = 0;
};

class GlVertexArray {
 public:
  GlVertexArray() { glGenVertexArrays(1, &id_); }
  ~GlVertexArray() { glDeleteVertexArrays(1, &id_); }
  GlVertexArray(const GlVertexArray&) = delete;
  GlVertexArray& operator=(const GlVertexArray&) = delete;
  [[nodiscard]] GLuint id() const { return id_; }

 private:
  GLuint id_ = 0;
};

class GlTexture {
 public:
  GlTexture() { glGenTextures(1, &id_); }
  ~GlTexture() { glDeleteTextures(1, &id_); }
  GlTexture(const GlTexture&) = delete;
  GlTexture& operator=(const GlTexture&) = delete;
  [[nodiscard]] GLuint id() const { return id_; }

 private:
  GLuint id_ = 0;
};

}  // namespace render
