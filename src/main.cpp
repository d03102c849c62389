#include <cstdio>

int main(int, char**) {
    std::puts("Tovek");
    return 0;
}
