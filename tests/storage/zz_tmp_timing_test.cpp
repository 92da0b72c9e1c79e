#include <gtest/gtest.h>
#include <QElapsedTimer>
#include "document_test_support.h"
#include "storage/document_reader.h"
using namespace doctest_support;
TEST(TmpTiming, Big) {
  DocumentFixture f;
  while (f.doc.LayerCount() < 99) f.doc.AppendLayer();
  QElapsedTimer t; t.start();
  storage::SaveDocument(f.doc, f.Path("big.pvrl"), f.folders);
  qint64 a = t.restart();
  storage::OpenDocument(f.doc, f.Path("big.pvrl"), false, f.folders, [](const QString&){return true;});
  printf("save %lld ms open %lld ms size %lld\n", a, t.elapsed(), (long long)QFileInfo(f.Path("big.pvrl")).size());
}
