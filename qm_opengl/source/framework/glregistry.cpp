/*
 * Keeps one record of the OpenGL version, the ready flag and the supported feature sets, and
 * converts between enumerators and their names. An enumerator's value is the index into both the
 * name table and the flag array, so a new feature set needs its place in the enumeration, its name
 * at the same position and a larger kNumExtensions. The extension descriptors write the flags and
 * read the version back for their tests.
 */
#include "framework/glregistry.h"

#include <array>

namespace quillomard::gl_ext
{

namespace
{

// In enumerator order.
constexpr std::array<const char*, kNumExtensions> kExtensionNames{
    "GL_CORE_12",
    "GL_CORE_13",
    "GL_ARB_imaging",
    "GL_ARB_matrix_palette",
    "GL_ARB_multisample",
    "GL_ARB_multitexture",
    "GL_ARB_point_parameters",
    "GL_ARB_texture_compression",
    "GL_ARB_texture_env_add",
    "GL_ARB_texture_env_dot3",
    "GL_ARB_texture_env_combine",
    "GL_ARB_texture_env_crossbar",
    "GL_ARB_texture_border_clamp",
    "GL_ARB_texture_cube_map",
    "GL_ARB_transpose_matrix",
    "GL_ARB_vertex_blend",
    "GL_EXT_abgr",
    "GL_EXT_bgra",
    "GL_EXT_compiled_vertex_array",
    "GL_EXT_fog_coord",
    "GL_EXT_multi_draw_arrays",
    "GL_EXT_point_parameters",
    "GL_EXT_secondary_color",
    "GL_EXT_stencil_wrap",
    "GL_EXT_texture_filter_anisotropic",
    "GL_EXT_texture_lod_bias",
    "GL_EXT_vertex_weighting",
    "GL_ATI_pn_triangles",
    "GL_NV_blend_square",
    "GL_NV_copy_depth_to_color",
    "GL_NV_evaluators",
    "GL_NV_fence",
    "GL_NV_fog_distance",
    "GL_NV_light_max_exponent",
    "GL_NV_packed_depth_stencil",
    "GL_NV_register_combiners",
    "GL_NV_register_combiners2",
    "GL_NV_texgen_reflection",
    "GL_NV_texture_env_combine4",
    "GL_NV_texture_rectangle",
    "GL_NV_texture_shader",
    "GL_NV_texture_shader2",
    "GL_NV_vertex_array_range",
    "GL_NV_vertex_array_range2",
    "GL_NV_vertex_program",
    "GL_SGIS_generate_mipmap",
    "GL_SGIX_shadow",
    "GL_SGIX_depth_texture",
};

// The initial values describe an implementation that offers nothing: not ready, version 0.0.0,
// every flag false.
struct Registry
{
    bool ready = false;
    unsigned int major = 0;
    unsigned int minor = 0;
    unsigned int release = 0;
    std::array<bool, kNumExtensions> supported{};
};

Registry g_registry;

} // namespace

std::string GetExtensionName(eExtension extension)
{
    // The enumeration is unsigned, so one upper bound is enough; it also catches
    // e_GL_Extension_Invalid.
    return extension < kNumExtensions ? kExtensionNames[extension] : "Extension_Invalid";
}

eExtension GetExtensionFromName(const std::string& name)
{
    // The table index is the result: "GL_ARB_imaging" matches at 2, the value of e_GL_ARB_imaging.
    for (unsigned int i = 0; i < kNumExtensions; ++i)
    {
        if (name == kExtensionNames[i])
            return static_cast<eExtension>(i);
    }
    return e_GL_Extension_Invalid;
}

bool IsGLReady()
{
    return g_registry.ready;
}

void SetGLReady(bool ready)
{
    g_registry.ready = ready;
}

unsigned int GetVersionGLMajor()
{
    return g_registry.major;
}

unsigned int GetVersionGLMinor()
{
    return g_registry.minor;
}

unsigned int GetVersionGLRelease()
{
    return g_registry.release;
}

// The three numbers are stored separately, so a version test made between these calls would mix
// old and new numbers.
void SetVersionGLMajor(unsigned int major)
{
    g_registry.major = major;
}

void SetVersionGLMinor(unsigned int minor)
{
    g_registry.minor = minor;
}

void SetVersionGLRelease(unsigned int release)
{
    g_registry.release = release;
}

bool IsSupported(eExtension extension)
{
    // The range test comes first and keeps an invalid value from indexing the array.
    return extension < kNumExtensions && g_registry.supported[extension];
}

void SetSupported(eExtension extension, bool supported)
{
    if (extension < kNumExtensions)
        g_registry.supported[extension] = supported;
}

// Clears the record alone; the entry-point pointers keep their addresses until ResetExtensions
// nulls them.
void ClearImplementationInfo()
{
    g_registry.major = 0;
    g_registry.minor = 0;
    g_registry.release = 0;
    g_registry.supported.fill(false);
}

} // namespace quillomard::gl_ext
