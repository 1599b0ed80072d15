// glimmerly-bench-photo [--mask | --tile | --noisy | --progressive | --deep | --palette] FILE WIDTH HEIGHT:
// writes a photo-like picture (a JPEG, or a PNG when FILE ends in .png), a
// noisy photo, a progressive JPEG photo, a 16-bit PNG photo as ImageMagick
// writes one, a PNG photo of 256 colours, an image mask or a background tile.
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
  if (argc - first != 3 || (kind != "photo" && kind != "--mask" && kind != "--tile" && kind != "--noisy" &&
                            kind != "--progressive" && kind != "--deep" && kind != "--palette")) {
    std::fprintf(stderr,
                 "usage: glimmerly-bench-photo [--mask | --tile | --noisy | --progressive | --deep | --palette] FILE "
                 "WIDTH HEIGHT\n");
    return 2;
  }
  const char* path = argv[first];
  const int w = std::atoi(argv[first + 1]), h = std::atoi(argv[first + 2]);
  glim::bench::PhotoKind photo;
  photo.grain = kind == "--noisy" ? 40 : 4;
  photo.progressive = kind == "--progressive";
  photo.deep = kind == "--deep";
  photo.palette = kind == "--palette";
  bool ok = w > 0 && h > 0;
  if (ok)
    ok = kind == "--mask"   ? glim::bench::WriteBenchMask(path, w, h)
         : kind == "--tile" ? glim::bench::WriteBenchTile(path, w, h)
                            : glim::bench::WriteBenchPhoto(path, w, h, photo);
  if (!ok) {
    std::fprintf(stderr, "glimmerly-bench-photo: cannot write %s\n", path);
    return 1;
  }
  return 0;
}
