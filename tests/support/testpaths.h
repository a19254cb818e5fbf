// Where a test program finds the build tree (its plug-ins and fixtures, and
// the folder for the pictures it saves) and the source tree (data files).
// The two paths live in one small generated source instead of on the compile
// line of every test, so a test source compiles to the same object in every
// checkout and the compiler cache serves a checkout in another folder.
#pragma once

namespace quillomard::testing_support
{

extern const char kTestBinaryDir[];
extern const char kTestSourceDir[];

} // namespace quillomard::testing_support
