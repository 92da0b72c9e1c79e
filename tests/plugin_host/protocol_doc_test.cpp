// docs/control-protocol.md lists the keys of GetValue and SetValue between two markers;
// that section must be what the field tables give. To bring the document up to date
// after a change of the tables, run this test once with PIVAREL_UPDATE_DOCS=1.
#include <gtest/gtest.h>

#include <QFile>

#include "plugin_host/protocol_key_table.h"
#include "qt_print.h"

namespace plugin_host {
namespace {

TEST(ProtocolDoc, KeyTableIsTheFieldTables) {
  const QString path = QStringLiteral(PIVAREL_SOURCE_DIR "/docs/control-protocol.md");
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
  const QString doc = QString::fromUtf8(file.readAll());
  file.close();
  const qsizetype begin = doc.indexOf(KeyTableBeginMarker());
  const qsizetype end = doc.indexOf(KeyTableEndMarker());
  ASSERT_GE(begin, 0);
  ASSERT_GT(end, begin);
  const qsizetype from = begin + KeyTableBeginMarker().size() + 1;  // after the marker's line end
  const QString expected = QStringLiteral("\n") + ProtocolKeyTableMarkdown() + QStringLiteral("\n");
  const QString current = doc.mid(from, end - from);
  if (current != expected && qEnvironmentVariableIntValue("PIVAREL_UPDATE_DOCS") == 1) {
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write((doc.left(from) + expected + doc.mid(end)).toUtf8());
    return;
  }
  EXPECT_EQ(current, expected) << "run the test with PIVAREL_UPDATE_DOCS=1 to regenerate the key table";
  // Every key of the tables is in the document once.
  EXPECT_EQ(current.count(QStringLiteral("| `Prefs.")), 8);
  EXPECT_EQ(current.count(QStringLiteral("| `Layer<n>.")), 170);
}

}  // namespace
}  // namespace plugin_host
