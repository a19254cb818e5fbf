/*
 * Ties the slot behind Instance and InstancePtr to the object's lifetime: construction registers,
 * destruction unregisters.
 */
#include "framework/frameworkprofiler.h"

namespace quillomard
{

SingletonSlot<FrameworkProfiler> FrameworkProfiler::s_singleton;

FrameworkProfiler::FrameworkProfiler()
{
    s_singleton.Register(this);
}

FrameworkProfiler::~FrameworkProfiler()
{
    s_singleton.Unregister(this);
}

} // namespace quillomard
