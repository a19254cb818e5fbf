// The four matrix stacks and the two attribute stacks: depths, free space,
// push and pop, scope sentries, and a dump of every depth. A push with no
// space left or a pop of the last entry is a debug-variant assertion; the
// OpenGL call is made regardless, and OpenGL records the error.
#pragma once

#include "basetools/constructs.h"

#include <ostream>
#include <string>

namespace quillomard::gl_tools
{

// A matrix stack by its matrix mode: GL_MODELVIEW, GL_PROJECTION, GL_TEXTURE
// (of the active unit) or GL_COLOR (counted only with the imaging subset).
// Other modes read depth 0 and maximum 0. Push and pop leave the stack's own
// mode active.
class MatrixStack
{
public:
    static unsigned int GetActiveMatrixMode();
    // "ModelViewMatrixStack", ...; "UnknownMatrixStack" for other modes.
    static std::string GetStackName(unsigned int mode);
    static unsigned int GetMaxStackDepth(unsigned int mode);
    static unsigned int GetStackDepth(unsigned int mode);
    static unsigned int GetAvailableStackSpace(unsigned int mode);
    static void Push(unsigned int mode);
    static void Pop(unsigned int mode);

    explicit MatrixStack(unsigned int mode) : m_mode(mode) {}

    unsigned int GetMaxDepth() const { return GetMaxStackDepth(m_mode); }
    unsigned int GetDepth() const { return GetStackDepth(m_mode); }
    unsigned int GetAvailableSpace() const { return GetAvailableStackSpace(m_mode); }
    void Activate() const;
    void Push() const { Push(m_mode); }
    void Pop() const { Pop(m_mode); }

private:
    unsigned int m_mode;
};

// The attribute stack (glPushAttrib) and the client attribute stack
// (glPushClientAttrib) work alike; AttribStack and ClientAttribStack name them.
enum class AttribStackKind
{
    server,
    client
};

template <AttribStackKind Kind>
class BasicAttribStack
{
public:
    static unsigned int GetMaxStackDepth();
    static unsigned int GetStackDepth();
    static unsigned int GetAvailableStackSpace();
    static void Push(unsigned int mask);
    static void Pop();

    unsigned int GetMaxDepth() const { return GetMaxStackDepth(); }
    unsigned int GetDepth() const { return GetStackDepth(); }
    unsigned int GetAvailableSpace() const { return GetAvailableStackSpace(); }
};

using AttribStack = BasicAttribStack<AttribStackKind::server>;
using ClientAttribStack = BasicAttribStack<AttribStackKind::client>;

class MatrixStackSentry : public NoCopy
{
public:
    explicit MatrixStackSentry(unsigned int mode) : m_mode(mode) { MatrixStack::Push(mode); }
    ~MatrixStackSentry() { MatrixStack::Pop(m_mode); }

private:
    unsigned int m_mode;
};

// Pops whatever entry is on top when it ends.
template <AttribStackKind Kind>
class BasicAttribStackSentry : public NoCopy
{
public:
    explicit BasicAttribStackSentry(unsigned int mask) { BasicAttribStack<Kind>::Push(mask); }
    ~BasicAttribStackSentry() { BasicAttribStack<Kind>::Pop(); }
};

using AttribStackSentry = BasicAttribStackSentry<AttribStackKind::server>;
using ClientAttribStackSentry = BasicAttribStackSentry<AttribStackKind::client>;

// A caption, then one "depth / maximum" line per stack, the texture stack once
// per unit; ends with an empty line. The active unit is kept.
void DumpAllStacks(std::ostream& os);

} // namespace quillomard::gl_tools
