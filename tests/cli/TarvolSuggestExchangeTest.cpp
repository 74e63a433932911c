// tarvol suggest with PO, XLIFF and TMX files as memories: their final translations are suggested
// with their lines, the rest left out, and a broken one named and refused.
#include "TarvolSuggestFixture.h"

#include <string>

namespace
{

// Untranslated at lines 7, 9 and 11.
const char DICT[] =
    "[Vocabra 1.0]\r\n[fr]\r\n[]\r\n[]\r\n;x\r\n\r\n"
    "Save the files?\r\n\r\n"
    "Delete the selected items\r\n\r\n"
    "Close the window\r\n\r\n";

// In each memory "Save the file?" is final (and so suggested), "Delete the selected item" not final or
// untranslated (left out) and "Close the window" final, its translation's letters beyond ASCII read from UTF-8.
const char PO[] =
    "msgid \"\"\n"
    "msgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n"
    "\n"
    "#, fuzzy\n"
    "msgid \"Delete the selected item\"\n"
    "msgstr \"Supprimer\"\n"
    "\n"
    "msgid \"Save the file?\"\n"
    "msgstr \"Enregistrer le fichier ?\"\n"
    "\n"
    "msgid \"Close the window\"\n"
    "msgstr \"Fermer les fen\xC3\xAAtres\"\n";

const char XLIFF[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<xliff version=\"1.2\">\n"
    "<file source-language=\"en\" target-language=\"fr\" datatype=\"plaintext\" original=\"x\">\n"
    "<body>\n"
    "<trans-unit id=\"1\"><source>Save the file?</source><target state=\"final\">Enregistrer le fichier ?</target></trans-unit>\n"
    "<trans-unit id=\"2\"><source>Delete the selected item</source><target state=\"new\">Supprimer</target></trans-unit>\n"
    "<trans-unit id=\"3\"><source>Close the window</source><target>Fermer les fen\xC3\xAAtres</target></trans-unit>\n"
    "</body>\n</file>\n</xliff>\n";

const char TMX[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<tmx version=\"1.4\"><header srclang=\"en\" creationtool=\"x\" creationtoolversion=\"1\" segtype=\"sentence\" "
    "o-tmf=\"x\" adminlang=\"en\" datatype=\"plaintext\"/>\n<body>\n"
    "<tu><tuv xml:lang=\"en\"><seg>Delete the selected item</seg></tuv></tu>\n"
    "<tu><tuv xml:lang=\"en\"><seg>Save the file?</seg></tuv><tuv xml:lang=\"fr\"><seg>Enregistrer le fichier ?</seg></tuv></tu>\n"
    "<tu><tuv xml:lang=\"en\"><seg>Close the window</seg></tuv><tuv xml:lang=\"fr\"><seg>Fermer les fen\xC3\xAAtres</seg></tuv></tu>\n"
    "</body></tmx>\n";

typedef CTarvolSuggestFixture TarvolSuggestExchangeTest;

} // namespace

TEST_F(TarvolSuggestExchangeTest, EachFormatGivesItsFinalTranslationsWithTheirLines)
{
    const std::string dict = m_folder.WriteFile("new.dic", DICT);
    static const struct
    {
        const char* pszName; // named so that nothing but the content tells the format
        const char* pszBytes;
        int nSaveLine;       // where "Save the file?" starts in the memory
        int nCloseLine;
    } s_cases[] = {
        { "memory-po.txt", PO, 8, 11 },
        { "memory-xliff.txt", XLIFF, 5, 7 },
        { "memory-tmx.txt", TMX, 5, 6 },
    };
    for (const auto& c : s_cases)
    {
        const std::string memory = m_folder.WriteFile(c.pszName, c.pszBytes);
        EXPECT_EQ(0, Run({ memory, dict })) << c.pszName << ": " << m_console.m_err;
        EXPECT_EQ(dict + ":7: 75%: Save the file? => Enregistrer le fichier ? (" + memory + ":" +
                      std::to_string(c.nSaveLine) + ")\n" + dict + ":11: 100%: Close the window => Fermer les fen\xEAtres (" +
                      memory + ":" + std::to_string(c.nCloseLine) + ")\n"
                      "2 suggestions for 3 untranslated entries\n",
                  m_console.m_out)
            << c.pszName;
        EXPECT_EQ("", m_console.m_err) << c.pszName;
    }
}

TEST_F(TarvolSuggestExchangeTest, ABrokenMemoryIsNamedWithItsLine)
{
    const std::string dict = m_folder.WriteFile("new.dic", DICT);
    const std::string broken = m_folder.WriteFile("broken.po", "msgid \"Save the file?\"\nmsgstr \"Enregistrer\n");
    EXPECT_EQ(1, Run({ broken, dict }));
    EXPECT_EQ("tarvol: " + broken + ": line 2: a string without its closing quote\n", m_console.m_err);
    EXPECT_EQ("", m_console.m_out);
}
