// The GUI tests' stand-in for the manager, defined once for the program.
#include "support/testguimanager.h"
