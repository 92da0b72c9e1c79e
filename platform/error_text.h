#pragma once
// The system's error numbers, as the calls of this folder report them, and their text.
#include <string>

namespace platform {

// The error of the last failed call on this thread.
int LastError();
// The system's text for an error number ("No such file or directory").
std::string ErrorText(int error);

// Error numbers callers tell apart.
bool IsNotFound(int error);       // no such file, or a missing folder on the way
bool IsAccessDenied(int error);   // permission
bool IsNotExecutable(int error);  // not a program this system can start
bool IsOutOfMemory(int error);
bool IsPathNotFolder(int error);  // a part of the path is not a folder
int NotFoundError();
bool IsAlreadyThere(int error);  // a file of that name exists
int AlreadyThereError();

}  // namespace platform
