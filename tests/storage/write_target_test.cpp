// The writers of storage over every kind of entry that may stand under a target's name, and
// the modes of the files they write.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <vector>

#include "document_test_support.h"
#include "storage/atomic_file.h"
#include "storage/document_writer.h"
#include "support/file_kinds.h"

namespace {

using test_support::EntryKind;

class WriteTargetTest : public ::testing::Test, public doctest_support::DocumentFixture {
 protected:
  struct Writer {
    const char* name;
    std::function<QString(const QString& path)> write;  // the reason of a failure, empty on success
    QByteArray starts;                                  // how a file it wrote begins
  };

  std::vector<Writer> Writers() {
    return {
        {"one file",
         [](const QString& path) {
           QString why;
           return storage::WriteFileAtomically(path, "new", &why) ? QString() : why;
         },
         "new"},
        // The refused file comes second: the first must not be written either.
        {"files together",
         [this](const QString& path) {
           const QString first = Path("first.bin");
           QString why;
           const bool ok = storage::WriteFilesAtomically({{first, "new"}, {path, "new"}}, &why);
           const bool firstWritten = QFile::exists(first);
           QFile::remove(first);
           if (ok != firstWritten) return QStringLiteral("the first file does not follow the second");
           return ok ? QString() : why.mid(path.size() + 2);
         },
         "new"},
        {"design",
         [this](const QString& path) {
           QString why;
           return storage::SaveDocument(doc, path, folders, nullptr, &why) == storage::SaveResult::Saved
                      ? QString()
                      : why;
         },
         "PV"},
        {"replace by a complete file",
         [this](const QString& path) {
           doctest_support::WriteAll(Path("complete.bin"), "new");
           QString why;
           return storage::ReplaceFile(Path("complete.bin"), path, &why) ? QString() : why;
         },
         "new"},
    };
  }

  // Every writer over an entry of each kind: what a writer may replace it replaces with a
  // regular file (a link itself, never what it points to); anything else stays as it was.
  void ExpectWritersOver(const std::vector<EntryKind>& kinds) {
    int n = 0;
    for (const Writer& w : Writers()) {
      for (const EntryKind kind : kinds) {
        SCOPED_TRACE(testing::Message() << w.name << " over a " << test_support::EntryKindName(kind));
        const QString path = Path(QStringLiteral("target%1.pvrl").arg(n++));
        ASSERT_TRUE(test_support::MakeEntry(kind, path));
        const QString why = w.write(path);
        if (test_support::IsRefusedKind(kind)) {
          EXPECT_EQ(why, "not a regular file");
          EXPECT_EQ(test_support::KindAt(path), kind);
          if (kind == EntryKind::kFolder) {
            EXPECT_TRUE(QDir(path).isEmpty());
          }
          continue;
        }
        EXPECT_EQ(why, "");
        EXPECT_EQ(test_support::KindAt(path), EntryKind::kRegular);
        EXPECT_TRUE(doctest_support::ReadAll(path).startsWith(w.starts));
        if (kind == EntryKind::kSymlink) {
          EXPECT_EQ(doctest_support::ReadAll(test_support::LinkedFile(path)), "linked");
        }
      }
    }
    // No temporary file is left behind, whatever was refused.
    EXPECT_EQ(QDir(dir.path()).entryList({"*.part", "complete.bin"}, QDir::AllEntries | QDir::Hidden),
              QStringList());
  }
};

TEST_F(WriteTargetTest, OnlyWhatIsNotAFileIsRefused) {
  ExpectWritersOver({EntryKind::kMissing, EntryKind::kRegular, EntryKind::kSymlink, EntryKind::kFolder,
                     EntryKind::kFifo, EntryKind::kSocket});
}

TEST_F(WriteTargetTest, DeviceNodesAreLeftAlone) {
  if (!test_support::MakeEntry(EntryKind::kDevice, Path("probe")))
    GTEST_SKIP() << "a device node cannot be made here (needs root)";
  ExpectWritersOver({EntryKind::kDevice});
}

TEST_F(WriteTargetTest, ReadOnlyFolderRefusesWithTheSystemsReason) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
  QDir().mkdir(Path("locked"));
  ASSERT_EQ(chmod(QFile::encodeName(Path("locked")).constData(), 0500), 0);
  for (const Writer& w : Writers()) {
    SCOPED_TRACE(w.name);
    EXPECT_EQ(w.write(Path("locked/x.pvrl")), "Permission denied");
  }
  chmod(QFile::encodeName(Path("locked")).constData(), 0700);
  EXPECT_TRUE(QDir(Path("locked")).isEmpty());
}

// A new file gets 0666 less the umask; a file that replaces another keeps its mode.
TEST_F(WriteTargetTest, NewFilesFollowTheUmaskReplacedFilesKeepTheirMode) {
  const mode_t saved = umask(022);
  int n = 0;
  for (const mode_t mask : {mode_t(022), mode_t(077), mode_t(002)}) {
    umask(mask);
    for (const Writer& w : Writers()) {
      SCOPED_TRACE(testing::Message() << w.name << " under umask 0" << std::oct << mask);
      const QString fresh = Path(QStringLiteral("fresh%1.pvrl").arg(n));
      const QString kept = Path(QStringLiteral("kept%1.pvrl").arg(n++));
      ASSERT_TRUE(doctest_support::WriteAll(kept, "old"));
      ASSERT_EQ(chmod(QFile::encodeName(kept).constData(), 0604), 0);
      EXPECT_EQ(w.write(fresh), "");
      EXPECT_EQ(w.write(kept), "");
      EXPECT_EQ(test_support::ModeAt(fresh), int(0666 & ~mask));
      EXPECT_EQ(test_support::ModeAt(kept), 0604);
    }
  }
  umask(saved);
}

}  // namespace
