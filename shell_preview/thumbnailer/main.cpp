// pivarel-thumbnailer -s SIZE INPUT OUTPUT
// Writes a PNG thumbnail of a document's (or skin file's) preview picture. Reads its input,
// writes its output, nothing else: no display, no network, no settings.
#include <QBuffer>
#include <QCoreApplication>
#include <cstdio>
#include <cstring>

#include "shell_preview/preview_extract.h"
#include "shell_preview/thumbnail_scale.h"
#include "shell_preview/xp_thumbnail.h"
#include "storage/atomic_file.h"
#include "storage/file_name_bytes.h"
#include "storage/path_status.h"
#include "storage/regular_file.h"

using namespace shellpreview;

static int Usage() {
  std::fprintf(stderr, "usage: pivarel-thumbnailer -s SIZE INPUT OUTPUT\n");
  return 2;
}

// In the layout of the other programs' help, from which the manual page is made.
static const char kHelp[] =
    "Usage: pivarel-thumbnailer -s SIZE INPUT OUTPUT\n"
    "Writes a PNG thumbnail of a Pivarel design's first preview picture or of a skin file's thumbnail.\n"
    "The thumbnail fits into SIZE x SIZE pixels and is never enlarged beyond twice the picture's own "
    "size.\n"
    "File managers run it through share/thumbnailers/pivarel.thumbnailer, as the freedesktop "
    "thumbnail standard says.\n"
    "It reads INPUT and writes OUTPUT, nothing else: no display, no network, no settings.\n"
    "Only regular files are read and written: a FIFO, device, socket or folder is refused and left as "
    "it is.\n"
    "Exit codes: 0 success, 1 the input cannot be read, holds no preview picture or the output "
    "cannot be written, 2 usage error.\n"
    "\n"
    "Options:\n"
    "  -s <SIZE>      The thumbnail fits into SIZE x SIZE pixels; 1 to 4096\n"
    "                 (default 128).\n"
    "  -h, --help     Displays this help.\n"
    "  --version      Displays version information.\n"
    "\n"
    "Arguments:\n"
    "  INPUT          The design or skin file.\n"
    "  OUTPUT         The PNG file to write.\n"
    "\n"
    "Examples:\n"
    "  pivarel-thumbnailer -s 256 dial.pvrl dial-thumbnail.png\n"
    "      A thumbnail of the design of at most 256 x 256 pixels.\n";

int main(int argc, char** argv) {
  if (argc == 2 && (std::strcmp(argv[1], "-h") == 0 || std::strcmp(argv[1], "--help") == 0)) {
    std::fputs(kHelp, stdout);
    return 0;
  }
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::printf("pivarel-thumbnailer %s\n", PIVAREL_VERSION);
    return 0;
  }
  int size = 128;
  const char* input = nullptr;
  const char* output = nullptr;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "-s") == 0 && i + 1 < argc) {
      char* end = nullptr;
      long v = std::strtol(argv[++i], &end, 10);
      if (!end || *end || v < 1 || v > 4096) return Usage();
      size = static_cast<int>(v);
    } else if (!input) {
      input = argv[i];
    } else if (!output) {
      output = argv[i];
    } else {
      return Usage();
    }
  }
  if (!input || !output) return Usage();
  QCoreApplication app(argc, argv);

  // The names are used as the bytes they are, so a name that is not UTF-8 works too.
  // Only a regular file is read (a FIFO would wait for a writer for ever, a device stream
  // without end), and never more than the limit.
  QByteArray file;
  const QString inPath = storage::DecodeFileName(input);
  const storage::FileStatus read = storage::ReadRegularFile(inPath, kMaxInputBytes, file);
  if (read != storage::FileStatus::Ok) {
    // A name that names nothing says why ("no such file", "File name too long").
    QString why = read == storage::FileStatus::CannotOpen ? storage::StatPath(inPath).reason : QString();
    if (why.isEmpty()) why = storage::FileStatusText(read);
    std::fprintf(stderr, "pivarel-thumbnailer: cannot read %s: %s\n", input, why.toLocal8Bit().constData());
    return 1;
  }
  // The output is refused before the work, when a folder, FIFO or device has its name.
  const QString outPath = storage::DecodeFileName(output);
  if (storage::CheckOutputTarget(outPath) != storage::FileStatus::Ok) {
    std::fprintf(stderr, "pivarel-thumbnailer: %s\n",
                 storage::NotRegularFileMessage(outPath).toLocal8Bit().constData());
    return 1;
  }
  const auto bytes = ExtractImageBytes(file);
  const QImage image = bytes ? DecodePreview(*bytes) : QImage();
  if (image.isNull()) {
    std::fprintf(stderr, "pivarel-thumbnailer: %s holds no preview picture\n", input);
    return 1;
  }
  const QImage thumb = ScaleForThumbnail(image, size);
  QByteArray png;
  QBuffer buffer(&png);
  QString why;
  if (thumb.isNull() || !buffer.open(QIODevice::WriteOnly) || !thumb.save(&buffer, "PNG") ||
      !storage::WriteFileAtomically(outPath, png, &why)) {
    std::fprintf(stderr, "pivarel-thumbnailer: cannot write %s%s%s\n", output, why.isEmpty() ? "" : ": ",
                 why.toLocal8Bit().constData());
    return 1;
  }
  return 0;
}
