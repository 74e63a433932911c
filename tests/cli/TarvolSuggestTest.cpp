// tarvol suggest: its lines and count, JSON, the threshold, files that cannot be read and wrong usage.
#include "TarvolSuggestFixture.h"

#include <string>
#include <vector>

namespace
{

// Lines 7, 9, 11 and 13 hold the memory's entries; "Print" has no translation.
const char MEMORY[] =
    "[Vocabra 1.0]\r\n[fr]\r\n[]\r\n[]\r\n;x\r\n\r\n"
    "Save the file?\r\nEnregistrer le fichier ?\r\n"
    "Delete the selected item\r\nSupprimer l'\xE9l\xE9ment s\xE9lectionn\xE9\r\n"
    "Print\r\n\r\n"
    "Open the file\r\nOuvrir le fichier\r\n";
// Untranslated at lines 7, 11, 13 and 15; line 9 is translated and gets nothing.
const char DICT[] =
    "[Vocabra 1.0]\r\n[fr]\r\n[]\r\n[]\r\n;x\r\n\r\n"
    "Save the files?\r\n\r\n"
    "Save the file?\r\nD\xE9j\xE0\r\n"
    "Delete the selected items\r\n;\r\n"
    "Print\r\n\r\n"
    "Close the window\r\n\r\n";

// Each test starts with one memory and one dictionary on disk, so a case has only to choose the
// arguments and check what Run left in m_console.
class TarvolSuggestTest : public CTarvolSuggestFixture
{
protected:
    // GoogleTest builds a new fixture object for each test and calls this before the body, so
    // changes one test makes to its members do not reach the next.
    void SetUp() override
    {
        m_memory = m_folder.WriteFile("old.dic", MEMORY);
        m_dict = m_folder.WriteFile("new.dic", DICT);
    }

    // The names as WriteFile returned them. They serve both as arguments and in the expected
    // output, because suggest prints each file under the name it was given.
    std::string m_memory;
    std::string m_dict;
};

} // namespace

TEST_F(TarvolSuggestTest, PrintsTheBestMatchOfEachUntranslatedEntryAndWritesNothing)
{
    EXPECT_EQ(0, Run({ m_memory, m_dict }));
    EXPECT_EQ(m_dict + ":7: 75%: Save the file? => Enregistrer le fichier ? (" + m_memory + ":7)\n" +
                  m_dict + ":11: 75%: Delete the selected item => Supprimer l'\xE9l\xE9ment s\xE9lectionn\xE9 (" +
                  m_memory + ":9)\n"
                  "2 suggestions for 4 untranslated entries\n",
              m_console.m_out);
    EXPECT_EQ("", m_console.m_err);
    EXPECT_EQ(DICT, m_folder.Read("new.dic"));
    EXPECT_EQ(MEMORY, m_folder.Read("old.dic"));
}

TEST_F(TarvolSuggestTest, ThresholdAndSeveralMemories)
{
    const std::string closer = m_folder.WriteFile("closer.dic", "[Vocabra 1.0]\r\n[]\r\n[]\r\n[]\r\n"
                                                               "Save the files?\r\nEnregistrer les fichiers ?\r\n");
    EXPECT_EQ(0, Run({ m_memory, closer, m_dict, "--min", "76" }));
    EXPECT_EQ(m_dict + ":7: 100%: Save the files? => Enregistrer les fichiers ? (" + closer + ":5)\n"
                       "1 suggestion for 4 untranslated entries\n",
              m_console.m_out);
    EXPECT_EQ(0, Run({ "--min=0", m_memory, m_dict }));
    EXPECT_NE(std::string::npos, m_console.m_out.find(":15: 33%: Open the file => Ouvrir le fichier")); // "the" alone
    // Even at 0 a match shares a word: "Print" shares none with the memory's texts.
    EXPECT_EQ(std::string::npos, m_console.m_out.find(":13: "));
    EXPECT_NE(std::string::npos, m_console.m_out.find("3 suggestions for 4 untranslated entries"));
}

TEST_F(TarvolSuggestTest, JsonOutput)
{
    // Both candidates score 75, so 80 leaves an empty list, yet "untranslated" still counts all
    // four entries.
    EXPECT_EQ(0, Run({ m_memory, m_dict, "--format", "json", "--min", "80" }));
    EXPECT_EQ("{\"suggestions\": [], \"count\": 0, \"untranslated\": 4}\n", m_console.m_out);
    EXPECT_EQ(0, Run({ m_memory, m_dict, "--format=json" }));
    auto json = [](std::string path) {
        // Stepping by 2 passes the inserted backslash and the original one. For a\b, i is 1, the
        // text becomes a\\b and the search goes on at 3; a smaller step would find the same
        // separator again and not end.
        for (size_t i = 0; (i = path.find('\\', i)) != std::string::npos; i += 2)
            path.insert(i, 1, '\\'); // a Windows path's separators are escaped
        return path;
    };
    const std::string dict = json(m_dict), memory = json(m_memory);
    // JSON carries the translation in UTF-8: the memory's byte E9 appears as C3 A9, whereas the
    // text output above keeps E9.
    const std::string expected =
        "{\"suggestions\": [\n"
        "  {\"dict\": \"" + dict + "\", \"line\": 7, \"score\": 75, \"source\": \"Save the files?\", "
        "\"memorySource\": \"Save the file?\", \"translation\": \"Enregistrer le fichier ?\", \"memory\": \"" +
        memory + "\", \"memoryLine\": 7},\n"
        "  {\"dict\": \"" + dict + "\", \"line\": 11, \"score\": 75, \"source\": \"Delete the selected items\", "
        "\"memorySource\": \"Delete the selected item\", \"translation\": \"Supprimer l'\xC3\xA9l\xC3\xA9ment "
        "s\xC3\xA9lectionn\xC3\xA9\", \"memory\": \"" + memory + "\", \"memoryLine\": 9}\n"
        "], \"count\": 2, \"untranslated\": 4}\n";
    EXPECT_EQ(expected, m_console.m_out);
}

TEST_F(TarvolSuggestTest, FilesThatCannotBeReadAndWrongUsage)
{
    // It begins with an entry instead of the "[Vocabra 1.0]" header, so it is refused both as a
    // memory and as the dictionary.
    const std::string notDict = m_folder.WriteFile("notes.txt", "Open\r\nOuvrir\r\n");
    static const struct
    {
        // MEM, DICT and NOTES are placeholders. The table is static and initialised once, while
        // the real paths belong to the current fixture object.
        std::vector<std::string> args;
        int nStatus;
        LPCSTR lpszErr; // the start of standard error's first line
    } s_cases[] = {
        { { "gone.dic", "DICT" }, 1, "tarvol: gone.dic: no such file" },
        { { "NOTES", "DICT" }, 1, "tarvol: notes.txt: not a dictionary" },
        { { "MEM", "NOTES" }, 1, "tarvol: notes.txt: not a dictionary" },
        { { "MEM", "gone.dic" }, 1, "tarvol: gone.dic: no such file" },
        { { "DICT" }, 2, "tarvol: missing arguments" },
        { { "MEM", "DICT", "--min", "101" }, 2, "tarvol: --min needs a similarity from 0 to 100" },
        { { "MEM", "DICT", "--min", "x7" }, 2, "tarvol: --min needs a similarity from 0 to 100" },
        { { "MEM", "DICT", "--min" }, 2, "tarvol: --min needs a similarity from 0 to 100" },
        { { "MEM", "DICT", "--format", "xml" }, 2, "tarvol: --format is json or text" },
        { { "MEM", "DICT", "-o", "out.dic" }, 2, "tarvol: unknown option '-o'" },
    };
    for (const auto& c : s_cases)
    {
        // Placeholders are replaced first, since NOTES turns into notes.txt, which the second loop
        // then makes a full path.
        std::vector<std::string> args;
        for (const std::string& arg : c.args)
            args.push_back(arg == "MEM" ? m_memory : arg == "DICT" ? m_dict : arg == "NOTES" ? "notes.txt" : arg);
        // Relative names are found in the test folder.
        for (std::string& arg : args)
            if (arg == "gone.dic" || arg == "notes.txt")
                arg = m_folder.Path(arg);
        // Status 1 means a file could not be used, 2 that the command line was wrong.
        EXPECT_EQ(c.nStatus, Run(args)) << c.lpszErr;
        std::string expected = c.lpszErr;
        const std::string::size_type nName = expected.find("gone.dic") != std::string::npos
                                                 ? expected.find("gone.dic")
                                                 : expected.find("notes.txt");
        // Replacing zero characters inserts the folder before the name: "tarvol: gone.dic: ..."
        // has it at position 8. Usage errors name neither file and stay as they are.
        if (nName != std::string::npos)
            expected.replace(nName, 0, m_folder.Root() + TEST_SEP);
        EXPECT_EQ(0u, m_console.m_err.find(expected)) << m_console.m_err;
        EXPECT_EQ("", m_console.m_out) << c.lpszErr;
    }
    // Help needs no files, exits with 0 and goes to standard output.
    EXPECT_EQ(0, Run({ "--help" }));
    EXPECT_EQ(0u, m_console.m_out.find("usage: tarvol suggest MEMORY... DICT [--min N] [--format json]\n"));
}
