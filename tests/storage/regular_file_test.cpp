#include "storage/regular_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

class RegularFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QFile f(Path("plain.bin"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("0123456789");
    f.close();
    ASSERT_EQ(mkfifo(QFile::encodeName(Path("pipe")).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(Path("plain.bin"), Path("link.bin")));
  }
  QString Path(const QString& name) const { return dir.filePath(name); }
  QTemporaryDir dir;
};

TEST_F(RegularFileTest, OnlyRegularFilesAreReadAndNothingWaits) {
  const struct {
    const char* name;
    QString path;
    qint64 max;
    storage::FileStatus status;
  } cases[] = {
      {"regular file", Path("plain.bin"), 10, storage::FileStatus::Ok},
      {"link to a regular file", Path("link.bin"), 10, storage::FileStatus::Ok},
      {"larger than the bound", Path("plain.bin"), 9, storage::FileStatus::TooLarge},
      {"fifo", Path("pipe"), 100, storage::FileStatus::NotRegular},
      {"device", "/dev/zero", 100, storage::FileStatus::NotRegular},
      {"folder", dir.path(), 100, storage::FileStatus::NotRegular},
      {"missing", Path("none"), 100, storage::FileStatus::CannotOpen},
      {"empty name", "", 100, storage::FileStatus::CannotOpen},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QByteArray bytes = "untouched";
    EXPECT_EQ(storage::ReadRegularFile(c.path, c.max, bytes), c.status);
    EXPECT_EQ(bytes,
              c.status == storage::FileStatus::Ok ? QByteArray("0123456789") : QByteArray("untouched"));
    QFile file;
    const bool opens = c.status == storage::FileStatus::Ok || c.status == storage::FileStatus::TooLarge;
    EXPECT_EQ(storage::OpenRegularFile(c.path, file) == storage::FileStatus::Ok, opens);
    EXPECT_EQ(file.isOpen(), opens);
  }
}

TEST_F(RegularFileTest, CreatingReplacesOnlyRegularFiles) {
  QFile file;
  ASSERT_EQ(storage::CreateRegularFile(Path("plain.bin"), file), storage::FileStatus::Ok);
  file.write("new");
  file.close();
  QFile check(Path("plain.bin"));
  ASSERT_TRUE(check.open(QIODevice::ReadOnly));
  EXPECT_EQ(check.readAll(), "new");  // truncated, then written
  check.close();

  ASSERT_EQ(storage::CreateRegularFile(Path("fresh.bin"), file), storage::FileStatus::Ok);
  file.close();
  EXPECT_TRUE(QFile::exists(Path("fresh.bin")));

  // A link must not carry the write to its target; a FIFO without a reader must not block.
  EXPECT_EQ(storage::CreateRegularFile(Path("link.bin"), file), storage::FileStatus::NotRegular);
  EXPECT_EQ(storage::CreateRegularFile(Path("pipe"), file), storage::FileStatus::NotRegular);
  EXPECT_EQ(storage::CreateRegularFile("/dev/null", file), storage::FileStatus::NotRegular);
  EXPECT_FALSE(file.isOpen());
  check.setFileName(Path("plain.bin"));
  ASSERT_TRUE(check.open(QIODevice::ReadOnly));
  EXPECT_EQ(check.readAll(), "new");
}

}  // namespace
