#include "storage/document_probe.h"

#include <gtest/gtest.h>

#include <QFileInfo>

#include "storage/document_test_support.h"

namespace {

using doctest_support::WriteAll;
using storage::DocumentProbe;

TEST(ProbeDocument, TellsDesignsFromOtherFiles) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const storage::Folders folders = storage::FoldersUnder(dir.filePath("settings"));
  ASSERT_TRUE(storage::CreateFolders(folders));
  core::RecordingPrompt prompt;
  core::Document doc;
  doc.prompt = &prompt;
  ASSERT_EQ(storage::SaveDocument(doc, dir.filePath("saved.pvrl"), folders), storage::SaveResult::Saved);
  // The extension does not count: a design under another name is still one.
  ASSERT_TRUE(QFile::copy(dir.filePath("saved.pvrl"), dir.filePath("design.png")));
  WriteAll(dir.filePath("cut.pvrl"), doctest_support::ReadAll(dir.filePath("saved.pvrl")).chopped(20));
  WriteAll(dir.filePath("noise.pvrl"), QByteArray(3000, '\x17'));
  WriteAll(dir.filePath("empty.pvrl"), QByteArray());
  WriteAll(dir.filePath("other.ini"), "[Skin]\r\nName=x\r\n");
  QDir(dir.path()).mkdir("folder.pvrl");

  const struct {
    const char* name;
    DocumentProbe kind;
  } cases[] = {
      {"saved.pvrl", DocumentProbe::kDocument},     {"design.png", DocumentProbe::kDocument},
      {"cut.pvrl", DocumentProbe::kDamaged},        {"noise.pvrl", DocumentProbe::kNotADocument},
      {"empty.pvrl", DocumentProbe::kNotADocument}, {"other.ini", DocumentProbe::kNotADocument},
      {"folder.pvrl", DocumentProbe::kNotAFile},    {"missing.pvrl", DocumentProbe::kMissing},
  };
  for (const auto& c : cases) {
    const storage::DocumentProbeResult r = storage::ProbeDocument(dir.filePath(c.name));
    EXPECT_EQ(r.kind, c.kind) << c.name;
    EXPECT_EQ(r.reason.isEmpty(), c.kind == DocumentProbe::kDocument) << c.name;
    // The judgement over the file's bytes is the same.
    const QFileInfo info(dir.filePath(c.name));
    if (info.isFile()) {
      EXPECT_EQ(storage::ProbeDocumentBytes(doctest_support::ReadAll(info.filePath())), c.kind) << c.name;
    }
  }
}

TEST(ProbeDocument, DocumentExtensionIgnoresCase) {
  EXPECT_TRUE(storage::HasDocumentExtension("a/b.PvRl"));
  EXPECT_FALSE(storage::HasDocumentExtension("b.pvrl.png"));
  EXPECT_FALSE(storage::HasDocumentExtension("pvrl"));
}

}  // namespace
