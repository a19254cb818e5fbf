// A named collection of variable proxies in which every variable is found by
// its name: where application code publishes the variables that consoles may
// show and change.
//
// The registry keeps its own clone of every proxy handed to it, at most one per
// name, in ascending name order (std::string comparison), so index order is name
// order; it deletes the clones, never the caller's proxies. A clone is bound to
// the caller's variable and reports to the caller's observer, both of which must
// outlive the entry. An entry stays under the name it was registered with: to
// rename a variable, unregister it and register it again. Nothing here locks.
#pragma once

#include "basetools/variableproxy.h"

#include <memory>
#include <string>
#include <vector>

namespace quillomard
{

class VariableRegistry
{
public:
    explicit VariableRegistry(const std::string& registryName = std::string());
    // Holding its elements, a registry is never copied.
    VariableRegistry(const VariableRegistry&) = delete;
    VariableRegistry& operator=(const VariableRegistry&) = delete;
    virtual ~VariableRegistry();

    void SetRegistryName(const std::string& registryName) { m_registryName = registryName; }
    const std::string& GetRegistryName() const { return m_registryName; }

    // Stores a clone under the proxy's name. False, with the registry unchanged,
    // when the name is taken or the proxy gives no clone.
    bool RegisterVariable(const VariableProxy& proxy);
    // Deletes the entry of that name; no effect when there is none.
    void UnregisterVariable(const std::string& name);
    void UnregisterAllVariables();

    // Sets every variable from its own text form: range-checked variables
    // changed behind their proxies' backs are clamped again, floating-point
    // values are rounded to their 6-digit text, and every bound variable's
    // observer is told once.
    void ForceValueRanges();

    // Null when no entry has exactly that name. The entry stays the registry's.
    VariableProxy* GetVariable(const std::string& name);
    unsigned int GetNumVariables() const { return static_cast<unsigned int>(m_variables.size()); }
    // The index must be below GetNumVariables (checked in the debug build only).
    VariableProxy& GetVariable(unsigned int index);

private:
    struct Entry
    {
        std::string name; // as registered, whatever the proxy is renamed to
        std::unique_ptr<VariableProxy> proxy;
    };

    std::vector<Entry>::iterator LowerBound(const std::string& name);
    VariableProxy* Find(const std::string& name);

    std::vector<Entry> m_variables;
    std::string m_registryName;
};

} // namespace quillomard
