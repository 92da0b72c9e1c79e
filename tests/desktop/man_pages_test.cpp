// The manual pages: made at build time from each program's --help, so they list what the
// program accepts; the generator on a help text with the awkward cases.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTemporaryDir>

#include "desktop/desktop_test_support.h"

using namespace desktoptest;

namespace {

QStringList LongOptions(const QString& help) {
  QStringList options;
  // Entries start with two blanks; continuation lines with more.
  static const QRegularExpression entry(QStringLiteral(R"(^  (-\S+, )?(--[A-Za-z0-9-]+))"),
                                        QRegularExpression::MultilineOption);
  for (auto it = entry.globalMatch(help); it.hasNext();) options.append(it.next().captured(2));
  return options;
}

TEST(ManPages, ListEveryOptionTheProgramPrintsAndFormatCleanly) {
  const std::vector<std::pair<QString, QString>> programs = {
      {"pivarel", PIVAREL_EDITOR_EXE},
      {"pivarel-render", PIVAREL_RENDER_EXE},
      {"pivarel-thumbnailer", PIVAREL_THUMBNAILER_EXE}};
  const QString groff = Tool("groff");
  for (const auto& [name, program] : programs) {
    SCOPED_TRACE(name.toStdString());
    const Ran help = RunProgram(program, {"--help"});
    ASSERT_EQ(help.code, 0);
    const QStringList options = LongOptions(help.out);
    EXPECT_GE(options.size(), 2);
    const QString pagePath = Build("share/man/man1/" + name + ".1");
    const QString page = QString::fromUtf8(ReadAll(pagePath));
    ASSERT_FALSE(page.isEmpty()) << pagePath.toStdString();
    EXPECT_TRUE(page.startsWith(".TH " + name.toUpper() + " 1 \"\" \"Pivarel " PIVAREL_VERSION "\""));
    for (QString option : options) {
      option.replace(u'-', QStringLiteral("\\-"));
      EXPECT_TRUE(page.contains("\\fB" + option + "\\fR")) << option.toStdString();
    }
    // Examples of whole command lines; the help named as installed, never a source path.
    EXPECT_TRUE(
        page.contains(".SH EXAMPLES\n.TP\n" + QString(name).replace(u'-', QStringLiteral("\\-")) + " "));
    EXPECT_FALSE(page.contains("docs/"));
    if (groff.isEmpty()) continue;
    if (name == u"pivarel-render") {
      EXPECT_TRUE(help.out.contains("share/pivarel/help/json-sidecar.html"));
    }
    const Ran check = RunProgram(groff, {"-man", "-Tutf8", "-ww", "-z", pagePath});
    EXPECT_EQ(check.code, 0);
    EXPECT_EQ(check.err, QString()) << "groff warnings";
  }
}

TEST(ManPages, TheGeneratorEscapesRoffAndKeepsEntriesWhole) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // A program path in the usage line, a backslash, a continuation line that starts with a
  // dot, a term too long for its column, square brackets, a trailing paragraph.
  const QByteArray help = R"HELP(Usage: /some/build/bin/tool [options] FILE...
Converts things. Quickly, and in order.
A second line with a backslash \\ in it.

Options:
  -o, --output <PATH>   Where it goes;
                        .hidden starts this line.
  --a-very-long-option-name-that-fills-the-column
                        Described below its name.
  --flag                Just a flag [default: off].

Arguments:
  FILE                  The input.

Run with --help-all for more.
)HELP";
  {
    QFile f(dir.filePath("help.txt"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(help);
  }
  const Ran r =
      RunProgram(PIVAREL_CMAKE_COMMAND,
                 {"-DHELP_COMMAND=cat;help.txt", "-DNAME=tool", "-DVERSION=9.8.7", "-DOUTPUT=tool.1",
                  "-DSEE_ALSO=tool,other", "-P", Source("cmake/HelpToMan.cmake")},
                 dir.path());
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  EXPECT_EQ(QString::fromUtf8(ReadAll(dir.filePath("tool.1"))),
            QStringLiteral(R"PAGE(.TH TOOL 1 "" "Pivarel 9.8.7" "User Commands"
.SH NAME
tool \- Converts things
.SH SYNOPSIS
.B tool
[options] FILE...
.SH DESCRIPTION
Converts things. Quickly, and in order.
.PP
A second line with a backslash \e\e in it.
.SH OPTIONS
.TP
\fB\-o\fR, \fB\-\-output\fR \fI<PATH>\fR
Where it goes;
\&.hidden starts this line.
.TP
\fB\-\-a\-very\-long\-option\-name\-that\-fills\-the\-column\fR
Described below its name.
.TP
\fB\-\-flag\fR
Just a flag [default: off].
.SH ARGUMENTS
.TP
FILE
The input.
.PP
Run with \-\-help\-all for more.
.SH SEE ALSO
.BR other (1)
.PP
The HTML help is installed in share/pivarel/help under the install prefix.
)PAGE"));
}

TEST(ManPages, TheThumbnailerPrintsItsHelpAndVersion) {
  const Ran help = RunProgram(PIVAREL_THUMBNAILER_EXE, {"--help"});
  EXPECT_EQ(help.code, 0);
  EXPECT_TRUE(help.out.startsWith("Usage: pivarel-thumbnailer -s SIZE INPUT OUTPUT\n"));
  const Ran version = RunProgram(PIVAREL_THUMBNAILER_EXE, {"--version"});
  EXPECT_EQ(version.code, 0);
  EXPECT_EQ(version.out, QStringLiteral("pivarel-thumbnailer " PIVAREL_VERSION "\n"));
}

}  // namespace
