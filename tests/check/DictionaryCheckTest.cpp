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

// The break follows the last line too, so Last is a complete line and is dropped for its missing
// translation, not for a missing break.
std::string Lines(const std::string& end)
{
    std::string text;
    for (const std::string& line : LINES)
        text += line + end;
    return text;
}

// Gives each finding as line, rule code and message, such as "16 format: translation lacks %d", in
// the order the check holds them. Comparing the whole list therefore tests the order as well as
// the content.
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

// What one walk of the file counts is what opening it holds and reports.
void ExpectSameAsOpening(const std::string& path)
{
    // Two objects read the same path on their own and no expected totals are passed in, so a
    // failure means that checking and opening disagree. An ASSERT leaves only this helper; the
    // calling test goes on with its next line.
    CDictionaryCheck check;
    ASSERT_TRUE(check.CheckFile(path.c_str()));
    CDictionary dict;
    CReadReport report;
    ASSERT_TRUE(dict.Load(path.c_str(), report));
    int nTranslated = 0;
    for (int i = 0; i < dict.GetCount(); i++)
        nTranslated += dict.GetTranslation(i).IsEmpty() ? 0 : 1;
    EXPECT_EQ(dict.GetCount(), check.GetDictionaryCount());
    EXPECT_EQ(nTranslated, check.GetTranslatedCount());
    // Opening splits the findings: the dictionary yields those of the entries it kept, the report
    // those met in reading, such as repeats and lost letters. For LINES that is 4 + 4, against 8
    // in the single list of the check.
    EXPECT_EQ(CDictionaryCheck::CountProblems(dict) + CDictionaryCheck::CountProblems(report),
              check.GetProblemCount());
    const CReadReport& walked = check.GetReadReport();
    EXPECT_EQ(report.m_nLossy, walked.m_nLossy);
    // Equal sizes are asserted before the loop, which takes its bound from one list and uses the
    // same index on the other.
    ASSERT_EQ(report.m_arrLossy.size(), walked.m_arrLossy.size());
    for (size_t i = 0; i < report.m_arrLossy.size(); i++)
    {
        EXPECT_EQ(report.m_arrLossy[i].nLine, walked.m_arrLossy[i].nLine);
        EXPECT_EQ(report.m_arrLossy[i].strSource, walked.m_arrLossy[i].strSource);
        EXPECT_EQ(report.m_arrLossy[i].lost.DescribeCodes(), walked.m_arrLossy[i].lost.DescribeCodes());
    }
    ASSERT_EQ(report.m_arrRepeats.size(), walked.m_arrRepeats.size());
    // Each repeat is compared as its message joined with its line, so a difference in the earlier
    // line, the kept line or the wording shows in the failure text.
    for (size_t i = 0; i < report.m_arrRepeats.size(); i++)
        EXPECT_EQ(std::string(CDictionaryCheck::RepeatMessage(report.m_arrRepeats[i])) + " at " +
                      std::to_string(report.m_arrRepeats[i].nLine),
                  std::string(CDictionaryCheck::RepeatMessage(walked.m_arrRepeats[i])) + " at " +
                      std::to_string(walked.m_arrRepeats[i].nLine));
}

// Writes LINES in four forms to the same path and expects one list from all of them: neither the
// kind of line break nor the encoding may move a line number or add a finding.
TEST(DictionaryCheck, ProblemsAtTheirSourceLinesForTheEntriesOpeningKeeps)
{
    // The repeats and the removed blanks used to pass without a word.
    const std::vector<std::string> expected = {
        "7 accel: translation has no & key letter, the source has &O",
        "10 format: translation has %s where the source has %d",
        "10 source-blanks: leading blanks of the source text are removed on reading",
        "20 newline: 0 \\n in the source, 1 in the translation",
        "23 duplicate: source text also at line 17, with another translation; the one of line 23 is kept",
        "29 format: translation has an extra %s",
        "29 duplicate: source text also at line 26, with another translation; the one of line 29 is kept",
        "35 duplicate: source text also at line 32, with another translation; the one of line 35 is kept",
    };
    CTestFolder dir;
    const struct
    {
        const char* comment;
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
        WriteFileBytes(path, form.bytes);
        CDictionaryCheck check;
        ASSERT_TRUE(check.CheckFile(path.c_str()));
        EXPECT_EQ(expected, Found(check));
        // The errors are accel, newline and two of format; the warnings are source-blanks and
        // three of duplicate.
        EXPECT_EQ(4, check.GetErrorCount());
        EXPECT_EQ(4, check.GetWarningCount());
        // Counts entries that have a finding, not findings: the eight fall on the blocks at 7, 10,
        // 20, 23, 29 and 35, as 10 and 29 have two each.
        EXPECT_EQ(6, check.GetEntryCount());

        // The dictionary as opened holds the same problems, with what reading it found.
        CDictionary dict;
        CReadReport report;
        ASSERT_TRUE(dict.Load(path.c_str(), report));
        // The dictionary has only the kept blocks and finds the four errors in them; the removed
        // blanks and replaced blocks no longer show there, so the four warnings come from the
        // report.
        EXPECT_EQ(4, CDictionaryCheck::CountProblems(dict));
        EXPECT_EQ(4, CDictionaryCheck::CountProblems(report));
        // Ten blocks less the three replaced ones leave 7 texts. Close, with a comment for its
        // translation, and Gone %d, whose last block is empty, are untranslated, which leaves 5.
        EXPECT_EQ(7, check.GetDictionaryCount());
        EXPECT_EQ(5, check.GetTranslatedCount());
        ExpectSameAsOpening(path);
    }
}

TEST(DictionaryCheck, CountsByKindAndRuleMask)
{
    CTestFolder dir;
    std::string path = dir.Path("d.dict");
    WriteFileBytes(path, DictionaryText("[]\r\n[]\r\n[]\r\n", {"OK", "D'accord %d", "", "&Name: ", "&Nom :", "", "Same", "M\xEAme", ""}));
    CDictionaryCheck all;
    ASSERT_TRUE(all.CheckFile(path.c_str()));
    EXPECT_EQ(1, all.GetErrorCount());   // format at line 7
    EXPECT_EQ(2, all.GetWarningCount()); // length at 7, blanks at 10
    EXPECT_EQ(2, all.GetEntryCount());
    ASSERT_EQ(3, all.GetProblemCount());
    EXPECT_EQ(7, all.GetProblem(0).nLine);
    EXPECT_EQ(CHECK_FORMAT, all.GetProblem(0).nRule);
    EXPECT_EQ(7, all.GetProblem(1).nLine);
    EXPECT_EQ(CHECK_LENGTH, all.GetProblem(1).nRule);
    EXPECT_EQ(10, all.GetProblem(2).nLine);
    EXPECT_EQ(CHECK_BLANKS, all.GetProblem(2).nRule);

    // The mask has one bit for each rule, at the position of the rule's number. An entry whose
    // findings are all masked out is not counted, so the 2 entries of the full check become 1.
    CDictionaryCheck blanks(1u << CHECK_BLANKS);
    ASSERT_TRUE(blanks.CheckFile(path.c_str()));
    EXPECT_EQ(0, blanks.GetErrorCount());
    EXPECT_EQ(1, blanks.GetWarningCount());
    EXPECT_EQ(1, blanks.GetEntryCount());

    CDictionary dict;
    ASSERT_TRUE(dict.Load(path.c_str()));
    // Format, length and blanks can all be seen in the kept entries, so the dictionary alone gives
    // the full 3 and no report has to be added.
    EXPECT_EQ(3, CDictionaryCheck::CountProblems(dict));
    EXPECT_EQ(1, CDictionaryCheck::CountProblems(dict, 1u << CHECK_FORMAT));
}

// A UTF-16 file whose letters the code page cannot hold: an error at each entry's source line, naming
// which text lost what; only a translation that is taken counts (not a comment line).
TEST(DictionaryCheck, LettersOutsideTheCodePageAreErrorsAtTheirLines)
{
    // Each inner list is one line in UTF-16 units, so letters outside the code page can stand
    // beside plain ones. An empty list is an empty line and counts in the numbering.
    const std::vector<std::vector<unsigned>> lines = {
        Units("[Vocabra 1.0]"), Units("[]"), Units("[]"), Units("[]"), Units(";x"), {}, // 1-6
        Units("Open"), {'O', 't', 'w', 0xF3, 'r', 'z'}, {},                             // 7: fits (o acute)
        {0x41F, 'r', 'i', 'v', 'e', 't'}, Units("Hello"), {},                           // 10: the source
        Units("Save"), {'Z', 'a', 'p', 'i', 's', 'z', 0x17C}, {},                       // 13: the translation
        Units("Quit"), {';', 0x4E2D}, {},                                               // 16: a comment: none
        {0x4E2D}, {0x4E2D, 0x6587}, {},                                                 // 19: both
        Units("  Save"), Units("Zapisz"), {},                                           // 22: blanks, a repeat
    };
    std::vector<unsigned> units;
    for (const std::vector<unsigned>& line : lines)
    {
        units.insert(units.end(), line.begin(), line.end());
        units.push_back('\r');
        units.push_back('\n');
    }
    CTestFolder dir;
    const std::string path = dir.Path("wide.dict");
    WriteFileBytes(path, EncodeUnits(units, false));
    const std::vector<std::string> expected = {
        "10 codepage: source text: U+041F is not in code page 1252 (read as '?')",
        "13 codepage: translation: U+017C is not in code page 1252 (read as '?')",
        "19 codepage: source text and translation: U+4E2D and U+6587 are not in code page 1252 (read as '?')",
        "22 duplicate: source text also at line 13, with another translation; the one of line 22 is kept",
        "22 source-blanks: leading blanks of the source text are removed on reading",
    };
    CDictionaryCheck check;
    ASSERT_TRUE(check.CheckFile(path.c_str()));
    EXPECT_EQ(expected, Found(check));
    EXPECT_EQ(3, check.GetErrorCount());
    EXPECT_EQ(2, check.GetWarningCount());
    // The entries at 10, 13, 19 and 22; the last has both warnings.
    EXPECT_EQ(4, check.GetEntryCount());

    // What reading the file reports counts the same.
    CDictionary dict;
    CReadReport report;
    ASSERT_TRUE(dict.Load(path.c_str(), report));
    EXPECT_EQ(5, CDictionaryCheck::CountProblems(dict) + CDictionaryCheck::CountProblems(report));
    ExpectSameAsOpening(path);

    // Each of the three is a code of its own for --only.
    const struct
    {
        const char* codes;
        int errors, warnings;
    } masks[] = {{"codepage", 3, 0}, {"duplicate", 0, 1}, {"source-blanks", 0, 1}, {"format,length", 0, 0}};
    // The dictionary and report loaded above are counted again under each mask, so a code must
    // select the same findings in the file check and in the two counts. The last row names rules
    // that find nothing in this file and must give 0 on both sides.
    for (const auto& m : masks)
    {
        SCOPED_TRACE(m.codes);
        UINT nRules = 0;
        CString strBad;
        ASSERT_TRUE(CTranslationCheck::ParseCodes(m.codes, nRules, strBad));
        CDictionaryCheck only(nRules);
        ASSERT_TRUE(only.CheckFile(path.c_str()));
        EXPECT_EQ(m.errors, only.GetErrorCount());
        EXPECT_EQ(m.warnings, only.GetWarningCount());
        EXPECT_EQ(m.errors + m.warnings, CDictionaryCheck::CountProblems(dict, nRules) +
                                             CDictionaryCheck::CountProblems(report, nRules));
    }
}

// The entries of a file whose source texts come back: counted once, the last block's translation
// deciding whether it is translated, as opening the file takes them.
TEST(DictionaryCheck, RepeatedSourceTextsCountOnceWithTheLastBlocksTranslation)
{
    // The three numbers are the distinct texts, those whose last block has a translation, and the
    // blocks that came after an earlier one of the same text. Three blocks of A give 1 entry and 2
    // repeats. In the interleaved case A ends with a translation and B without one: 2 entries, 1
    // translated, 2 repeats.
    const struct
    {
        const char* comment;
        std::vector<std::string> lines;
        int entries, translated, repeats;
    } cases[] = {
        {"translated, then untranslated", {"A", "a", "", "A", "", ""}, 1, 0, 1},
        {"untranslated, then translated", {"A", "", "", "A", "a", ""}, 1, 1, 1},
        {"a comment is no translation", {"A", "a", "", "A", ";a", ""}, 1, 0, 1},
        {"three blocks, the middle one empty", {"A", "a", "", "A", "", "", "A", "b", ""}, 1, 1, 2},
        {"three blocks, the last one empty", {"A", "", "", "A", "a", "", "A", "", ""}, 1, 0, 2},
        {"leading blanks make the same text", {"  A", "a", "", "A", "", ""}, 1, 0, 1},
        {"letter case makes another text", {"A", "a", "", "a", "", ""}, 2, 1, 0},
        {"a prefix is another text", {"Open", "o", "", "Open file", "", ""}, 2, 1, 0},
        {"two texts repeated, interleaved", {"A", "", "", "B", "b", "", "A", "a", "", "B", "", ""}, 2, 1, 2},
    };
    CTestFolder dir;
    const std::string path = dir.Path("r.dict");
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.comment);
        WriteFileBytes(path, DictionaryText("[]\r\n[]\r\n[]\r\n", c.lines));
        CDictionaryCheck check;
        ASSERT_TRUE(check.CheckFile(path.c_str()));
        EXPECT_EQ(c.entries, check.GetDictionaryCount());
        EXPECT_EQ(c.translated, check.GetTranslatedCount());
        EXPECT_EQ(static_cast<size_t>(c.repeats), check.GetReadReport().m_arrRepeats.size());
        ExpectSameAsOpening(path);
    }
}

// Many blocks drawn from few source texts, with and without problems, against opening the file.
TEST(DictionaryCheck, ARandomFileOfRepeatsCountsAsOpeningIt)
{
    const char* const translations[] = {"", ";note", "t", "t %d", "t %s", "&t", "  t", "t\\n"};
    // A fixed seed makes the same file on every run, so a failure can be repeated. Unsigned
    // arithmetic wraps by definition, and next(n) returns 0 to n - 1 from the bits of the state
    // above the lowest 16.
    unsigned seed = 12345;
    auto next = [&seed](unsigned n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % n;
    };
    std::vector<std::string> lines;
    for (int i = 0; i < 3000; i++)
    {
        const unsigned text = next(400);
        // 3000 blocks over 400 texts give each about 7 blocks. The leading blank depends on the
        // text's number, so 14 has it in each of its blocks and 15 in none; it adds source-blanks
        // findings without making another text.
        lines.push_back((text % 7 == 0 ? " " : "") + std::string("Text %d ") + std::to_string(text));
        lines.push_back(translations[next(8)]);
        // About two blocks in three get no separating empty line, so the next source text follows
        // the translation line directly and the lines must still be paired rightly.
        if (next(3) == 0)
            lines.push_back("");
    }
    CTestFolder dir;
    const std::string path = dir.Path("random.dict");
    WriteFileBytes(path, DictionaryText("[]\r\n[]\r\n[]\r\n", lines));
    ExpectSameAsOpening(path);
}

// A translation line that starts with ';' is a comment: the entry is untranslated and not checked. Each
// of these comments would be an error if it were taken as the translation.
TEST(DictionaryCheck, ACommentTranslationLineIsNotChecked)
{
    CTestFolder dir;
    const std::string path = dir.Path("c.dict");
    // The last block is the control: its translation is no comment and lacks %d, so its finding
    // proves that the rules are at work while the three blocks before it stay silent.
    WriteFileBytes(path, DictionaryText("[]\r\n[]\r\n[]\r\n", {"%d files", ";%s fichiers", "",          // 7
                                                               "&Open", ";Ouvrir", "",                  // 10
                                                               "Line\\nnext", ";", "",                 // 13
                                                               "Close %d", "Fermer", ""}));             // 16
    CDictionaryCheck check;
    ASSERT_TRUE(check.CheckFile(path.c_str()));
    const std::vector<std::string> expected = {"16 format: translation lacks %d"};
    EXPECT_EQ(expected, Found(check));
    EXPECT_EQ(1, check.GetTranslatedCount());
    ExpectSameAsOpening(path);
}

// One check object takes three files in turn, so the test also covers what is left in it when a
// later CheckFile fails.
TEST(DictionaryCheck, AFileThatIsNoDictionaryFindsNothing)
{
    CTestFolder dir;
    std::string good = dir.Path("good.dict");
    // This file must have a finding, or the zeros after the next one would prove nothing.
    WriteFileBytes(good, DictionaryText("[]\r\n[]\r\n[]\r\n", {"%d", "x", ""}));
    CDictionaryCheck check;
    ASSERT_TRUE(check.CheckFile(good.c_str()));
    EXPECT_EQ(1, check.GetProblemCount());

    std::string bad = dir.Path("bad.dict");
    // The same two texts without the header lines. Taken as an entry they would be a format error
    // again, so a count of 0 also shows that nothing was read from them.
    WriteFileBytes(bad, "%d\r\nx\r\n\r\n");
    EXPECT_FALSE(check.CheckFile(bad.c_str()));
    EXPECT_EQ(0, check.GetProblemCount()); // what an earlier file found is gone
    EXPECT_EQ(0, check.GetErrorCount());
    EXPECT_FALSE(check.CheckFile(dir.Path("missing.dict").c_str()));
}

} // namespace
