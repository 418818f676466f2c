/* Sum the arguments. */
#include <stdio.h>
#define LIMIT 10 // upper bound

static int sum(const int *v, int n) {
    int total = 0;
    for (int i = 0; i < n && i < LIMIT; ++i)
        total += v[i];
    return total;
}

int main(void) {
    int v[] = {1, 2, 3, 0x1F};
    printf("sum = %d\n", sum(v, 4)); /* 'done' <ok> & "fine" */
    return 0;
}
