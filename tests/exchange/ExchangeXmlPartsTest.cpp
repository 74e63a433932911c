// Large XLIFF and TMX documents are read in parts on several threads; whatever can make a part read
// otherwise than inside the whole document sends the reading back to one piece. Either way the entries,
// their lines, the counts and the errors must be those of the one-piece reading.
#include "exchange/CExchange.h"

#include <gtest/gtest.h>

#include <stdio.h>
#include <string>
#include <vector>

namespace
{
const int kUnits = 120000; // about 16 MB of units: several parts

struct CRead
{
    BOOL bRead = FALSE;
    std::vector<CExchangeEntry> entries;
    CExchangeReport report;
};

CRead Read(const std::string& text, LPCSTR lpszName)
{
    CRead read;
    read.bRead = ReadExchangeData(text.data(), text.size(), lpszName, read.entries, read.report);
    return read;
}

std::string Numbered(const char* pszFormat, int n)
{
    char sz[128];
    snprintf(sz, sizeof(sz), pszFormat, n);
    return sz;
}

// The same entries, texts, lines, letters lost and counts.
void ExpectSameRead(const CRead& expected, const CRead& got)
{
    ASSERT_EQ(expected.bRead, got.bRead) << (LPCSTR)got.report.DescribeError();
    EXPECT_EQ(expected.report.nErrorLine, got.report.nErrorLine);
    EXPECT_STREQ((LPCSTR)expected.report.strErrorReason, (LPCSTR)got.report.strErrorReason);
    const CExchangeReport &e = expected.report, &g = got.report;
    EXPECT_EQ(e.nEntries, g.nEntries);
    EXPECT_EQ(e.nTaken, g.nTaken);
    EXPECT_EQ(e.nTranslated, g.nTranslated);
    EXPECT_EQ(e.nSimplified, g.nSimplified);
    EXPECT_EQ(e.nRepeated, g.nRepeated);
    EXPECT_EQ(e.nNotFinal, g.nNotFinal);
    EXPECT_EQ(e.nUnfit, g.nUnfit);
    EXPECT_EQ(e.nLossy, g.nLossy);
    EXPECT_STREQ((LPCSTR)e.strLanguage, (LPCSTR)g.strLanguage);
    EXPECT_STREQ((LPCSTR)e.strSourceLanguage, (LPCSTR)g.strSourceLanguage);
    EXPECT_STREQ((LPCSTR)e.strAuthor, (LPCSTR)g.strAuthor);
    EXPECT_STREQ((LPCSTR)e.strNote, (LPCSTR)g.strNote);
    ASSERT_EQ(e.arrUnfit.size(), g.arrUnfit.size());
    for (size_t i = 0; i < e.arrUnfit.size(); i++)
        EXPECT_EQ(e.arrUnfit[i].nLine, g.arrUnfit[i].nLine);
    ASSERT_EQ(expected.entries.size(), got.entries.size());
    size_t nFirstWrong = 0;
    auto same = [](const CExchangeEntry& a, const CExchangeEntry& b) {
        return a.strSource == b.strSource && a.strTranslation == b.strTranslation && a.nLine == b.nLine &&
               (a.pSourceLost == NULL) == (b.pSourceLost == NULL) &&
               (a.pTranslationLost == NULL) == (b.pTranslationLost == NULL);
    };
    while (nFirstWrong < got.entries.size() && same(expected.entries[nFirstWrong], got.entries[nFirstWrong]))
        nFirstWrong++;
    EXPECT_EQ(got.entries.size(), nFirstWrong)
        << "first different: " << (LPCSTR)got.entries[nFirstWrong].strSource << " at line "
        << got.entries[nFirstWrong].nLine << ", expected line " << expected.entries[nFirstWrong].nLine;
}

// An XLIFF document of kUnits units of every kind: escapes, markup, states, letters the code page cannot
// hold, sources it cannot take, a repeat. unit(i) may replace a unit's text; the units stand inside
// pszWrapStart / pszWrapEnd, written on the lines of <body> and </body> so that the lines do not move.
std::string Xliff(const char* pszWrapStart = "", const char* pszWrapEnd = "",
                  std::string (*unit)(int) = NULL)
{
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<xliff version=\"1.2\" xmlns=\"urn:oasis:names:tc:xliff:document:1.2\">\n"
                       "  <file original=\"d\" source-language=\"en\" target-language=\"fr\" datatype=\"plaintext\">\n"
                       "    <header>\n      <phase-group><phase phase-name=\"t\" process-name=\"t\" "
                       "contact-name=\"Zo\xC3\xAB\"/>"
                       "</phase-group>\n      <note>Le dictionnaire</note>\n    </header>\n    <body>";
    text += pszWrapStart;
    text += "\n";
    for (int i = 0; i < kUnits; i++)
    {
        if (unit != NULL)
        {
            const std::string s = unit(i);
            if (!s.empty())
            {
                text += s;
                continue;
            }
        }
        std::string source = Numbered("Word %d", i), target = Numbered("Mot %d", i);
        const char* pszState = "translated";
        switch (i % 7)
        {
        case 1: source += " &lt;b&gt;&amp;File\\n"; target += "\r\n\t&#xE9;"; break;
        case 2: pszState = "needs-translation"; break;
        case 3: source = Numbered("[section %d]", i); break;
        case 4: target += " \xC5\xBC"; break; // not in code page 1252
        case 5: source = i > 100 ? "Word 1" : source; break; // a repeat
        default: break;
        }
        text += Numbered("      <trans-unit id=\"%d\">\n", i) + "        <source>" + source +
                "</source>\n        <target state=\"" + pszState + "\">" + target + "</target>\n      </trans-unit>\n";
    }
    text += "    ";
    text += pszWrapEnd;
    text += "</body>\n  </file>\n</xliff>\n";
    return text;
}

std::string Tmx(const char* pszWrapStart = "", const char* pszWrapEnd = "", std::string (*unit)(int) = NULL)
{
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tmx version=\"1.4\">\n"
                       "  <header creationtool=\"t\" creationtoolversion=\"1\" segtype=\"sentence\" o-tmf=\"t\" "
                       "adminlang=\"en\" srclang=\"en\" datatype=\"plaintext\"/>\n  <body>";
    text += pszWrapStart;
    text += "\n";
    for (int i = 0; i < kUnits; i++)
    {
        if (unit != NULL)
        {
            const std::string s = unit(i);
            if (!s.empty())
            {
                text += s;
                continue;
            }
        }
        std::string source = Numbered("Word %d", i), target = Numbered("Mot %d", i);
        if (i % 5 == 1)
            target += " &amp; \xC5\xBC";
        if (i % 5 == 2)
            source = Numbered("[section %d]", i);
        text += "    <tu>\n      <tuv xml:lang=\"en\"><seg>" + source + "</seg></tuv>\n" +
                (i == 0 ? "" : "      <tuv xml:lang=\"fr-FR\"><seg>" + target + "</seg></tuv>\n") + "    </tu>\n";
    }
    text += "  ";
    text += pszWrapEnd;
    text += "</body>\n</tmx>\n";
    return text;
}

// Units inside an element of no meaning: the document is read in one piece.
TEST(ExchangeXmlPartsTest, DocumentsReadInPartsReadAsInOnePiece)
{
    const CRead xliffWhole = Read(Xliff("<group>", "</group>"), "whole.xlf");
    ASSERT_TRUE(xliffWhole.bRead) << (LPCSTR)xliffWhole.report.DescribeError();
    EXPECT_EQ(kUnits, xliffWhole.report.nEntries);
    EXPECT_GT(xliffWhole.report.nLossy, 0);
    EXPECT_GT(xliffWhole.report.nRepeated, 0);
    EXPECT_STREQ("Zo\xEB", (LPCSTR)xliffWhole.report.strAuthor);
    ExpectSameRead(xliffWhole, Read(Xliff(), "parts.xlf"));

    const CRead tmxWhole = Read(Tmx("<x>", "</x>"), "whole.tmx");
    ASSERT_TRUE(tmxWhole.bRead) << (LPCSTR)tmxWhole.report.DescribeError();
    EXPECT_STREQ("fr-FR", (LPCSTR)tmxWhole.report.strLanguage);
    EXPECT_GT(tmxWhole.report.nUnfit, 0);
    ExpectSameRead(tmxWhole, Read(Tmx(), "parts.tmx"));
}

// Documents whose parts would not read alone as they do inside the whole: each reads as in one piece.
TEST(ExchangeXmlPartsTest, WhatPartsCannotReadIsReadInOnePiece)
{
    struct Case
    {
        const char* pszWhat;
        std::string (*unit)(int); // the units of the document read in parts
    } xliffCases[] = {
        // The first "<trans-unit " after a split is often inside a comment or a CDATA section.
        { "units named in comments",
          [](int i) {
              return Numbered("      <!-- <trans-unit id=\"c%d\">\n -->", i) +
                     Numbered("<trans-unit id=\"%d\"><source>Word</source></trans-unit>\n", i);
          } },
        { "units named in CDATA",
          [](int i) {
              return Numbered("      <trans-unit id=\"%d\"><source><![CDATA[<trans-unit a>\n]]>", i) +
                     Numbered("Word %d</source></trans-unit>\n", i);
          } },
        // Groups of plural forms that a split may fall in: only the first form of each is an entry.
        { "groups of plural forms",
          [](int i) {
              return i % 2 != 0 ? std::string(" ")
                                : Numbered("      <group restype=\"x-gettext-plurals\">\n"
                                           "        <trans-unit id=\"%d[0]\"><source>File</source></trans-unit>\n",
                                           i) +
                                      Numbered("        <trans-unit id=\"%d[1]\"><source>Files %d</source>"
                                               "</trans-unit>\n      </group>\n",
                                               i);
          } },
    };
    for (const Case& c : xliffCases)
    {
        SCOPED_TRACE(c.pszWhat);
        ExpectSameRead(Read(Xliff("<group>", "</group>", c.unit), "whole.xlf"),
                       Read(Xliff("", "", c.unit), "parts.xlf"));
    }
    // A second file names other languages; its units come after the first file's.
    const CRead secondFile = Read(Xliff("", "", [](int i) {
                                      std::string s = Numbered("      <trans-unit id=\"u\"><source>Word %d</source>"
                                                               "</trans-unit>\n", i);
                                      if (i == kUnits * 3 / 4)
                                          s += "    </body>\n  </file>\n  <file original=\"e\" source-language=\"de\" "
                                               "target-language=\"it\" datatype=\"plaintext\">\n    <body>\n";
                                      return s;
                                  }),
                                  "parts.xlf");
    ASSERT_TRUE(secondFile.bRead) << (LPCSTR)secondFile.report.DescribeError();
    EXPECT_STREQ("de", (LPCSTR)secondFile.report.strSourceLanguage);
    EXPECT_STREQ("it", (LPCSTR)secondFile.report.strLanguage);
    ASSERT_EQ((size_t)kUnits, secondFile.entries.size());
    // Lines counted over the whole document: 8 before the units, one for each unit, 4 for the new file.
    EXPECT_EQ(8 + kUnits + 4, secondFile.entries.back().nLine);

    Case tmxCases[] = {
        { "tus named in comments",
          [](int i) {
              return Numbered("    <!-- <tu>\n -->\n    <tu><tuv xml:lang=\"en\"><seg>Word %d</seg></tuv></tu>\n", i);
          } },
        // Its note stands among the collector's notes of sources a dictionary cannot hold.
        { "tus without a source variant",
          [](int i) {
              return i % 1000 == 999 ? std::string("    <tu><tuv xml:lang=\"de\"><seg>Wort</seg></tuv></tu>\n")
                                     : std::string();
          } },
    };
    for (const Case& c : tmxCases)
    {
        SCOPED_TRACE(c.pszWhat);
        ExpectSameRead(Read(Tmx("<x>", "</x>", c.unit), "whole.tmx"), Read(Tmx("", "", c.unit), "parts.tmx"));
    }
}

// An error far into a large document is refused at its line with its reason, nothing read.
TEST(ExchangeXmlPartsTest, AnErrorInALatePartIsRefusedAtItsLine)
{
    struct Case
    {
        const char* pszWhat;
        BOOL bXliff;
        std::string (*unit)(int);
        int nLineInUnit; // the line of the fault in the broken unit, from its first
        const char* pszReason;
    } cases[] = {
        { "an unknown entity", TRUE,
          [](int i) {
              return i == kUnits - 10 ? std::string("      <trans-unit id=\"b\">\n        <source>&nbsp;</source>\n"
                                                    "      </trans-unit>\n")
                                      : std::string();
          },
          1, "the entity &nbsp; is not defined" },
        { "a tag that does not match", FALSE,
          [](int i) {
              return i == kUnits - 10
                         ? std::string("    <tu>\n      <tuv xml:lang=\"en\"><seg>x</sag></tuv>\n    </tu>\n")
                         : std::string();
          },
          1, "the end tag </sag> does not match <seg>" },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszWhat);
        const std::string text = c.bXliff ? Xliff("", "", c.unit) : Tmx("", "", c.unit);
        // The broken unit is the only one written by the case: its line is that of its first line.
        const std::string first = c.unit(kUnits - 10);
        const size_t nAt = text.find(first);
        ASSERT_NE(std::string::npos, nAt);
        int nLine = 1;
        for (size_t i = 0; i < nAt; i++)
            nLine += text[i] == '\n';
        const CRead read = Read(text, c.bXliff ? "broken.xlf" : "broken.tmx");
        EXPECT_FALSE(read.bRead);
        EXPECT_EQ(nLine + c.nLineInUnit, read.report.nErrorLine);
        EXPECT_STREQ(c.pszReason, (LPCSTR)read.report.strErrorReason);
        EXPECT_TRUE(read.entries.empty());
    }
}
} // namespace
