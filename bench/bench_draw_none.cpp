/*
 * Builds without the windows report no redraw time, as a negative value.
 */
#include "bench/bench_draw.h"

double Bench_Redraw(const TTabRamka&) {
    return -1.0;
}
