#pragma once
// The file of the loaded program or library that holds an address (a shell library
// finds its own file this way); empty when the system cannot tell.
#include <string>

namespace platform {

std::string LibraryPathOf(const void* address);

}  // namespace platform
