/*
 * Reaches texture units, texture-coordinate arrays and texture bindings through whichever entry
 * points the registry currently reports. The selected indices and bindings live in OpenGL and are
 * queried when needed, so these calls need a current context. Functions that take an index select
 * it through a sentry, change the state and let the sentry select the previous index again. The
 * two "disable all" functions share one loop and end on index 0 instead.
 */
#include "gltools/textureunit.h"

#include "basetools/assertion.h"
#include "framework/glentrypoints.h"
#include "framework/glregistry.h"
#include "gltools/glstate.h"
#include "gltools/openglexception.h"

namespace quillomard::gl_tools
{

namespace
{

// OpenGL numbers its unit enumerants consecutively, so index 2 is kTexture0 + 2, and subtracting
// turns a queried enumerant back into an index.
constexpr unsigned int kTexture0 = GL_TEXTURE0;

// The entry point of a feature set, null while the registry does not report
// the set supported, whatever the pointer still holds.
template <typename Proc>
Proc Available(gl_ext::eExtension extension, Proc proc)
{
    return gl_ext::IsSupported(extension) ? proc : nullptr;
}

// Prefers the core function and falls back to the extension's, also when the core set is reported
// but its pointer is null. Null means that there is a single unit.
PFNGLACTIVETEXTUREARBPROC ActiveTextureProc()
{
    if (auto core = Available(gl_ext::e_GL_CORE_13, gl_ext::glActiveTexture))
        return core;
    return Available(gl_ext::e_GL_ARB_multitexture, gl_ext::glActiveTextureARB);
}

PFNGLCLIENTACTIVETEXTUREARBPROC ClientActiveTextureProc()
{
    if (auto core = Available(gl_ext::e_GL_CORE_13, gl_ext::glClientActiveTexture))
        return core;
    return Available(gl_ext::e_GL_ARB_multitexture, gl_ext::glClientActiveTextureARB);
}

bool HasMultitexture()
{
    return ActiveTextureProc() != nullptr;
}

// With one index only disable, which needs no activation call.
void DisableAllAndActivate0(unsigned int count, void (*activate)(unsigned int), void (*disable)())
{
    if (count == 1)
    {
        disable();
        return;
    }
    // For three indices this selects and disables 0, 1 and 2, and the call after the loop returns
    // from 2 to 0. The index selected before is not kept.
    for (unsigned int i = 0; i < count; ++i)
    {
        activate(i);
        disable();
    }
    activate(0);
}

} // namespace

// Without multitexture the driver does not know the enumerant, so the answer is 1 without a query.
unsigned int TextureUnit::GetNumUnits()
{
    return HasMultitexture() ? static_cast<unsigned int>(GetInteger(GL_MAX_TEXTURE_UNITS)) : 1;
}

unsigned int TextureUnit::GetActiveUnitIndex()
{
    return HasMultitexture() ? static_cast<unsigned int>(GetInteger(GL_ACTIVE_TEXTURE)) - kTexture0
                             : 0;
}

void TextureUnit::ActivateUnit(unsigned int index)
{
    ASSERT(index < GetNumUnits(), "Texture-unit index out of range.");
    // Without an entry point nothing happens, which is right for index 0, the one index in range
    // then.
    if (auto activate = ActiveTextureProc())
        activate(kTexture0 + index);
}

// Leaves other targets enabled. Of several, fixed-function OpenGL uses the cube map first, then
// 3-D, 2-D and 1-D.
void TextureUnit::EnableActiveUnit(unsigned int target)
{
    glEnable(target);
}

void TextureUnit::DisableActiveUnit()
{
    glDisable(GL_TEXTURE_1D);
    glDisable(GL_TEXTURE_2D);
    // Disabling a target the driver does not know would leave GL_INVALID_ENUM pending, hence the
    // checks.
    if (!gl_ext::IsSupported(gl_ext::e_GL_CORE_12))
        return;
    glDisable(GL_TEXTURE_3D);
    if (gl_ext::IsSupported(gl_ext::e_GL_CORE_13))
        glDisable(GL_TEXTURE_CUBE_MAP);
}

void TextureUnit::EnableUnit(unsigned int index, unsigned int target)
{
    ASSERT(index < GetNumUnits(), "Texture-unit index out of range.");
    ActiveUnitSentry active(index);
    EnableActiveUnit(target);
}

void TextureUnit::DisableUnit(unsigned int index)
{
    ASSERT(index < GetNumUnits(), "Texture-unit index out of range.");
    ActiveUnitSentry active(index);
    DisableActiveUnit();
}

void TextureUnit::DisableAllUnitsAndActivateUnit0()
{
    DisableAllAndActivate0(GetNumUnits(), ActivateUnit, DisableActiveUnit);
}

TextureUnit::TextureUnit(unsigned int index) : m_index(index), m_name(kTexture0 + index)
{
    // Throws in every build, unlike the assertions of the static functions.
    if (index >= GetNumUnits())
        QM_THROW(OpenGLException, "Texture-unit-index out of range.");
}

ActiveIndexSentry::ActiveIndexSentry(unsigned int index, unsigned int (*get)(),
                                     void (*activate)(unsigned int))
    : m_activate(activate), m_changed(false), m_previous(get())
{
    // If the index was already selected, the destructor does nothing, even if code in between
    // selected another one.
    m_changed = index != m_previous;
    if (m_changed)
        m_activate(index);
}

ActiveIndexSentry::~ActiveIndexSentry()
{
    if (m_changed)
        m_activate(m_previous);
}

// Fixed-function OpenGL has one coordinate array per texture unit.
unsigned int TextureCoordArray::GetNumArrays()
{
    return TextureUnit::GetNumUnits();
}

// The client-side selection is separate from the active unit; changing one leaves the other alone.
unsigned int TextureCoordArray::GetActiveArrayIndex()
{
    return HasMultitexture()
               ? static_cast<unsigned int>(GetInteger(GL_CLIENT_ACTIVE_TEXTURE)) - kTexture0
               : 0;
}

void TextureCoordArray::ActivateArray(unsigned int index)
{
    ASSERT(index < GetNumArrays(), "Texture-coord-array index out of range.");
    if (auto activate = ClientActiveTextureProc())
        activate(kTexture0 + index);
}

// Acts on the array selected last by ActivateArray.
void TextureCoordArray::EnableActiveArray()
{
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
}

void TextureCoordArray::DisableActiveArray()
{
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
}

void TextureCoordArray::EnableArray(unsigned int index)
{
    ASSERT(index < GetNumArrays(), "Texture-coord-array index out of range.");
    ActiveArraySentry active(index);
    EnableActiveArray();
}

void TextureCoordArray::DisableArray(unsigned int index)
{
    ASSERT(index < GetNumArrays(), "Texture-coord-array index out of range.");
    ActiveArraySentry active(index);
    DisableActiveArray();
}

void TextureCoordArray::DisableAllArraysAndActivateArray0()
{
    DisableAllAndActivate0(GetNumArrays(), ActivateArray, DisableActiveArray);
}

TextureCoordArray::TextureCoordArray(unsigned int index) : m_index(index)
{
    if (index >= GetNumArrays())
        QM_THROW(OpenGLException, "Texture-coord-array-index out of range.");
}

// The target and the binding query name must belong together, or the comparison and the later
// restore would use another target's texture.
TextureBindingSentry::TextureBindingSentry(unsigned int target, unsigned int bindingPName,
                                           unsigned int texture)
    : m_target(0), m_previous(static_cast<unsigned int>(GetInteger(bindingPName)))
{
    if (m_previous == texture)
        return;
    m_target = target;
    glBindTexture(target, texture);
}

// Binds on the unit active at this moment, so code inside the scope must leave the same unit
// active as at construction.
TextureBindingSentry::~TextureBindingSentry()
{
    if (m_target != 0)
        glBindTexture(m_target, m_previous);
}

TextureBindingSentry1D::TextureBindingSentry1D(unsigned int texture)
    : TextureBindingSentry(GL_TEXTURE_1D, GL_TEXTURE_BINDING_1D, texture)
{
}

TextureBindingSentry2D::TextureBindingSentry2D(unsigned int texture)
    : TextureBindingSentry(GL_TEXTURE_2D, GL_TEXTURE_BINDING_2D, texture)
{
}

namespace
{

// Hands the name through so that the check runs while the base's arguments are evaluated, before
// the base constructor queries or binds the 3-D target.
unsigned int Require3DTextures(unsigned int texture)
{
    if (!gl_ext::IsSupported(gl_ext::e_GL_CORE_12))
        QM_THROW(OpenGLException, "3D textures are not supported by active GL-driver.");
    return texture;
}

} // namespace

TextureBindingSentry3D::TextureBindingSentry3D(unsigned int texture)
    : TextureBindingSentry(GL_TEXTURE_3D, GL_TEXTURE_BINDING_3D, Require3DTextures(texture))
{
}

} // namespace quillomard::gl_tools
