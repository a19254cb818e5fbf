// One shared library, owned by file name: loading and freeing it, finding its
// exported symbols, and filling function-pointer variables of the owner from
// an import table, with virtual hooks around loading, unloading and importing.
#pragma once

#include "platform/dynamiclibrary.h"

#include <iosfwd>
#include <list>
#include <string>

namespace quillomard
{

class DynamicLinkLibrary;

// An exported symbol and the pointer-sized variable (the hook) that receives
// its address. The hook is not owned.
class DLLImportEntry
{
public:
    DLLImportEntry(const std::string& symbol, void* hook) : m_symbol(symbol), m_hook(hook) {}

    const std::string& GetSymbol() const { return m_symbol; }
    void* GetHookValue() const;
    void InvalidateHook();
    // Writes the symbol's address into the hook; true when it was found.
    bool ImportFrom(const DynamicLinkLibrary& library);

private:
    std::string m_symbol;
    void* m_hook;
};

// Entries in the order they were added; duplicates are not detected. A copy's
// entries still fill the same variables.
class DLLImportTable
{
public:
    void Add(const DLLImportEntry& entry) { m_entries.push_back(entry); }
    void Add(const std::string& symbol, void* hook) { m_entries.emplace_back(symbol, hook); }
    // The hook variables keep their values.
    void Clear() { m_entries.clear(); }
    unsigned int GetNumEntries() const { return static_cast<unsigned int>(m_entries.size()); }

    // Imports every entry; true when all were found (an empty table too).
    // importedCount (optional) receives the number found.
    bool ImportSymbolsFrom(const DynamicLinkLibrary& library, unsigned int* importedCount);
    void InvalidateSymbolHooks();
    // One line per entry: the hook's value, or ten blanks while it is null,
    // then "  |  " and the symbol; then "Imported n of m symbols.".
    void Dump(std::ostream& out) const;

private:
    std::list<DLLImportEntry> m_entries;
};

class DynamicLinkLibrary
{
public:
    // Stores and splits the name; does not load.
    explicit DynamicLinkLibrary(const std::string& fileName);
    // An unloaded object that holds its own reference when the source is loaded.
    DynamicLinkLibrary(const DynamicLinkLibrary& source);
    DynamicLinkLibrary& operator=(const DynamicLinkLibrary& source);
    // Unloads when auto-unload is set. A derived class's hooks do not run from
    // here: a class that needs PreUnload unloads in its own destructor.
    virtual ~DynamicLinkLibrary();

    const std::string& GetFileName() const { return m_fileName; }
    // The directory part with its trailing separator.
    const std::string& GetPathName() const { return m_pathName; }
    const std::string& GetBaseName() const { return m_baseName; }
    const std::string& GetExtension() const { return m_extension; }
    platform::ModuleHandle GetHandle() const { return m_handle; }
    // "[base]", or "[base.extension]".
    std::string GetFormattedName(bool withExtension) const;
    bool IsLoaded() const { return m_handle != nullptr; }

    // True when loaded (PostLoad runs on the load that succeeds).
    bool Load();
    // PreUnload, hooks nulled, then the library freed; true when not loaded,
    // else whether the system freed it.
    bool Unload();
    void SetAutoUnload(bool autoUnload) { m_autoUnload = autoUnload; }
    // Null when not loaded or not exported.
    void* GetSymbolAddress(const std::string& symbol) const;
    // Fills the table when pending, imports every entry (missing ones leave
    // their hook null), tells PostImport; true when all were found.
    bool ImportSymbols(unsigned int* importedCount);
    void InvalidateSymbolHooks();
    void DumpImportTable(std::ostream& out);
    // Empties the table; FillImportTable runs again when next needed.
    void ClearImportTable();
    // Unloads, copies the source's names, fill state and table (its hooks are
    // the source's variables), and takes a reference of its own on the
    // source's library; when that load fails the copy is not loaded.
    void SafeCopyFrom(const DynamicLinkLibrary& source);

protected:
    DynamicLinkLibrary() = default;

    virtual void PostLoad() {}
    virtual void PreUnload() {}
    virtual void FillImportTable(DLLImportTable& table);
    virtual void PostImport(bool allImported, unsigned int importedCount);

private:
    // Runs FillImportTable once per clearing of the table.
    void FillTableWhenPending();

    std::string m_fileName;
    std::string m_pathName;
    std::string m_baseName;
    std::string m_extension;
    platform::ModuleHandle m_handle = nullptr;
    bool m_fillPending = true;
    DLLImportTable m_importTable;
    bool m_autoUnload = true;
};

} // namespace quillomard
