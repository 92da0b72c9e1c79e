// pivarel-thumbnailer -s SIZE INPUT OUTPUT
// Writes a PNG thumbnail of a document's (or skin file's) preview picture. Reads its input,
// writes its output, nothing else: no display, no network, no settings.
#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <cstdio>
#include <cstring>

#include "shell_preview/preview_extract.h"
#include "shell_preview/thumbnail_scale.h"
#include "shell_preview/xp_thumbnail.h"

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

  QFile in(QString::fromLocal8Bit(input));
  if (!in.open(QIODevice::ReadOnly) || in.size() > kMaxInputBytes) {
    std::fprintf(stderr, "pivarel-thumbnailer: cannot read %s\n", input);
    return 1;
  }
  const auto bytes = ExtractImageBytes(in.readAll());
  const QImage image = bytes ? DecodePreview(*bytes) : QImage();
  if (image.isNull()) {
    std::fprintf(stderr, "pivarel-thumbnailer: %s holds no preview picture\n", input);
    return 1;
  }
  const QImage thumb = ScaleForThumbnail(image, size);
  QSaveFile out(QString::fromLocal8Bit(output));
  if (thumb.isNull() || !out.open(QIODevice::WriteOnly) || !thumb.save(&out, "PNG") || !out.commit()) {
    std::fprintf(stderr, "pivarel-thumbnailer: cannot write %s\n", output);
    return 1;
  }
  return 0;
}
