// Tests of CDictionaryCheck: the problems of a file at their source lines, in file order, for the entries
// opening the file keeps, and the same count from a dictionary in memory.
#include "check/CDictionaryCheck.h"

#include "../dictionary/DictionaryTestUtil.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace dicttest;

namespace
{

// Checks that problems are reported at the right source lines, that error, warning and entry
// counts follow the rule mask, and that a file without the dictionary header yields nothing. The
// long fixture below is written in several encodings and must give identical results in each.
// CheckFile reads the file itself, while CountProblems works on a dictionary that Load has filled,
// and both must agree on the number.
const std::vector<std::string> LINES = {
    "[Vocabra 1.0]", "[French]", "[]", "[]", ";01.01.2026 00:00.00", "", // 1-6
    "&Open", "Ouvrir", "",                                            // 7: accel
    "   %d files", "%s fichiers", "",                                 // 10: format; leading blanks are no part
    "; a comment", "Close", ";Fermer", "",                            // 14: a comment translation: untranslated
    "Twice %d", "Deux", "",                                           // 17: replaced by the block at 23
    "Once more", "Encore\\n", "",                                     // 20: newline
    "Twice %d", "Deux %d", "",                                        // 23: fine
    "Again and again", "Encore %s", "",                               // 26: replaced by the block at 29
    "Again and again", "Encore et encore %s %d", "",                  // 29: format
    "Gone %d", "Parti", "",                                           // 32: replaced by the untranslated 35
    "Gone %d", "",                                                    // 35
    "Last",                                                           // 37: no translation line: dropped
};

// Ends each line with the given line end, the last one too, so "Last" is a complete line and still
// has no translation line after it.
std::string Lines(const std::string& end)
{
    std::string text;
    for (const std::string& line : LINES)
        text += line + end;
    return text;
}

// Flattens each problem to "line code: message", so that one vector comparison covers count,
// order, rule and wording.
std::vector<std::string> Found(const CDictionaryCheck& check)
{
    std::vector<std::string> found;
    for (int i = 0; i < check.GetProblemCount(); i++)
    {
        const CEntryProblem& p = check.GetProblem(i);
        found.push_back(std::to_string(p.nLine) + " " + CTranslationCheck::GetRule(p.nRule).lpszCode + ": " +
                        std::string(p.strMessage));
    }
    return found;
}

TEST(DictionaryCheck, ProblemsAtTheirSourceLinesForTheEntriesOpeningKeeps)
{
    const std::vector<std::string> expected = {
        "7 accel: translation has no & key letter, the source has &O",
        "10 format: translation has %s where the source has %d",
        "20 newline: 0 \\n in the source, 1 in the translation",
        "29 format: translation has an extra %s",
    };
    TempDir dir;
    const struct
    {
        const char* comment;
        // The same lines in four byte forms share one expected list, as line numbers must not
        // depend on encoding or line end.
        std::string bytes;
    } forms[] = {
        {"ANSI, CR LF", Lines("\r\n")},
        {"ANSI, LF", Lines("\n")},
        {"UTF-16 LE", Utf16(Lines("\r\n"), false, true)},
        {"UTF-8 with mark", Utf8(Lines("\r\n"), true)},
    };
    for (const auto& form : forms)
    {
        SCOPED_TRACE(form.comment);
        std::string path = dir.Path("d.dict");
        WriteBytes(path, form.bytes);
        CDictionaryCheck check;
        ASSERT_TRUE(check.CheckFile(path.c_str()));
        EXPECT_EQ(expected, Found(check));
        EXPECT_EQ(4, check.GetErrorCount());
        // The longest kept translation stays within its limit: 22 characters against 1.5 times 15,
        // which is 22.5.
        EXPECT_EQ(0, check.GetWarningCount());
        // Counts the entries that have a problem, not those kept: seven are kept, four have
        // something to report.
        EXPECT_EQ(4, check.GetEntryCount());

        // The dictionary as opened holds the same problems.
        CDictionary dict;
        ASSERT_TRUE(dict.Load(path.c_str()));
        EXPECT_EQ(4, CDictionaryCheck::CountProblems(dict));
    }
}

TEST(DictionaryCheck, CountsByKindAndRuleMask)
{
    TempDir dir;
    std::string path = dir.Path("d.dict");
    WriteBytes(path, DictionaryText("[]\r\n[]\r\n[]\r\n", {"OK", "D'accord %d", "", "&Name: ", "&Nom :", "", "Same", "M\xEAme", ""}));
    CDictionaryCheck all;
    ASSERT_TRUE(all.CheckFile(path.c_str()));
    EXPECT_EQ(1, all.GetErrorCount());   // format at line 7
    EXPECT_EQ(2, all.GetWarningCount()); // length at 7, blanks at 10
    EXPECT_EQ(2, all.GetEntryCount());
    // Asserted, because the calls below index the problems up to 2.
    ASSERT_EQ(3, all.GetProblemCount());
    EXPECT_EQ(7, all.GetProblem(0).nLine);
    EXPECT_EQ(CHECK_FORMAT, all.GetProblem(0).nRule);
    EXPECT_EQ(7, all.GetProblem(1).nLine);
    EXPECT_EQ(CHECK_LENGTH, all.GetProblem(1).nRule);
    EXPECT_EQ(10, all.GetProblem(2).nLine);
    EXPECT_EQ(CHECK_BLANKS, all.GetProblem(2).nRule);

    CDictionaryCheck blanks(1u << CHECK_BLANKS);
    ASSERT_TRUE(blanks.CheckFile(path.c_str()));
    EXPECT_EQ(0, blanks.GetErrorCount());
    EXPECT_EQ(1, blanks.GetWarningCount());
    EXPECT_EQ(1, blanks.GetEntryCount());

    CDictionary dict;
    ASSERT_TRUE(dict.Load(path.c_str()));
    // Without a mask errors and warnings both count: format, length and blanks.
    EXPECT_EQ(3, CDictionaryCheck::CountProblems(dict));
    EXPECT_EQ(1, CDictionaryCheck::CountProblems(dict, 1u << CHECK_FORMAT));
}

TEST(DictionaryCheck, AFileThatIsNoDictionaryFindsNothing)
{
    TempDir dir;
    std::string good = dir.Path("good.dict");
    WriteBytes(good, DictionaryText("[]\r\n[]\r\n[]\r\n", {"%d", "x", ""}));
    CDictionaryCheck check;
    ASSERT_TRUE(check.CheckFile(good.c_str()));
    EXPECT_EQ(1, check.GetProblemCount());

    std::string bad = dir.Path("bad.dict");
    // The same pair as in the good file but without a header, so a count of 0 shows that no entry
    // was taken from it.
    WriteBytes(bad, "%d\r\nx\r\n\r\n");
    EXPECT_FALSE(check.CheckFile(bad.c_str()));
    EXPECT_EQ(0, check.GetProblemCount()); // what an earlier file found is gone
    EXPECT_EQ(0, check.GetErrorCount());
    EXPECT_FALSE(check.CheckFile(dir.Path("missing.dict").c_str()));
}

} // namespace
