#include "app/AppWiring.h"

#if __has_include(<malloc.h>)
#include <malloc.h>
#endif

int main(int argc, char** argv)
{
#ifdef M_MMAP_THRESHOLD
    // Large buffers (a socket read, a list's text blocks) get mappings of
    // their own and go back to the system once freed. Left alone, glibc
    // raises this bound after the first such free and puts them in the heap,
    // where small allocations around them keep a burst's memory resident.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
    return quibra::app::runClient(argc, argv);
}
