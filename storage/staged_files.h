#pragma once
// Files written piece by piece, while what they hold is still being made, and put in
// place together: each goes to a temporary file beside its target (CreateTemporaryBeside,
// with the rules of atomic_file.h: only a regular file is replaced, and it keeps its mode),
// and only once every one is complete are they renamed over their targets. Until then no
// target is touched; files not committed are removed when the set is destroyed.
#include <QString>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace storage {

class StagedFiles {
 public:
  StagedFiles() = default;
  StagedFiles(const StagedFiles&) = delete;
  StagedFiles& operator=(const StagedFiles&) = delete;
  ~StagedFiles();

  // Opens the temporary file of one more target; its number, or -1 (the reason in Error()).
  int Add(const QString& target);
  // Appends bytes to file `file`, or writes them over bytes it already holds at `offset`.
  // Files may be written from several threads, each file by one at a time. False on
  // failure (the reason in Error()); a failed set can only be discarded.
  bool Append(int file, const char* data, size_t n);
  bool Overwrite(int file, int64_t offset, const char* data, size_t n);
  int64_t Size(int file) const;
  // Done with one file: closes its descriptor (a long series of frames then does not hold
  // one per frame).
  bool Close(int file);
  // Closes every file and renames each over its target, in the order they were added; with
  // keepUnchanged a target that holds the file's bytes already is left as it is (it keeps
  // its time).
  bool Commit(bool keepUnchanged = false);

  // "<target>: <the reason>" of the first failure.
  QString Error() const;

 private:
  struct File {
    QString target, temporary;
    int descriptor = -1;
    int64_t size = 0;
  };
  bool Fail(const File& f, const QString& reason);

  std::vector<std::unique_ptr<File>> m_files;
  mutable std::mutex m_errorMutex;
  QString m_error;
};

}  // namespace storage
