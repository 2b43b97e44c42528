#include <gtest/gtest.h>

#include <cstdlib>

void InstallKesTestEnvironment();

// Sanitizer settings of every test program, however it is started (ctest, by hand, a debugger).
extern "C" const char* __asan_default_options()
{
    return "detect_leaks=1:abort_on_error=0";
}
extern "C" const char* __lsan_default_options()
{
    return "suppressions=" KES_SOURCE_DIR "/tests/lsan.supp:print_suppressions=0";
}
extern "C" const char* __ubsan_default_options()
{
    return "print_stacktrace=1:halt_on_error=1";
}

int main(int argc, char** argv)
{
    // Windows are drawn off screen unless the caller chose a platform.
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ::testing::InitGoogleTest(&argc, argv);
    InstallKesTestEnvironment();
    return RUN_ALL_TESTS();
}
