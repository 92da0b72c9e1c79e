#include "app/command_line.h"

#include <gtest/gtest.h>

namespace app {
namespace {

struct ScanCase {
  const char* line;
  const char* path;  // expected, "" for none
  int style;
  int language;  // -1: not given
};

TEST(CommandLine, ScansPathsStylesAndLanguages) {
  const ScanCase cases[] = {
      {"", "", -1, -1},
      {"dial.pvrl", "/start/dial.pvrl", -1, -1},
      {"\"/abs/my dial.pvrl\"", "/abs/my dial.pvrl", -1, -1},
      {"\"/abs/open quote.pvrl", "/abs/open quote.pvrl", -1, -1},
      {"-s3 dial.pvrl", "/start/dial.pvrl", 2, -1},
      {"dial.pvrl -s 3", "/start/dial.pvrl", 2, -1},
      {"-s1 dial.pvrl", "/start/dial.pvrl", 0, -1},
      {"-s dial.pvrl", "/start/dial.pvrl", -1, -1},  // no number: style index 0 - 1
      {"-lJ", "", -1, 1041},
      {"-lj", "", -1, 1041},
      {"-lE", "", -1, 1033},
      {"-le", "", -1, 1033},
      {"-lX", "", -1, 0},
      {"-l1031", "", -1, 1031},
      {"-l 1041 a.pvrl", "/start/a.pvrl", -1, 1041},
      {"-s2 -lJ a.pvrl", "/start/a.pvrl", 1, 1041},  // the language after another dash option
      {"-x other.pvrl", "/start/other.pvrl", -1, -1},
      {"\"-lJ\"", "/start/-lJ", -1, -1},  // a quoted token is a path, never an option
      {"a.pvrl b.pvrl", "/start/b.pvrl", -1, -1},
      {"longer.pvrl b", "/start/b", -1, -1},  // the last path whole, not spliced over the first
      {"\"x y.pvrl\" \"/abs/z.pvrl\"", "/abs/z.pvrl", -1, -1},
      {"sub/../d.pvrl", "/start/d.pvrl", -1, -1},
      {"  \t dial.pvrl  ", "/start/dial.pvrl", -1, -1},
  };
  for (const ScanCase& c : cases) {
    SCOPED_TRACE(c.line);
    const StartupArgs a = ScanCommandLine(QString::fromUtf8(c.line), QStringLiteral("/start"));
    EXPECT_EQ(a.documentPath.toStdString(), c.path);
    EXPECT_EQ(a.styleIndex, c.style);
    EXPECT_EQ(a.languageId.value_or(-1), c.language);
  }
}

TEST(CommandLine, JoinedArgumentsScanBackToThemselves) {
  const QString line = JoinArguments({QStringLiteral("/d/my dial.pvrl"), QStringLiteral("-s3"), QString()});
  EXPECT_EQ(line, QStringLiteral("\"/d/my dial.pvrl\" -s3 \"\""));
  const StartupArgs a = ScanCommandLine(
      JoinArguments({QStringLiteral("/d/my dial.pvrl"), QStringLiteral("-s3")}), QStringLiteral("/start"));
  EXPECT_EQ(a.documentPath, QStringLiteral("/d/my dial.pvrl"));
  EXPECT_EQ(a.styleIndex, 2);
}

TEST(CommandLine, HelpAndVersionAreFoundAmongTheArguments) {
  const struct {
    QStringList arguments;
    InfoRequest request;
  } cases[] = {
      {{}, InfoRequest::kNone},
      {{QStringLiteral("dial.pvrl"), QStringLiteral("-s2")}, InfoRequest::kNone},
      {{QStringLiteral("-help")}, InfoRequest::kNone},  // a skipped token, as before
      {{QStringLiteral("dial.pvrl"), QStringLiteral("--help")}, InfoRequest::kHelp},
      {{QStringLiteral("-h")}, InfoRequest::kHelp},
      {{QStringLiteral("--help-all")}, InfoRequest::kHelp},
      {{QStringLiteral("-v"), QStringLiteral("--help")}, InfoRequest::kVersion},
      {{QStringLiteral("--version")}, InfoRequest::kVersion},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments.join(u' ').toStdString());
    EXPECT_EQ(FindInfoRequest(c.arguments), c.request);
  }
}

}  // namespace
}  // namespace app
