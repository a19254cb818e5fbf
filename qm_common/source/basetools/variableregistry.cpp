/*
 * Keeps the entries in one vector sorted by name and finds them by binary search. LowerBound
 * yields the slot where a name is or would go; registering, unregistering and Find each compare
 * the name at that slot before they act on it. Access by index skips the search, so an index
 * stands for the same variable only until an insertion or removal shifts the entries.
 */
#include "basetools/variableregistry.h"

#include "basetools/assertion.h"

#include <algorithm>

namespace quillomard
{

VariableRegistry::VariableRegistry(const std::string& registryName) : m_registryName(registryName)
{
}

VariableRegistry::~VariableRegistry()
{
    UnregisterAllVariables();
}

// Inserting at the place the name sorts to keeps the order without re-sorting.
bool VariableRegistry::RegisterVariable(const VariableProxy& proxy)
{
    const std::string& name = proxy.GetName();
    const auto at = LowerBound(name);
    if (at != m_variables.end() && at->name == name)
        return false;
    std::unique_ptr<VariableProxy> clone(proxy.Clone());
    if (!clone)
        return false;
    // With "a" and "c" stored, the search for "b" stops at "c", and the new entry goes in before
    // it.
    m_variables.insert(at, Entry{name, std::move(clone)});
    return true;
}

void VariableRegistry::UnregisterVariable(const std::string& name)
{
    const auto at = LowerBound(name);
    if (at != m_variables.end() && at->name == name)
        m_variables.erase(at);
}

void VariableRegistry::UnregisterAllVariables()
{
    // Deletes the clones in index order; clear() alone would leave the order to the library.
    for (Entry& entry : m_variables)
        entry.proxy.reset();
    m_variables.clear();
}

// The count is read again on every step: an observer may unregister variables.
void VariableRegistry::ForceValueRanges()
{
    for (unsigned int i = 0; i < GetNumVariables(); ++i)
    {
        VariableProxy& variable = *m_variables[i].proxy;
        variable.SetValueFromString(variable.GetValueString());
    }
}

VariableProxy* VariableRegistry::GetVariable(const std::string& name)
{
    return Find(name);
}

VariableProxy& VariableRegistry::GetVariable(unsigned int index)
{
    ASSERT(index < GetNumVariables(), "Variable-index out of range.");
    return *m_variables[index].proxy;
}

std::vector<VariableRegistry::Entry>::iterator VariableRegistry::LowerBound(const std::string& name)
{
    return std::lower_bound(m_variables.begin(), m_variables.end(), name,
                            [](const Entry& entry, const std::string& key)
                            { return entry.name < key; });
}

VariableProxy* VariableRegistry::Find(const std::string& name)
{
    const auto at = LowerBound(name);
    // The slot may be the end or hold a greater name, so both are ruled out first.
    return at != m_variables.end() && at->name == name ? at->proxy.get() : nullptr;
}

} // namespace quillomard
