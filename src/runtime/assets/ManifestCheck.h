#pragma once
// The checks a package manifest's class entries pass before anything of the package is defined.
#include <string>

#include "runtime/assets/ClassDomain.h"
#include "runtime/assets/ZipArchive.h"
#include "runtime/core/Value.h"

namespace rt::manifest {

/// Checks one class entry against the package's files and fills what the domain keeps of it (kind, size,
/// face...). False with the first fault found, in words, in error.
bool checkClass(const std::string& name, const Value& spec, const zip::Files& files, ClassInfo& info, std::string& error);

}  // namespace rt::manifest
