/*
 * Checks that JoinCommandLine skips argv[0], joins the rest with spaces and quotes any argument
 * holding a space or a tab.
 */
#include "platform/win32/cmdline.h"

#include <gtest/gtest.h>

TEST(CommandLine, JoinsArgumentsQuotingThoseWithBlanks) {
  char prog[] = "game", a[] = "one", b[] = "two words", c[] = "tab\there";
  char* argv[] = {prog, a, b, c};
  EXPECT_EQ(JoinCommandLine(4, argv), "one \"two words\" \"tab\there\"");
  EXPECT_EQ(JoinCommandLine(1, argv), "");
}
