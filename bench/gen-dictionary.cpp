// Generates benchmark dictionaries: N entries of UI-like texts, half translated, in random order,
// and a second dictionary for merging (90% of the same source texts, 10% new, all translated).
#include "BenchRandom.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unordered_set>
#include <vector>

namespace
{

// Each draw picks an index, so words listed twice, such as "items" or "%s", turn up more often.
// Adding, removing or moving a word changes the generated texts even with the same seed.
const char* const kSourceWords[] = {
    "Open", "Save", "Close", "file", "document", "the", "selected", "items", "as", "new", "window",
    "Cannot", "find", "folder", "Show", "hidden", "columns", "in", "list", "view", "Print", "preview",
    "Delete", "all", "rows", "from", "table", "Insert", "before", "after", "current", "line", "Replace",
    "text", "with", "Edit", "properties", "of", "Export", "to", "Import", "settings", "Recent", "files",
    "Undo", "last", "change", "Redo", "Copy", "Cut", "Paste", "Select", "font", "size", "colour",
    "Toolbar", "Status", "bar", "Help", "About", "Options", "General", "Advanced", "Apply", "Cancel",
    "OK", "Yes", "No", "Retry", "Ignore", "Abort", "Error", "Warning", "Information", "Question",
    "Name", "Value", "Type", "Date", "modified", "created", "Author", "Language", "Note", "Version",
    "Search", "Find", "next", "previous", "Match", "case", "Whole", "word", "only", "Up", "Down",
    "Left", "Right", "Top", "Bottom", "Zoom", "in", "out", "Fit", "page", "width", "Full", "screen",
    "Sort", "ascending", "descending", "Filter", "entries", "translated", "untranslated", "Scan",
    "resources", "Get", "words", "translations", "dictionary", "Please", "wait", "Loading", "Saving",
    "%s", "%d", "%s", "%d", "items", "bytes", "seconds", "minutes", "Free", "space", "on", "disk",
    "Connection", "lost", "Server", "not", "responding", "Try", "again", "later", "Login", "failed",
    "Password", "User", "name", "Account", "locked", "Access", "denied", "Read", "only", "Write",
};
// Accented letters are single bytes, so lengths count one byte for each. A literal is split where
// the letter after the escape is itself a hex digit: in "\xE9" "es" the escape would otherwise
// swallow the 'e'.
const char* const kTargetWords[] = {
    "Ouvrir", "Enregistrer", "Fermer", "fichier", "document", "le", "la", "les", "choisis", "comme",
    "nouvelle", "fen\xEAtre", "Impossible", "de", "trouver", "dossier", "Afficher", "colonnes",
    "cach\xE9" "es", "dans", "liste", "vue", "Imprimer", "aper\xE7u", "Supprimer", "toutes", "lignes",
    "table", "Ins\xE9rer", "avant", "apr\xE8s", "actuelle", "Remplacer", "texte", "avec", "Modifier",
    "propri\xE9t\xE9s", "Exporter", "vers", "Importer", "param\xE8tres", "r\xE9" "cents", "Annuler",
    "derni\xE8re", "modification", "R\xE9tablir", "Copier", "Couper", "Coller", "police", "taille",
    "couleur", "barre", "outils", "%s", "%d", "octets", "secondes", "Veuillez", "patienter", "erreur",
};

// Only ASCII a to z is changed, so "%s" and words already in capitals come back as they are.
std::string Capitalised(const char* w)
{
    std::string s = w;
    if (!s.empty() && s[0] >= 'a' && s[0] <= 'z')
        s[0] = static_cast<char>(s[0] - 'a' + 'A');
    return s;
}

// A text of minLen..maxLen bytes (spread evenly) made of words; sometimes with a mnemonic '&' or an ending.
template <size_t N>
std::string MakeText(Random& rng, const char* const (&words)[N], size_t minLen, size_t maxLen, bool bMnemonic)
{
    // A text that grows too long is thrown away and drawn again from the start, never cut, so no
    // text ends in half a word.
    for (;;)
    {
        // The + 1 makes maxLen itself reachable: for 25..40, Below(16) adds 0 to 15.
        const size_t target = minLen + rng.Below(maxLen - minLen + 1);
        std::string s = Capitalised(words[rng.Below(N)]);
        // The last word may overshoot the target: at 39 bytes with target 40, " translations"
        // gives 52, which the check against maxLen rejects.
        while (s.size() < target)
        {
            s += ' ';
            s += words[rng.Below(N)];
        }
        if (rng.Below(5) == 0)
            s += (rng.Below(2) == 0) ? "..." : ":";
        if (s.size() > maxLen)
            continue;
        if (bMnemonic && rng.Below(3) == 0)
        {
            // If the position falls on a space or a '%', the text simply stays without a mnemonic.
            size_t at = rng.Below(s.size());
            if (s[at] != ' ' && s[at] != '%')
                s.insert(at, 1, '&');
            // Checked again because the '&' adds a byte: a text of exactly 40 becomes 41 and is
            // redrawn.
            if (s.size() > maxLen)
                continue;
        }
        return s;
    }
}

bool WriteDictionary(const char* path, const char* note,
                     const std::vector<std::pair<std::string, std::string>>& entries)
{
    // Binary mode, so that the "\r\n" written here reaches the file unchanged.
    FILE* f = fopen(path, "wb");
    if (f == NULL)
        return false;
    fprintf(f, "[Vocabra 1.0]\r\n[Bench]\r\n[gen-dictionary]\r\n[%s]\r\n;01.01.2026 00:00.00\r\n\r\n", note);
    for (auto& e : entries)
    {
        fwrite(e.first.data(), 1, e.first.size(), f);
        fwrite("\r\n", 1, 2, f);
        // An untranslated entry is its source line followed directly by the blank line that ends
        // every entry.
        if (!e.second.empty())
        {
            fwrite(e.second.data(), 1, e.second.size(), f);
            fwrite("\r\n", 1, 2, f);
        }
        fwrite("\r\n", 1, 2, f);
    }
    // Closing writes out what is still buffered, so a failure there also has to count as a failed
    // write.
    return fclose(f) == 0;
}

// Swaps each place, from the last down, with a random one at or before it; empty and one-element
// vectors are left alone without a draw.
template <class T>
void Shuffle(std::vector<T>& v, Random& rng)
{
    for (size_t i = v.size(); i > 1; i--)
        std::swap(v[i - 1], v[rng.Below(i)]);
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 4)
    {
        fprintf(stderr, "usage: gen-dictionary N main.dic other.dic\n");
        return 2;
    }
    const size_t n = static_cast<size_t>(strtoull(argv[1], NULL, 10));
    // The fixed seed makes runs with the same N repeat; an extra draw anywhere changes everything
    // generated after it.
    Random rng(20260101);
    std::unordered_set<std::string> seen;
    seen.reserve(n + n / 10 + 16);
    std::vector<std::pair<std::string, std::string>> mainEntries;
    mainEntries.reserve(n);
    while (mainEntries.size() < n)
    {
        std::string s = MakeText(rng, kSourceWords, 25, 40, true);
        // Repeated source texts are dropped before a translation is drawn, hence a loop on the
        // size and not a count of rounds.
        if (!seen.insert(s).second)
            continue;
        std::string t = (rng.Below(2) == 0) ? MakeText(rng, kTargetWords, 30, 50, true) : std::string();
        mainEntries.emplace_back(std::move(s), std::move(t));
    }

    // The other dictionary: 90% of the source texts, 10% new ones, every entry translated.
    std::vector<std::pair<std::string, std::string>> otherEntries;
    otherEntries.reserve(n);
    // Shuffled indexes give a random choice in which no source text is taken twice.
    std::vector<size_t> pick(n);
    for (size_t i = 0; i < n; i++)
        pick[i] = i;
    Shuffle(pick, rng);
    // Rounded down: N = 25 gives 2 new entries and 23 shared ones, and N below 10 gives none new.
    const size_t nNew = n / 10;
    for (size_t i = 0; i < n - nNew; i++)
        otherEntries.emplace_back(mainEntries[pick[i]].first, MakeText(rng, kTargetWords, 30, 50, true));
    while (otherEntries.size() < n)
    {
        std::string s = MakeText(rng, kSourceWords, 25, 40, true);
        // The set still holds the main dictionary's texts, so a new one matches neither those nor
        // an earlier new one.
        if (!seen.insert(s).second)
            continue;
        otherEntries.emplace_back(std::move(s), MakeText(rng, kTargetWords, 30, 50, true));
    }
    // Without this the new entries would all stand at the end of the file.
    Shuffle(otherEntries, rng);

    char note[64];
    snprintf(note, sizeof(note), "%zu entries", n);
    if (!WriteDictionary(argv[2], note, mainEntries) || !WriteDictionary(argv[3], "merge source", otherEntries))
    {
        fprintf(stderr, "gen-dictionary: cannot write the files\n");
        return 1;
    }
    return 0;
}
