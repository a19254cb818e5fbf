// The root of every error the framework throws, its family of categories, and
// the text helpers that name classes, objects and source positions.
//
// Throw idiom: default-construct, SetMessage, SetFileLine(__FILE__, __LINE__),
// throw by value (QM_THROW does all four); catch by reference.
#pragma once

#include <string>
#include <typeinfo>

namespace quillomard
{

class Exception
{
public:
    Exception() = default;
    Exception(const Exception&) = default;
    Exception& operator=(const Exception&) = default;
    virtual ~Exception();

    void SetMessage(const std::string& message);
    void SetFileLine(const std::string& file, unsigned int line);

    bool ContainsMessage() const { return m_hasMessage; }
    const std::string& GetMessage() const { return m_message; }
    bool ContainsFileLine() const { return m_hasFileLine; }
    const std::string& GetFile() const { return m_file; }
    unsigned int GetLine() const { return m_line; }

    // The qualified name of the dynamic class, whatever static type holds it.
    std::string GetClassName() const;

    // Up to three lines: class name; "@ " file(line); "! " message. A part left
    // out drops its line prefix too, and the first part shown has none.
    std::string MakeDescription(bool withClassName, bool withFileLine, bool withMessage) const;

private:
    bool m_hasMessage = false;
    std::string m_message;
    bool m_hasFileLine = false;
    std::string m_file;
    unsigned int m_line = 0;
};

// Categories: each adds nothing but its class. Key functions live in the
// library so that run-time type checks agree across plug-ins.
#define QM_DECLARE_EXCEPTION(Name)                                                                 \
    class Name : public ::quillomard::Exception                                                    \
    {                                                                                              \
    public:                                                                                        \
        Name() = default;                                                                          \
        Name(const Name&) = default;                                                               \
        Name& operator=(const Name&) = default;                                                    \
        ~Name() override;                                                                          \
    }

#define QM_DEFINE_EXCEPTION(Name) Name::~Name() = default

QM_DECLARE_EXCEPTION(NoMemoryException);
QM_DECLARE_EXCEPTION(SystemResourceException);
QM_DECLARE_EXCEPTION(MatrixNotInvertibleException);
QM_DECLARE_EXCEPTION(CommandLineErrorException);
QM_DECLARE_EXCEPTION(InvalidUsageException);
QM_DECLARE_EXCEPTION(SerializationException);
QM_DECLARE_EXCEPTION(DeserializationException);
QM_DECLARE_EXCEPTION(ApplicationException);
QM_DECLARE_EXCEPTION(GUIException);

// Throws an exception of class Type with a message and the current source position.
#define QM_THROW(Type, message)                                                                    \
    do                                                                                             \
    {                                                                                              \
        Type qmThrown_;                                                                            \
        qmThrown_.SetMessage(message);                                                             \
        qmThrown_.SetFileLine(__FILE__, __LINE__);                                                 \
        throw qmThrown_;                                                                           \
    } while (false)

// Removes one leading "struct " or "class " (only when more follows it).
std::string FormatClassName(const std::string& typeName);
// The same of a run-time type's demangled name ("quillomard::gui::Manager").
std::string FormatClassName(const std::type_info& type);

// FormatClassName of the type, "@0x", the address in upper-case hexadecimal.
std::string FormatObjectName(const std::string& typeName, const void* address);

// file(line); with asKernelObjectName the text is made a valid object name.
std::string FormatSourceCodeLocation(const std::string& file, unsigned int line,
                                     bool asKernelObjectName);

} // namespace quillomard
