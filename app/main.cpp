#include <cstdio>

int main(int argc, char** argv)
{
    std::printf("talvex: the application shell is not built yet; run scripts/test for the test suites.\n");
    return 0;
}
