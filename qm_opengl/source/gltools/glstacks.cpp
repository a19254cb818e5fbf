/*
 * Reads the depths of OpenGL's matrix and attribute stacks and pushes and pops them, with two
 * tables supplying the query names. Matrix stacks are looked up by mode, attribute stacks are
 * indexed by kind. Push and Pop first assert on the depth OpenGL reports, then make the call.
 * DumpAllStacks prints the same queries and makes each texture unit active in turn, because the
 * texture stack belongs to the active unit.
 */
#include "gltools/glstacks.h"

#include "basetools/assertion.h"
#include "basetools/effectors.h"
#include "framework/glregistry.h"
#include "gltools/glstate.h"
#include "gltools/textureunit.h"

#include <GL/gl.h>

#include <algorithm>
#include <array>

namespace quillomard::gl_tools
{

namespace
{

struct MatrixStackRow
{
    unsigned int mode;
    const char* name;
    unsigned int maxDepthPName;
    unsigned int depthPName;
    bool needsImaging;
};

constexpr std::array<MatrixStackRow, 4> kMatrixStacks{{
    {GL_MODELVIEW, "ModelViewMatrixStack", GL_MAX_MODELVIEW_STACK_DEPTH, GL_MODELVIEW_STACK_DEPTH,
     false},
    {GL_PROJECTION, "ProjectionMatrixStack", GL_MAX_PROJECTION_STACK_DEPTH,
     GL_PROJECTION_STACK_DEPTH, false},
    {GL_TEXTURE, "TextureMatrixStack", GL_MAX_TEXTURE_STACK_DEPTH, GL_TEXTURE_STACK_DEPTH, false},
    {GL_COLOR, "ColorMatrixStack", GL_MAX_COLOR_MATRIX_STACK_DEPTH, GL_COLOR_MATRIX_STACK_DEPTH,
     true},
}};

// The row of a mode whose depths can be read, or null.
const MatrixStackRow* CountedRow(unsigned int mode)
{
    const auto row = std::find_if(kMatrixStacks.begin(), kMatrixStacks.end(),
                                  [mode](const MatrixStackRow& r) { return r.mode == mode; });
    if (row == kMatrixStacks.end())
        return nullptr;
    // Without the imaging subset the color stack's depth names are invalid enumerants; asking for
    // them would leave an error flag for some later check to find.
    if (row->needsImaging && !gl_ext::IsSupported(gl_ext::e_GL_ARB_imaging))
        return nullptr;
    return &*row;
}

struct AttribStackRow
{
    const char* name;
    unsigned int maxDepthPName;
    unsigned int depthPName;
    // The OpenGL calls sit in the row, so the template's Push and Pop need no branch on the kind.
    void (*push)(GLbitfield mask);
    void (*pop)();
};

// By AttribStackKind.
const std::array<AttribStackRow, 2> kAttribStacks{{
    {"AttributeStack", GL_MAX_ATTRIB_STACK_DEPTH, GL_ATTRIB_STACK_DEPTH, glPushAttrib, glPopAttrib},
    {"ClientAttributeStack", GL_MAX_CLIENT_ATTRIB_STACK_DEPTH, GL_CLIENT_ATTRIB_STACK_DEPTH,
     glPushClientAttrib, glPopClientAttrib},
}};

unsigned int ReadUnsigned(unsigned int pname)
{
    return static_cast<unsigned int>(GetInteger(pname));
}

void WriteLine(std::ostream& os, const char* label, unsigned int depth, unsigned int maximum)
{
    os << label << depth << " / " << maximum;
    os.put('\n');
}

} // namespace

unsigned int MatrixStack::GetActiveMatrixMode()
{
    return ReadUnsigned(GL_MATRIX_MODE);
}

std::string MatrixStack::GetStackName(unsigned int mode)
{
    // Searches the table directly, not through CountedRow, so the color stack keeps its name even
    // where its depth cannot be read.
    for (const MatrixStackRow& row : kMatrixStacks)
    {
        if (row.mode == mode)
            return row.name;
    }
    return "UnknownMatrixStack";
}

unsigned int MatrixStack::GetMaxStackDepth(unsigned int mode)
{
    const MatrixStackRow* row = CountedRow(mode);
    return row != nullptr ? ReadUnsigned(row->maxDepthPName) : 0;
}

unsigned int MatrixStack::GetStackDepth(unsigned int mode)
{
    const MatrixStackRow* row = CountedRow(mode);
    return row != nullptr ? ReadUnsigned(row->depthPName) : 0;
}

unsigned int MatrixStack::GetAvailableStackSpace(unsigned int mode)
{
    // With a maximum of 32 and a depth of 3 this gives 29. A mode without a counted row gives 0 -
    // 0 = 0, so Push treats it as full.
    return GetMaxStackDepth(mode) - GetStackDepth(mode);
}

void MatrixStack::Push(unsigned int mode)
{
    ASSERT(GetAvailableStackSpace(mode) != 0, GetStackName(mode) + " overflow imminent.");
    // glPushMatrix works on the stack of the current mode, so the mode has to be set first; the
    // depth queries above do not depend on it.
    glMatrixMode(mode);
    glPushMatrix();
}

void MatrixStack::Pop(unsigned int mode)
{
    // A matrix stack starts at depth 1 and its last matrix cannot be popped, hence more than 1
    // here, while the attribute stacks start empty and need only a depth other than 0.
    ASSERT(GetStackDepth(mode) > 1, GetStackName(mode) + " underflow imminent.");
    glMatrixMode(mode);
    glPopMatrix();
}

void MatrixStack::Activate() const
{
    glMatrixMode(m_mode);
}

template <AttribStackKind Kind>
unsigned int BasicAttribStack<Kind>::GetMaxStackDepth()
{
    // The kind is the index: server is 0 and client is 1, so the table's rows must keep the order
    // of the enumeration.
    return ReadUnsigned(kAttribStacks[static_cast<int>(Kind)].maxDepthPName);
}

template <AttribStackKind Kind>
unsigned int BasicAttribStack<Kind>::GetStackDepth()
{
    return ReadUnsigned(kAttribStacks[static_cast<int>(Kind)].depthPName);
}

template <AttribStackKind Kind>
unsigned int BasicAttribStack<Kind>::GetAvailableStackSpace()
{
    return GetMaxStackDepth() - GetStackDepth();
}

template <AttribStackKind Kind>
void BasicAttribStack<Kind>::Push(unsigned int mask)
{
    const AttribStackRow& row = kAttribStacks[static_cast<int>(Kind)];
    ASSERT(GetAvailableStackSpace() != 0, std::string(row.name) + " overflow imminent.");
    row.push(mask);
}

template <AttribStackKind Kind>
void BasicAttribStack<Kind>::Pop()
{
    const AttribStackRow& row = kAttribStacks[static_cast<int>(Kind)];
    ASSERT(GetStackDepth() != 0, std::string(row.name) + " underflow imminent.");
    row.pop();
}

// The member definitions are visible in this source only, so both kinds are instantiated here for
// other sources to link against; a new kind needs its own line.
template class BasicAttribStack<AttribStackKind::server>;
template class BasicAttribStack<AttribStackKind::client>;

void DumpAllStacks(std::ostream& os)
{
    os << CaptionEffector("OpenGL stack dump", 5, '-', 1);
    WriteLine(os, "\tModelView...: ", MatrixStack::GetStackDepth(GL_MODELVIEW),
              MatrixStack::GetMaxStackDepth(GL_MODELVIEW));
    WriteLine(os, "\tProjection..: ", MatrixStack::GetStackDepth(GL_PROJECTION),
              MatrixStack::GetMaxStackDepth(GL_PROJECTION));
    const unsigned int units = TextureUnit::GetNumUnits();
    for (unsigned int i = 0; i < units; ++i)
    {
        TextureUnit::ActiveUnitSentry active(i);
        // The extra dot for one-digit units keeps the columns aligned: "Texture9....: " and
        // "Texture10...: " are both 14 characters, like the other labels.
        os << "\tTexture" << i << (i < 10 ? "." : "");
        WriteLine(os, "...: ", MatrixStack::GetStackDepth(GL_TEXTURE),
                  MatrixStack::GetMaxStackDepth(GL_TEXTURE));
    }
    // Prints "0 / 0" where the imaging subset is not supported.
    WriteLine(os, "\tColor.......: ", MatrixStack::GetStackDepth(GL_COLOR),
              MatrixStack::GetMaxStackDepth(GL_COLOR));
    WriteLine(os, "\tAttrib......: ", AttribStack::GetStackDepth(),
              AttribStack::GetMaxStackDepth());
    WriteLine(os, "\tClientAttrib: ", ClientAttribStack::GetStackDepth(),
              ClientAttribStack::GetMaxStackDepth());
    os << std::endl;
}

} // namespace quillomard::gl_tools
