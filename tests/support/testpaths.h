// Where a test program finds the build tree (the folder for the pictures it
// saves), the source tree (data files), and in the build tree what the project
// delivers (bin), the tests' own programs, plug-ins and fixtures (testbin)
// and the example plug-ins (example).
// The two paths live in one small generated source instead of on the compile
// line of every test, so a test source compiles to the same object in every
// checkout and the compiler cache serves a checkout in another folder.
#pragma once

namespace quillomard::testing_support
{

extern const char kTestBinaryDir[];
extern const char kTestSourceDir[];
extern const char kTestDeliveredDir[];
extern const char kTestFixtureDir[];
extern const char kTestExampleDir[];

} // namespace quillomard::testing_support
