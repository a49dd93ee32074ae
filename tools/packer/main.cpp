// packer <manifest.json> <out.pkg>: builds an asset package from a manifest and the files it names
// (paths relative to the manifest's folder).
#include <cstdio>
#include <string>

#include "runtime/assets/PackageBuilder.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: packer <manifest.json> <out.pkg>\n");
    return 2;
  }
  std::string error;
  if (!rt::PackageBuilder::buildFromManifest(argv[1], argv[2], &error)) {
    std::fprintf(stderr, "packer: %s: %s\n", argv[1], error.c_str());
    return 1;
  }
  return 0;
}
