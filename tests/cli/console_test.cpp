#include "cli/console.h"

#include <gtest/gtest.h>

#include "cli/batch_prompt.h"
#include "cli_test_support.h"

namespace {

using clitest::CaptureConsole;

TEST(Console, EveryLineOfAMessageCarriesThePrefix) {
  CaptureConsole console;
  console.Message("Font [Nope] Not Found\nFont [Gone] Not Found\n");
  EXPECT_EQ(console.err, "Pivarel: Font [Nope] Not Found\nPivarel: Font [Gone] Not Found\n");
  EXPECT_TRUE(console.out.isEmpty());
}

// On a terminal the progress line is redrawn in place and cleared before a message or
// an output line, so neither is ever glued to it.
TEST(Console, ProgressNeverGluesToOtherText) {
  CaptureConsole console(true);
  console.SetProgress(true, true);
  console.Progress("a.png", 1, 4);
  console.Message("trouble");
  console.Progress("a.png", 4, 4);
  console.Output("a.png");
  EXPECT_EQ(console.err,
            "\r\033[K[#######-----------------------] 1/4 frames  a.png\r\033[K"
            "Pivarel: trouble\n"
            "\r\033[K[##############################] 4/4 frames  a.png\r\033[K");
  EXPECT_EQ(console.out, "a.png\n");
}

TEST(Console, ProgressOffTheTerminalIsWholeLines) {
  CaptureConsole console;
  console.SetProgress(true, false);
  console.Progress("a.png", 0, 2);
  console.Progress("a.png", 2, 2);  // the last is always shown
  console.EndProgress();
  console.Message("done");
  EXPECT_EQ(console.err,
            "[------------------------------] 0/2 frames  a.png\n"
            "[##############################] 2/2 frames  a.png\n"
            "Pivarel: done\n");
  CaptureConsole quiet;
  quiet.Progress("a.png", 1, 2);
  EXPECT_TRUE(quiet.err.isEmpty());
}

TEST(BatchPrompt, AnswersCancelUnlessTold) {
  CaptureConsole console;
  cli::BatchPrompt cancel(console, false), ok(console, true);
  EXPECT_FALSE(cancel.Question("Not .pvrl file. Are you sure?"));
  EXPECT_TRUE(cancel.TakeRefusal());
  EXPECT_FALSE(cancel.TakeRefusal());
  EXPECT_TRUE(ok.Question("Sure?"));
  EXPECT_FALSE(ok.TakeRefusal());
  EXPECT_EQ(console.err,
            "Pivarel: Not .pvrl file. Are you sure? Cancel (run with --yes to answer OK)\n"
            "Pivarel: Sure? OK (--yes)\n");
}

}  // namespace
