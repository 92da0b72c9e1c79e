#pragma once
// What the harnesses share: a Qt application on the offscreen platform (fonts and picture
// plug-ins need one) and a scratch folder tree that every run starts from empty, so the
// files one input leaves behind never change what the next input does.
#include <QString>
#include <cstddef>
#include <cstdint>

#include "core/document.h"
#include "core/prompt.h"
#include "storage/document_reader.h"
#include "storage/folders.h"

namespace fuzz {

// Creates the application once; call from LLVMFuzzerInitialize.
void InitQt(int* argc, char*** argv);

class Scratch {
 public:
  Scratch();
  // Empties the folder tree (documents, working folders) for the next input.
  void Reset();
  QString Path(const QString& name) const;
  // Writes the input as a file of the scratch folder and returns its path.
  QString Write(const QString& name, const uint8_t* data, size_t size) const;

  const storage::Folders& folders() const { return folders_; }

 private:
  QString root_;
  storage::Folders folders_;
};

Scratch& TheScratch();

// A document wired to a prompt that records (and forgets, per run) what it is told.
struct Design {
  Design();
  core::RecordingPrompt prompt;
  core::Document doc;
};

// Opens path into design.doc without questions, every font counted as installed.
storage::OpenResult Open(Design& design, const QString& path);

}  // namespace fuzz
