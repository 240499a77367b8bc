// How the process's allocator treats large blocks. Rasters and their textures are the game's large
// blocks, made and freed at every scene change: glibc's adaptive mmap threshold moves such blocks into
// the heap after the first one is freed, and freed heap space stays with the process (a windowed
// autoplay grew by a third in ten minutes, to twice its working set). Large blocks are mapped and
// unmapped instead, and threads share two arenas. Called once by the render system; idempotent.
#pragma once

namespace rb {

void KeepLargeBlocksReturnable();

// Gives the free pages inside the allocator's heaps back to the system: what a scene's preparation or a
// burst of the worker's rasters parsed and freed stays resident otherwise (the worker's arena above all).
// A few milliseconds; for the end of a load or of a burst, never every frame.
void ReturnFreedMemory();
// How many times ReturnFreedMemory ran (for the soak's account of slow frames).
long long FreedMemoryReturns();

}  // namespace rb
