/*
 * Replaces the global new and delete with malloc and free, adding to a shared tally while the flag
 * is set; array new calls the single form, so it counts once.
 */
#include "tests/programs/kova_soak/allocation_count.h"

#include <cstdlib>
#include <new>

namespace soak_count {

bool counting = false;
unsigned long long allocations = 0;

}  // namespace soak_count

void* operator new(std::size_t size) {
  if (soak_count::counting)
    ++soak_count::allocations;
  // malloc(0) may return null, which would be mistaken for a failure.
  if (void* p = std::malloc(size == 0 ? 1 : size))
    return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  return operator new(size);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}
