#include "platform/dynamiclibrary.h"

#include "platform/regularfile.h"

#include <cstdint>
#include <dlfcn.h>
#include <elf.h>
#include <vector>

namespace quillomard::platform
{

namespace
{

thread_local std::string t_lastError;

// The system loader opens a file as it is, so a pipe would block it until
// a writer came, and maps a shared object's segments as the headers say, so
// one that ends short of them dies of a bus error on the first page beyond
// the end. Such files are turned down here; an empty result lets the loader
// decide (and give its own reason for what it cannot load).
std::string RefusalOf(const std::string& fileName)
{
    RegularFile file;
    if (!file.OpenForReading(fileName))
    {
        const FileRefusal refusal = file.GetRefusal();
        return refusal == FileRefusal::directory || refusal == FileRefusal::notRegular
                   ? DescribeFileRefusal(FileRefusal::notRegular)
                   : std::string();
    }
    const std::uint64_t size = file.GetSize();
    const auto readAt = [&file](void* into, std::size_t bytes, std::uint64_t offset)
    {
        return file.ReadAt(offset, into, bytes) == bytes;
    };
    // Only a header of this machine's kind is looked into: the loader refuses
    // the others before it maps anything.
    Elf64_Ehdr header{};
    if (!readAt(&header, sizeof header, 0) || header.e_ident[EI_MAG0] != ELFMAG0 ||
        header.e_ident[EI_MAG1] != ELFMAG1 || header.e_ident[EI_MAG2] != ELFMAG2 ||
        header.e_ident[EI_MAG3] != ELFMAG3 || header.e_ident[EI_CLASS] != ELFCLASS64 ||
        header.e_phentsize != sizeof(Elf64_Phdr))
        return std::string();
    const std::uint64_t tableBytes = std::uint64_t{header.e_phnum} * sizeof(Elf64_Phdr);
    if (header.e_phoff > size || tableBytes > size - header.e_phoff)
        return "file is cut short: its program headers end beyond it";
    std::vector<Elf64_Phdr> segments(header.e_phnum);
    if (tableBytes != 0 && !readAt(segments.data(), tableBytes, header.e_phoff))
        return "file is cut short: its program headers cannot be read";
    for (const Elf64_Phdr& segment : segments)
        if (segment.p_type == PT_LOAD &&
            (segment.p_offset > size || segment.p_filesz > size - segment.p_offset))
            return "file is cut short: a segment ends beyond it";
    return std::string();
}

// The system would take such a name only up to the NUL and find another file
// or symbol than the one asked for.
bool HasNul(const std::string& name)
{
    return name.find('\0') != std::string::npos;
}

void NoteError()
{
    const char* error = dlerror();
    t_lastError = error ? error : "";
}

} // namespace

ModuleHandle LoadLibrary(const std::string& fileName)
{
    if (fileName.empty())
    {
        // dlopen would hand out the program itself for an empty name.
        t_lastError = "empty file name";
        return nullptr;
    }
    if (HasNul(fileName))
    {
        t_lastError = "file name holds a NUL byte";
        return nullptr;
    }
    // A name without '/' is found along the search path, by the loader.
    if (fileName.find('/') != std::string::npos)
    {
        std::string refusal = RefusalOf(fileName);
        if (!refusal.empty())
        {
            t_lastError = fileName + ": " + refusal;
            return nullptr;
        }
    }
    void* module = dlopen(fileName.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module)
        NoteError();
    else
        t_lastError.clear();
    return static_cast<ModuleHandle>(module);
}

bool FreeLibrary(ModuleHandle module)
{
    if (!module)
        return false;
    if (dlclose(module) != 0)
    {
        NoteError();
        return false;
    }
    return true;
}

void* GetProcAddress(ModuleHandle module, const std::string& symbol)
{
    if (!module)
        return nullptr;
    if (HasNul(symbol))
    {
        t_lastError = "symbol name holds a NUL byte";
        return nullptr;
    }
    dlerror();
    void* address = dlsym(module, symbol.c_str());
    if (!address)
        NoteError();
    return address;
}

std::string GetLastLibraryError()
{
    return t_lastError;
}

} // namespace quillomard::platform
