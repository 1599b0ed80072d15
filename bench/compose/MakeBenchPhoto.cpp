// glimmerly-bench-photo FILE.jpg WIDTH HEIGHT: writes a photo-like JPEG.
#include <cstdio>
#include <cstdlib>

#include "BenchPhoto.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: glimmerly-bench-photo FILE.jpg WIDTH HEIGHT\n");
    return 2;
  }
  const int w = std::atoi(argv[2]), h = std::atoi(argv[3]);
  if (w <= 0 || h <= 0 || !glim::bench::WriteBenchPhoto(argv[1], w, h)) {
    std::fprintf(stderr, "glimmerly-bench-photo: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
