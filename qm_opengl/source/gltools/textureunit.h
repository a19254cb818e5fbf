// Texture units and texture-coordinate arrays, counted, selected, enabled and
// disabled alike whether the driver offers the OpenGL 1.3 entry points, only
// the multitexture extension's, or neither (one unit). An entry-point family
// counts only while the registry reports its feature set supported, so
// disabling the feature set disables it here too. The sentries select a unit,
// an array or a binding and give back the previous one.
#pragma once

#include "basetools/constructs.h"

namespace quillomard::gl_tools
{

// Selects an index (unit or array) through get and activate, and selects the
// previous one again on destruction; calls nothing when the index is selected.
class ActiveIndexSentry : public NoCopy
{
public:
    ActiveIndexSentry(unsigned int index, unsigned int (*get)(), void (*activate)(unsigned int));
    ~ActiveIndexSentry();

private:
    void (*m_activate)(unsigned int);
    bool m_changed;
    unsigned int m_previous;
};

class TextureUnit
{
public:
    static unsigned int GetNumUnits();
    static unsigned int GetActiveUnitIndex();
    // Out-of-range indices are a debug-variant assertion; OpenGL then reports
    // GL_INVALID_ENUM.
    static void ActivateUnit(unsigned int index);
    static void EnableActiveUnit(unsigned int target);
    // 1-D and 2-D; 3-D with OpenGL 1.2; the cube map with 1.2 and 1.3.
    static void DisableActiveUnit();
    static void EnableUnit(unsigned int index, unsigned int target);
    static void DisableUnit(unsigned int index);
    static void DisableAllUnitsAndActivateUnit0();

    // Throws OpenGLException "Texture-unit-index out of range." for an index
    // not below GetNumUnits.
    explicit TextureUnit(unsigned int index = 0);

    unsigned int GetIndex() const { return m_index; }
    // GL_TEXTURE0 + index.
    unsigned int GetName() const { return m_name; }
    void Enable(unsigned int target) const { EnableUnit(m_index, target); }
    void Disable() const { DisableUnit(m_index); }
    void Activate() const { ActivateUnit(m_index); }

    class ActiveUnitSentry : public ActiveIndexSentry
    {
    public:
        explicit ActiveUnitSentry(unsigned int index)
            : ActiveIndexSentry(index, GetActiveUnitIndex, ActivateUnit)
        {
        }
    };

private:
    unsigned int m_index;
    unsigned int m_name;
};

class TextureCoordArray
{
public:
    static unsigned int GetNumArrays();
    static unsigned int GetActiveArrayIndex();
    static void ActivateArray(unsigned int index);
    static void EnableActiveArray();
    static void DisableActiveArray();
    static void EnableArray(unsigned int index);
    static void DisableArray(unsigned int index);
    static void DisableAllArraysAndActivateArray0();

    // Throws OpenGLException "Texture-coord-array-index out of range." for an
    // index not below GetNumArrays.
    explicit TextureCoordArray(unsigned int index = 0);

    unsigned int GetIndex() const { return m_index; }
    void Enable() const { EnableArray(m_index); }
    void Disable() const { DisableArray(m_index); }
    void Activate() const { ActivateArray(m_index); }

    class ActiveArraySentry : public ActiveIndexSentry
    {
    public:
        explicit ActiveArraySentry(unsigned int index)
            : ActiveIndexSentry(index, GetActiveArrayIndex, ActivateArray)
        {
        }
    };

private:
    unsigned int m_index;
};

// Binds the texture to the target on the active unit unless it is bound
// already, and binds the previous texture again on destruction.
class TextureBindingSentry : public NoCopy
{
public:
    TextureBindingSentry(unsigned int target, unsigned int bindingPName, unsigned int texture);
    ~TextureBindingSentry();

private:
    unsigned int m_target; // 0: nothing to restore
    unsigned int m_previous;
};

class TextureBindingSentry1D : public TextureBindingSentry
{
public:
    explicit TextureBindingSentry1D(unsigned int texture);
};

class TextureBindingSentry2D : public TextureBindingSentry
{
public:
    explicit TextureBindingSentry2D(unsigned int texture);
};

// Throws OpenGLException "3D textures are not supported by active GL-driver."
// without OpenGL 1.2.
class TextureBindingSentry3D : public TextureBindingSentry
{
public:
    explicit TextureBindingSentry3D(unsigned int texture);
};

} // namespace quillomard::gl_tools
