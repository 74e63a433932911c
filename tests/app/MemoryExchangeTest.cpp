// PO, XLIFF and TMX files in the translation memory's list: read on the loader thread as the program
// starts, their translations shown as suggestions, a broken one named and passed over.
#include "ProgramFixture.h"

#include "app/CMemoryFileList.h"
#include "app/CMemoryLoader.h"
#include "views/CSuggestionStrip.h"

namespace {

// Sorted rows: 0 Close the window, 1 Open, 2 Save the files?
const std::vector<std::string> kEntries = {"Save the files?|", "Open|Ouvrir", "Close the window|"};
enum { ROW_CLOSE = 0, ROW_FILES = 2 };

class MemoryExchangeTest : public ProgramTest
{
protected:
    std::string RowsAt(int row)
    {
        Grid()->GoToCell(CTarvolenView::COLUMN_TRANSLATION, row);
        View()->FollowCurrentRow();
        char text[1024] = "";
        ::GetWindowTextA(View()->GetSuggestionStrip()->m_hWnd, text, sizeof(text));
        return text;
    }
};

TEST_F(MemoryExchangeTest, ExchangeFilesGiveSuggestionsAndABrokenOneIsNamedAndSkipped)
{
    std::string po = WriteFile("mem.po",
                               "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
                               "#, fuzzy\nmsgid \"Save the file?\"\nmsgstr \"Enregistrer le fichier ?\"\n\n"
                               "msgid \"Close the window\"\nmsgstr \"Fermer la fen\xC3\xAAtre\"\n");
    std::string tmx = WriteFile("mem.tmx",
                                "<tmx version=\"1.4\"><header srclang=\"en\"/>\n<body>\n"
                                "<tu><tuv xml:lang=\"en\"><seg>Save the file?</seg></tuv>"
                                "<tuv xml:lang=\"fr\"><seg>Enregistrer le fichier ?</seg></tuv></tu>\n"
                                "</body></tmx>\n");
    std::string broken = WriteFile("broken.po", "msgid \"Open\"\nmsgstr \"Ouvrir\n");
    ASSERT_TRUE(CMemoryFileList::Save({po.c_str(), broken.c_str(), tmx.c_str()}));
    ASSERT_TRUE(Start(WriteDictionary("fr.dic", kEntries)));
    ASSERT_TRUE(g_testApp.GetMemoryLoader()->WaitDelivered(20000));
    const CTranslationMemory& memory = View()->GetMemory().GetMemory();
    ASSERT_EQ(2, memory.GetSourceCount());
    EXPECT_EQ("mem.po", CMemorySuggestions::FileNameOf(memory.GetSource(0)->GetName()));
    EXPECT_EQ("mem.tmx", CMemorySuggestions::FileNameOf(memory.GetSource(1)->GetName()));
    std::string message = Frame()->GetMessageText().GetString();
    EXPECT_EQ(0u, message.find("Memory file skipped: ")) << message;
    EXPECT_NE(std::string::npos, message.find("broken.po: line 2: a string without its closing quote")) << message;

    EXPECT_EQ("100 %\tClose the window\tFermer la fen\xEAtre\tmem.po", RowsAt(ROW_CLOSE));
    // The catalogue's fuzzy entry is left out; the memory's unit gives it.
    EXPECT_EQ("75 %\tSave the file?\tEnregistrer le fichier ?\tmem.tmx", RowsAt(ROW_FILES));
}

} // namespace
