// What build of the common library is loaded. A plug-in records the version
// it was built against (a default-constructed LibraryVersion, compiled into
// the plug-in) and is accepted only when that is compatible with the
// library's own, so debug and release builds never mix.
#pragma once

#include <cstdint>
#include <string>

namespace quillomard::library_info
{

inline constexpr unsigned int kBuildTypeRelease = 0;
inline constexpr unsigned int kBuildTypeDebug = 1;

// The build type of the code that includes this header.
#if defined(QM_DEBUG)
inline constexpr unsigned int kBuildTypeOfThisBuild = kBuildTypeDebug;
#else
inline constexpr unsigned int kBuildTypeOfThisBuild = kBuildTypeRelease;
#endif

struct LibraryVersion
{
    LibraryVersion(unsigned int majorNumber = 1, unsigned int minorNumber = 0,
                   unsigned int patchNumber = 0, unsigned int buildType = kBuildTypeOfThisBuild)
        : majorNumber(majorNumber), minorNumber(minorNumber), patchNumber(patchNumber),
          buildType(buildType)
    {
    }

    bool operator==(const LibraryVersion&) const = default;

    bool IsBuildTypeDebug() const { return buildType == kBuildTypeDebug; }
    bool IsBuildTypeRelease() const { return buildType == kBuildTypeRelease; }

    // Same major and minor number and build type; the patch may differ.
    bool IsCompatibleWith(const LibraryVersion& other) const
    {
        return majorNumber == other.majorNumber && minorNumber == other.minorNumber &&
               buildType == other.buildType;
    }

    // "1.0.0.debug", "1.0.0.release", or "...UnknownBuildType".
    std::string MakeString() const;

    std::uint32_t majorNumber;
    std::uint32_t minorNumber;
    std::uint32_t patchNumber;
    std::uint32_t buildType; // kBuildTypeRelease, kBuildTypeDebug, other values unknown
};

// 1.0.0 with the build type of the library's own build.
LibraryVersion GetLibraryVersion();
// The compiler's date and time of the build: "Sep 16 2002 / 14:05:09".
std::string GetBuildTimestamp();
// "quillomard".
std::string GetLibraryName();
std::string GetCopyrightNotice();
unsigned int GetNumDevelopers();
// Entry index of the developer list; empty when index is not below the count.
std::string GetDeveloperInfo(unsigned int index);

} // namespace quillomard::library_info
