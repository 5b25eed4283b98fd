// The source of the targets that only precompile headers for the test programs (test_precompiled_headers.cmake).
