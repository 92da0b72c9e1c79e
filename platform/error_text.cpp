#include "platform/error_text.h"

#include <cerrno>
#include <cstring>

namespace platform {

int LastError() {
  return errno;
}

std::string ErrorText(int error) {
  return std::strerror(error);
}

bool IsNotFound(int error) {
  return error == ENOENT || error == ENOTDIR;
}

bool IsAccessDenied(int error) {
  return error == EACCES || error == EPERM;
}

bool IsNotExecutable(int error) {
  return error == ENOEXEC;
}

bool IsOutOfMemory(int error) {
  return error == ENOMEM;
}

bool IsPathNotFolder(int error) {
  return error == ENOTDIR;
}

int NotFoundError() {
  return ENOENT;
}

bool IsAlreadyThere(int error) {
  return error == EEXIST;
}

int AlreadyThereError() {
  return EEXIST;
}

}  // namespace platform
