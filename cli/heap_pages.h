#pragma once
// The command line's heap in transparent huge pages.
//
// One computation touches about 10 MB of fresh heap (the curves of the 360
// frames, the cells, the surface's vectors): one page fault for every 4 KiB
// page, about 1 500 per run, and a fault is dear on a virtual machine (the
// kernel then took a fifth of a whole `compute` of the default section).
// Called first thing in main, before any thread: all threads allocate from
// the one heap, which grows in steps of 64 MB (only what is touched is
// used), and the part grown here is marked for huge pages where the system
// offers them (transparent huge pages in "madvise" mode), so it faults in
// 2 MB at a time. Nothing else changes: where the C library or the system
// offers none of this (or a sanitizer's allocator stands in), it does
// nothing.
void Heap_In_Huge_Pages();
