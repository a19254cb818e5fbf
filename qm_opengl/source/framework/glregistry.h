// The process-wide registry of what the OpenGL implementation behind the
// connected renderer offers: the ready flag, the version and one supported flag
// per known feature set. Connecting an OpenGL renderer fills it, disconnecting
// empties it; drawing code asks it before using an optional feature. Plain
// reads and writes without a lock, on the thread that owns the context.
//
// The feature sets are named by their OpenGL names with an "e_" in front:
// the OpenGL headers define the extension names themselves as macros.
#pragma once

#include <string>

namespace quillomard::gl_ext
{

enum eExtension : unsigned int
{
    e_GL_CORE_12,
    e_GL_CORE_13,
    e_GL_ARB_imaging,
    e_GL_ARB_matrix_palette,
    e_GL_ARB_multisample,
    e_GL_ARB_multitexture,
    e_GL_ARB_point_parameters,
    e_GL_ARB_texture_compression,
    e_GL_ARB_texture_env_add,
    e_GL_ARB_texture_env_dot3,
    e_GL_ARB_texture_env_combine,
    e_GL_ARB_texture_env_crossbar,
    e_GL_ARB_texture_border_clamp,
    e_GL_ARB_texture_cube_map,
    e_GL_ARB_transpose_matrix,
    e_GL_ARB_vertex_blend,
    e_GL_EXT_abgr,
    e_GL_EXT_bgra,
    e_GL_EXT_compiled_vertex_array,
    e_GL_EXT_fog_coord,
    e_GL_EXT_multi_draw_arrays,
    e_GL_EXT_point_parameters,
    e_GL_EXT_secondary_color,
    e_GL_EXT_stencil_wrap,
    e_GL_EXT_texture_filter_anisotropic,
    e_GL_EXT_texture_lod_bias,
    e_GL_EXT_vertex_weighting,
    e_GL_ATI_pn_triangles,
    e_GL_NV_blend_square,
    e_GL_NV_copy_depth_to_color,
    e_GL_NV_evaluators,
    e_GL_NV_fence,
    e_GL_NV_fog_distance,
    e_GL_NV_light_max_exponent,
    e_GL_NV_packed_depth_stencil,
    e_GL_NV_register_combiners,
    e_GL_NV_register_combiners2,
    e_GL_NV_texgen_reflection,
    e_GL_NV_texture_env_combine4,
    e_GL_NV_texture_rectangle,
    e_GL_NV_texture_shader,
    e_GL_NV_texture_shader2,
    e_GL_NV_vertex_array_range,
    e_GL_NV_vertex_array_range2,
    e_GL_NV_vertex_program,
    e_GL_SGIS_generate_mipmap,
    e_GL_SGIX_shadow,
    e_GL_SGIX_depth_texture,
    // Not a feature set: what GetExtensionFromName gives for an unknown name.
    e_GL_Extension_Invalid = 0xFFFFFFFFu
};

inline constexpr unsigned int kNumExtensions = 48;

// The OpenGL name ("GL_ARB_multitexture"; "GL_CORE_12" and "GL_CORE_13" for
// the core versions); "Extension_Invalid" for any other value.
std::string GetExtensionName(eExtension extension);
// Exact, case-sensitive; e_GL_Extension_Invalid when no name matches.
eExtension GetExtensionFromName(const std::string& name);

bool IsGLReady();
void SetGLReady(bool ready);

unsigned int GetVersionGLMajor();
unsigned int GetVersionGLMinor();
unsigned int GetVersionGLRelease();
void SetVersionGLMajor(unsigned int major);
void SetVersionGLMinor(unsigned int minor);
void SetVersionGLRelease(unsigned int release);

// Take one of the 48 feature sets; other values read false and write nothing.
bool IsSupported(eExtension extension);
void SetSupported(eExtension extension, bool supported);

// Version 0.0.0 and no feature set supported; the ready flag stays.
void ClearImplementationInfo();

} // namespace quillomard::gl_ext
