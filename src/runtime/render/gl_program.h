/*
 * Owns one GL program object and sets its uniforms by name. Each Set goes through Location, which
 * asks GL once per name and then answers from a map; the cache stays valid because the program is
 * linked only in the constructor.
 */
#pragma once
// A linked GLSL program with cached uniform locations.
#include <string>
#include <unordered_map>

#include "runtime/render/gl_api.h"
#include <glm/glm.hpp>

namespace rt {

class GlProgram {
 public:
  // Throws std::runtime_error with the compiler's log, naming the program.
  GlProgram(const std::string& name, const char* vertexSource, const char* fragmentSource);
  ~GlProgram();
  // A copy would share id_, and both destructors would delete the same program.
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  void Use() const { glUseProgram(id_); }
  GLint Location(const char* uniform);
  // The glUniform calls write to the program in use, so call Use before any Set.
  void Set(const char* uniform, int v) { glUniform1i(Location(uniform), v); }
  void Set(const char* uniform, float v) { glUniform1f(Location(uniform), v); }
  void Set(const char* uniform, const glm::vec2& v) { glUniform2fv(Location(uniform), 1, &v.x); }
  void Set(const char* uniform, const glm::vec3& v) { glUniform3fv(Location(uniform), 1, &v.x); }
  void Set(const char* uniform, const glm::vec4& v) { glUniform4fv(Location(uniform), 1, &v.x); }
  void Set(const char* uniform, const glm::mat3& m) {
    // GL_FALSE means no transpose: glm already stores matrices by column, as GL expects.
    glUniformMatrix3fv(Location(uniform), 1, GL_FALSE, &m[0][0]);
  }
  void Set(const char* uniform, const glm::mat4& m) {
    glUniformMatrix4fv(Location(uniform), 1, GL_FALSE, &m[0][0]);
  }

 private:
  GLuint id_ = 0;
  std::unordered_map<std::string, GLint> locations_;
};

}  // namespace rt
