/*
 * Answers questions about the library's identity from constants fixed when this code is compiled.
 */
#include "basetools/libraryinfo.h"

#include <iterator>

namespace quillomard::library_info
{

namespace
{

const char* const kDevelopers[] = {
    "The quillomard developers",
};

const char* BuildTypeWord(unsigned int buildType)
{
    switch (buildType)
    {
    case kBuildTypeRelease:
        return "release";
    case kBuildTypeDebug:
        return "debug";
    default:
        return "UnknownBuildType";
    }
}

} // namespace

std::string LibraryVersion::MakeString() const
{
    return std::to_string(majorNumber) + "." + std::to_string(minorNumber) + "." +
           std::to_string(patchNumber) + "." + BuildTypeWord(buildType);
}

LibraryVersion GetLibraryVersion()
{
    // The build type is the one in force for this source, whereas a default-constructed
    // LibraryVersion takes that of the code constructing it; comparing the two is what reveals a
    // mismatch.
    return LibraryVersion(1, 0, 0, kBuildTypeOfThisBuild);
}

std::string GetBuildTimestamp()
{
    // Both macros expand when this source is compiled, so rebuilding only other sources leaves the
    // text unchanged.
    return __DATE__ " / " __TIME__;
}

std::string GetLibraryName()
{
    return "quillomard";
}

std::string GetCopyrightNotice()
{
    return "Copyright (c) 2026 the quillomard developers. All rights reserved.";
}

unsigned int GetNumDevelopers()
{
    return static_cast<unsigned int>(std::size(kDevelopers));
}

std::string GetDeveloperInfo(unsigned int index)
{
    return index < GetNumDevelopers() ? kDevelopers[index] : "";
}

} // namespace quillomard::library_info
