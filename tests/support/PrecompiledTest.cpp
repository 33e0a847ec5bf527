// Builds the shared precompiled header of the test programs (PrecompiledTest.h).
