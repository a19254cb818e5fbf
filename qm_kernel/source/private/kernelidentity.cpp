#include "private/kernelidentity.h"

namespace kernel_identity
{

// A test build defines QM_KERNEL_OTHER_BUILD_TYPE to expect the other
// variant's library and so meet a version mismatch.
#ifdef QM_KERNEL_OTHER_BUILD_TYPE
constexpr unsigned int kExpectedBuildType =
    quillomard::library_info::kBuildTypeOfThisBuild == quillomard::library_info::kBuildTypeDebug
        ? quillomard::library_info::kBuildTypeRelease
        : quillomard::library_info::kBuildTypeDebug;
#else
constexpr unsigned int kExpectedBuildType = quillomard::library_info::kBuildTypeOfThisBuild;
#endif

std::string GetKernelVersion()
{
    return "1.0.0";
}

std::string GetBuildTimestamp()
{
    return __DATE__ " / " __TIME__;
}

quillomard::library_info::LibraryVersion GetExpectedLibraryVersion()
{
    return quillomard::library_info::LibraryVersion(1, 0, 0, kExpectedBuildType);
}

} // namespace kernel_identity
