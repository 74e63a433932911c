// tarvol-bench-gen: makes the data of the tarvol benchmark (source trees, dictionaries, gettext twins).
//   tarvol-bench-gen tree DIR FILES marker|gettext   C-like files of about 200 lines, 5 texts per 100 lines
//   tarvol-bench-gen dict DIR ENTRIES                 dict.dict/other.dict and dict.po/dict.pot/other.po
//   tarvol-bench-gen checks DIR ENTRIES               check.dict and its twin check.po (c-format flags)
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <string>
#include <vector>

namespace
{

// A small deterministic generator, so that every run measures the same data.
struct Random
{
    // A state of zero would stay zero through the shifts and XORs below; the added constant keeps
    // a seed of 0 away from it.
    unsigned long long state;
    explicit Random(unsigned long long seed) : state(seed * 2862933555777941757ULL + 3037000493ULL) {}
    unsigned Next()
    {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        // Drops the 11 lowest bits and keeps the next 32.
        return (unsigned)(state >> 11);
    }
    // The result is 0 to n - 1; n must not be 0, as it is the divisor.
    unsigned Below(unsigned n) { return Next() % n; }
};

// Plain letters only, with no quote, backslash or percent sign, so a phrase can go into C source,
// a dictionary or a PO string without escaping. Changing the list or its order changes all the
// generated data.
const char* const WORDS[] = {
    "Open", "file", "Save", "all", "changes", "before", "closing", "the", "window", "Print", "page",
    "setup", "Find", "next", "Replace", "text", "with", "Cancel", "operation", "Delete", "selected",
    "items", "Insert", "new", "row", "column", "Settings", "of", "program", "Help", "topics", "About",
    "Exit", "Copy", "Paste", "Undo", "last", "action", "Font", "size", "Color", "Filter", "entries",
};
const int WORD_COUNT = sizeof(WORDS) / sizeof(WORDS[0]);

// Builds a text from its number alone: the same number gives the same text in every file and every
// run, which is what lets the twin files agree without storing any phrases.
std::string Phrase(unsigned nId)
{
    Random r(nId + 1);
    std::string s = WORDS[r.Below(WORD_COUNT)];
    // With the word already taken this makes phrases of 2 to 6 words.
    int nWords = 1 + (int)r.Below(5);
    for (int i = 0; i < nWords; ++i)
    {
        s += ' ';
        s += WORDS[r.Below(WORD_COUNT)];
    }
    char szId[16];
    // The number at the end keeps phrases distinct even when two numbers draw the same words.
    snprintf(szId, sizeof(szId), " %u", nId);
    return s + szId;
}

// Makes one level only, so the parent must exist. A folder left from an earlier run counts as
// success.
bool MakeFolder(const std::string& path)
{
    return mkdir(path.c_str(), 0777) == 0 || errno == EEXIST;
}

const char* const CODE[] = {
    "    int nIndex = GetIndex(pItem, nFlags);",
    "    if (nIndex < 0 || nIndex >= m_nCount)",
    "        return FALSE;",
    "    for (int i = 0; i < nCount; ++i)",
    "        total += values[i] * weights[i];",
    "    m_strName = strName.Left(nLength);",
    "    // Keep the previous selection when the list is refilled.",
    "    UpdateWindow(hWnd);",
    "    {",
    "    }",
    "    return SendMessage(hWnd, WM_SETTEXT, 0, (LPARAM)pszText);",
    "",
};
const int CODE_COUNT = sizeof(CODE) / sizeof(CODE[0]);

int MakeTree(const char* pszDir, int nFiles, bool bGettext)
{
    // Texts repeat a lot: 10 per file drawn from a pool of a fifth as many distinct phrases.
    unsigned nPool = (unsigned)nFiles * 2;
    // The fixed seed makes the tree depend only on the number of files and the text form.
    Random r(7);
    std::string root = pszDir;
    if (!MakeFolder(root))
        return 1;
    std::string line;
    for (int nFile = 0; nFile < nFiles; ++nFile)
    {
        char szPath[512];
        // Up to 100 files share an s folder and ten s folders share an m folder: file 12345
        // becomes m12/s03/file12345.c, from 12345 / 1000 = 12 and 123 % 10 = 3.
        snprintf(szPath, sizeof(szPath), "%s/m%02d", pszDir, nFile / 1000);
        MakeFolder(szPath);
        snprintf(szPath, sizeof(szPath), "%s/m%02d/s%02d", pszDir, nFile / 1000, (nFile / 100) % 10);
        MakeFolder(szPath);
        snprintf(szPath, sizeof(szPath), "%s/m%02d/s%02d/file%05d.c", pszDir, nFile / 1000,
                 (nFile / 100) % 10, nFile);
        // Binary mode writes the line ends exactly as they are built here; a folder that could not
        // be made shows up as a failed open.
        FILE* pFile = fopen(szPath, "wb");
        if (pFile == NULL)
            return 1;
        std::string text;
        text.reserve(10000);
        text += "/* generated source file for the scanning benchmark */\n#include \"stdafx.h\"\n\n";
        // Starts at 3 because the header above already holds three lines, which brings the file to
        // 200.
        for (int nLine = 3; nLine < 200; ++nLine)
        {
            if (nLine % 20 == 10)
            {
                // For 1000 files there are 10000 draws from 2000 numbers, so a text turns up about
                // five times on average.
                std::string phrase = Phrase(r.Below(nPool));
                // Both forms draw the same random numbers, so a gettext tree and a marker tree of
                // the same size hold the same phrases at the same places.
                text += bGettext ? "    SetDlgItemText(hDlg, IDC_TEXT, _(\"" : "    SetDlgItemText(hDlg, IDC_TEXT, \"${";
                text += phrase;
                text += bGettext ? "\"));\n" : "}\");\n";
            }
            else
            {
                text += CODE[r.Below(CODE_COUNT)];
                text += '\n';
            }
        }
        fwrite(text.data(), 1, text.size(), pFile);
        fclose(pFile);
    }
    return 0;
}

// Adds the quotes and escapes nothing: callers pass text that is already valid inside a PO string.
std::string PoQuote(const std::string& s)
{
    return "\"" + s + "\"";
}

// Writes five files in one pass over the same shuffled numbers, so entry k of each .dict file and
// its .po twin hold the same text. Returns 1 when any of the files cannot be opened.
int MakeDictionaries(const char* pszDir, int nEntries)
{
    MakeFolder(pszDir);
    // DICT: nEntries texts in shuffled order, every other one translated.
    // OTHER: 90% of DICT's texts plus 10% new ones, all translated.
    std::vector<unsigned> ids(nEntries);
    for (int i = 0; i < nEntries; ++i)
        ids[i] = (unsigned)i;
    Random r(11);
    // A Fisher-Yates shuffle: each place from the end down swaps with a random place at or before
    // itself, so every number stays in the list exactly once.
    for (int i = nEntries - 1; i > 0; --i)
        std::swap(ids[i], ids[r.Below((unsigned)i + 1)]);

    std::string dir = pszDir;
    FILE* pDict = fopen((dir + "/dict.dict").c_str(), "wb");
    FILE* pDictPo = fopen((dir + "/dict.po").c_str(), "wb");
    FILE* pDictPot = fopen((dir + "/dict.pot").c_str(), "wb");
    FILE* pOther = fopen((dir + "/other.dict").c_str(), "wb");
    FILE* pOtherPo = fopen((dir + "/other.po").c_str(), "wb");
    if (!pDict || !pDictPo || !pDictPot || !pOther || !pOtherPo)
        return 1;
    const char* pszHeader = "[Vocabra 1.0]\r\n[French]\r\n[bench]\r\n[]\r\n;01.01.2026 00:00.00\r\n\r\n";
    fputs(pszHeader, pDict);
    fputs(pszHeader, pOther);
    // The entry with the empty msgid is the PO header, and it names the character set of the
    // catalogue.
    const char* pszPoHeader = "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n";
    fputs(pszPoHeader, pDictPo);
    fputs(pszPoHeader, pDictPot);
    fputs(pszPoHeader, pOtherPo);
    for (int i = 0; i < nEntries; ++i)
    {
        std::string source = Phrase(ids[i]);
        // Odd numbers get a translation and even ones an empty string, which becomes an empty line
        // in the .dict file and msgstr "" in the .po file.
        std::string translation = (ids[i] % 2) ? "Traduction " + Phrase(ids[i]) : "";
        fprintf(pDict, "%s\r\n%s\r\n\r\n", source.c_str(), translation.c_str());
        fprintf(pDictPo, "msgid %s\nmsgstr %s\n\n", PoQuote(source).c_str(), PoQuote(translation).c_str());
        // The template carries the same texts in the same order, with no translations at all.
        fprintf(pDictPot, "msgid %s\nmsgstr \"\"\n\n", PoQuote(source).c_str());
        // OTHER: keep 9 in 10 of DICT's texts, replace the tenth with a new one.
        unsigned nOtherId = (ids[i] % 10 == 0) ? ids[i] + (unsigned)nEntries : ids[i];
        // Adding nEntries leads past all of DICT's numbers, so the text is certain to be new: with
        // 1000 entries, 20 becomes 1020 while 21 stays 21.
        std::string otherSource = Phrase(nOtherId);
        std::string otherTranslation = "Traduction " + Phrase(nOtherId);
        fprintf(pOther, "%s\r\n%s\r\n\r\n", otherSource.c_str(), otherTranslation.c_str());
        fprintf(pOtherPo, "msgid %s\nmsgstr %s\n\n", PoQuote(otherSource).c_str(), PoQuote(otherTranslation).c_str());
    }
    fclose(pDict);
    fclose(pDictPo);
    fclose(pDictPot);
    fclose(pOther);
    fclose(pOtherPo);
    return 0;
}

// Texts with what the checks look at: conversions, \n, '&' keys, shortcuts. One entry in 50 loses a
// conversion in its translation, which both the checks and msgfmt -c report.
int MakeCheckDictionaries(const char* pszDir, int nEntries)
{
    static const struct
    {
        // Here \\t and \\n are a backslash and a letter, not control characters. Both output files
        // get them in that form, and in the catalogue they read as PO escapes.
        const char* source;
        const char* translation;
        // Marks the texts with conversions: it decides which entries get the c-format flag and
        // which may lose a conversion.
        bool bFormat;
    } TEMPLATES[] = {
        {"Open %s:", "Ouvrir %s :", true},
        {"%d files of %d:", "%d fichiers sur %d :", true},
        {"&Save\\tCtrl+S", "&Enregistrer\\tCtrl+S", false},
        {"Line %ld\\n", "Ligne %ld\\n", true},
        {"Size: %5.2f MB", "Taille : %5.2f Mo", true},
        {"Print the page", "Imprimer la page", false},
        {"%s: %u of %u items", "%s : %u sur %u \xE9l\xE9ments", true},
        {"Replace &all", "Remplacer &tout", false},
    };
    const int nTemplates = sizeof(TEMPLATES) / sizeof(TEMPLATES[0]);
    MakeFolder(pszDir);
    std::string dir = pszDir;
    FILE* pDict = fopen((dir + "/check.dict").c_str(), "wb");
    FILE* pPo = fopen((dir + "/check.po").c_str(), "wb");
    if (!pDict || !pPo)
        return 1;
    fputs("[Vocabra 1.0]\r\n[French]\r\n[bench]\r\n[]\r\n;01.01.2026 00:00.00\r\n\r\n", pDict);
    fputs("msgid \"\"\nmsgstr \"\"\n\"Project-Id-Version: bench 1.0\\n\"\n\"PO-Revision-Date: 2026-01-01 00:00+0000\\n\"\n"
          "\"Last-Translator: bench <bench@example.org>\\n\"\n\"Language-Team: French <fr@example.org>\\n\"\n"
          "\"Language: fr\\n\"\n\"MIME-Version: 1.0\\n\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
          "\"Content-Transfer-Encoding: 8bit\\n\"\n\"Plural-Forms: nplurals=2; plural=(n > 1);\\n\"\n\n",
          pPo);
    for (int i = 0; i < nEntries; ++i)
    {
        // The templates take turns, so entry 10 uses number 2, the one with the &Save key.
        const auto& t = TEMPLATES[i % nTemplates];
        std::string phrase = Phrase((unsigned)i);
        std::string source = std::string(t.source) + " " + phrase;
        // The same phrase follows on both sides, so source and translation differ only in what the
        // template brings.
        std::string translation = std::string(t.translation) + " " + phrase;
        // Entry 57 uses template 1 and loses its first %d; entry 7 falls on template 7, which has
        // no conversions, and stays whole.
        if (i % 50 == 7 && t.bFormat)
        {
            size_t nAt = translation.find('%');
            // Removes the percent sign and the character after it: %d goes completely, while %ld
            // in entry 107 leaves a plain d behind.
            translation.erase(nAt, 2);
        }
        fprintf(pDict, "%s\r\n%s\r\n\r\n", source.c_str(), translation.c_str());
        // The catalogue is UTF-8; the two accented letters are the only non-ASCII bytes.
        std::string poTranslation;
        // The bytes are taken as unsigned, since a signed char would hold 0xE9 as a negative
        // number and never match. The .dict file above keeps the single byte.
        for (unsigned char c : translation)
        {
            if (c == 0xE9)
                poTranslation += "\xC3\xA9";
            else
                poTranslation += static_cast<char>(c);
        }
        // The flag comment has to stand directly before its msgid, because it applies to the entry
        // that follows.
        fprintf(pPo, "%smsgid %s\nmsgstr %s\n\n", t.bFormat ? "#, c-format\n" : "", PoQuote(source).c_str(),
                PoQuote(poTranslation).c_str());
    }
    fclose(pDict);
    fclose(pPo);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // Any last word other than gettext gives the marker form. The exit code is that of the
    // generator: 0, or 1 when a folder or file could not be made.
    if (argc == 5 && strcmp(argv[1], "tree") == 0)
        return MakeTree(argv[2], atoi(argv[3]), strcmp(argv[4], "gettext") == 0);
    if (argc == 4 && strcmp(argv[1], "dict") == 0)
        return MakeDictionaries(argv[2], atoi(argv[3]));
    if (argc == 4 && strcmp(argv[1], "checks") == 0)
        return MakeCheckDictionaries(argv[2], atoi(argv[3]));
    fprintf(stderr, "usage: tarvol-bench-gen tree DIR FILES marker|gettext | dict DIR ENTRIES | checks DIR ENTRIES\n");
    return 2;
}
