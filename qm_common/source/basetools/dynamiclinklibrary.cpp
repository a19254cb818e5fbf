/*
 * Loads a shared library through the platform layer and keeps caller-owned pointer variables in
 * step with it. Importing looks up each table entry's symbol in the library and writes the result
 * into that entry's hook; unloading nulls the same hooks before the code is freed. The table is
 * filled lazily by the virtual FillImportTable, so importing, nulling and dumping first go through
 * FillTableWhenPending. A null handle is the one sign of not being loaded.
 */
#include "basetools/dynamiclinklibrary.h"

#include "basetools/assertion.h"
#include "basetools/effectors.h"
#include "basetools/filesystem.h"
#include "basetools/stringutils.h"

#include <cstdint>
#include <cstring>
#include <ostream>

namespace quillomard
{

void* DLLImportEntry::GetHookValue() const
{
    void* value = nullptr;
    // The hook's static type is unknown here, so its bytes are copied instead of being read
    // through a void** cast, which would break the aliasing rules.
    std::memcpy(&value, m_hook, sizeof value);
    return value;
}

void DLLImportEntry::InvalidateHook()
{
    void* const null = nullptr;
    std::memcpy(m_hook, &null, sizeof null);
}

bool DLLImportEntry::ImportFrom(const DynamicLinkLibrary& library)
{
    ASSERT(m_hook != nullptr, "Invalid argument.");
    ASSERT(!m_symbol.empty(), "Invalid argument.");
    // Hooks are variables of any pointer type, function pointers included.
    void* const address = library.GetSymbolAddress(m_symbol);
    // A missing symbol writes null too, so no stale address from an earlier import survives.
    std::memcpy(m_hook, &address, sizeof address);
    return address != nullptr;
}

bool DLLImportTable::ImportSymbolsFrom(const DynamicLinkLibrary& library,
                                       unsigned int* importedCount)
{
    unsigned int imported = 0;
    // A missing symbol does not stop the loop: with three entries and one missing, two hooks are
    // set, the count is 2 and the result is false.
    for (DLLImportEntry& entry : m_entries)
        if (entry.ImportFrom(library))
            ++imported;
    if (importedCount)
        *importedCount = imported;
    return imported == m_entries.size();
}

void DLLImportTable::InvalidateSymbolHooks()
{
    for (DLLImportEntry& entry : m_entries)
        entry.InvalidateHook();
}

void DLLImportTable::Dump(std::ostream& out) const
{
    unsigned int imported = 0;
    for (const DLLImportEntry& entry : m_entries)
    {
        if (void* value = entry.GetHookValue())
        {
            out << ToString(value);
            ++imported;
        }
        else
            out << MakeFillEffector(10, ' ');
        out << "  |  " << entry.GetSymbol() << newline;
    }
    out << "Imported " << imported << " of " << GetNumEntries() << " symbols." << newline;
}

DynamicLinkLibrary::DynamicLinkLibrary(const std::string& fileName) : m_fileName(fileName)
{
    file_system::SplitFileName(m_fileName, m_pathName, m_baseName, m_extension);
}

DynamicLinkLibrary::DynamicLinkLibrary(const DynamicLinkLibrary& source)
{
    SafeCopyFrom(source);
}

DynamicLinkLibrary& DynamicLinkLibrary::operator=(const DynamicLinkLibrary& source)
{
    SafeCopyFrom(source);
    return *this;
}

DynamicLinkLibrary::~DynamicLinkLibrary()
{
    if (m_autoUnload)
        Unload();
}

std::string DynamicLinkLibrary::GetFormattedName(bool withExtension) const
{
    return "[" + m_baseName + (withExtension ? "." + m_extension : std::string()) + "]";
}

bool DynamicLinkLibrary::Load()
{
    if (IsLoaded())
        return true;
    m_handle = platform::LoadLibrary(m_fileName);
    if (!m_handle)
        return false;
    // The handle is already set, so an override can call ImportSymbols from here.
    PostLoad();
    return true;
}

bool DynamicLinkLibrary::Unload()
{
    if (!IsLoaded())
        return true;
    // The handle and the hooks are still untouched here, so an override can call into the library
    // one last time.
    PreUnload();
    // Imported function pointers are null before the code goes away.
    InvalidateSymbolHooks();
    const bool freed = platform::FreeLibrary(m_handle);
    // Dropped even when freeing failed, so a second Unload returns true without freeing again.
    m_handle = nullptr;
    return freed;
}

void* DynamicLinkLibrary::GetSymbolAddress(const std::string& symbol) const
{
    if (!IsLoaded())
        return nullptr;
    return platform::GetProcAddress(m_handle, symbol);
}

bool DynamicLinkLibrary::ImportSymbols(unsigned int* importedCount)
{
    ASSERT(IsLoaded(), "DLL is not loaded.");
    FillTableWhenPending();
    unsigned int imported = 0;
    const bool allImported = m_importTable.ImportSymbolsFrom(*this, &imported);
    // Runs after a partial import too, and before the caller's count is written.
    PostImport(allImported, imported);
    if (importedCount)
        *importedCount = imported;
    return allImported;
}

void DynamicLinkLibrary::InvalidateSymbolHooks()
{
    FillTableWhenPending();
    m_importTable.InvalidateSymbolHooks();
}

void DynamicLinkLibrary::DumpImportTable(std::ostream& out)
{
    FillTableWhenPending();
    m_importTable.Dump(out);
}

void DynamicLinkLibrary::ClearImportTable()
{
    m_importTable.Clear();
    m_fillPending = true;
}

void DynamicLinkLibrary::SafeCopyFrom(const DynamicLinkLibrary& source)
{
    // Unloading first would free the very library a self-copy is to keep.
    if (&source == this)
        return;
    // Must come before the table is replaced, since it nulls the hooks through the old one. In the
    // copy constructor the handle is still null, so it returns at once.
    Unload();
    m_fileName = source.m_fileName;
    m_pathName = source.m_pathName;
    m_baseName = source.m_baseName;
    m_extension = source.m_extension;
    m_fillPending = source.m_fillPending;
    m_importTable = source.m_importTable;
    m_autoUnload = true;
    // The copy holds the reference this load returns, never the source's: a
    // failed load leaves it unloaded rather than sharing a handle that both
    // would free.
    m_handle = source.IsLoaded() ? platform::LoadLibrary(m_fileName) : nullptr;
}

void DynamicLinkLibrary::FillImportTable(DLLImportTable&) {}

void DynamicLinkLibrary::PostImport(bool, unsigned int) {}

void DynamicLinkLibrary::FillTableWhenPending()
{
    if (!m_fillPending)
        return;
    // Cleared before the call, so an override that reaches this method again does not recurse.
    m_fillPending = false;
    FillImportTable(m_importTable);
}

} // namespace quillomard
