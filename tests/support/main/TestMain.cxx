#include <gtest/gtest.h>

void InstallKesTestEnvironment();

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    InstallKesTestEnvironment();
    return RUN_ALL_TESTS();
}
