// Tests of what the document tells on opening a file whose texts do not all fit the code page, repeat
// a source text or lose leading blanks, of the Save refusal and Save As warning, and of merges that pass
// over lossy entries; prompts are answered through the modal seam.
#include "ProgramFixture.h"

#include "framework/docview/AfxDocViewIds.h"
#include "res/resource.h"

namespace {

// UTF-16 LE with its mark: ASCII in which '#' stands for CYRILLIC CAPITAL PE (not in 1252), '~' for
// e acute (in it); lines end with CR LF.
std::string Wide(const std::vector<std::string>& lines)
{
    std::string out = "\xFF\xFE";
    std::string text = "[Vocabra 1.0]\r\n[Russian]\r\n[]\r\n[]\r\n;x\r\n\r\n";
    for (const std::string& line : lines)
        text += line + "\r\n";
    for (char c : text) {
        unsigned w = c == '#' ? 0x41F : c == '~' ? 0xE9 : static_cast<unsigned char>(c);
        out += static_cast<char>(w & 0xFF);
        out += static_cast<char>(w >> 8);
    }
    return out;
}

// Line 7: fits; 10: the translation lost a letter; 13: the source text did.
const std::vector<std::string> kLossy = {"Open", "Otkr~t", "", "Close", "#", "", "#rint", "Pechat", ""};

std::string Text(const CModalRequest& req)
{
    return static_cast<LPCSTR>(req.strText);
}

bool Has(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// Answers message boxes with nButton and file dialogs with path.
std::unique_ptr<CScopedModalHandler> Answering(const std::string& path, INT_PTR nButton = IDOK)
{
    return std::unique_ptr<CScopedModalHandler>(new CScopedModalHandler([path, nButton](CModalRequest& req) -> INT_PTR {
        if (req.kind == CModalRequest::fileDialog) {
            req.strPath = path.c_str();
            return IDOK;
        }
        return nButton;
    }));
}

// Opening a UTF-16 file with Cyrillic letters and saving it used to write '?' over them without a word.
TEST_F(ProgramTest, OpeningALossyFileSaysSoAndSaveGoesToSaveAs)
{
    std::string path = WriteFile("ru.dic", Wide(kLossy));
    const std::string before = ReadFile(path);
    {
        CScopedModalHandler answers;
        ASSERT_TRUE(Start(path));
        ASSERT_EQ(1u, answers.m_requests.size());
        std::string text = Text(answers.m_requests[0]);
        EXPECT_TRUE(Has(text, "ru.dic: 2 entries hold letters that code page 1252 cannot hold (\"Close\" at line 10 and "
                              "\"?rint\" at line 13; U+041F is not in code page 1252)")) << text;
        EXPECT_TRUE(Has(text, "Save will not write over this file")) << text;
    }
    EXPECT_FALSE(Doc()->m_strSaveRefusal.IsEmpty());
    EXPECT_EQ(3, Grid()->GetRowCount());

    // Save: refused over the file, with the reason; Cancel writes nothing and shows no file dialog.
    {
        auto answers = Answering(PathOf("other.dic"), IDCANCEL);
        Command(ID_FILE_SAVE);
        ASSERT_EQ(1u, answers->m_requests.size());
        std::string text = Text(answers->m_requests[0]);
        EXPECT_EQ(0u, text.find("ru.dic is not saved over: 2 entries hold letters")) << text;
        EXPECT_TRUE(Has(text, "Save it as another file? In the new file those letters become '?'.")) << text;
    }
    // Save As chooses the same file: refused again.
    {
        auto answers = Answering(path, IDOK);
        Command(ID_FILE_SAVE_AS);
        ASSERT_EQ(3u, answers->m_requests.size());
        EXPECT_TRUE(Has(Text(answers->m_requests[0]), "In the new file those letters become '?'. Save it all the same?"))
            << Text(answers->m_requests[0]);
        EXPECT_EQ(CModalRequest::fileDialog, answers->m_requests[1].kind);
        EXPECT_EQ(0u, Text(answers->m_requests[2]).find("ru.dic is not saved over:")) << Text(answers->m_requests[2]);
    }
    EXPECT_EQ(before, ReadFile(path));

    // Save, OK, another file: written there with '?', and the document now is that file.
    std::string other = PathOf("other.dic");
    {
        auto answers = Answering(other, IDOK);
        Command(ID_FILE_SAVE);
        ASSERT_EQ(2u, answers->m_requests.size());
        EXPECT_EQ(CModalRequest::fileDialog, answers->m_requests[1].kind);
    }
    EXPECT_EQ(before, ReadFile(path));
    EXPECT_TRUE(Has(ReadFile(other), "\r\n?rint\r\nPechat\r\n")) << ReadFile(other);
    EXPECT_TRUE(Doc()->m_strSaveRefusal.IsEmpty());
    EXPECT_STREQ("other.dic - Tarvolen", Title());
    CScopedModalHandler none;
    Command(ID_FILE_SAVE);
    EXPECT_TRUE(none.m_requests.empty());
}

// The exit prompt's Yes goes the same way: Cancel at the refusal keeps the program and the file.
TEST_F(ProgramTest, ExitPromptYesOnALossyFileAsksForAnotherFile)
{
    std::string path = WriteFile("ru.dic", Wide(kLossy));
    const std::string before = ReadFile(path);
    {
        CScopedModalHandler answers;
        ASSERT_TRUE(Start(path));
    }
    Doc()->SetModifiedFlag(TRUE);
    int nAsked = 0;
    CScopedModalHandler answers([&nAsked](CModalRequest& req) -> INT_PTR {
        return ++nAsked == 1 ? IDYES : IDCANCEL;
    });
    EXPECT_FALSE(Doc()->SaveModified());
    ASSERT_EQ(2u, answers.m_requests.size());
    EXPECT_TRUE(Has(Text(answers.m_requests[1]), "is not saved over")) << Text(answers.m_requests[1]);
    EXPECT_EQ(before, ReadFile(path));
}

// The refusal belongs to the file read: a new document saves without it.
TEST_F(ProgramTest, ANewDocumentAfterALossyFileSavesWithoutTheRefusal)
{
    std::string path = WriteFile("ru.dic", Wide(kLossy));
    {
        CScopedModalHandler answers;
        ASSERT_TRUE(Start(path));
    }
    ASSERT_FALSE(Doc()->m_strSaveRefusal.IsEmpty());
    Command(ID_FILE_NEW);
    EXPECT_TRUE(Doc()->m_strSaveRefusal.IsEmpty());
    auto answers = Answering(PathOf("new.dic"));
    Command(ID_FILE_SAVE);
    ASSERT_EQ(1u, answers->m_requests.size());
    EXPECT_EQ(CModalRequest::fileDialog, answers->m_requests[0].kind);
}

// A UTF-16 file whose letters fit converts and saves as before, with nothing to say.
TEST_F(ProgramTest, AUtf16FileThatFitsOpensAndSavesWithoutAWord)
{
    std::string path = WriteFile("fr.dic", Wide({"Zero", "Z~ro", ""}));
    CScopedModalHandler answers;
    ASSERT_TRUE(Start(path));
    EXPECT_TRUE(Doc()->m_strSaveRefusal.IsEmpty());
    Doc()->SetModifiedFlag(TRUE);
    Command(ID_FILE_SAVE);
    EXPECT_TRUE(answers.m_requests.empty());
    EXPECT_TRUE(Has(ReadFile(path), "\r\nZero\r\nZ\xE9ro\r\n")) << ReadFile(path);
}

// Repeats and removed blanks: up to three in the message pane, naming the lines (and, when the
// translations differ, both and the one kept); more in one message box.
TEST_F(ProgramTest, RepeatsAndRemovedBlanksAreTold)
{
    std::string few = WriteDictionary("few.dic", {"Open|Ouvrir", "  Close|Fermer", "Open|Ouvre", "Quit|Q", "Quit|Q"});
    {
        CScopedModalHandler answers;
        ASSERT_TRUE(Start(few));
        EXPECT_TRUE(answers.m_requests.empty());
    }
    EXPECT_STREQ("Line 10: leading blanks were removed from \"Close\"; "
                 "Line 13: \"Open\" is given again (line 7) with another translation; the one of line 13 is kept; "
                 "Line 19: \"Quit\" is given again (line 16) with the same translation.",
                 Frame()->GetMessageText());
    EXPECT_EQ("Ouvre", Cell(1, 1));

    std::string many = WriteDictionary("many.dic", {"A|1", "A|2", "B|1", "B|1", " C|x", "D|1", "D|2"});
    CScopedModalHandler answers;
    ASSERT_NE(nullptr, g_testApp.OpenDocumentFile(many.c_str()));
    ASSERT_EQ(1u, answers.m_requests.size());
    std::string text = Text(answers.m_requests[0]);
    EXPECT_EQ(0u, text.find("many.dic: 4 source texts are given again or lost leading blanks on reading:\n"
                            "Line 10: \"A\" is given again (line 7) with another translation; the one of line 10 is kept.\n"
                            "Line 16: \"B\" is given again (line 13) with the same translation.\n"
                            "Line 19: leading blanks were removed from \"C\".\n"
                            "Line 25: \"D\" is given again (line 22) with another translation; the one of line 25 is kept.\n"))
        << text;
}

// A merge from a lossy file takes none of its lossy entries and says how many it passed over.
TEST_F(ProgramTest, MergeFromALossyFilePassesOverItsLossyEntries)
{
    std::string mine = WriteDictionary("mine.dic", {"Open|", "Close|", "?rint|"});
    std::string lossy = WriteFile("ru.dic", Wide(kLossy));
    ASSERT_TRUE(Start(mine));
    auto answers = Answering(lossy);
    Command(ID_FILE_GETTRANSLATIONS);
    ASSERT_EQ(2u, answers->m_requests.size());
    std::string text = Text(answers->m_requests[1]);
    EXPECT_EQ(0u, text.find("ru.dic: 2 entries with letters that code page 1252 cannot hold (\"Close\" at line 10 and "
                            "\"?rint\" at line 13; U+041F is not in code page 1252) were not taken.")) << text;
    ASSERT_EQ(3, Grid()->GetRowCount());
    EXPECT_EQ("?rint", Cell(0, 0));
    EXPECT_EQ("", Cell(0, 1)); // not the translation of the Cyrillic source read as "?rint"
    EXPECT_EQ("", Cell(1, 1)); // Close: its translation lost a letter
    EXPECT_EQ("Otkr\xE9t", Cell(2, 1));
    EXPECT_TRUE(Doc()->m_strSaveRefusal.IsEmpty()); // this file loses nothing
}

} // namespace
