#pragma once
// Internal to the GL backend: compiled shader variants and material binding.

#include <epoxy/gl.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/material.h"

namespace eng::gl {

// Binding points and texture units shared by every program.
inline constexpr GLuint kFrameBlockBinding = 0;
inline constexpr int kShadowUnit = 7;

// Vertex attribute locations.
enum Attr : GLuint { kPosition = 0, kNormal = 1, kUV = 2, kColor = 3, kModel0 = 4 };  // model: 4..7

struct Program {
  GLuint id = 0;
  struct Uniform {
    int property;  // Shader::PropertyToID
    GLint location;
    GLenum type;
    int unit;      // samplers
  };
  std::vector<Uniform> uniforms;
  bool ok = false;
};

class ProgramCache {
 public:
  ~ProgramCache();
  // The variant of `shader` for the enabled global keywords plus the material's; null if it failed.
  Program* Get(Shader& shader, const Material* material, bool shadowPass = false);
  // Sets every material property the program reads (defaults where the material has none).
  void BindMaterial(Program& program, const Material* material);
  void Clear();

 private:
  Program* Compile(Shader& shader, const std::vector<std::string>& defines, bool shadowPass);
  std::map<std::string, std::unique_ptr<Program>> programs_;
};

// Display (sRGB) colour to linear light.
vec4 ToLinear(vec4 c);

}  // namespace eng::gl
