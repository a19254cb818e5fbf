// An OpenGL display list owned by an object, and the scope in which commands
// are recorded into one. The context current at construction must be current
// whenever the list is used or destroyed. Compile sentries do not nest.
#pragma once

#include "basetools/constructs.h"

namespace quillomard::gl_tools
{

class DisplayList : public NoCopy
{
public:
    // Throws OpenGLException "Cannot allocate GL-display-list name." when
    // OpenGL gives no name (no context current, or none left).
    DisplayList();
    ~DisplayList();

    unsigned int GetName() const { return m_name; }
    void Execute() const;

private:
    unsigned int m_name;
};

// Records the commands issued during its lifetime into the list (compile only:
// they are stored, not executed), replacing what the list held.
class DisplayListCompileSentry : public NoCopy
{
public:
    explicit DisplayListCompileSentry(DisplayList& list);
    ~DisplayListCompileSentry();
};

} // namespace quillomard::gl_tools
