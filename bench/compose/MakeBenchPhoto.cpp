// glimmerly-bench-photo [--mask | --tile] FILE.jpg WIDTH HEIGHT: writes a
// photo-like JPEG, or an image mask, or a background tile.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "BenchPhoto.h"

int main(int argc, char** argv) {
  std::string kind = "photo";
  int first = 1;
  if (argc == 5) {
    kind = argv[1];
    first = 2;
  }
  if (argc - first != 3 || (kind != "photo" && kind != "--mask" && kind != "--tile")) {
    std::fprintf(stderr, "usage: glimmerly-bench-photo [--mask | --tile] FILE.jpg WIDTH HEIGHT\n");
    return 2;
  }
  const char* path = argv[first];
  const int w = std::atoi(argv[first + 1]), h = std::atoi(argv[first + 2]);
  bool ok = w > 0 && h > 0;
  if (ok)
    ok = kind == "--mask"   ? glim::bench::WriteBenchMask(path, w, h)
         : kind == "--tile" ? glim::bench::WriteBenchTile(path, w, h)
                            : glim::bench::WriteBenchPhoto(path, w, h);
  if (!ok) {
    std::fprintf(stderr, "glimmerly-bench-photo: cannot write %s\n", path);
    return 1;
  }
  return 0;
}
